// pch.h: the precompiled header of the program's sources.
#pragma once

#include "framework.h"
