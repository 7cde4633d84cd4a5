// The error-text table of each setup exception class: cause, short-text id, long-text id. Rows are
// searched in order and the first match wins, so a wildcard row (-1) comes last.
#include <cstddef>

#include "errors/setup_exceptions.h"

namespace {

const ErrorTextEntry kGenericTexts[] = {
    {-1, 24576, 24577},  // An unkown error occured.
};

const ErrorTextEntry kMemoryTexts[] = {
    {-1, 24578, 24579},  // Not enough memory available.
};

const ErrorTextEntry kFileTexts[] = {
    {CFileException::fileNotFound, 24590, 24591},
    {CFileException::badPath, 24592, 24593},
    {CFileException::tooManyOpenFiles, 24594, 24595},
    {CFileException::accessDenied, 24596, 24597},
    {CFileException::invalidFile, 24598, 24581},
    {CFileException::removeCurrentDir, 24599, 24581},
    {CFileException::directoryFull, 24600, 24601},
    {CFileException::badSeek, 24602, 24581},
    {CFileException::hardIO, 24603, 24604},
    {CFileException::sharingViolation, 24605, 24606},
    {CFileException::lockViolation, 24607, 24608},
    {CFileException::diskFull, 24609, 24610},
    {CFileException::endOfFile, 24611, 24581},
    {-1, 24580, 24581},  // File Error.
};

const ErrorTextEntry kArchiveTexts[] = {
    {-1, 24582, 24583},  // Archive Error
};

const ErrorTextEntry kResourceTexts[] = {
    {-1, 24584, 24585},  // Resource Error.
};

const ErrorTextEntry kUserTexts[] = {
    {-1, 24586, 24587},  // Operation cancelled.
};

const ErrorTextEntry kNotSupportedTexts[] = {
    {-1, 24588, 24589},  // This operation is not supported.
};

const ErrorTextEntry kInstallProfileTexts[] = {
    {-1, 10, 13},  // Incomplete or missing profile.
};

// No wildcard: a cause without a row gets the generic texts.
const ErrorTextEntry kMultiFileTexts[] = {
    {CMultiFileException::notAnArchive, 27650, 27651},
    {CMultiFileException::missingEntryHeader, 27652, 27653},
    {CMultiFileException::corruptTable, 27654, 27655},
    {CMultiFileException::crcMismatch, 27656, 27657},
    {CMultiFileException::unknownMethod, 27648, 27649},
};

const ErrorTextEntry kZLibTexts[] = {
    {CZLibException::unknownError, 27658, 27659},
    {CZLibException::streamError, 27660, 27659},
    {CZLibException::dataError, 27661, 27659},
    {CZLibException::bufferError, 27662, 27659},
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
