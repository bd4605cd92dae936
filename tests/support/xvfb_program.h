// The start of a program that shows the dialog on a real X server: a network
// namespace of its own, no discovery worker, and an Xvfb of its own with Qt
// pointed at it.
#pragma once

#include "xserver.h"

namespace qivtest {

// Before the QApplication is made. Returns false (and prints why) when any
// step fails; the program must then stop.
bool StartOnOwnXvfb(Xvfb& xvfb);

}  // namespace qivtest
