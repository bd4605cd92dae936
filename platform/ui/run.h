// The framework's entry steps.
#pragma once

namespace qivui {

// After the QApplication exists: InitInstance, then the message loop or the
// exit steps. Returns the exit code.
int RunApplication();

}  // namespace qivui
