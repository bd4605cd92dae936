// Test programs that open sockets move into a network namespace of their own
// first, with only the loopback interface up, so nothing they send can leave
// the machine.
#pragma once

namespace qivtest {

// Returns false (and prints why) when the namespace cannot be made; callers
// must then stop rather than touch the real network.
bool EnterFreshNetworkNamespace();

}  // namespace qivtest
