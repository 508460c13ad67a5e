// Hosts and clients over loopback: every participant on its own 127.0.0.k, ports ephemeral.
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The bytes of the text without its terminating zero, so "hello" gives a payload of 5.
std::vector<uint8_t> bytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

class NetConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openHost(host, 1, shared.port)); }
    void TearDown() override { netStopConnection(host); }

    // A raw client accepted as link `link` of the host.
    void connectRaw(RawPeer& peer, int k)
    {
        // Read before connecting, so it is also the index of the new link. A TCP connect can
        // return before the host has accepted, hence the wait for the count.
        const int before = host.linkCount.load();
        ASSERT_TRUE(peer.connect(host.port, k));
        ASSERT_TRUE(waitUntil([&] { return host.linkCount.load() == before + 1; }));
    }

    // The host's port, also where a mesh client listens on its own address.
    SharedPort shared{1, 2};
    // Declared before the host and therefore destroyed after it.
    Recorder recorder;
    NetConnection host;
};

TEST_F(NetConnectionTest, ClientJoinsWithItsHelloAndFramesTravelBothWays)
{
    EXPECT_TRUE(host.open.load());
    EXPECT_EQ(1, host.hosting.load());
    // The host counts itself as participant 0, so the count is 1 with no client.
    EXPECT_EQ(1, host.participantCount.load());
    EXPECT_TRUE(netIsConnectionReady(host));
    EXPECT_STREQ("UNKNOWN", host.participantNames[1].name);
    EXPECT_EQ(1, host.participantNames[0].known);

    NetConnection client;
    ASSERT_TRUE(openClient(client, host.port, 2));
    EXPECT_EQ(0, client.hosting.load());
    EXPECT_FALSE(netIsConnectionReady(client));
    EXPECT_STREQ("127.0.0.1", client.links[0].linkText.get());
    // The client sends its hello without being asked, so it is the first frame recorded for the
    // host.
    ASSERT_TRUE(recorder.waitFor(&host, 1));
    const Received hello = recorder.of(&host)[0];
    EXPECT_EQ(1, hello.type);
    EXPECT_EQ(0, hello.link);
    ASSERT_FALSE(hello.payload.empty());
    EXPECT_EQ(0, hello.payload.back()); // the client's text with its zero
    // The zero at the end of the payload is what allows it to be read as a C string.
    EXPECT_EQ(std::string(client.localText), reinterpret_cast<const char*>(hello.payload.data()));
    EXPECT_STREQ("127.0.0.2", host.links[0].linkText.get());
    // Link 0 belongs to participant 1, because participant 0 is the host and has no link to
    // itself.
    EXPECT_STREQ("127.0.0.2", host.participantAddresses[1]);
    EXPECT_FALSE(netIsConnectionReady(host)); // a new link waits for the group protocol

    // All eight bytes are used and no zero follows, so the receiver has to bound the name by its
    // field width.
    const uint8_t name[8] = {'n', 'a', 'm', 'e', '1', '2', '3', '4'};
    const std::vector<uint8_t> data = bytes("from the host");
    ASSERT_TRUE(netQueueFrame(host, 0, 19, name, data.data(), int(data.size())));
    ASSERT_TRUE(netQueueFrame(client, 0, 2, nullptr, nullptr, 0));
    ASSERT_TRUE(recorder.waitFor(&client, 1));
    const Received atClient = recorder.of(&client)[0];
    EXPECT_EQ(19, atClient.type);
    EXPECT_EQ("name1234", atClient.name);
    EXPECT_EQ(data, atClient.payload);
    ASSERT_TRUE(recorder.waitFor(&host, 2));
    // Index 1, as the hello still holds index 0.
    EXPECT_EQ(2, recorder.of(&host)[1].type);
    EXPECT_TRUE(recorder.of(&host)[1].payload.empty());
    // Other threads empty the queues, so this is polled rather than checked once.
    EXPECT_TRUE(waitUntil([&] { return netIsSendQueueEmpty(host) && netIsSendQueueEmpty(client); }));

    netStopConnection(client);
    EXPECT_FALSE(client.open.load());
    EXPECT_EQ(0, client.linkCount.load());
}

