// qivInstallX64: installs a compatible driver on every present device whose
// location information carries the marker and that has no setup class yet.
#include <windows.h>
#include <setupapi.h>
#include <newdev.h>
#include <stdio.h>
#include <string.h>

int main(int, char*[])
{
    SP_DEVINFO_DATA DeviceInfoData;
    memset(&DeviceInfoData, 0, sizeof(DeviceInfoData));
    DeviceInfoData.cbSize = sizeof(SP_DEVINFO_DATA);

    HDEVINFO hDevInfo = SetupDiGetClassDevsA(NULL, NULL, NULL, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (hDevInfo == INVALID_HANDLE_VALUE)
        return (int)GetLastError();

    // The read may fill all 1024 bytes without a terminating NUL; the byte
    // after them stays NUL, so the marker search never runs past the array.
    char location[1024 + 1];
    DWORD DataT;
    DWORD req_bufsize;
    BOOL retBool;

    for (DWORD i = 0; SetupDiEnumDeviceInfo(hDevInfo, i, &DeviceInfoData); i++) {
        memset(location, 0, sizeof(location));
        if (!SetupDiGetDeviceRegistryPropertyA(hDevInfo, &DeviceInfoData, SPDRP_LOCATION_INFORMATION, &DataT,
                                               (PBYTE)location, 1024, &req_bufsize))
            continue;
        if (strstr(location, "QIVMatrix") == NULL)
            continue;
        // No setup class yet: only the first two fields are looked at.
        if (DeviceInfoData.ClassGuid.Data1 != 0 || DeviceInfoData.ClassGuid.Data2 != 0)
            continue;

        if (!SetupDiBuildDriverInfoList(hDevInfo, &DeviceInfoData, SPDIT_COMPATDRIVER)) {
            // Codes print as signed 32-bit values on every build.
            printf("SetupDiBuildDriverInfoList failed[%d].\r\n", (int)(LONG)GetLastError());
            continue;
        }
        retBool = FALSE;
        if (!DiInstallDevice(NULL, hDevInfo, &DeviceInfoData, NULL, 0, &retBool))
            printf("DiInstallDevice failed[%ld].\r\n", (long)(LONG)GetLastError());
    }

    SetupDiDestroyDeviceInfoList(hDevInfo);
    return 0;
}
