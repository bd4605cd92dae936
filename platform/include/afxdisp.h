// Control containment: the dialogs here hold no ActiveX controls, so
// enabling it has nothing to set up.
#pragma once

#include <afxwin.h>

class COccManager;

void AFXAPI AfxEnableControlContainer(COccManager* pOccManager = NULL);
