/*
 * Wraps the system's IPv4 sockets in plain functions that take integer handles. A handle is the
 * file descriptor itself, with 0 and below meaning no socket, so descriptors pass through
 * awayFromZero before they are handed out and handles are tested before use. Addresses and ports
 * stay in network byte order throughout. Failures come back as false, 0 or -1 according to the
 * function, and calls interrupted by a signal are repeated where they may block.
 */
#include "platform/sockets/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// 0 means that no test has forced a version, so sockStartup gives its usual answer.
std::atomic<uint16_t> grantedForTest{0};

// Port and address are copied without conversion, so they must already be in network order: port
// 80 is passed as sockHtons(80).
sockaddr_in toSockaddr(const SockAddress& address)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = address.port;
    out.sin_addr.s_addr = address.address;
    return out;
}

SockAddress fromSockaddr(const sockaddr_in& in)
{
    SockAddress out;
    out.family = SOCK_AF_INET;
    out.port = in.sin_port;
    out.address = in.sin_addr.s_addr;
    return out;
}

// Handle 0 means "no socket" to the callers; a descriptor that came out as 0 (standard input was
// closed) is moved higher.
int awayFromZero(int fd)
{
    if (fd != 0) {
        return fd;
    }
    // Takes the lowest free descriptor from 3 up, clear of the standard streams, and keeps
    // close-on-exec set. The result is -1 when no duplicate can be made; descriptor 0 is closed
    // either way.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

bool setBlocking(int fd, bool blocking)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        return false;
    }
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    // The second system call is skipped when the mode is already the wanted one.
    return wanted == flags || fcntl(fd, F_SETFL, wanted) == 0;
}

} // namespace

void sockAddressBytes(uint32_t address, uint8_t bytes[4])
{
    std::memcpy(bytes, &address, 4);
}

uint16_t sockHtons(uint16_t value) { return htons(value); }
uint16_t sockNtohs(uint16_t value) { return ntohs(value); }
uint32_t sockHtonl(uint32_t value) { return htonl(value); }

int sockStartup(int major, int minor, uint16_t* granted)
{
    // The system's sockets need no start-up; the version answered is the one the callers require
    // unless a test asks for another.
    (void)major;
    (void)minor;
    const uint16_t forced = grantedForTest.load();
    if (granted) {
        *granted = forced ? forced : uint16_t(0x0101);
    }
    return 0;
}

int sockCleanup() { return 0; }

void sockCancelBlockingCall() {}

void sockSetGrantedVersionForTest(uint16_t granted)
{
    grantedForTest.store(granted);
}

SockHandle sockOpenTcp()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        return 0;
    }
    // A fixed receive buffer (accepted sockets inherit the listener's): with the automatic sizing a
    // long run of small frames, read one at a time, stalled the stream for seconds on loopback.
    const int receiveBuffer = 1 << 20;
    // The result is ignored: if the size is refused, the socket still works with the system's own.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    return awayFromZero(fd);
}

SockHandle sockOpenUdp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return fd < 0 ? 0 : awayFromZero(fd);
}

bool sockOpenPair(SockHandle pair[2])
{
    int fds[2];
    // A Unix-domain pair, already connected and without a port. It has no IPv4 address, so
    // sockBoundAddress answers false for either end.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        return false;
    }
    pair[0] = awayFromZero(fds[0]);
    pair[1] = awayFromZero(fds[1]);
    return pair[0] > 0 && pair[1] > 0;
}

void sockClose(SockHandle socket)
{
    if (socket > 0) {
        close(socket);
    }
}

void sockShutdown(SockHandle socket)
{
    if (socket > 0) {
        // Ends both directions but keeps the descriptor, so sockClose is still needed. A thread
        // blocked in a receive on the socket wakes up.
        shutdown(socket, SHUT_RDWR);
    }
}

bool sockSetNoDelay(SockHandle socket)
{
    const int on = 1;
    return socket > 0 && setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0;
}

bool sockSetReuseAddress(SockHandle socket)
{
    const int on = 1;
    return socket > 0 && setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) == 0;
}

bool sockSetNonBlocking(SockHandle socket, bool nonBlocking)
{
    return socket > 0 && setBlocking(socket, !nonBlocking);
}

bool sockSetBroadcast(SockHandle socket)
{
    const int on = 1;
    return socket > 0 && setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) == 0;
}

bool sockBind(SockHandle socket, const SockAddress& address)
{
    if (socket <= 0) {
        return false;
    }
    const sockaddr_in in = toSockaddr(address);
    return bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) == 0;
}

bool sockListen(SockHandle socket, int backlog)
{
    return socket > 0 && listen(socket, backlog) == 0;
}

bool sockBoundAddress(SockHandle socket, SockAddress* address)
{
    sockaddr_in in{};
    socklen_t size = sizeof(in);
    if (socket <= 0 || getsockname(socket, reinterpret_cast<sockaddr*>(&in), &size) != 0 || in.sin_family != AF_INET) {
        return false;
    }
    *address = fromSockaddr(in);
    return true;
}

