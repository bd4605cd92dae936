// ParseDiscoveryReply on any bytes: no crash, no exception, and the station
// list takes exactly one identifier when the result is 0 and none otherwise.
#include <cstdint>
#include <cstdio>

#include "Discovery.h"
#include "StationList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One failure line per input would only slow the run.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EmptyStationIds();
    int result = ParseDiscoveryReply(CString(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    CStringArray ids;
    CopyStationIds(ids);
    if (!(result == 0 && ids.GetSize() == 1) && !(result == -1 && ids.GetSize() == 0))
        __builtin_trap();
    return 0;
}
