// The error-text table of each setup exception class: cause, short-text id, long-text id. Rows are
// searched in order and the first match wins, so a wildcard row (-1) comes last.
#include <cstddef>

#include "errors/setup_exceptions.h"
#include "resources/string_ids.h"

namespace {

const ErrorTextEntry kGenericTexts[] = {
    {-1, IDS_UNKNOWN_ERROR, IDS_UNKNOWN_ERROR_LONG},
};

const ErrorTextEntry kMemoryTexts[] = {
    {-1, IDS_NO_MEMORY, IDS_NO_MEMORY_LONG},
};

const ErrorTextEntry kFileTexts[] = {
    {CFileException::fileNotFound, IDS_FILE_NOT_FOUND, IDS_FILE_NOT_FOUND_LONG},
    {CFileException::badPath, IDS_BAD_PATH, IDS_BAD_PATH_LONG},
    {CFileException::tooManyOpenFiles, IDS_TOO_MANY_OPEN_FILES, IDS_TOO_MANY_OPEN_FILES_LONG},
    {CFileException::accessDenied, IDS_ACCESS_DENIED, IDS_ACCESS_DENIED_LONG},
    {CFileException::invalidFile, IDS_INVALID_FILE, IDS_FILE_ERROR_LONG},
    {CFileException::removeCurrentDir, IDS_REMOVE_CURRENT_DIR, IDS_FILE_ERROR_LONG},
    {CFileException::directoryFull, IDS_DIRECTORY_FULL, IDS_DIRECTORY_FULL_LONG},
    {CFileException::badSeek, IDS_BAD_SEEK, IDS_FILE_ERROR_LONG},
    {CFileException::hardIO, IDS_HARD_IO, IDS_HARD_IO_LONG},
    {CFileException::sharingViolation, IDS_SHARING_VIOLATION, IDS_SHARING_VIOLATION_LONG},
    {CFileException::lockViolation, IDS_LOCK_VIOLATION, IDS_LOCK_VIOLATION_LONG},
    {CFileException::diskFull, IDS_DISK_FULL, IDS_DISK_FULL_LONG},
    {CFileException::endOfFile, IDS_END_OF_FILE, IDS_FILE_ERROR_LONG},
    {-1, IDS_FILE_ERROR, IDS_FILE_ERROR_LONG},
};

const ErrorTextEntry kArchiveTexts[] = {
    {-1, IDS_ARCHIVE_ERROR, IDS_ARCHIVE_ERROR_LONG},
};

const ErrorTextEntry kResourceTexts[] = {
    {-1, IDS_RESOURCE_ERROR, IDS_RESOURCE_ERROR_LONG},
};

const ErrorTextEntry kUserTexts[] = {
    {-1, IDS_CANCELLED, IDS_CANCELLED_LONG},
};

const ErrorTextEntry kNotSupportedTexts[] = {
    {-1, IDS_NOT_SUPPORTED, IDS_NOT_SUPPORTED_LONG},
};

const ErrorTextEntry kInstallProfileTexts[] = {
    {-1, IDS_PROFILE_ERROR, IDS_PROFILE_ERROR_LONG},
};

// No wildcard: a cause without a row gets the generic texts.
const ErrorTextEntry kMultiFileTexts[] = {
    {CMultiFileException::notAnArchive, IDS_NOT_AN_ARCHIVE, IDS_NOT_AN_ARCHIVE_LONG},
    {CMultiFileException::missingEntryHeader, IDS_MISSING_ENTRY_HEADER,
     IDS_MISSING_ENTRY_HEADER_LONG},
    {CMultiFileException::corruptTable, IDS_CORRUPT_TABLE, IDS_CORRUPT_TABLE_LONG},
    {CMultiFileException::crcMismatch, IDS_CRC_MISMATCH, IDS_CRC_MISMATCH_LONG},
    {CMultiFileException::unknownMethod, IDS_UNKNOWN_METHOD, IDS_UNKNOWN_METHOD_LONG},
};

const ErrorTextEntry kZLibTexts[] = {
    {CZLibException::unknownError, IDS_ZLIB_UNKNOWN_ERROR, IDS_ZLIB_ERROR_LONG},
    {CZLibException::streamError, IDS_ZLIB_STREAM_ERROR, IDS_ZLIB_ERROR_LONG},
    {CZLibException::dataError, IDS_ZLIB_DATA_ERROR, IDS_ZLIB_ERROR_LONG},
    {CZLibException::bufferError, IDS_ZLIB_BUFFER_ERROR, IDS_ZLIB_ERROR_LONG},
};

template <std::size_t N>
constexpr int RowCount(const ErrorTextEntry (&)[N]) {
    return static_cast<int>(N);
}

}  // namespace

// Each derived class looks in its own table, then lets the generic table fill what is left.

void CXException::LoadErrorTexts() {
    LookupErrorTexts(kGenericTexts, RowCount(kGenericTexts));
}

void CXMemoryException::LoadErrorTexts() {
    LookupErrorTexts(kMemoryTexts, RowCount(kMemoryTexts));
    CXException::LoadErrorTexts();
}

void CXFileException::LoadErrorTexts() {
    LookupErrorTexts(kFileTexts, RowCount(kFileTexts));
    CXException::LoadErrorTexts();
}

void CXArchiveException::LoadErrorTexts() {
    LookupErrorTexts(kArchiveTexts, RowCount(kArchiveTexts));
    CXException::LoadErrorTexts();
}

void CXResourceException::LoadErrorTexts() {
    LookupErrorTexts(kResourceTexts, RowCount(kResourceTexts));
    CXException::LoadErrorTexts();
}

void CXUserException::LoadErrorTexts() {
    LookupErrorTexts(kUserTexts, RowCount(kUserTexts));
    CXException::LoadErrorTexts();
}

void CXNotSupportedException::LoadErrorTexts() {
    LookupErrorTexts(kNotSupportedTexts, RowCount(kNotSupportedTexts));
    CXException::LoadErrorTexts();
}

void CInstallProfileException::LoadErrorTexts() {
    LookupErrorTexts(kInstallProfileTexts, RowCount(kInstallProfileTexts));
    CXException::LoadErrorTexts();
}

void CMultiFileException::LoadErrorTexts() {
    LookupErrorTexts(kMultiFileTexts, RowCount(kMultiFileTexts));
    CXException::LoadErrorTexts();
}

void CZLibException::LoadErrorTexts() {
    LookupErrorTexts(kZLibTexts, RowCount(kZLibTexts));
    CXException::LoadErrorTexts();
}
