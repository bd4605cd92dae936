// The one point where a test build can step into the socket layer: a function
// defined in seams.cpp, and nothing else lives there. The programs users run
// link that definition, which never refuses; a program that links
// platform_testing gets platform/testing's winsock.cpp, which defines it, as
// an object file ahead of this library, so seams.cpp stays out of its link.
#pragma once

namespace qivws {
namespace seams {

// Asked by WSAStartup, under the layer's lock, before it starts the
// library: a nonzero result is returned as WSAStartup's error and nothing
// is started. The programs' own: 0.
int StartupRefusal();

}  // namespace seams
}  // namespace qivws
