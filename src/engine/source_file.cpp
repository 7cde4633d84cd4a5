// SourceFile::Install: one source file of the copy, a plain file or a multi-file archive.
#include "profile/source_file.h"

#include "engine/copy_engine.h"
#include "engine/copy_environment.h"
#include "engine/install_entry.h"
#include "toolkit/exceptions.h"

namespace {

// Clears the engine's current entry when the entry's work ends, also by an exception.
class CurrentEntryScope {
  public:
    // The entry is a local of the caller, so the engine must not keep its address once the scope
    // ends.
    CurrentEntryScope(CopyEngine& copy, InstallEntry& entry) : copy_(copy) {
        copy_.SetCurrentEntry(&entry);
    }
    ~CurrentEntryScope() { copy_.SetCurrentEntry(nullptr); }
    CurrentEntryScope(const CurrentEntryScope&) = delete;
    CurrentEntryScope& operator=(const CurrentEntryScope&) = delete;

  private:
    CopyEngine& copy_;
};

}  // namespace

// Errors derived from CException end here: each either sets the aborted state or, if the user
// agrees to continue, is dropped so that the run can go on.
void SourceFile::Install(CopyEngine& copy) {
    CopyEnvironment& environment = copy.Environment();
    SetBlockSize(kBlockSize);
    host_ = &copy;
    InstallPath path;
    try {
        if (!environment.FindSourceFile(name, disketteNumber)) {
            environment.SetAborted();
        } else {
            path = environment.GetSourcePath();
            path.SetFileName(name);
            if (kind == kPlainFile && destinationId == -1) {
                // Nothing is read for a plain file without a destination, but its size still
                // counts as done, so that progress adds up.
                copy.AddBytesDone(static_cast<std::uint32_t>(size));
            } else if (kind == kPlainFile) {
                OpenForRead(path);
                CopyPlainFile(copy, path);
            } else if (kind == kArchive) {
                OpenArchive(path);
                InstallArchive(copy, path);
            }
        }
    } catch (CException* e) {
        // A user exception is itself the answer to stop, so no further question is asked.
        if (e->IsKindOf(RuntimeClassOf<CUserException>())) {
            environment.SetAborted();
        } else {
            // The path is still empty when the lookup itself threw; the record's own name is shown
            // then.
            std::string fileName = path.IsEmpty() ? name : path.GetFileName();
            if (!environment.AskContinue(e, fileName)) environment.SetAborted();
        }
        e->Delete();
    }
    if (IsOpen()) CStdioFile::Abort();
    host_ = nullptr;
}

void SourceFile::CopyPlainFile(CopyEngine& copy, const InstallPath& path) {
    InstallEntry entry(*this, copy);
    EntryHeader& header = entry.Header();
    entry.SetName(path);
    header.destinationId = static_cast<std::int16_t>(destinationId);
    header.methodParameter = 0;
    // A plain file is presented as a stored member, with equal sizes on both sides, so that
    // InstallMember serves it and archive members alike.
    header.expandedSize = header.storedSize = static_cast<std::uint32_t>(size);
    header.crc = 0;
    header.method = methodStored;
    entry.FillFromFile();
    {
        CurrentEntryScope scope(copy, entry);
        entry.InstallMember();
    }
    copy.FinishEntry(entry);
}

void SourceFile::InstallArchive(CopyEngine& copy, const InstallPath&) {
    CopyEnvironment& environment = copy.Environment();
    InstallEntry entry(*this, copy);
    // One entry object serves all members. An exception from one leaves the loop, and the members
    // after it are not installed.
    while (ReadNextEntry(entry)) {
        environment.PumpMessages();
        // Checked after the messages are handled, so that a cancel among them stops the run before
        // this member is touched.
        if (environment.IsAborted()) break;
        {
            CurrentEntryScope scope(copy, entry);
            entry.InstallMember();
        }
        copy.FinishEntry(entry);
        // Must follow FinishEntry, which is handed the entry with this member's decision and flags
        // still set.
        entry.ResetFlags();
    }
}
