// Where the lines and characters of a text of code page 936 bytes are,
// without a record per line: a reply of 32 MiB may hold 16 million lines.
// Every 64th line start and a mark at least every 4 KiB of text are kept;
// the rest is found by reading forward from the nearest of them.
//
// A line ends at CR CR LF, CR LF, a lone CR or a lone LF, each one break:
// the line-feed rule of replies turns a server's CR LF into CR CR LF, which
// the platform's edit shows as one line break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qivui {

// Bytes of the line break at p (0 when none starts there); left > 0.
int LineBreakBytes(const char* p, size_t left);

class TextLines {
public:
    // text must stay alive and unchanged while the index is used.
    void Build(const char* text, size_t size);

    size_t Size() const { return m_size; }
    size_t LineCount() const { return m_lineCount; }
    size_t LineStart(size_t line) const;
    // Where the line's break starts, or the end of the text.
    size_t LineEnd(size_t line) const;
    size_t LineOf(size_t pos) const;
    // From a line's start: where its break starts (or the text ends), and
    // where the next line starts.
    size_t LineEndFrom(size_t start) const;
    size_t NextLineStart(size_t start) const;

    // Characters before byte pos (a character boundary), and the reverse.
    // A line break counts one character a byte, as the text reads.
    size_t CharsBefore(size_t pos) const;
    size_t CharCount() const { return m_charCount; }
    size_t PosOfChar(size_t chars) const;
    // The character boundary at or before pos.
    size_t CharStartAtOrBefore(size_t pos) const;
    size_t NextChar(size_t pos) const;
    size_t PrevChar(size_t pos) const;

private:
    struct LineMark {
        size_t line;
        size_t pos;
    };
    struct CharMark {
        size_t pos;
        size_t chars;
    };
    struct LongLine {
        size_t start;
        size_t end;
    };
    const CharMark& MarkAtOrBefore(size_t pos) const;

    const char* m_text = nullptr;
    size_t m_size = 0;
    size_t m_lineCount = 1;
    size_t m_charCount = 0;
    std::vector<LineMark> m_lineMarks;
    std::vector<CharMark> m_charMarks;
    std::vector<LongLine> m_longLines;
};

// Lines longer than this are listed with their ends, and their text carries
// marks of their own.
constexpr size_t kLongLine = 4096;

}  // namespace qivui
