// InstallJournal: the record of every change an install run makes, kept beside the uninstall log,
// so that a run that does not complete (a Cancel, a failure answered Cancel, a process killed
// midway) can be undone and a completed one can let go of what it kept.
//
// An entry is one line, written straight through to the system before the change it describes:
// a kind letter, the path, a second path, and a checksum of the three, each ended by '|', then
// CR LF. A line that is not whole (a crash cut it, or the system wrote only part of it) ends the
// journal there: everything before it is read, nothing after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/os.h"

enum class ChangeKind : char {
    folderCreated = 'D',       // path: a folder the run made
    fileCreated = 'F',         // path: a file the run made (the temporary file of a member)
    filePlaced = 'P',          // path: a destination; other: the run's file renamed to it
    notPlaced = 'X',           // path: a destination the rename of the entry before did not reach
    movedAside = 'A',          // path: an existing file; other: the name it was moved to, beside it
    sharedUseRaised = 'S',     // path: a shared file whose use count went up by one
    replaceAtRestart = 'R',    // path: the file replaced at the next start; other: its replacement
    logSaved = 'L',            // path: the uninstall log; other: a copy of it as it was before
    logCreated = 'N',          // path: the uninstall log, which the run made
    groupCreated = 'G',        // path: a Program Manager group the run made
    itemCreated = 'I',         // path: a Program Manager group; other: the item the run put in it
    registryKeyCreated = 'K',  // path: a key below HKEY_LOCAL_MACHINE that the run made
    registryValueWritten = 'V',  // path: its key; other: EncodeRegistryValue of what it held
    // A removal's journal begins with removalBegun and is finished, never undone.
    removalBegun = 'U',  // path: the uninstall log the removal works from
    sharedUseLowered =
        'C',  // path: a shared file; other: its use count before the removal lowered it
};

struct JournalEntry {
    ChangeKind kind;
    std::string path;
    std::string other;
};

// A registry value as it was before the run wrote it: its name and, when it was there, its type
// and bytes.
struct RegistryValueRecord {
    std::string name;
    bool existed = false;
    unsigned long type = 0;
    std::string data;

    bool operator==(const RegistryValueRecord& o) const {
        return name == o.name && existed == o.existed && type == o.type && data == o.data;
    }
};

// The record as a journal field: the name and the bytes in hex (they may hold any byte), so that
// "name:-" says there was no value and "name:type:data" gives the one there was.
std::string EncodeRegistryValue(const RegistryValueRecord& value);
// False when `text` is not a field EncodeRegistryValue makes.
bool DecodeRegistryValue(const std::string& text, RegistryValueRecord* value);

// The journal's line for an entry, with its line end.
std::string JournalLine(const JournalEntry& entry);
// The entries of a journal's text, up to the first line that is not whole.
std::vector<JournalEntry> ParseJournal(const std::string& text);
// Reads the journal at `path`: its entries (none when it is missing or unreadable).
std::vector<JournalEntry> ReadJournal(const std::string& path);
// True when `entries` are a removal's, which a later run completes instead of undoing.
bool IsRemovalJournal(const std::vector<JournalEntry>& entries);

// The journal of one run. Nothing is on disk before the first entry; the file stays until Discard.
class JournalWriter {
  public:
    explicit JournalWriter(std::string path) : path_(std::move(path)) {}
    ~JournalWriter() { Close(); }
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Writes an entry before the change it describes. Throws CFileException when the journal
    // cannot be written: a change the journal does not hold must not be made.
    void Write(ChangeKind kind, const std::string& path, const std::string& other = "");

    // Goes on with the journal a run that did not end left at Path(), whose entries ReadJournal
    // gave as `earlier`: the next entry follows them, over what a kill left of a last line.
    void Resume(std::vector<JournalEntry> earlier);

    const std::string& Path() const { return path_; }
    const std::vector<JournalEntry>& Entries() const { return entries_; }
    // Closes the journal and deletes its file (after a commit or a rollback).
    void Discard();

  private:
    void Close();

    std::string path_;
    os::FileHandle file_ = os::kNoFile;
    unsigned long size_ = 0;
    bool resumed_ = false;  // the file holds entries_ already; the next line cuts off the rest
    std::vector<JournalEntry> entries_;
};
