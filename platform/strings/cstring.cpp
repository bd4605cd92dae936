/*
 * Implements a copy-on-write string: an object points at a shared block (m_p) holding a reference
 * count and a std::string, and having no block at all stands for the empty string. Every method
 * that changes the text first calls Own(), which gives this object a block of its own, so copies
 * that share a block never see each other's edits. Format, AppendFormat and Replace build their
 * new text apart and then store it with one assignment or swap.
 */
#include <afxstr.h>
#include <stdexcept>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

const std::string& CString::EmptyString()
{
    // A function-local static is built on first use and can be returned by reference to any
    // caller.
    static const std::string empty;
    return empty;
}

CString::CString(char ch, int nRepeat)
{
    // A zero or negative count leaves m_p null, the empty state, rather than making a block.
    if (nRepeat > 0)
        Own().assign(static_cast<size_t>(nRepeat), ch);
}

CString::CString(std::string&& s)
{
    // An empty source makes no block; otherwise the new block takes s's buffer by swap, without
    // copying its bytes.
    if (!s.empty())
        Own().swap(s);
}

// Returns the text for writing, making this object its only holder first: with no block it makes
// an empty one; with a block whose count is not 1 it copies the text into a new block and drops
// its reference to the old one.
std::string& CString::Own()
{
    if (!m_p) {
        m_p = new Data;
    } else if (m_p->refs.load(std::memory_order_acquire) != 1) {
        Data* own = new Data;
        // The copy is taken before Release, since releasing first could free the bytes being
        // copied.
        own->s = m_p->s;
        Release();
        m_p = own;
    }
    return m_p->s;
}

void CString::Assign(const char* p, size_t n)
{
    // A length of 0 empties the string rather than storing a zero-length block, which keeps empty
    // in its null-block form.
    if (n == 0) {
        Empty();
        return;
    }
    // A sole holder overwrites its own string in place and reuses its capacity.
    if (m_p && m_p->refs.load(std::memory_order_acquire) == 1) {
        m_p->s.assign(p, n);
        return;
    }
    // p may point into the shared bytes, which stay alive until the old
    // reference goes.
    Data* own = new Data;
    own->s.assign(p, n);
    Release();
    m_p = own;
}

void CString::SetAt(int i, char ch)
{
    // Only an existing character can be set: i must lie in [0, size). The bound is checked on the
    // shared text before Own(), so a bad index costs no copy.
    if (i < 0 || static_cast<size_t>(i) >= str().size())
        throw std::out_of_range("CString::SetAt");
    Own()[static_cast<size_t>(i)] = ch;
}

void CString::FormatV(const char* pszFormat, va_list args)
{
    // One pass into a buffer that grows as needed: measuring first with
    // vsnprintf(nullptr, 0, ...) costs glibc far more than the copy when an
    // argument is long (chunks of a reply are formatted with "%s").
    char* p = nullptr;
    // A null format formats as the empty string. On failure (negative n) p is not used and the
    // string is emptied.
    int n = vasprintf(&p, pszFormat ? pszFormat : "", args);
    if (n < 0) {
        Empty();
        return;
    }
    Assign(p, static_cast<size_t>(n));
    // vasprintf allocated p with malloc, so it is released with free once Assign has copied it.
    std::free(p);
}

