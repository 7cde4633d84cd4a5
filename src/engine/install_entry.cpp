#include "engine/install_entry.h"

#include "archive/multi_file_reader.h"
#include "engine/install_services.h"
#include "engine/folder_cache.h"
#include "engine/install_journal.h"
#include "engine/uninstall_log_writer.h"
#include "paths/disk_actions.h"
#include "profile/destination_map.h"
#include "profile/target_map.h"
#include "toolkit/exceptions.h"
#include "toolkit/file.h"

const CRuntimeClass InstallEntry::runtimeClass{"InstallEntry", &ArchiveEntry::runtimeClass};

bool RemoveFileForcibly(const InstallPath& path) {
    if (disk::Remove(path)) return true;
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || (status.m_attribute & os::kAttrReadOnly) == 0)
        return false;
    status.m_attribute = static_cast<std::uint8_t>(status.m_attribute & ~os::kAttrReadOnly);
    try {
        CFile::SetStatus(path, status);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return disk::Remove(path);
}

InstallEntry::~InstallEntry() {
    // A member whose expansion threw may still hold its output open.
    if (IsOpen()) Abort();
}

void InstallEntry::CreateTemporaryFile(CFile& file, InstallPath& path, int tries,
                                       const NameSource& nextName) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        nextName(path);
        CFileException error;
        if (file.Open(
                path,
                CFile::modeCreate | CFile::modeCreateNew | CFile::modeWrite | CFile::typeBinary,
                &error))
            return;
        // The exclusive create refuses a name that is taken: try another.
        if (disk::Exists(path)) continue;
        CFileException::Throw(error.m_cause, path);
    }
    CFileException::Throw(CFileException::directoryFull, path);
}

void InstallEntry::Close() {
    FinishWithTime(header_.modifiedTime);
    // A shared file with a copy in either system folder is compared with it by name; without one
    // it goes into place through its handle like any other.
    if (IsSharedDestination() && !FindExisting(false).IsEmpty()) CloseHeldFile();
}

void InstallEntry::ApplyTimeAndAttributes() {
    if (IsOpen()) {
        if (HasAttributes(static_cast<std::uint8_t>(header_.attributes & 0xFF))) return;
        CloseHeldFile();
    }
    ArchiveEntry::ApplyTimeAndAttributes();
}

void InstallEntry::CloseHeldFile() {
    // Nothing is left to flush: a failing close loses no bytes.
    if (IsOpen()) CFile::Abort();
}

bool InstallEntry::Open(const char* fileName, unsigned openFlags, CFileException* error) {
    // The temporary file is still open, empty, from its exclusive create: the expansion's
    // create-or-truncate of that name goes on with the same handle.
    if (IsOpen() && (openFlags & modeCreate) != 0 && GetFilePath() == fileName) return true;
    return ArchiveEntry::Open(fileName, openFlags, error);
}

void InstallEntry::InstallMember() {
    if (header_.destinationId == DestinationMap::kNotInstalledId) {
        source_.SkipMember(*this);
        return;
    }
    PrepareDestination();
    try {
        source_.Extract(*this);
    } catch (CFileException* e) {
        // A file error names its file: the temporary file is the destination side.
        outputFailed_ = e->m_strFileName == temporaryPath.Text();
        DropTemporaryFile();
        throw;
    } catch (...) {
        DropTemporaryFile();
        throw;
    }
    DecideAndCommit();
    RecordAndLink();
}

void InstallEntry::DropTemporaryFile() {
    if (IsOpen()) Abort();
    RemoveFileForcibly(temporaryPath);
}

