/*
 * Turns exceptions into the texts that the error dialog and the run log show. AsSetupException
 * supplies an exception that has text tables, PrepareErrorTexts fills the two shared ErrorTexts
 * slots from them, and ErrorInformation adds the ids and the class name. The slots hold one error
 * at a time, so they must be read before the next PrepareErrorTexts call.
 */
#include "errors/setup_exceptions.h"

#include <cstdio>

#include "resources/string_table.h"

// Each record points to that of its base class, which is what IsKindOf follows. A CXFileException
// is therefore a CXException but not a CFileException.
const CRuntimeClass CXException::runtimeClass{"CXException", &CException::runtimeClass};
const CRuntimeClass CXMemoryException::runtimeClass{"CXMemoryException",
                                                    &CXException::runtimeClass};
const CRuntimeClass CXFileException::runtimeClass{"CXFileException", &CXException::runtimeClass};
const CRuntimeClass CXArchiveException::runtimeClass{"CXArchiveException",
                                                     &CXException::runtimeClass};
const CRuntimeClass CXResourceException::runtimeClass{"CXResourceException",
                                                      &CXException::runtimeClass};
const CRuntimeClass CXUserException::runtimeClass{"CXUserException", &CXException::runtimeClass};
const CRuntimeClass CXNotSupportedException::runtimeClass{"CXNotSupportedException",
                                                          &CXException::runtimeClass};
const CRuntimeClass CInstallProfileException::runtimeClass{"CInstallProfileException",
                                                           &CXException::runtimeClass};
const CRuntimeClass CMultiFileException::runtimeClass{"CMultiFileException",
                                                      &CXException::runtimeClass};
const CRuntimeClass CZLibException::runtimeClass{"CZLibException", &CXException::runtimeClass};

std::string ErrorTexts::shortText;
std::string ErrorTexts::longText;

void CXException::PrepareErrorTexts() {
    // LookupErrorTexts fills only empty slots, so without this the texts of the previous error
    // would remain.
    ErrorTexts::shortText.clear();
    ErrorTexts::longText.clear();
    LoadErrorTexts();
}

// For a CMultiFileException of cause 5, the rows for causes 2, 3 and 4 are passed over and the
// fourth loads strings 27656 and 27657; the generic table then adds only what is still empty.
// Cause 9 would match no row there and get 24576 and 24577 from the generic table.
void CXException::LookupErrorTexts(const ErrorTextEntry* table, int rowCount) const {
    for (int row = 0; row < rowCount; ++row) {
        const ErrorTextEntry& entry = table[row];
        if (entry.cause != -1 && entry.cause != m_cause) continue;
        // A missing resource loads as "" and leaves the slot for the fall-back table.
        if (entry.shortTextId != 0 && ErrorTexts::shortText.empty())
            ErrorTexts::shortText = LoadResourceString(entry.shortTextId);
        if (entry.longTextId != 0 && ErrorTexts::longText.empty())
            ErrorTexts::longText = LoadResourceString(entry.longTextId);
        return;
    }
}

CXException* ToSetupException(const CException* e) {
    if (e == nullptr) return new CXException(1);
    // Memory, not-supported, resource and user exceptions get cause 0, which their wildcard rows
    // match; only file and archive exceptions bring their own cause.
    if (e->IsKindOf(RuntimeClassOf<CMemoryException>())) return new CXMemoryException;
    if (e->IsKindOf(RuntimeClassOf<CFileException>()))
        return new CXFileException(*static_cast<const CFileException*>(e));
    if (e->IsKindOf(RuntimeClassOf<CArchiveException>()))
        return new CXArchiveException(*static_cast<const CArchiveException*>(e));
    if (e->IsKindOf(RuntimeClassOf<CNotSupportedException>())) return new CXNotSupportedException;
    if (e->IsKindOf(RuntimeClassOf<CResourceException>())) return new CXResourceException;
    if (e->IsKindOf(RuntimeClassOf<CUserException>())) return new CXUserException;
    return new CXException(1);
}

std::string ErrorInformation(int messageId, const CXException& e) {
    char line[512];
    std::snprintf(line, sizeof line, "%d.%d (%s)", messageId, e.m_cause, e.ClassName());
    // The subject is appended outside the fixed buffer, so a long path is not cut off.
    if (e.m_subject.empty()) return line;
    return std::string(line) + " " + e.m_subject;
}

CXException* AsSetupException(CException* e, OwnedSetupException* converted) {
    // Tested first because ToSetupException would reduce a setup exception to a plain CXException
    // of cause 1, losing its class and texts.
    if (e != nullptr && e->IsKindOf(RuntimeClassOf<CXException>()))
        return static_cast<CXException*>(e);
    converted->reset(ToSetupException(e));
    return converted->get();
}

std::string ErrorReportLine(int messageId, const std::string& messageText, CException* e) {
    // Must outlive `shown`, which may point to the object it owns.
    OwnedSetupException converted;
    CXException* shown = AsSetupException(e, &converted);
    shown->PrepareErrorTexts();
    return messageText + " " + ErrorTexts::shortText + " [" + ErrorInformation(messageId, *shown) +
           "]";
}
