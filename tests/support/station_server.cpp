/*
 * StationServer accepts loopback TCP connections on a worker thread, one after another, up to
 * m_connections. It handles each connection by the StationScript: it reads the request until it
 * ends (a newline, a complete JSON value, or no reading at all), calls onRequest, sends the chunks
 * with pauses between them, then ends by closing, resetting, or waiting for the client to close.
 * Each finished connection's received bytes go into m_served under m_mutex, and WaitServed polls
 * m_done. Every wait also polls the read end of the stop pipe, so the destructor's single byte
 * ends any wait and the join returns. kConnectionCap bounds each connection.
 */
#include "station_server.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qivtest {
namespace {

using Clock = std::chrono::steady_clock;

// No connection is held longer than this, whatever the script says.
constexpr auto kConnectionCap = std::chrono::seconds(90);
// In Json mode, once some bytes have arrived, 200 ms of silence ends the request even if the JSON
// value is not complete.
constexpr int kQuietMs = 200;

enum class Wait { Ready, Timeout, Stop };

// Waits for fd to become ready for events, for the stop pipe, or timeoutMs.
Wait WaitFor(int fd, short events, int stopFd, int timeoutMs)
{
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        int r = ::poll(fds, 2, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        // The stop pipe is checked before fd, so stop wins even when fd is also ready; a poll
        // error also counts as Stop.
        if (r < 0 || (fds[1].revents & POLLIN))
            return Wait::Stop;
        return r == 0 ? Wait::Timeout : Wait::Ready;
    }
}

int MsUntil(Clock::time_point t)
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    // Clamped to 0 so that poll returns at once after the cap, since a negative timeout would make
    // poll wait forever.
    return ms < 0 ? 0 : static_cast<int>(ms);
}

// Follows the request text far enough to tell where a JSON object or array
// ends.
class JsonEnd {
public:
    // True once the bytes so far end a bracketed value.
    bool Feed(const char* p, size_t n)
    {
        // State carries over between calls, so a value split across reads is still followed. For
        // {"a":"}"} the brace inside the string is skipped and depth reaches 0 at the last byte; a
        // closing bracket at depth 0 is ignored.
        for (size_t i = 0; i < n; ++i) {
            char c = p[i];
            if (m_inString) {
                if (m_escape)
                    m_escape = false;
                else if (c == '\\')
                    m_escape = true;
                else if (c == '"')
                    m_inString = false;
            } else if (c == '"') {
                m_inString = true;
            } else if (c == '{' || c == '[') {
                ++m_depth;
            } else if ((c == '}' || c == ']') && m_depth > 0 && --m_depth == 0) {
                return true;
            }
        }
        return false;
    }

private:
    int m_depth = 0;
    bool m_inString = false;
    bool m_escape = false;
};

bool SendAll(int fd, const std::string& data, int stopFd, Clock::time_point cap)
{
    size_t off = 0;
    while (off < data.size()) {
        if (WaitFor(fd, POLLOUT, stopFd, MsUntil(cap)) != Wait::Ready)
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
        ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0)
            return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

// Reads what is there; false when the client has closed (or failed).
bool ReadSome(int fd, std::string* into)
{
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
        into->append(buf, static_cast<size_t>(n));
        return true;
    }
    // A return of 0 is the client's orderly close and gives false; EAGAIN only means no data yet,
    // so the connection is still open.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

bool Pause(int ms, int stopFd)
{
    if (ms <= 0)
        return true;
    // Waiting on the stop pipe alone: ready means stop.
    pollfd p{stopFd, POLLIN, 0};
    // poll returns 0 when the pause runs out, which means go on; a ready stop pipe or an error
    // returns false.
    return ::poll(&p, 1, ms) == 0;
}

}  // namespace

StationScript Reply(std::string text)
{
    StationScript s;
    s.chunks.push_back(std::move(text));
    return s;
}

// Sends one byte per chunk: "ab" with 50 ms sends 'a', waits 50 ms, then sends 'b'.
StationScript Trickle(const std::string& text, int pauseMs)
{
    StationScript s;
    for (char c : text)
        s.chunks.emplace_back(1, c);
    s.pauseMs = pauseMs;
    return s;
}

StationScript Silent(ReplyEnd end)
{
    StationScript s;
    s.requestEnd = RequestEnd::Nothing;
    s.end = end;
    return s;
}

