/*
 * Makes one loopback request/reply exchange with plain socket calls, and can silence the process's
 * stdout while a kept stream still writes the figures.
 */
#include "raw_client.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace rawnet {

bool Exchange(uint16_t port, const std::string& request, std::string* reply)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    timeval tv{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
              ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) >= 0;
    static char buf[32768];
    while (ok) {
        ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
        if (n <= 0) {
            // A receive of zero bytes is the orderly close and counts as success; a negative one
            // fails, and that includes the 30 s receive timeout.
            ok = n == 0;
            break;
        }
        reply->append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

FILE* DivertStdout()
{
    std::fflush(stdout);
    int original = ::dup(STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    // The duplicate keeps the original stdout open after dup2 points descriptor 1 at /dev/null,
    // and fdopen wraps it for writing.
    return ::fdopen(original, "w");
}

}  // namespace rawnet
