/*
 * Shows a single-byte/multibyte ANSI text read-only in a scroll area, turning bytes into Unicode
 * only for what is drawn, measured, copied or asked for by a reader. m_text holds the bytes and
 * m_lines indexes the line starts, and every position in the class is a byte offset into them.
 * Measure caches character widths in 1/64 pixel and leaves x marks along long lines; XOf, SeekX
 * and PosAtX start from those marks instead of the line start. The selection is the pair m_anchor
 * and m_cursor: SetSelection, MoveCursor and the mouse handlers change it, and SelectionChanged
 * passes it on to the X selection and to readers. The vertical bar counts lines; the horizontal
 * bar counts pixels.
 */
#include "readonlytextview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <climits>
#include <cstring>

#include "ansichars.h"
#include "readonlytextaccessible.h"

namespace qivui {
namespace {

// Space around the text, as Qt's text widgets leave it.
constexpr int kMargin = 4;

// Converts bytes [from, to); with breaksAsNewline each line break, however many bytes
// LineBreakBytes says it spans, becomes a single '\n' and the runs between breaks are converted
// separately.
QString ConvertRange(const char* text, size_t from, size_t to, bool breaksAsNewline)
{
    if (!breaksAsNewline)
        return AnsiToQString(text + from, to - from);
    QString out;
    size_t runStart = from;
    size_t i = from;
    while (i < to) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        out += AnsiToQString(text + runStart, i - runStart);
        out += QLatin1Char('\n');
        i += static_cast<size_t>(LineBreakBytes(text + i, to - i));
        runStart = i;
    }
    out += AnsiToQString(text + runStart, to - runStart);
    return out;
}

// What goes to the clipboard or the X selection: the bytes (shared with the
// view), converted only when a reader asks for the text.
class AnsiTextMime : public QMimeData {
public:
    AnsiTextMime(const CString& text, size_t from, size_t to) : m_text(text), m_from(from), m_to(to) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        // Only the two plain-text types are answered; any other type gets an empty QVariant.
        if (mimeType != QLatin1String("text/plain") && mimeType != QLatin1String("text/plain;charset=utf-8"))
            return QVariant();
        // Line breaks as Linux programs take them.
        QString text = ConvertRange(m_text.GetString(), m_from, m_to, true);
        // A reader asking for bytes gets UTF-8; otherwise the QString itself is returned.
        if (type.id() == QMetaType::QByteArray)
            return text.toUtf8();
        return text;
    }

private:
    CString m_text;
    size_t m_from;
    size_t m_to;
};

}  // namespace

ReadOnlyTextView::ReadOnlyTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The static local installs the accessibility factory once, on the first view constructed.
    static const bool accessible = (QAccessible::installFactory(&ReadOnlyTextAccessibleFactory), true);
    (void)accessible;
    // WS_HSCROLL and WS_VSCROLL: the bars are always there; the caller takes
    // away those the style lacks.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    // A read-only edit shows the dialog's background.
    QPalette p = palette();
    // Base takes the Window colour, and the viewport paints with Base.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    // The index is built over the empty text so Lines() and the measuring code have something
    // valid before SetText is called.
    m_lines.Build(m_text.GetString(), 0);
    Measure();
    UpdateScrollBars();
}

void ReadOnlyTextView::SetText(const CString& text)
{
    // The text is cut at its first NUL byte, e.g. "ab\0cd" is kept as "ab", so m_lines.Size()
    // never counts bytes past it.
    const void* zero = std::memchr(text.GetString(), 0, static_cast<size_t>(text.GetLength()));
    m_text = zero ? text.Left(static_cast<int>(static_cast<const char*>(zero) - text.GetString())) : text;
    m_lines.Build(m_text.GetString(), static_cast<size_t>(m_text.GetLength()));
    // Caret and anchor go back to the start and the vertical goal column is cleared, since old
    // positions may lie past the new text.
    m_anchor = m_cursor = 0;
    m_goalX = -1;
    Measure();
    UpdateScrollBars();
    // The scroll values are reset only after UpdateScrollBars has set the new ranges.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Readers learn of the new text from the caret; an event that carried
    // the text would carry all of it.
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent ev(this, 0);
        QAccessible::updateAccessibility(&ev);
    }
}

// to is clamped to the text size and from to to, so an out-of-range or reversed request yields a
// shorter or empty string.
QString ReadOnlyTextView::TextBetween(size_t from, size_t to, bool breaksAsNewline) const
{
    const size_t size = m_lines.Size();
    to = std::min(to, size);
    from = std::min(from, to);
    return ConvertRange(m_text.GetString(), from, to, breaksAsNewline);
}

