/*
 * Answers each datagram on UDP port 60751 with n datagrams, one per station, from a worker thread
 * the constructor starts. The destructor sets the stop flag, joins the worker, then closes the
 * socket; the 50 ms receive timeout lets the worker see the flag even when no probe arrives.
 */
#include "stations.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "veth_link.h"

Stations::Stations(int n) : m_n(n)
{
    m_fd = qivtest::StationSideSocket(SOCK_DGRAM);
    timeval tv{0, 50 * 1000};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(60751);
    m_ok = m_fd >= 0 && setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) == 0 &&
           bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    if (m_ok)
        m_thread = std::thread([this] { Run(); });
}

Stations::~Stations()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        close(m_fd);
}

void Stations::Run()
{
    // Only received probes count toward the bound; a timed-out receive loops again.
    for (int probes = 0; !m_stop && probes < 100000;) {
        char buf[64];
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        if (recvfrom(m_fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &len) < 0)
            continue;
        ++probes;
        // Station i answers as qiv-(100+i): with n = 30, qiv-100 to qiv-129.
        for (int i = 0; i < m_n; ++i) {
            std::string answer = "{\"jsbh\":\"qiv-" + std::to_string(100 + i) + "\"}";
            sendto(m_fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof(from));
        }
    }
}
