// Settable reply bounds: replaces net/TcpReplyLimits.cpp in a test build.
#include <qivtesting/tcp_reply_limits.h>

TcpReplyLimits g_tcpReplyLimits = kTcpReplyLimits;

TcpReplyLimits GetTcpReplyLimits() { return g_tcpReplyLimits; }