TEST_F(NetConnectionTest, ZeroLengthFrameIsOnlyItsHeader)
{
    RawPeer peer;
    connectRaw(peer, 2);
    ASSERT_TRUE(netQueueFrame(host, 0, 14, nullptr, nullptr, 0));
    const std::vector<uint8_t> marker = bytes("after");
    // If bytes followed the empty frame's header, they would be read as the start of this frame
    // and its type would not come out as 2.
    ASSERT_TRUE(netQueueFrame(host, 0, 2, nullptr, marker.data(), int(marker.size())));
    int type = 0;
    std::vector<uint8_t> payload;
    ASSERT_TRUE(peer.readFrame(&type, &payload));
    EXPECT_EQ(14, type);
    EXPECT_TRUE(payload.empty());
    // The next bytes are the following frame's header, not a payload of the first.
    ASSERT_TRUE(peer.readFrame(&type, &payload));
    EXPECT_EQ(2, type);
    EXPECT_EQ(marker, payload);

    // The same rule in the receiving direction: a length of 0 completes the frame with its header.
    ASSERT_TRUE(peer.send(frameBytes(0, 10, "", {})));
    ASSERT_TRUE(recorder.waitFor(&host, 1));
    EXPECT_EQ(10, recorder.of(&host)[0].type);
    EXPECT_TRUE(recorder.of(&host)[0].payload.empty());
}

