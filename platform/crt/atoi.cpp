#include <windows.h>

#include <climits>

// The Windows run-time's atoi saturates at the 32-bit range; glibc's goes
// through a 64-bit long and then wraps when narrowed to int.
extern "C" int qiv_crt_atoi(const char* s) noexcept
{
    if (!s)
        return 0;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    long long value = 0;
    bool saturated = false;
    for (; *s >= '0' && *s <= '9'; ++s) {
        if (!saturated) {
            value = value * 10 + (*s - '0');
            if (value > static_cast<long long>(INT_MAX) + 1)
                saturated = true;
        }
    }
    if (negative) {
        value = -value;
        if (saturated || value < INT_MIN)
            return INT_MIN;
        return static_cast<int>(value);
    }
    if (saturated || value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}
