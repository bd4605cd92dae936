// Input that arrived for a control while it was disabled.
//
// A request blocks the user-interface thread, so clicks and keys for its
// disabled button wait in the window system's queue and reach the button
// only once it is enabled again. The operator saw the button disabled, so
// they must not act (Windows would replay them; the programs rely on not).
#pragma once

class QWidget;

namespace qivui {

// Called by EnableWindow after the widget's own state changed: disabling
// paints the widget at once, enabling marks the moment from which its input
// counts again.
void OnEnabledChanged(QWidget* widget, bool enabled);

}  // namespace qivui
