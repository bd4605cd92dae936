// The bounds on one reply of CTcpClient, for tests to lower. A test program
// that links platform_testing_tcp_reply_limits reads them from here in place
// of the programs' own bounds, which they start as.
#pragma once

#include <TcpReplyLimits.h>

extern TcpReplyLimits g_tcpReplyLimits;
