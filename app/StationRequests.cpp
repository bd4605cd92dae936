// StationRequests.cpp: the station commands of the main dialog: mount and
// unmount one slot of the picked station, and the list request.
#include "pch.h"
#include "framework.h"
#include "qirTesterDlg.h"

#include "StationCommand.h"

#include <cstdio>

void CqirTesterDlg::OnBnClickedMount()
{
	m_btnMount.EnableWindow(FALSE);
	UpdateData(TRUE);

	if (!StationFieldsFilled(g_selectedStation, m_strCom, m_strSlot))
	{
		CString msg = _T("QIV，COM，SLOT均不能为空");
		MessageBox(msg);
		m_btnMount.EnableWindow(TRUE);
		return;
	}

	m_strSend.Empty();
	m_strSend = MountCommand(g_selectedStation, m_strCom, m_strSlot);
	printf("send: %s\n", m_strSend.GetString());

	RunExchange(m_btnMount);
}

void CqirTesterDlg::OnBnClickedUnmount()
{
	m_btnUnmount.EnableWindow(FALSE);
	UpdateData(TRUE);

	if (!StationFieldsFilled(g_selectedStation, m_strCom, m_strSlot))
	{
		CString msg = _T("QIV，COM，SLOT均不能为空");
		MessageBox(msg);
		m_btnUnmount.EnableWindow(TRUE);
		return;
	}

	m_strSend.Empty();
	m_strSend = UnmountCommand(g_selectedStation, m_strCom, m_strSlot);
	printf("send: %s\n", m_strSend.GetString());

	RunExchange(m_btnUnmount);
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
