// The programs' own start seam: every thread starts as asked. Nothing else
// may live in this file (see seams.h).
#include "seams.h"

bool qivthreads::seams::MayStart(StartRequest&) { return true; }
