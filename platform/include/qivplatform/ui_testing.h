// Hooks for tests of the user-interface layer. Not part of the Windows
// interface.
//
// Environment variables that the programs' entry point reads (not the
// layer's library, so test programs are not affected by them):
//
//   QIV_UI_AUTOMATION=<file>
//     Every message box and every dialog that is shown appends one line to
//     <file> (UTF-8, fields separated by a tab; a tab, CR, LF or backslash
//     inside a field is written as \t, \r, \n or \\), and is answered at once:
//     a message box with its default button, a dialog as by its close box
//     (IDCANCEL).
//       messagebox <TAB> caption <TAB> text <TAB> icon <TAB> buttons
//         icon: none | exclamation | question | error | information
//         buttons: ok | okcancel | abortretryignore | yesnocancel | yesno | retrycancel
//       dialog <TAB> caption <TAB> template id
//   QIV_TEST_FAIL_WSASTARTUP=<n>   the first n WSAStartup calls fail
//   QIV_TEST_FAIL_DIALOG=<n>       the first n modal dialogs cannot be created
//                                  (DoModal returns -1)
#pragma once

#include <windows.h>

class QWidget;

namespace qivui {
namespace testing {

// The widget of a live window handle; null for anything else.
QWidget* WidgetFromHandle(HWND hWnd);

// The last DrawIcon call of the process.
struct DrawIconCall {
    bool drawn = false;
    int x = 0;
    int y = 0;
    HICON icon = nullptr;
    bool onWindow = false;  // painted inside a paint event (not into a throw-away image)
};
DrawIconCall LastDrawIcon();
void ResetDrawIcon();

// Starts (or, with null, stops) the automation log described above.
void SetAutomationLog(const char* path);

// The next n modal dialogs fail to be created, as a broken template would.
void FailNextDialogCreations(int n);

// The dialog's base units (pixels per 4 horizontal and 8 vertical dialog
// units); false when hDlg is not a dialog.
bool DialogBaseUnits(HWND hDlg, int& baseX, int& baseY);

}  // namespace testing
}  // namespace qivui
