/*
 * Compares the files an install recorded in its uninstall log with what is on disk now. Each
 * record is turned into a set of facts, the file is read for its CRC only when that can decide the
 * verdict, and the verdict goes into the report and the run log. A log with an installed-files
 * section is checked by size and CRC; otherwise the records of the group sections are checked for
 * presence alone.
 */
#include "engine/install_check.h"

#include <vector>

#include "archive/entry_crc.h"
#include "engine/uninstall_log.h"
#include "os/os.h"
#include "paths/path_text.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/profile_section.h"
#include "toolkit/run_log.h"

// Only these three verdicts raise the report's count of differences; a kept, shared or waiting
// file is listed without counting.
bool IsDifference(FileVerdict verdict) {
    return verdict == FileVerdict::missing || verdict == FileVerdict::sizeChanged ||
           verdict == FileVerdict::contentChanged;
}

const char* VerdictText(FileVerdict verdict) {
    switch (verdict) {
        case FileVerdict::intact:
            return "intact";
        case FileVerdict::missing:
            return "missing";
        case FileVerdict::sizeChanged:
            return "changed (size)";
        case FileVerdict::contentChanged:
            return "changed (content)";
        case FileVerdict::keptNewer:
            return "kept, a newer copy was there (not compared)";
        case FileVerdict::shared:
            return "shared with other programs (not compared)";
        case FileVerdict::awaitsRestart:
            return "replaced at the next start";
        case FileVerdict::notInstalled:
            return "not installed by the setup";
        case FileVerdict::present:
            return "present (not compared)";
    }
    return "";
}

// Spares reading files whose verdict the CRC cannot change. Each case refused here is settled in
// JudgeFile without crcMatches, so a new verdict there that looks at the CRC needs its case let
// through here too.
bool NeedsCrc(const FileFacts& facts) {
    if (!facts.hasChecks || facts.shared || !facts.present) return false;
    if (facts.state != InstalledState::installed && facts.state != InstalledState::restart)
        return false;
    return facts.actualSize == facts.recordedSize;
}

// The order of the tests decides the verdict: a shared or kept file is answered before its
// presence is looked at, so its absence is never reported as missing.
FileVerdict JudgeFile(const FileFacts& facts) {
    // What another program may rightly change, and what the install did not put there, is never
    // damage.
    if (facts.shared) return FileVerdict::shared;
    if (facts.state == InstalledState::kept) return FileVerdict::keptNewer;
    if (facts.state == InstalledState::notPlaced) return FileVerdict::notInstalled;
    // Comes before the restart tests, so a file waiting for the restart is missing when nothing
    // holds its name.
    if (!facts.present) return FileVerdict::missing;
    if (!facts.hasChecks) {
        return facts.state == InstalledState::restart ? FileVerdict::awaitsRestart
                                                      : FileVerdict::present;
    }
    // With 5000 bytes recorded and 4800 on disk, an installed file ends as sizeChanged, a restart
    // one as awaitsRestart. Once the new file is in place and matches, the restart record gives
    // intact.
    bool same = facts.actualSize == facts.recordedSize && facts.crcMatches;
    if (same) return FileVerdict::intact;
    // Until the restart the older copy holds the name.
    if (facts.state == InstalledState::restart) return FileVerdict::awaitsRestart;
    return facts.actualSize != facts.recordedSize ? FileVerdict::sizeChanged
                                                  : FileVerdict::contentChanged;
}

// Carries the CRC from block to block, so the file is never held whole in memory. The two results
// are written only on success.
bool FileEntryCrc(const InstallPath& path, std::uint32_t* size, std::uint32_t* crc) {
    os::ErrorCode error = 0;
    os::FileHandle file = os::OpenFile(path, os::OpenMode::ReadShared, &error);
    if (file == os::kNoFile) return false;
    std::uint32_t running = 0;
    // Counted in 64 bits so that a file past 4 GB is capped at the end instead of wrapping round
    // to a small size.
    std::uint64_t total = 0;
    std::vector<char> block(64 * 1024);
    bool ok = true;
    for (;;) {
        long got =
            os::ReadFile(file, block.data(), static_cast<unsigned long>(block.size()), &error);
        // A negative count is a failed read and 0 the end of the file; both leave by break, so the
        // handle is closed either way.
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        running = UpdateEntryCrc(running, block.data(), static_cast<std::size_t>(got));
        total += static_cast<std::uint64_t>(got);
    }
    os::CloseFile(file, &error);
    if (!ok) return false;
    *size = total > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(total);
    *crc = running;
    return true;
}

