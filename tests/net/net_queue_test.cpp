// Queues, the dispatch phase and link removal on records without a thread.
#include "net_test_support.h"

#include <gtest/gtest.h>

namespace {

// Follows only the next pointers, so tests have to check the previous pointers and last
// separately.
std::vector<int> types(const NetQueue& queue)
{
    std::vector<int> out;
    for (const NetMessage* m = queue.first; m; m = m->next) {
        out.push_back(m->type);
    }
    return out;
}

// The record belongs to the queue as soon as it is appended; its fields are filled in afterwards
// through the returned pointer.
void append(NetQueue& queue, int type, int link = 0)
{
    NetMessage* m = netQueueAppend(queue);
    m->type = int16_t(type);
    m->link = int16_t(link);
}

TEST(NetQueueTest, AppendPopRemoveAndRequeue)
{
    NetQueue queue;
    for (int type = 1; type <= 4; ++type) {
        append(queue, type);
    }
    EXPECT_EQ(4, queue.count);
    EXPECT_EQ(nullptr, queue.first->previous);

    queue.cursor = queue.first->next; // 2
    netQueueRemoveCurrent(queue);
    // Removal moves the cursor to the following record, so a loop that removes must not advance it
    // again.
    EXPECT_EQ(3, queue.cursor->type);
    EXPECT_EQ((std::vector<int>{1, 3, 4}), types(queue));

    // The head goes to the back: 1, 3, 4 becomes 3, 4, 1. The previous pointer of the moved record
    // has to follow, which is checked below.
    netRequeueHead(queue);
    EXPECT_EQ((std::vector<int>{3, 4, 1}), types(queue));
    EXPECT_EQ(1, queue.last->type);
    EXPECT_EQ(4, queue.last->previous->type);

    queue.cursor = queue.last;
    netQueueRemoveCurrent(queue); // the tail: cursor runs off the end
    EXPECT_EQ(nullptr, queue.cursor);
    EXPECT_EQ(4, queue.last->type);

    // Takes out 4 and leaves only 3, so the pop below empties the queue and must reset both ends.
    EXPECT_TRUE(netQueueRemove(queue, queue.last));
    NetMessage stranger;
    // A record that is not in the queue is reported with false, and the queue stays as it is.
    EXPECT_FALSE(netQueueRemove(queue, &stranger));
    netQueuePopFront(queue);
    EXPECT_EQ(0, queue.count);
    EXPECT_EQ(nullptr, queue.first);
    EXPECT_EQ(nullptr, queue.last);
    netQueuePopFront(queue); // empty: nothing happens
    netRequeueHead(queue);

    append(queue, 7);
    append(queue, 8);
    netQueueClear(queue);
    EXPECT_EQ(0, queue.count);
    EXPECT_EQ(nullptr, queue.last);
}

TEST(NetQueueTest, PayloadAboveTheFrameLimitIsRefused)
{
    NetConnection conn;
    // One byte more than the largest payload a frame may carry, 8192.
    std::vector<uint8_t> payload(8193, 0xAB);
    EXPECT_FALSE(netQueueFrame(conn, 0, 2, nullptr, payload.data(), 8193));
    EXPECT_FALSE(netQueueFrame(conn, 0, 2, nullptr, payload.data(), -1));
    // A refused frame leaves nothing behind in the queue.
    EXPECT_TRUE(netIsSendQueueEmpty(conn));
    // The name fills all 8 bytes without a zero, so it has to be compared by length and not as a
    // string.
    const uint8_t name[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_TRUE(netQueueFrame(conn, 3, 2, name, payload.data(), 8192));
    ASSERT_EQ(1, conn.sendQueue.count);
    EXPECT_EQ(8192, conn.sendQueue.first->length);
    EXPECT_EQ(3, conn.sendQueue.first->link);
    EXPECT_EQ(0, std::memcmp(name, conn.sendQueue.first->name, 8)); // all 8 bytes, no terminator
}

// Lives outside the test because the handler that counts with it captures nothing.
int refusals = 0;

TEST(NetDispatchTest, UnknownTypesIgnoredAndAnUnconsumedMessageWaitsAtTheBack)
{
    NetConnection conn;
    Recorder recorder;
    // Type 9 is not consumed the first time it is offered.
    refusals = 0;
    // The first call compares 1 > 1 and refuses; the second compares 2 > 1 and consumes.
    netProtocolHooks.handlers[9] = [](NetConnection&, NetMessage&) { return ++refusals > 1; };
    for (int type : {0, 5, 21, 9, 6, -3}) {
        append(conn.receiveQueue, type);
    }
    // 0 and 21 are dropped and 5 is handled. The refused 9 goes to the back and ends the phase, so
    // 6 and -3 are not reached until the next one.
    netDispatchPhase(conn);
    EXPECT_EQ((std::vector<int>{6, -3, 9}), types(conn.receiveQueue));
    ASSERT_EQ(1u, recorder.of(&conn).size());
    EXPECT_EQ(5, recorder.of(&conn)[0].type);

    // Now 6 is handled, -3 is dropped and 9 is consumed on its second offer, which empties the
    // queue.
    netDispatchPhase(conn);
    EXPECT_EQ(0, conn.receiveQueue.count);
    EXPECT_EQ(2u, recorder.of(&conn).size());

    // A stop request ends the dispatch with the messages left in place.
    append(conn.receiveQueue, 5);
    conn.stopRequested = 1;
    netDispatchPhase(conn);
    EXPECT_EQ(1, conn.receiveQueue.count);
}

TEST(NetLinkTest, RemovingALinkMovesLaterSlotsAndRenumbersQueuedSends)
{
    NetConnection conn;
    conn.linkCount = 3;
    const char* texts[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    for (int i = 0; i < 3; ++i) {
        conn.links[i].linkText.reset(new char[NET_LINK_TEXT_ACCEPTED]);
        std::snprintf(conn.links[i].linkText.get(), NET_LINK_TEXT_ACCEPTED, "%s", texts[i]);
        conn.links[i].remoteId = i + 1;
        // Types 10, 11 and 12 are queued for links 0, 1 and 2, one send for each participant.
        append(conn.sendQueue, 10 + i, i);
    }
    netRemoveLink(conn, 1);
    EXPECT_EQ(2, conn.linkCount.load());
    EXPECT_STREQ("10.0.0.3", conn.links[1].linkText.get());
    // The whole slot moves down, so the remote id 3 arrives together with its address text.
    EXPECT_EQ(3, conn.links[1].remoteId);
    // The slot left free at the end must not keep the text that has moved to slot 1.
    EXPECT_EQ(nullptr, conn.links[2].linkText.get());
    // The message for the removed link stays for the send phase to discard; the later one follows
    // its participant.
    std::vector<int> links;
    for (const NetMessage* m = conn.sendQueue.first; m; m = m->next) {
        links.push_back(m->link);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 1}), links);
    netRemoveLink(conn, 5); // beyond the links in use: nothing
    EXPECT_EQ(2, conn.linkCount.load());
}

TEST(NetLinkTest, SendPhaseDiscardsMessagesForLinksOutOfUseOrWithoutSocket)
{
    NetConnection conn;
    SockHandle pair[2];
    // One end goes to the connection, and the test reads from the other what was really sent.
    ASSERT_TRUE(sockOpenPair(pair));
    conn.linkCount = 2;
    conn.links[1].socket = pair[0]; // link 0 has no socket
    // Link 0 is in use but has no socket, 5 and -1 are out of range, and only 1 can be sent.
    for (int link : {0, 5, -1, 1}) {
        append(conn.sendQueue, 2, link);
    }
    netSendPhase(conn);
    EXPECT_EQ(0, conn.sendQueue.count);
    uint8_t frame[12];
    // A frame without payload is 12 bytes long, and its type stands in byte 2.
    ASSERT_EQ(12, sockReceive(pair[1], frame, 12));
    EXPECT_EQ(0, frame[0]);
    EXPECT_EQ(2, frame[2]);
    EXPECT_EQ(0, sockBytesWaiting(pair[1])); // only the one frame went out
    sockClose(pair[1]);
}

} // namespace

