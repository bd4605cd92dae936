// Notifications from a control to the dialog that holds it.
#pragma once

#include <windows.h>
#include <winuser.h>

class QWidget;

namespace qivui {

// WM_COMMAND with the control's identifier and the notification code.
void NotifyParent(QWidget* control, UINT code);

}  // namespace qivui
