#include <afxstr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

void CString::FormatV(const char* pszFormat, va_list args)
{
    // One pass into a buffer that grows as needed: measuring first with
    // vsnprintf(nullptr, 0, ...) costs glibc far more than the copy when an
    // argument is long (chunks of a reply are formatted with "%s").
    char* p = nullptr;
    int n = vasprintf(&p, pszFormat ? pszFormat : "", args);
    if (n < 0) {
        m_s.clear();
        return;
    }
    m_s.assign(p, static_cast<size_t>(n));
    std::free(p);
}

void CString::Append(const char* p, size_t n)
{
    // Grow by half again, not by double (std::string's rule): a long text
    // built by appending (a server's reply) then holds less unused memory.
    const size_t need = m_s.size() + n;
    if (need <= m_s.capacity()) {
        m_s.append(p, n);
        return;
    }
    std::string grown;
    grown.reserve(std::max(need, m_s.capacity() + m_s.capacity() / 2));
    grown.append(m_s).append(p, n);
    m_s.swap(grown);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(const char* pszFormat, ...)
{
    CString tail;
    va_list args;
    va_start(args, pszFormat);
    tail.FormatV(pszFormat, args);
    va_end(args);
    m_s += tail.m_s;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    const std::string from(pszOld);
    const std::string to(pszNew ? pszNew : "");
    // Scan once, left to right; replaced text is never rescanned. The hits
    // are counted first so that the result is allocated once, at its size.
    size_t hits = 0;
    for (size_t at = m_s.find(from); at != std::string::npos; at = m_s.find(from, at + from.size()))
        ++hits;
    if (hits == 0)
        return 0;
    std::string out;
    out.reserve(m_s.size() - hits * from.size() + hits * to.size());
    size_t pos = 0;
    for (size_t i = 0; i < hits; ++i) {
        size_t hit = m_s.find(from, pos);
        out.append(m_s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(m_s, pos, std::string::npos);
    m_s.swap(out);
    return static_cast<int>(hits);
}

int CString::Replace(char chOld, char chNew)
{
    int count = 0;
    for (char& c : m_s) {
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Find(const char* pszSub, int iStart) const
{
    if (!pszSub || iStart < 0 || static_cast<size_t>(iStart) > m_s.size())
        return -1;
    size_t hit = m_s.find(pszSub, static_cast<size_t>(iStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(char ch, int iStart) const
{
    if (iStart < 0 || static_cast<size_t>(iStart) > m_s.size())
        return -1;
    size_t hit = m_s.find(ch, static_cast<size_t>(iStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    return CString(m_s.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Mid(int iFirst) const
{
    return Mid(iFirst, GetLength());
}

CString CString::Mid(int iFirst, int nCount) const
{
    if (iFirst < 0)
        iFirst = 0;
    if (nCount < 0 || static_cast<size_t>(iFirst) >= m_s.size())
        return CString();
    return CString(m_s.substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    size_t n = static_cast<size_t>(nCount);
    if (n >= m_s.size())
        return *this;
    return CString(m_s.substr(m_s.size() - n));
}

int CString::Compare(const char* psz) const
{
    return std::strcmp(m_s.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const
{
    return strcasecmp(m_s.c_str(), psz ? psz : "");
}

char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_s.resize(static_cast<size_t>(nMinBufLength));
    return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_s.c_str()));
    m_s.resize(static_cast<size_t>(nNewLength));
}

void CStringArray::RemoveAt(INT_PTR i, INT_PTR nCount)
{
    if (i < 0 || nCount <= 0 || i >= GetSize())
        return;
    INT_PTR end = i + nCount > GetSize() ? GetSize() : i + nCount;
    m_items.erase(m_items.begin() + i, m_items.begin() + end);
}
