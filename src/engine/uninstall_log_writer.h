// UninstallLogWriter: the uninstall log of one copy run. At the first record it opens the log
// (sharing reads and writes, so other readers still work) and reads it once into a document,
// keeping every line already there; each record then changes the document, and the text from the
// first changed line on goes back to disk through the same handle (for a new key at the end of the
// file, the record's line alone), so after every record the file holds every record written so
// far and a crash during a write touches no line before the one it changes. Close ends the run's
// hold on the file; what the platform's profile functions read or write afterwards sees the file as
// written.
//
// When the log cannot be opened, read or written, the records go on through WriteLogRecord (a
// failing write is not reported, as there).
#pragma once

#include <string>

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
    void Close();

    // True while the records go through the writer's own handle.
    bool IsOpen() const { return file_ != os::kNoFile; }
    // True once the writer has given up its handle for WriteLogRecord.
    bool IsFallingBack() const { return fallBack_; }

  private:
    // Opens the log and reads it; false (and the fallback chosen) when either fails.
    bool Open();

    InstallPath logPath_;
    os::FileHandle file_ = os::kNoFile;
    IniDocument document_;
    std::size_t size_ = 0;  // bytes of the log on disk
    bool fallBack_ = false;
};
