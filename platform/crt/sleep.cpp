// Sleep: the whole time, even when a signal interrupts the wait.
#include <windows.h>

#include <cerrno>
#include <ctime>

void Sleep(DWORD milliseconds)
{
    timespec req{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    timespec rem{};
    while (nanosleep(&req, &rem) != 0 && errno == EINTR)
        req = rem;
}