/////////////////////////////////////////////////////////////////////////////
// Measuring

int64_t ReadOnlyTextView::Advance(size_t pos, int64_t x, size_t* next) const
{
    // Returns the width, in 1/64 pixel, of the character at pos when it starts at x, and sets
    // *next past its bytes. A tab reaches the next multiple of m_tabStop: with m_tabStop 5120 and
    // x 6000, (1 + 1) * 5120 - 6000 = 4240.
    const unsigned char* p = Bytes() + pos;
    if (*p == '\t') {
        *next = pos + 1;
        return (x / m_tabStop + 1) * m_tabStop - x;
    }
    int bytes = 1;
    // Bytes of 0x80 and above go through AnsiCharAt, which also gives the character's length in
    // bytes.
    char16_t c = *p < 0x80 ? *p : AnsiCharAt(p, m_lines.Size() - pos, &bytes);
    *next = pos + static_cast<size_t>(bytes);
    // One width per UTF-16 code unit, -1 until measured; each width is measured the first time it
    // is needed and kept until Measure resets the table.
    int32_t& a = m_advance[c];
    if (a < 0)
        a = static_cast<int32_t>(qRound(QFontMetricsF(font()).horizontalAdvance(QChar(c)) * 64));
    return a;
}

void ReadOnlyTextView::Measure()
{
    QFontMetricsF fm(font());
    // At least 1 pixel, because positions are divided by m_lineHeight.
    m_lineHeight = std::max(1, qRound(fm.height()));
    m_ascent = qRound(fm.ascent());
    // All cached widths are dropped, since they belong to the previous font.
    m_advance.assign(65536, -1);
    // 80 pixels, in 1/64 pixel units.
    m_tabStop = 80 * 64;

    // One pass over the text: the widest line, for the scroll range, and a
    // mark every few KiB of a long line, so that a position in it is found
    // without measuring from its start.
    m_xMarks.clear();
    m_widest = 0;
    const unsigned char* p = Bytes();
    const size_t n = m_lines.Size();
    size_t i = 0;
    size_t nextMark = kLongLine;
    int64_t x = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // Printable ASCII whose width is already cached and that lies before the next mark is
        // added directly; everything else, including the first sight of each character, goes
        // through Advance.
        if (c >= 0x20 && c < 0x80) {
            const int32_t a = m_advance[c];
            if (a >= 0 && i < nextMark) {
                x += a;
                ++i;
                continue;
            }
        }
        // A break ends the line: its width counts toward m_widest, x restarts at 0 and the next
        // mark is kLongLine bytes into the new line.
        if (c == '\r' || c == '\n') {
            m_widest = std::max(m_widest, x);
            i += static_cast<size_t>(LineBreakBytes(m_text.GetString() + i, n - i));
            x = 0;
            nextMark = i + kLongLine;
            continue;
        }
        // The mark goes at the first character start at or past nextMark, so every mark's pos is a
        // character start with its x.
        if (i >= nextMark) {
            m_xMarks.push_back({i, x});
            nextMark = i + kLongLine;
        }
        x += Advance(i, x, &i);
    }
    // The last line may have no break after it.
    m_widest = std::max(m_widest, x);
}

ReadOnlyTextView::XMark ReadOnlyTextView::MarkBefore(size_t lineStart, size_t pos) const
{
    // The last mark at or before pos, used only if it lies on pos's own line; otherwise measuring
    // starts at the line start with x 0.
    auto it = std::upper_bound(m_xMarks.begin(), m_xMarks.end(), pos,
                               [](size_t p, const XMark& m) { return p < m.pos; });
    if (it != m_xMarks.begin() && (it - 1)->pos >= lineStart)
        return *(it - 1);
    return {lineStart, 0};
}

int64_t ReadOnlyTextView::XOf(size_t pos) const
{
    const size_t start = m_lines.LineStart(m_lines.LineOf(pos));
    XMark mark = MarkBefore(start, pos);
    int64_t x = mark.x;
    for (size_t i = mark.pos; i < pos;)
        x += Advance(i, x, &i);
    return x;
}

