// Run-time classes, message-map lookup and command routing, and the trace
// facility.
#include <afxwin.h>

#include <cstdarg>
#include <cstdio>

#include "crt/codepage.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk includes the class itself and ends at CObject, whose base is null.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* PASCAL CObject::GetThisClass()
{
    static CRuntimeClass rc = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
    return &rc;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return GetThisClass();
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // An empty map that ends with the AfxSig_end sentinel and has no base map, so a lookup stops
    // here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    // The derived class's map is searched before its base maps, so the most derived matching entry
    // wins.
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // An entry covers the IDs from nID through nLastID, both ends included.
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode)
{
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    // Only handlers with the AfxSig_vv signature are called; any other entry reports the command
    // as not handled.
    if (!e || e->nSig != AfxSig_vv)
        return FALSE;
    (this->*e->pfn)();
    return TRUE;
}

/////////////////////////////////////////////////////////////////////////////
// Trace

const CTraceCategory traceAppMsg = {"traceAppMsg"};

namespace {

void TraceV(LPCSTR lpszFormat, va_list args)
{
    CString line;
    line.FormatV(lpszFormat, args);
    // The formatted ANSI text is converted to UTF-8 before it is written, and stderr is flushed at
    // once so each trace line appears as soon as it is made.
    std::fputs(qivcrt::AnsiToUtf8(line.GetString()).c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void AFXAPI AfxTrace(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    TraceV(lpszFormat, args);
    va_end(args);
}

void CQivTraceCall::operator()(LPCSTR lpszFormat, ...) const
{
    va_list args;
    va_start(args, lpszFormat);
    TraceV(lpszFormat, args);
    va_end(args);
}

// The category and the level are ignored, so every trace is printed.
void CQivTraceCall::operator()(const CTraceCategory&, UINT, LPCSTR lpszFormat, ...) const
{
    va_list args;
    va_start(args, lpszFormat);
    TraceV(lpszFormat, args);
    va_end(args);
}
