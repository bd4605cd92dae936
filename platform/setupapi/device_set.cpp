// device_set.cpp: reading and parsing the simulated device set, the file
// named by QIV_DEVICE_SET (format: installer/simulated-devices.md).
#include "device_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qivsetupapi {
namespace {

const char kDeviceSetVariable[] = "QIV_DEVICE_SET";

// 1 GiB: a set of a million devices takes about 96 MB.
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

// Splits a line into words; a word may hold a double-quoted part with the
// escapes \\ \" \n \r \t \xHH, which is decoded in place.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;
            for (;;) {
                if (i == line.size()) {
                    error = "unterminated quoted text";
                    return false;
                }
                char c = line[i++];
                if (c == '"')
                    break;
                if (c != '\\') {
                    word += c;
                    continue;
                }
                if (i == line.size()) {
                    error = "escape at the end of the line";
                    return false;
                }
                char e = line[i++];
                switch (e) {
                case '\\': word += '\\'; break;
                case '"': word += '"'; break;
                case 'n': word += '\n'; break;
                case 'r': word += '\r'; break;
                case 't': word += '\t'; break;
                case 'x': {
                    int hi = i < line.size() ? HexDigit(line[i]) : -1;
                    int lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                    if (hi < 0 || lo < 0) {
                        error = "\\x wants two hex digits";
                        return false;
                    }
                    word += static_cast<char>(hi * 16 + lo);
                    i += 2;
                    break;
                }
                default:
                    error = "unknown escape \\" + Excerpt(std::string_view(&e, 1));
                    return false;
                }
            }
        }
        words.push_back(std::move(word));
    }
    return true;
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

bool ParseDevice(const std::vector<std::string>& words, SimulatedDevice& d, std::string& error)
{
    bool seenLocation = false;
    for (size_t w = 1; w < words.size(); ++w) {
        const std::string& word = words[w];
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            error = "field without '=': " + Excerpt(word);
            return false;
        }
        std::string key = word.substr(0, eq);
        std::string value = word.substr(eq + 1);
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
            d.location = value;
            // A text comes back with its terminating NUL; raw bytes exactly as given.
            if (key == "location")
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
    }
    return true;
}

}  // namespace

bool ParseDeviceSet(std::string_view text, DeviceSetDescription& out, std::string& error)
{
    out = DeviceSetDescription{};
    size_t lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        std::vector<std::string> words;
        std::string why;
        bool ok = SplitWords(line, words, why);
        if (ok && words[0] == "device") {
            SimulatedDevice d;
            ok = ParseDevice(words, d, why);
            if (ok)
                out.devices.push_back(std::move(d));
        } else if (ok && (words[0] == "open-fails" || words[0] == "destroy-fails")) {
            DWORD& code = words[0] == "open-fails" ? out.openError : out.destroyError;
            ok = words.size() == 2 && ParseCode(words[1], code) && code != 0;
            if (!ok)
                why = words[0] + " wants one non-zero error code";
        } else if (ok) {
            ok = false;
            why = "unknown line " + Excerpt(words[0]);
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    return true;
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
        if (!ParseDeviceSet(text, out, error)) {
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
