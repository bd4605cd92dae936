// The same exchange as CTcpClient's, made with the BSD calls directly: the
// reference the benchmark compares the client with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rawnet {

// socket, SO_REUSEADDR, SO_RCVTIMEO, connect to 127.0.0.1:port, one send,
// recv until the server closes, close. False when a step fails.
bool Exchange(uint16_t port, const std::string& request, std::string* reply);

// Sends the benchmark's own stdout to /dev/null and returns a stream on
// the original one for the figures.
FILE* DivertStdout();

}  // namespace rawnet
