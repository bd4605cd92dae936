// The automation log of a program's test runs: every message box and every
// dialog that is shown appends one line to a file (UTF-8, fields separated
// by a tab; a tab, CR, LF or backslash inside a field is written as \t, \r,
// \n or \\), and is answered at once: a message box with its default
// button, a dialog as by its close box (IDCANCEL).
//
//   messagebox <TAB> caption <TAB> text <TAB> icon <TAB> button text ...
//     icon: none | exclamation | question | error | information
//   dialog <TAB> caption <TAB> template id
//
// The boxes and dialogs are watched from outside, by an event filter on the
// application: the layer does nothing of it by itself.
#pragma once

namespace qivui {
namespace testing {

// Starts the log into path (appending). Needs the QApplication; false when
// the file cannot be opened.
bool StartAutomationLog(const char* path);
void StopAutomationLog();

}  // namespace testing
}  // namespace qivui
