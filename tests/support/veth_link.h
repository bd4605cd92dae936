// Two network namespaces of the test's own joined by a veth pair, for
// discovery tests: the test program's namespace (the tester's side, where the
// worker runs) and a second one for the fake stations. The tester's side has
// a default route over the link, so the limited broadcast 255.255.255.255 has
// a way out, and that way leads only to the stations' namespace.
#pragma once

#include <cstdint>

namespace qivtest {

// Tester's side 10.77.0.1/24 on qivt0, stations' side 10.77.0.2/24 on qivs0.
constexpr const char* kTesterAddress = "10.77.0.1";
constexpr const char* kStationAddress = "10.77.0.2";

// Makes the link once per process. Call only from the main thread, after
// EnterFreshNetworkNamespace (the tester's namespace must be the test's own);
// false, with the reason printed, when it cannot be made.
bool OpenVethLink();

// A socket of the given type made in the stations' namespace, -1 on failure.
int StationSideSocket(int type);

}  // namespace qivtest