void CString::Append(const char* p, size_t n)
{
    // Grow by half again, not by double (std::string's rule): a long text
    // built by appending (a server's reply) then holds less unused memory.
    if (n == 0)
        return;
    // Own() comes before the capacity test, so the test looks at this object's private string and
    // not a shared one.
    std::string& s = Own();
    const size_t need = s.size() + n;
    if (need <= s.capacity()) {
        s.append(p, n);
        return;
    }
    std::string grown;
    // Example: at capacity 100 holding 100 chars, appending 10 needs 110 but reserves max(110,
    // 150) = 150; appending 80 instead needs 180, which exceeds 150 and is reserved as is.
    grown.reserve(std::max(need, s.capacity() + s.capacity() / 2));
    grown.append(s).append(p, n);
    s.swap(grown);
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
    // The text is formatted into a separate CString and then appended, so an argument pointing
    // into this string is read before this string changes.
    CString tail;
    va_list args;
    va_start(args, pszFormat);
    tail.FormatV(pszFormat, args);
    va_end(args);
    *this += tail;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    // A null or empty pattern replaces nothing and returns 0; a null replacement deletes each
    // match.
    if (!pszOld || !*pszOld)
        return 0;
    const std::string from(pszOld);
    const std::string to(pszNew ? pszNew : "");
    // Scan once, left to right; replaced text is never rescanned. The hits
    // are counted first so that the result is allocated once, at its size.
    const std::string& cur = str();
    size_t hits = 0;
    // Matches do not overlap, because the next search starts after the whole match. Example: "aa"
    // in "aaaa" gives 2 hits, at 0 and 2.
    for (size_t at = cur.find(from); at != std::string::npos; at = cur.find(from, at + from.size()))
        ++hits;
    if (hits == 0)
        return 0;
    std::string out;
    // The reserved size is exact. Example: replacing "-" with "::" in "a-b-c" gives 5 - 2*1 + 2*2
    // = 7 chars, "a::b::c".
    out.reserve(cur.size() - hits * from.size() + hits * to.size());
    size_t pos = 0;
    for (size_t i = 0; i < hits; ++i) {
        // This pass repeats the counting pass's searches from the same positions, so it finds
        // exactly the hits counted.
        size_t hit = cur.find(from, pos);
        out.append(cur, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(cur, pos, std::string::npos);
    *this = CString(std::move(out));
    return static_cast<int>(hits);
}

int CString::Replace(char chOld, char chNew)
{
    // Checking first spares the Own() copy of a shared block when the character does not occur.
    if (str().find(chOld) == std::string::npos)
        return 0;
    int count = 0;
    for (char& c : Own()) {
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Find(const char* pszSub, int iStart) const
{
    // iStart may equal the length, where only an empty pattern is found. A negative start, a start
    // beyond the length or a null pattern gives -1.
    if (!pszSub || iStart < 0 || static_cast<size_t>(iStart) > str().size())
        return -1;
    size_t hit = str().find(pszSub, static_cast<size_t>(iStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(char ch, int iStart) const
{
    if (iStart < 0 || static_cast<size_t>(iStart) > str().size())
        return -1;
    size_t hit = str().find(ch, static_cast<size_t>(iStart));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    // A negative count becomes 0, and substr clamps a count past the end, so Left(99) of "abc" is
    // "abc".
    return CString(str().substr(0, static_cast<size_t>(nCount)));
}

CString CString::Mid(int iFirst) const
{
    return Mid(iFirst, GetLength());
}

CString CString::Mid(int iFirst, int nCount) const
{
    if (iFirst < 0)
        iFirst = 0;
    // A start at or past the end, or a negative count, gives an empty string. substr clamps a long
    // count, so Mid(1, 99) of "abc" is "bc".
    if (nCount < 0 || static_cast<size_t>(iFirst) >= str().size())
        return CString();
    return CString(str().substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    size_t n = static_cast<size_t>(nCount);
    // A count covering the whole text returns the whole string rather than a substring.
    if (n >= str().size())
        return *this;
    // Example: Right(2) of "hello" takes substr(3), which is "lo".
    return CString(str().substr(str().size() - n));
}

int CString::Compare(const char* psz) const
{
    // A null argument compares as the empty string, and the sign of the result follows strcmp.
    return std::strcmp(str().c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const
{
    // A null argument compares as the empty string; strcasecmp ignores ASCII case.
    return strcasecmp(str().c_str(), psz ? psz : "");
}

// Gives writable access to this object's private string, grown to at least nMinBufLength chars
// (added ones are zero bytes). After writing through the pointer, the caller calls ReleaseBuffer
// to set the final length.
char* CString::GetBuffer(int nMinBufLength)
{
    std::string& s = Own();
    if (nMinBufLength > GetLength())
        s.resize(static_cast<size_t>(nMinBufLength));
    return &s[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    std::string& s = Own();
    // A negative length keeps the text up to its first zero byte: after "ab" is written into a
    // 10-char buffer, the string becomes "ab".
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(s.c_str()));
    s.resize(static_cast<size_t>(nNewLength));
}

void CStringArray::RemoveAt(INT_PTR i, INT_PTR nCount)
{
    // An out-of-range start or a non-positive count does nothing. A range that runs past the end
    // is cut at GetSize(): with size 5, RemoveAt(3, 10) erases items 3 and 4.
    if (i < 0 || nCount <= 0 || i >= GetSize())
        return;
    INT_PTR end = i + nCount > GetSize() ? GetSize() : i + nCount;
    m_items.erase(m_items.begin() + i, m_items.begin() + end);
}
