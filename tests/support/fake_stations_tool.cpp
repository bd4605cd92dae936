// qiv_fake_stations: fake stations for trying qirTester's discovery by hand
// (scripts/try-discovery.sh starts it). Listens on port 60751 and answers
// every probe "qiv/seeking" with one datagram {"jsbh":"ID"} for each
// identifier on its command line, sent back to the probe's sender. It ends by
// itself after a number of probes or seconds, whichever comes first, and runs
// only in a network namespace whose links are the loopback and veth pairs,
// since its answers would otherwise reach whoever probes on a real network.
//
//   qiv_fake_stations [--probes N] [--seconds S] ID...
#include <arpa/inet.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kStationPort = 60751;
constexpr char kProbe[] = "qiv/seeking";

// One run of qirTester sends 60 probes (30 rounds of two).
constexpr long kDefaultProbes = 120;
constexpr long kDefaultSeconds = 60;
constexpr long kMaxProbes = 100000;
constexpr long kMaxSeconds = 3600;

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--probes N] [--seconds S] ID...\n"
                 "Answers each probe with {\"jsbh\":\"ID\"} for every ID; ends after N probes\n"
                 "(default %ld, at most %ld) or S seconds (default %ld, at most %ld).\n",
                 program, kDefaultProbes, kMaxProbes, kDefaultSeconds, kMaxSeconds);
    return 2;
}

bool ParseBound(const char* text, long max, long* value)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < 1 || v > max)
        return false;
    *value = v;
    return true;
}

// The identifier as a JSON string's contents: quote, backslash and control
// bytes escaped, every other byte passed on as it is.
std::string Answer(const std::string& id)
{
    std::string json = "{\"jsbh\":\"";
    for (unsigned char c : id) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"}";
}

// True when every link of the namespace is the loopback or one end of a
// veth pair, as in the namespaces the try-out script makes; the machine's
// own namespace has a real interface.
bool OnlyLoopbackAndVeth()
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    struct if_nameindex* links = if_nameindex();
    bool ok = fd >= 0 && links != nullptr;
    for (struct if_nameindex* l = links; ok && l->if_index != 0; ++l) {
        ifreq ifr{};
        std::strncpy(ifr.ifr_name, l->if_name, IFNAMSIZ - 1);
        if (ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags & IFF_LOOPBACK))
            continue;
        ethtool_drvinfo info{};
        info.cmd = ETHTOOL_GDRVINFO;
        ifr.ifr_data = reinterpret_cast<char*>(&info);
        ok = ioctl(fd, SIOCETHTOOL, &ifr) == 0 && std::strcmp(info.driver, "veth") == 0;
        if (!ok)
            std::fprintf(stderr, "link %s is neither the loopback nor a veth\n", l->if_name);
    }
    if (links)
        if_freenameindex(links);
    if (fd >= 0)
        close(fd);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    long maxProbes = kDefaultProbes;
    long seconds = kDefaultSeconds;
    std::vector<std::string> answers;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--probes" || arg == "--seconds") {
            if (i + 1 == argc ||
                !ParseBound(argv[++i], arg == "--probes" ? kMaxProbes : kMaxSeconds,
                            arg == "--probes" ? &maxProbes : &seconds))
                return Usage(argv[0]);
        } else if (arg.rfind("--", 0) == 0) {
            return Usage(argv[0]);
        } else {
            answers.push_back(Answer(arg));
        }
    }
    if (answers.empty())
        return Usage(argv[0]);
    if (!OnlyLoopbackAndVeth()) {
        std::fprintf(stderr, "%s: refusing to answer probes on a real network; run it in a namespace\n"
                             "whose links are the loopback and veth pairs only (scripts/try-discovery.sh does)\n",
                     argv[0]);
        return 2;
    }

    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kStationPort);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        std::fprintf(stderr, "%s: cannot listen on port %u: %s\n", argv[0], kStationPort, std::strerror(errno));
        return 1;
    }
    std::printf("fake stations: listening on port %u; each probe gets %zu answer(s)\n", kStationPort, answers.size());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
    long probes = 0;
    while (probes < maxProbes) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count();
        if (left <= 0)
            break;
        timeval tv{static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));

        char buf[2048];
        sockaddr_in from{};
        socklen_t fromLen = sizeof(from);
        ssize_t n = recvfrom(fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;  // the loop's deadline decides
            std::fprintf(stderr, "%s: recvfrom: %s\n", argv[0], std::strerror(errno));
            break;
        }
        char sender[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, sender, sizeof(sender));
        if (static_cast<size_t>(n) != std::strlen(kProbe) || std::memcmp(buf, kProbe, static_cast<size_t>(n)) != 0) {
            std::printf("ignored %zd bytes from %s:%u (not the probe)\n", n, sender, ntohs(from.sin_port));
            continue;
        }
        ++probes;
        for (const std::string& answer : answers)
            sendto(fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        if (probes == 1) {
            std::printf("first probe from %s:%u answered\n", sender, ntohs(from.sin_port));
            std::fflush(stdout);
        }
    }
    close(fd);
    std::printf("fake stations: done, %ld probes answered\n", probes);
    return 0;
}
