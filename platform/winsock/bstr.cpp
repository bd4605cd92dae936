#include <comutil.h>

#include "crt/codepage.h"

namespace {

// Code page 936 is ASCII below 0x80, so such text needs no converter; an
// address typed in the dialog always is.
template <typename From>
bool IsAscii(const From* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned long>(*s) >= 0x80)
            return false;
    return true;
}

}  // namespace

_bstr_t::_bstr_t(const char* s)
{
    if (s == nullptr)
        return;
    if (IsAscii(s))
        m_wide.assign(s, s + std::char_traits<char>::length(s));
    else
        m_wide = qivcrt::AnsiToWide(s);
}

_bstr_t::_bstr_t(const wchar_t* s) : m_wide(s ? s : L"") {}

_bstr_t::operator const char*() const
{
    if (!m_haveNarrow) {
        if (IsAscii(m_wide.c_str()))
            m_narrow.assign(m_wide.begin(), m_wide.end());
        else
            m_narrow = qivcrt::WideToAnsi(m_wide);
        m_haveNarrow = true;
    }
    return m_narrow.c_str();
}
