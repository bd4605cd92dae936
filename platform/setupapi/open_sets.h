// The device sets a program holds open, and how a handle and a device record
// lead back to the simulated device they stand for.
#pragma once

#include "device_set.h"

#include <setupapi.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qivsetupapi {

struct OpenSet {
    unsigned serial = 0;                 // names the set in the call record
    DeviceSetDescription description;
    std::vector<bool> driverListBuilt;
    // The device a call asked for last, parsed from its line: a walk asks
    // for the same device several times in a row.
    size_t parsedIndex = SIZE_MAX;
    SimulatedDevice parsed;
    std::string word;                    // the parse's scratch space

    size_t DeviceCount() const { return description.deviceLines.size(); }
};

// A new open set holding the devices of the description, into handle; 0, or
// ERROR_NOT_ENOUGH_MEMORY (said on standard error) when it does not fit.
DWORD AddSet(DeviceSetDescription description, HDEVINFO& handle);
// The open set of a handle; nullptr when the handle names none.
OpenSet* FindSet(HDEVINFO handle);
// Releases an open set; false when the handle names none.
bool RemoveSet(HDEVINFO handle);

// The record of the device at an index of a set; 0, or
// ERROR_NOT_ENOUGH_MEMORY when it cannot be parsed for want of memory.
DWORD DeviceAt(OpenSet& set, size_t index, const SimulatedDevice*& device);

// The open set of a handle, the index in it of the device a record stands
// for and that device's record; 0, or the error code for a handle or record
// that names none.
DWORD FindDevice(HDEVINFO handle, const SP_DEVINFO_DATA* data, OpenSet*& set, size_t& index,
                 const SimulatedDevice*& device);

// The call record's names for a set and for a device record.
std::string SetArg(HDEVINFO handle);
std::string DeviceArg(const SP_DEVINFO_DATA* data);

}  // namespace qivsetupapi
