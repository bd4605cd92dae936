// StationRequests.cpp: the station commands of the main dialog: mount and
// unmount one slot of the picked station, and the list request.
#include "pch.h"
#include "framework.h"
#include "qirTesterDlg.h"

#include "StationCommand.h"

#include <cstdio>

void CqirTesterDlg::OnBnClickedMount()
{
	SendSlotCommand(m_btnMount, MountCommand);
}

void CqirTesterDlg::OnBnClickedUnmount()
{
	SendSlotCommand(m_btnUnmount, UnmountCommand);
}

void CqirTesterDlg::SendSlotCommand(CButton& btn, CString (*compose)(const CString&, const CString&, const CString&))
{
	btn.EnableWindow(FALSE);
	UpdateData(TRUE);

	if (!StationFieldsFilled(g_selectedStation, m_strCom, m_strSlot))
	{
		RefuseRequest(btn, _T("QIV，COM，SLOT均不能为空"));
		return;
	}

	m_strSend.Empty();
	m_strSend = compose(g_selectedStation, m_strCom, m_strSlot);
	printf("send: %s\n", m_strSend.GetString());

	RunExchange(btn);
}

// The list request checks nothing: empty fields do not stop it.
void CqirTesterDlg::OnBnClickedSearch()
{
	m_btnSearch.EnableWindow(FALSE);
	UpdateData(TRUE);

	m_strSend.Empty();
	m_strSend = g_szListCommand;
	printf("send: %s\n", m_strSend.GetString());

	RunExchange(m_btnSearch);
}
