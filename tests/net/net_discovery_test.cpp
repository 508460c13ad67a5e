// LAN discovery on loopback: the datagrams a listener takes, the broadcast address it would use, and
// the two records' threads talking through an ephemeral port.
#include "net/net_discovery.h"

#include "net_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

std::vector<uint8_t> datagram(uint8_t kind, const std::string& name, size_t length)
{
    std::vector<uint8_t> bytes(length, 0);
    if (length > 0) {
        bytes[0] = kind;
    }
    std::memcpy(bytes.data() + 1, name.data(), std::min(name.size(), length > 0 ? length - 1 : 0));
    return bytes;
}

SockAddress from(int k)
{
    SockAddress address;
    address.address = loopback(k);
    return address;
}

std::vector<std::string> entries(const char* list, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(list + i * NET_DISCOVERY_TEXT);
    }
    return out;
}

// A listener on an ephemeral port of the loopback network.
bool startListener(NetDiscovery& record, const char* ownName = NET_DISCOVERY_DEFAULT_NAME)
{
    netResetDiscovery(record);
    netSetDiscoveryName(record, ownName);
    record.port = 0;
    return netStartDiscovery(record, "GET");
}

TEST(NetDiscoveryTest, DatagramsAListenerTakes)
{
    NetDiscovery record;
    netResetDiscovery(record);
    netSetDiscoveryName(record, "Lobby");
    const struct {
        std::vector<uint8_t> bytes;
        int k;
        const char* listedAs; // null: ignored
    } cases[] = {
        {datagram(12, "", 4), 2, "Lobby"},                           // the default name: the listener's own
        {datagram(13, "Fifteen-chars-X", 20), 3, "Fifteen-chars-X"}, // listed whole
        {datagram(13, "Nineteen-characters", 20), 4, "Nineteen-charac"}, // no zero inside: cut to 15
        {datagram(13, "Ann\0junk", 20), 5, "Ann"},
        {datagram(13, "Short", 19), 6, nullptr}, // shorter than its kind
        {datagram(12, "", 3), 7, nullptr},
        {datagram(14, "Other", 20), 8, nullptr}, // another kind
        {datagram(13, "Again", 20), 2, nullptr}, // the same sender again: listed once, first name kept
    };
    int listed = 0;
    for (const auto& c : cases) {
        netDiscoveryTakeDatagram(record, c.bytes.data(), int(c.bytes.size()), from(c.k));
        if (c.listedAs) {
            ++listed;
            ASSERT_EQ(listed, netDiscoveryCount(record));
            EXPECT_EQ("127.0.0." + std::to_string(c.k), entries(netDiscoveryAddresses(record), listed).back());
            EXPECT_EQ(c.listedAs, entries(netDiscoveryNames(record), listed).back());
        } else {
            EXPECT_EQ(listed, netDiscoveryCount(record)) << c.k;
        }
    }
    // Only a counted kind updates the last sender.
    EXPECT_STREQ("127.0.0.2", record.lastSender);

    // A full list keeps its 256 hosts, and the last sender still follows the announcements.
    const auto bytes = datagram(12, "", 4);
    for (int i = 0; i < 300; ++i) {
        SockAddress sender;
        sender.address = sockHtonl(0x0A000000u + uint32_t(i));
        netDiscoveryTakeDatagram(record, bytes.data(), 4, sender);
    }
    EXPECT_EQ(NET_DISCOVERY_HOSTS, netDiscoveryCount(record));
    EXPECT_STREQ("10.0.1.43", record.lastSender);
}

TEST(NetDiscoveryTest, BroadcastAddressByLocalAddress)
{
    const struct {
        const char* local;
        const char* destination;
    } cases[] = {
        {"10.1.2.3", "255.255.255.255"},   {"192.168.1.7", "192.168.1.255"}, {"172.16.5.9", "172.16.255.255"},
        {"myhost", "255.255.255.255"},     {"", "255.255.255.255"},          {"300.1.1.1", "255.255.255.255"},
        {"230.1.2.3", "255.255.255.255"},
    };
    for (const auto& c : cases) {
        char out[16];
        netDiscoveryDestination(c.local, out, sizeof(out));
        EXPECT_STREQ(c.destination, out) << c.local;
    }
    SockAddress address;
    ASSERT_TRUE(netResolveBroadcast("255.255.255.255", 6666, &address));
    EXPECT_EQ(0xFFFFFFFFu, address.address);
    EXPECT_EQ(6666, sockNtohs(address.port));
}

