// Looks at sockets and descriptors from the Linux side, for tests whose own
// files see only the Windows declarations (the two sets of socket names
// cannot meet in one file).
#pragma once

#include <cstdint>
#include <vector>

namespace probe {

enum class BoolOption { ReuseAddress, Broadcast };

bool BoolOptionOn(uintptr_t fd, BoolOption which);
// The receive time-out as Linux holds it, in milliseconds.
long ReceiveTimeoutMs(uintptr_t fd);

int OpenDescriptorCount();
bool IsOpen(uintptr_t fd);
// A descriptor that is no socket; the caller closes it with CloseNative.
uintptr_t OpenNonSocket();
void CloseNative(uintptr_t fd);

// While it lives, no further descriptor can be opened.
class DescriptorsExhausted {
public:
    DescriptorsExhausted();
    ~DescriptorsExhausted();
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

private:
    unsigned long m_soft;
    std::vector<int> m_fillers;
};

}  // namespace probe
