// A scriptable station server on loopback for tests. It listens on
// 127.0.0.1, serves a fixed number of connections one after another in a
// thread of its own, acting out one script on each, and stops by itself
// after the last one, or at once when destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qivtest {

// When the server takes the request as read and begins its answer.
enum class RequestEnd {
    Nothing,  // answers at once, without reading first (a reset waits for the
              // client's first byte, see Silent)
    Json,     // a whole JSON object or array (brackets balanced outside strings),
              // else 200 ms without a new byte after the first one, or the client's close
    LineEnd,  // a line feed, or the client's half-close
};

// What follows the last chunk of the answer.
enum class ReplyEnd {
    Close,     // an orderly close; the server still reads until the client closes
    StayOpen,  // nothing: the connection stays open until the client closes it
    Reset,     // an abortive close (SO_LINGER 0): the client sees a reset
};

struct StationScript {
    RequestEnd requestEnd = RequestEnd::Json;
    std::vector<std::string> chunks;  // the answer, each chunk sent with one call
    int pauseMs = 0;                  // wait before every chunk after the first
    ReplyEnd end = ReplyEnd::Close;
    // Runs on the server's thread once the request has been taken, before
    // the answer: to look at the client while it waits for the reply.
    std::function<void()> onRequest;
};

// The usual script: read the request, send text, close.
StationScript Reply(std::string text);
// One byte of text every pauseMs, then close.
StationScript Trickle(const std::string& text, int pauseMs);
// Reads nothing and sends nothing, then ends as given: a connection held
// open, or a reset once the client's first byte (or its close) is there, so
// that the reset always comes after the client's connect has returned.
StationScript Silent(ReplyEnd end);

struct ServedConnection {
    std::string received;       // every byte the client sent on the connection
    bool clientEndedFirst = false;  // the client's end (half-close or close) came before the answer
};

class StationServer {
public:
    // port 0: an ephemeral port.
    explicit StationServer(StationScript script, int connections = 1, uint16_t port = 0);
    ~StationServer();
    StationServer(const StationServer&) = delete;
    StationServer& operator=(const StationServer&) = delete;

    uint16_t Port() const { return m_port; }
    // Waits until every connection has been served; false after timeoutMs.
    bool WaitServed(int timeoutMs = 60000);
    std::vector<ServedConnection> Served() const;

private:
    void Run();
    void Serve(int fd);

    StationScript m_script;
    int m_connections;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};  // a pipe: written to stop the server
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<ServedConnection> m_served;
    bool m_done = false;
    std::thread m_thread;
};

// A loopback port on which nothing listens (bound once, then released).
uint16_t UnusedPort();

}  // namespace qivtest
