// SetupFile: the buffered file through which the setup reads archives and writes expanded files.
// It remembers the path it was opened with.
#pragma once

#include <string>

#include "paths/install_path.h"
#include "toolkit/file.h"

class SetupFile : public CStdioFile {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // The remembered path as text.
    virtual std::string GetPathName() const;

    // Opens the file read-only, binary, letting others read and write it. Throws CFileException
    // with the cause of the failed open.
    void OpenForRead(const InstallPath& path);
    // Creates the file or truncates it, for reading and writing, not shared. Throws as above.
    void OpenForWrite(const InstallPath& path);

    const InstallPath& GetPath() const { return path_; }

  protected:
    InstallPath path_;

  private:
    void OpenOrThrow(const InstallPath& path, unsigned flags);
};
