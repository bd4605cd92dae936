// CString and CStringArray: narrow, multi-byte strings of the ANSI code page
// (936). A CString holds bytes; nothing here converts characters.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

// A copy shares the bytes until one of the two changes them (copy on write),
// so handing a long text on (a server's reply into a member, a member into
// the reply field) costs no second copy. The count is atomic: copies are
// made on one thread and dropped on another (the station list).
class CString {
public:
    CString() = default;
    CString(const CString& s) noexcept : m_p(s.m_p)
    {
        if (m_p)
            m_p->refs.fetch_add(1, std::memory_order_relaxed);
    }
    CString(CString&& s) noexcept : m_p(s.m_p) { s.m_p = nullptr; }
    CString(const char* psz) { Assign(psz, psz ? std::char_traits<char>::length(psz) : 0); }
    CString(const char* pch, int nLength) { Assign(pch, pch && nLength > 0 ? static_cast<size_t>(nLength) : 0); }
    CString(char ch, int nRepeat = 1);
    explicit CString(const std::string& s) { Assign(s.data(), s.size()); }
    explicit CString(std::string&& s);
    ~CString() { Release(); }

    CString& operator=(const CString& s) noexcept
    {
        CString copy(s);
        std::swap(m_p, copy.m_p);
        return *this;
    }
    CString& operator=(CString&& s) noexcept
    {
        std::swap(m_p, s.m_p);
        return *this;
    }
    CString& operator=(const char* psz)
    {
        Assign(psz, psz ? std::char_traits<char>::length(psz) : 0);
        return *this;
    }
    CString& operator=(char ch)
    {
        Assign(&ch, 1);
        return *this;
    }

    CString& operator+=(const CString& s)
    {
        if (s.m_p == m_p) {
            const CString copy(s);
            Append(copy.GetString(), copy.str().size());
        } else {
            Append(s.str().data(), s.str().size());
        }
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

    operator const char*() const { return str().c_str(); }
    const char* GetString() const { return str().c_str(); }

    // Length in bytes, without the terminating zero.
    int GetLength() const { return static_cast<int>(str().size()); }
    bool IsEmpty() const { return str().empty(); }
    void Empty()
    {
        Release();
        m_p = nullptr;
    }

    char GetAt(int i) const { return str().at(static_cast<size_t>(i)); }
    char operator[](int i) const { return GetAt(i); }
    void SetAt(int i, char ch);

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

    const std::string& str() const { return m_p ? m_p->s : EmptyString(); }
    // Whether both hold the very same bytes (a copy not yet written to).
    bool SharesBufferWith(const CString& other) const { return m_p && m_p == other.m_p; }

    friend bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
    friend bool operator==(const CString& a, const char* b) { return a.str() == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.str() + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.str()); }
    friend CString operator+(const CString& a, char b) { return CString(a.str() + b); }

private:
    struct Data {
        std::atomic<int> refs{1};
        std::string s;
    };

    static const std::string& EmptyString();
    // The bytes for writing: a copy of their own when they are shared.
    std::string& Own();
    void Assign(const char* p, size_t n);
    void Append(const char* p, size_t n);
    void Release() noexcept
    {
        if (m_p && m_p->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_p;
    }

    Data* m_p = nullptr;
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
