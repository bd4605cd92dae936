#include <comutil.h>

#include "crt/codepage.h"

_bstr_t::_bstr_t(const char* s) : m_wide(s ? qivcrt::AnsiToWide(s) : std::wstring()) {}

_bstr_t::_bstr_t(const wchar_t* s) : m_wide(s ? s : L"") {}

_bstr_t::operator const char*() const
{
    if (!m_haveNarrow) {
        m_narrow = qivcrt::WideToAnsi(m_wide);
        m_haveNarrow = true;
    }
    return m_narrow.c_str();
}
