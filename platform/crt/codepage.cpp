#include "crt/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace qivcrt {
namespace {

// One conversion with iconv; a byte sequence the target cannot take is
// written as "?" (the replacement the ANSI functions use), in the target's
// encoding, and the source moves past one unit.
template <typename Out>
Out Convert(const char* to, const char* from, const char* data, size_t len, size_t unit, const Out& question)
{
    Out out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    char* in = const_cast<char*>(data);
    size_t inLeft = len;
    char buf[4096];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(reinterpret_cast<const typename Out::value_type*>(buf),
                   (sizeof buf - oLeft) / sizeof(typename Out::value_type));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one source unit.
            out += question;
            size_t skip = unit < inLeft ? unit : inLeft;
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

size_t Utf8SeqLen(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 1;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    return Convert<std::string>("UTF-8", "CP936", ansi.data(), ansi.size(), 1, std::string("?"));
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    // Replace whole UTF-8 sequences that the code page lacks, so one missing
    // character reads back as exactly one "?".
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = Utf8SeqLen(static_cast<unsigned char>(utf8[i]));
        if (i + n > utf8.size())
            n = utf8.size() - i;
        if (n == 1 && static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i];
        } else {
            std::string part = Convert<std::string>("CP936", "UTF-8", utf8.data() + i, n, n, std::string("?"));
            out += part.empty() ? std::string("?") : part;
        }
        i += n;
    }
    return out;
}

std::wstring AnsiToWide(std::string_view ansi)
{
    std::string utf8 = AnsiToUtf8(ansi);
    return Convert<std::wstring>("WCHAR_T", "UTF-8", utf8.data(), utf8.size(), 1, std::wstring(L"?"));
}

std::string WideToAnsi(std::wstring_view wide)
{
    std::string utf8 = Convert<std::string>("UTF-8", "WCHAR_T", reinterpret_cast<const char*>(wide.data()),
                                            wide.size() * sizeof(wchar_t), sizeof(wchar_t), std::string("?"));
    return Utf8ToAnsi(utf8);
}

}  // namespace qivcrt
