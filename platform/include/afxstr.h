// CString and CStringArray: narrow, multi-byte strings of the ANSI code page
// (936). A CString holds bytes; nothing here converts characters.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <vector>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* psz) : m_s(psz ? psz : "") {}
    CString(const char* pch, int nLength) : m_s(pch ? pch : "", pch && nLength > 0 ? static_cast<size_t>(nLength) : 0) {}
    CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
    explicit CString(const std::string& s) : m_s(s) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz)
    {
        m_s = psz ? psz : "";
        return *this;
    }
    CString& operator=(char ch)
    {
        m_s.assign(1, ch);
        return *this;
    }

    CString& operator+=(const CString& s)
    {
        Append(s.m_s.data(), s.m_s.size());
        return *this;
    }
    CString& operator+=(const char* psz)
    {
        if (psz)
            Append(psz, std::char_traits<char>::length(psz));
        return *this;
    }
    CString& operator+=(char ch)
    {
        Append(&ch, 1);
        return *this;
    }

    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }

    // Length in bytes, without the terminating zero.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    char operator[](int i) const { return GetAt(i); }
    void SetAt(int i, char ch) { m_s.at(static_cast<size_t>(i)) = ch; }

    // printf semantics; a format that cannot be rendered leaves the text empty.
    void Format(const char* pszFormat, ...);
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormat(const char* pszFormat, ...);

    // Returns the number of replaced occurrences.
    int Replace(const char* pszOld, const char* pszNew);
    int Replace(char chOld, char chNew);

    int Find(const char* pszSub, int iStart = 0) const;
    int Find(char ch, int iStart = 0) const;
    CString Left(int nCount) const;
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Right(int nCount) const;

    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

    char* GetBuffer(int nMinBufLength);
    char* GetBuffer() { return GetBuffer(0); }
    void ReleaseBuffer(int nNewLength = -1);

    const std::string& str() const { return m_s; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }

private:
    void Append(const char* p, size_t n);

    std::string m_s;
};

typedef CString CStringA;

class CStringArray {
public:
    CStringArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    const CString& GetAt(INT_PTR i) const { return m_items.at(static_cast<size_t>(i)); }
    CString& ElementAt(INT_PTR i) { return m_items.at(static_cast<size_t>(i)); }
    void SetAt(INT_PTR i, const CString& s) { m_items.at(static_cast<size_t>(i)) = s; }
    const CString& operator[](INT_PTR i) const { return GetAt(i); }
    CString& operator[](INT_PTR i) { return ElementAt(i); }

    // Returns the index of the new element.
    INT_PTR Add(const CString& s)
    {
        m_items.push_back(s);
        return GetSize() - 1;
    }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1);
    void Copy(const CStringArray& src)
    {
        if (this != &src)
            m_items = src.m_items;
    }

private:
    std::vector<CString> m_items;
};
