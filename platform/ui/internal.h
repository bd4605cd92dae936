// Shared pieces of the user-interface layer: window handles, texts and the
// guard at every entry from Qt.
#pragma once

#include <afxwin.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>

class QWidget;

namespace qivui {

// A window handle is the address of its widget; handles are only honoured
// while the widget lives (IsWindow semantics).
HWND RegisterWindow(QWidget* widget, int ctrlId, DWORD style);
QWidget* WidgetOf(HWND hWnd);
inline HWND HandleOf(QWidget* widget) { return reinterpret_cast<HWND>(widget); }
int ControlIdOf(QWidget* widget);
DWORD StyleOf(QWidget* widget);
// The object attached to the window (permanent), or null.
CWnd* AttachedWnd(QWidget* widget);
void AttachWnd(CWnd* wnd, QWidget* widget);
void DetachWnd(CWnd* wnd);

// Texts cross between the ANSI code page and Qt only here.
QString FromAnsi(const char* ansi);
CString ToAnsi(const QString& text);
// Bytes the text takes in the ANSI code page.
int AnsiLength(const QString& text);

void TraceUtf8(const char* line);

// Qt's frames must not see exceptions: every entry from Qt into the
// framework (and so into the programs' handlers) runs through here.
template <class F>
void Guarded(const char* where, F&& f) noexcept
{
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qivui: exception in %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "qivui: exception in %s\n", where);
    }
}

// WM_COMMAND to the dialog that holds the control.
void NotifyParent(QWidget* control, UINT code);

}  // namespace qivui

namespace qivui {

// The widget whose paint event is running, so that a paint context opened
// for it paints on it.
extern QWidget* g_paintingWidget;

}  // namespace qivui

namespace qivui {

// Message boxes (msgbox.cpp). owner may be null.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType);
// A box of the framework: the application's name as caption, owned by the
// running dialog or the main window, the exclamation (or question) icon
// when none is asked for.
int FrameworkMessageBox(const QString& text, UINT nType);
bool Automating();
// One line of the automation log: fields joined by tabs, escaped.
void AutomationLine(const QStringList& fields);

// The innermost running modal dialog's window, or null (dialog.cpp).
QWidget* ActiveModalDialog();

// The framework's entry steps after the QApplication exists: InitInstance,
// then the message loop or the exit steps. Returns the exit code.
int RunApplication();

}  // namespace qivui
