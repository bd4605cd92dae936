// The device installation library's call that the installer uses, for the
// Linux build; it works on the simulated device set of setupapi.h.
#pragma once

#include <windows.h>
#include <setupapi.h>

BOOL WINAPI DiInstallDevice(HWND hwndParent, HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                            PSP_DRVINFO_DATA DriverInfoData, DWORD Flags, PBOOL NeedReboot);
