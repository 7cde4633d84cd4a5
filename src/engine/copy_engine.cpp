/*
 * Copies the files a profile lists, or the files a repair names, from a source folder or a set of
 * diskettes to their destinations. Run and Repair both open a SourceReader per source file, let an
 * InstallEntry place each member and then book the outcome in FinishEntry. While a member is read,
 * the reader calls back into the engine for progress, cancel requests and the next part. Failures
 * travel as thrown CException pointers up to InstallSource or RepairFile, where the user is asked
 * whether to go on. The reason recorded in result_.stop is shared by all these steps: once it is
 * set, the loops take up no further file.
 */
#include "engine/copy_engine.h"

#include <algorithm>

#include "engine/find_source_file.h"
#include "engine/folder_cache.h"
#include "engine/install_entry.h"
#include "engine/install_services.h"
#include "engine/journaled_services.h"
#include "engine/repair_plan.h"
#include "engine/uninstall_log_writer.h"
#include "paths/disk_actions.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/name_case.h"
#include "profile/source_file_list.h"
#include "errors/setup_exceptions.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"

// A CFileException can also come from writing the output, so the answer holds only once a failed
// destination has been ruled out, as AnswerFailure does first.
bool IsMediaFailure(const CException* e) {
    return e->IsKindOf(RuntimeClassOf<CFileException>()) ||
           e->IsKindOf(RuntimeClassOf<CArchiveException>()) ||
           e->IsKindOf(RuntimeClassOf<CMultiFileException>()) ||
           e->IsKindOf(RuntimeClassOf<CZLibException>());
}

CopyStop StopOf(CopyFailure failure) {
    switch (failure) {
        case CopyFailure::media:
            return CopyStop::mediaFailure;
        case CopyFailure::destination:
            return CopyStop::destinationFailure;
        case CopyFailure::other:
            break;
    }
    return CopyStop::otherFailure;
}

// Stands in for a user in an unattended run. Its answers make a missing diskette end the copy as
// disketteMissing and make a failure stop it instead of skipping the file. GoOn answers true, so
// AnswerCancelRequest never gets as far as ConfirmExit. The object holds no state, so one static
// instance can serve several engines.
CopyUser& CopyUser::Nobody() {
    class Nobody final : public CopyUser {
        void ShowSourceFile(const std::string&) override {}
        void ShowProgress(std::uint32_t, const InstallPath&, int) override {}
        DisketteAnswer PromptForDiskette(const InstallPath&, int) override {
            return DisketteAnswer::nobody;
        }
        bool AskContinue(CException*, const std::string&, CopyFailure) override { return false; }
        bool ConfirmExit() override { return true; }
        bool GoOn() override { return true; }
    };
    static Nobody nobody;
    return nobody;
}

// An empty file counts as complete, which also avoids a division by zero, and output beyond the
// expected size is held at 100. Example: 50,000,000 of 60,000,000 bytes gives 5,000,000,000 /
// 60,000,000 = 83; in 32 bits the product would wrap to 705,032,704 and give 11.
int CopyPercent(std::uint32_t written, std::uint32_t expandedSize) {
    if (expandedSize == 0) return 100;
    // Wide enough for files of more than 42 MB, where written × 100 leaves 32 bits.
    std::uint64_t percent = std::uint64_t{written} * 100u / expandedSize;
    return percent > 100u ? 100 : static_cast<int>(percent);
}

namespace {

// Negative profile values become 0, which ExpectContents takes as no expectation. A plain cast
// would turn -1 into 4,294,967,295 expected members, and the archive would then be reported as
// damaged at its end.
std::uint32_t Unsigned(std::int32_t value) {
    return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
}

std::string GroupName(const SourceFile& file) {
    return file.group ? file.group->name : std::string();
}

}  // namespace

// A null runLog is replaced by the discarding log, so the other methods write notes without
// testing for one. sourcePath_ starts at the given folder and moves when SetSourceDirectory is
// called.
CopyEngine::CopyEngine(CopyUser& user, InstallServices& services, const CopyTables& tables)
    : user_(user),
      services_(services),
      tables_(tables),
      runLog_(tables.runLog != nullptr ? *tables.runLog : RunLog::Discard()),
      sourcePath_(tables.sourceFolder) {}

