// The socket calls with their Windows semantics: handles, option values and
// error reporting. The BSD calls underneath are in native.cpp.
#include <winsock2.h>

#include <climits>
#include <cstring>

#include "native.h"
#include "state.h"

namespace qivws {
namespace {

using detail::Fail;
using detail::FailErrno;

// The descriptor behind handle s (the handle is the descriptor), for a call
// on it. False, with the last error set, while the library is not started
// or when s cannot be a descriptor.
bool DescriptorOf(SOCKET s, int* fd)
{
    if (!detail::Started()) {
        Fail(WSANOTINITIALISED);
        return false;
    }
    if (s == INVALID_SOCKET || s > static_cast<SOCKET>(INT_MAX)) {
        Fail(WSAENOTSOCK);
        return false;
    }
    *fd = static_cast<int>(s);
    return true;
}

bool ValidBuffer(const char* buf, int len)
{
    if (len < 0 || (buf == nullptr && len > 0)) {
        Fail(WSAEFAULT);
        return false;
    }
    return true;
}

struct Peer {
    uint32_t address;
    uint16_t port;
};

bool ReadAddress(const sockaddr* name, int namelen, Peer* peer)
{
    if (name == nullptr || namelen < static_cast<int>(sizeof(sockaddr_in))) {
        Fail(WSAEFAULT);
        return false;
    }
    sockaddr_in in;
    std::memcpy(&in, name, sizeof(in));
    if (in.sin_family != AF_INET) {
        Fail(WSAEAFNOSUPPORT);
        return false;
    }
    peer->address = in.sin_addr.s_addr;
    peer->port = in.sin_port;
    return true;
}

// What a call returns for a native result: the result itself, or on failure
// SOCKET_ERROR with the last error mapped from errno.
int ZeroOrError(int r) { return r < 0 ? FailErrno() : r; }
int CountOrError(long n) { return n < 0 ? FailErrno() : static_cast<int>(n); }

}  // namespace

SOCKET socket(int af, int type, int protocol)
{
    if (!detail::Started()) {
        Fail(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    if (af != AF_INET) {
        Fail(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    if (type != SOCK_STREAM && type != SOCK_DGRAM) {
        Fail(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    int fd = native::Socket(type == SOCK_STREAM ? native::Type::Stream : native::Type::Datagram, protocol);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(fd);
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    int fd;
    if (!DescriptorOf(s, &fd))
        return SOCKET_ERROR;
    if (level != SOL_SOCKET)
        return Fail(WSAENOPROTOOPT);
    if (optval == nullptr || optlen <= 0)
        return Fail(WSAEFAULT);

    switch (optname) {
    case SO_RCVTIMEO:
    case SO_SNDTIMEO: {
        // A DWORD count of milliseconds, 0 for no limit (Linux: a timeval).
        DWORD ms;
        if (optlen < static_cast<int>(sizeof(ms)))
            return Fail(WSAEFAULT);
        std::memcpy(&ms, optval, sizeof(ms));
        return ZeroOrError(native::SetTimeout(fd, optname == SO_RCVTIMEO ? native::Timeout::Receive : native::Timeout::Send, ms));
    }
    case SO_REUSEADDR:
    case SO_BROADCAST: {
        // Windows accepts a BOOL option given in a single byte (a bool or a
        // char); Linux wants a whole int, so the value is widened.
        int on;
        if (optlen >= static_cast<int>(sizeof(on)))
            std::memcpy(&on, optval, sizeof(on));
        else
            on = static_cast<unsigned char>(optval[0]);
        return ZeroOrError(native::SetFlag(fd, optname == SO_REUSEADDR ? native::Flag::ReuseAddress : native::Flag::Broadcast, on != 0));
    }
    default:
        return Fail(WSAENOPROTOOPT);
    }
}

int bind(SOCKET s, const sockaddr* name, int namelen)
{
    int fd;
    Peer peer;
    if (!DescriptorOf(s, &fd) || !ReadAddress(name, namelen, &peer))
        return SOCKET_ERROR;
    return ZeroOrError(native::Bind(fd, peer.address, peer.port));
}

int connect(SOCKET s, const sockaddr* name, int namelen)
{
    int fd;
    Peer peer;
    if (!DescriptorOf(s, &fd) || !ReadAddress(name, namelen, &peer))
        return SOCKET_ERROR;
    // Windows refuses a stream connection to "any" or to the broadcast
    // address (which is also what inet_addr gives for text it cannot read).
    // Linux would take 0.0.0.0 as this host, so it is decided here, before
    // anything reaches the network.
    if ((peer.address == INADDR_ANY || peer.address == INADDR_BROADCAST) && native::IsStream(fd))
        return Fail(WSAEADDRNOTAVAIL);
    return ZeroOrError(native::Connect(fd, peer.address, peer.port));
}

int send(SOCKET s, const char* buf, int len, int flags)
{
    int fd;
    if (!DescriptorOf(s, &fd) || !ValidBuffer(buf, len))
        return SOCKET_ERROR;
    return CountOrError(native::Send(fd, buf, static_cast<size_t>(len), flags));
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    int fd;
    if (!DescriptorOf(s, &fd) || !ValidBuffer(buf, len))
        return SOCKET_ERROR;
    return CountOrError(native::Receive(fd, buf, static_cast<size_t>(len), flags));
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen)
{
    int fd;
    if (!DescriptorOf(s, &fd) || !ValidBuffer(buf, len))
        return SOCKET_ERROR;
    Peer peer{};
    if (to != nullptr && !ReadAddress(to, tolen, &peer))
        return SOCKET_ERROR;
    return CountOrError(native::SendTo(fd, buf, static_cast<size_t>(len), flags, to != nullptr ? &peer.address : nullptr, peer.port));
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen)
{
    int fd;
    if (!DescriptorOf(s, &fd) || !ValidBuffer(buf, len))
        return SOCKET_ERROR;
    if (from != nullptr && (fromlen == nullptr || *fromlen < static_cast<int>(sizeof(sockaddr_in))))
        return Fail(WSAEFAULT);
    Peer peer{};
    bool truncated = false;
    long n = native::ReceiveFrom(fd, buf, static_cast<size_t>(len), flags, &peer.address, &peer.port, &truncated);
    if (n < 0)
        return FailErrno();
    if (from != nullptr) {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = peer.port;
        in.sin_addr.s_addr = peer.address;
        std::memcpy(from, &in, sizeof(in));
        *fromlen = sizeof(in);
    }
    // Linux cuts a datagram that does not fit and reports the part; Windows
    // fails the receive with WSAEMSGSIZE (the buffer still holds the part).
    if (truncated)
        return Fail(WSAEMSGSIZE);
    return static_cast<int>(n);
}

int closesocket(SOCKET s)
{
    int fd;
    if (!DescriptorOf(s, &fd))
        return SOCKET_ERROR;
    // close() takes any descriptor; closesocket only a socket.
    if (!native::IsSocket(fd))
        return Fail(WSAENOTSOCK);
    return ZeroOrError(native::Close(fd));
}

}  // namespace qivws
