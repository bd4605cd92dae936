// BSD sockets, called the way the Windows side needs them: interrupted calls
// resumed, no SIGPIPE, descriptors not inherited.
#include "native.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace qivws {
namespace native {
namespace {

sockaddr_in Address(uint32_t address, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = port;
    a.sin_addr.s_addr = address;
    return a;
}

template <typename Call>
long Resumed(Call call)
{
    long n;
    do {
        n = call();
    } while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace

int Socket(Type type, int protocol)
{
    return ::socket(PF_INET, (type == Type::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, protocol);
}

int SetTimeout(int fd, Timeout which, uint32_t milliseconds)
{
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(milliseconds / 1000);
    tv.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
    return ::setsockopt(fd, SOL_SOCKET, which == Timeout::Receive ? SO_RCVTIMEO : SO_SNDTIMEO, &tv, sizeof(tv));
}

int SetFlag(int fd, Flag which, bool on)
{
    int value = on ? 1 : 0;
    return ::setsockopt(fd, SOL_SOCKET, which == Flag::ReuseAddress ? SO_REUSEADDR : SO_BROADCAST, &value,
                        sizeof(value));
}

int Bind(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in a = Address(address, port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
}

int Connect(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in a = Address(address, port);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
}

long Send(int fd, const char* buf, size_t len, int flags)
{
    // A blocking send on Windows returns once the platform has taken every
    // byte, or fails. Linux may return a short count (after a signal, or when
    // the connection breaks part way), so keep sending, and report a break
    // after part of the text as the failure it is.
    size_t done = 0;
    do {
        long n = Resumed([&] { return ::send(fd, buf + done, len - done, (flags & kSharedFlags) | MSG_NOSIGNAL); });
        if (n < 0)
            return n;
        done += static_cast<size_t>(n);
    } while (done < len);
    return static_cast<long>(done);
}

long Receive(int fd, char* buf, size_t len, int flags)
{
    return Resumed([&] { return ::recv(fd, buf, len, flags & kSharedFlags); });
}

long SendTo(int fd, const char* buf, size_t len, int flags, const uint32_t* address, uint16_t port)
{
    sockaddr_in a = Address(address != nullptr ? *address : 0, port);
    const sockaddr* to = address != nullptr ? reinterpret_cast<const sockaddr*>(&a) : nullptr;
    socklen_t toLen = address != nullptr ? sizeof(a) : 0;
    return Resumed([&] { return ::sendto(fd, buf, len, (flags & kSharedFlags) | MSG_NOSIGNAL, to, toLen); });
}

long ReceiveFrom(int fd, char* buf, size_t len, int flags, uint32_t* address, uint16_t* port, bool* truncated)
{
    // recvmsg rather than recvfrom: Linux silently cuts a datagram that does
    // not fit and only msg_flags tells.
    sockaddr_in from{};
    iovec iov{buf, len};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof(from);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    long n = Resumed([&] { return ::recvmsg(fd, &msg, flags & kSharedFlags); });
    if (n < 0)
        return n;
    bool inet = msg.msg_namelen >= sizeof(from) && from.sin_family == AF_INET;
    *address = inet ? from.sin_addr.s_addr : 0;
    *port = inet ? from.sin_port : 0;
    *truncated = (msg.msg_flags & MSG_TRUNC) != 0;
    return n;
}

int Close(int fd)
{
    // On Linux the descriptor is released even when close is interrupted.
    return ::close(fd) == 0 || errno == EINTR ? 0 : -1;
}

bool IsSocket(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

bool IsStream(int fd)
{
    int type = 0;
    socklen_t len = sizeof(type);
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM;
}

}  // namespace native
}  // namespace qivws
