// The bounds on one reply of CTcpClient, counted from the start of
// ReceiveData. A server that keeps sending past either one ends the exchange
// like a failed receive.
#pragma once

#include <windows.h>

#include <cstddef>

struct TcpReplyLimits {
    size_t maxBytes;      // bytes received
    DWORD maxMilliseconds;
};

const TcpReplyLimits kTcpReplyLimits = {16u * 1024u * 1024u, 120000};

// The bounds in force: kTcpReplyLimits. Defined alone in TcpReplyLimits.cpp,
// so that a test build can link a definition of its own in its place.
TcpReplyLimits GetTcpReplyLimits();
