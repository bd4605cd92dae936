// Core of the application framework: CObject with run-time class
// information, the trace facility and the framework's basic macros.
#pragma once

#include <windows.h>
#include <tchar.h>
#include <afxstr.h>

#define PASCAL
#define AFXAPI
#define afx_msg

#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))

class CObject;

// What the framework knows of a class at run time.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    static CRuntimeClass* PASCAL GetThisClass();

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass* PASCAL GetThisClass(); \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* PASCAL CreateObject();

#define QIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    CRuntimeClass* PASCAL class_name::GetThisClass() \
    { \
        static CRuntimeClass rc = {#class_name, static_cast<int>(sizeof(class_name)), \
                                   RUNTIME_CLASS(base_class_name), pfnNew}; \
        return &rc; \
    } \
    CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    QIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    QIV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// The trace facility. Lines go to standard error, converted from the ANSI
// code page to UTF-8; categories and levels are accepted and all shown.
struct CTraceCategory {
    LPCSTR m_pszName;
};
extern const CTraceCategory traceAppMsg;

void AFXAPI AfxTrace(LPCTSTR lpszFormat, ...);

struct CQivTraceCall {
    void operator()(LPCSTR lpszFormat, ...) const;
    void operator()(const CTraceCategory& category, UINT nLevel, LPCSTR lpszFormat, ...) const;
};
#define TRACE CQivTraceCall()
