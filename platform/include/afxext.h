// Framework extensions; the programs use none beyond afxwin.h.
#pragma once

#include <afxwin.h>
