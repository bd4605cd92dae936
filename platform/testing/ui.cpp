// Hooks for tests of the user-interface layer, and the layer's seams in
// place of its own (ui/seams.cpp).
#include <qivtesting/ui.h>

#include "dialogwindow.h"
#include "handles.h"
#include "ui/seams.h"

namespace {

// Recording stays off until the first ResetDrawIcon; before that, IconDrawn leaves g_lastDrawIcon
// untouched.
bool g_recordDrawIcon = false;
qivui::testing::DrawIconCall g_lastDrawIcon;
int g_failDialogCreations = 0;

qivui::DialogWindow* DialogOf(HWND hDlg)
{
    // Null when the handle has no widget or its widget is not a DialogWindow.
    return dynamic_cast<qivui::DialogWindow*>(qivui::WidgetOf(hDlg));
}

}  // namespace

bool qivui::seams::DialogCreationFails()
{
    // Counts down the number set by FailNextDialogCreations: with n = 2 the next two calls return
    // true and later ones false, and a zero or negative n fails none.
    if (g_failDialogCreations <= 0)
        return false;
    --g_failDialogCreations;
    return true;
}

void qivui::seams::IconDrawn(int x, int y, HICON icon, bool onWindow)
{
    if (g_recordDrawIcon)
        g_lastDrawIcon = {true, x, y, icon, onWindow};
}

QWidget* qivui::testing::WidgetFromHandle(HWND hWnd)
{
    return qivui::WidgetOf(hWnd);
}

bool qivui::testing::DialogBaseUnits(HWND hDlg, int& baseX, int& baseY)
{
    qivui::DialogWindow* w = DialogOf(hDlg);
    if (!w)
        return false;
    baseX = w->BaseX();
    baseY = w->BaseY();
    return true;
}

bool qivui::testing::MapDialogRect(HWND hDlg, RECT& rect)
{
    qivui::DialogWindow* w = DialogOf(hDlg);
    if (!w)
        return false;
    QRect r = w->MapDialogRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Turns the width and height back into right and bottom edges: left 10 and width 20 give right
    // 30.
    rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

void qivui::testing::ResetDrawIcon()
{
    g_lastDrawIcon = {};
    g_recordDrawIcon = true;
}

qivui::testing::DrawIconCall qivui::testing::LastDrawIcon()
{
    return g_lastDrawIcon;
}

void qivui::testing::FailNextDialogCreations(int n)
{
    g_failDialogCreations = n;
}
