// The simulated device set: what the file named by QIV_DEVICE_SET says about
// the devices present, and how the calls on each of them turn out. The format
// is described in installer/simulated-devices.md.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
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

// The file's text, kept once, with where each of its device lines starts: a
// record per device would take several times the size of the shortest
// lines, so a device's record is parsed from its line when a call asks for
// it. Every line has been checked by then.
struct DeviceSetDescription {
    DWORD openError = 0;         // non-zero: opening the set fails with it
    DWORD destroyError = 0;      // non-zero: destroying the set reports it
    std::string text;
    std::vector<uint32_t> deviceLines;  // offsets into text (at most 1 GiB), in enumeration order
};

// Checks every line of text and indexes its device lines; on a malformed
// line, false with a message naming it. Throws std::bad_alloc when the index
// does not fit in memory.
bool ParseDeviceSet(std::string text, DeviceSetDescription& out, std::string& error);

// The record of the device at index, parsed from its line; word is scratch
// space a caller may keep for the next one. Throws std::bad_alloc.
void ParseDevice(const DeviceSetDescription& set, size_t index, SimulatedDevice& device, std::string& word);

// The description in the file named by QIV_DEVICE_SET, or an empty set when
// the variable is not set. Returns 0, or the error code with which opening
// the set fails when the file cannot be read or parsed or does not fit in
// memory (and says why on standard error).
DWORD LoadDeviceSet(DeviceSetDescription& out);

// Says on standard error that the device set does not fit in memory; gives
// ERROR_NOT_ENOUGH_MEMORY.
DWORD NotEnoughMemory();

}  // namespace qivsetupapi
