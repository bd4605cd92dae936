#include "TcpClient.h"

#include "TcpReplyLimits.h"

#include <comutil.h>

#include <chrono>
#include <stdio.h>
#include <string.h>

namespace {

const DWORD kReceiveTimeoutMs = 30000;

}  // namespace

CTcpClient::CTcpClient() : m_socket(INVALID_SOCKET) {}

CTcpClient::~CTcpClient() {}

bool CTcpClient::InitWinSock()
{
    WSADATA lpData;
    if (WSAStartup(MAKEWORD(2, 2), &lpData) != 0) {
        printf("WinSock init failed！\n");
        return false;
    }
    return true;
}

bool CTcpClient::CreateSocket()
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket == INVALID_SOCKET) {
        printf("scoket create failed！\n");
        return false;
    }
    int reuse = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, (const char*)&reuse, sizeof(reuse));
    int ms = kReceiveTimeoutMs;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&ms, sizeof(ms));
    return true;
}

bool CTcpClient::Connect(CString strIP, int port)
{
    sockaddr_in hostAddr;
    memset(&hostAddr, 0, sizeof(hostAddr));
    hostAddr.sin_family = AF_INET;
    hostAddr.sin_port = htons((u_short)port);
    // No name is looked up: text that is not a dotted address gives
    // INADDR_NONE, to which the connection fails.
    hostAddr.sin_addr.s_addr = inet_addr(_bstr_t(strIP));
    if (connect(m_socket, (const sockaddr*)&hostAddr, sizeof(hostAddr)) == SOCKET_ERROR) {
        printf("connect failed！\n");
        return false;
    }
    return true;
}

bool CTcpClient::SendData(CString& data)
{
    if (send(m_socket, data, data.GetLength(), 0) == SOCKET_ERROR) {
        printf("send data failed！\n");
        return false;
    }
    return true;
}

bool CTcpClient::ReceiveData(CString& data)
{
    char buf[32768];
    memset(buf, 0, sizeof(buf));
    int used = 0;  // bytes of buf the last receive wrote; the rest is still zero
    CString part;
    size_t received = 0;
    const TcpReplyLimits limits = GetTcpReplyLimits();
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.maxMilliseconds);
    for (;;) {
        // The whole reply must end by the deadline: once it is nearer than
        // the socket's own wait, the next receive waits only what is left,
        // so a server that trickles bytes cannot stretch the exchange.
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        if (left < kReceiveTimeoutMs) {
            int ms = (int)left;
            setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&ms, sizeof(ms));
        }

        // The whole buffer is zero before every receive, so the chunk is
        // always followed by a zero byte.
        memset(buf, 0, used);
        int n = recv(m_socket, buf, sizeof(buf) - 1, 0);
        if (n == 0) {
            printf("finally completed receving\r\n");
            return true;
        }
        if (n == SOCKET_ERROR)
            break;
        used = n;
        received += (size_t)n;
        if (received > limits.maxBytes)
            break;
        // The reply is text: a zero byte ends this chunk's part of it.
        part.Format("%s", buf);
        data += part;
        printf("recv loop \r\n");
    }
    printf("receive data failed！\n");
    return false;
}

bool CTcpClient::Close()
{
    if (closesocket(m_socket) == SOCKET_ERROR) {
        printf("ERROR: closesocket unsuccessful\n");
        return false;
    }
    if (WSACleanup() == SOCKET_ERROR) {
        printf("ERROR: WSACleanup unsuccessful\n");
        return false;
    }
    return true;
}
