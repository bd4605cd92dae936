// The main dialog on Qt's offscreen platform, driven by real key and mouse
// events on its widgets.
#include <gtest/gtest.h>

#include <qivtesting/ui.h>
#include <qivtesting/winsock.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "framework.h"
#include "gui_harness.h"
#include "resources.h"
#include "qirTester.h"
#include "qirTesterDlg.h"

namespace {

using qivtest::AnswerNextBox;
using qivtest::BoxSeen;
using qivtest::CaseName;
using qivtest::Control;
using qivtest::FocusId;
using qivtest::kLeftOpen;
using qivtest::Paste;
using qivtest::RunDialog;
using qivtest::SendKey;
using qivtest::Text;
using qivtest::Type;
using qivtest::Window;

// A dialog that also records the notifications the later handlers take.
class ProbeDlg : public CqirTesterDlg {
public:
    // Button ids in the order their clicked notifications arrived. Tests compare the whole
    // sequence, so each press must add exactly one entry.
    std::vector<int> clicked;
    // Count of CBN_DROPDOWN notifications from the station box, one for each time its list opens.
    int dropdowns = 0;
    // Count of CBN_SELCHANGE notifications. A program's own SetCurSel must not add to it; only the
    // user's moves in the list do.
    int selchanges = 0;
    // Optional hook run inside the dropdown handler, after the count is raised. A test uses it to
    // fill the station box at the moment the list opens.
    std::function<void(ProbeDlg&)> onDropdown;

protected:
    // These handlers take the place of the base dialog's own. ProbeDlg's message map is searched
    // before the one it chains to, so a press only records its id and does none of the base's
    // work.
    afx_msg void OnSend() { clicked.push_back(IDC_BUTTON_SEND); }
    afx_msg void OnMount() { clicked.push_back(IDC_BUTTON_MOUNT); }
    afx_msg void OnUnmount() { clicked.push_back(IDC_BUTTON_UNMOUNT); }
    afx_msg void OnSearch() { clicked.push_back(IDC_BUTTON_SEARCH); }
    // Counts first and then runs the hook, so the hook already sees the new count.
    afx_msg void OnDropdown()
    {
        ++dropdowns;
        if (onDropdown)
            onDropdown(*this);
    }
    afx_msg void OnSelchange() { ++selchanges; }
    DECLARE_MESSAGE_MAP()
};

// Chains to CqirTesterDlg's map, so every message not listed here (OK, Cancel, paint, close) still
// reaches the real dialog.
BEGIN_MESSAGE_MAP(ProbeDlg, CqirTesterDlg)
    ON_BN_CLICKED(IDC_BUTTON_SEND, &ProbeDlg::OnSend)
    ON_BN_CLICKED(IDC_BUTTON_MOUNT, &ProbeDlg::OnMount)
    ON_BN_CLICKED(IDC_BUTTON_UNMOUNT, &ProbeDlg::OnUnmount)
    ON_BN_CLICKED(IDC_BUTTON_SEARCH, &ProbeDlg::OnSearch)
    ON_CBN_DROPDOWN(IDC_COMBO_STATION, &ProbeDlg::OnDropdown)
    ON_CBN_SELCHANGE(IDC_COMBO_STATION, &ProbeDlg::OnSelchange)
END_MESSAGE_MAP()

// The field with the program's text in it, focused, the cursor at its end.
QWidget* FocusAtTheEnd(CWnd& dlg, int id, const QString& text)
{
    // Writes through the CWnd, the program's path, which no typing limit or digit filter stops.
    // This is how the tests put over-limit text into a field.
    dlg.GetDlgItem(id)->SetWindowText(CString(text.toStdString()));
    // The Qt widget behind the control id; key and paste events are sent to it.
    QWidget* w = Control(dlg, id);
    w->setFocus();
    // The cursor goes to the end without selecting anything, so typed or pasted input is appended
    // to the text. A line edit and a plain text edit each need their own call.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->end(false);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->moveCursor(QTextCursor::End);
    return w;
}

// The shared fixture; the parameterised suites below derive from it so they get the same setup.
class MainDialog : public qivtest::DialogTest {};

// The fields that open empty; only the IP and port fields have default text.
const int kTextFields[] = {IDC_EDIT_SEND, IDC_EDIT_REPLY, IDC_EDIT_COM, IDC_EDIT_SLOT};

TEST_F(MainDialog, OpensWithDefaultsInTheFieldsOnly)
{
    CqirTesterDlg dlg;
    // The body only looks at the dialog and ends nothing, so RunDialog is expected to give
    // kLeftOpen.
    INT_PTR r = RunDialog(dlg, [&] {
        ASSERT_TRUE(Window(dlg)->isVisible());
        EXPECT_EQ(Window(dlg)->windowTitle(), QStringLiteral("qivTester"));
        // A close box and no minimise or maximise box; the frame can be resized.
        const Qt::WindowFlags flags = Window(dlg)->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Different minimum and maximum sizes mean the frame can be resized.
        EXPECT_NE(Window(dlg)->minimumSize(), Window(dlg)->maximumSize());
        // The defaults are in the controls only. 982 and 983 show the members stay empty until OK
        // reads the fields (see 1299).
        EXPECT_EQ(Text(dlg, IDC_EDIT_IP), "127.0.0.1");
        EXPECT_EQ(Text(dlg, IDC_EDIT_PORT), "7790");
        for (int id : kTextFields) {
            SCOPED_TRACE(id);
            EXPECT_EQ(Text(dlg, id), "");
        }
        EXPECT_EQ(Text(dlg, IDC_COMBO_STATION), "");
        EXPECT_EQ(dlg.m_cbStation.GetCount(), 0);
        EXPECT_EQ(dlg.m_cbStation.GetCurSel(), CB_ERR);
        EXPECT_TRUE(dlg.m_strIp.IsEmpty());
        EXPECT_TRUE(dlg.m_strPort.IsEmpty());
        // Focus starts on the send field, which is the last stop in the tab order checked at 1003.
        EXPECT_EQ(FocusId(), IDC_EDIT_SEND);
        // The controls are attached to their members.
        EXPECT_EQ(dlg.m_btnSend.m_hWnd, dlg.GetDlgItem(IDC_BUTTON_SEND)->m_hWnd);
        EXPECT_EQ(dlg.m_btnSearch.GetDlgCtrlID(), IDC_BUTTON_SEARCH);
        // One icon, the program's, serves as big and small icon.
        EXPECT_NE(dlg.GetIcon(TRUE), nullptr);
        EXPECT_EQ(dlg.GetIcon(TRUE), dlg.GetIcon(FALSE));
        EXPECT_EQ(dlg.GetIcon(TRUE), AfxGetApp()->LoadIcon(IDR_MAINFRAME));
    });
    EXPECT_EQ(r, kLeftOpen);
    // The window is gone with the modal run; the objects are detached.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // The member controls lose their handles with the window, not only the dialog itself.
    EXPECT_EQ(dlg.m_btnSend.m_hWnd, nullptr);
}

TEST_F(MainDialog, TabVisitsTheTabStopsInTemplateOrder)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        // The stops that follow IDC_EDIT_SEND. Eleven Tabs wrap back round to it, which is the
        // last entry.
        const int order[] = {IDC_EDIT_REPLY,    IDC_BUTTON_SEND,    IDC_EDIT_IP,   IDC_EDIT_PORT,
                             IDC_BUTTON_MOUNT,  IDC_BUTTON_UNMOUNT, IDC_EDIT_COM,  IDC_EDIT_SLOT,
                             IDC_COMBO_STATION, IDC_BUTTON_SEARCH,  IDC_EDIT_SEND};
        ASSERT_EQ(FocusId(), IDC_EDIT_SEND);
        for (int id : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(FocusId(), id);
        }
        // Starts at rbegin()+1 because focus is on the last entry. Backtab from IDC_EDIT_SEND
        // should reach IDC_BUTTON_SEARCH first and IDC_EDIT_REPLY last.
        for (auto it = std::rbegin(order) + 1; it != std::rend(order); ++it) {
            // Shift+Tab arrives as Key_Backtab with the Shift modifier, so the test sends both.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(FocusId(), *it);
        }
    });
}

