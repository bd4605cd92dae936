// The extended dialog class; it behaves as CDialog here.
#pragma once

#include <afxwin.h>

class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialogEx() override;

protected:
    DECLARE_MESSAGE_MAP()
};
