// The points where a test build looks into the layer. The programs users
// run leave every hook empty; only platform/testing fills them, so the
// shipped programs pay one null check at each point and link no test code.
#pragma once

#include <windows.h>

namespace qivui {

struct TestHooks {
    // Asked before a modal dialog is made; true makes DoModal fail with -1,
    // as a template that cannot be made does.
    bool (*failDialogCreation)() = nullptr;
    // Told of every DrawIcon call; onWindow: painted inside a paint event.
    void (*drawIcon)(int x, int y, HICON icon, bool onWindow) = nullptr;
};

extern TestHooks g_testHooks;

}  // namespace qivui
