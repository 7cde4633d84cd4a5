#include "disktool/error_text.h"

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
    if (!fileName.empty()) text += " (" + fileName + ")";
    e->Delete();
    return text;
}
