// _bstr_t, the COM support string: a wide text made from a narrow one (and
// back), both in the ANSI code page.
#pragma once

#include <windows.h>

#include <string>

class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const char* s);
    _bstr_t(const wchar_t* s);

    operator const wchar_t*() const { return m_wide.c_str(); }
    // The narrow form, converted back on first use and kept with the object.
    operator const char*() const;

    // Length in wide characters.
    unsigned int length() const { return static_cast<unsigned int>(m_wide.size()); }

private:
    std::wstring m_wide;
    mutable std::string m_narrow;
    mutable bool m_haveNarrow = false;
};
