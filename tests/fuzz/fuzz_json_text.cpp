// IsJsonText on any bytes: no crash, no exception, the text left as it was.
#include <cstdint>
#include <string>

#include "RequestText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CString text(bytes.data(), static_cast<int>(bytes.size()));
    IsJsonText(text);
    if (text.str() != bytes)
        __builtin_trap();
    return 0;
}
