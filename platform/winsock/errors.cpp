// errno → WSAE*, in one place.
#include <winsock2.h>

#include <cerrno>

#include "state.h"

namespace qivws {
namespace detail {

int FromErrno(int err)
{
    switch (err) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;  // a handle that is no socket
    case EACCES: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    // The layer's sockets are always blocking, so "would block" can only
    // mean that SO_RCVTIMEO / SO_SNDTIMEO ran out, which Windows reports as
    // a time-out.
    case EAGAIN: return WSAETIMEDOUT;
    case EINPROGRESS: return WSAEINPROGRESS;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
    case ESOCKTNOSUPPORT: return WSAEPROTONOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    // The layer offers no shutdown(), so a broken pipe is always the peer's
    // doing: Windows reports that as a reset.
    case EPIPE:
    case ENETRESET:
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN:
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // Every other errno (EPERM, EIO, ENOSPC, ...) has no Windows Sockets
    // code. It comes as WSAEINVAL, Windows' code for a call that cannot be
    // carried out as asked: the caller still sees a failure, and no code
    // names a cause (a reset, a time-out) that was not there.
    default: return WSAEINVAL;
    }
}

int FailErrno() { return Fail(FromErrno(errno)); }

}  // namespace detail
}  // namespace qivws
