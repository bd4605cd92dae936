/*
 * Builds one text line per call: the constructor starts it with the call's name, each Arg appends
 * " name=value", and Result, Succeed or Fail end it with " -> outcome", write it to the shared log
 * file and flush it. Arg calls go before exactly one ending call. When no log file is open, the
 * record stays disabled and all of this is skipped, but Fail still sets the last error.
 */
#include "call_log.h"

#include <cstdio>
#include <cstdlib>

namespace qivsetupapi {
namespace {

FILE* LogFile()
{
    // Opened once, on the first call; appended to, so several runs can share it.
    static FILE* file = [] {
        const char* path = std::getenv("QIV_SETUPAPI_LOG");
        // If the variable is unset or fopen fails, the null is kept and logging stays off for the
        // rest of the run.
        return path ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

}  // namespace

CallRecord::CallRecord(const char* call) : m_enabled(LogFile() != nullptr)
{
    if (m_enabled)
        m_line = call;
}

CallRecord& CallRecord::Arg(const char* name, const std::string& value)
{
    if (m_enabled) {
        m_line += ' ';
        m_line += name;
        m_line += '=';
        m_line += value;
    }
    return *this;
}

CallRecord& CallRecord::Arg(const char* name, unsigned long long value)
{
    return m_enabled ? Arg(name, std::to_string(value)) : *this;
}

void CallRecord::Result(const std::string& result)
{
    if (!m_enabled)
        return;
    m_line += " -> ";
    m_line += result;
    m_line += '\n';
    FILE* f = LogFile();
    std::fwrite(m_line.data(), 1, m_line.size(), f);
    // Flushed per call, so the record is whole however the program ends.
    std::fflush(f);
}

BOOL CallRecord::Succeed(const std::string& detail)
{
    Result(detail.empty() ? "TRUE" : "TRUE " + detail);
    return TRUE;
}

BOOL CallRecord::Fail(DWORD error, const std::string& detail)
{
    // Set before the enabled check, so the caller's last error is right whether or not logging is
    // on.
    SetLastError(error);
    if (m_enabled)
        Result("FALSE error=" + std::to_string(error) + (detail.empty() ? "" : " " + detail));
    return FALSE;
}

std::string PointerArg(const void* p) { return p ? "ptr" : "NULL"; }

std::string HexArg(unsigned long long v)
{
    char buf[32];
    // For example, 255 gives "0xff".
    std::snprintf(buf, sizeof buf, "0x%llx", v);
    return buf;
}

}  // namespace qivsetupapi
