// AfxSocketInit: the socket library started once for the process.
#include <afxsock.h>

BOOL AFXAPI AfxSocketInit(WSADATA* lpwsaData)
{
    static bool started = false;
    static WSADATA data;
    if (!started) {
        WSADATA d{};
        if (WSAStartup(MAKEWORD(1, 1), &d) != 0)
            return FALSE;
        data = d;
        started = true;
    }
    if (lpwsaData)
        *lpwsaData = data;
    return TRUE;
}
