// device_set.cpp: reading and parsing the simulated device set, the file
// named by QIV_DEVICE_SET (format: installer/simulated-devices.md).
#include "device_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qivsetupapi {
namespace {

const char kDeviceSetVariable[] = "QIV_DEVICE_SET";

// 1 GiB: the text is held once, beside an index of 4 bytes per device line.
constexpr off_t kMaxDeviceSetBytes = off_t(1) << 30;

// At most a short piece of the file's text, every byte outside printable
// ASCII as \xHH: a message stays one short line whatever the file holds.
std::string Excerpt(std::string_view s)
{
    constexpr size_t kMaxBytes = 40;
    std::string out;
    for (size_t i = 0; i < s.size() && i < kMaxBytes; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (s.size() > kMaxBytes)
        out += "...";
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A 32-bit error code, decimal or 0x-prefixed hexadecimal.
bool ParseCode(std::string_view s, DWORD& out)
{
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    unsigned long long v = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFull)
            return false;
    }
    out = static_cast<DWORD>(v);
    return true;
}

// Hex digits of a fixed count, into an unsigned value.
bool ParseHexField(std::string_view s, size_t digits, unsigned long long& out)
{
    if (s.size() != digits)
        return false;
    out = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0)
            return false;
        out = out * 16 + d;
    }
    return true;
}