// The main dialog's template as the program's resources hold it.
qivres::DialogTemplate MainTemplate()
{
    qivres::DialogTemplate tmpl;
    // The dialog resource, looked up by ordinal type, ordinal id and the kLangZhCn language.
    const qivres::ResourceEntry* entry =
        qivres::ModuleResources().Find(qivres::ResName::Ordinal(qivres::kTypeDialog),
                                       qivres::ResName::Ordinal(IDD_QIRTESTER_DIALOG), qivres::kLangZhCn);
    // EXPECT, because a function that returns a value cannot ASSERT. On failure tmpl keeps no
    // items, and the caller's ASSERT_FALSE(tmpl.items.empty()) stops the test.
    EXPECT_TRUE(entry && qivres::ParseDialogEx(entry->data, tmpl));
    return tmpl;
}

QRect Pixels(CWnd& dlg, int x, int y, int cx, int cy)
{
    // A rectangle in dialog units. MapDialogRect turns it into pixels, and width and height are
    // then taken back from the mapped corners.
    RECT r{x, y, x + cx, y + cy};
    EXPECT_TRUE(qivui::testing::MapDialogRect(dlg.m_hWnd, r));
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Dialog units follow the base units of the template's font, each control
// sits where its item puts it, and the frame's size does not move them.
TEST_F(MainDialog, ControlsSitWhereTheTemplatePutsThem)
{
    const qivres::DialogTemplate tmpl = MainTemplate();
    ASSERT_FALSE(tmpl.items.empty());
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        // The shell font maps to the CJK font, at the template's size; the
        // base units are its alphabet's average width and its height.
        const QFont font = Window(dlg)->font();
        EXPECT_EQ(font.family(), QStringLiteral("WenQuanYi Micro Hei"));
        EXPECT_EQ(font.pointSize(), tmpl.pointSize);
        int bx = 0, by = 0;
        ASSERT_TRUE(qivui::testing::DialogBaseUnits(dlg.m_hWnd, bx, by));
        QFontMetrics fm(font);
        // Average width of the 52 letters, halved and rounded half up. Example: an advance of 364
        // gives 364/26 = 14, then (14+1)/2 = 7, which is 364/52.
        EXPECT_EQ(bx, (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2);
        EXPECT_EQ(by, fm.height());

        CRect client;
        dlg.GetClientRect(&client);
        // A horizontal dialog unit is a quarter of bx and a vertical one an eighth of by. Example:
        // cx 338 with bx 7 gives MulDiv(338, 7, 4) = 591.5, rounded to 592.
        EXPECT_EQ(client.Width(), MulDiv(tmpl.cx, bx, 4));
        EXPECT_EQ(client.Height(), MulDiv(tmpl.cy, by, 8));
        EXPECT_EQ(QSize(client.Width(), client.Height()), Pixels(dlg, 0, 0, tmpl.cx, tmpl.cy).size());

        // The template lies at 0, 0 without a centring style: centred.
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Two pixels of slack allow for the halving of odd differences when the window is centred.
        EXPECT_LE((Window(dlg)->frameGeometry().center() - screen.center()).manhattanLength(), 2);

        // The controls are the window's children in template order.
        const QList<QWidget*> controls = Window(dlg)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(controls.size(), static_cast<qsizetype>(tmpl.items.size()));
        auto check = [&] {
            for (size_t i = 0; i < tmpl.items.size(); ++i) {
                const qivres::DialogItem& item = tmpl.items[i];
                SCOPED_TRACE(testing::Message() << "item " << i << ", id " << item.id);
                const QRect expected = Pixels(dlg, item.x, item.y, item.cx, item.cy);
                const QRect actual = controls[static_cast<qsizetype>(i)]->geometry();
                // Only top-left and width are compared here; the height is expected to differ (see
                // the comment below).
                if (item.windowClass.isOrdinal && item.windowClass.ordinal == qivres::kClassComboBox) {
                    // A combo box's height in the template includes its list.
                    EXPECT_EQ(actual.topLeft(), expected.topLeft());
                    EXPECT_EQ(actual.width(), expected.width());
                } else {
                    EXPECT_EQ(actual, expected);
                }
            }
        };
        check();
        // The frame is made larger and then smaller. qWait(0) processes pending resize events
        // before each check. Identical geometry afterwards shows that no layout moves the
        // controls.
        Window(dlg)->resize(client.Width() + 200, client.Height() + 150);
        QTest::qWait(0);
        check();
        Window(dlg)->resize(client.Width() / 2, client.Height() / 2);
        QTest::qWait(0);
        check();
    });
}

