// The read-only multi-line edit (ES_MULTILINE | ES_READONLY): a view of its
// own over the code page 936 bytes of its window text, since Qt's text
// widgets cannot show a reply of the size the program allows (16 MiB, 32 MiB
// after the line-feed rule) in time or memory: they lay out every line, and
// their raster positions overflow on a line of that length.
//
// The bytes are kept once (a CString shares them with the member they came
// from, and reading the window text back is a copy of that CString); only
// what is drawn or asked for is converted. Lines are laid out only where they
// are in sight, and each is drawn from an origin near the visible part.
#pragma once

#include <afxstr.h>

#include <QAbstractScrollArea>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "textlines.h"

namespace qivui {

class ReadOnlyTextView : public QAbstractScrollArea {
public:
    explicit ReadOnlyTextView(QWidget* parent);

    // Up to the first zero byte, as a window text goes.
    void SetText(const CString& text);
    const CString& Text() const { return m_text; }
    const TextLines& Lines() const { return m_lines; }
    // The text of a byte range, converted; line breaks as "\n" when asked.
    QString TextBetween(size_t from, size_t to, bool breaksAsNewline = false) const;

    size_t Anchor() const { return m_anchor; }
    size_t Cursor() const { return m_cursor; }
    size_t SelectionStart() const { return std::min(m_anchor, m_cursor); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_cursor); }
    bool HasSelection() const { return m_anchor != m_cursor; }
    // byUser: the operator's own selection, which the X selection follows.
    void SetSelection(size_t anchor, size_t cursor, bool byUser = false);
    void SelectAll(bool byUser = false);
    // The selection to the clipboard; its text is made only when asked for.
    void Copy();

    // Where the character at pos is drawn, in viewport coordinates.
    QRectF CharRect(size_t pos) const;
    // The character boundary nearest to a point of the viewport.
    size_t PosAt(QPoint point) const;
    void EnsureVisible(size_t pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Positions within a line are in 1/64 pixel from the line's start.
    struct XMark {
        size_t pos;
        int64_t x;
    };
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_text.GetString()); }
    // Advance of the character at pos that starts at x; *next: past it.
    int64_t Advance(size_t pos, int64_t x, size_t* next) const;
    // The nearest known position at or before pos on the line that starts
    // at lineStart.
    XMark MarkBefore(size_t lineStart, size_t pos) const;
    int64_t XOf(size_t pos) const;
    // The character of the line [start, end) under x, with its x; end when
    // x lies behind the line.
    XMark SeekX(size_t start, size_t end, int64_t x) const;
    int64_t SpaceAdvance() const;
    size_t PosAtX(size_t line, int64_t x) const;
    void Measure();
    void UpdateScrollBars();
    int VisibleLines() const;
    size_t FirstLine() const;
    int64_t ScrollX64() const;

    void MoveCursor(size_t pos, bool keepAnchor, bool keepGoal = false);
    size_t PrevPos(size_t pos) const;
    size_t NextPos(size_t pos) const;
    size_t WordStart(size_t pos) const;
    size_t WordEnd(size_t pos) const;
    bool IsWordCharAt(size_t pos) const;
    void SelectionChanged(bool byUser);

    CString m_text;
    TextLines m_lines;
    std::vector<XMark> m_xMarks;
    mutable std::vector<int32_t> m_advance;
    int64_t m_widest = 0;
    int m_lineHeight = 1;
    int m_ascent = 0;
    int64_t m_tabStop = 80 * 64;
    size_t m_anchor = 0;
    size_t m_cursor = 0;
    int64_t m_goalX = -1;
    bool m_dragging = false;
};

// Window texts of a read-only multi-line edit, as the bytes it holds. False
// when the widget is none.
bool SetReadOnlyViewText(QWidget* widget, const CString& text);
bool ReadOnlyViewText(QWidget* widget, CString& text);

}  // namespace qivui
