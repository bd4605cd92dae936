// The framework's shell manager and visual managers. Qt draws the widgets,
// so these only keep what they are given.
#pragma once

#include <afxwin.h>

class CShellManager : public CObject {
    DECLARE_DYNAMIC(CShellManager)
public:
    CShellManager() = default;
    ~CShellManager() override = default;
};

class CMFCVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager() = default;
    ~CMFCVisualManager() override = default;

    // Selects the class whose instance draws the framework's extended
    // windows; it is made when first needed.
    static void PASCAL SetDefaultManager(CRuntimeClass* pRTI);
    static CRuntimeClass* PASCAL GetDefaultManager();
};

class CMFCVisualManagerWindows : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    CMFCVisualManagerWindows() = default;
    ~CMFCVisualManagerWindows() override = default;
};
