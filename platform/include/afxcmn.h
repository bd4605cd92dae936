// Common-control support of the framework.
#pragma once

#include <afxwin.h>
#include <commctrl.h>
