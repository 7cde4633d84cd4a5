// The toolkit's exception kinds. Exceptions are heap objects thrown by pointer and caught as
// CException*; the catcher calls Delete(), which frees only objects whose auto-delete flag is set.
#pragma once

#include <string>

#include "toolkit/runtime_class.h"

class CException : public CObject {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    explicit CException(bool autoDelete = true) : m_bAutoDelete(autoDelete) {}
    // Frees the object when it was allocated to be thrown (auto-delete set); otherwise does
    // nothing.
    void Delete();

    bool m_bAutoDelete;
};

class CFileException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, long osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "") {}

    // Cause for a C library errno value / for a Win32 error code.
    static int ErrnoToCause(int errnoValue);
    static int OsErrorToCause(long win32Error);

    [[noreturn]] static void ThrowErrno(int errnoValue, const char* fileName = nullptr);
    [[noreturn]] static void ThrowOsError(long win32Error, const char* fileName = nullptr);
    [[noreturn]] static void Throw(int cause, const char* fileName = nullptr);

    int m_cause;
    long m_lOsError;
    std::string m_strFileName;
};

class CArchiveException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}

    int m_cause;
};

class CMemoryException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

class CResourceException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

class CUserException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

class CNotSupportedException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

// Throw helpers for the kinds without a cause.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowNotSupportedException();
