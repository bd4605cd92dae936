// The X selection pasted by a middle click, on an Xvfb of the program's own:
// offscreen there is no selection clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "framework.h"
#include "gui_harness.h"
#include "qirTesterDlg.h"

namespace {

using qivtest::Control;
using qivtest::RunDialog;
using qivtest::Text;

class SelectionPaste : public qivtest::DialogTest {};

// The byte limit holds for a paste of the selection too.
TEST_F(SelectionPaste, MiddleClickPasteStopsAtTheByteLimit)
{
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    struct {
        int id;
        QString selection, expected;
    } cases[] = {
        {IDC_EDIT_IP, "12345678901234567890", "123456789012345"},
        {IDC_EDIT_PORT, "ab12345", "ab123"},
        {IDC_EDIT_SEND, QString("x").repeated(10241), QString("x").repeated(10240)},
    };
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            dlg.GetDlgItem(c.id)->SetWindowText("");
            QGuiApplication::clipboard()->setText(c.selection, QClipboard::Selection);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == c.selection; }));
            QWidget* w = Control(dlg, c.id);
            auto* multi = qobject_cast<QPlainTextEdit*>(w);
            QTest::mouseClick(multi ? multi->viewport() : w, Qt::MiddleButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Text(dlg, c.id).IsEmpty(); }));
            EXPECT_EQ(Text(dlg, c.id), CString(c.expected.toStdString()));
        }
    });
}

}  // namespace
