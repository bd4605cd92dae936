/*
 * Serves one loopback connection from a thread that the constructor starts as soon as the listener
 * is up. The thread accepts, reads the request, runs the hook, sends the reply and closes.
 * Received and the destructor both join that thread, so m_received is read only after Serve has
 * finished.
 */
#include "one_shot_server.h"

#include <cstdio>
#include <cstdlib>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qivtest {
namespace {

// Bounds each poll, both the wait for the connection and the wait for each piece of the request.
constexpr int kWaitMs = 10000;

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, kWaitMs) == 1;
}

}  // namespace

OneShotServer::OneShotServer(size_t requestSize, std::function<void()> onRequest, std::string reply)
    : m_requestSize(requestSize), m_onRequest(std::move(onRequest)), m_reply(std::move(reply))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The zeroed address has port 0, so the system picks a free port and getsockname reads it back
    // for Port(). Any failure aborts the process rather than leaving a server that no client can
    // reach.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::perror("one-shot server");
        std::abort();
    }
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

OneShotServer::~OneShotServer()
{
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

std::string OneShotServer::Received()
{
    // After the join m_received is final; a later call or the destructor finds the thread no
    // longer joinable.
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}

void OneShotServer::Serve()
{
    // With no connection within kWaitMs, Serve returns without running the hook or replying.
    if (!Readable(m_listener))
        return;
    int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    char buf[4096];
    // Reading stops at requestSize bytes, after 10 s of silence, or on close or error; one recv
    // may go past requestSize, since buf takes up to 4096 bytes.
    while (m_received.size() < m_requestSize && Readable(fd)) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        m_received.append(buf, static_cast<size_t>(n));
    }
    // The hook runs even when the request came short or empty, and the send result is ignored;
    // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE.
    if (m_onRequest)
        m_onRequest();
    (void)!::send(fd, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
    ::close(fd);
}

}  // namespace qivtest
