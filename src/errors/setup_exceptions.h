// The setup's own exception classes. Each carries a cause code and a table that maps causes to a
// short and a long text of the string table; PrepareErrorTexts loads them into ErrorTexts for the
// error dialog. Toolkit exceptions are converted with ToSetupException before they are shown.
#pragma once

#include <memory>
#include <string>

#include "toolkit/exceptions.h"

// One row of a class's error-text table. Cause -1 matches every cause; an id of 0 gives no text.
struct ErrorTextEntry {
    int cause;
    unsigned shortTextId;
    unsigned longTextId;
};

// The two process-wide text slots that PrepareErrorTexts fills and the error dialog shows. Both
// are empty at start; only LookupErrorTexts writes them (after PrepareErrorTexts has emptied them).
struct ErrorTexts {
    static std::string shortText;
    static std::string longText;
};

class CXException : public CException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    CXException() : m_cause(0) {}
    explicit CXException(int cause) : m_cause(cause) {}

    // Empties both ErrorTexts slots, then LoadErrorTexts.
    virtual void PrepareErrorTexts();
    // The class's own table first, then (for derived classes) the CXException table.
    virtual void LoadErrorTexts();

    // Fills the still-empty ErrorTexts slots from the first row that matches m_cause (cause -1
    // matches every cause); changes nothing when no row matches.
    void LookupErrorTexts(const ErrorTextEntry* table, int rowCount) const;

    int m_cause;
    // What the failure concerns when one thing can be named (a file, an archive member, a
    // destination of the profile); empty otherwise. The error information line ends with it.
    std::string m_subject;
};

class CXMemoryException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    void LoadErrorTexts() override;
};

class CXFileException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    explicit CXFileException(const CFileException& e) : CXException(e.m_cause) {
        m_subject = e.m_strFileName;
    }
    void LoadErrorTexts() override;
};

class CXArchiveException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    explicit CXArchiveException(const CArchiveException& e) : CXException(e.m_cause) {}
    void LoadErrorTexts() override;
};

class CXResourceException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    void LoadErrorTexts() override;
};

class CXUserException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    void LoadErrorTexts() override;
};

class CXNotSupportedException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    void LoadErrorTexts() override;
};

// The profile (or the uninstall log) is missing or damaged: cause 0 no destinations, 1 a
// destination that cannot be resolved, and the causes below.
class CInstallProfileException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    explicit CInstallProfileException(int cause, const std::string& subject = std::string())
        : CXException(cause) {
        m_subject = subject;
    }
    void LoadErrorTexts() override;

    // emptyKey: a section holds a line whose key is empty, after which the platform lists no
    // key. noGroups: no group to install. badNumber: a number outside its field's range.
    // badName: a group name, an item title or a group of program items that cannot be used.
    // longValue: a value as long as the reader takes, which may have been cut.
    enum Cause {
        noDestinations = 0,
        unresolvedDestination = 1,
        emptyKey = 2,
        noGroups = 3,
        badNumber = 4,
        badName = 5,
        longValue = 6,
    };
};

// Archive format failures.
class CMultiFileException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    explicit CMultiFileException(int cause) : CXException(cause) {}
    void LoadErrorTexts() override;

    enum Cause {
        unknownMethod = 1,
        notAnArchive = 2,
        missingEntryHeader = 3,
        corruptTable = 4,
        crcMismatch = 5,
    };
};

// zlib failures.
class CZLibException : public CXException {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    explicit CZLibException(int cause) : CXException(cause) {}
    void LoadErrorTexts() override;

    enum Cause { unknownError = 1, streamError = 2, dataError = 3, bufferError = 4 };
};

// A new CX exception that stands for the toolkit exception e (the caller owns it; e is untouched).
// Memory, file, archive, not-supported, resource and user exceptions map to their CX class with the
// cause carried over; anything else (a null pointer included) becomes CXException cause 1.
CXException* ToSetupException(const CException* e);

// Deletes a setup exception the way the toolkit does (Delete).
struct SetupExceptionDeleter {
    void operator()(CXException* e) const { e->Delete(); }
};
using OwnedSetupException = std::unique_ptr<CXException, SetupExceptionDeleter>;

// The setup exception that shows `e`: e itself when it is one, else its ToSetupException
// counterpart, which `converted` then owns.
CXException* AsSetupException(CException* e, OwnedSetupException* converted);

// The error-information line "%d.%d (%s)": message id, cause code, runtime class name; then a
// blank and the exception's subject when it has one.
std::string ErrorInformation(int messageId, const CXException& e);

// An error as one line, for the run log: the message text, the exception's short text and the
// error-information line, as the error dialog shows them ("Cannot install files from 'A.AR1':
// Archive file damaged (CRC Mismatch) [17.5 (CMultiFileException)]").
std::string ErrorReportLine(int messageId, const std::string& messageText, CException* e);
