// Hooks for tests of code that starts the socket library.
#pragma once

namespace qivws {
namespace testing {

// The number of WSAStartup calls not yet matched by a WSACleanup.
int StartCount();
// Makes the next n calls of WSAStartup fail (WSASYSNOTREADY).
void FailNextStartups(int n);

}  // namespace testing
}  // namespace qivws
