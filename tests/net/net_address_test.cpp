// The socket library's start, the address texts and the masks.
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(NetAddressTest, SubnetMaskOfTheLastLocalAddress)
{
    // A thread that never asked for its local address has no text yet.
    std::string fresh;
    // Joining at once makes `fresh` readable here without a lock.
    std::thread([&] { fresh = netSubnetMask(); }).join();
    EXPECT_EQ("255,255,255,255", fresh);

    // The first byte picks the mask: up to 127, 128 to 191, and 192 to 223. An empty text or a
    // first byte of 224 gives the fallback, which is spelt with commas.
    const struct {
        const char* address;
        const char* mask;
    } cases[] = {
        {"", "255,255,255,255"},        {"10.1.2.3", "255.0.0.0"},         {"127.0.0.1", "255.0.0.0"},
        {"128.0.0.1", "255.255.0.0"},   {"191.255.0.1", "255.255.0.0"},    {"192.168.1.2", "255.255.255.0"},
        {"223.1.1.1", "255.255.255.0"}, {"224.0.0.1", "255,255,255,255"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.mask, netSubnetMaskOf(c.address)) << c.address;
    }
    // This call comes before netSubnetMask because it fills in the text from which that function
    // derives the mask.
    EXPECT_STREQ("127.0.0.1", netLocalAddress()); // the tests' provider
    EXPECT_STREQ("255.0.0.0", netSubnetMask());
    EXPECT_FALSE(netWinsockStarted()); // the local address cleans the library up again
}

TEST(NetAddressTest, LocalAddressChoice)
{
    const struct {
        std::vector<const char*> addresses;
        const char* chosen;
    } cases[] = {
        {{"10.0.0.1", "192.168.0.5", "200.1.1.1"}, "200.1.1.1"}, // the last of 192..223
        {{"150.0.0.1", "130.2.2.2", "10.0.0.1"}, "130.2.2.2"},   // else the last of 129..191
        {{"192.168.0.9", "150.0.0.1"}, "192.168.0.9"},
        {{"10.0.0.1", "127.0.1.1", "128.0.0.1", "224.0.0.1"}, ""},
        {{"10.0.0.1", "11.0.0.1", "12.0.0.1", "13.0.0.1", "192.168.0.1"}, ""}, // only the first four
        {{}, ""},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> addresses;
        for (const char* text : c.addresses) {
            addresses.push_back(sockInetAddr(text));
        }
        // The old text shows that a list without a suitable address writes an empty string instead
        // of leaving the buffer alone.
        char buffer[512] = "stale";
        netPickLocalAddress("myhost", false, addresses.data(), int(addresses.size()), buffer, sizeof(buffer));
        EXPECT_STREQ(c.chosen, buffer);
    }
    char buffer[512];
    // With the flag set, the host name itself is the result and no address list is needed.
    netPickLocalAddress("myhost", true, nullptr, 0, buffer, sizeof(buffer));
    EXPECT_STREQ("myhost", buffer);
}

TEST(NetAddressTest, PeerAddressOutsideTheParticipantsIsLoopback)
{
    NetConnection conn;
    netResetConnection(conn);
    // Two participants make 0 and 1 the valid indices, so 2 is the first one outside.
    conn.participantCount = 2;
    std::snprintf(conn.participantAddresses[1], 128, "10.9.8.7");
    EXPECT_STREQ("10.9.8.7", netPeerAddress(conn, 1));
    EXPECT_STREQ("127.0.0.1", netPeerAddress(conn, -1));
    EXPECT_STREQ("127.0.0.1", netPeerAddress(conn, 2));
    EXPECT_STREQ("127.0.0.1", netPeerAddress(conn, 64));
}

TEST(NetAddressTest, ResolveAddress)
{
    SockAddress address;
    ASSERT_TRUE(netResolveAddress(nullptr, 1111, &address));
    EXPECT_EQ(SOCK_INADDR_ANY, address.address);
    EXPECT_EQ(1111, sockNtohs(address.port));
    ASSERT_TRUE(netResolveAddress("127.0.0.5", 80, &address));
    EXPECT_EQ(loopback(5), address.address);
    ASSERT_TRUE(netResolveAddress("localhost", 80, &address));
    uint8_t bytes[4];
    sockAddressBytes(address.address, bytes);
    EXPECT_EQ(127, bytes[0]);
    // This address has the same 32 bits as inet_addr's failure value, and it does not resolve.
    EXPECT_FALSE(netResolveAddress("255.255.255.255", 80, &address));
}

TEST(NetAddressTest, MeshModeTakesOnlyZeroOrOne)
{
    NetConnection conn;
    netResetConnection(conn);
    conn.linkLimit = 3;
    // A value other than 0 or 1 changes neither the flag nor the link limit, whereas 1 also raises
    // the limit from 3 to 64.
    netSetMeshMode(conn, 2);
    EXPECT_FALSE(conn.mesh.load());
    EXPECT_EQ(3, conn.linkLimit);
    netSetMeshMode(conn, 1);
    EXPECT_TRUE(conn.mesh.load());
    EXPECT_EQ(64, conn.linkLimit);
    netSetMeshMode(conn, 0);
    EXPECT_FALSE(conn.mesh.load());
}

TEST(NetAddressTest, LibraryWithoutVersionOneOneRefusesTheOpen)
{
    sockSetGrantedVersionForTest(0x0202);
    NetConnection conn;
    netResetConnection(conn);
    EXPECT_FALSE(netOpenConnection(conn, nullptr));
    // Reset before the checks, so that the pretended version 2.2 does not reach later tests.
    sockSetGrantedVersionForTest(0);
    EXPECT_FALSE(conn.open.load());
    // One failed library start sets the error of both the connection and the discovery side.
    EXPECT_EQ(NET_ERROR_NO_LIBRARY, netConnectionError());
    EXPECT_EQ(NET_ERROR_NO_LIBRARY, netDiscoveryError());
    EXPECT_FALSE(netWinsockStarted());
}

} // namespace