TEST_F(NetConnectionTest, FrameInPiecesArrivesWholeAndKeepAlivesYieldNothing)
{
    RawPeer peer;
    connectRaw(peer, 2);
    const std::vector<uint8_t> first = frameBytes(5, 13, "pieces", bytes("hello"));
    // One byte per send makes the host assemble the header as well as the payload from pieces.
    for (uint8_t byte : first) {
        ASSERT_TRUE(peer.send({byte}));
        // Pauses (not waits for anything): the host polls while the frame is incomplete.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<uint8_t> rest = frameBytes(3, 13, "second", bytes("abc"));
    const std::vector<uint8_t> keepAlive = {0x66, 0xFD};
    rest.insert(rest.end(), keepAlive.begin(), keepAlive.end());
    const std::vector<uint8_t> third = frameBytes(2, 8, "third", bytes("xy"));
    rest.insert(rest.end(), third.begin(), third.end());
    // Two frames with a keep-alive word between them go out in one send, so the host has to split
    // what it receives and step over the word.
    ASSERT_TRUE(peer.send(rest));
    ASSERT_TRUE(peer.send(frameBytes(0, 14, "last", {})));

    ASSERT_TRUE(recorder.waitFor(&host, 4));
    const auto got = recorder.of(&host);
    // Four frames were sent; a keep-alive reported as a message would make a fifth.
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ("pieces", got[0].name);
    EXPECT_EQ(bytes("hello"), got[0].payload);
    EXPECT_EQ("second", got[1].name);
    EXPECT_EQ(bytes("abc"), got[1].payload);
    // The type 8 frame directly after "second" shows that the word between them was dropped
    // without shifting the next header.
    EXPECT_EQ(8, got[2].type);
    EXPECT_EQ(bytes("xy"), got[2].payload);
    EXPECT_EQ(14, got[3].type);
    for (const Received& r : got) {
        EXPECT_EQ(0, r.link);
    }
}

TEST_F(NetConnectionTest, HostSendsKeepAliveWordsToAQuietPeer)
{
    RawPeer peer;
    connectRaw(peer, 2);
    // The peer sends nothing, and three words in a row show that the host repeats them. Any other
    // traffic in between would break the byte pattern.
    for (int i = 0; i < 3; ++i) {
        uint8_t word[2] = {};
        ASSERT_TRUE(peer.read(word, 2));
        EXPECT_EQ(0x66, word[0]);
        EXPECT_EQ(0xFD, word[1]);
    }
}

TEST_F(NetConnectionTest, SixtyFourthClientIsRefusedAndTheOthersKeepWorking)
{
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 63; ++i) {
        peers.push_back(std::make_unique<RawPeer>());
        connectRaw(*peers.back(), 2 + i);
        // An ASSERT inside connectRaw leaves only that helper, so the loop has to end the test
        // itself.
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_STREQ("127.0.0.64", host.participantAddresses[63]);
    RawPeer refused;
    // The system completes the handshake for a listening socket, so the connect succeeds and the
    // refusal shows as a close afterwards.
    ASSERT_TRUE(refused.connect(host.port, 100));
    EXPECT_TRUE(refused.closedByPeer());
    EXPECT_EQ(63, host.linkCount.load());

    // The highest and the lowest link both send, which shows that the refused client disturbed
    // neither end of the table.
    ASSERT_TRUE(peers[62]->send(frameBytes(1, 2, "last", {7})));
    ASSERT_TRUE(peers[0]->send(frameBytes(1, 2, "first", {9})));
    ASSERT_TRUE(recorder.waitFor(&host, 2));
    std::vector<int> links;
    for (const Received& r : recorder.of(&host)) {
        links.push_back(r.link);
    }
    // Frames from different links may arrive in either order, so the links are sorted before
    // comparing.
    std::sort(links.begin(), links.end());
    EXPECT_EQ((std::vector<int>{0, 62}), links);
}

TEST_F(NetConnectionTest, MessageForADroppedLinkIsDiscardedAndLaterOnesGoOut)
{
    RawPeer leaving;
    RawPeer staying;
    connectRaw(leaving, 2);
    connectRaw(staying, 3);
    leaving.close();
    // The failed keep-alive drops the link and the host hears that the participant left.
    ASSERT_TRUE(recorder.waitFor(&host, 1));
    const Received notice = recorder.of(&host)[0];
    EXPECT_EQ(4, notice.type);
    EXPECT_EQ(0, notice.link);
    EXPECT_TRUE(notice.payload.empty());
    EXPECT_EQ(0, host.links[0].socket.load());
    EXPECT_EQ(2, host.linkCount.load()); // the slot stays until the group protocol removes it

    const std::vector<uint8_t> data = bytes("still here");
    // Queued ahead of the message for link 1: if the dead link held up the queue, `staying` would
    // never get its frame.
    ASSERT_TRUE(netQueueFrame(host, 0, 19, nullptr, data.data(), int(data.size())));
    ASSERT_TRUE(netQueueFrame(host, 1, 19, nullptr, data.data(), int(data.size())));
    int type = 0;
    std::vector<uint8_t> payload;
    ASSERT_TRUE(staying.readFrame(&type, &payload));
    EXPECT_EQ(data, payload);
    // The discarded message has to leave the queue too, or it would never become empty.
    EXPECT_TRUE(waitUntil([&] { return netIsSendQueueEmpty(host); }));
}

TEST_F(NetConnectionTest, OversizedLengthDropsTheLink)
{
    RawPeer peer;
    connectRaw(peer, 2);
    // The header announces 9000 bytes and only 100 follow, so the host has to reject the length
    // itself and not wait for the rest.
    ASSERT_TRUE(peer.send(frameBytes(9000, 2, "big", std::vector<uint8_t>(100, 1))));
    ASSERT_TRUE(recorder.waitFor(&host, 1));
    // The host hears the same type 4 notice as for a participant that left.
    EXPECT_EQ(4, recorder.of(&host)[0].type);
    EXPECT_EQ(0, host.links[0].socket.load());
    EXPECT_TRUE(peer.closedByPeer());
}

TEST_F(NetConnectionTest, ClientsCloseIsAParticipantLeftAtTheHost)
{
    NetConnection client;
    ASSERT_TRUE(openClient(client, host.port, 2));
    // Waiting for the hello first fixes the order of the records: hello at index 0, the notice at
    // index 1.
    ASSERT_TRUE(recorder.waitFor(&host, 1)); // the hello
    netStopConnection(client);
    ASSERT_TRUE(recorder.waitFor(&host, 2));
    EXPECT_EQ(4, recorder.of(&host)[1].type);
    EXPECT_EQ(0, recorder.of(&host)[1].link);
}

TEST_F(NetConnectionTest, HostsCloseIsAHostLeftAtTheClients)
{
    // Participant 1 becomes the host; any other is told where to reconnect.
    const struct {
        int localId;
        int type;
    } cases[] = {{2, 5}, {1, 3}};
    // Each case opens its own host, because the host has to be stopped while the client stays
    // open.
    for (const auto& c : cases) {
        NetConnection otherHost;
        ASSERT_TRUE(openHost(otherHost, 1));
        NetConnection client;
        netResetConnection(client);
        client.port = otherHost.port;
        client.sourceAddress = loopback(3);
        // Set by hand, as no group protocol runs here to assign it. It has to follow the reset and
        // be in place before the host closes.
        client.links[0].localId = c.localId;
        std::snprintf(client.participantAddresses[1], 128, "127.0.0.9");
        ASSERT_TRUE(netOpenConnection(client, "127.0.0.1"));
        // Without this wait the host could stop before it has accepted the client.
        ASSERT_TRUE(waitUntil([&] { return otherHost.linkCount.load() == 1; }));
        netStopConnection(otherHost);
        ASSERT_TRUE(recorder.waitFor(&client, 1));
        const Received notice = recorder.of(&client)[0];
        EXPECT_EQ(c.type, notice.type);
        // Both kinds of notice carry the address of participant 1 with its terminating zero, ten
        // bytes in all.
        EXPECT_EQ(std::vector<uint8_t>({'1', '2', '7', '.', '0', '.', '0', '.', '9', 0}), notice.payload);
        netStopConnection(client);
        // The next round's client may get the same stack address, and the recorder would then
        // return this round's notice for it.
        recorder.clear();
    }
}

TEST_F(NetConnectionTest, StopReturnsWhileAPeerNeverReads)
{
    RawPeer peer;
    connectRaw(peer, 2);
    // Far more than the socket buffers hold: the send phase blocks on the peer.
    // Queued in one go: once the send phase blocks it holds the send lock.
    const std::vector<uint8_t> block(8192, 0x5A);
    {
        std::lock_guard<std::mutex> hold(host.sendLock);
        // 2000 blocks of 8192 bytes make about 16 MB.
        for (int i = 0; i < 2000; ++i) {
            NetMessage* message = netQueueAppend(host.sendQueue);
            message->type = 13;
            netMessageSetPayload(*message, block.data(), int(block.size()));
        }
    }
    ASSERT_TRUE(sockWaitReadable(peer.socket, WAIT_MS));
    // More than 64 KB lying unread shows that the sending is under way before the stop is tried.
    ASSERT_TRUE(waitUntil([&] { return sockBytesWaiting(peer.socket) > 65536; }));
    const auto started = std::chrono::steady_clock::now();
    netStopConnection(host);
    // The stop has to break off a blocked send, since the peer will never read the rest.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_FALSE(host.open.load());
    EXPECT_EQ(0, host.linkCount.load());
}

TEST_F(NetConnectionTest, MeshClientAlsoListensOnItsOwnAddressAndPort)
{
    NetConnection client;
    netResetConnection(client);
    netSetMeshMode(client, 1);
    client.port = host.port;
    client.sourceAddress = loopback(2);
    client.listenAddress = loopback(2);
    ASSERT_TRUE(netOpenConnection(client, "127.0.0.1"));
    EXPECT_EQ(host.port, client.port);

    // Another participant reaches the client directly: its second link.
    const SockHandle other = sockOpenTcp();
    SockAddress source;
    source.address = loopback(3);
    SockAddress target;
    target.address = loopback(2);
    target.port = sockHtons(uint16_t(client.port));
    ASSERT_TRUE(sockBind(other, source));
    ASSERT_TRUE(sockConnect(other, target, 5000));
    // Link 0 is the client's connection to the host, so the newcomer becomes link 1.
    ASSERT_TRUE(waitUntil([&] { return client.linkCount.load() == 2; }));
    EXPECT_STREQ("127.0.0.3", client.links[1].linkText.get());
    const std::vector<uint8_t> frame = frameBytes(1, 13, "mesh", {42});
    ASSERT_EQ(int(frame.size()), sockSend(other, frame.data(), int(frame.size())));
    ASSERT_TRUE(recorder.waitFor(&client, 1));
    EXPECT_EQ(1, recorder.of(&client)[0].link);

    // In mesh mode a broken link is only closed: no notice.
    sockClose(other);
    ASSERT_TRUE(waitUntil([&] { return client.links[1].socket.load() == 0; }));
    netStopConnection(client);
    // Counted after the stop, when a late notice would already have been recorded; the one entry
    // is the mesh frame.
    EXPECT_EQ(1u, recorder.of(&client).size());
}

TEST(NetOpenTest, ConnectToAClosedPortFailsAtOnceWithCodeTwo)
{
    // The port stays bound and never listens while the client tries it: no other program can take
    // it in between, and the system refuses the connection at once.
    SockAddress closed;
    const SockHandle probe = sockOpenTcp();
    SockAddress any;
    any.address = loopback(1);
    ASSERT_TRUE(sockBind(probe, any));
    // Asks the system which ephemeral port it chose, as the bind left the port open.
    ASSERT_TRUE(sockBoundAddress(probe, &closed));
    NetConnection client;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(openClient(client, sockNtohs(closed.port), 2));
    // The time limit tells an immediate refusal from a connect that runs into its timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // Closed only after the attempt, so that the port stays reserved throughout.
    sockClose(probe);
    EXPECT_EQ(NET_ERROR_CONNECT, netConnectionError());
    EXPECT_FALSE(client.open.load());
    EXPECT_EQ(0, client.links[0].socket.load());
}

TEST(NetOpenTest, ASecondHostOnTheSamePortFailsWithCodeOne)
{
    NetConnection first;
    ASSERT_TRUE(openHost(first));
    NetConnection second;
    netResetConnection(second);
    // Copied once the first host is open, since its port is not known earlier. That host stays
    // open during the second attempt, which therefore fails at the listener.
    second.port = first.port;
    second.listenAddress = loopback(1);
    EXPECT_FALSE(netOpenConnection(second, nullptr));
    EXPECT_EQ(NET_ERROR_LISTEN, netConnectionError());
    netStopConnection(first);
}

} // namespace
