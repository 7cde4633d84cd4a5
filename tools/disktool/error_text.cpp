/*
 * Turns exceptions and raw names into text fit for a message. DescribeAndDelete brings an
 * exception into the setup's own form, takes the short text prepared for it and appends the file
 * or subject, which passes through PrintableName and so arrives escaped.
 */
#include "disktool/error_text.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "errors/setup_exceptions.h"

std::string DescribeAndDelete(CException* e) {
    std::string fileName;
    if (e->IsKindOf(RuntimeClassOf<CFileException>()))
        fileName = static_cast<CFileException*>(e)->m_strFileName;
    std::unique_ptr<CXException> converted;
    CXException* setup = nullptr;
    if (e->IsKindOf(RuntimeClassOf<CXException>())) {
        setup = static_cast<CXException*>(e);
    } else {
        converted.reset(ToSetupException(e));
        setup = converted.get();
    }
    setup->PrepareErrorTexts();
    std::string text = ErrorTexts::shortText;
    // A file by its host path; what the setup's own exception names (a destination) as it is.
    std::string subject = fileName.empty() ? setup->m_subject : HostSeparators(fileName);
    if (!subject.empty()) text += " (" + PrintableName(subject) + ")";
    // `text` and `subject` are copies by now; `setup` may be `e` itself, so neither may be used
    // after this call.
    e->Delete();
    return text;
}

std::string PrintableName(const std::string& name) {
    std::string text;
    for (char c : name) {
        // Left as a signed char, 0xE9 would be negative and format as FFFFFFE9 instead of E9.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

std::string HostSeparators(std::string path) {
    const char host = static_cast<char>(std::filesystem::path::preferred_separator);
    const char other = host == '/' ? '\\' : '/';
    for (char& c : path)
        if (c == other) c = host;
    return path;
}