// Returns the character start on the line from start to end whose span holds x, with that
// character's x, or the end of the line when x lies beyond the line.
ReadOnlyTextView::XMark ReadOnlyTextView::SeekX(size_t start, size_t end, int64_t x) const
{
    // The last mark of this line that lies before x.
    auto first = std::lower_bound(m_xMarks.begin(), m_xMarks.end(), start,
                                  [](const XMark& m, size_t p) { return m.pos < p; });
    // Marks within one line rise in both pos and x, so the upper_bound on x over just this line's
    // marks is valid.
    auto last = std::lower_bound(first, m_xMarks.end(), end, [](const XMark& m, size_t p) { return m.pos < p; });
    auto it = std::upper_bound(first, last, x, [](int64_t v, const XMark& m) { return v < m.x; });
    XMark at = it == first ? XMark{start, 0} : *(it - 1);
    while (at.pos < end) {
        size_t next = at.pos;
        const int64_t a = Advance(at.pos, at.x, &next);
        if (x < at.x + a)
            break;
        at.x += a;
        at.pos = next;
    }
    return at;
}

size_t ReadOnlyTextView::PosAtX(size_t line, int64_t x) const
{
    const size_t start = m_lines.LineStart(line);
    const size_t end = m_lines.LineEndFrom(start);
    XMark at = SeekX(start, end, x);
    if (at.pos >= end)
        return end;
    size_t next = at.pos;
    const int64_t a = Advance(at.pos, at.x, &next);
    // The nearer edge wins: a character at 640 that is 512 wide maps x 800 to its start (800 <
    // 896) and x 900 past it.
    return x < at.x + a / 2 ? at.pos : next;
}

int64_t ReadOnlyTextView::SpaceAdvance() const
{
    return qRound(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 64);
}

int ReadOnlyTextView::VisibleLines() const
{
    // Whole lines that fit below the top margin, never fewer than 1.
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

size_t ReadOnlyTextView::FirstLine() const
{
    return static_cast<size_t>(std::max(0, verticalScrollBar()->value()));
}

int64_t ReadOnlyTextView::ScrollX64() const
{
    return static_cast<int64_t>(horizontalScrollBar()->value()) * 64;
}

void ReadOnlyTextView::UpdateScrollBars()
{
    const int visible = VisibleLines();
    const size_t lines = m_lines.LineCount();
    // The last line may scroll up to the bottom of the view: 100 lines with 20 visible gives a
    // maximum of 80.
    const size_t vmax = lines > static_cast<size_t>(visible) ? lines - static_cast<size_t>(visible) : 0;
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<size_t>(vmax, INT_MAX)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);

    // Room for the caret behind the widest line.
    const int64_t width = (m_widest + 63) / 64 + 1 + 2 * kMargin;
    const int64_t hmax = std::max<int64_t>(0, width - viewport()->width());
    horizontalScrollBar()->setRange(0, static_cast<int>(std::min<int64_t>(hmax, INT_MAX)));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(20);
}

QRectF ReadOnlyTextView::CharRect(size_t pos) const
{
    const size_t line = m_lines.LineOf(pos);
    const size_t end = m_lines.LineEnd(line);
    const int64_t x = XOf(pos);
    size_t next = pos;
    // At the end of a line, where there is no character, the rectangle is a space wide.
    const int64_t a = pos < end ? Advance(pos, x, &next) : SpaceAdvance();
    const double top = kMargin + (static_cast<double>(line) - static_cast<double>(FirstLine())) * m_lineHeight;
    return QRectF(kMargin + static_cast<double>(x - ScrollX64()) / 64.0, top, a / 64.0, m_lineHeight);
}

size_t ReadOnlyTextView::PosAt(QPoint point) const
{
    // A point above the top margin counts as the row before the first, and the clamp below keeps
    // the line within the text.
    const long long row = point.y() < kMargin ? -1 : (point.y() - kMargin) / m_lineHeight;
    const long long line = std::clamp<long long>(static_cast<long long>(FirstLine()) + row, 0,
                                                 static_cast<long long>(m_lines.LineCount()) - 1);
    // Points left of the margin map to x 0 on the line.
    const int64_t x = std::max<int64_t>(0, static_cast<int64_t>(point.x() - kMargin) * 64 + ScrollX64());
    return PosAtX(static_cast<size_t>(line), x);
}

