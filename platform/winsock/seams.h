// What test builds may look at and set in the socket layer. Only
// platform/testing fills the hooks; in the programs users run they stay
// empty and cost WSAStartup one test of a null pointer.
#pragma once

namespace qivws {
namespace seams {

// Asked by WSAStartup, under the layer's lock, before it starts the
// library: a nonzero result is returned as WSAStartup's error and nothing
// is started. nullptr removes the hook.
using StartupFault = int (*)();
void SetStartupFault(StartupFault fault);

// The number of WSAStartup calls not yet matched by a WSACleanup.
int StartCount();

}  // namespace seams
}  // namespace qivws
