/*
 * Exposes a ReadOnlyTextView to Qt's accessibility layer, answering the text interface's questions
 * in character offsets. Each request is turned into byte positions through the view's line index:
 * Chars maps a byte position to the count of characters before it, and Pos maps back. Boundary
 * works out the unit of text (character, word, line or everything) around an offset; textAtOffset
 * reads that unit, and textBeforeOffset and textAfterOffset step one position past its edges and
 * ask again. Selection and caret calls go straight to the view's SetSelection, so the view keeps
 * the only copy of that state.
 */
#include "readonlytextaccessible.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "readonlytextview.h"

namespace qivui {
namespace {

// Readers ask for the words around the caret; this many characters either
// side are looked at, not the whole line.
constexpr size_t kWordReach = 256;

class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // Reported with the editable-text role; state() then adds readOnly, so readers treat it as an
    // edit that cannot be typed into.
    explicit ReadOnlyTextAccessible(ReadOnlyTextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the text interface is added here; every other interface is whatever
        // QAccessibleWidget gives.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The view has at most one selection, so any index other than 0, or an empty selection,
        // leaves both offsets at 0.
        if (selectionIndex != 0 || !View()->HasSelection())
            return;
        *startOffset = Chars(View()->SelectionStart());
        *endOffset = Chars(View()->SelectionEnd());
    }
    int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Removing the selection collapses it onto the caret rather than moving the caret.
        if (selectionIndex == 0)
            View()->SetSelection(View()->Cursor(), View()->Cursor());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            View()->SetSelection(Pos(startOffset), Pos(endOffset));
    }
    int cursorPosition() const override { return Chars(View()->Cursor()); }
    void setCursorPosition(int position) override { View()->SetSelection(Pos(position), Pos(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        return View()->TextBetween(Pos(startOffset), Pos(endOffset));
    }
    int characterCount() const override { return static_cast<int>(View()->Lines().CharCount()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = View()->CharRect(Pos(offset)).toAlignedRect();
        return QRect(View()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Chars(View()->PosAt(View()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int) override { View()->EnsureVisible(Pos(startIndex)); }
    // No formatting is reported: a single run from 0 to the text's length, or to offset when that
    // lies past the end.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(characterCount(), offset);
        return QString();
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        int s = 0, e = 0;
        Boundary(offset, type, &s, &e);
        // A unit starting at 0 has nothing before it; otherwise the unit holding the character
        // just before the start is the previous one.
        if (s <= 0)
            return Empty(start, end);
        return textAtOffset(s - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        int s = 0, e = 0;
        Boundary(offset, type, &s, &e);
        // e at or past the end means no unit follows; e not beyond offset happens when offset was
        // clamped back to the length, and is answered the same way.
        if (e >= characterCount() || e <= offset)
            return Empty(start, end);
        return textAtOffset(e, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        Boundary(offset, type, start, end);
        return text(*start, *end);
    }

private:
    ReadOnlyTextView* View() const { return static_cast<ReadOnlyTextView*>(widget()); }
    int Chars(size_t pos) const { return static_cast<int>(View()->Lines().CharsBefore(pos)); }
    // Negative offsets are treated as 0 before they are mapped to a byte position.
    size_t Pos(int chars) const { return View()->Lines().PosOfChar(static_cast<size_t>(std::max(0, chars))); }
    static QString Empty(int* start, int* end)
    {
        *start = *end = -1;
        return QString();
    }

    // The unit of text around offset, in characters.
    void Boundary(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
    {
        const TextLines& lines = View()->Lines();
        const int count = characterCount();
        // Offsets past the end clamp to the length, so asking beyond the text reads its last unit
        // or nothing.
        offset = std::clamp(offset, 0, count);
        const size_t pos = Pos(offset);
        switch (type) {
        case QAccessible::CharBoundary:
            *start = offset;
            *end = std::min(offset + 1, count);
            return;
        case QAccessible::NoBoundary:
            *start = 0;
            *end = count;
            return;
        case QAccessible::WordBoundary: {
            const size_t line = lines.LineOf(pos);
            const size_t lineStart = lines.LineStart(line);
            const size_t lineEnd = lines.LineEnd(line);
            // Only a window of kWordReach characters either side, cut at the line's ends, is
            // converted. Example: line starting at character 100, offset 500, so from = max(100,
            // 244) = 244 and to = min(line end, 756).
            const int from = Chars(lineStart) > offset - static_cast<int>(kWordReach) ? Chars(lineStart)
                                                                                    : offset - static_cast<int>(kWordReach);
            const int to = std::min(Chars(lineEnd), offset + static_cast<int>(kWordReach));
            const QString around = text(from, to);
            // s is offset's index inside around; it moves back over word characters and e moves
            // forward over them and then over trailing blanks.
            int s = offset - from;
            int e = s;
            auto isWord = [&](int i) { return around.at(i).isLetterOrNumber() || around.at(i) == QLatin1Char('_'); };
            while (s > 0 && isWord(s - 1))
                --s;
            while (e < around.size() && isWord(e))
                ++e;
            // A word takes the blanks behind it.
            while (e < around.size() && around.at(e).isSpace())
                ++e;
            // Where offset sits on a character that is neither a word character nor a blank, with
            // no word before it, as on '(' in "(x", that one character is the unit, so the result
            // is never empty inside a line.
            if (e == s && e < around.size())
                ++e;
            *start = from + s;
            *end = from + e;
            return;
        }
        default: {
            // Sentences, paragraphs and lines: the line, with its break.
            const size_t line = lines.LineOf(pos);
            *start = Chars(lines.LineStart(line));
            *end = line + 1 < lines.LineCount() ? Chars(lines.LineStart(line + 1)) : count;
            return;
        }
        }
    }
};

}  // namespace

// Returns null for any object that is not a ReadOnlyTextView, which leaves other widgets to the
// remaining factories.
QAccessibleInterface* ReadOnlyTextAccessibleFactory(const QString&, QObject* object)
{
    auto* view = dynamic_cast<ReadOnlyTextView*>(object);
    return view ? new ReadOnlyTextAccessible(view) : nullptr;
}

}  // namespace qivui
