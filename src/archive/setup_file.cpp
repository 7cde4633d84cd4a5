/*
 * Opens buffered binary files in one of two modes, both through one helper that turns a failed
 * open into an exception.
 */
#include "archive/setup_file.h"

#include "toolkit/exceptions.h"

const CRuntimeClass SetupFile::runtimeClass{"SetupFile", &CStdioFile::runtimeClass};

std::string SetupFile::GetPathName() const {
    return path_.Text();
}

void SetupFile::OpenForRead(const InstallPath& path) {
    OpenOrThrow(path, modeRead | shareDenyNone | typeBinary);
}

void SetupFile::OpenForWrite(const InstallPath& path) {
    OpenOrThrow(path, modeCreate | modeReadWrite | shareExclusive | typeBinary);
}

void SetupFile::OpenOrThrow(const InstallPath& path, unsigned flags) {
    CFileException error;
    if (!Open(path, flags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName.c_str());
    // Set only once the open has succeeded; a failed one throws first and leaves the earlier path.
    path_ = path;
}
