// Runtime class records: a class name readable as text and an is-kind-of test that sees derived
// classes. Each class that carries a record declares `static const CRuntimeClass runtimeClass;` and
// overrides GetRuntimeClass() to return it.
#pragma once

struct CRuntimeClass {
    const char* className;
    const CRuntimeClass* baseClass;

    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
  public:
    static const CRuntimeClass runtimeClass;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &runtimeClass; }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    const char* ClassName() const { return GetRuntimeClass()->className; }

  protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The runtime class record of T, for IsKindOf tests:
// obj->IsKindOf(RuntimeClassOf<CFileException>()).
template <typename T>
const CRuntimeClass* RuntimeClassOf() {
    return &T::runtimeClass;
}