// To assistive technology the dialog is a dialog named by its caption;
// buttons and labels are named by their texts, and each field after the
// label before it in the template, as the platform's accessibility names
// fields: the nearest static text before it, unless a control with both
// WS_GROUP and WS_TABSTOP comes first.
TEST_F(MainDialog, AssistiveTechnologySeesADialogWithNamedControls)
{
    struct Named {
        int id;
        QAccessible::Role role;
        QString name;
    };
    // The expected names come from the template's order under the rule stated above the test. They
    // need not be the label shown next to a field: IDC_EDIT_SEND and IDC_EDIT_REPLY get none, and
    // COM and SLOT share one.
    const Named controls[] = {
        {IDC_EDIT_SEND, QAccessible::EditableText, QString()},
        {IDC_EDIT_REPLY, QAccessible::EditableText, QString()},
        {IDC_BUTTON_SEND, QAccessible::Button, QStringLiteral("发送")},
        {IDC_EDIT_IP, QAccessible::EditableText, QStringLiteral("发送数据：")},
        {IDC_EDIT_PORT, QAccessible::EditableText, QStringLiteral("端口号：")},
        {IDC_BUTTON_MOUNT, QAccessible::Button, QStringLiteral("挂载")},
        {IDC_EDIT_COM, QAccessible::EditableText, QStringLiteral("SLOT:")},
        {IDC_EDIT_SLOT, QAccessible::EditableText, QStringLiteral("SLOT:")},
    };
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window(dlg));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("qivTester"));
        for (const Named& c : controls) {
            SCOPED_TRACE(c.id);
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Control(dlg, c.id));
            ASSERT_TRUE(control);
            EXPECT_EQ(control->role(), c.role);
            EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.name.toStdString());
            // Each control's accessible parent is the dialog window itself, with no container in
            // between.
            EXPECT_EQ(control->parent() ? control->parent()->object() : nullptr, Window(dlg));
        }
        // Qt on Unix names a combo box by its text; its edit part carries
        // the label's name.
        auto* combo = static_cast<QComboBox*>(Control(dlg, IDC_COMBO_STATION));
        QAccessibleInterface* station = QAccessible::queryAccessibleInterface(combo);
        ASSERT_TRUE(station);
        EXPECT_EQ(station->role(), QAccessible::ComboBox);
        QAccessibleInterface* stationEdit = QAccessible::queryAccessibleInterface(combo->lineEdit());
        ASSERT_TRUE(stationEdit);
        EXPECT_EQ(stationEdit->text(QAccessible::Name), QStringLiteral("SLOT:"));

        QStringList labels;
        for (QLabel* l : Window(dlg)->findChildren<QLabel*>()) {
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(l);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->role(), QAccessible::StaticText);
            labels << label->text(QAccessible::Name);
        }
        EXPECT_EQ(labels, (QStringList{QStringLiteral("返回数据:"), QStringLiteral("发送数据："), QStringLiteral("IP地址："),
                                       QStringLiteral("端口号："), QStringLiteral("QIV:"), QStringLiteral("COM:"),
                                       QStringLiteral("SLOT:")}));

        // A message box is a dialog (or an alert) named by its caption.
        std::optional<QAccessible::Role> boxRole;
        QString boxName;
        // The callback runs while the box is up, so activeModalWidget is the box and not the
        // dialog.
        auto box = AnswerNextBox(Window(dlg), [&] {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QApplication::activeModalWidget());
            if (a) {
                boxRole = a->role();
                boxName = a->text(QAccessible::Name);
            }
        });
        // Text "x", with the caption given as code-page bytes; the accessible name must be the
        // caption converted to Unicode.
        dlg.MessageBox("x", "\xB2\xE2\xCA\xD4", MB_OK);  // 测试
        ASSERT_TRUE(box->shown);
        ASSERT_TRUE(boxRole);
        // Either role is accepted, and a failure prints the role that was reported.
        EXPECT_TRUE(*boxRole == QAccessible::Dialog || *boxRole == QAccessible::AlertMessage) << *boxRole;
        EXPECT_EQ(boxName, QStringLiteral("测试"));
    });
}

