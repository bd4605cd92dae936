// The BSD-socket side of the layer, behind an interface that uses neither
// the Windows nor the POSIX declarations: the two sets name the same things
// (sockaddr, SOL_SOCKET, ...) with different values, so no file includes
// both. Addresses and ports are in network order. Every call returns -1 with
// errno set on failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qivws {
namespace native {

enum class Type { Stream, Datagram };
enum class Timeout { Receive, Send };
enum class Flag { ReuseAddress, Broadcast };

// Flags of send and receive that have the same value on both systems
// (out-of-band 1, peek 2, do not route 4); others are dropped.
constexpr int kSharedFlags = 0x7;

int Socket(Type type, int protocol);
int SetTimeout(int fd, Timeout which, uint32_t milliseconds);
int SetFlag(int fd, Flag which, bool on);
int Bind(int fd, uint32_t address, uint16_t port);
int Connect(int fd, uint32_t address, uint16_t port);
long Send(int fd, const char* buf, size_t len, int flags);
long Receive(int fd, char* buf, size_t len, int flags);
long SendTo(int fd, const char* buf, size_t len, int flags, const uint32_t* address, uint16_t port);
// *truncated tells that the datagram was longer than len.
long ReceiveFrom(int fd, char* buf, size_t len, int flags, uint32_t* address, uint16_t* port, bool* truncated);
int Close(int fd);

bool IsSocket(int fd);
bool IsStream(int fd);

}  // namespace native
}  // namespace qivws