CopyResult CopyEngine::Run(const SourceFileList& files) {
    bytesDone_ = 0;
    result_ = CopyResult();
    result_.sourceFolder = sourcePath_.Text();
    // The last diskette the profile names: the one after a file that continues, or a file's own.
    lastDiskette_ = 0;
    // Files of unselected groups count too, since their diskettes belong to the set. Example: a
    // file on diskette 3 that continues gives 4, and PartCannotBeBrought then takes diskette 5 as
    // one that does not exist.
    for (const auto& file : files)
        lastDiskette_ = std::max(lastDiskette_, file->disketteNumber + (file->continues ? 1 : 0));
    FolderCache folders(tables_.journal);
    if (tables_.journal != nullptr) JournalUninstallLog(*tables_.journal, tables_.logPath);
    UninstallLogWriter log(tables_.logPath);
    const InstallContext context{*tables_.destinations, tables_.targets, services_, folders, log,
                                 tables_.journal};
    for (const auto& file : files) {
        // InstallSource does not report a stop to its caller; it only records it. This test is
        // what keeps the next file from being opened after a cancel, a refused diskette or a
        // failure the user did not want to pass over.
        if (Stopped()) {
            result_.end = CopyResult::End::stopped;
            return result_;
        }
        if (!file->IsSelected()) {
            runLog_.Note("skipped %s: its group %s is not selected", file->name.c_str(),
                         GroupName(*file).c_str());
            continue;
        }
        runLog_.Note("source %s (diskette %d, group %s)", file->name.c_str(),
                     static_cast<int>(file->disketteNumber), GroupName(*file).c_str());
        user_.ShowSourceFile(file->name);
        InstallSource(*file, context);
    }
    // A Cancel pressed after the last block (small files have none) is answered at the end.
    AnswerCancelRequest();
    return result_;
}

// True means that the work must end. Once a stop is recorded the answer is true without asking
// again, so nested callers can each call this without a second question. ConfirmExit is asked only
// when GoOn reports a request, and a No lets the copy continue.
bool CopyEngine::AnswerCancelRequest() {
    if (Stopped()) return true;
    if (user_.GoOn() || !user_.ConfirmExit()) return false;
    Stop(CopyStop::cancelled);
    return true;
}

// The first reason wins. A cancel confirmed at a block is recorded here, and the CUserException
// that follows makes AnswerFailure call this again without effect. In the same way, a failure that
// results from a refused diskette cannot hide the refusal.
void CopyEngine::Stop(CopyStop reason) {
    if (result_.stop == CopyStop::none) result_.stop = reason;
}

// On success sourcePath_ is the folder that holds the file, and callers build their path from it.
// On failure a stop reason has been recorded. Both prompt fields are reset first, so that an
// answer given for an earlier file cannot decide how this one is reported.
bool CopyEngine::FindSourceFile(const std::string& name, int disketteNumber) {
    lastPromptAnswer_ = DisketteAnswer::inserted;
    cancelledAtPrompt_ = false;
    // The :: is needed: inside the class the plain name finds this method, which hides the free
    // function.
    if (::FindSourceFile(*this, name, disketteNumber)) return true;
    // AnswerCancelRequest has already recorded the cancel, so no diskette is reported as missing.
    if (cancelledAtPrompt_) return false;
    bool nobody = lastPromptAnswer_ == DisketteAnswer::nobody;
    const std::string* label =
        tables_.diskettes != nullptr ? tables_.diskettes->GetLabel(disketteNumber) : nullptr;
    runLog_.Note(
        "diskette %d \"%s\" missing: %s is neither in %s nor in its numbered sibling "
        "folder%s",
        disketteNumber, label != nullptr ? label->c_str() : "", name.c_str(),
        sourcePath_.Text().c_str(), nobody ? "" : "; the user refused it");
    Stop(nobody ? CopyStop::disketteMissing : CopyStop::disketteRefused);
    return false;
}

// The change lasts beyond the current file: later searches start from the new folder, and the
// result names the last one used.
void CopyEngine::SetSourceDirectory(const std::string& directory) {
    sourcePath_.SetDirectory(directory);
    result_.sourceFolder = sourcePath_.Text();
    runLog_.Note("source folder now %s", sourcePath_.Text().c_str());
}

