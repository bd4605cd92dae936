// Standard output in text mode, as the Windows run-time opens it: every "\n"
// written leaves as "\r\n". Linked only into the programs themselves, so test
// runners keep their plain output.
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

ssize_t WriteAll(int fd, const char* p, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, p + done, n - done);
        if (w < 0)
            return -1;
        done += static_cast<size_t>(w);
    }
    return static_cast<ssize_t>(done);
}

ssize_t TextModeWrite(void*, const char* buf, size_t size)
{
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n') {
            if (WriteAll(STDOUT_FILENO, buf + start, i - start) < 0 || WriteAll(STDOUT_FILENO, "\r\n", 2) < 0)
                return -1;
            start = i + 1;
        }
    }
    if (WriteAll(STDOUT_FILENO, buf + start, size - start) < 0)
        return -1;
    return static_cast<ssize_t>(size);
}

__attribute__((constructor)) void InstallTextModeStdout()
{
    cookie_io_functions_t io{};
    io.write = TextModeWrite;
    FILE* f = fopencookie(nullptr, "w", io);
    if (!f)
        return;
    // Buffered like the Windows run-time's stdout: by line on a terminal,
    // fully otherwise; exit() flushes it.
    setvbuf(f, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = f;
}

}  // namespace
