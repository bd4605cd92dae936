// The harness of the dialog test programs: a dialog run modally (on Qt's
// offscreen platform, or on an Xvfb of the program's own) with the test's
// body inside it, its controls found by identifier, typing and pasting as the
// keyboard does it, the next message box looked at and answered, and table
// cases named after their name field.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace qivtest {

// DoModal's result when the test body left the dialog open.
constexpr INT_PTR kLeftOpen = 4242;

// Runs dlg modally; body runs once its window is active. A dialog the body
// leaves open is ended with kLeftOpen. Returns DoModal's result.
INT_PTR RunDialog(CDialog& dlg, const std::function<void()>& body);

// The window of a dialog (or any window object), and of its control id.
QWidget* Window(CWnd& wnd);
QWidget* Control(CWnd& dlg, int id);
// The control's window text, in the ANSI code page.
CString Text(CWnd& dlg, int id);
// A port number as the port field takes it.
CString PortText(uint16_t port);
// The control id of the window with the focus; 0 for none.
int FocusId();
// A window's own disabled state, as EnableWindow sets it (Qt's isEnabled
// also follows the parent's).
bool OwnDisabled(QWidget* w);

// One key press and release carrying text, as the keyboard sends them.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers, const QString& text);
// Typing any character as the keyboard delivers it (QTest's own typing
// takes Latin-1 only).
void Type(QWidget* w, const QString& text);
// The text through the clipboard and Ctrl+V.
void Paste(QWidget* w, const QString& text);

// The items of a combo box, each as the bytes GetLBText gives.
std::vector<std::string> BoxItems(CComboBox& box);

// What the next message box showed while it was up.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool ownerDisabled = false;  // the owner given to AnswerNextBox
};

// Looks at the next modal box as soon as it is up (whileUp runs then too),
// and answers it with its default button (its first one when it has none).
// Gives up after timeoutMs without a box.
std::shared_ptr<BoxSeen> AnswerNextBox(QWidget* owner, std::function<void()> whileUp = {}, int timeoutMs = 10000);

// Table cases carry their name, for gtest's test names.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// The fixture of dialog tests: no window may be left open by a test.
class DialogTest : public ::testing::Test {
protected:
    void TearDown() override;
};

}  // namespace qivtest
