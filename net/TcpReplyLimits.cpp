// The reply bounds of the programs. Nothing else may live in this file: a
// test build links its own GetTcpReplyLimits, and this object file must then
// stay out of the link.
#include "TcpReplyLimits.h"

TcpReplyLimits GetTcpReplyLimits() { return kTcpReplyLimits; }
