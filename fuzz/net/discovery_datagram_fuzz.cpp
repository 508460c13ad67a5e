// Arbitrary bytes as one datagram that reaches a discovery listener (cut to the 20 bytes its receive
// takes), from a sender chosen by the input's length, handed to a record that already lists hosts.
#include "net/net_discovery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "discovery_datagram_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NetDiscovery record;
    netResetDiscovery(record);
    const uint8_t known[4] = {NET_ANNOUNCE_DEFAULT_NAME, 0, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        SockAddress sender;
        sender.address = sockHtonl(0x7F000001u + i);
        netDiscoveryTakeDatagram(record, known, 4, sender);
    }
    uint8_t datagram[NET_DISCOVERY_DATAGRAM] = {};
    const int length = int(size < sizeof(datagram) ? size : sizeof(datagram));
    if (length > 0) {
        std::memcpy(datagram, data, size_t(length));
    }
    SockAddress sender;
    sender.address = sockHtonl(0x7F000001u + uint32_t(size % 5));
    netDiscoveryTakeDatagram(record, datagram, length, sender);
    netDiscoveryTakeDatagram(record, datagram, length, sender);

    const int count = netDiscoveryCount(record);
    check(count >= 3 && count <= 4, "host count");
    for (int i = 0; i < count; ++i) {
        check(std::memchr(netDiscoveryNames(record) + i * NET_DISCOVERY_TEXT, 0, NET_DISCOVERY_TEXT) != nullptr,
              "a name without its zero");
        check(std::memchr(netDiscoveryAddresses(record) + i * NET_DISCOVERY_TEXT, 0, NET_DISCOVERY_TEXT) != nullptr,
              "an address without its zero");
    }
    return 0;
}
