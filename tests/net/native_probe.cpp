/*
 * Reads Linux socket options and descriptor state by raw descriptor number. DescriptorsExhausted
 * saves the soft open-file limit, lowers it to just above the highest open descriptor, and opens
 * /dev/null until open fails. Its destructor closes those fillers and restores the saved soft
 * limit, so it must outlive any open meant to fail.
 */
#include "native_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace probe {

bool BoolOptionOn(uintptr_t fd, BoolOption which)
{
    int v = 0;
    socklen_t len = sizeof v;
    int name = which == BoolOption::ReuseAddress ? SO_REUSEADDR : SO_BROADCAST;
    // False both when getsockopt fails and when the option is off.
    return ::getsockopt(static_cast<int>(fd), SOL_SOCKET, name, &v, &len) == 0 && v != 0;
}

long ReceiveTimeoutMs(uintptr_t fd)
{
    timeval tv{};
    socklen_t len = sizeof tv;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_RCVTIMEO, &tv, &len) != 0)
        return -1;
    // Sub-millisecond parts are dropped: 2 s and 500999 us give 2500.
    return static_cast<long>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
}

int OpenDescriptorCount()
{
    DIR* d = ::opendir("/proc/self/fd");
    if (d == nullptr)
        return -1;
    int n = 0;
    while (dirent* e = ::readdir(d))
        n += e->d_name[0] != '.';
    ::closedir(d);
    return n - 1;  // the directory's own descriptor
}

bool IsOpen(uintptr_t fd) { return ::fcntl(static_cast<int>(fd), F_GETFD) != -1; }

uintptr_t OpenNonSocket() { return static_cast<uintptr_t>(::open("/dev/null", O_RDONLY | O_CLOEXEC)); }

void CloseNative(uintptr_t fd) { ::close(static_cast<int>(fd)); }

DescriptorsExhausted::DescriptorsExhausted()
{
    rlimit r{};
    ::getrlimit(RLIMIT_NOFILE, &r);
    m_soft = r.rlim_cur;
    int highest = 0;
    for (int fd = 0; fd < 65536; ++fd)
        if (IsOpen(static_cast<uintptr_t>(fd)))
            highest = fd;
    // If the highest open number is 9, the limit becomes 10, so any new descriptor must fall below
    // 10.
    r.rlim_cur = static_cast<rlim_t>(highest + 1);
    ::setrlimit(RLIMIT_NOFILE, &r);
    // Fill the free numbers below the limit too.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        m_fillers.push_back(fd);
}

DescriptorsExhausted::~DescriptorsExhausted()
{
    for (int fd : m_fillers)
        ::close(fd);
    rlimit r{};
    ::getrlimit(RLIMIT_NOFILE, &r);
    // Only the soft limit is put back; the hard limit stays as just read.
    r.rlim_cur = static_cast<rlim_t>(m_soft);
    ::setrlimit(RLIMIT_NOFILE, &r);
}

}  // namespace probe
