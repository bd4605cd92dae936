// SetupAPI's device information set calls over the simulated device set.
#include <setupapi.h>

#include "call_log.h"
#include "device_set.h"
#include "open_sets.h"

#include <cstring>

using namespace qivsetupapi;

// The class, enumerator, parent and flags are only recorded: they filter nothing, and the set
// holds every device the description lists.
HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* ClassGuid, LPCSTR Enumerator, HWND hwndParent, DWORD Flags)
{
    CallRecord rec("SetupDiGetClassDevsA");
    rec.Arg("class", PointerArg(ClassGuid))
        .Arg("enumerator", Enumerator ? std::string("\"") + Enumerator + "\"" : std::string("NULL"))
        .Arg("parent", PointerArg(hwndParent))
        .Arg("flags", HexArg(Flags));

    // The set holds the devices the description names at this moment; a
    // later change of the file is not seen by a set already open.
    DeviceSetDescription desc;
    HDEVINFO handle = INVALID_HANDLE_VALUE;
    // The first non-zero error wins, in this order: an unreadable or malformed file, then the
    // description's open-fails code, then want of memory for the set. With QIV_DEVICE_SET unset,
    // the description is empty, so opening succeeds with no devices.
    DWORD error = LoadDeviceSet(desc);
    if (error == 0)
        error = desc.openError;
    if (error == 0)
        error = AddSet(std::move(desc), handle);
    if (error != 0) {
        SetLastError(error);
        // This call fails with INVALID_HANDLE_VALUE rather than FALSE, so the error and the
        // record's ending are set here instead of through Fail.
        rec.Result("INVALID_HANDLE_VALUE error=" + std::to_string(error));
        return INVALID_HANDLE_VALUE;
    }
    rec.Result(SetArg(handle));
    return handle;
}

BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData)
{
    CallRecord rec("SetupDiEnumDeviceInfo");
    rec.Arg("set", SetArg(DeviceInfoSet))
        .Arg("index", MemberIndex)
        .Arg("cbSize", DeviceInfoData ? std::to_string(DeviceInfoData->cbSize) : std::string("NULL"));

    // The checks run in this order, so an unknown handle reports ERROR_INVALID_HANDLE even when
    // the record is NULL.
    OpenSet* set = FindSet(DeviceInfoSet);
    if (!set)
        return rec.Fail(ERROR_INVALID_HANDLE);
    if (!DeviceInfoData)
        return rec.Fail(ERROR_INVALID_PARAMETER);
    if (DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA))
        return rec.Fail(ERROR_INVALID_USER_BUFFER);
    // With 3 devices, index 3 is the first to give ERROR_NO_MORE_ITEMS.
    if (MemberIndex >= set->DeviceCount())
        return rec.Fail(ERROR_NO_MORE_ITEMS);
    const SimulatedDevice* device = nullptr;
    if (DWORD error = DeviceAt(*set, MemberIndex, device))
        return rec.Fail(error);
    // A failure other than the end of the set; the next index may still answer.
    if (DWORD error = device->enumError)
        return rec.Fail(error);

    DeviceInfoData->ClassGuid = device->classGuid;
    DeviceInfoData->DevInst = MemberIndex + 1;
    // Stores index plus one for FindDevice to read back: index 0 becomes 1, because 0 marks a
    // record that names no device.
    DeviceInfoData->Reserved = MemberIndex + 1;
    return rec.Succeed("device=dev" + std::to_string(MemberIndex));
}

BOOL WINAPI SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
                                              PDWORD PropertyRegDataType, PBYTE PropertyBuffer,
                                              DWORD PropertyBufferSize, PDWORD RequiredSize)
{
    CallRecord rec("SetupDiGetDeviceRegistryPropertyA");
    rec.Arg("set", SetArg(DeviceInfoSet))
        .Arg("device", DeviceArg(DeviceInfoData))
        .Arg("property", Property)
        .Arg("type", PointerArg(PropertyRegDataType))
        .Arg("buffer", PointerArg(PropertyBuffer))
        .Arg("size", PropertyBufferSize)
        .Arg("required", PointerArg(RequiredSize));

    OpenSet* set = nullptr;
    size_t index = 0;
    const SimulatedDevice* device = nullptr;
    if (DWORD error = FindDevice(DeviceInfoSet, DeviceInfoData, set, index, device))
        return rec.Fail(error);
    // A NULL buffer with size 0 is allowed, so a caller can ask for the required size first.
    if (!PropertyBuffer && PropertyBufferSize != 0)
        return rec.Fail(ERROR_INVALID_USER_BUFFER);

    // The simulated devices carry only their location information.
    if (Property != SPDRP_LOCATION_INFORMATION || !device->hasLocation)
        return rec.Fail(ERROR_INVALID_DATA);

    // A "location" value counts its terminating NUL: location=AB gives 3 bytes, while
    // location-raw=AB gives 2.
    DWORD size = static_cast<DWORD>(device->location.size());
    if (PropertyRegDataType)
        *PropertyRegDataType = REG_SZ;
    if (RequiredSize)
        *RequiredSize = size;
    // The type and required size are written before this check, so a caller whose buffer is too
    // small still learns the size. For example, 3 needed with 2 given fails with needed=3.
    if (size > PropertyBufferSize)
        return rec.Fail(ERROR_INSUFFICIENT_BUFFER, "needed=" + std::to_string(size));
    // An empty raw location copies nothing, so a NULL buffer with size 0 is never touched.
    if (size != 0)
        std::memcpy(PropertyBuffer, device->location.data(), size);
    return rec.Succeed("written=" + std::to_string(size));
}

BOOL WINAPI SetupDiBuildDriverInfoList(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD DriverType)
{
    CallRecord rec("SetupDiBuildDriverInfoList");
    rec.Arg("set", SetArg(DeviceInfoSet)).Arg("device", DeviceArg(DeviceInfoData)).Arg("type", DriverType);

    OpenSet* set = nullptr;
    size_t index = 0;
    const SimulatedDevice* device = nullptr;
    if (DWORD error = FindDevice(DeviceInfoSet, DeviceInfoData, set, index, device))
        return rec.Fail(error);
    // The type is checked only after the device is found, so a bad handle or record is reported
    // first.
    if (DriverType != SPDIT_CLASSDRIVER && DriverType != SPDIT_COMPATDRIVER)
        return rec.Fail(ERROR_INVALID_PARAMETER);
    if (DWORD error = device->driverListError)
        return rec.Fail(error);
    // The list stays with the device until the set is destroyed.
    set->driverListBuilt[index] = true;
    return rec.Succeed();
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet)
{
    CallRecord rec("SetupDiDestroyDeviceInfoList");
    rec.Arg("set", SetArg(DeviceInfoSet));
    OpenSet* set = FindSet(DeviceInfoSet);
    if (!set)
        return rec.Fail(ERROR_INVALID_HANDLE);
    // A failing destroy still releases the set: only the answer differs.
    DWORD error = set->description.destroyError;
    RemoveSet(DeviceInfoSet);
    return error ? rec.Fail(error) : rec.Succeed();
}
