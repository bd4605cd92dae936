// Generic-text mappings: the programs are built for narrow (ANSI) text only.
#pragma once

#include <windows.h>

#define _T(x) x
#define _TEXT(x) x
