// LAN discovery: the two records, their threads and the announcement datagrams.
#include "net/net_discovery.h"

#include "net/net_connection.h"
#include "net/net_http.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Runs the two sides of LAN discovery on one record type: one thread sends a prepared announcement
// about every 10 ms, the other receives datagrams and adds new senders to the host table. A start
// closes down an earlier run, opens the socket for the chosen side, and launches the thread only
// once that set-up has succeeded. Control then passes through the stop flag, and the thread
// reports its end through `finished`, which stop waits for before it joins. The host table has no
// lock: the thread fills an entry first and raises `hostCount` afterwards, and readers go by that
// count.
struct NetDiscoveryThread {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

NetDiscovery netBroadcastingDiscovery;
NetDiscovery netListeningDiscovery;

namespace {

constexpr int KIND_DEFAULT_LENGTH = 4;
constexpr int NAME_LENGTH = NET_DISCOVERY_TEXT;

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Copies at most 15 characters of `text` (and never past `limit` bytes) with a zero into a
// 16-byte entry.
void copyEntry(char* entry, const char* text, size_t limit)
{
    size_t length = 0;
    while (length < limit && length < NET_DISCOVERY_TEXT - 1 && text[length]) {
        ++length;
    }
    std::memcpy(entry, text, length);
    // Zeroing the tail ends the text and clears what a longer earlier entry left: a 4-character
    // text is followed by 12 zeros.
    std::memset(entry + length, 0, NET_DISCOVERY_TEXT - length);
}

void discoveryThread(NetDiscovery* record)
{
    while (!record->stopFlag.load()) {
        sleepMs(10);
        if (record->mode == 1) {
            // Sends 4 bytes under the default name and 4 + 16 = 20 otherwise, the two lengths the
            // listener checks for.
            sockSendTo(record->broadcastingSocket, record->announcement, KIND_DEFAULT_LENGTH + record->nameLength,
                       record->destination);
            continue;
        }
        record->receiveBuffer[0] = 0;
        SockAddress sender;
        const int got = sockReceiveFrom(record->listeningSocket, record->receiveBuffer, NET_DISCOVERY_DATAGRAM, &sender);
        // The flag is tested again because stop's shutdown also ends the receive, and nothing may
        // be recorded after a stop was requested.
        if (got > 0 && !record->stopFlag.load()) {
            netDiscoveryTakeDatagram(*record, record->receiveBuffer, got, sender);
        }
    }
    // Set under the mutex that stop's timed wait holds while it tests `finished`, so the notice
    // cannot fall between that test and the wait.
    std::lock_guard<std::mutex> hold(record->thread->mutex);
    record->thread->finished = true;
    record->thread->done.notify_all();
}

// The answer depends on `mode`, so stop has to take this reference before it sets `mode` back to
// 0.
SockHandle& sideSocket(NetDiscovery& record)
{
    return record.mode == 1 ? record.broadcastingSocket : record.listeningSocket;
}

void closeSockets(NetDiscovery& record)
{
    sockClose(record.broadcastingSocket);
    sockClose(record.listeningSocket);
    record.broadcastingSocket = 0;
    record.listeningSocket = 0;
}

bool startBroadcasting(NetDiscovery& record)
{
    record.mode = 1;
    char destination[NET_DISCOVERY_TEXT];
    if (record.destinationOverride[0]) {
        copyEntry(destination, record.destinationOverride, sizeof(record.destinationOverride));
    } else {
        // The last local address is kept per calling thread. If this thread never asked for one,
        // the text is empty and the destination stays 255.255.255.255.
        netDiscoveryDestination(netLastLocalAddress(), destination, sizeof(destination));
    }
    record.broadcastingSocket = sockOpenUdp();
    if (!record.broadcastingSocket) {
        return false;
    }
    if (!sockSetBroadcast(record.broadcastingSocket)) {
        netSetDiscoveryError(NET_DISCOVERY_NO_BROADCAST);
        return false;
    }
    std::memset(record.announcement, 0, sizeof(record.announcement));
    if (std::strcmp(record.ownName, NET_DISCOVERY_DEFAULT_NAME) != 0) {
        // The kind is byte 0 and the name entry takes bytes 1 to 16; bytes 17 to 19 stay zero from
        // the memset. The listener reads the name from the same offset.
        record.announcement[0] = NET_ANNOUNCE_NAMED;
        // Cut to 15 characters: the entries at the listener hold 16 bytes with the zero.
        copyEntry(reinterpret_cast<char*>(record.announcement + 1), record.ownName, sizeof(record.ownName));
        record.nameLength = NAME_LENGTH;
    } else {
        // No name travels with this kind: the listener enters its own record's name for the host
        // instead.
        record.announcement[0] = NET_ANNOUNCE_DEFAULT_NAME;
        record.nameLength = 0;
    }
    return netResolveBroadcast(destination, record.port, &record.destination);
}

bool startListening(NetDiscovery& record)
{
    record.mode = 0;
    record.listeningSocket = sockOpenUdp();
    if (!record.listeningSocket) {
        return false;
    }
    if (!sockSetBroadcast(record.listeningSocket)) {
        netSetDiscoveryError(NET_DISCOVERY_NO_BROADCAST);
        return false;
    }
    record.bindAddress = SockAddress{};
    record.bindAddress.port = sockHtons(record.port);
    record.bindAddress.address = SOCK_INADDR_ANY;
    if (!sockBind(record.listeningSocket, record.bindAddress)) {
        netSetDiscoveryError(NET_DISCOVERY_BIND_FAILED);
        return false;
    }
    SockAddress bound;
    if (record.port == 0 && sockBoundAddress(record.listeningSocket, &bound)) {
        record.port = sockNtohs(bound.port);
    }
    return true;
}

} // namespace

NetDiscovery::NetDiscovery()
{
    std::snprintf(ownName, sizeof(ownName), "%s", NET_DISCOVERY_DEFAULT_NAME);
}

NetDiscovery::~NetDiscovery()
{
    netStopDiscovery(*this);
}

void netResetDiscovery(NetDiscovery& record)
{
    // The thread must be gone first, since it writes the tables and the count cleared below.
    netStopDiscovery(record);
    record.stopFlag = 0;
    record.started = false;
    netSetDiscoveryError(0);
    record.hostCount = 0;
    std::memset(record.hostAddresses, 0, sizeof(record.hostAddresses));
    std::memset(record.hostNames, 0, sizeof(record.hostNames));
    std::snprintf(record.ownName, sizeof(record.ownName), "%s", NET_DISCOVERY_DEFAULT_NAME);
}

void netStaticSetup()
{
    for (NetDiscovery* record : {&netBroadcastingDiscovery, &netListeningDiscovery}) {
        netResetDiscovery(*record);
        // Reset leaves the port, name length and arrival flag as they were, so they are set here.
        record->port = NET_DISCOVERY_PORT;
        record->nameLength = 0;
        record->arrived = 0;
    }
    const char* partyHost = std::getenv("YUB_PARTY_HOST");
    netSetPartyHost(partyHost ? partyHost : "");
}

void netSetDiscoveryName(NetDiscovery& record, const char* name)
{
    std::snprintf(record.ownName, sizeof(record.ownName), "%s", name ? name : "");
}

bool netStartDiscovery(NetDiscovery& record, const char* modeName)
{
    if (record.started) {
        netStopDiscovery(record);
    }
    record.stopFlag = 0;
    netSetDiscoveryError(0);
    record.arrived = 0;
    record.started = false;
    if (!netWinsockStarted() && !netStartWinsock()) {
        netSetDiscoveryError(NET_DISCOVERY_NO_LIBRARY);
        return false;
    }
    record.hostCount = 0;
    std::memset(record.hostAddresses, 0, sizeof(record.hostAddresses));
    // Only the exact text "INIT" broadcasts; null or any other text listens.
    const bool ok = modeName && std::strcmp(modeName, "INIT") == 0 ? startBroadcasting(record) : startListening(record);
    if (!ok || netDiscoveryError() != 0) {
        closeSockets(record);
        record.mode = 0;
        return false;
    }
    record.started = true;
    // Created before the thread starts, because the thread locks the mutex in it when it ends.
    record.thread = std::make_unique<NetDiscoveryThread>();
    record.thread->thread = std::thread(discoveryThread, &record);
    return true;
}

void netStopDiscovery(NetDiscovery& record)
{
    if (!record.started) {
        return;
    }
    record.stopFlag = 1;
    // The loop tests the flag about every 10 ms, so a thread that is not blocked in a socket call
    // normally ends within this pause, before its socket is shut down.
    sleepMs(200);
    // Shutting the socket down wakes a receive that waits for a datagram.
    SockHandle& socket = sideSocket(record);
    sockShutdown(socket);
    bool finished = true;
    if (record.thread) {
        std::unique_lock<std::mutex> hold(record.thread->mutex);
        // The predicate makes this return at once when the thread finished before the wait began.
        finished = record.thread->done.wait_for(hold, std::chrono::milliseconds(NET_STOP_JOIN_MS),
                                                [&] { return record.thread->finished; });
    }
    if (finished) {
        if (record.thread) {
            record.thread->thread.join();
        }
        record.thread.reset();
        sockClose(socket);
    } else {
        // The thread still uses the socket and the record: both are left to it.
        netLog("discovery thread did not stop within 2 s");
        record.thread->thread.detach();
        (void)record.thread.release();
    }
    socket = 0;
    record.mode = 0;
    record.started = false;
}

int32_t netDiscoveryCount(const NetDiscovery& record)
{
    return record.hostCount.load(std::memory_order_acquire);
}

const char* netDiscoveryAddresses(const NetDiscovery& record)
{
    return record.hostAddresses[0];
}

const char* netDiscoveryNames(const NetDiscovery& record)
{
    return record.hostNames[0];
}

const char* netDiscoveryLastSender(NetDiscovery& record)
{
    // The full 200 x 2 ms pass even if an announcement has already arrived.
    for (int i = 0; i < 200; ++i) {
        sleepMs(2);
    }
    if (!record.arrived.load()) {
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(record.senderLock);
    std::memcpy(record.lastSenderCopy, record.lastSender, sizeof(record.lastSender));
    // The pointer leads into the record, and the next call overwrites the text.
    return record.lastSenderCopy;
}

void netDiscoveryTakeDatagram(NetDiscovery& record, const uint8_t* data, int length, const SockAddress& sender)
{
    if (length < 1) {
        return;
    }
    const uint8_t kind = data[0];
    // A default-name announcement needs at least 4 bytes and a named one at least 20, so the name
    // read below lies inside the datagram.
    if ((kind != NET_ANNOUNCE_DEFAULT_NAME || length < KIND_DEFAULT_LENGTH) &&
        (kind != NET_ANNOUNCE_NAMED || length < NET_DISCOVERY_DATAGRAM)) {
        return;
    }
    record.senderAddress = sender;
    uint8_t bytes[4];
    sockAddressBytes(sender.address, bytes);
    char address[NET_DISCOVERY_TEXT];
    std::snprintf(address, sizeof(address), "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    {
        std::lock_guard<std::mutex> hold(record.senderLock);
        std::memcpy(record.lastSender, address, sizeof(address));
    }
    record.arrived = 1;
    // Relaxed is enough here: while the thread runs, it alone raises the count.
    const int32_t count = record.hostCount.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < count; ++i) {
        if (std::strcmp(record.hostAddresses[i], address) == 0) {
            // A known address keeps its first entry, so repeated announcements take no more room
            // and a later name change is not picked up.
            return;
        }
    }
    if (count >= NET_DISCOVERY_HOSTS) {
        return;
    }
    std::memcpy(record.hostAddresses[count], address, sizeof(address));
    if (kind == NET_ANNOUNCE_NAMED) {
        copyEntry(record.hostNames[count], reinterpret_cast<const char*>(data + 1), NET_DISCOVERY_DATAGRAM - 1);
    } else {
        copyEntry(record.hostNames[count], record.ownName, sizeof(record.ownName));
    }
    // The release store pairs with the acquire load in `netDiscoveryCount`: a reader that sees the
    // new count also sees the finished entry.
    record.hostCount.store(count + 1, std::memory_order_release);
}

void netDiscoveryDestination(const char* localAddress, char* out, size_t size)
{
    std::snprintf(out, size, "255.255.255.255");
    int octets[4];
    char rest = 0;
    if (!localAddress ||
        std::sscanf(localAddress, "%d.%d.%d.%d%c", &octets[0], &octets[1], &octets[2], &octets[3], &rest) != 4) {
        return;
    }
    for (int octet : octets) {
        if (octet < 0 || octet > 255) {
            return;
        }
    }
    const char* mask = netSubnetMaskOf(localAddress);
    if (std::strcmp(mask, "255.255.255.0") == 0) {
        std::snprintf(out, size, "%d.%d.%d.255", octets[0], octets[1], octets[2]);
    } else if (std::strcmp(mask, "255.255.0.0") == 0) {
        std::snprintf(out, size, "%d.%d.255.255", octets[0], octets[1]);
    }
}

bool netResolveBroadcast(const char* text, int port, SockAddress* address)
{
    if (text && std::strcmp(text, "255.255.255.255") == 0) {
        address->family = SOCK_AF_INET;
        address->port = sockHtons(uint16_t(port));
        // All bits set reads the same in either byte order, so only the port is swapped.
        address->address = 0xFFFFFFFFu;
        return true;
    }
    return netResolveAddress(text, port, address);
}
