// Socket support of the framework.
#pragma once

#include <afxwin.h>
#include <winsock2.h>

// Starts Windows Sockets 1.1 once for the process and keeps it started;
// FALSE when the start fails. lpwsaData, when given, receives the details.
BOOL AFXAPI AfxSocketInit(WSADATA* lpwsaData = NULL);
