// One connection on loopback, served from a thread of its own, with a hook
// that runs there once the request has arrived: for tests that look at the
// dialog while its exchange blocks the user-interface thread. In a file of
// its own because the Linux socket names and the Windows ones cannot meet
// in one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace qivtest {

class OneShotServer {
public:
    // Takes requestSize bytes (or what came within 10 s), runs onRequest,
    // answers with reply and closes. Waits at most 10 s for the connection.
    OneShotServer(size_t requestSize, std::function<void()> onRequest, std::string reply);
    ~OneShotServer();
    OneShotServer(const OneShotServer&) = delete;
    OneShotServer& operator=(const OneShotServer&) = delete;

    uint16_t Port() const { return m_port; }
    // The request's bytes, once the connection has been served.
    std::string Received();

private:
    void Serve();

    size_t m_requestSize;
    std::function<void()> m_onRequest;
    std::string m_reply;
    std::string m_received;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

}  // namespace qivtest
