// Painting: the widget whose paint event is running.
#pragma once

class QWidget;

namespace qivui {

// Set while a dialog's paint event runs, so that a paint context opened
// for it paints on it.
extern QWidget* g_paintingWidget;

}  // namespace qivui