void ReadOnlyTextView::EnsureVisible(size_t pos)
{
    const size_t line = m_lines.LineOf(pos);
    const size_t first = FirstLine();
    const size_t visible = static_cast<size_t>(VisibleLines());
    // Scrolls only when the caret's line is outside the view, bringing it to the top or to the
    // bottom line.
    if (line < first)
        verticalScrollBar()->setValue(static_cast<int>(line));
    else if (line >= first + visible)
        verticalScrollBar()->setValue(static_cast<int>(line - visible + 1));

    const int64_t x = XOf(pos) / 64;
    const int64_t room = std::max(1, viewport()->width() - 2 * kMargin - 1);
    const int64_t sx = horizontalScrollBar()->value();
    // Scrolled by a third of the view when the caret leaves it, as the
    // platform's edit does.
    if (x < sx)
        horizontalScrollBar()->setValue(static_cast<int>(std::max<int64_t>(0, x - room / 3)));
    else if (x > sx + room)
        horizontalScrollBar()->setValue(static_cast<int>(std::min<int64_t>(x - room + room / 3, INT_MAX)));
}

/////////////////////////////////////////////////////////////////////////////
// Drawing

void ReadOnlyTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    painter.setFont(font());

    const int64_t sx = ScrollX64();
    const int64_t right = sx + static_cast<int64_t>(viewport()->width()) * 64;
    const size_t selStart = SelectionStart();
    const size_t selEnd = SelectionEnd();
    const QColor text = pal.color(QPalette::Text);
    const QColor highlight = pal.color(QPalette::Highlight);
    const QColor highlighted = pal.color(QPalette::HighlightedText);
    const size_t first = FirstLine();
    // Two lines past the whole lines VisibleLines counts, so a partly shown line at the bottom is
    // still drawn; the count is cut at the last line.
    const size_t last = std::min(m_lines.LineCount(), first + static_cast<size_t>(VisibleLines()) + 2);
    // The caret is drawn only while the view has focus; SIZE_MAX never equals a line number.
    const size_t caretLine = hasFocus() ? m_lines.LineOf(m_cursor) : SIZE_MAX;
    const unsigned char* bytes = Bytes();

    // Lines are walked with NextLineStart, so the index is searched only for the first one.
    size_t start = m_lines.LineStart(first);
    for (size_t line = first; line < last; ++line) {
        const size_t end = m_lines.LineEndFrom(start);
        const double top = kMargin + static_cast<double>(line - first) * m_lineHeight;
        const double baseline = top + m_ascent;

        // From the first character in sight; positions are taken relative
        // to the scrolled origin, so they stay small on any line.
        const XMark from = SeekX(start, end, sx);
        size_t i = from.pos;
        int64_t x = from.x;
        // Stops at the viewport's right edge; the rest of a long line is not measured.
        while (i < end && x < right) {
            size_t next = i;
            const int64_t a = Advance(i, x, &next);
            const double left = kMargin + static_cast<double>(x - sx) / 64.0;
            const bool selected = i >= selStart && i < selEnd;
            if (selected)
                painter.fillRect(QRectF(left, top, a / 64.0, m_lineHeight), highlight);
            // Control bytes such as tabs take room and selection colour but draw no glyph.
            if (bytes[i] >= 0x20) {
                int n = 1;
                const QChar c(bytes[i] < 0x80 ? char16_t(bytes[i]) : AnsiCharAt(bytes + i, m_lines.Size() - i, &n));
                painter.setPen(selected ? highlighted : text);
                painter.drawText(QPointF(left, baseline), QString(c));
            }
            x += a;
            i = next;
        }
        // A selected line break shows as a space's width of selection.
        if (end < m_lines.Size() && selStart <= end && selEnd > end && i >= end) {
            const double left = kMargin + static_cast<double>(x - sx) / 64.0;
            painter.fillRect(QRectF(left, top, SpaceAdvance() / 64.0, m_lineHeight), highlight);
        }
        if (line == caretLine) {
            const double cx = kMargin + static_cast<double>(XOf(m_cursor) - sx) / 64.0;
            painter.fillRect(QRectF(cx, top, 1, m_lineHeight), text);
        }
        start = m_lines.NextLineStart(start);
    }
}

void ReadOnlyTextView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The visible line count and the view width both feed the scroll ranges.
    UpdateScrollBars();
}

void ReadOnlyTextView::scrollContentsBy(int, int)
{
    // The bar values are read by paintEvent, so a repaint is all scrolling needs.
    viewport()->update();
}

void ReadOnlyTextView::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    // A new font invalidates the cached widths, the marks, the line height and the widest line.
    if (e->type() == QEvent::FontChange) {
        Measure();
        UpdateScrollBars();
    }
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange ||
        e->type() == QEvent::ActivationChange)
        viewport()->update();
}

