#pragma once

// Stream sockets over IPv4, shaped like the Windows Sockets 1.1 calls the networking code makes.
// Nothing else in the tree includes the system's socket headers. A handle of 0 means "no socket";
// every call on 0 fails harmlessly. Addresses and ports are in network byte order, as on the wire.

#include <cstddef>
#include <cstdint>

using SockHandle = int;

constexpr int16_t SOCK_AF_INET = 2;
constexpr uint32_t SOCK_INADDR_ANY = 0;
constexpr uint32_t SOCK_INADDR_NONE = 0xFFFFFFFFu;

// The error the clean-up call answers while a blocking call is still running.
constexpr int SOCK_EINPROGRESS = 10036;

// An IPv4 socket address: family, port and address in network byte order.
struct SockAddress {
    int16_t family = SOCK_AF_INET;
    uint16_t port = 0;
    uint32_t address = 0;
};

// The four bytes of an address as they stand on the wire (first octet first).
void sockAddressBytes(uint32_t address, uint8_t bytes[4]);
// Network byte order from host byte order and back.
uint16_t sockHtons(uint16_t value);
uint16_t sockNtohs(uint16_t value);
uint32_t sockHtonl(uint32_t value);

// Starts the library asking for `major`.`minor`; the version granted comes back in `granted`
// (major in the low byte, minor in the high byte). 0 on success, else an error code.
int sockStartup(int major, int minor, uint16_t* granted);
// 0 on success, else an error code (SOCK_EINPROGRESS while a blocking call runs).
int sockCleanup();
void sockCancelBlockingCall();
// Tests replace the version the start-up grants; 0 restores the real answer (1.1).
void sockSetGrantedVersionForTest(uint16_t granted);

// A new TCP socket, or 0.
SockHandle sockOpenTcp();
// A new UDP socket, or 0.
SockHandle sockOpenUdp();
// A connected pair of stream sockets (both blocking); false when the system refuses.
bool sockOpenPair(SockHandle pair[2]);
void sockClose(SockHandle socket);
// Ends both directions: wakes a call blocked in send or receive on another thread; the handle stays
// valid until closed.
void sockShutdown(SockHandle socket);

bool sockSetNoDelay(SockHandle socket);
bool sockSetReuseAddress(SockHandle socket);
bool sockSetNonBlocking(SockHandle socket, bool nonBlocking);
// Allows sending datagrams to broadcast addresses.
bool sockSetBroadcast(SockHandle socket);

bool sockBind(SockHandle socket, const SockAddress& address);
bool sockListen(SockHandle socket, int backlog);
// The address a socket is bound to (reads back an ephemeral port).
bool sockBoundAddress(SockHandle socket, SockAddress* address);
// Connects, giving up after `timeoutMs`; the socket keeps its blocking mode.
bool sockConnect(SockHandle socket, const SockAddress& address, int timeoutMs);
// One pending connection on a listening socket, or 0 when none waits (non-blocking listener) or on
// failure. The accepted socket is blocking whatever the listener's mode.
SockHandle sockAccept(SockHandle listener, SockAddress* peer);

// Bytes sent or received, or -1 on failure. Sending to a closed peer fails; it never raises a signal.
int sockSend(SockHandle socket, const void* data, int length);
int sockReceive(SockHandle socket, void* data, int length);
// Sends what the socket takes now without waiting, whatever its mode: bytes sent, 0 when its buffer
// is full, -1 on failure.
int sockSendNow(SockHandle socket, const void* data, int length);
// One datagram to `to`, or from anyone into `data` (the rest of a longer one is dropped) with its
// sender in `from`; bytes sent or received, -1 on failure.
int sockSendTo(SockHandle socket, const void* data, int length, const SockAddress& to);
int sockReceiveFrom(SockHandle socket, void* data, int length, SockAddress* from);
// Receives without consuming; 0 when the peer closed.
int sockPeek(SockHandle socket, void* data, int length);
// Bytes waiting to be received, or -1 on failure.
int sockBytesWaiting(SockHandle socket);
// Waits until the socket has something to read (data or end of stream) or `timeoutMs` passes.
bool sockWaitReadable(SockHandle socket, int timeoutMs);

// This computer's host name; false on failure.
bool sockHostName(char* buffer, size_t size);
// A dotted address ("a.b.c.d" and the shorter forms the classic call accepts) in network byte order,
// or SOCK_INADDR_NONE (also the answer for "255.255.255.255").
uint32_t sockInetAddr(const char* text);
// Looks a host name up: its IPv4 addresses in network byte order, at most `maxCount`, in the
// resolver's order. Answers how many were found; -1 when the look-up failed.
int sockLookupName(const char* name, uint32_t* addresses, int maxCount);
