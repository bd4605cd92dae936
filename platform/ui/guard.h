// The guard at every entry from Qt into the framework.
#pragma once

#include <cstdio>
#include <exception>

namespace qivui {

// Qt's frames must not see exceptions: every entry from Qt into the
// framework (and so into the programs' handlers) runs through here.
template <class F>
void Guarded(const char* where, F&& f) noexcept
{
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qivui: exception in %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "qivui: exception in %s\n", where);
    }
}

}  // namespace qivui
