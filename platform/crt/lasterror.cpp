// The calling thread's last-error value. Windows keeps one slot per thread
// for the whole system interface: WSAGetLastError and WSASetLastError of the
// socket layer read and write this same slot.
#include <windows.h>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD code) { t_lastError = code; }
