// UninstallLogWriter: the uninstall log of one copy run. At the first record it opens the log
// (sharing reads and writes, so other readers still work) and reads it once into a document,
// keeping every line already there; each record then changes the document, and the text from the
// first changed line on goes back to disk through the same handle (for a new key at the end of the
// file, the record's line alone), so after every record the file holds every record written so
// far and a crash during a write touches no line before the one it changes. Close ends the run's
// hold on the file; what the platform's profile functions read or write afterwards sees the file as
// written.
//
// The records of the "installed files" section (installed_files.h) are kept until Close and then
// written in one go: written one by one they would move the group sections' text behind them at
// every record. A run that dies before Close leaves the group records, so a removal still finds
// every file; a verify of that log knows those files by presence only.
//
// When the log cannot be opened, read or written, the records go on through WriteLogRecord (a
// failing write is not reported, as there).
#pragma once

#include <string>
#include <vector>

#include "engine/installed_files.h"
#include "os/os.h"
#include "paths/install_path.h"
#include "profile/ini_document.h"

class UninstallLogWriter {
  public:
    explicit UninstallLogWriter(const InstallPath& logPath) : logPath_(logPath) {}
    ~UninstallLogWriter() { Close(); }
    UninstallLogWriter(const UninstallLogWriter&) = delete;
    UninstallLogWriter& operator=(const UninstallLogWriter&) = delete;

    // Records one installed file: key = its name and extension, section = the group name.
    void Write(const std::string& groupName, const InstallPath& destinationPath, int destinationId,
               bool installed, bool replaced);
    // Records what one installed file holds, for the "installed files" section.
    void WriteInstalledFile(const InstalledFile& file) { installedFiles_.push_back(file); }
    // Writes the kept "installed files" records, then gives up the handle.
    void Close();

    // True while the records go through the writer's own handle.
    bool IsOpen() const { return file_ != os::kNoFile; }
    // True once the writer has given up its handle for WriteLogRecord.
    bool IsFallingBack() const { return fallBack_; }

  private:
    // Opens the log and reads it; false (and the fallback chosen) when either fails.
    bool Open();
    // Sets a value in the document and writes the changed text; false when the write failed (the
    // handle is then given up and the writer falls back).
    bool WriteValue(const std::string& section, const std::string& key, const std::string& value);
    // Writes the document's text from `firstLine` on (only that line when `oneLine`); false, and
    // the fallback chosen, when that fails.
    bool WriteChangedText(std::size_t firstLine, bool oneLine);
    void WriteInstalledFiles();
    void CloseHandle();

    InstallPath logPath_;
    os::FileHandle file_ = os::kNoFile;
    IniDocument document_;
    std::size_t size_ = 0;  // bytes of the log on disk
    bool fallBack_ = false;
    std::vector<InstalledFile> installedFiles_;
};
