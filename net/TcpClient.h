// CTcpClient: one request/response exchange with the station server over a
// fresh TCP connection.
#pragma once

#include <winsock2.h>

#include <afxstr.h>

#include <cstddef>

// Bounds on one reply, counted from the start of ReceiveData. A server that
// keeps sending past either one ends the exchange like a failed receive.
// Process-wide so that tests can lower them.
struct TcpReplyLimits {
    size_t maxBytes;      // bytes received
    DWORD maxMilliseconds;
};
extern TcpReplyLimits g_tcpReplyLimits;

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
