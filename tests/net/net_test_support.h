#pragma once

// Loopback peers for the connection tests: a recorder of dispatched messages, a raw TCP peer written
// apart from the connection code, and bounded waits.

#include "net/net_connection.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

constexpr int WAIT_MS = 10000;

// Polls `done` until it holds or `ms` pass.
bool waitUntil(const std::function<bool()>& done, int ms = WAIT_MS);

uint32_t loopback(int k); // 127.0.0.k

// Opens `conn` as a host on 127.0.0.k at `port` (0: an ephemeral one).
bool openHost(NetConnection& conn, int k = 1, int port = 0);

// One port number free on every 127.0.0.k of `addresses`, held while this lives by bound sockets that
// do not listen (address reuse on, so the participants' own listeners still bind there). A group in
// one process listens on its host's port at each participant's address; held, no other process's
// ephemeral port or group can land on it at any of them.
class SharedPort {
public:
    explicit SharedPort(std::initializer_list<int> addresses);
    ~SharedPort();
    SharedPort(const SharedPort&) = delete;
    SharedPort& operator=(const SharedPort&) = delete;
    int port = 0;

private:
    std::vector<SockHandle> held_;
};
// Opens `conn` as a client on 127.0.0.k of a host on 127.0.0.1:port.
bool openClient(NetConnection& conn, int port, int k);

std::vector<uint8_t> frameBytes(int length, int type, const char* name, const std::vector<uint8_t>& payload);

struct Received {
    NetConnection* conn;
    int link;
    int type;
    std::string name;
    std::vector<uint8_t> payload;
};

// Takes every dispatched message of types 1..20 while it lives.
class Recorder {
public:
    Recorder();
    ~Recorder();
    // Waits until `conn` has dispatched at least `count` messages.
    bool waitFor(NetConnection* conn, size_t count);
    std::vector<Received> of(NetConnection* conn);
    // Forgets what was recorded (a record at the address of an earlier one).
    void clear();

private:
    static bool record(NetConnection& conn, NetMessage& message);
    static Recorder* active;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> got_;
};

// A TCP client of the connection code, built on the socket layer only.
class RawPeer {
public:
    RawPeer() = default;
    ~RawPeer();
    bool connect(int port, int k = 1, int target = 1); // from 127.0.0.k to 127.0.0.target
    bool send(const std::vector<uint8_t>& bytes);
    // Reads exactly `count` bytes within the wait bound.
    bool read(uint8_t* into, int count);
    // The next frame, skipping keep-alive words; false on timeout or end of stream.
    bool readFrame(int* type, std::vector<uint8_t>* payload, std::string* name = nullptr);
    // True when the connection's other end closed (keep-alive words read past).
    bool closedByPeer();
    void close();
    SockHandle socket = 0;
};
