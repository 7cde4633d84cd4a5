/*
 * Puts an entry in the run's journal ahead of each change the copy engine asks for, then makes the
 * change here or passes it to the wrapped services. When the journal cannot be written, Write
 * throws and the change is not made. JournalUninstallLog does the like for the uninstall log, and
 * must run before the log is added to, since it keeps the log as it finds it.
 */
#include "engine/journaled_services.h"

#include "os/os.h"
#include "paths/disk_actions.h"
#include "toolkit/exceptions.h"

void JournaledServices::AddSharedUse(const InstallPath& file) {
    journal_.Write(ChangeKind::sharedUseRaised, file.Text());
    system_.AddSharedUse(file);
}

bool JournaledServices::RemoveReplacedFile(const InstallPath& existing) {
    // A read-only file is protected: it is replaced at the next start, as one that cannot be
    // deleted would be, though a rename would move it.
    os::FileStatus status;
    os::ErrorCode error = 0;
    // When the status cannot be read, the attributes are not looked at and the move is tried all
    // the same.
    if (os::GetFileStatus(existing.Text().c_str(), &status, &error) &&
        (status.attributes & os::kAttrReadOnly) != 0)
        return false;
    InstallPath aside = existing;
    if (!disk::MakeRandomName(aside, true, kAsideNameTries)) return false;
    // If the rename then fails, the entry stays, but rollback and commit pass over it because no
    // file has the aside name.
    journal_.Write(ChangeKind::movedAside, existing.Text(), aside.Text());
    return os::RenameFile(existing.Text().c_str(), aside.Text().c_str());
}

bool JournaledServices::ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) {
    journal_.Write(ChangeKind::replaceAtRestart, existing.Text(), fresh.Text());
    return system_.ReplaceAtRestart(fresh, existing);
}

void JournalUninstallLog(JournalWriter& journal, const InstallPath& logPath) {
    const std::string& log = logPath.Text();
    if (!os::FileExists(log.c_str())) {
        journal.Write(ChangeKind::logCreated, log);
        return;
    }
    std::string text;
    if (!os::ReadWholeFile(log.c_str(), &text))
        CFileException::Throw(CFileException::accessDenied, log.c_str());
    InstallPath copy = logPath;
    if (!disk::MakeRandomName(copy, true, JournaledServices::kAsideNameTries))
        CFileException::Throw(CFileException::directoryFull, log.c_str());
    os::ErrorCode error = 0;
    // Exclusive creation fails if another file has taken the name meanwhile, so that file is not
    // overwritten.
    os::FileHandle file = os::OpenFile(copy.Text().c_str(), os::OpenMode::CreateExclusive, &error);
    if (file == os::kNoFile)
        CFileException::Throw(CFileException::accessDenied, copy.Text().c_str());
    bool written =
        os::WriteFile(file, text.data(), static_cast<unsigned long>(text.size()), &error);
    os::CloseFile(file, &error);
    if (!written) {
        // No entry names the copy yet, so neither rollback nor commit would ever delete it.
        os::RemoveFile(copy.Text().c_str());
        CFileException::Throw(CFileException::diskFull, copy.Text().c_str());
    }
    // The copy is whole before the journal names it: a rollback never restores half a log.
    try {
        journal.Write(ChangeKind::logSaved, log, copy.Text());
    } catch (...) {
        os::RemoveFile(copy.Text().c_str());
        throw;
    }
}
