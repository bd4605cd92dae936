#include "veth_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace qivtest {
namespace {

int g_stationNs = -1;
bool g_open = false;

bool Report(const char* what)
{
    std::fprintf(stderr, "veth link: %s: %s\n", what, std::strerror(errno));
    return false;
}

// Address, mask and up for an interface of the calling thread's namespace.
bool ConfigureInterface(const char* name, const char* address)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return Report("socket");
    auto setAddr = [&](unsigned long request, const char* text) {
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, name, IFNAMSIZ - 1);
        auto* in = reinterpret_cast<sockaddr_in*>(&ifr.ifr_addr);
        in->sin_family = AF_INET;
        inet_pton(AF_INET, text, &in->sin_addr);
        return ioctl(fd, request, &ifr) == 0;
    };
    bool ok = setAddr(SIOCSIFADDR, address) && setAddr(SIOCSIFNETMASK, "255.255.255.0");
    if (ok) {
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, name, IFNAMSIZ - 1);
        ok = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
        ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
        ok = ok && ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    }
    if (!ok)
        Report(name);
    ::close(fd);
    return ok;
}

bool AddDefaultRoute(const char* device)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return Report("socket");
    rtentry rt{};
    auto* dst = reinterpret_cast<sockaddr_in*>(&rt.rt_dst);
    auto* mask = reinterpret_cast<sockaddr_in*>(&rt.rt_genmask);
    dst->sin_family = AF_INET;
    mask->sin_family = AF_INET;
    rt.rt_flags = RTF_UP;
    rt.rt_dev = const_cast<char*>(device);
    bool ok = ioctl(fd, SIOCADDRT, &rt) == 0;
    if (!ok)
        Report("default route");
    ::close(fd);
    return ok;
}

// Runs ip with the given arguments in the calling thread's namespace.
bool RunIp(std::string args)
{
    std::string command = "ip " + args;
    pid_t pid;
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return Report("spawn ip");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "veth link: '%s' failed\n", command.c_str());
        return false;
    }
    return true;
}

// Runs f on a thread in the stations' namespace (namespaces are per thread).
template <typename F>
void InStationNamespace(F f)
{
    std::thread t([&] {
        if (setns(g_stationNs, CLONE_NEWNET) == 0)
            f();
    });
    t.join();
}

// A veth end passes traffic only once the kernel has noticed its carrier,
// which it does a little after the link is up (later still on a loaded
// machine); until then what is sent on it is dropped. So the link counts as
// open only when a datagram has made the way there and back, which also
// leaves both neighbour entries resolved for the test's own traffic.
bool WaitForRoundTrip()
{
    constexpr uint16_t kEchoPort = 60749;  // no test's port
    constexpr int kTries = 250;            // 20 ms each: at most 5 s
    int station = StationSideSocket(SOCK_DGRAM);
    int tester = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    timeval tv{0, 20 * 1000};
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(kEchoPort);
    bool ok = station >= 0 && tester >= 0 &&
              setsockopt(station, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) == 0 &&
              setsockopt(tester, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) == 0 &&
              bind(station, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0;
    inet_pton(AF_INET, kStationAddress, &at.sin_addr);
    bool answered = false;
    for (int i = 0; ok && !answered && i < kTries; ++i) {
        char b[8];
        sendto(tester, "ping", 4, 0, reinterpret_cast<sockaddr*>(&at), sizeof(at));
        sockaddr_in from{};
        socklen_t fromLen = sizeof(from);
        if (recvfrom(station, b, sizeof(b), 0, reinterpret_cast<sockaddr*>(&from), &fromLen) > 0)
            sendto(station, "pong", 4, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        answered = recv(tester, b, sizeof(b), 0) > 0;
    }
    if (station >= 0)
        ::close(station);
    if (tester >= 0)
        ::close(tester);
    if (ok && !answered)
        std::fprintf(stderr, "veth link: no round trip within %d ms\n", kTries * 20);
    return ok && answered;
}

}  // namespace

bool OpenVethLink()
{
    if (g_open)
        return true;
    // The tester's namespace is the main thread's; the new one is made by a
    // thread that then puts the pair's other end back into the tester's.
    pid_t tester = getpid();
    bool ok = false;
    std::thread maker([&] {
        if (unshare(CLONE_NEWNET) != 0) {
            Report("unshare");
            return;
        }
        g_stationNs = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (g_stationNs < 0) {
            Report("open namespace");
            return;
        }
        ok = RunIp("link add qivs0 type veth peer name qivt0 netns " + std::to_string(tester)) &&
             ConfigureInterface("qivs0", kStationAddress);
    });
    maker.join();
    ok = ok && ConfigureInterface("qivt0", kTesterAddress) && AddDefaultRoute("qivt0") && WaitForRoundTrip();
    g_open = ok;
    return ok;
}

int StationSideSocket(int type)
{
    int fd = -1;
    InStationNamespace([&] { fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0); });
    return fd;
}

}  // namespace qivtest