namespace {

// A record of an older log's group section, read as the state the install left.
InstalledState StateOfGroupRecord(const LogRecord& record) {
    // Tested first, so a record with both values set counts as installed.
    if (record.installed != 0) return InstalledState::installed;
    // An older copy in use: replaced at the next start. Otherwise a newer copy was kept (or the
    // file could not be placed; an older log does not tell the two apart).
    return record.replaced != 0 ? InstalledState::restart : InstalledState::kept;
}

// Keeps references only, so the map, log and report must outlive it. Each Check adds either one to
// the unreadable count or one entry to the report's files.
class Verifier {
  public:
    Verifier(const DestinationMap& destinations, RunLog& log, VerifyReport& report)
        : destinations_(destinations), log_(log), report_(report) {}

    void Check(const InstalledFile& record, bool hasChecks) {
        const std::int16_t destinationId = record.destinationId;
        const std::string& name = record.name;
        const std::uint32_t size = record.size, crc = record.crc;
        const Destination* destination = destinations_.Lookup(destinationId);
        InstallPath path;
        if (destination != nullptr && destination->IsResolved()) path = destination->GetPath();
        // A record that leads to no path says nothing about the disk, so it counts as unreadable,
        // not as a difference.
        if (!IsPlainFileName(name) || path.IsEmpty() || !path.SetFileName(name)) {
            ++report_.unreadable;
            log_.Note("verify: skipped log entry %s of destination %d: no file to look at",
                      name.c_str(), static_cast<int>(destinationId));
            return;
        }
        FileFacts facts;
        facts.hasChecks = hasChecks;
        facts.state = record.state;
        // Sharing is judged by the destination alone: whatever was recorded for the system folder
        // is never compared.
        facts.shared = destinationId == DestinationMap::kSystemId;
        facts.recordedSize = size;
        os::FileStatus status;
        os::ErrorCode error = 0;
        // A folder that bears the file's name does not count as the file.
        facts.present = os::GetFileStatus(path, &status, &error) &&
                        (status.attributes & os::kAttrDirectory) == 0;
        if (facts.present)
            facts.actualSize =
                status.size > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(status.size);
        if (NeedsCrc(facts)) {
            std::uint32_t readSize = 0, readCrc = 0;
            // A file that cannot be read counts as changed: its bytes are not what was written.
            facts.crcMatches =
                FileEntryCrc(path, &readSize, &readCrc) && readSize == size && readCrc == crc;
        }
        FileVerdict verdict = JudgeFile(facts);
        if (IsDifference(verdict)) ++report_.differences;
        log_.Note("verified %s: %s", path.Text().c_str(), VerdictText(verdict));
        report_.files.push_back({path, verdict, record});
    }

  private:
    const DestinationMap& destinations_;
    RunLog& log_;
    VerifyReport& report_;
};

}  // namespace

VerifyReport VerifyInstalledFiles(const DestinationMap& destinations, const FileGroupMap& groups,
                                  const InstallPath& logPath, RunLog& log) {
    VerifyReport report;
    Verifier verifier(destinations, log, report);
    InstalledFileRecords records = ReadInstalledFiles(logPath);
    // The section's presence decides, not its contents: even with no files in it, the group
    // sections are not read.
    if (records.HasSection()) {
        // Records that could not be read from the section are added to those Check finds no path
        // for.
        report.unreadable += static_cast<int>(records.unreadable);
        for (const InstalledFile& file : records.files)
            verifier.Check(file, true);
        return report;
    }
    report.presenceOnly = true;
    log.Note(
        "verify: the uninstall log records no sizes or CRCs (an older setup wrote it): files "
        "are checked for presence only");
    for (const auto& group : groups) {
        const std::string& name = group->name;
        ReadSectionRecords(logPath, name,
                           [&verifier, &name](const std::string& key, const std::string& value) {
                               LogRecord record = ReadLogRecord(value, "[" + name + "] " + key);
                               // Size and CRC are left unset, which does no harm because hasChecks
                               // is false. A record with installed 0 and replaced 1 becomes
                               // restart and is judged awaitsRestart if a file is there, missing
                               // if not.
                               InstalledFile file;
                               file.destinationId = record.destinationId;
                               file.name = key;
                               file.state = StateOfGroupRecord(record);
                               verifier.Check(file, false);
                           });
    }
    return report;
}
