#include "netns.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qivtest {

bool EnterFreshNetworkNamespace()
{
    if (unshare(CLONE_NEWNET) != 0) {
        std::fprintf(stderr, "cannot enter a new network namespace: %s\n", std::strerror(errno));
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        std::fprintf(stderr, "socket: %s\n", std::strerror(errno));
        return false;
    }
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first and the up bits are added to them, so the other flags of lo
    // are kept.
    bool ok = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
    if (ok) {
        ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
        ok = ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    }
    if (!ok)
        std::fprintf(stderr, "cannot bring lo up: %s\n", std::strerror(errno));
    ::close(fd);
    return ok;
}

}  // namespace qivtest
