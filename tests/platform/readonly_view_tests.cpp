// The read-only multi-line edit's own view, on Qt's offscreen platform: its
// index of lines and characters over code page 936 bytes, its window text,
// selection and copy, the accessible text, and where it draws a long line.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "crt/codepage.h"
#include "ui/ansichars.h"
#include "ui/readonlytextview.h"
#include "ui/textlines.h"

namespace {

using qivui::TextLines;

// Line starts and ends found the plain way: a break is CR CR LF, CR LF, CR
// or LF, whichever is longest at its place.
struct NaiveLine {
    size_t start, end;
};
std::vector<NaiveLine> NaiveLines(const std::string& t)
{
    std::vector<NaiveLine> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < t.size()) {
        size_t br = 0;
        if (t.compare(i, 3, "\r\r\n") == 0)
            br = 3;
        else if (t.compare(i, 2, "\r\n") == 0)
            br = 2;
        else if (t[i] == '\r' || t[i] == '\n')
            br = 1;
        if (br == 0) {
            ++i;
            continue;
        }
        lines.push_back({start, i});
        i += br;
        start = i;
    }
    lines.push_back({start, t.size()});
    return lines;
}

void ExpectLinesAsNaive(const std::string& text)
{
    TextLines lines;
    lines.Build(text.data(), text.size());
    const std::vector<NaiveLine> expected = NaiveLines(text);
    ASSERT_EQ(lines.LineCount(), expected.size());
    for (size_t l = 0; l < expected.size(); ++l) {
        ASSERT_EQ(lines.LineStart(l), expected[l].start) << "line " << l;
        ASSERT_EQ(lines.LineEnd(l), expected[l].end) << "line " << l;
    }
    size_t l = 0;
    for (size_t pos = 0; pos <= text.size(); ++pos) {
        while (l + 1 < expected.size() && expected[l + 1].start <= pos)
            ++l;
        ASSERT_EQ(lines.LineOf(pos), l) << "byte " << pos;
    }
}

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class TextLinesBreaks : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextLinesBreaks, EachKindOfBreakEndsOneLine)
{
    const LinesCase& c = GetParam();
    TextLines lines;
    lines.Build(c.text.data(), c.text.size());
    ASSERT_EQ(lines.LineCount(), c.lines.size());
    for (size_t l = 0; l < c.lines.size(); ++l)
        EXPECT_EQ(c.text.substr(lines.LineStart(l), lines.LineEnd(l) - lines.LineStart(l)), c.lines[l]) << l;
    ExpectLinesAsNaive(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    View, TextLinesBreaks,
    ::testing::Values(LinesCase{"Empty", "", {""}}, LinesCase{"CrLf", "a\r\nb", {"a", "b"}},
                      // The line-feed rule's CR CR LF is one break, as the platform's edit shows it.
                      LinesCase{"CrCrLf", "a\r\r\nb", {"a", "b"}}, LinesCase{"LoneCrAndLf", "a\rb\nc", {"a", "b", "c"}},
                      LinesCase{"CrBeforeCrCrLf", "a\r\r\r\nb", {"a", "", "b"}},
                      LinesCase{"LfCr", "a\n\rb", {"a", "", "b"}},
                      LinesCase{"TrailingBreak", "a\r\r\n", {"a", ""}},
                      LinesCase{"OnlyBreaks", "\r\n\r\n", {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Past the sparse marks: many lines of every length, long lines among them,
// and a text of nothing but breaks.
TEST(TextLinesIndex, FindsEveryLineAcrossMarksAndLongLines)
{
    std::string text;
    const char* breaks[] = {"\r\n", "\r\r\n", "\r", "\n"};
    for (int i = 0; i < 700; ++i) {
        text.append(static_cast<size_t>(i % 7 == 0 ? 5000 + i : i % 13), 'x');
        text += breaks[i % 4];
    }
    ExpectLinesAsNaive(text);

    std::string crlf;
    for (int i = 0; i < 3000; ++i)
        crlf += "\r\n";
    ExpectLinesAsNaive(crlf);
}

// The code page's characters: "中" is D6 D0; a lead byte without a valid
// second byte, 0x80 and 0xFF stand alone; conversion agrees with the layer's.
TEST(TextLinesIndex, MapsCharactersToBytesWithDoubleByteCharacters)
{
    std::string text = "a\xD6\xD0" "b\r\n\x81\r\x80\xFF\x81";
    for (int i = 0; i < 6000; ++i)
        text += i % 3 ? "\xD6\xD0" : "z";
    TextLines lines;
    lines.Build(text.data(), text.size());

    std::vector<size_t> starts;  // byte where each character starts
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const auto* u = reinterpret_cast<const unsigned char*>(text.data());
        i += static_cast<size_t>(qivui::AnsiCharBytes(u + i, text.size() - i));
    }
    ASSERT_EQ(lines.CharCount(), starts.size());
    EXPECT_EQ(starts[1], 1u);  // "a"
    EXPECT_EQ(starts[2], 3u);  // "中" took two bytes
    for (size_t c = 0; c < starts.size(); ++c) {
        ASSERT_EQ(lines.PosOfChar(c), starts[c]) << c;
        ASSERT_EQ(lines.CharsBefore(starts[c]), c) << c;
    }
    EXPECT_EQ(lines.CharStartAtOrBefore(2), 1u);  // the second byte of "中"
    EXPECT_EQ(qivui::AnsiToQString(text.data(), text.size()),
              QString::fromStdString(qivcrt::AnsiToUtf8(text)));
}

/////////////////////////////////////////////////////////////////////////////

class View : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<qivui::ReadOnlyTextView>(nullptr);
        view->resize(400, 120);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    std::unique_ptr<qivui::ReadOnlyTextView> view;
};

// The window text goes in and comes back byte for byte, the bytes shared
// rather than copied; a zero byte ends it, as a window text.
TEST_F(View, KeepsTheWindowTextByteForByteAndShared)
{
    const CString reply("{\"r\":\"\xB9\xD2\xD4\xD8\"}\r\r\n\r\xFF\n");
    view->SetText(reply);
    EXPECT_EQ(view->Text(), reply);
    EXPECT_TRUE(view->Text().SharesBufferWith(reply));

    CString withZero("ab", 2);
    withZero += CString("\0cd", 3);
    view->SetText(withZero);
    EXPECT_EQ(view->Text(), "ab");
}

// Ctrl+A and Ctrl+C take everything, double-byte characters and the
// kinds of break alike; the clipboard's text has Linux line breaks.
TEST_F(View, SelectAllAndCopyTakeTheWholeText)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "{\"\xB9\xD2\xD4\xD8\":" + std::to_string(i) + "}\r\r\n";
    text += "end\rlast";
    view->SetText(CString(text));
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->SelectionStart(), 0u);
    EXPECT_EQ(view->SelectionEnd(), text.size());
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    QString expected = QString::fromStdString(qivcrt::AnsiToUtf8(text));
    expected.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // Ctrl+End reaches the end; Shift+Home selects its line.
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->Cursor(), text.size());
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(view->TextBetween(view->SelectionStart(), view->SelectionEnd()), QStringLiteral("last"));
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(view->TextBetween(view->SelectionStart(), view->SelectionEnd()), QStringLiteral("\rlast"));
}