// One typing or pasting case: a field starts with `before`, receives `input`, and must end up
// holding `expected`.
struct LimitCase {
    const char* name;
    int id;
    bool paste;
    QString before;    // written by the program, which no limit stops
    QString input;
    QString expected;  // the field's text afterwards (line breaks as LF)
};

QString Repeat(const QString& s, int n)
{
    return s.repeated(n);
}

// Makes gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class Limits : public MainDialog, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, TypingAndPastingStopAtTheByteLimit)
{
    const LimitCase& c = GetParam();
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QWidget* w = FocusAtTheEnd(dlg, c.id, c.before);
        if (c.paste)
            Paste(w, c.input);
        else
            Type(w, c.input);
        // The one-line fields are QLineEdit and the send field is a QPlainTextEdit; these are the
        // only two widget types the cases use.
        QString text = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->text()
                                                   : static_cast<QPlainTextEdit*>(w)->toPlainText();
        EXPECT_EQ(text, c.expected);
    });
}

// Counts for two bytes against a limit, so a limit can be hit in the middle of a character.
const QString kZh = QStringLiteral("中");  // two bytes in the ANSI code page

// The limits are 15 bytes for IP, 5 for port and 10240 for send. IpTypedDoubleByte: seven 中 make
// 14 bytes, so the eighth (16) is refused while the later 'a' still fits (15). IpPastedDoubleByte:
// 13 + 2 = 15 fits, and the second 中 would make 17. SendPastedLineBreakCountsTwo: 10237 + 'a' =
// 10238, the line break takes 2 bytes to reach 10240, and 'b' is dropped. Pasting skips the port's
// digit filter but not its limit.
INSTANTIATE_TEST_SUITE_P(
    MainDialog, Limits,
    ::testing::Values(
        LimitCase{"IpTyped", IDC_EDIT_IP, false, "", "1234567890123456", "123456789012345"},
        LimitCase{"IpTypedDoubleByte", IDC_EDIT_IP, false, "", Repeat(kZh, 8) + "ab", Repeat(kZh, 7) + "a"},
        LimitCase{"IpPasted", IDC_EDIT_IP, true, "12", "34567890123456789", "123456789012345"},
        LimitCase{"IpPastedDoubleByte", IDC_EDIT_IP, true, "1234567890123", Repeat(kZh, 2), "1234567890123" + kZh},
        LimitCase{"IpPastedFirstLineOnly", IDC_EDIT_IP, true, "", "10.0.0.1\r\n10.0.0.2", "10.0.0.1"},
        LimitCase{"PortTypedDigitsOnly", IDC_EDIT_PORT, false, "", "1a2-3 4.56", "12345"},
        LimitCase{"PortPastedUnfiltered", IDC_EDIT_PORT, true, "", "ab12345", "ab123"},
        LimitCase{"SendPasted", IDC_EDIT_SEND, true, "", Repeat("x", 10241), Repeat("x", 10240)},
        LimitCase{"SendTypedDoubleByteAtTheEdge", IDC_EDIT_SEND, false, Repeat("x", 10239), kZh + "y",
                  Repeat("x", 10239) + "y"},
        LimitCase{"SendPastedLineBreakCountsTwo", IDC_EDIT_SEND, true, Repeat("x", 10237), "a\nb",
                  Repeat("x", 10237) + "a\n"},
        LimitCase{"ComHasNoLimitOfItsOwn", IDC_EDIT_COM, true, "", Repeat("7", 300), Repeat("7", 300)}),
    CaseName<LimitCase>);

// Keys whose text Qt's own edits would insert past the limit and the
// digits-only filter: with Alt or the Windows key held they type nothing, and
// a format character typed alone counts against the limit like any other.
TEST_F(MainDialog, KeysThatQtWouldInsertKeepTheLimitAndTheFilter)
{
    // Each case is a single key event whose text Qt would otherwise insert past the limit or
    // filter.
    struct {
        const char* name;
        int id;
        QString before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } cases[] = {
        {"AltDigitInTheFullIpField", IDC_EDIT_IP, "123456789012345", Qt::Key_1, Qt::AltModifier, "1"},
        {"AltLetterInThePortField", IDC_EDIT_PORT, "77", Qt::Key_A, Qt::AltModifier, "a"},
        {"MetaLetterInThePortField", IDC_EDIT_PORT, "77", Qt::Key_X, Qt::MetaModifier, "x"},
        {"AltLetterInTheFullSendField", IDC_EDIT_SEND, Repeat("x", 10240), Qt::Key_Y, Qt::AltModifier, "y"},
        {"JoinerInTheFullIpField", IDC_EDIT_IP, "123456789012345", Qt::Key_unknown, Qt::NoModifier,
         QString(QChar(0x200D))},
        {"JoinerInTheFullSendField", IDC_EDIT_SEND, Repeat("x", 10240), Qt::Key_unknown, Qt::NoModifier,
         QString(QChar(0x200D))},
    };
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // FocusAtTheEnd rewrites the field's text, so each case starts from its own `before`
            // whatever the last case left.
            SendKey(FocusAtTheEnd(dlg, c.id, c.before), c.key, c.modifiers, c.text);
            const CString after = Text(dlg, c.id);
            // The length is compared in CString characters as well as the content, so nothing was
            // added, not even an invisible joiner.
            EXPECT_EQ(after.GetLength(), c.before.size());
            EXPECT_TRUE(after == CString(c.before.toStdString()));
            EXPECT_TRUE(Window(dlg)->isVisible());
        }
    });
}

