// StationCommand.h: the check and the composition of the station commands
// (mount, unmount, list). Texts only: no window, no socket.
#pragma once

#include <afxstr.h>

// The list command takes no input; 19 bytes.
extern const char g_szListCommand[];

// The station identifier, the COM text and the slot text each hold at least
// one byte; blanks count as content.
bool StationFieldsFilled(const CString& station, const CString& strCom, const CString& strSlot);

// The commands for one slot of a station: the identifier as a JSON string
// value, COM and slot read by atoi and written as "%d" writes them.
CString MountCommand(const CString& station, const CString& strCom, const CString& strSlot);
CString UnmountCommand(const CString& station, const CString& strCom, const CString& strSlot);
