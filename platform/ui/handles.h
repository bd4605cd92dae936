// Window handles: each is the address of its widget, with the control
// identifier, the style and the object attached to it.
#pragma once

#include <afxwin.h>

class QWidget;

namespace qivui {

// Handles are only honoured while the widget lives (IsWindow semantics).
HWND RegisterWindow(QWidget* widget, int ctrlId, DWORD style);
QWidget* WidgetOf(HWND hWnd);
inline HWND HandleOf(QWidget* widget) { return reinterpret_cast<HWND>(widget); }
int ControlIdOf(QWidget* widget);
DWORD StyleOf(QWidget* widget);
// The object attached to the window (permanent), or null.
CWnd* AttachedWnd(QWidget* widget);
void AttachWnd(CWnd* wnd, QWidget* widget);
void DetachWnd(CWnd* wnd);

}  // namespace qivui