TEST_F(MainDialog, EnterInTheSendFieldAddsALineUpToTheLimit)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QWidget* send = Control(dlg, IDC_EDIT_SEND);
        // The Return is sent between two clicks, so the field must read back as "ab\r\nc"; the
        // widget holds LF, and the text read through the CWnd has CR LF.
        QTest::keyClicks(send, "ab");
        QTest::keyClick(send, Qt::Key_Return);
        QTest::keyClicks(send, "c");
        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND), "ab\r\nc");

        // A line break takes two bytes: one byte short of room is refused.
        dlg.GetDlgItem(IDC_EDIT_SEND)->SetWindowText(CString('x', 10239));
        // After SetWindowText the cursor is moved to the end, so Return appends the line break:
        // 10239 + 2 = 10241, over the limit.
        static_cast<QPlainTextEdit*>(send)->moveCursor(QTextCursor::End);
        QTest::keyClick(send, Qt::Key_Return);
        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND).GetLength(), 10239);
    });
}

struct KeyCase {
    const char* name;
    int id;
    Qt::Key key;
    // The expected DoModal result, or kLeftOpen when the key must not end the dialog.
    INT_PTR result;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public MainDialog, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, EnterAndEscEndTheDialogFromTheirFields)
{
    const KeyCase& c = GetParam();
    ProbeDlg dlg;
    INT_PTR r = RunDialog(dlg, [&] {
        QWidget* w = Control(dlg, c.id);
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        // Enter ends the dialog through OK and not by pressing the send button; the probe would
        // have recorded such a press.
        EXPECT_TRUE(dlg.clicked.empty());
    });
    EXPECT_EQ(r, c.result);
    // Only OK runs the data exchange, which fills the members from the fields. Cancel leaves them
    // as they were when the dialog opened, which is empty.
    if (r == IDOK) {
        // OK read the fields into the members first.
        EXPECT_EQ(dlg.m_strIp, "127.0.0.1");
        EXPECT_EQ(dlg.m_strPort, "7790");
    } else {
        EXPECT_TRUE(dlg.m_strIp.IsEmpty());
    }
}

// Enter in the reply field keeps the dialog open, while Esc cancels from any control, a button
// included.
INSTANTIATE_TEST_SUITE_P(MainDialog, Keys,
                         ::testing::Values(KeyCase{"EnterInIp", IDC_EDIT_IP, Qt::Key_Return, IDOK},
                                           KeyCase{"KeypadEnterInPort", IDC_EDIT_PORT, Qt::Key_Enter, IDOK},
                                           KeyCase{"EnterInCom", IDC_EDIT_COM, Qt::Key_Return, IDOK},
                                           KeyCase{"EnterInSlot", IDC_EDIT_SLOT, Qt::Key_Return, IDOK},
                                           KeyCase{"EnterInStationBox", IDC_COMBO_STATION, Qt::Key_Return, IDOK},
                                           KeyCase{"EnterInReply", IDC_EDIT_REPLY, Qt::Key_Return, kLeftOpen},
                                           KeyCase{"EscInSend", IDC_EDIT_SEND, Qt::Key_Escape, IDCANCEL},
                                           KeyCase{"EscInIp", IDC_EDIT_IP, Qt::Key_Escape, IDCANCEL},
                                           KeyCase{"EscInReply", IDC_EDIT_REPLY, Qt::Key_Escape, IDCANCEL},
                                           KeyCase{"EscInStationBox", IDC_COMBO_STATION, Qt::Key_Escape, IDCANCEL},
                                           KeyCase{"EscOnButton", IDC_BUTTON_SEND, Qt::Key_Escape, IDCANCEL}),
                         CaseName<KeyCase>);

TEST_F(MainDialog, EnterReplyFieldChangesNothing)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        dlg.GetDlgItem(IDC_EDIT_REPLY)->SetWindowText("line1\r\nline2");
        QWidget* reply = Control(dlg, IDC_EDIT_REPLY);
        reply->setFocus();
        QTest::keyClick(reply, Qt::Key_Return);
        QTest::keyClicks(reply, "zz");
        // Neither the Return nor the typed letters change the reply field's text.
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "line1\r\nline2");
    });
}

