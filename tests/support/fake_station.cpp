/*
 * Receives datagrams on a UDP socket made by StationSideSocket, bound to port 60751 on every
 * address. IP_PKTINFO reports the address each datagram was sent to, and a 50 ms receive timeout
 * makes the worker thread recheck m_stop. The thread starts only when setup succeeds; otherwise
 * m_fd stays -1 and Listening is false. Run appends each probe to m_probes under m_mutex before
 * answering it, and Probes and WaitForProbes read copies under the same mutex. The destructor sets
 * the stop flag and joins the thread before closing the socket, so the thread never uses a closed
 * descriptor.
 */
#include "fake_station.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

#include "veth_link.h"

namespace qivtest {
namespace {

// Bounds the station's loop whatever the test does.
constexpr size_t kMaxProbes = 1000;

std::string Dotted(in_addr a)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof(text));
    return text;
}

}  // namespace

FakeStation::FakeStation(std::vector<std::string> script, std::vector<std::string> filler)
    : m_script(std::move(script)), m_filler(std::move(filler))
{
    int fd = StationSideSocket(SOCK_DGRAM);
    if (fd < 0)
        return;
    int on = 1;
    // 50 ms is the longest a blocked recvmsg delays the destructor's join.
    timeval tv{0, 50 * 1000};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(60751);
    if (setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof(on)) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_thread = std::thread([this] { Run(); });
}

FakeStation::~FakeStation()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void FakeStation::Run()
{
    size_t answered = 0;
    while (!m_stop && answered < kMaxProbes) {
        char buf[2048];
        char control[256];
        sockaddr_in from{};
        iovec iov{buf, sizeof(buf)};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof(from);
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof(control);
        // Every datagram counts as a probe, whatever it contains.
        ssize_t n = recvmsg(m_fd, &msg, 0);
        if (n < 0)
            continue;  // time-out: look at the stop flag
        // The destination address stays empty unless an IP_PKTINFO control message arrives.
        Probe probe{std::string(buf, static_cast<size_t>(n)), Dotted(from.sin_addr), ntohs(from.sin_port), ""};
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                probe.to = Dotted(reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_addr);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_probes.push_back(probe);
        }
        auto answer = [&](const std::string& d) {
            sendto(m_fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof(from));
        };
        // answered selects the reply. With a script of two datagrams, probes 0 and 1 get script[0]
        // and script[1], and probe 2 and every later probe get each filler datagram in turn.
        if (answered < m_script.size())
            answer(m_script[answered]);
        else
            for (const std::string& d : m_filler)
                answer(d);
        ++answered;
    }
}

std::vector<Probe> FakeStation::Probes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_probes;
}

bool FakeStation::WaitForProbes(size_t n, int timeoutMs)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (Probes().size() >= n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Probes().size() >= n;
}

}  // namespace qivtest
