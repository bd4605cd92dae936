// The programs' own seams of the layer: no fault, nothing told. Nothing else
// may live in this file (see seams.h).
#include "seams.h"

bool qivui::seams::DialogCreationFails() { return false; }

void qivui::seams::IconDrawn(int, int, HICON, bool) {}
