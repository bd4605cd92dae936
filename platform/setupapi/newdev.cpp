// The device installation library's DiInstallDevice over the simulated
// device set: the description says how each installation turns out.
#include <newdev.h>

#include "call_log.h"
#include "open_sets.h"

using namespace qivsetupapi;

BOOL WINAPI DiInstallDevice(HWND hwndParent, HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                            PSP_DRVINFO_DATA DriverInfoData, DWORD Flags, PBOOL NeedReboot)
{
    CallRecord rec("DiInstallDevice");
    // The restart flag as the caller left it before the call.
    std::string reboot = !NeedReboot              ? "NULL"
                         : *NeedReboot == FALSE   ? "FALSE"
                         : *NeedReboot == TRUE    ? "TRUE"
                                                  : std::to_string(*NeedReboot);
    rec.Arg("parent", PointerArg(hwndParent))
        .Arg("set", SetArg(DeviceInfoSet))
        .Arg("device", DeviceArg(DeviceInfoData))
        .Arg("driver", PointerArg(DriverInfoData))
        .Arg("flags", HexArg(Flags))
        .Arg("needReboot", reboot);

    OpenSet* set = nullptr;
    size_t index = 0;
    const SimulatedDevice* device = nullptr;
    if (DWORD error = FindDevice(DeviceInfoSet, DeviceInfoData, set, index, device))
        return rec.Fail(error);
    if (device->installError)
        return rec.Fail(device->installError);
    // Only a restart that is needed is reported; the flag is left alone otherwise.
    if (device->installNeedsRestart && NeedReboot)
        *NeedReboot = TRUE;
    return rec.Succeed();
}