namespace {

TEST(NetLinkTest, DropNoticeDependsOnRoleAndMesh)
{
    // Without a mesh, the host gets notice 4, a participant with local id 1 gets 3 and one with
    // local id 2 gets 5. In a mesh no notice is made.
    const struct {
        bool mesh;
        int hosting;
        int localId;
        int notice; // 0: none injected
    } cases[] = {{false, 1, 0, 4}, {false, 0, 1, 3}, {false, 0, 2, 5}, {true, 1, 0, 0}, {true, 0, 1, 0}};
    for (const auto& c : cases) {
        NetConnection conn;
        SockHandle pair[2];
        ASSERT_TRUE(sockOpenPair(pair));
        conn.mesh = c.mesh;
        conn.hosting = c.hosting;
        conn.linkCount = 2;
        conn.links[0].localId = c.localId;
        conn.links[1].socket = pair[0];
        std::snprintf(conn.participantAddresses[1], 128, "127.0.0.4");
        // Two messages on the dropped link surround one on link 0, so the removal has to pick by
        // link and not by position.
        append(conn.receiveQueue, 2, 1);
        append(conn.receiveQueue, 2, 0);
        append(conn.receiveQueue, 8, 1);
        netDropPeer(conn, 1, true);
        EXPECT_EQ(0, conn.links[1].socket.load());
        std::vector<int> left;
        for (const NetMessage* m = conn.receiveQueue.first; m; m = m->next) {
            left.push_back(m->type);
        }
        // What came in on the dropped link is gone; the notice arrives as if sent on it.
        EXPECT_EQ(c.notice ? std::vector<int>({2, c.notice}) : std::vector<int>({2}), left);
        if (c.notice) {
            EXPECT_EQ(1, conn.receiveQueue.last->link);
            const std::vector<uint8_t> address = {'1', '2', '7', '.', '0', '.', '0', '.', '4', 0};
            // Notice 4 has no payload. The others carry the dropped participant's address with its
            // closing zero, 10 bytes here.
            EXPECT_EQ(c.notice == 4 ? std::vector<uint8_t>() : address, conn.receiveQueue.last->payload);
        }
        uint8_t byte;
        // A receive that returns 0 means the other end has closed the connection.
        EXPECT_EQ(0, sockReceive(pair[1], &byte, 1)); // the socket was closed
        sockClose(pair[1]);
    }
}

TEST(NetLinkTest, OnlyTheFirstFailureDropsAndOnlyWhileDroppingIsOn)
{
    for (int dropOnFailure : {1, 0}) {
        NetConnection conn;
        SockHandle pair[2];
        ASSERT_TRUE(sockOpenPair(pair));
        conn.hosting = 1;
        conn.dropOnFailure = uint8_t(dropOnFailure);
        conn.linkCount = 1;
        conn.links[0].socket = pair[0];
        append(conn.sendQueue, 2, 0);
        sockClose(pair[1]); // the keep-alive of the first poll fails
        netPollPeer(conn, 0);
        EXPECT_EQ(1, conn.links[0].failureCount);
        EXPECT_EQ(dropOnFailure ? 0 : pair[0], conn.links[0].socket.load());
        EXPECT_EQ(dropOnFailure ? 0 : 1, conn.sendQueue.count);
        // With dropping on, the value 1 is also the expected count: the one notice. With it off,
        // nothing is injected.
        EXPECT_EQ(dropOnFailure, conn.receiveQueue.count);
        if (!dropOnFailure) {
            // Makes the keep-alive due again at once, so that the second poll sends and fails too.
            conn.links[0].keepAliveCountdown = 0;
            netPollPeer(conn, 0);
            // The failure is still counted, but it causes no drop and no notice.
            EXPECT_EQ(2, conn.links[0].failureCount);
            EXPECT_EQ(0, conn.receiveQueue.count);
        }
    }
}

} // namespace
