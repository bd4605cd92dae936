// CTcpClient: one request/response exchange with the station server over a
// fresh TCP connection.
#pragma once

#include <winsock2.h>

#include <afxstr.h>

class CTcpClient {
public:
    CTcpClient();
    ~CTcpClient();

    bool InitWinSock();
    bool CreateSocket();
    bool Connect(CString strIP, int port);
    bool SendData(CString& data);
    bool ReceiveData(CString& data);
    bool Close();

private:
    CTcpClient(const CTcpClient&) = delete;
    CTcpClient& operator=(const CTcpClient&) = delete;

    SOCKET m_socket;
};