/////////////////////////////////////////////////////////////////////////////
// Selection and the caret

void ReadOnlyTextView::SetSelection(size_t anchor, size_t cursor, bool byUser)
{
    // Both ends are clamped to the text and moved back to a character start, so a position never
    // falls inside a multibyte character.
    m_anchor = m_lines.CharStartAtOrBefore(std::min(anchor, m_lines.Size()));
    m_cursor = m_lines.CharStartAtOrBefore(std::min(cursor, m_lines.Size()));
    m_goalX = -1;
    viewport()->update();
    SelectionChanged(byUser);
}

void ReadOnlyTextView::SelectAll(bool byUser)
{
    SetSelection(0, m_lines.Size(), byUser);
}

void ReadOnlyTextView::Copy()
{
    // Nothing is copied without a selection; the clipboard gets the byte range, converted only
    // when read.
    if (HasSelection())
        QGuiApplication::clipboard()->setMimeData(new AnsiTextMime(m_text, SelectionStart(), SelectionEnd()));
}

void ReadOnlyTextView::SelectionChanged(bool byUser)
{
    // The X selection follows what the user selects.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only selections made by the user, and only where the platform has a selection clipboard.
    if (byUser && HasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(new AnsiTextMime(m_text, SelectionStart(), SelectionEnd()), QClipboard::Selection);
    if (QAccessible::isActive()) {
        // Readers count characters, so the byte positions are converted before both events are
        // sent.
        const int cursor = static_cast<int>(m_lines.CharsBefore(m_cursor));
        QAccessibleTextCursorEvent moved(this, cursor);
        QAccessible::updateAccessibility(&moved);
        QAccessibleTextSelectionEvent selection(this, static_cast<int>(m_lines.CharsBefore(SelectionStart())),
                                                static_cast<int>(m_lines.CharsBefore(SelectionEnd())));
        selection.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&selection);
    }
}

void ReadOnlyTextView::MoveCursor(size_t pos, bool keepAnchor, bool keepGoal)
{
    m_cursor = pos;
    if (!keepAnchor)
        m_anchor = pos;
    if (!keepGoal)
        m_goalX = -1;
    EnsureVisible(pos);
    viewport()->update();
    SelectionChanged(true);
}

// A line break is passed over whole.
size_t ReadOnlyTextView::PrevPos(size_t pos) const
{
    const size_t line = m_lines.LineOf(pos);
    // At a line start the step goes back over the whole break to the end of the previous line.
    if (pos == m_lines.LineStart(line))
        return line == 0 ? 0 : m_lines.LineEnd(line - 1);
    return m_lines.PrevChar(pos);
}

size_t ReadOnlyTextView::NextPos(size_t pos) const
{
    const size_t line = m_lines.LineOf(pos);
    // At a line end the step jumps the whole break to the next line's start, or to the end of the
    // text on the last line.
    if (pos >= m_lines.LineEnd(line))
        return line + 1 < m_lines.LineCount() ? m_lines.LineStart(line + 1) : m_lines.Size();
    return m_lines.NextChar(pos);
}