// False covers both a cancel and a diskette that was not inserted. cancelledAtPrompt_ lets
// FindSourceFile tell the two apart.
bool CopyEngine::PromptForDiskette(const InstallPath& wanted, int disketteNumber) {
    // A Cancel still waiting is answered before a diskette is asked for; a Yes stops the copy.
    if (AnswerCancelRequest()) {
        cancelledAtPrompt_ = true;
        return false;
    }
    lastPromptAnswer_ = user_.PromptForDiskette(wanted, disketteNumber);
    return lastPromptAnswer_ == DisketteAnswer::inserted;
}

// An exception ends only this source file: it is caught here, and Run goes on with the next file
// unless a stop was recorded. path stays empty until the file is found, which is how the handler
// knows whether to take the name from the path or from the profile.
void CopyEngine::InstallSource(const SourceFile& file, const InstallContext& context) {
    SourceReader reader(file.disketteNumber, *this);
    InstallPath path;
    destinationFailed_ = false;
    try {
        if (FindSourceFile(file.name, file.disketteNumber)) {
            path = sourcePath_;
            path.SetFileName(file.name);
            if (file.kind == SourceFile::kPlainFile &&
                file.destinationId == DestinationMap::kNotInstalledId) {
                runLog_.Note("not installed %s: destination -1", file.name.c_str());
                // The size counts as done although nothing is copied, in line with FinishEntry,
                // which also adds the sizes of archive members that are not installed.
                bytesDone_ += static_cast<std::uint32_t>(file.size);
            } else if (file.kind == SourceFile::kPlainFile) {
                reader.OpenForRead(path);
                CopyPlainFile(file, reader, path, context);
            } else if (file.kind == SourceFile::kArchive) {
                // The profile's member count and size (the members' expanded sizes): an archive
                // that ends before them is damaged, and so is one whose member headers do not
                // give the digest of the record, where it holds one.
                reader.ExpectContents(Unsigned(file.memberCount), Unsigned(file.size));
                reader.ExpectHeaderDigest(file.text);
                reader.OpenArchive(path);
                InstallArchive(file, reader, context);
            }
        }
    } catch (CException* e) {
        AnswerFailure(e, path.IsEmpty() ? file.name : path.GetFileName(),
                      "the rest of " + file.name);
        e->Delete();
    }
    // Reached after success, failure and cancel alike. A cancel between members leaves
    // InstallArchive with the archive still open, so the reader is closed here.
    if (reader.IsOpen()) reader.Abort();
}

// The order of the tests matters. A cancel is not a failure and must raise no question.
// destinationFailed_ goes before the exception type, because an output error can have the same
// type as a read error. If the user goes on, filesNotInstalled rises by one for the whole source,
// however many members of an archive were left. The exception stays with the caller, who deletes
// it.
void CopyEngine::AnswerFailure(CException* e, const std::string& fileName,
                               const std::string& sourceName) {
    if (e->IsKindOf(RuntimeClassOf<CUserException>())) {
        // A read stopped by a confirmed cancel: the stop is noted already.
        Stop(CopyStop::cancelled);
        return;
    }
    CopyFailure failure = destinationFailed_  ? CopyFailure::destination
                          : IsMediaFailure(e) ? CopyFailure::media
                                              : CopyFailure::other;
    if (user_.AskContinue(e, fileName, failure)) {
        ++result_.filesNotInstalled;
        runLog_.Note("not installed: %s", sourceName.c_str());
    } else {
        Stop(StopOf(failure));
    }
}

