// The points where a test build looks into the layer. Each is a function
// defined in seams.cpp, and nothing else lives there: the programs users run
// link those definitions, which do nothing; a program that links
// platform_testing gets platform/testing's ui.cpp, which defines all of them,
// as an object file ahead of this library, so seams.cpp stays out of its
// link.
#pragma once

#include <windows.h>

namespace qivui {
namespace seams {

// Asked before a modal dialog is made; true makes DoModal fail with -1, as a
// template that cannot be made does. The programs' own: false.
bool DialogCreationFails();
// Told of every DrawIcon call; onWindow: painted inside a paint event. The
// programs' own does nothing.
void IconDrawn(int x, int y, HICON icon, bool onWindow);

}  // namespace seams
}  // namespace qivui