TEST_F(MainDialog, EnterOrClickOnAButtonPressesItAndKeepsTheDialog)
{
    const int buttons[] = {IDC_BUTTON_SEND, IDC_BUTTON_MOUNT, IDC_BUTTON_UNMOUNT, IDC_BUTTON_SEARCH};
    ProbeDlg dlg;
    INT_PTR r = RunDialog(dlg, [&] {
        for (int id : buttons) {
            Control(dlg, id)->setFocus();
            // Each button gets one Enter and one click, so each id must appear twice in a row. The
            // probe handlers keep the dialog open throughout.
            QTest::keyClick(Control(dlg, id), Qt::Key_Return);
            QTest::mouseClick(Control(dlg, id), Qt::LeftButton);
        }
    });
    EXPECT_EQ(r, kLeftOpen);
    EXPECT_EQ(dlg.clicked, (std::vector<int>{IDC_BUTTON_SEND, IDC_BUTTON_SEND, IDC_BUTTON_MOUNT, IDC_BUTTON_MOUNT,
                                             IDC_BUTTON_UNMOUNT, IDC_BUTTON_UNMOUNT, IDC_BUTTON_SEARCH,
                                             IDC_BUTTON_SEARCH}));
}

TEST_F(MainDialog, CloseBoxEndsWithCancelWithoutReading)
{
    CqirTesterDlg dlg;
    // Closing the window ends the dialog with IDCANCEL and runs no data exchange, so m_strIp stays
    // empty.
    INT_PTR r = RunDialog(dlg, [&] { Window(dlg)->close(); });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(dlg.m_strIp.IsEmpty());
}

// While the list is open, Enter and Esc act on the list. Opening sends
// CBN_DROPDOWN first; only the user's changes send CBN_SELCHANGE.
TEST_F(MainDialog, StationBoxListTakesEnterAndEsc)
{
    ProbeDlg dlg;
    // Runs on every opening, so the second opening refills the list and sets the selection back to
    // 0. SetCurSel is a program change and sends no CBN_SELCHANGE.
    dlg.onDropdown = [](ProbeDlg& d) {
        d.m_cbStation.ResetContent();
        for (const char* s : {"st-b", "ST-A", "st-c"})
            d.m_cbStation.AddString(s);
        d.m_cbStation.SetCurSel(0);
    };
    INT_PTR r = RunDialog(dlg, [&] {
        auto* combo = static_cast<QComboBox*>(Control(dlg, IDC_COMBO_STATION));
        combo->setFocus();
        // Alt+Down opens the list.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
        EXPECT_EQ(dlg.dropdowns, 1);
        EXPECT_EQ(dlg.selchanges, 0);
        CString item;
        dlg.m_cbStation.GetLBText(0, item);
        // AddString puts items into sorted order, so index 0 is not the first item added.
        EXPECT_EQ(item, "ST-A");  // sorted
        dlg.m_cbStation.GetLBText(2, item);
        EXPECT_EQ(item, "st-c");

        // Esc goes to the open list: it closes the list only, and the dialog stays up with no
        // selection change.
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }));
        EXPECT_TRUE(Window(dlg)->isVisible());
        EXPECT_EQ(dlg.selchanges, 0);

        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
        // Each arrow move in the open list is a change; Enter picks the item.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        EXPECT_EQ(dlg.selchanges, 1);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }));
        EXPECT_TRUE(Window(dlg)->isVisible());
        EXPECT_EQ(dlg.dropdowns, 2);
        EXPECT_EQ(dlg.selchanges, 2);
        EXPECT_EQ(dlg.m_cbStation.GetCurSel(), 1);
    });
    EXPECT_EQ(r, kLeftOpen);
}

struct OverLimitCase {
    const char* name;
    int id;
    // The byte limit, which the framework's message text must contain.
    int limit;
    CString text;
};

void PrintTo(const OverLimitCase& c, std::ostream* os) { *os << c.name; }

class OverLimit : public MainDialog, public ::testing::WithParamInterface<OverLimitCase> {};

// Text the program writes can exceed a limit; reading it then fails at that
// field after the framework's message, and the dialog stays open.
TEST_P(OverLimit, ReadingStopsAtTheLongFieldAndKeepsTheDialog)
{
    const OverLimitCase& c = GetParam();
    CqirTesterDlg dlg;
    // Kept outside the body, so the box can still be checked after RunDialog returns.
    std::shared_ptr<BoxSeen> box;
    INT_PTR r = RunDialog(dlg, [&] {
        dlg.GetDlgItem(c.id)->SetWindowText(c.text);
        // COM is given a value so that m_strCom being empty afterwards shows reading stopped
        // before it. Enter in COM sets off the OK path.
        dlg.GetDlgItem(IDC_EDIT_COM)->SetWindowText("3");
        box = AnswerNextBox(Window(dlg));
        QWidget* com = Control(dlg, IDC_EDIT_COM);
        com->setFocus();
        QTest::keyClick(com, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->shown; }));
        EXPECT_TRUE(Window(dlg)->isVisible());
        EXPECT_TRUE(Window(dlg)->isEnabled());
        // Polled, because focus returns to the long field only after the box has been answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return FocusId() == c.id; })) << FocusId();
        QWidget* w = Control(dlg, c.id);
        // After the message the long field's whole text is selected.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            EXPECT_EQ(e->selectedText(), e->text());
        else
            EXPECT_EQ(static_cast<QPlainTextEdit*>(w)->textCursor().selectedText().size(),
                      static_cast<QPlainTextEdit*>(w)->toPlainText().size());
    });
    EXPECT_EQ(r, kLeftOpen);
    ASSERT_TRUE(box && box->shown);
    EXPECT_EQ(box->caption, QString::fromLocal8Bit(AfxGetAppName()));
    EXPECT_TRUE(box->text.contains(QString::number(c.limit))) << box->text.toStdString();
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    // The dialog is disabled while the framework's box is up.
    EXPECT_TRUE(box->ownerDisabled);
    // The long field's member holds its text; the later members are untouched.
    CString members[] = {dlg.m_strSend, dlg.m_strIp, dlg.m_strPort};
    int ids[] = {IDC_EDIT_SEND, IDC_EDIT_IP, IDC_EDIT_PORT};
    // Members before the long field are not checked; only the long field's member and those after
    // it are. For the Send case, IP and port must both stay empty.
    bool later = false;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ids[i]);
        if (ids[i] == c.id) {
            EXPECT_EQ(members[i], c.text);
        } else if (later) {
            EXPECT_TRUE(members[i].IsEmpty());
        }
        later = later || ids[i] == c.id;
    }
    EXPECT_TRUE(dlg.m_strCom.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MainDialog, OverLimit,
    ::testing::Values(
        // 5120 double-byte characters and one more byte: 10241 bytes in 5121 characters.
        OverLimitCase{"Send", IDC_EDIT_SEND, 10240, [] {
                          // 5120 × 2 + 1 = 10241 bytes: over the byte limit, while a count of 5121
                          // characters would be far below it.
                          CString s;
                          for (int i = 0; i < 5120; ++i)
                              s += "\xD6\xD0";
                          return s + "a";
                      }()},
        OverLimitCase{"Ip", IDC_EDIT_IP, 15, CString("192.168.100.2000")},
        OverLimitCase{"Port", IDC_EDIT_PORT, 5, CString("779000")}),
    CaseName<OverLimitCase>);

