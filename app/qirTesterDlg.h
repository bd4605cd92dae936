// qirTesterDlg.h: the main dialog.
#pragma once

#include <afxdialogex.h>

#include "resource.h"

class CqirTesterDlg : public CDialogEx
{
public:
	CqirTesterDlg(CWnd* pParent = nullptr);
	virtual ~CqirTesterDlg();

	enum { IDD = IDD_QIRTESTER_DIALOG };

protected:
	virtual void DoDataExchange(CDataExchange* pDX);

protected:
	HICON m_hIcon;

	virtual BOOL OnInitDialog();
	afx_msg void OnPaint();
	afx_msg HCURSOR OnQueryDragIcon();
	DECLARE_MESSAGE_MAP()

public:
	CString m_strSend;
	CString m_strReply;
	CString m_strIp;
	CString m_strPort;
	CButton m_btnSend;
	CString m_strCom;
	CString m_strSlot;
	CComboBox m_cbStation;
	CButton m_btnMount;
	CButton m_btnUnmount;
	CButton m_btnSearch;

	afx_msg void OnBnClickedOk();
	afx_msg void OnBnClickedSend();
	afx_msg void OnBnClickedMount();
	afx_msg void OnBnClickedUnmount();
	afx_msg void OnCbnSelchangeStation();
	afx_msg void OnCbnDropdownStation();
	afx_msg void OnBnClickedSearch();

	// The exchange of every request once its checks have passed; enables btn at its end.
	void RunExchange(CButton& btn);
	// The end of a request whose check failed: the message, then btn enabled again.
	void RefuseRequest(CButton& btn, const CString& strMessage);

protected:
	// The mount and unmount requests, which differ only in their command.
	void SendSlotCommand(CButton& btn, CString (*compose)(const CString&, const CString&, const CString&));
};

// The identifier last picked in the station box; empty until one is picked.
// The user-interface thread's alone.
extern CString g_selectedStation;
