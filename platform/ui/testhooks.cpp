// The layer's test hooks, empty unless a test build fills them.
#include "testhooks.h"

qivui::TestHooks qivui::g_testHooks;
