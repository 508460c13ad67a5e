/*
 * Sets up both ends of loopback TCP connections for tests and records what they dispatch. openHost
 * and openClient reset a NetConnection and open it on a 127.0.0.k address, while RawPeer builds
 * and reads the same frames over a bare socket. Dispatched messages reach the Recorder through the
 * global hook table and a static pointer; a mutex guards its list, so the test can block in
 * waitFor and then copy the result out with of. The Recorder has to exist before the first message
 * of interest and outlive the last dispatch.
 */
#include "net_test_support.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The machine's own interfaces never reach the tests.
const bool providerInstalled = [] {
    // Installed as a side effect of initialising the constant, so no test has to call a setup
    // function.
    netSetLocalAddressProvider([](char* buffer, size_t size) { std::snprintf(buffer, size, "127.0.0.1"); });
    return true;
}();

} // namespace

// The condition is tested before the clock, so one that already holds succeeds even with `ms` at
// 0.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

uint32_t loopback(int k)
{
    // The longest text is 8 characters plus an 11-character int and the terminator, 20 bytes in
    // all.
    char text[32];
    std::snprintf(text, sizeof(text), "127.0.0.%d", k);
    return sockInetAddr(text);
}

bool openHost(NetConnection& conn, int k, int port)
{
    (void)providerInstalled;
    // The reset comes first so that it cannot overwrite the port and address set below.
    netResetConnection(conn);
    conn.port = port;
    conn.listenAddress = loopback(k);
    return netOpenConnection(conn, nullptr);
}

SharedPort::SharedPort(std::initializer_list<int> addresses)
{
    // The first address picks an ephemeral number; another process may hold it at a later address,
    // then the next number is tried.
    for (int attempt = 0; attempt < 100 && port == 0; ++attempt) {
        int candidate = 0;
        bool held = true;
        for (int k : addresses) {
            const SockHandle socket = sockOpenTcp();
            if (!socket) {
                held = false;
                break;
            }
            // Stored before the bind, so the failure path below closes this socket too.
            held_.push_back(socket);
            sockSetReuseAddress(socket);
            SockAddress address;
            address.address = loopback(k);
            address.port = sockHtons(uint16_t(candidate));
            SockAddress bound;
            if (!sockBind(socket, address) || !sockBoundAddress(socket, &bound)) {
                held = false;
                break;
            }
            // Turns the initial 0 into the number the system chose; at later addresses it stays
            // the same.
            candidate = sockNtohs(bound.port);
        }
        if (held) {
            port = candidate;
        } else {
            for (SockHandle socket : held_) {
                sockClose(socket);
            }
            held_.clear();
        }
    }
}

SharedPort::~SharedPort()
{
    for (SockHandle socket : held_) {
        sockClose(socket);
    }
}

bool openClient(NetConnection& conn, int port, int k)
{
    netResetConnection(conn);
    conn.port = port;
    conn.sourceAddress = loopback(k);
    return netOpenConnection(conn, "127.0.0.1");
}

