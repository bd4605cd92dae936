/*
 * Builds a sparse index over a text of code page 936 bytes and answers line and character
 * questions by reading forward from the nearest kept mark. Build records a line mark at every 64th
 * line start, character marks at those line starts and every kLongLine bytes inside a line, and
 * the start and end of each line longer than kLongLine. Every query needs Build first and reads
 * the caller's bytes, which Build does not copy.
 */
#include "textlines.h"

#include <algorithm>

#include "ansichars.h"

namespace qivui {
namespace {

constexpr size_t kLineStride = 64;

bool IsBreakByte(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

int LineBreakBytes(const char* p, size_t left)
{
    if (p[0] == '\n')
        return 1;
    if (p[0] != '\r')
        return 0;
    // CR LF is tried before CR CR LF. For "\r\r\n", p[1] is not LF, so the three-byte test gives
    // 3. A lone "\r\r" gives 1 twice, which makes two breaks.
    if (left >= 2 && p[1] == '\n')
        return 2;
    if (left >= 3 && p[1] == '\r' && p[2] == '\n')
        return 3;
    return 1;
}

void TextLines::Build(const char* text, size_t size)
{
    m_text = text;
    m_size = size;
    m_lineMarks.clear();
    m_charMarks.clear();
    m_longLines.clear();

    const auto* u = reinterpret_cast<const unsigned char*>(text);
    size_t line = 0;
    size_t lineStart = 0;
    size_t chars = 0;
    size_t lastMark = 0;
    // A mark at position 0 means every later search finds a mark at or before its target.
    m_lineMarks.push_back({0, 0});
    m_charMarks.push_back({0, 0});
    size_t i = 0;
    for (;;) {
        // One line: characters up to its break or the end.
        while (i < size && !IsBreakByte(text[i])) {
            // Inside a long line, a character mark is kept every 4 KiB or so. Character lookups
            // then read forward about that far at most.
            if (i - lastMark >= kLongLine) {
                m_charMarks.push_back({i, chars});
                lastMark = i;
            }
            // A byte below 0x80 is one character; any other byte takes the length AnsiCharBytes
            // gives for the character it starts.
            i += u[i] < 0x80 ? 1 : static_cast<size_t>(AnsiCharBytes(u + i, size - i));
            ++chars;
        }
        const size_t end = std::min(i, size);
        // Lines are met in order, so m_longLines stays sorted by start, as the search in
        // LineEndFrom needs. Example: a 5000-byte line at 100 is listed as {100, 5100}.
        if (end - lineStart > kLongLine)
            m_longLines.push_back({lineStart, end});
        if (i >= size)
            break;
        const int br = LineBreakBytes(text + i, size - i);
        i += static_cast<size_t>(br);
        // A break counts one character per byte, so CR CR LF adds three characters but only one
        // line.
        chars += static_cast<size_t>(br);
        ++line;
        lineStart = i;
        if (line % kLineStride == 0) {
            m_lineMarks.push_back({line, i});
            if (i != m_charMarks.back().pos) {
                m_charMarks.push_back({i, chars});
                lastMark = i;
            }
        }
    }
    // The line count is breaks plus one, so empty text has one line and a final break leaves an
    // empty last line.
    m_lineCount = line + 1;
    m_charCount = chars;
}

size_t TextLines::LineEndFrom(size_t start) const
{
    auto it = std::lower_bound(m_longLines.begin(), m_longLines.end(), start,
                               [](const LongLine& l, size_t pos) { return l.start < pos; });
    // Only a listed line that starts exactly here is taken from the list. Any other start is
    // scanned byte by byte, and an unlisted line is at most kLongLine bytes.
    if (it != m_longLines.end() && it->start == start)
        return it->end;
    size_t i = start;
    while (i < m_size && !IsBreakByte(m_text[i]))
        ++i;
    return i;
}

size_t TextLines::NextLineStart(size_t start) const
{
    size_t end = LineEndFrom(start);
    // On the last line this is m_size, the end of the text.
    return end >= m_size ? m_size : end + static_cast<size_t>(LineBreakBytes(m_text + end, m_size - end));
}

size_t TextLines::LineStart(size_t line) const
{
    // A line past the end is clamped to the last line.
    if (line >= m_lineCount)
        line = m_lineCount - 1;
    const LineMark& mark = m_lineMarks[line / kLineStride];
    size_t pos = mark.pos;
    for (size_t l = mark.line; l < line; ++l)
        pos = NextLineStart(pos);
    return pos;
}

size_t TextLines::LineEnd(size_t line) const
{
    return LineEndFrom(LineStart(line));
}

size_t TextLines::LineOf(size_t pos) const
{
    auto it = std::upper_bound(m_lineMarks.begin(), m_lineMarks.end(), pos,
                               [](size_t p, const LineMark& m) { return p < m.pos; });
    // This is safe because the first mark's pos is 0, at or before any pos.
    --it;
    size_t line = it->line;
    size_t start = it->pos;
    // The loop stops on the last line, so a pos at or past the end belongs to the last line.
    while (line + 1 < m_lineCount) {
        size_t next = NextLineStart(start);
        if (next > pos)
            break;
        start = next;
        ++line;
    }
    return line;
}

const TextLines::CharMark& TextLines::MarkAtOrBefore(size_t pos) const
{
    auto it = std::upper_bound(m_charMarks.begin(), m_charMarks.end(), pos,
                               [](size_t p, const CharMark& m) { return p < m.pos; });
    return *(it - 1);
}

size_t TextLines::CharsBefore(size_t pos) const
{
    pos = std::min(pos, m_size);
    const CharMark& mark = MarkAtOrBefore(pos);
    size_t i = mark.pos;
    size_t chars = mark.chars;
    // pos must be a boundary; otherwise the last step passes it and counts a partial character.
    while (i < pos) {
        i = NextChar(i);
        ++chars;
    }
    return chars;
}

size_t TextLines::PosOfChar(size_t chars) const
{
    // Any count at or past the end maps to the end of the text.
    if (chars >= m_charCount)
        return m_size;
    auto it = std::upper_bound(m_charMarks.begin(), m_charMarks.end(), chars,
                               [](size_t c, const CharMark& m) { return c < m.chars; });
    --it;
    size_t i = it->pos;
    for (size_t c = it->chars; c < chars; ++c)
        i = NextChar(i);
    return i;
}

size_t TextLines::NextChar(size_t pos) const
{
    // Past the end it stays at m_size, so the forward walks end there.
    if (pos >= m_size)
        return m_size;
    const auto* u = reinterpret_cast<const unsigned char*>(m_text);
    return pos + static_cast<size_t>(AnsiCharBytes(u + pos, m_size - pos));
}

size_t TextLines::CharStartAtOrBefore(size_t pos) const
{
    if (pos >= m_size)
        return m_size;
    size_t i = MarkAtOrBefore(pos).pos;
    for (;;) {
        size_t next = NextChar(i);
        // A pos inside a double-byte character gives its lead byte. Example: a character at 10 of
        // two bytes, pos 11: NextChar(10) is 12, which is past 11, so the result is 10.
        if (next > pos)
            return i;
        i = next;
    }
}

size_t TextLines::PrevChar(size_t pos) const
{
    if (pos == 0)
        return 0;
    // The character holding the byte before pos. Example: pos 12 after a two-byte character at 10
    // gives 10.
    return CharStartAtOrBefore(pos - 1);
}

}  // namespace qivui
