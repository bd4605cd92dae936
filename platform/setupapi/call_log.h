// The record of the calls the layer receives: one line per call with its
// arguments and outcome, appended to the file named by QIV_SETUPAPI_LOG (no
// record when the variable is not set), so tests can check what a program
// passed and in which order.
#pragma once

#include <windows.h>

#include <string>

namespace qivsetupapi {

class CallRecord {
public:
    explicit CallRecord(const char* call);
    CallRecord& Arg(const char* name, const std::string& value);
    CallRecord& Arg(const char* name, unsigned long long value);
    // Ends the record with "-> TRUE" (and an optional detail) and returns TRUE.
    BOOL Succeed(const std::string& detail = {});
    // Sets the last error, ends the record with "-> FALSE error=N" (and an
    // optional detail) and returns FALSE.
    BOOL Fail(DWORD error, const std::string& detail = {});
    // Ends the record with a result of the caller's own.
    void Result(const std::string& result);

private:
    bool m_enabled;
    std::string m_line;
};

std::string PointerArg(const void* p);  // "NULL" or "ptr"
std::string HexArg(unsigned long long v);

}  // namespace qivsetupapi
