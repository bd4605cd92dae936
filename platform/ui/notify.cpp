// Notifications from a control to the dialog that holds it.
#include "notify.h"

#include <afxwin.h>

#include <QWidget>

#include "guard.h"
#include "handles.h"

namespace qivui {

void NotifyParent(QWidget* control, UINT code)
{
    QWidget* parent = control->parentWidget();
    CWnd* dlg = parent ? AttachedWnd(parent) : nullptr;
    if (!dlg)
        return;
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(ControlIdOf(control)), static_cast<WORD>(code));
    Guarded("a control notification",
            [&] { dlg->SendMessage(WM_COMMAND, wParam, reinterpret_cast<LPARAM>(HandleOf(control))); });
}

}  // namespace qivui
