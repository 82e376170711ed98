#pragma once
#include <QMetaObject>

class CWnd;

// What a frame, splitter or tab window needs to create a window of a class it
// only knows by name: a factory and the class's place in the hierarchy.
struct CRuntimeClass {
    const QMetaObject* meta;
    CWnd* (*create)();

    CWnd* CreateObject() const { return create(); }
    bool IsDerivedFrom(const QMetaObject* base) const { return meta->inherits(base); }
    const char* ClassName() const { return meta->className(); }
};

// The run-time class of T, a CWnd with a default constructor and Q_OBJECT.
template <class T>
const CRuntimeClass* RuntimeClassOf()
{
    static const CRuntimeClass rc{&T::staticMetaObject, []() -> CWnd* { return new T; }};
    return &rc;
}