void InstallEntry::PrepareDestination() {
    InstallPath directory(context_.destinations.GetPath(header_.destinationId));
    destinationPath = directory;
    // A name that cannot be a file name is the archive's fault; what fails after it, the
    // destination's.
    if (!destinationPath.SetFileName(GetMemberFileName()))
        CFileException::Throw(CFileException::badPath, header_.Name().c_str());
    outputFailed_ = true;
    bool ensuredNow = context_.folders.Ensure(directory);
    // In the run's own staging folder every name is the run's, so each name is journaled before
    // its create: a run killed in the create leaves no file its rollback does not know. Beside
    // the members a name that turns out taken is someone else's and must not be journaled; there
    // the entry follows the create.
    JournalWriter* journal = context_.journal;
    const std::string destinationFolder = destinationPath.GetDirectory();
    bool journaledFirst = false;
    auto randomName = [&](InstallPath& path) {
        disk::MakeRandomName(path, false, 1);
        journaledFirst = journal != nullptr && path.GetDirectory() != destinationFolder;
        if (journaledFirst) journal->Write(ChangeKind::fileCreated, path.Text());
    };
    StartTemporaryPath(directory);
    try {
        CreateTemporaryFile(*this, temporaryPath, kTemporaryNameTries, randomName);
    } catch (CFileException* e) {
        // The folder (or its staging folder) was made for an earlier member: when it has gone
        // since, it is made again, as for the first member that goes there.
        if (ensuredNow || disk::DirectoryExists(temporaryPath)) throw;
        e->Delete();
        context_.folders.Forget(directory);
        context_.folders.Ensure(directory);
        StartTemporaryPath(directory);
        CreateTemporaryFile(*this, temporaryPath, kTemporaryNameTries, randomName);
    }
    if (journal != nullptr && !journaledFirst) {
        try {
            journal->Write(ChangeKind::fileCreated, temporaryPath.Text());
        } catch (...) {
            DropTemporaryFile();
            throw;
        }
    }
    SetOutputPath(temporaryPath);
    outputFailed_ = false;
}

void InstallEntry::StartTemporaryPath(const InstallPath& directory) {
    // The member's name in the staging folder; CreateTemporaryFile gives it a random base name.
    temporaryPath = InstallPath(context_.folders.StagingFor(directory));
    if (!temporaryPath.SetFileName(destinationPath.GetFileName())) temporaryPath = destinationPath;
}

bool InstallEntry::IsSharedDestination() const {
    return header_.destinationId == DestinationMap::kWindowsId ||
           header_.destinationId == DestinationMap::kSystemId;
}

InstallPath InstallEntry::FindExisting(bool onDisk) const {
    if (!IsSharedDestination())
        return disk::Exists(destinationPath) ? destinationPath : InstallPath();
    // A shared file may already be in either system folder: the Windows directory comes first.
    // What the folders hold is known from one listing of each; a name the listing has is looked
    // at on the disk (`onDisk`), where it may have gone since.
    std::string fileName = destinationPath.GetFileName();
    const DestinationMap& destinations = context_.destinations;
    for (std::int16_t id : {DestinationMap::kWindowsId, DestinationMap::kSystemId}) {
        InstallPath folder(destinations.GetPath(id));
        InstallPath candidate(folder);
        if (!candidate.SetFileName(fileName)) continue;
        FolderCache::Presence listed = context_.folders.Holds(folder, fileName);
        if (listed == FolderCache::Presence::absent) continue;
        if ((listed == FolderCache::Presence::present && !onDisk) || disk::Exists(candidate))
            return candidate;
    }
    return InstallPath();
}

void InstallEntry::DecideAndCommit() {
    // A member of a plain folder tries the rename first: it fails when the name is taken, and only
    // then is the existing copy looked for, which saves every new member a lookup of a name that
    // is not there. A shared file may be in the other system folder, so that one looks first.
    bool renameFailed = false;
    if (!IsSharedDestination()) {
        if (TryPlace(Decision::installed)) return;
        renameFailed = true;
    }
    InstallPath existing = FindExisting();
    if (existing.IsEmpty()) {
        if (renameFailed)
            DropUnplaced();
        else
            Commit(Decision::installed);
    } else if (context_.services.ShouldReplace(existing, temporaryPath)) {
        replaced = 1;
        if (context_.services.RemoveReplacedFile(existing))
            Commit(Decision::replaced);
        else
            KeepForRestart(existing);
    } else {
        decision = Decision::keptExisting;
        RemoveFileForcibly(temporaryPath);
    }
}

