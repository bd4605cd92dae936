// The simulated device set: what the file named by QIV_DEVICE_SET says about
// the devices present, and how the calls on each of them turn out. The format
// is described in installer/simulated-devices.md.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace qivsetupapi {

struct SimulatedDevice {
    GUID classGuid{};
    bool hasLocation = false;
    std::string location;        // the property's bytes as the read returns them
    DWORD enumError = 0;         // non-zero: enumerating this index fails with it
    DWORD driverListError = 0;   // 0: the driver list is built
    DWORD installError = 0;      // 0: a driver is installed
    bool installNeedsRestart = false;
};

struct DeviceSetDescription {
    DWORD openError = 0;         // non-zero: opening the set fails with it
    DWORD destroyError = 0;      // non-zero: destroying the set reports it
    std::vector<SimulatedDevice> devices;
};

// Parses a description; on a malformed line, false with a message naming it.
bool ParseDeviceSet(std::string_view text, DeviceSetDescription& out, std::string& error);

// The description in the file named by QIV_DEVICE_SET, or an empty set when
// the variable is not set. Returns 0, or the error code with which opening
// the set fails when the file cannot be read or parsed or does not fit in
// memory (and says why on standard error).
DWORD LoadDeviceSet(DeviceSetDescription& out);

// Says on standard error that the device set does not fit in memory; gives
// ERROR_NOT_ENOUGH_MEMORY.
DWORD NotEnoughMemory();

}  // namespace qivsetupapi