TEST(NetDiscoveryTest, ListenerListsBroadcastersByName)
{
    NetDiscovery listener;
    ASSERT_TRUE(startListener(listener, "Listener"));
    ASSERT_NE(0, listener.port);

    NetDiscovery broadcaster;
    netResetDiscovery(broadcaster);
    broadcaster.port = listener.port;
    std::snprintf(broadcaster.destinationOverride, sizeof(broadcaster.destinationOverride), "127.255.255.255");
    ASSERT_TRUE(netStartDiscovery(broadcaster, "INIT"));
    EXPECT_EQ(1, broadcaster.mode);
    EXPECT_EQ(0, broadcaster.nameLength);
    // The count is raised after the entry is written (arrived comes before it).
    ASSERT_TRUE(waitUntil([&] { return netDiscoveryCount(listener) == 1; }));
    EXPECT_STREQ("127.0.0.1", netDiscoveryAddresses(listener));
    EXPECT_STREQ("Listener", netDiscoveryNames(listener)); // a default-named sender
    EXPECT_STREQ("127.0.0.1", netDiscoveryLastSender(listener));

    // A name too long for the entries goes out cut to 15; a restart of the listener empties its list.
    netSetDiscoveryName(broadcaster, "A-name-of-20-chars!!");
    ASSERT_TRUE(netStartDiscovery(broadcaster, "INIT"));
    EXPECT_EQ(16, broadcaster.nameLength);
    ASSERT_TRUE(netStartDiscovery(listener, "GET"));
    ASSERT_TRUE(waitUntil([&] { return netDiscoveryCount(listener) == 1; }));
    EXPECT_STREQ("A-name-of-20-ch", netDiscoveryNames(listener));

    netStopDiscovery(broadcaster);
    EXPECT_FALSE(broadcaster.started);
    EXPECT_EQ(0, broadcaster.mode);
    netStopDiscovery(listener);
    EXPECT_EQ(1, netDiscoveryCount(listener)); // the list stays readable after the stop
}

TEST(NetDiscoveryTest, NothingArrivedGivesNoLastSender)
{
    NetDiscovery listener;
    ASSERT_TRUE(startListener(listener));
    EXPECT_EQ(nullptr, netDiscoveryLastSender(listener));
    EXPECT_EQ(0, netDiscoveryCount(listener));
}

TEST(NetDiscoveryTest, BindAndLibraryErrors)
{
    const SockHandle holder = sockOpenUdp();
    ASSERT_NE(0, holder);
    SockAddress any;
    ASSERT_TRUE(sockBind(holder, any));
    SockAddress bound;
    ASSERT_TRUE(sockBoundAddress(holder, &bound));

    NetDiscovery listener;
    netResetDiscovery(listener);
    listener.port = sockNtohs(bound.port);
    EXPECT_FALSE(netStartDiscovery(listener, "GET"));
    EXPECT_EQ(NET_DISCOVERY_BIND_FAILED, netDiscoveryError());
    EXPECT_FALSE(listener.started);
    EXPECT_EQ(0, listener.listeningSocket);
    sockClose(holder);

    // The next start clears the code.
    ASSERT_TRUE(netStartDiscovery(listener, "GET"));
    EXPECT_EQ(0, netDiscoveryError());
    netStopDiscovery(listener);

    // Without the socket library (the version granted is not 1.1) nothing starts.
    netCleanupWinsock();
    sockSetGrantedVersionForTest(0x0202);
    EXPECT_FALSE(netStartDiscovery(listener, "GET"));
    EXPECT_EQ(NET_DISCOVERY_NO_LIBRARY, netDiscoveryError());
    EXPECT_FALSE(listener.started);
    sockSetGrantedVersionForTest(0);
}

TEST(NetDiscoveryTest, StopWakesAWaitingReceiver)
{
    NetDiscovery listener;
    ASSERT_TRUE(startListener(listener));
    const auto start = std::chrono::steady_clock::now();
    netStopDiscovery(listener);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_FALSE(listener.started);
    EXPECT_EQ(nullptr, listener.thread.get()); // joined, not left behind
}

TEST(NetDiscoveryTest, StaticSetupResetsBothRecords)
{
    netSetDiscoveryName(netBroadcastingDiscovery, "Someone");
    netBroadcastingDiscovery.port = 1;
    netListeningDiscovery.hostCount = 3;
    netStaticSetup();
    for (NetDiscovery* record : {&netBroadcastingDiscovery, &netListeningDiscovery}) {
        EXPECT_EQ(NET_DISCOVERY_PORT, record->port);
        EXPECT_STREQ("Quen Marl", record->ownName);
        EXPECT_EQ(0, netDiscoveryCount(*record));
        EXPECT_EQ(0, record->nameLength);
        EXPECT_FALSE(record->started);
    }
}

} // namespace
