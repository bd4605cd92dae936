// Message boxes of the layer.
#pragma once

#include <windows.h>

#include <QString>

class QWidget;

namespace qivui {

// A modal box; owner (may be null) is disabled while it is up.
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType);
// A box of the framework: the application's name as caption, owned by the
// running dialog or the main window, the exclamation (or question) icon
// when none is asked for.
int FrameworkMessageBox(const QString& text, UINT nType);

}  // namespace qivui
