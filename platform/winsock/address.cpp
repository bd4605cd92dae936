// Address text and byte order. Pure computation: no name is ever looked up.
#include <winsock2.h>

#include <cstdio>

namespace qivws {
namespace {

bool IsDigitIn(char c, unsigned base)
{
    if (base == 16)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return c >= '0' && c < static_cast<char>('0' + base);
}

unsigned DigitValue(char c)
{
    if (c >= 'a')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A')
        return static_cast<unsigned>(c - 'A' + 10);
    return static_cast<unsigned>(c - '0');
}

// One part of a dotted address: decimal, octal (leading 0) or hexadecimal
// (leading 0x), at most 32 bits. Advances *p past it.
bool ReadPart(const char** p, uint32_t* value)
{
    const char* s = *p;
    unsigned base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
    } else if (s[0] == '0') {
        base = 8;
    }
    if (!IsDigitIn(*s, base))
        return false;
    uint64_t v = 0;
    for (; IsDigitIn(*s, base); ++s) {
        v = v * base + DigitValue(*s);
        if (v > 0xffffffffu)
            return false;
    }
    *p = s;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

ULONG inet_addr(const char* cp)
{
    // The forms a.b.c.d, a.b.c (c: 16 bits), a.b (b: 24 bits) and a (32
    // bits), each part in C notation; white space may end the text.
    if (cp == nullptr)
        return INADDR_NONE;
    uint32_t parts[4];
    int count = 0;
    const char* p = cp;
    for (;;) {
        if (count == 4 || !ReadPart(&p, &parts[count]))
            return INADDR_NONE;
        ++count;
        if (*p != '.')
            break;
        ++p;
    }
    if (*p != '\0' && !IsSpace(*p))
        return INADDR_NONE;
    uint32_t host = 0;
    for (int i = 0; i < count - 1; ++i) {
        if (parts[i] > 0xff)
            return INADDR_NONE;
        host |= parts[i] << (24 - 8 * i);
    }
    uint32_t last = parts[count - 1];
    uint32_t lastMax = count == 1 ? 0xffffffffu : (0xffffffffu >> (8 * (count - 1)));
    if (last > lastMax)
        return INADDR_NONE;
    return htonl(host | last);
}

char* inet_ntoa(in_addr in)
{
    // Windows keeps one buffer per thread, valid until the thread's next call.
    thread_local char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", in.S_un.S_un_b.s_b1, in.S_un.S_un_b.s_b2, in.S_un.S_un_b.s_b3,
                  in.S_un.S_un_b.s_b4);
    return text;
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
u_short htons(u_short hostshort) { return __builtin_bswap16(hostshort); }
u_long htonl(u_long hostlong) { return __builtin_bswap32(hostlong); }
#else
u_short htons(u_short hostshort) { return hostshort; }
u_long htonl(u_long hostlong) { return hostlong; }
#endif
u_short ntohs(u_short netshort) { return htons(netshort); }
u_long ntohl(u_long netlong) { return htonl(netlong); }

}  // namespace qivws
