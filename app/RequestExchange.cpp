// RequestExchange.cpp: the exchange that every request of the main dialog
// runs after its checks, and the free-form request of the send button.
#include "pch.h"
#include "framework.h"
#include "qirTesterDlg.h"

#include "RequestText.h"
#include "TcpClient.h"

// One request text out, the whole reply or one failure text into the reply
// field. Nothing is tested here: the caller has checked what it needs.
void CqirTesterDlg::RunExchange(CButton& btn)
{
	CString recvData;
	CTcpClient handler;

	// Neither result matters here: a socket that was not made fails to connect.
	handler.InitWinSock();
	handler.CreateSocket();

	if (!handler.Connect(m_strIp, atoi(m_strPort)))
	{
		handler.Close();
		m_strReply = _T("连接失败");
	}
	else if (!handler.SendData(m_strSend))
	{
		handler.Close();
		m_strReply = _T("发送失败");
	}
	else if (!handler.ReceiveData(recvData))
	{
		// Whatever had arrived is dropped.
		handler.Close();
		m_strReply = _T("接收超时");
	}
	else
	{
		handler.Close();
		ApplyLineFeedRule(recvData);
		m_strReply = recvData;
	}

	UpdateData(FALSE);
	btn.EnableWindow(TRUE);
}

void CqirTesterDlg::RefuseRequest(CButton& btn, const CString& strMessage)
{
	MessageBox(strMessage);
	btn.EnableWindow(TRUE);
}

// The free-form request: any JSON text, sent exactly as typed.
void CqirTesterDlg::OnBnClickedSend()
{
	m_btnSend.EnableWindow(FALSE);
	UpdateData(TRUE);

	if (!RequestFieldsFilled(m_strSend, m_strIp, m_strPort))
	{
		RefuseRequest(m_btnSend, _T("发送数据，IP地址，端口号均不能为空"));
		return;
	}

	if (!IsJsonText(m_strSend))
	{
		RefuseRequest(m_btnSend, _T("发送的数据格式不合法"));
		return;
	}

	RunExchange(m_btnSend);
}
