// Hooks for tests of the user-interface layer: the widgets behind window
// handles, the dialog's base units, DrawIcon calls and dialogs that cannot
// be made.
#pragma once

#include <windows.h>

class QWidget;

namespace qivui {
namespace testing {

// The widget of a live window handle; null for anything else.
QWidget* WidgetFromHandle(HWND hWnd);

// The dialog's base units (pixels per 4 horizontal and 8 vertical dialog
// units); false when hDlg is not a dialog.
bool DialogBaseUnits(HWND hDlg, int& baseX, int& baseY);
// A rectangle in dialog units as pixels of the dialog's client area, as the
// dialog places its controls; false when hDlg is not a dialog.
bool MapDialogRect(HWND hDlg, RECT& rect);

// The last DrawIcon call since ResetDrawIcon; DrawIcon calls are recorded
// from the first ResetDrawIcon on.
struct DrawIconCall {
    bool drawn = false;
    int x = 0;
    int y = 0;
    HICON icon = nullptr;
    bool onWindow = false;  // painted inside a paint event (not into a throw-away image)
};
void ResetDrawIcon();
DrawIconCall LastDrawIcon();

// The next n modal dialogs fail to be created, as a broken template would
// (DoModal returns -1).
void FailNextDialogCreations(int n);

}  // namespace testing
}  // namespace qivui