bool sockConnect(SockHandle socket, const SockAddress& address, int timeoutMs)
{
    if (socket <= 0) {
        return false;
    }
    // The caller's flags are kept because the socket is made non-blocking for the attempt; a
    // blocking connect could not be held to timeoutMs.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0 || !setBlocking(socket, false)) {
        return false;
    }
    const sockaddr_in in = toSockaddr(address);
    bool connected = connect(socket, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) == 0;
    if (!connected && errno == EINPROGRESS) {
        // The socket becomes writable when the attempt ends, whether it succeeded or not; SO_ERROR
        // below tells which. A timeout leaves ready at 0 and counts as not connected.
        pollfd waiting{socket, POLLOUT, 0};
        int ready;
        do {
            ready = poll(&waiting, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t size = sizeof(error);
        connected = ready > 0 && getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    // Restores the caller's blocking mode on success and failure alike. The socket is not closed
    // here, so that stays with the caller.
    fcntl(socket, F_SETFL, flags);
    return connected;
}

SockHandle sockAccept(SockHandle listener, SockAddress* peer)
{
    if (listener <= 0) {
        return 0;
    }
    sockaddr_in in{};
    socklen_t size = sizeof(in);
    // Close-on-exec is asked for again because an accepted socket does not inherit it from the
    // listener.
    const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&in), &size, SOCK_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    if (peer) {
        *peer = fromSockaddr(in);
    }
    return awayFromZero(fd);
}

// May send fewer bytes than asked, so the caller goes on from the returned count. MSG_NOSIGNAL
// turns a closed peer into -1 instead of a SIGPIPE that would end the process.
int sockSend(SockHandle socket, const void* data, int length)
{
    if (socket <= 0 || length < 0) {
        return -1;
    }
    ssize_t sent;
    do {
        sent = send(socket, data, size_t(length), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -1 : int(sent);
}

int sockSendNow(SockHandle socket, const void* data, int length)
{
    if (socket <= 0 || length < 0) {
        return -1;
    }
    ssize_t sent;
    do {
        // MSG_DONTWAIT applies to this call alone, so the socket keeps its blocking mode.
        sent = send(socket, data, size_t(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        // A full send buffer is no failure: 0 tells the caller to try again later, -1 that the
        // send failed.
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
    return int(sent);
}

// On a stream, 0 for a non-zero length means the peer has finished sending. A non-blocking socket
// with nothing waiting gives -1, like an error.
int sockReceive(SockHandle socket, void* data, int length)
{
    if (socket <= 0 || length < 0) {
        return -1;
    }
    ssize_t got;
    do {
        got = recv(socket, data, size_t(length), 0);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -1 : int(got);
}

int sockSendTo(SockHandle socket, const void* data, int length, const SockAddress& to)
{
    if (socket <= 0 || length < 0) {
        return -1;
    }
    const sockaddr_in in = toSockaddr(to);
    ssize_t sent;
    do {
        sent = sendto(socket, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&in), sizeof(in));
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -1 : int(sent);
}

// Takes one datagram a call; what does not fit in length is lost. A result of 0 can be an empty
// datagram, and from is written only on success.
int sockReceiveFrom(SockHandle socket, void* data, int length, SockAddress* from)
{
    if (socket <= 0 || length < 0) {
        return -1;
    }
    sockaddr_in in{};
    socklen_t size = sizeof(in);
    ssize_t got;
    do {
        got = recvfrom(socket, data, size_t(length), 0, reinterpret_cast<sockaddr*>(&in), &size);
    } while (got < 0 && errno == EINTR);
    if (got >= 0 && from) {
        *from = fromSockaddr(in);
    }
    return got < 0 ? -1 : int(got);
}

int sockPeek(SockHandle socket, void* data, int length)
{
    if (socket <= 0 || length < 0) {
        return -1;
    }
    ssize_t got;
    do {
        // MSG_PEEK leaves the bytes queued, so the next sockReceive returns them again.
        got = recv(socket, data, size_t(length), MSG_PEEK);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? -1 : int(got);
}

int sockBytesWaiting(SockHandle socket)
{
    int waiting = 0;
    if (socket <= 0 || ioctl(socket, FIONREAD, &waiting) != 0) {
        return -1;
    }
    return waiting;
}

// A closed or failed connection counts as readable too, so true does not promise data. A timeout
// of 0 only looks, and a negative one waits without limit.
bool sockWaitReadable(SockHandle socket, int timeoutMs)
{
    if (socket <= 0) {
        return false;
    }
    pollfd waiting{socket, POLLIN, 0};
    int ready;
    do {
        ready = poll(&waiting, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool sockHostName(char* buffer, size_t size)
{
    if (!buffer || size == 0 || gethostname(buffer, size) != 0) {
        return false;
    }
    // A name cut to fit may come back without its terminator, so the last byte is always set.
    buffer[size - 1] = 0;
    return true;
}

uint32_t sockInetAddr(const char* text)
{
    return text ? inet_addr(text) : SOCK_INADDR_NONE;
}

int sockLookupName(const char* name, uint32_t* addresses, int maxCount)
{
    if (!name) {
        return -1;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) {
        return -1;
    }
    int count = 0;
    // Stops at maxCount, so addresses needs room for that many and no more; further results are
    // dropped.
    for (addrinfo* entry = found; entry && count < maxCount; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr) {
            addresses[count++] = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        }
    }
    freeaddrinfo(found);
    return count;
}