// The header is 12 bytes: length and type as little-endian 16-bit values, then 8 name bytes. A
// length of 300 becomes 2C 01. `length` is written as given and not taken from the payload, so a
// frame can announce more or fewer bytes than follow.
std::vector<uint8_t> frameBytes(int length, int type, const char* name, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> bytes(12, 0);
    bytes[0] = uint8_t(length);
    bytes[1] = uint8_t(length >> 8);
    bytes[2] = uint8_t(type);
    bytes[3] = uint8_t(type >> 8);
    // A shorter name keeps the zero fill behind it; one of 8 characters or more has no terminator.
    std::memcpy(bytes.data() + 4, name, std::min<size_t>(8, std::strlen(name)));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

Recorder* Recorder::active = nullptr;

Recorder::Recorder()
{
    // The hooks find their object through this pointer, so only one Recorder can be in use at a
    // time.
    active = this;
    for (int type = 1; type <= 20; ++type) {
        netProtocolHooks.handlers[type] = &Recorder::record;
    }
}

Recorder::~Recorder()
{
    // Puts back the whole default table, including hooks set by others, before the pointer that
    // record() follows is cleared.
    netProtocolHooks = NetProtocolHooks{};
    active = nullptr;
}

bool Recorder::record(NetConnection& conn, NetMessage& message)
{
    Recorder* self = active;
    std::lock_guard<std::mutex> hold(self->mutex_);
    // The name is bounded to 8 bytes because it may lack a terminator. The payload is copied, so
    // the entry outlives the message.
    self->got_.push_back({&conn, message.link, message.type,
                          std::string(reinterpret_cast<const char*>(message.name), strnlen(reinterpret_cast<const char*>(message.name), 8)),
                          message.payload});
    self->changed_.notify_all();
    return true;
}

bool Recorder::waitFor(NetConnection* conn, size_t count)
{
    std::unique_lock<std::mutex> hold(mutex_);
    // Counts everything recorded for `conn` since the last clear(), so messages that came before
    // this call are included.
    return changed_.wait_for(hold, std::chrono::milliseconds(WAIT_MS), [&] {
        size_t n = 0;
        for (const Received& r : got_) {
            n += r.conn == conn;
        }
        return n >= count;
    });
}

std::vector<Received> Recorder::of(NetConnection* conn)
{
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<Received> picked;
    for (const Received& r : got_) {
        if (r.conn == conn) {
            picked.push_back(r);
        }
    }
    return picked;
}

void Recorder::clear()
{
    std::lock_guard<std::mutex> hold(mutex_);
    got_.clear();
}

RawPeer::~RawPeer()
{
    close();
}

bool RawPeer::connect(int port, int k, int targetK)
{
    socket = sockOpenTcp();
    SockAddress source;
    source.address = loopback(k);
    SockAddress target;
    target.address = loopback(targetK);
    target.port = sockHtons(uint16_t(port));
    return socket && sockBind(socket, source) && sockConnect(socket, target, 5000);
}

bool RawPeer::send(const std::vector<uint8_t>& bytes)
{
    // A partial send counts as failure.
    return sockSend(socket, bytes.data(), int(bytes.size())) == int(bytes.size());
}

bool RawPeer::read(uint8_t* into, int count)
{
    int got = 0;
    // TCP may deliver the bytes in pieces. WAIT_MS bounds each wait for more, not the whole read.
    while (got < count) {
        if (!sockWaitReadable(socket, WAIT_MS)) {
            return false;
        }
        const int part = sockReceive(socket, into + got, count - got);
        if (part <= 0) {
            return false;
        }
        got += part;
    }
    return true;
}

bool RawPeer::readFrame(int* type, std::vector<uint8_t>* payload, std::string* name)
{
    uint8_t head[12];
    // Keep-alive words are two bytes, so the stream is read by twos until a pair is not 66 FD;
    // that pair is then the frame's length field.
    do {
        if (!read(head, 2)) {
            return false;
        }
    } while (head[0] == 0x66 && head[1] == 0xFD);
    if (!read(head + 2, 10)) {
        return false;
    }
    // The length is unsigned, up to 65535, whereas the type is sign-extended: FF FF reads as -1.
    const int length = head[0] | (head[1] << 8);
    *type = int16_t(head[2] | (head[3] << 8));
    if (name) {
        *name = std::string(reinterpret_cast<const char*>(head + 4), strnlen(reinterpret_cast<const char*>(head + 4), 8));
    }
    payload->assign(size_t(length), 0);
    return length == 0 || read(payload->data(), length);
}

bool RawPeer::closedByPeer()
{
    uint8_t word[2];
    for (;;) {
        if (!sockWaitReadable(socket, WAIT_MS)) {
            return false;
        }
        const int got = sockReceive(socket, word, 2);
        // An orderly end and a receive error both count as closed; only a silent timeout gives
        // false.
        if (got <= 0) {
            return true;
        }
        if (got == 1 && sockReceive(socket, word + 1, 1) <= 0) {
            return true;
        }
    }
}

void RawPeer::close()
{
    sockClose(socket);
    // Zeroed so that the destructor's later call does not close the same handle twice.
    socket = 0;
}
