// Discovery.h: station discovery, the worker thread that broadcasts the probe
// and the parser of the stations' answers.
#pragma once

#include <afxstr.h>
#include <windows.h>

// The worker's thread procedure, for AfxBeginThread. The parameter is not
// used. Returns 0 after its 30 rounds, -1 when port 60750 cannot be bound.
UINT DiscoveryThreadProc(LPVOID pParam);

// Appends the "jsbh" string of an answer to the station list and returns 0;
// prints "Json parse error.\n" and returns -1 when the answer is no JSON
// object with a string "jsbh" member.
int ParseDiscoveryReply(CString strMsg);
