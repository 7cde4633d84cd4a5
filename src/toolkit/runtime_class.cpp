/*
 * Tests class kinship by walking the base records up to CObject's null base.
 */
#include "toolkit/runtime_class.h"

const CRuntimeClass CObject::runtimeClass{"CObject", nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Records match by address, and a class counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->baseClass)
        if (cls == base) return true;
    return false;
}
