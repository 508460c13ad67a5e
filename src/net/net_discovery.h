#pragma once

// LAN discovery: a host announces itself by UDP broadcast about 100 times a second and listeners
// collect the senders' addresses and names. Two records serve the whole process, one per side; each
// runs its own thread while started.

#include "platform/sockets/sockets.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

constexpr int NET_DISCOVERY_PORT = 6666;
constexpr int NET_DISCOVERY_HOSTS = 256;
constexpr int NET_DISCOVERY_TEXT = 16; // an address or a name entry, with its zero
constexpr int NET_DISCOVERY_DATAGRAM = 20;
constexpr uint8_t NET_ANNOUNCE_DEFAULT_NAME = 12;
constexpr uint8_t NET_ANNOUNCE_NAMED = 13;
constexpr const char* NET_DISCOVERY_DEFAULT_NAME = "Quen Marl";

// Discovery error codes (process-wide, cleared at every start).
constexpr int NET_DISCOVERY_NO_LIBRARY = 4;
constexpr int NET_DISCOVERY_NO_BROADCAST = 6;
constexpr int NET_DISCOVERY_BIND_FAILED = 7;

struct NetDiscoveryThread;

struct NetDiscovery {
    uint16_t port = NET_DISCOVERY_PORT;
    SockAddress bindAddress;
    SockHandle listeningSocket = 0;
    SockHandle broadcastingSocket = 0;
    char lastSender[NET_DISCOVERY_TEXT] = {};
    std::atomic<int32_t> arrived{0};
    int32_t mode = 0; // 1: broadcasting side, 0: listening side
    bool started = false;
    std::unique_ptr<NetDiscoveryThread> thread;
    std::atomic<int32_t> stopFlag{0};
    char hostAddresses[NET_DISCOVERY_HOSTS][NET_DISCOVERY_TEXT] = {};
    char hostNames[NET_DISCOVERY_HOSTS][NET_DISCOVERY_TEXT] = {};
    // Entries below the count are complete: the thread fills an entry before it counts it.
    std::atomic<int32_t> hostCount{0};
    char ownName[128] = {};
    int32_t nameLength = 0; // 0 with the default name, 16 otherwise
    SockAddress senderAddress;
    uint8_t receiveBuffer[NET_DISCOVERY_DATAGRAM] = {};
    SockAddress destination;
    uint8_t announcement[NET_DISCOVERY_DATAGRAM] = {};

    // Where the broadcasting side sends (a dotted address); empty: the broadcast address of the local
    // network. Tests and tools set a loopback address. A listening port of 0 takes an ephemeral one,
    // read back into `port`.
    char destinationOverride[NET_DISCOVERY_TEXT] = {};

    // The thread writes `lastSender` under this lock; the reader copies it out under it.
    std::mutex senderLock;
    char lastSenderCopy[NET_DISCOVERY_TEXT] = {};

    NetDiscovery();
    NetDiscovery(const NetDiscovery&) = delete;
    NetDiscovery& operator=(const NetDiscovery&) = delete;
    ~NetDiscovery();
};

// The two process-wide records: the broadcasting side (started with "INIT") and the listening side.
extern NetDiscovery netBroadcastingDiscovery;
extern NetDiscovery netListeningDiscovery;

// The static set-up row of networking: both records reset (port 6666, the broadcasting record's name
// length 0) and the party host read from the environment.
void netStaticSetup();

void netResetDiscovery(NetDiscovery& record);
bool netStartDiscovery(NetDiscovery& record, const char* modeName);
void netStopDiscovery(NetDiscovery& record);
// Sets the record's own name (cut to 15 characters); announced from the next start.
void netSetDiscoveryName(NetDiscovery& record, const char* name);
int32_t netDiscoveryCount(const NetDiscovery& record);
// NET_DISCOVERY_HOSTS entries of 16 bytes; the first `netDiscoveryCount` hold hosts.
const char* netDiscoveryAddresses(const NetDiscovery& record);
const char* netDiscoveryNames(const NetDiscovery& record);
// Waits about 400 ms, then the address of the last announcement since the start, or null.
const char* netDiscoveryLastSender(NetDiscovery& record);

// The broadcast address for a local address text, chosen by its mask: "255.255.255.255", or the
// address's network with its host octets 255 ("a.b.c.255" under 255.255.255.0, "a.b.255.255" under
// 255.255.0.0).
void netDiscoveryDestination(const char* localAddress, char* out, size_t size);
// As netResolveAddress, but "255.255.255.255" resolves to the broadcast address.
bool netResolveBroadcast(const char* text, int port, SockAddress* address);
// The listener's handling of one received datagram of `length` bytes from `sender`.
void netDiscoveryTakeDatagram(NetDiscovery& record, const uint8_t* data, int length, const SockAddress& sender);