// Items of one diskette should stand next to each other, since only neighbours are treated as a
// group. The vector is reordered in place when an item waits, so results must be read from the
// items and not by their former index. Items behind a stop keep the result they came with.
CopyResult CopyEngine::Repair(std::vector<RepairItem>& items, int lastDiskette) {
    bytesDone_ = 0;
    result_ = CopyResult();
    result_.sourceFolder = sourcePath_.Text();
    lastDiskette_ = lastDiskette;
    // A recorded member may go on onto the following diskette, so each origin allows one more: an
    // item from diskette 3 makes 4 a possible number.
    for (const RepairItem& item : items)
        lastDiskette_ = std::max(lastDiskette_, item.record.origin.diskette + 1);
    FolderCache folders(tables_.journal);
    if (tables_.journal != nullptr) JournalUninstallLog(*tables_.journal, tables_.logPath);
    UninstallLogWriter log(tables_.logPath);
    const InstallContext context{*tables_.destinations, tables_.targets, services_, folders, log,
                                 tables_.journal};
    // A member that goes on onto the next diskette waits until the other files of its diskette
    // are done: from one drive, its diskette is then not asked for a second time.
    std::vector<bool> waited(items.size(), false);
    for (std::size_t i = 0; i < items.size() && !Stopped(); ++i) {
        const FileOrigin& origin = items[i].record.origin;
        std::size_t last = i;
        while (last + 1 < items.size() && items[last + 1].record.origin.diskette == origin.diskette)
            ++last;
        runLog_.Note(
            "repair %s from %s (diskette %d%s)", items[i].path.Text().c_str(), origin.file.c_str(),
            origin.diskette,
            origin.inArchive ? (", header at " + std::to_string(origin.headerOffset)).c_str() : "");
        user_.ShowSourceFile(origin.file);
        // At most one item per group waits: it must have others behind it, and none of them may
        // have waited already. Example: with A, B, C on one diskette and A continued, the order
        // becomes B, C, A. B and C then see that A has waited and are repaired at once, even if
        // they continue, and A is last. This also ensures that the loop ends.
        bool mayWait = !waited[i] && last > i;
        for (std::size_t later = i + 1; mayWait && later <= last; ++later)
            mayWait = !waited[later];
        // True means that the item has to wait, not that the repair succeeded.
        if (!RepairFile(items[i], context, mayWait)) continue;
        // The note has to come before the rotation, because origin refers to slot i, which holds
        // another item afterwards.
        runLog_.Note(
            "repair: %s goes on onto diskette %d: it waits for the other files of diskette %d",
            items[i].path.Text().c_str(), origin.diskette + 1, origin.diskette);
        // Moves item i to the end of its group and the items between one place forward. The erase
        // and insert on waited make the same move, so that flags and items stay matched.
        std::rotate(items.begin() + static_cast<std::ptrdiff_t>(i),
                    items.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    items.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        waited.erase(waited.begin() + static_cast<std::ptrdiff_t>(i));
        waited.insert(waited.begin() + static_cast<std::ptrdiff_t>(last), true);
        // Cancels the loop's increment, so slot i is visited again with the item that moved into
        // it. At i = 0 the unsigned value wraps around and the increment brings it back to 0.
        --i;
    }
    if (!Stopped()) AnswerCancelRequest();
    result_.end = Stopped() ? CopyResult::End::stopped : result_.end;
    return result_;
}

namespace {

// The member whose header the entry holds is the one the record names: the same file name,
// destination and expanded size, and the same CRC where the header carries one.
bool IsRecordedMember(const InstallEntry& entry, const InstalledFile& record) {
    // The offset comes from a record, and the source at hand may hold another member there. Names
    // are compared in lower case, so a difference in case alone does not reject a member.
    const EntryHeader& header = entry.Header();
    return LowerCaseName(entry.GetMemberFileName()) == LowerCaseName(record.name) &&
           header.destinationId == record.destinationId && header.expandedSize == record.size &&
           (header.crc == 0 || header.crc == record.crc);
}

}  // namespace

// Returns true only when the item should be tried again after the others of its diskette. The
// result starts as failed, so an exception that the user passes over leaves the right value
// behind.
bool CopyEngine::RepairFile(RepairItem& item, const InstallContext& context, bool mayWait) {
    const FileOrigin& origin = item.record.origin;
    SourceReader reader(origin.diskette, *this);
    InstallPath path;
    destinationFailed_ = false;
    item.result = RepairResult::failed;
    try {
        if (!FindSourceFile(origin.file, origin.diskette)) {
            item.result = RepairResult::notReached;
            return false;
        }
        path = sourcePath_;
        path.SetFileName(origin.file);
        InstallEntry entry(reader, item.group, context);
        EntryHeader& header = entry.Header();
        if (origin.inArchive) {
            reader.OpenArchiveAt(path, origin.headerOffset);
            // The end of the archive and a header of some other member are reported alike, since
            // in both cases the recorded member is not at its place.
            if (!reader.ReadNextEntry(entry) || !IsRecordedMember(entry, item.record)) {
                auto* damaged = new CMultiFileException(CMultiFileException::missingEntryHeader);
                damaged->m_subject = origin.file;
                throw damaged;
            }
            // Decided from the header alone, before InstallMember runs, so a waiting item has
            // written no output and can start afresh later.
            if (mayWait && header.continued != 0) {
                reader.Abort();
                item.result = RepairResult::notReached;
                return true;
            }
        } else {
            reader.OpenForRead(path);
            entry.SetName(path);
            header.destinationId = item.record.destinationId;
            header.methodParameter = 0;
            header.method = methodStored;
            // Must come before the next lines: expandedSize is read from the header only after
            // this call, and a stored file has the same size in both fields.
            entry.FillFromFile();
            header.storedSize = header.expandedSize;
            // A plain file has no CRC of its own: the record's is checked as a member's is.
            header.crc = item.record.crc;
            // A file of another size cannot match the recorded CRC's file, so it is refused before
            // InstallMember touches the destination.
            if (header.expandedSize != item.record.size) {
                auto* damaged = new CMultiFileException(CMultiFileException::crcMismatch);
                damaged->m_subject = origin.file;
                throw damaged;
            }
        }
        entry.origin = origin;
        InstallMember(entry);
        FinishEntry(entry);
        switch (entry.decision) {
            case InstallEntry::Decision::installed:
            case InstallEntry::Decision::replaced:
                item.result = RepairResult::repaired;
                break;
            case InstallEntry::Decision::keptExisting:
                item.result = RepairResult::keptNewer;
                break;
            case InstallEntry::Decision::replaceAtRestart:
                item.result = RepairResult::awaitsRestart;
                break;
            default:
                item.result = RepairResult::failed;
                break;
        }
    } catch (CException* e) {
        AnswerFailure(e, path.IsEmpty() ? origin.file : path.GetFileName(),
                      item.path.Text().c_str());
        // AnswerFailure may just have recorded a stop, so this test has to follow it. Without a
        // stop the result stays failed.
        if (Stopped()) item.result = RepairResult::notReached;
        e->Delete();
    }
    if (reader.IsOpen()) reader.Abort();
    return false;
}

void CopyEngine::CopyPlainFile(const SourceFile& file, SourceReader& reader,
                               const InstallPath& path, const InstallContext& context) {
    InstallEntry entry(reader, GroupName(file), context);
    EntryHeader& header = entry.Header();
    entry.SetName(path);
    header.destinationId = static_cast<std::int16_t>(file.destinationId);
    header.methodParameter = 0;
    header.expandedSize = header.storedSize = static_cast<std::uint32_t>(file.size);
    // A CRC of 0 means that there is none to check. Repair, by contrast, can fill in the one from
    // its record.
    header.crc = 0;
    header.method = methodStored;
    entry.origin = FileOrigin{file.disketteNumber, file.name, false, 0};
    entry.FillFromFile();
    InstallMember(entry);
    FinishEntry(entry);
}

// One entry serves all members, so its flags are reset after each. The origin names the part in
// which the member's header lies, which may be a later one than file.name; RepairFile needs just
// that part and offset to open the member alone. The cancel test follows the header read, so a
// confirmed cancel leaves that member untouched.
void CopyEngine::InstallArchive(const SourceFile& file, SourceReader& reader,
                                const InstallContext& context) {
    InstallEntry entry(reader, GroupName(file), context);
    while (reader.ReadNextEntry(entry)) {
        if (AnswerCancelRequest()) break;
        const MultiFileReader::HeaderPlace& place = reader.LastHeaderPlace();
        entry.origin = FileOrigin{place.diskette, place.part, true, place.offset};
        InstallMember(entry);
        FinishEntry(entry);
        entry.ResetFlags();
    }
}

void CopyEngine::InstallMember(InstallEntry& entry) {
    try {
        entry.InstallMember();
    } catch (...) {
        // Must be saved here, while the entry still exists: it is destroyed before the handlers in
        // InstallSource and RepairFile run.
        destinationFailed_ = entry.OutputFailed();
        throw;
    }
}

// Runs only when InstallMember returned, so a member that threw adds nothing to bytesDone_. A
// member that is not installed adds its size but shows no progress. loggedFiles is set for every
// decision except skipped, a kept existing file included.
void CopyEngine::FinishEntry(const InstallEntry& entry) {
    LogDecision(entry);
    if (entry.decision != InstallEntry::Decision::skipped) result_.loggedFiles = true;
    if (entry.decision == InstallEntry::Decision::notPlaced) ++result_.filesNotInstalled;
    if (entry.decision == InstallEntry::Decision::replaceAtRestart) result_.restartNeeded = true;
    const EntryHeader& header = entry.Header();
    bytesDone_ += header.expandedSize;
    if (header.destinationId != DestinationMap::kNotInstalledId && !Stopped())
        user_.ShowProgress(bytesDone_, entry.destinationPath, 100);
}

void CopyEngine::LogDecision(const InstallEntry& entry) {
    const char* path = entry.destinationPath.Text().c_str();
    switch (entry.decision) {
        case InstallEntry::Decision::skipped:
            runLog_.Note("not installed %s: destination -1", entry.Header().Name().c_str());
            break;
        case InstallEntry::Decision::installed:
            runLog_.Note("installed %s", path);
            break;
        case InstallEntry::Decision::replaced:
            runLog_.Note("replaced %s: the existing file was older", path);
            break;
        case InstallEntry::Decision::keptExisting:
            runLog_.Note("kept %s: the existing file is newer", path);
            break;
        case InstallEntry::Decision::replaceAtRestart:
            runLog_.Note("scheduled for replacement at restart: %s (the new file waits as %s)",
                         path, entry.temporaryPath.Text().c_str());
            break;
        case InstallEntry::Decision::notPlaced:
            runLog_.Note("not installed %s: the new file could not be put in place", path);
            break;
    }
}

// False stops the read. The bytes of the current member are added for display only, since
// FinishEntry adds its whole size later and storing them would count them twice. Example: with
// 1,000 bytes done and 100 of 400 written, it shows 1,100 and 25 percent; FinishEntry then shows
// 1,400 and 100.
bool CopyEngine::OnSourceBlock(SourceReader& reader) {
    if (AnswerCancelRequest()) return false;
    const InstallEntry* entry = reader.Member();
    if (entry != nullptr) {
        std::uint32_t written = static_cast<std::uint32_t>(entry->GetWriteCount());
        user_.ShowProgress(bytesDone_ + written, entry->destinationPath,
                           CopyPercent(written, entry->Header().expandedSize));
    }
    return true;
}

// True only when asking for a diskette would be pointless. A part that lies in the current folder
// or in the numbered sibling can be reached, so the answer is false. If the sibling folder is
// absent and the number is within the set, the diskette may just not be inserted, and the answer
// is false as well.
bool CopyEngine::PartCannotBeBrought(const std::string& name, int disketteNumber) const {
    InstallPath wanted = sourcePath_;
    if (!wanted.SetFileName(name) || disk::Exists(wanted)) return false;
    InstallPath sibling;
    bool numbered = NumberedSiblingPath(wanted, disketteNumber, &sibling);
    if (numbered && disk::Exists(sibling)) return false;
    // The folder of that diskette is there without the part, or the set has no such diskette.
    // (DirectoryExists looks at the folder the path's file lies in.)
    return (numbered && disk::DirectoryExists(sibling)) || disketteNumber > lastDiskette_;
}

bool CopyEngine::FindNextPart(const std::string& name, int disketteNumber, InstallPath* path) {
    // No diskette is asked for in an aborted run, nor before a pending Cancel is answered: a Yes
    // stops the read as at a block.
    if (AnswerCancelRequest()) AfxThrowUserException();
    // A part that no diskette can bring never existed: the part just read was cut short
    // (damaged media, not a missing diskette).
    if (PartCannotBeBrought(name, disketteNumber)) {
        // Undoes the raising of the last character, so that the error names the part that ended
        // too early: for a missing "data.3" it names "data.2".
        std::string finished = name;
        finished.back() = static_cast<char>(finished.back() - 1);
        CFileException::Throw(CFileException::endOfFile, finished.c_str());
    }
    // sourcePath_ is copied only after this call, because the search may have moved it to another
    // folder. When it fails, the stop reason is already recorded.
    if (!FindSourceFile(name, disketteNumber)) return false;
    *path = sourcePath_;
    return path->SetFileName(name);
}