// After the message the long text is selected, so the operator types over it
// and confirms again; the dialog then ends with the new text read.
TEST_F(MainDialog, TypingOverTheLongTextAndConfirmingAgainEndsWithOk)
{
    CqirTesterDlg dlg;
    std::shared_ptr<BoxSeen> box;
    INT_PTR r = RunDialog(dlg, [&] {
        dlg.GetDlgItem(IDC_EDIT_IP)->SetWindowText("192.168.100.2000");
        dlg.GetDlgItem(IDC_EDIT_COM)->SetWindowText("3");
        box = AnswerNextBox(Window(dlg));
        QTest::keyClick(Control(dlg, IDC_EDIT_COM), Qt::Key_Return);
        // The box has to have been seen and focus returned to the IP field before typing;
        // otherwise the keys would reach a different widget.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->shown && FocusId() == IDC_EDIT_IP; }));
        // The selected long text is replaced by what is typed.
        Type(QApplication::focusWidget(), "10.0.0.1");
        // Only a text within the limit is confirmed, so no second box can block.
        ASSERT_EQ(Text(dlg, IDC_EDIT_IP), "10.0.0.1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_strIp, "10.0.0.1");
    EXPECT_EQ(dlg.m_strPort, "7790");
    EXPECT_EQ(dlg.m_strCom, "3");
}

TEST_F(MainDialog, WindowTextsConvertBetweenTheCodePageAndUnicode)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        dlg.GetDlgItem(IDC_EDIT_COM)->SetWindowText("\xD6\xD0\xCE\xC4");  // 中文 in code page 936
        auto* com = static_cast<QLineEdit*>(Control(dlg, IDC_EDIT_COM));
        EXPECT_EQ(com->text(), QStringLiteral("中文"));
        com->setText(QStringLiteral("a€😀"));  // the code page has no emoji
        // 'a' is unchanged and '€' becomes the code page's single byte 0x80. The emoji, which the
        // code page lacks, becomes one '?'.
        EXPECT_EQ(Text(dlg, IDC_EDIT_COM), "a\x80?");
    });
}

TEST_F(MainDialog, OwnMessageBoxHasNoIconAndDisablesTheDialog)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        auto box = AnswerNextBox(Window(dlg));
        // A null caption makes the box use the application's name. The box is answered with its
        // default button, which gives IDOK.
        EXPECT_EQ(dlg.MessageBox("\xB2\xE2\xCA\xD4", nullptr, MB_OK), IDOK);  // 测试
        ASSERT_TRUE(box->shown);
        EXPECT_EQ(box->caption, QString::fromLocal8Bit(AfxGetAppName()));
        EXPECT_EQ(box->text, QStringLiteral("测试"));
        EXPECT_EQ(box->icon, QMessageBox::NoIcon);
        EXPECT_TRUE(box->ownerDisabled);
        // The dialog is enabled again once the box has gone.
        EXPECT_TRUE(Window(dlg)->isEnabled());
    });
}

struct IconCase {
    // A client size and the icon position expected for it.
    int width, height, x, y;
};

void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << c.width << 'x' << c.height;
}

class MinimisedIcon : public MainDialog, public ::testing::WithParamInterface<IconCase> {};