// {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}, the registry's form of a GUID.
bool ParseGuid(std::string_view s, GUID& g)
{
    if (s.size() != 38 || s.front() != '{' || s.back() != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
        s[24] != '-')
        return false;
    unsigned long long v = 0;
    if (!ParseHexField(s.substr(1, 8), 8, v))
        return false;
    g.Data1 = static_cast<uint32_t>(v);
    if (!ParseHexField(s.substr(10, 4), 4, v))
        return false;
    g.Data2 = static_cast<uint16_t>(v);
    if (!ParseHexField(s.substr(15, 4), 4, v))
        return false;
    g.Data3 = static_cast<uint16_t>(v);
    for (int i = 0; i < 8; ++i) {
        size_t pos = i < 2 ? 20 + 2 * i : 25 + 2 * (i - 2);
        if (!ParseHexField(s.substr(pos, 2), 2, v))
            return false;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line one at a time, each decoded into a buffer the caller
// reuses, so that a line is checked as it is split and never held as a list
// of its words. A word may hold double-quoted parts with the escapes \\ \"
// \n \r \t \xHH.
class Words {
public:
    explicit Words(std::string_view line) : m_line(line) {}

    // The next word into word; false at the end of the line, and false with
    // error set at a malformed word.
    bool Next(std::string& word, std::string& error);

private:
    // Appends the bytes from the position up to the first one that stops
    // the run (or the end of the line): plain text is copied in runs.
    template <class Stop>
    void TakeRun(std::string& word, Stop stop)
    {
        size_t end = m_pos;
        while (end < m_line.size() && !stop(m_line[end]))
            ++end;
        word.append(m_line.substr(m_pos, end - m_pos));
        m_pos = end;
    }
    bool TakeQuoted(std::string& word, std::string& error);

    std::string_view m_line;
    size_t m_pos = 0;
};

bool Words::Next(std::string& word, std::string& error)
{
    while (m_pos < m_line.size() && IsBlank(m_line[m_pos]))
        ++m_pos;
    if (m_pos == m_line.size())
        return false;
    word.clear();
    while (m_pos < m_line.size() && !IsBlank(m_line[m_pos])) {
        if (m_line[m_pos] != '"') {
            TakeRun(word, [](char c) { return IsBlank(c) || c == '"'; });
        } else {
            ++m_pos;
            if (!TakeQuoted(word, error))
                return false;
        }
    }
    return true;
}

// A quoted part, from after its opening quote to past its closing one.
bool Words::TakeQuoted(std::string& word, std::string& error)
{
    for (;;) {
        TakeRun(word, [](char c) { return c == '"' || c == '\\'; });
        if (m_pos == m_line.size()) {
            error = "unterminated quoted text";
            return false;
        }
        char c = m_line[m_pos++];
        if (c == '"')
            return true;
        if (m_pos == m_line.size()) {
            error = "escape at the end of the line";
            return false;
        }
        char e = m_line[m_pos++];
        switch (e) {
        case '\\': word += '\\'; break;
        case '"': word += '"'; break;
        case 'n': word += '\n'; break;
        case 'r': word += '\r'; break;
        case 't': word += '\t'; break;
        case 'x': {
            int hi = m_pos < m_line.size() ? HexDigit(m_line[m_pos]) : -1;
            int lo = m_pos + 1 < m_line.size() ? HexDigit(m_line[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                error = "\\x wants two hex digits";
                return false;
            }
            word += static_cast<char>(hi * 16 + lo);
            m_pos += 2;
            break;
        }
        default:
            error = "unknown escape \\" + Excerpt(std::string_view(&e, 1));
            return false;
        }
    }
}

bool ParseOutcome(std::string_view value, bool allowRestart, DWORD& error, bool& restart)
{
    restart = false;
    if (value == "ok") {
        error = 0;
        return true;
    }
    if (allowRestart && value == "restart") {
        error = 0;
        restart = true;
        return true;
    }
    return ParseCode(value, error) && error != 0;
}

// One field of a device line into d; false with a message when it does
// not fit. seenLocation carries over from the line's earlier fields.
bool ApplyField(std::string_view word, SimulatedDevice& d, bool& seenLocation, std::string& error)
{
    size_t eq = word.find('=');
    if (eq == std::string_view::npos) {
        error = "field without '=': " + Excerpt(word);
        return false;
    }
    std::string_view key = word.substr(0, eq);
    std::string_view value = word.substr(eq + 1);
    bool restart = false;
    if (key == "class") {
        if (!ParseGuid(value, d.classGuid)) {
            error = "class wants {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
            return false;
        }
    } else if (key == "location" || key == "location-raw") {
        if (seenLocation) {
            error = "more than one location";
            return false;
        }
        seenLocation = true;
        d.hasLocation = true;
        // A text comes back with its terminating NUL; raw bytes exactly as
        // given. Sized at once: adding the NUL must not double a long one.
        const bool withNul = key == "location";
        d.location.reserve(value.size() + withNul);
        d.location.assign(value);
        if (withNul)
            d.location += '\0';
    } else if (key == "enum") {
        if (!ParseCode(value, d.enumError) || d.enumError == 0) {
            error = "enum wants a non-zero error code";
            return false;
        }
    } else if (key == "drivers") {
        if (!ParseOutcome(value, false, d.driverListError, restart)) {
            error = "drivers wants ok or a non-zero error code";
            return false;
        }
    } else if (key == "install") {
        if (!ParseOutcome(value, true, d.installError, d.installNeedsRestart)) {
            error = "install wants ok, restart or a non-zero error code";
            return false;
        }
    } else {
        error = "unknown field " + Excerpt(key);
        return false;
    }
    return true;
}

enum class LineKind { Device, OpenFails, DestroyFails };

// The defaults again, keeping the location's buffer for the next device.
void ClearDevice(SimulatedDevice& d)
{
    std::string location = std::move(d.location);
    location.clear();
    d = SimulatedDevice{};
    d.location = std::move(location);
}

// Parses a line that is neither blank nor a comment, word by word: a device
// line's fields into device, a code line's code into code. Once a word is
// refused the rest are still split, since a malformed word anywhere on the
// line is what the line's error reports.
bool ParseLine(std::string_view line, LineKind& kind, SimulatedDevice& device, DWORD& code, std::string& word,
               std::string& error)
{
    ClearDevice(device);
    error.clear();
    Words words(line);
    bool seenLocation = false;
    bool refused = false;
    std::string why;
    auto refuseCodeLine = [&] {
        refused = true;
        why = std::string(kind == LineKind::OpenFails ? "open-fails" : "destroy-fails") +
              " wants one non-zero error code";
    };
    size_t count = 0;
    for (; words.Next(word, error); ++count) {
        if (refused)
            continue;
        if (count == 0) {
            if (word == "device") {
                kind = LineKind::Device;
            } else if (word == "open-fails" || word == "destroy-fails") {
                kind = word == "open-fails" ? LineKind::OpenFails : LineKind::DestroyFails;
            } else {
                refused = true;
                why = "unknown line " + Excerpt(word);
            }
        } else if (kind == LineKind::Device) {
            refused = !ApplyField(word, device, seenLocation, why);
        } else if (count > 1 || !ParseCode(word, code) || code == 0) {
            refuseCodeLine();
        }
    }
    if (!error.empty())
        return false;
    if (!refused && kind != LineKind::Device && count != 2)
        refuseCodeLine();
    if (refused)
        error = std::move(why);
    return !refused;
}

// Where the line that starts at pos ends: its line feed, or the end of text.
size_t LineEnd(std::string_view text, size_t pos) { return std::min(text.find('\n', pos), text.size()); }

// The line from pos to end, without the CR before its line feed.
std::string_view LineAt(std::string_view text, size_t pos, size_t end)
{
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

}  // namespace

bool ParseDeviceSet(std::string text, DeviceSetDescription& out, std::string& error)
{
    out = DeviceSetDescription{};
    out.text = std::move(text);
    const std::string_view all = out.text;
    // A device line takes at least 7 bytes ("device" and its line feed), so
    // the index never has to grow by copying; what is reserved beyond the
    // lines there are is never touched and takes no memory.
    out.deviceLines.reserve(all.size() / 7 + 1);
    SimulatedDevice device;
    std::string word;
    std::string why;
    size_t lineNo = 0;
    for (size_t pos = 0; pos < all.size();) {
        const size_t start = pos;
        const size_t end = LineEnd(all, pos);
        pos = end + 1;
        ++lineNo;
        std::string_view line = LineAt(all, start, end);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        LineKind kind = LineKind::Device;
        DWORD code = 0;
        if (!ParseLine(line, kind, device, code, word, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        if (kind == LineKind::Device)
            out.deviceLines.push_back(static_cast<uint32_t>(start));
        else
            (kind == LineKind::OpenFails ? out.openError : out.destroyError) = code;
    }
    return true;
}

void ParseDevice(const DeviceSetDescription& set, size_t index, SimulatedDevice& device, std::string& word)
{
    const std::string_view all = set.text;
    const size_t start = set.deviceLines[index];
    LineKind kind = LineKind::Device;
    DWORD code = 0;
    std::string error;
    ParseLine(LineAt(all, start, LineEnd(all, start)), kind, device, code, word, error);
}

namespace {

// The message for a file that cannot be opened or read (errno says why).
DWORD CannotRead(const char* path)
{
    std::fprintf(stderr, "%s: cannot read %s: %s\n", kDeviceSetVariable, path, std::strerror(errno));
    return ERROR_FILE_NOT_FOUND;
}

// Closes a file however its reading ends, also when memory runs out.
struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

// Reads the whole file into text; 0, or the code with which the opening
// fails. Nothing is read from what is not a regular file: /dev/zero would
// never end and a directory would read as an empty set. The opening does not
// block, so a FIFO without a writer is refused as well instead of hanging.
// Throws std::bad_alloc when the text does not fit in memory.
DWORD ReadDeviceSetFile(const char* path, std::string& text)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return CannotRead(path);
    FileCloser closer{fd};
    struct stat st {};
    DWORD result = 0;
    if (fstat(fd, &st) != 0) {
        result = CannotRead(path);
    } else if (!S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "%s: %s is not a regular file\n", kDeviceSetVariable, path);
        result = ERROR_BAD_FILE_TYPE;
    } else if (st.st_size > kMaxDeviceSetBytes) {
        result = ERROR_FILE_TOO_LARGE;
    } else {
        // Read in place, in the one allocation of the size the file has now.
        // The file may grow while it is read: what comes beyond that size is
        // appended, and the bound holds for what is read.
        text.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        char more[64 * 1024];
        for (;;) {
            const bool inPlace = got < text.size();
            ssize_t n = read(fd, inPlace ? &text[got] : more, inPlace ? text.size() - got : sizeof more);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = CannotRead(path);
                break;
            }
            if (n == 0)
                break;
            if (got + static_cast<size_t>(n) > static_cast<size_t>(kMaxDeviceSetBytes)) {
                result = ERROR_FILE_TOO_LARGE;
                break;
            }
            if (!inPlace)
                text.append(more, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
        }
        // A file that shrank while it was read ends where its bytes did.
        text.resize(got);
    }
    if (result == ERROR_FILE_TOO_LARGE)
        std::fprintf(stderr, "%s: %s is larger than %lld bytes\n", kDeviceSetVariable, path,
                     static_cast<long long>(kMaxDeviceSetBytes));
    return result;
}

}  // namespace

DWORD NotEnoughMemory()
{
    const char* path = std::getenv(kDeviceSetVariable);
    std::fprintf(stderr, "%s: %s%snot enough memory for the device set\n", kDeviceSetVariable, path ? path : "",
                 path ? ": " : "");
    return ERROR_NOT_ENOUGH_MEMORY;
}

DWORD LoadDeviceSet(DeviceSetDescription& out)
{
    out = DeviceSetDescription{};
    const char* path = std::getenv(kDeviceSetVariable);
    if (!path)
        return 0;
    // As the system's own opening, a set that does not fit fails with
    // ERROR_NOT_ENOUGH_MEMORY rather than ending the program.
    try {
        std::string text;
        if (DWORD error = ReadDeviceSetFile(path, text))
            return error;
        std::string error;
        if (!ParseDeviceSet(std::move(text), out, error)) {
            out = DeviceSetDescription{};
            std::fprintf(stderr, "%s: %s: %s\n", kDeviceSetVariable, path, error.c_str());
            return ERROR_INVALID_DATA;
        }
    } catch (const std::bad_alloc&) {
        out = DeviceSetDescription{};
        return NotEnoughMemory();
    }
    return 0;
}

}  // namespace qivsetupapi
