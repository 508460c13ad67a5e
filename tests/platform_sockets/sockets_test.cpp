/*
 * Exercises the socket calls against the machine's own network stack, over loopback connections
 * and connected pairs. A handle of 0 means no socket: a failed accept answers it, and calls made
 * on it must fail cleanly instead of touching a real socket. Listeners take an ephemeral port, so
 * tests read the address back before connecting. Waits for a peer are polled in 1 ms steps with an
 * upper bound, because loopback delivery is quick but not immediate.
 */
#include "platform/sockets/sockets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const uint32_t LOOPBACK = sockInetAddr("127.0.0.1");

// A listening socket on 127.0.0.1 with an ephemeral port.
struct Listener {
    SockHandle socket = sockOpenTcp();
    SockAddress address;
    Listener()
    {
        address.address = LOOPBACK;
        EXPECT_TRUE(sockBind(socket, address));
        EXPECT_TRUE(sockListen(socket, 5));
        // Reads the address back into the field that was bound, so that the port picked by the
        // system replaces the requested one and clients can connect to listener.address.
        EXPECT_TRUE(sockBoundAddress(socket, &address));
    }
    ~Listener() { sockClose(socket); }
};

// Polls for a connection about once a millisecond, up to 10,000 tries, and returns 0 if none came.
// The listener must be non-blocking, or the first accept could wait without limit. The caller
// closes the returned socket.
SockHandle acceptWithin(SockHandle listener, SockAddress* peer)
{
    for (int i = 0; i < 10000; ++i) {
        if (SockHandle accepted = sockAccept(listener, peer)) {
            return accepted;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

TEST(SocketsTest, DottedAddressesAndByteOrder)
{
    const struct {
        const char* text;
        uint8_t bytes[4];
        bool valid;
    } cases[] = {
        {"127.0.0.1", {127, 0, 0, 1}, true},
        {"192.168.10.200", {192, 168, 10, 200}, true},
        {"255.255.255.255", {}, false}, // the classic call answers "none" for it
        {"no.such.address", {}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        const uint32_t address = sockInetAddr(c.text);
        EXPECT_EQ(c.valid, address != SOCK_INADDR_NONE) << c.text;
        if (c.valid) {
            uint8_t bytes[4];
            sockAddressBytes(address, bytes);
            EXPECT_EQ(0, std::memcmp(bytes, c.bytes, 4)) << c.text;
        }
    }
    EXPECT_EQ(SOCK_INADDR_NONE, sockInetAddr(nullptr));
    EXPECT_EQ(0x1234, sockNtohs(sockHtons(0x1234)));
}

TEST(SocketsTest, StartupGrantsOneOneUnlessATestAsksOtherwise)
{
    uint16_t granted = 0;
    EXPECT_EQ(0, sockStartup(1, 1, &granted));
    EXPECT_EQ(0x0101, granted);
    sockSetGrantedVersionForTest(0x0002);
    // Start-up still answers 0 when the granted version differs from the requested 1.1, so success
    // alone does not tell a caller which version it got.
    EXPECT_EQ(0, sockStartup(1, 1, &granted));
    EXPECT_EQ(0x0002, granted);
    sockSetGrantedVersionForTest(0);
    EXPECT_EQ(0, sockCleanup());
}

TEST(SocketsTest, ConnectAcceptSendPeekReceiveOverLoopback)
{
    Listener listener;
    EXPECT_NE(0, listener.address.port);
    ASSERT_TRUE(sockSetNonBlocking(listener.socket, true));
    EXPECT_EQ(0, sockAccept(listener.socket, nullptr)); // none pending: no wait

    SockHandle client = sockOpenTcp();
    SockAddress source;
    source.address = sockInetAddr("127.0.0.2");
    ASSERT_TRUE(sockBind(client, source));
    ASSERT_TRUE(sockSetNoDelay(client));
    ASSERT_TRUE(sockConnect(client, listener.address, 5000));
    SockAddress peer;
    SockHandle accepted = acceptWithin(listener.socket, &peer);
    ASSERT_NE(0, accepted);
    uint8_t peerBytes[4];
    sockAddressBytes(peer.address, peerBytes);
    EXPECT_EQ(2, peerBytes[3]);

    const uint8_t data[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(5, sockSend(client, data, 5));
    ASSERT_TRUE(sockWaitReadable(accepted, 10000));
    // Readable means only that some bytes have come. TCP may deliver the five in pieces, so the
    // exact counts below need this wait for all of them.
    for (int i = 0; i < 10000 && sockBytesWaiting(accepted) < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(5, sockBytesWaiting(accepted));
    uint8_t got[5] = {};
    EXPECT_EQ(2, sockPeek(accepted, got, 2));
    EXPECT_EQ(5, sockBytesWaiting(accepted)); // a peek consumes nothing
    EXPECT_EQ(5, sockReceive(accepted, got, 5));
    EXPECT_EQ(0, std::memcmp(got, data, 5));

    // The peer's close reads as a zero-byte peek; a send to it fails without a signal.
    sockClose(client);
    ASSERT_TRUE(sockWaitReadable(accepted, 10000));
    EXPECT_EQ(0, sockPeek(accepted, got, 2));
    int sent = 0;
    // The first sends after the peer's close can still succeed, since the failure is known only
    // once the peer's answer comes back; hence the repeats until one gives -1.
    for (int i = 0; i < 100 && sent >= 0; ++i) {
        sent = sockSend(accepted, data, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(-1, sent);
    sockClose(accepted);
}

TEST(SocketsTest, ConnectToAClosedPortFailsAtOnce)
{
    SockAddress closed;
    {
        Listener taken; // a port known to be free once this socket closes
        closed = taken.address;
    }
    SockHandle client = sockOpenTcp();
    EXPECT_FALSE(sockConnect(client, closed, 5000));
    sockClose(client);
    EXPECT_FALSE(sockConnect(0, closed, 10));
    EXPECT_EQ(-1, sockSend(0, "x", 1));
    EXPECT_EQ(-1, sockBytesWaiting(0));
}

TEST(SocketsTest, ShutdownWakesABlockedReceive)
{
    SockHandle pair[2];
    ASSERT_TRUE(sockOpenPair(pair));
    // A one-byte receive cannot answer 99, so the 0 expected below must have been stored by the
    // reader.
    int got = 99;
    std::thread reader([&] {
        uint8_t byte;
        got = sockReceive(pair[0], &byte, 1);
    });
    // This may run before or after the reader has entered its receive; both orders must give 0.
    // The join has to come before got is read and before the handle is closed under the reader.
    sockShutdown(pair[0]);
    reader.join();
    EXPECT_EQ(0, got);
    sockClose(pair[0]);
    sockClose(pair[1]);
}

TEST(SocketsTest, HostNameAndLookupOfLocalhost)
{
    char name[256];
    ASSERT_TRUE(sockHostName(name, sizeof(name)));
    EXPECT_GT(std::strlen(name), 0u);
    uint32_t addresses[4];
    const int count = sockLookupName("localhost", addresses, 4);
    ASSERT_GE(count, 1);
    uint8_t bytes[4];
    sockAddressBytes(addresses[0], bytes);
    EXPECT_EQ(127, bytes[0]);
}

} // namespace

// A send that must not wait takes what the buffers hold, answers 0 once they are full (even on a
// blocking socket), and -1 once the peer has gone.
TEST(SocketsTest, SendNowNeverWaits)
{
    SockHandle pair[2];
    ASSERT_TRUE(sockOpenPair(pair));
    const std::vector<uint8_t> block(65536, 1);
    int64_t taken = 0;
    int sent = 1;
    for (int i = 0; i < 10000 && sent > 0; ++i) {
        sent = sockSendNow(pair[0], block.data(), int(block.size()));
        // A send may take only part of the block, so the count adds what was really accepted and
        // leaves out a final 0 or -1.
        taken += sent > 0 ? sent : 0;
    }
    EXPECT_EQ(0, sent);
    EXPECT_GT(taken, 0);
    sockClose(pair[1]);
    EXPECT_EQ(-1, sockSendNow(pair[0], block.data(), 1));
    EXPECT_EQ(-1, sockSendNow(0, block.data(), 1));
    sockClose(pair[0]);
}