// With port 0 the kernel picks a port, and getsockname reads back the actual port into m_port.
// Setup failures abort, since no test can run without the server.
StationServer::StationServer(StationScript script, int connections, uint16_t port)
    : m_script(std::move(script)), m_connections(connections)
{
    if (::pipe2(m_stop, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        std::abort();
    }
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    socklen_t len = sizeof a;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listener, 128) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::perror("station server");
        std::abort();
    }
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Run(); });
}

StationServer::~StationServer()
{
    char c = 0;
    (void)!::write(m_stop[1], &c, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

// Returns true only if Run has finished and every connection was recorded; a stopped or timed-out
// connection is not recorded, so the count falls short.
bool StationServer::WaitServed(int timeoutMs)
{
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done)
                return static_cast<int>(m_served.size()) == m_connections;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::vector<ServedConnection> StationServer::Served() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_served;
}

void StationServer::Run()
{
    for (int i = 0; i < m_connections; ++i) {
        // A timeout of -1 blocks until a client connects or the server is stopped.
        if (WaitFor(m_listener, POLLIN, m_stop[0], -1) != Wait::Ready)
            break;
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // A failed accept does not use up one of the connections.
            --i;
            continue;
        }
        Serve(fd);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
}

void StationServer::Serve(int fd)
{
    const int stopFd = m_stop[0];
    const auto cap = Clock::now() + kConnectionCap;
    ServedConnection record;
    bool open = true;  // the client has not ended its side yet

    // The request.
    if (m_script.requestEnd != RequestEnd::Nothing) {
        JsonEnd json;
        for (bool complete = false; !complete && open;) {
            // Before the first byte, or in newline mode, a timeout means the cap was reached and
            // the connection is dropped without a record; in Json mode after some bytes, a quiet
            // timeout just ends the request.
            bool quiet = m_script.requestEnd == RequestEnd::Json && !record.received.empty();
            Wait w = WaitFor(fd, POLLIN, stopFd, quiet ? kQuietMs : MsUntil(cap));
            if (w == Wait::Stop || (w == Wait::Timeout && !quiet)) {
                ::close(fd);
                return;
            }
            if (w == Wait::Timeout)
                break;
            size_t before = record.received.size();
            open = ReadSome(fd, &record.received);
            const char* fresh = record.received.data() + before;
            size_t n = record.received.size() - before;
            // Only the newly read bytes are fed or searched, since JsonEnd keeps its own state
            // from earlier reads.
            complete = m_script.requestEnd == RequestEnd::Json ? json.Feed(fresh, n)
                                                               : std::memchr(fresh, '\n', n) != nullptr;
        }
        record.clientEndedFirst = !open;
    }

    if (m_script.onRequest)
        m_script.onRequest();

    // The answer.
    bool sent = true;
    // No pause comes before the first chunk; a stop or a failed send skips the chunks left.
    for (size_t i = 0; sent && i < m_script.chunks.size(); ++i)
        sent = (i == 0 || Pause(m_script.pauseMs, stopFd)) && SendAll(fd, m_script.chunks[i], stopFd, cap);

    if (m_script.end == ReplyEnd::Reset) {
        // Linux fails a connect() with ECONNRESET when the reset arrives
        // before the connecting thread has run again, though the connection
        // was made. A reset without the request read first therefore waits
        // for the client's first byte (left unread) or its close: by then
        // its connect has returned.
        if (m_script.requestEnd == RequestEnd::Nothing && WaitFor(fd, POLLIN, stopFd, MsUntil(cap)) != Wait::Ready) {
            ::close(fd);
            return;
        }
        // Linger on with a zero timeout makes close send a reset instead of a normal close.
        linger l{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else {
        // Close sends the end of stream with shutdown but keeps reading; for other ends nothing is
        // sent and the server waits for the client to close.
        if (m_script.end == ReplyEnd::Close)
            ::shutdown(fd, SHUT_WR);
        // Keep reading until the client closes, so that every byte it sends
        // is on record.
        while (open && WaitFor(fd, POLLIN, stopFd, MsUntil(cap)) == Wait::Ready)
            open = ReadSome(fd, &record.received);
    }
    ::close(fd);
    // Only connections that reach this point are recorded.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_served.push_back(std::move(record));
}

// Binds port 0 on the loopback, reads the port the kernel assigned, then closes the socket, so the
// port was free when it was picked.
uint16_t UnusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace qivtest
