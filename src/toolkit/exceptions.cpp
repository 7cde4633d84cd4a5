/*
 * Turns C library and Win32 error codes into the toolkit's file error causes and throws the
 * exception objects. The file throw helpers translate a code, then keep both the cause and the
 * original number in the object, so detail lost in the mapping can still be read. Everything
 * thrown here is allocated with new and has auto-delete set, so the catcher has to call Delete()
 * to free it.
 */
#include "toolkit/exceptions.h"

#include <cerrno>

// Each record holds the class name and the address of its base's record, forming a chain such as
// CFileException, CException, CObject. Only addresses are taken, so the order in which the records
// are initialized does not matter.
const CRuntimeClass CException::runtimeClass{"CException", &CObject::runtimeClass};
const CRuntimeClass CFileException::runtimeClass{"CFileException", &CException::runtimeClass};
const CRuntimeClass CArchiveException::runtimeClass{"CArchiveException", &CException::runtimeClass};
const CRuntimeClass CMemoryException::runtimeClass{"CMemoryException", &CException::runtimeClass};
const CRuntimeClass CResourceException::runtimeClass{"CResourceException",
                                                     &CException::runtimeClass};
const CRuntimeClass CUserException::runtimeClass{"CUserException", &CException::runtimeClass};
const CRuntimeClass CNotSupportedException::runtimeClass{"CNotSupportedException",
                                                         &CException::runtimeClass};

void CException::Delete() {
    // The object may be gone after this call, so the caller must not touch it again. An exception
    // that was not created with new has to be constructed with autoDelete false.
    if (m_bAutoDelete) delete this;
}

// Several codes share one cause, and this mapping never yields removeCurrentDir, directoryFull or
// endOfFile.
int CFileException::ErrnoToCause(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case EXDEV:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        // An existing file or a directory in the way is reported as denied access, as
        // OsErrorToCause does for codes 80 and 183.
        case EEXIST:
        case EISDIR:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
            return sharingViolation;
        case EDEADLK:
            return lockViolation;
        case ENOSPC:
            return diskFull;
        case EIO:
            return hardIO;
        case ESPIPE:
            return badSeek;
        default:
            return genericException;
    }
}

// The codes are written as numbers, so this compiles without the Windows headers. A name beside a
// return belongs to the case label just above it: 206 is ERROR_FILENAME_EXCED_RANGE. For example,
// 112 gives diskFull, and an unlisted code gives genericException.
int CFileException::OsErrorToCause(long win32Error) {
    switch (win32Error) {
        case 0:
            return none;  // ERROR_SUCCESS
        case 2:
            return fileNotFound;  // ERROR_FILE_NOT_FOUND
        case 3:                   // ERROR_PATH_NOT_FOUND
        case 15:                  // ERROR_INVALID_DRIVE
        case 123:                 // ERROR_INVALID_NAME
        case 161:                 // ERROR_BAD_PATHNAME
        case 206:
            return badPath;  // ERROR_FILENAME_EXCED_RANGE
        case 4:
            return tooManyOpenFiles;  // ERROR_TOO_MANY_OPEN_FILES
        case 5:                       // ERROR_ACCESS_DENIED
        case 19:                      // ERROR_WRITE_PROTECT
        case 80:                      // ERROR_FILE_EXISTS
        case 183:
            return accessDenied;  // ERROR_ALREADY_EXISTS
        case 6:
            return invalidFile;  // ERROR_INVALID_HANDLE
        case 16:
            return removeCurrentDir;  // ERROR_CURRENT_DIRECTORY
        case 82:
            return directoryFull;  // ERROR_CANNOT_MAKE
        case 25:                   // ERROR_SEEK
        case 131:
            return badSeek;  // ERROR_NEGATIVE_SEEK
        case 21:             // ERROR_NOT_READY
        case 23:             // ERROR_CRC
        case 29:             // ERROR_WRITE_FAULT
        case 30:             // ERROR_READ_FAULT
        case 31:
            return hardIO;  // ERROR_GEN_FAILURE
        case 32:
            return sharingViolation;  // ERROR_SHARING_VIOLATION
        case 33:
            return lockViolation;  // ERROR_LOCK_VIOLATION
        case 39:                   // ERROR_HANDLE_DISK_FULL
        case 112:
            return diskFull;  // ERROR_DISK_FULL
        case 38:
            return endOfFile;  // ERROR_HANDLE_EOF
        default:
            return genericException;
    }
}

void CFileException::ThrowErrno(int errnoValue, const char* fileName) {
    // m_lOsError receives the errno value here but a Win32 code in ThrowOsError, so its meaning
    // depends on which helper threw.
    throw new CFileException(ErrnoToCause(errnoValue), errnoValue, fileName);
}

void CFileException::ThrowOsError(long win32Error, const char* fileName) {
    throw new CFileException(OsErrorToCause(win32Error), win32Error, fileName);
}

void CFileException::Throw(int cause, const char* fileName) {
    // The -1 marks that no system error code is known, matching the constructor's default.
    throw new CFileException(cause, -1, fileName);
}

void AfxThrowMemoryException() {
    throw new CMemoryException;
}
void AfxThrowResourceException() {
    throw new CResourceException;
}
void AfxThrowUserException() {
    throw new CUserException;
}
void AfxThrowNotSupportedException() {
    throw new CNotSupportedException;
}
