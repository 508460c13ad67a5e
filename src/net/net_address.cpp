// The socket library's start and clean-up, the process-wide error codes, and the address texts.
#include "net/net_connection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> winsockStarted{false};
// One code for the whole process, not one per connection: a later store replaces it, whichever
// connection it came from.
std::atomic<int> connectionError{0};
std::atomic<int> discoveryError{0};
std::atomic<NetLocalAddressProvider> localAddressProvider{nullptr};

constexpr size_t LOCAL_ADDRESS_SIZE = 512;
// Per thread, so a caller never sees another thread's text being rewritten.
thread_local char localAddressBuffer[LOCAL_ADDRESS_SIZE];

void addressText(uint32_t address, char* buffer, size_t size)
{
    uint8_t bytes[4];
    sockAddressBytes(address, bytes);
    std::snprintf(buffer, size, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

uint8_t firstOctet(uint32_t address)
{
    uint8_t bytes[4];
    sockAddressBytes(address, bytes);
    return bytes[0];
}

} // namespace

void netLog(const char* text)
{
    std::fprintf(stderr, "net: %s\n", text);
}

// A granted version other than 1.1 counts as failure even when startup itself succeeded, and the
// connection and discovery codes are both set. Success leaves older codes as they are, so a caller
// that tests the code clears it first, as netOpenConnection does.
bool netStartWinsock()
{
    uint16_t granted = 0;
    if (sockStartup(1, 1, &granted) == 0 && granted == 0x0101) {
        winsockStarted.store(true);
        return true;
    }
    sockCleanup();
    connectionError.store(NET_ERROR_NO_LIBRARY);
    discoveryError.store(NET_ERROR_NO_LIBRARY);
    return false;
}

void netCleanupWinsock()
{
    if (winsockStarted.load()) {
        // Clean-up is refused while a blocking call is in progress, so that call is cancelled and
        // clean-up tried once more.
        if (sockCleanup() == SOCK_EINPROGRESS) {
            sockCancelBlockingCall();
            sockCleanup();
        }
    }
    winsockStarted.store(false);
}

bool netWinsockStarted() { return winsockStarted.load(); }
int netConnectionError() { return connectionError.load(); }
void netSetConnectionError(int code) { connectionError.store(code); }
int netDiscoveryError() { return discoveryError.load(); }
void netSetDiscoveryError(int code) { discoveryError.store(code); }

void netSetLocalAddressProvider(NetLocalAddressProvider provider)
{
    localAddressProvider.store(provider);
}

// Prefers a first octet of 192 to 223 over 129 to 191, and within a range the last match wins
// because the inner loop does not stop. First octets 10, 172 and 192 give the 192 address; 10
// alone leaves the buffer empty. After a failed lookup the host name is written instead.
void netPickLocalAddress(const char* hostName, bool lookupFailed, const uint32_t* addresses, int count,
                         char* buffer, size_t size)
{
    if (lookupFailed) {
        std::snprintf(buffer, size, "%s", hostName ? hostName : "");
        return;
    }
    buffer[0] = 0;
    count = count < 4 ? count : 4;
    const int ranges[2][2] = {{192, 223}, {129, 191}};
    for (const auto& range : ranges) {
        for (int i = 0; i < count; ++i) {
            const int octet = firstOctet(addresses[i]);
            if (octet >= range[0] && octet <= range[1]) {
                addressText(addresses[i], buffer, size);
            }
        }
        if (buffer[0]) {
            return;
        }
    }
}

const char* netLocalAddress()
{
    char* buffer = localAddressBuffer;
    const NetLocalAddressProvider provider = localAddressProvider.load();
    if (!sockHostName(buffer, LOCAL_ADDRESS_SIZE)) {
        buffer[0] = 0;
    }
    netStartWinsock();
    if (provider) {
        provider(buffer, LOCAL_ADDRESS_SIZE);
        buffer[LOCAL_ADDRESS_SIZE - 1] = 0;
    } else {
        // The host name is copied out because netPickLocalAddress reads it while writing into the
        // buffer that held it.
        char hostName[LOCAL_ADDRESS_SIZE];
        std::memcpy(hostName, buffer, sizeof(hostName));
        uint32_t addresses[4];
        const int count = sockLookupName(hostName, addresses, 4);
        netPickLocalAddress(hostName, count < 0, addresses, count, buffer, LOCAL_ADDRESS_SIZE);
    }
    netCleanupWinsock();
    // The text belongs to the calling thread and its next call overwrites it, so a caller that
    // keeps it makes a copy.
    return buffer;
}

const char* netSubnetMaskOf(const char* addressText)
{
    if (!addressText || !addressText[0]) {
        return "255,255,255,255";
    }
    // atoi stops at the first dot, so only the first octet decides: 172 is below 192 and gives the
    // two-octet mask.
    const int octet = std::atoi(addressText);
    if (octet < 128) {
        return "255.0.0.0";
    }
    if (octet < 192) {
        return "255.255.0.0";
    }
    if (octet < 224) {
        return "255.255.255.0";
    }
    return "255,255,255,255";
}

// Empty until netLocalAddress has run on this same thread, since the buffer is per thread;
// netSubnetMask depends on it in the same way.
const char* netLastLocalAddress()
{
    return localAddressBuffer;
}

const char* netSubnetMask()
{
    return netSubnetMaskOf(localAddressBuffer);
}

const char* netPeerAddress(const NetConnection& conn, int participant)
{
    if (participant >= 0 && participant < conn.participantCount.load() && participant < NET_MAX_LINKS) {
        return conn.participantAddresses[participant];
    }
    return "127.0.0.1";
}

bool netResolveAddress(const char* text, int port, SockAddress* address)
{
    address->family = SOCK_AF_INET;
    address->port = sockHtons(uint16_t(port));
    if (!text) {
        address->address = SOCK_INADDR_ANY;
        return true;
    }
    // A numeric address is tried first, and only text that does not parse goes to a name lookup.
    // Family and port are already written by then, so a false return leaves the output partly
    // filled.
    uint32_t found = sockInetAddr(text);
    if (found == SOCK_INADDR_NONE) {
        if (sockLookupName(text, &found, 1) < 1) {
            return false;
        }
        if (found == SOCK_INADDR_NONE) {
            return false;
        }
    }
    address->address = found;
    return true;
}