// Mouse selection from a click to a shift-click, across a double-byte
// character, as the accessible text reports it.
TEST_F(View, MouseSelectionAndAccessibleTextMapCharactersToBytes)
{
    view->SetText(CString("a\xD6\xD0" "b\r\nsecond line"));
    const QRectF first = view->CharRect(0);
    const QRectF b = view->CharRect(3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first.topLeft().toPoint() + QPoint(1, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(qRound(b.right()), qRound(b.center().y())));
    EXPECT_EQ(view->SelectionStart(), 0u);
    EXPECT_EQ(view->SelectionEnd(), 4u);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().readOnly);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 16);
    EXPECT_EQ(text->text(1, 3), QStringLiteral("中b"));
    int s = -1, e = -1;
    text->selection(0, &s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
    text->setSelection(0, 2, 7);
    EXPECT_EQ(view->SelectionStart(), 3u);
    EXPECT_EQ(view->SelectionEnd(), 8u);
    EXPECT_EQ(text->textAtOffset(8, QAccessible::LineBoundary, &s, &e), QStringLiteral("second line"));
    EXPECT_EQ(s, 5);
    EXPECT_EQ(e, 16);
}

// The last character of a line far past Qt's raster range (about 33.5
// million pixels) is drawn where it belongs, as the same glyph alone would be.
TEST_F(View, DrawsTheLastCharacterOfAVeryLongLineAtItsPlace)
{
    const size_t count = 8u << 20;
    std::string line(count, 'a');
    line += 'Z';
    view->SetText(CString(line));
    view->SetSelection(line.size(), line.size());
    view->EnsureVisible(line.size());

    QFontMetricsF fm(view->font());
    const int64_t a64 = qRound(fm.horizontalAdvance(QLatin1Char('a')) * 64);
    ASSERT_GT(static_cast<double>(count) * a64 / 64, 33.6e6);
    const QRectF z = view->CharRect(line.size() - 1);
    const double expectedLeft = 4 + (static_cast<double>(count) * a64 - view->horizontalScrollBar()->value() * 64.0) / 64;
    EXPECT_DOUBLE_EQ(z.left(), expectedLeft);
    ASSERT_TRUE(view->viewport()->rect().contains(z.toAlignedRect()));

    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage alone(shown.size(), QImage::Format_RGB32);
    alone.fill(view->palette().color(QPalette::Base));
    {
        QPainter p(&alone);
        p.setFont(view->font());
        p.setPen(view->palette().color(QPalette::Text));
        p.drawText(QPointF(z.left(), z.top() + qRound(fm.ascent())), QStringLiteral("Z"));
    }
    const QRect cell = z.toAlignedRect();
    int differing = 0;
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left() + 1; x < cell.right(); ++x) {
            const QRgb s = shown.pixel(x, y);
            const QRgb r = alone.pixel(x, y);
            if (std::abs(qGray(s) - qGray(r)) > 48)
                ++differing;
            if (r != alone.pixel(0, 0))
                ++ink;
        }
    }
    EXPECT_GT(ink, 10) << "the reference glyph has ink in its cell";
    EXPECT_LE(differing, 2);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
