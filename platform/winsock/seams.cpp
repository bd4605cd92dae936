// The programs' own startup seam: WSAStartup is never refused. Nothing else
// may live in this file (see seams.h).
#include "seams.h"

int qivws::seams::StartupRefusal() { return 0; }