bool InstallEntry::TryPlace(Decision placed) {
    if (context_.journal != nullptr)
        context_.journal->Write(ChangeKind::filePlaced, destinationPath.Text(),
                                temporaryPath.Text());
    os::RenameResult renamed = RenameOpen(destinationPath.Text());
    CloseHeldFile();
    // A rename the handle could not make is made by name; a name that is taken is left to the
    // decision.
    if (renamed == os::RenameResult::renamed ||
        (renamed == os::RenameResult::notDone &&
         disk::Rename(temporaryPath, destinationPath.Text()))) {
        installed = 1;
        decision = placed;
        if (IsSharedDestination())
            context_.folders.Placed(
                InstallPath(context_.destinations.GetPath(header_.destinationId)),
                destinationPath.GetFileName());
        return true;
    }
    // The journal says so first: what holds the name is not the run's to delete.
    if (context_.journal != nullptr)
        context_.journal->Write(ChangeKind::notPlaced, destinationPath.Text());
    return false;
}

void InstallEntry::Commit(Decision placed) {
    if (!TryPlace(placed)) DropUnplaced();
}

void InstallEntry::DropUnplaced() {
    // Something still holds the name (a copy in the other system folder, a file made meanwhile)
    // or the rename was refused: the new file is not installed and must not stay behind under
    // its random name.
    installed = 0;
    decision = Decision::notPlaced;
    RemoveFileForcibly(temporaryPath);
}

bool InstallEntry::MoveBesideDestination() {
    if (temporaryPath.GetDirectory() == destinationPath.GetDirectory()) return true;
    InstallPath beside = destinationPath;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        if (!disk::MakeRandomName(beside, false, 1)) return false;
        // Journaled as a placement: a rollback deletes the name only when the rename reached it.
        if (context_.journal != nullptr)
            context_.journal->Write(ChangeKind::filePlaced, beside.Text(), temporaryPath.Text());
        if (disk::Rename(temporaryPath, beside.Text())) {
            temporaryPath = beside;
            return true;
        }
        if (context_.journal != nullptr)
            context_.journal->Write(ChangeKind::notPlaced, beside.Text());
        if (!disk::Exists(beside)) return false;
    }
    return false;
}

void InstallEntry::KeepForRestart(const InstallPath& existing) {
    // The old file is in use or protected: the system replaces it at the next start. Until then
    // the new file is not installed; the log says so.
    installed = 0;
    // The new file waits beside its destination: the staging folder goes when the run ends.
    if (!MoveBesideDestination() || !context_.services.ReplaceAtRestart(temporaryPath, existing)) {
        decision = Decision::notPlaced;
        RemoveFileForcibly(temporaryPath);
        return;
    }
    decision = Decision::replaceAtRestart;
    // The new file is logged under its temporary name too, so that a removal before the restart
    // deletes it. A System-directory file is kept by the removal for the programs that share it,
    // and so is its replacement.
    if (header_.destinationId != DestinationMap::kSystemId)
        context_.log.Write(groupName_, temporaryPath, header_.destinationId, false, false);
}

void InstallEntry::RecordAndLink() {
    context_.log.Write(groupName_, destinationPath, header_.destinationId, installed != 0,
                       replaced != 0);
    // What the member expanded to, for a later verify: the write count and entry CRC of the
    // bytes that went through the output, the same for a plain file as for an archive member.
    InstalledFile record;
    record.destinationId = header_.destinationId;
    record.name = destinationPath.GetFileName();
    record.size = static_cast<std::uint32_t>(GetWriteCount());
    record.crc = GetCrc();
    record.origin = origin;
    switch (decision) {
        case Decision::keptExisting:
            record.state = InstalledState::kept;
            break;
        case Decision::replaceAtRestart:
            record.state = InstalledState::restart;
            break;
        case Decision::notPlaced:
            record.state = InstalledState::notPlaced;
            break;
        default:
            record.state = InstalledState::installed;
            break;
    }
    context_.log.WriteInstalledFile(record);
    if (header_.destinationId == DestinationMap::kSystemId)
        context_.services.AddSharedUse(destinationPath);
    if (context_.targets != nullptr) {
        Target* target = context_.targets->Find(GetMemberFileName());
        if (target != nullptr) target->programPath = destinationPath;
    }
}