// x = (width − 32 + 1) / 2 with C division, which truncates toward zero. Examples: 160 gives 129/2
// = 64; 0 gives −31/2 = −15 (flooring would give −16); 33 gives 1, and height 31 gives 0.
TEST_P(MinimisedIcon, IsDrawnCentredWithTruncatingDivision)
{
    const IconCase& c = GetParam();
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QWidget* w = Window(dlg);
        // Lets the window shrink to 0 × 0, below the minimum size the frame otherwise keeps.
        w->setMinimumSize(0, 0);
        w->resize(c.width, c.height);
        w->setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(dlg.IsIconic());
        CRect rect;
        dlg.GetClientRect(&rect);
        ASSERT_EQ(rect.Width(), c.width);
        // Clears the recorded draw, so only the paint that follows can set `drawn`.
        qivui::testing::ResetDrawIcon();
        // SendMessage runs the paint handler directly, without waiting for Qt to repaint.
        dlg.SendMessage(WM_PAINT);
        auto call = qivui::testing::LastDrawIcon();
        ASSERT_TRUE(call.drawn);
        EXPECT_EQ(call.x, c.x);
        EXPECT_EQ(call.y, c.y);
        EXPECT_EQ(call.icon, dlg.GetIcon(TRUE));
        // Dragging the minimised window uses the same icon.
        EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), dlg.GetIcon(TRUE));

        // Restored, neither a direct WM_PAINT nor a Qt repaint draws the icon.
        w->setWindowState(Qt::WindowNoState);
        qivui::testing::ResetDrawIcon();
        dlg.SendMessage(WM_PAINT);
        w->repaint();
        EXPECT_FALSE(qivui::testing::LastDrawIcon().drawn);
    });
}

INSTANTIATE_TEST_SUITE_P(MainDialog, MinimisedIcon,
                         ::testing::Values(IconCase{160, 120, 64, 44}, IconCase{0, 0, -15, -15},
                                           IconCase{33, 31, 1, 0}));

TEST_F(MainDialog, MinimisedPaintEventDrawsTheIconOnTheWindow)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QWidget* w = Window(dlg);
        w->setWindowState(Qt::WindowMinimized);
        qivui::testing::ResetDrawIcon();
        // The offscreen platform does not repaint a minimised window; a grab
        // runs the paint event all the same.
        w->grab();
        auto call = qivui::testing::LastDrawIcon();
        ASSERT_TRUE(call.drawn);
        EXPECT_TRUE(call.onWindow);
        // The same centring formula, with the widget's real width.
        EXPECT_EQ(call.x, (w->width() - 32 + 1) / 2);
    });
}

TEST_F(MainDialog, CannotBeCreatedWithoutItsTemplate)
{
    CDialog missing(4711);
    // A plain CDialog on an id the test expects no template for; DoModal fails with −1.
    EXPECT_EQ(missing.DoModal(), -1);
    // The next dialog creation fails, so even the real template gives −1 and no window is left.
    qivui::testing::FailNextDialogCreations(1);
    CqirTesterDlg dlg;
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Dialog units become pixels through MulDiv: rounded to the nearest, a
// half away from zero; -1 for a zero divisor or a result out of range.
TEST(MulDiv, RoundsToNearestAndFailsOnZeroOrOverflow)
{
    // {-5, 3, 2}: −7.5 rounds away from zero to −8. {7, 1, 3}: 2.33 gives 2. 0x40000000 × 4 / 2
    // and × 6 / 3 both give 2^31, out of int range, so −1. × 2 / 2 gives 2^30 even though the
    // product 2^31 does not fit an int.
    struct {
        int n, num, den, result;
    } cases[] = {
        {338, 7, 4, 592}, {215, 14, 8, 376}, {241, 7, 4, 422},        {-5, 3, 2, -8},
        {5, -3, 2, -8},   {-5, -3, 2, 8},    {7, 1, 3, 2},            {1, 1, 0, -1},
        {0x40000000, 4, 2, -1},              {0x40000000, 6, 3, -1},  {0x40000000, 2, 2, 0x40000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " * " << c.num << " / " << c.den);
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.result);
    }
}

// InitInstance in this process: the dialog is the main window while it
// runs, and nothing of it is left afterwards.
TEST_F(MainDialog, InitInstanceRunsTheDialogAndReturnsFalse)
{
    bool sawDialog = false;
    // InitInstance blocks in the dialog's modal loop, so a timer polls for the main window and
    // closes it once it is visible.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&] {
        CWnd* main = AfxGetMainWnd();
        QWidget* w = main ? Window(*main) : nullptr;
        if (w && w->isVisible()) {
            sawDialog = w->windowTitle() == QStringLiteral("qivTester") && main->GetDlgItem(IDC_EDIT_IP);
            w->close();
            timer->deleteLater();
        }
    });
    timer->start(0);
    // InitInstance returns FALSE once the dialog has ended; the dialog is the whole program.
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(sawDialog);
    // The main window pointer is cleared again after the dialog.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(CMFCVisualManager::GetDefaultManager(), RUNTIME_CLASS(CMFCVisualManagerWindows));
    // Sockets stay started for the process.
    EXPECT_EQ(qivws::testing::StartCount(), 1);
}

TEST_F(MainDialog, InitInstanceTracesADialogThatCannotBeCreated)
{
    qivui::testing::FailNextDialogCreations(1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(theApp.InitInstance());
    std::string err = ::testing::internal::GetCapturedStderr();
    // Both warning lines must appear in order, each ending with a line break.
    EXPECT_NE(err.find(u8"警告: 对话框创建失败，应用程序将意外终止。\n警告: 如果您在对话框上使用 MFC 控件，"
                       u8"则无法 #define _AFX_NO_MFC_CONTROLS_IN_DIALOGS。\n"),
              std::string::npos)
        << err;
    // No main window is left after the failed creation.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

}  // namespace