bool ReadOnlyTextView::IsWordCharAt(size_t pos) const
{
    if (pos >= m_lines.Size())
        return false;
    int n = 1;
    const QChar c(AnsiCharAt(Bytes() + pos, m_lines.Size() - pos, &n));
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

size_t ReadOnlyTextView::WordStart(size_t pos) const
{
    const size_t start = m_lines.LineStart(m_lines.LineOf(pos));
    while (pos > start && IsWordCharAt(m_lines.PrevChar(pos)))
        pos = m_lines.PrevChar(pos);
    return pos;
}

size_t ReadOnlyTextView::WordEnd(size_t pos) const
{
    const size_t end = m_lines.LineEnd(m_lines.LineOf(pos));
    while (pos < end && IsWordCharAt(pos))
        pos = m_lines.NextChar(pos);
    return pos;
}

void ReadOnlyTextView::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy) || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ControlModifier)) {
        Copy();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        SelectAll(true);
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const size_t line = m_lines.LineOf(m_cursor);
    size_t pos = m_cursor;
    switch (e->key()) {
    case Qt::Key_Left:
        // Left without Shift or Ctrl collapses a selection onto its start rather than moving from
        // the caret.
        if (!shift && HasSelection() && !ctrl)
            pos = SelectionStart();
        else if (ctrl) {
            pos = PrevPos(pos);
            // Ctrl+Left steps back over non-word characters and then to the start of the word
            // found.
            while (pos > 0 && !IsWordCharAt(pos))
                pos = PrevPos(pos);
            pos = WordStart(pos);
        } else
            pos = PrevPos(pos);
        break;
    case Qt::Key_Right:
        if (!shift && HasSelection() && !ctrl)
            pos = SelectionEnd();
        else if (ctrl) {
            pos = WordEnd(pos);
            // Ctrl+Right leaves the current word and then skips to the start of the next word
            // character, crossing line breaks.
            while (pos < m_lines.Size() && !IsWordCharAt(pos))
                pos = NextPos(pos);
        } else
            pos = NextPos(pos);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const size_t page = static_cast<size_t>(VisibleLines());
        const size_t step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ? 1 : page;
        const bool down = e->key() == Qt::Key_Down || e->key() == Qt::Key_PageDown;
        const size_t target = down ? std::min(m_lines.LineCount() - 1, line + step) : line - std::min(line, step);
        // The goal column survives a row of vertical moves, so passing a short line returns to the
        // same x on longer ones.
        const int64_t goal = m_goalX >= 0 ? m_goalX : XOf(m_cursor);
        if (step == page) {
            const int value = verticalScrollBar()->value();
            // Page keys also scroll the view by a page; the scroll bar keeps the value within its
            // range.
            verticalScrollBar()->setValue(down ? value + static_cast<int>(page) : value - static_cast<int>(page));
        }
        MoveCursor(PosAtX(target, goal), shift, true);
        // Set after MoveCursor, because MoveCursor with keepGoal leaves the old m_goalX, which may
        // still be -1.
        m_goalX = goal;
        return;
    }
    case Qt::Key_Home:
        pos = ctrl ? 0 : m_lines.LineStart(line);
        break;
    case Qt::Key_End:
        pos = ctrl ? m_lines.Size() : m_lines.LineEnd(line);
        break;
    default:
        // Typing changes nothing here; Tab and the dialog's keys go on.
        e->ignore();
        return;
    }
    MoveCursor(pos, shift);
}

void ReadOnlyTextView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // Shift+click extends the selection from the existing anchor.
    MoveCursor(PosAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    m_dragging = true;
}

void ReadOnlyTextView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragging || !(e->buttons() & Qt::LeftButton))
        return;
    const size_t pos = PosAt(e->position().toPoint());
    if (pos == m_cursor)
        return;
    // While dragging only the caret moves and the anchor stays at the press; SelectionChanged
    // waits for the release.
    m_cursor = pos;
    EnsureVisible(pos);
    viewport()->update();
}

void ReadOnlyTextView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        SelectionChanged(true);
    }
}

void ReadOnlyTextView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const size_t pos = PosAt(e->position().toPoint());
    // Selects the word around the point; between non-word characters both ends are the point and
    // the selection is empty.
    m_anchor = WordStart(pos);
    m_cursor = WordEnd(pos);
    m_dragging = false;
    viewport()->update();
    SelectionChanged(true);
}

void ReadOnlyTextView::contextMenuEvent(QContextMenuEvent* e)
{
    // What Qt's read-only text widgets offer.
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Copy\t") + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(HasSelection());
    QObject::connect(copy, &QAction::triggered, this, [this] { Copy(); });
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Select All\t") +
                                  QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
    all->setObjectName(QStringLiteral("select-all"));
    // Select All is offered whenever there is any text, even with everything already selected.
    all->setEnabled(!m_text.IsEmpty());
    QObject::connect(all, &QAction::triggered, this, [this] { SelectAll(true); });
    menu.exec(e->globalPos());
}

// The dialog manager selects an edit's whole text when it tabs into it.
void ReadOnlyTextView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // Only Tab and Shift+Tab select everything; a click or other focus change keeps the selection.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        SelectAll();
    viewport()->update();
}

void ReadOnlyTextView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

/////////////////////////////////////////////////////////////////////////////

bool SetReadOnlyViewText(QWidget* widget, const CString& text)
{
    // Returns false when the widget is not a ReadOnlyTextView, and the text is left unset.
    auto* view = dynamic_cast<ReadOnlyTextView*>(widget);
    if (view)
        view->SetText(text);
    return view != nullptr;
}

bool ReadOnlyViewText(QWidget* widget, CString& text)
{
    auto* view = dynamic_cast<ReadOnlyTextView*>(widget);
    if (view)
        text = view->Text();
    return view != nullptr;
}

}  // namespace qivui
