/*
 * Keeps every open set in a process-wide map keyed by the set's own address, and that address is
 * the handle given out, so a handle works only while its entry exists. AddSet creates an entry,
 * FindSet and FindDevice look it up, and erasing the entry in RemoveSet frees the set. DeviceAt
 * parses a device record on demand and caches the last one inside the set. The pointer it hands
 * out is valid only until the next call on that set with another index, or until the set is
 * removed.
 */
#include "open_sets.h"

#include "call_log.h"

#include <map>
#include <memory>
#include <new>

namespace qivsetupapi {
namespace {

std::map<HDEVINFO, std::unique_ptr<OpenSet>>& Sets()
{
    static std::map<HDEVINFO, std::unique_ptr<OpenSet>> sets;
    return sets;
}

unsigned g_lastSerial = 0;

}  // namespace

DWORD AddSet(DeviceSetDescription description, HDEVINFO& handle)
{
    try {
        auto set = std::make_unique<OpenSet>();
        set->driverListBuilt.assign(description.deviceLines.size(), false);
        set->description = std::move(description);
        OpenSet* opened = set.get();
        Sets().emplace(opened, std::move(set));
        // The serial is taken only after the insert succeeds, so a failed insert uses no serial
        // number.
        opened->serial = ++g_lastSerial;
        handle = opened;
    } catch (const std::bad_alloc&) {
        return NotEnoughMemory();
    }
    return 0;
}

OpenSet* FindSet(HDEVINFO handle)
{
    auto it = Sets().find(handle);
    return it == Sets().end() ? nullptr : it->second.get();
}

bool RemoveSet(HDEVINFO handle) { return Sets().erase(handle) != 0; }

DWORD DeviceAt(OpenSet& set, size_t index, const SimulatedDevice*& device)
{
    if (set.parsedIndex != index) {
        // The cache is marked empty before parsing, so a bad_alloc partway through leaves no index
        // naming a half-parsed record.
        set.parsedIndex = SIZE_MAX;
        try {
            ParseDevice(set.description, index, set.parsed, set.word);
        } catch (const std::bad_alloc&) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        set.parsedIndex = index;
    }
    device = &set.parsed;
    return 0;
}

DWORD FindDevice(HDEVINFO handle, const SP_DEVINFO_DATA* data, OpenSet*& set, size_t& index,
                 const SimulatedDevice*& device)
{
    set = FindSet(handle);
    if (!set)
        return ERROR_INVALID_HANDLE;
    if (!data)
        return ERROR_INVALID_PARAMETER;
    if (data->cbSize != sizeof(SP_DEVINFO_DATA))
        return ERROR_INVALID_USER_BUFFER;
    // Enumeration stores the device's position plus one; zero names none.
    if (data->Reserved == 0 || data->Reserved > set->DeviceCount())
        return ERROR_INVALID_PARAMETER;
    // For example, Reserved 3 names the device at index 2.
    index = data->Reserved - 1;
    return DeviceAt(*set, index, device);
}

std::string SetArg(HDEVINFO handle)
{
    if (handle == INVALID_HANDLE_VALUE)
        return "INVALID_HANDLE_VALUE";
    if (!handle)
        return "NULL";
    OpenSet* set = FindSet(handle);
    // A handle that names no open set, such as one already destroyed, shows as "unknown".
    return set ? "set" + std::to_string(set->serial) : "unknown";
}

std::string DeviceArg(const SP_DEVINFO_DATA* data)
{
    if (!data)
        return "NULL";
    if (data->Reserved == 0)
        return "none";
    return "dev" + std::to_string(data->Reserved - 1);
}

}  // namespace qivsetupapi
