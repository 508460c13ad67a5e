// Groups of participants over loopback running the group protocol: each participant is a connection
// in this process on its own 127.0.0.k, all sharing the host's ephemeral port.
#include "net/net_group.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

struct Delivered {
    int32_t context;
    int32_t sender;
    std::string name;
    std::string payload;
};

std::mutex deliveredLock;
std::vector<Delivered> delivered;

bool recordDelivery(const NetDelivery& delivery, int32_t context)
{
    std::lock_guard<std::mutex> hold(deliveredLock);
    delivered.push_back({context, delivery.sender,
                         std::string(reinterpret_cast<const char*>(delivery.name),
                                     strnlen(reinterpret_cast<const char*>(delivery.name), 8)),
                         std::string(reinterpret_cast<const char*>(delivery.payload), size_t(delivery.length))});
    return true;
}

// Waits for a delivery at participant k with this payload; its sender id, or -2.
int32_t senderOf(int k, const std::string& payload)
{
    int32_t sender = -2;
    waitUntil([&] {
        std::lock_guard<std::mutex> hold(deliveredLock);
        for (const Delivered& d : delivered) {
            if (d.context == k && d.payload == payload) {
                sender = d.sender;
                return true;
            }
        }
        return false;
    });
    return sender;
}

const uint8_t* nameField(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

std::vector<uint8_t> ints(std::initializer_list<int32_t> values, const char* text = nullptr, bool zero = true)
{
    std::vector<uint8_t> out;
    for (int32_t v : values) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        }
    }
    if (text) {
        out.insert(out.end(), text, text + std::strlen(text));
        if (zero) {
            out.push_back(0);
        }
    }
    return out;
}

// One participant: k is its loopback address 127.0.0.k and its hook context.
struct Member {
    NetConnection conn;
    int k = 0;

    std::string name(int id)
    {
        std::lock_guard<std::mutex> hold(conn.receiveLock);
        return conn.participantNames[id].name;
    }
    std::string address(int id)
    {
        std::lock_guard<std::mutex> hold(conn.receiveLock);
        return conn.participantAddresses[id];
    }
    std::vector<int32_t> events()
    {
        int32_t taken[NET_MAX_LINKS];
        const int n = netTakeEvents(conn, taken, NET_MAX_LINKS);
        seen.insert(seen.end(), taken, taken + n);
        return seen;
    }
    bool hasEvent(int32_t value)
    {
        const std::vector<int32_t> all = events();
        return std::find(all.begin(), all.end(), value) != all.end();
    }
    std::vector<int32_t> seen;
};

class NetGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        netInstallGroupProtocol();
        std::lock_guard<std::mutex> hold(deliveredLock);
        delivered.clear();
    }
    void TearDown() override
    {
        for (auto& member : members) {
            netStopConnection(member->conn);
        }
        netProtocolHooks = NetProtocolHooks{};
    }

    Member& open(int k, bool mesh, const char* name)
    {
        members.push_back(std::make_unique<Member>());
        Member& m = *members.back();
        m.k = k;
        NetConnection& c = m.conn;
        netResetConnection(c);
        netSetMeshMode(c, mesh ? 1 : 0);
        c.deliveryHook = recordDelivery;
        c.context = k;
        c.listenAddress = loopback(k);
        c.sourceAddress = loopback(k);
        c.port = port;
        c.stallLimitMs = stallMs;
        c.nameLimitMs = nameMs;
        EXPECT_TRUE(netOpenConnection(c, k == 1 ? nullptr : "127.0.0.1"));
        if (k == 1) {
            port = c.port;
            EXPECT_TRUE(netAnnounceName(c, name));
        } else {
            EXPECT_TRUE(waitUntil([&] { return c.hasId.load(); }));
            EXPECT_TRUE(netAnnounceName(c, name));
        }
        return m;
    }

    // Host on 127.0.0.1 and clients on .2, .3, ... joined one after another, all names known.
    void group(int size, bool mesh = false)
    {
        open(1, mesh, "host");
        for (int k = 2; k <= size; ++k) {
            Member& client = open(k, mesh, ("client" + std::to_string(k)).c_str());
            ASSERT_TRUE(waitUntil([&] { return client.conn.ready.load() && client.name(0) == "host"; }));
        }
        for (int k = 1; k <= size; ++k) {
            Member& m = at(k);
            ASSERT_TRUE(waitUntil([&] {
                for (int id = 0; id < size; ++id) {
                    if (m.name(id) == "UNKNOWN" || m.conn.participantCount.load() != size) {
                        return false;
                    }
                }
                return true;
            })) << "participant " << k;
        }
    }

    Member& at(int k) { return *members[size_t(k - 1)]; }

    // A raw client on 127.0.0.k that says hello and, unless `name` is null, names itself under the id
    // the host gave it; that id, or -1.
    int joinRaw(RawPeer& peer, int k, const char* name)
    {
        if (!peer.connect(port, k) || !peer.send(frameBytes(10, 1, "", ints({}, "127.0.0.9")))) {
            return -1;
        }
        int type = 0;
        std::vector<uint8_t> payload;
        do {
            if (!peer.readFrame(&type, &payload)) {
                return -1;
            }
        } while (type != 7);
        const int32_t id = int32_t(payload[0] | payload[1] << 8);
        if (name && !peer.send(frameBytes(4, 8, name, ints({id})))) {
            return -1;
        }
        return id;
    }

    // A valid client on 127.0.0.k joins the group and becomes ready.
    void validClientJoins(int k)
    {
        Member& client = open(k, false, "valid");
        EXPECT_TRUE(waitUntil([&] { return client.conn.ready.load() && client.name(0) == "host"; }));
    }

    // Every participant listens on it in mesh mode, and participant 1 again once it is host.
    SharedPort shared{1, 2, 3, 4};
    int port = shared.port;
    // The bounds each participant opened after this is set keeps (the product's by default).
    int stallMs = NET_LINK_STALL_MS;
    int nameMs = NET_NAME_LIMIT_MS;
    std::vector<std::unique_ptr<Member>> members;
};

TEST_F(NetGroupTest, JoiningGivesIdsCountsAddressesAndNamesCutToEightBytes)
{
    open(1, false, "host");
    Member& a = open(2, false, "averylongname");
    Member& b = open(3, false, "b");
    Member& host = at(1);
    ASSERT_TRUE(waitUntil([&] { return a.conn.ready.load() && b.conn.ready.load(); }));
    EXPECT_EQ(1, a.conn.ownId.load());
    EXPECT_EQ(2, b.conn.ownId.load());
    EXPECT_EQ(0, a.conn.links[0].remoteId);
    ASSERT_TRUE(waitUntil([&] { return host.name(1) == "averylon" && b.name(1) == "averylon" && b.name(0) == "host"; }));
    EXPECT_EQ("averylongname", a.name(1)); // its own name stays whole
    ASSERT_TRUE(waitUntil([&] { return a.name(2) == "b" && a.address(2) == "127.0.0.3"; }));
    EXPECT_EQ(3, a.conn.participantCount.load());
    EXPECT_EQ("127.0.0.2", b.address(1));
    EXPECT_EQ(2, host.conn.linkCount.load());
}

TEST_F(NetGroupTest, NameRequestIsAnsweredOnlyOnceEveryNameIsKnown)
{
    Member& host = open(1, false, "host");
    RawPeer peer;
    ASSERT_TRUE(peer.connect(port, 2));
    ASSERT_TRUE(peer.send(frameBytes(10, 1, "", ints({}, "127.0.0.2"))));
    int type = 0;
    std::vector<uint8_t> payload;
    ASSERT_TRUE(peer.readFrame(&type, &payload));
    EXPECT_EQ(7, type);
    EXPECT_EQ(ints({1, 0}), payload);
    // Asked while its own name is unknown, then again after naming itself, then a probe.
    ASSERT_TRUE(peer.send(frameBytes(0, 10, "", {})));
    ASSERT_TRUE(peer.send(frameBytes(4, 8, "raw", ints({1}))));
    ASSERT_TRUE(peer.send(frameBytes(0, 10, "", {})));
    ASSERT_TRUE(peer.send(frameBytes(4, 15, "raw", ints({1}))));
    int readies = 0;
    std::vector<std::string> names;
    do {
        std::string name;
        ASSERT_TRUE(peer.readFrame(&type, &payload, &name));
        readies += type == 14;
        if (type == 8) {
            names.push_back(name);
        }
    } while (type != 15);
    EXPECT_EQ(ints({0}), payload); // the host's answer to the probe carries its own id
    EXPECT_EQ(1, readies);
    EXPECT_EQ(std::vector<std::string>({"host"}), names);
    EXPECT_TRUE(host.conn.ready.load());
    EXPECT_EQ("raw", host.name(1));
}

TEST_F(NetGroupTest, DataReachesEveryoneAndSendToGoesThroughTheHost)
{
    group(3);
    Member& host = at(1);
    Member& a = at(2);
    Member& b = at(3);
    netQueueSendAll(a.conn, "all from a", nameField("aname"), 10);
    EXPECT_EQ(1, senderOf(1, "all from a"));
    EXPECT_EQ(0, senderOf(3, "all from a")); // relayed: it comes in on the host's link
    // Participant 2 to participant 1, the client on the host's first link.
    netQueueSendTo(b.conn, 1, "to one", nameField("bname"), 6);
    EXPECT_EQ(0, senderOf(2, "to one"));
    netQueueSendTo(host.conn, 2, "host to two", nameField("h"), 11);
    EXPECT_EQ(0, senderOf(3, "host to two"));
    netQueueSendTo(a.conn, 0, "one to host", nameField("a"), 11);
    EXPECT_EQ(1, senderOf(1, "one to host"));
    std::lock_guard<std::mutex> hold(deliveredLock);
    for (const Delivered& d : delivered) {
        EXPECT_FALSE(d.context == 3 && d.payload == "to one");
        EXPECT_FALSE(d.context == 2 && d.payload == "host to two");
        if (d.payload == "all from a") {
            EXPECT_EQ("aname", d.name);
        }
    }
}

TEST_F(NetGroupTest, SecondOfFourLeavingShiftsNamesAndAddressesButKeepsOwnIds)
{
    group(4);
    Member& host = at(1);
    Member& a = at(2);
    Member& c = at(4);
    netSendLeaveNotices(at(3).conn);
    netStopConnection(at(3).conn);
    ASSERT_TRUE(waitUntil([&] { return host.conn.participantCount.load() == 3 && host.conn.linkCount.load() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return host.hasEvent(2); }));
    EXPECT_EQ("client2", host.name(1));
    EXPECT_EQ("client4", host.name(2));
    EXPECT_EQ("127.0.0.4", host.address(2));
    for (Member* m : {&a, &c}) {
        ASSERT_TRUE(waitUntil([&] {
            return m->conn.participantCount.load() == 3 && m->name(2) == "client4" && m->address(2) == "127.0.0.4";
        })) << m->k;
        EXPECT_EQ("client2", m->name(1));
        EXPECT_EQ("127.0.0.2", m->address(1));
    }
    EXPECT_EQ(1, a.conn.ownId.load());
    EXPECT_EQ(3, c.conn.ownId.load());
}

TEST_F(NetGroupTest, HostLeavingCleanlyHandsOverToParticipantOne)
{
    group(3);
    Member& a = at(2);
    Member& b = at(3);
    netSendLeaveNotices(at(1).conn);
    netStopConnection(at(1).conn);
    ASSERT_TRUE(waitUntil([&] { return a.hasEvent(NET_EVENT_BECAME_HOST); }));
    EXPECT_EQ(1, a.conn.hosting.load());
    EXPECT_EQ(0, a.conn.ownId.load());
    ASSERT_TRUE(waitUntil([&] { return b.hasEvent(NET_EVENT_HOST_LEFT); }));
    ASSERT_TRUE(waitUntil([&] { return b.conn.ready.load() && b.conn.ownId.load() == 1; }));
    EXPECT_EQ(0, b.conn.hosting.load());
    EXPECT_EQ("127.0.0.2", b.address(0));
    EXPECT_EQ(2, b.conn.participantCount.load());
    EXPECT_EQ("client2", b.name(0));
    EXPECT_EQ(1, a.conn.linkCount.load());
    EXPECT_EQ(1, a.conn.links[0].remoteId);
    netQueueSendAll(b.conn, "after", nameField("b"), 5);
    EXPECT_EQ(1, senderOf(2, "after"));
}

TEST_F(NetGroupTest, LostHostMakesParticipantOneHostAndTheOtherRejoin)
{
    group(3);
    Member& a = at(2);
    Member& b = at(3);
    netStopConnection(at(1).conn); // no notices: the links just break
    ASSERT_TRUE(waitUntil([&] { return a.hasEvent(NET_EVENT_BECAME_HOST); }));
    ASSERT_TRUE(waitUntil([&] { return b.hasEvent(NET_EVENT_HOST_LEFT); }));
    ASSERT_TRUE(waitUntil([&] { return b.conn.ready.load() && a.conn.linkCount.load() == 1; }));
    netQueueSendAll(a.conn, "from new host", nameField("a"), 13);
    netQueueSendAll(b.conn, "from b", nameField("b"), 6);
    EXPECT_EQ(0, senderOf(3, "from new host"));
    EXPECT_EQ(1, senderOf(2, "from b"));
}

TEST_F(NetGroupTest, MeshLinksClientsDirectlyAndEveryoneProcessesALeave)
{
    group(3, true);
    Member& host = at(1);
    Member& a = at(2);
    Member& b = at(3);
    ASSERT_TRUE(waitUntil([&] { return a.conn.linkCount.load() == 2 && b.conn.linkCount.load() == 2; }));
    EXPECT_EQ(1, b.conn.links[1].remoteId);
    ASSERT_TRUE(waitUntil([&] { return a.conn.links[1].remoteId == 2; }));
    netQueueSendTo(b.conn, 1, "direct", nameField("b"), 6);
    EXPECT_EQ(2, senderOf(2, "direct"));
    netQueueSendAll(a.conn, "mesh all", nameField("a"), 8);
    EXPECT_EQ(1, senderOf(1, "mesh all"));
    EXPECT_EQ(1, senderOf(3, "mesh all"));

    netSendLeaveNotices(a.conn);
    ASSERT_TRUE(waitUntil([&] {
        return host.conn.linkCount.load() == 1 && b.conn.linkCount.load() == 1 &&
               host.conn.participantCount.load() == 2 && b.conn.participantCount.load() == 2;
    }));
    netStopConnection(a.conn);
    EXPECT_EQ(1, b.conn.participantGone.load());
    EXPECT_EQ("client3", host.name(1));
    netQueueSendAll(b.conn, "still here", nameField("b"), 10);
    EXPECT_EQ(1, senderOf(1, "still here")); // the host lowered the ids above the one that left
}

TEST_F(NetGroupTest, LeaveNoticesReturnWhileAPeerNeverReads)
{
    Member& host = open(1, false, "host");
    RawPeer peer;
    ASSERT_TRUE(peer.connect(port, 2));
    ASSERT_TRUE(peer.send(frameBytes(10, 1, "", ints({}, "127.0.0.2"))));
    ASSERT_TRUE(waitUntil([&] { return host.conn.participantCount.load() == 2; }));
    // Queued in one go: once the send phase blocks on the peer it holds the send lock.
    const std::vector<uint8_t> block(8192, 0x5A);
    {
        std::lock_guard<std::mutex> hold(host.conn.sendLock);
        for (int i = 0; i < 2000; ++i) {
            NetMessage* message = netQueueAppend(host.conn.sendQueue);
            message->type = 2;
            netMessageSetPayload(*message, block.data(), int(block.size()));
        }
    }
    ASSERT_TRUE(waitUntil([&] { return sockBytesWaiting(peer.socket) > 65536; }));
    const auto started = std::chrono::steady_clock::now();
    netSendLeaveNotices(host.conn);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// A host made of a raw listener, for the frames only a host sends.
class RawHost {
public:
    explicit RawHost(int k = 1, int onPort = 0)
    {
        listener = sockOpenTcp();
        sockSetReuseAddress(listener);
        SockAddress address;
        address.address = loopback(k);
        address.port = sockHtons(uint16_t(onPort));
        EXPECT_TRUE(sockBind(listener, address) && sockListen(listener, 4));
        SockAddress bound;
        EXPECT_TRUE(sockBoundAddress(listener, &bound));
        port = sockNtohs(bound.port);
    }
    ~RawHost() { sockClose(listener); }
    bool accept()
    {
        if (!sockWaitReadable(listener, WAIT_MS)) {
            return false;
        }
        SockAddress peer;
        link.socket = sockAccept(listener, &peer);
        return link.socket != 0;
    }
    SockHandle listener = 0;
    int port = 0;
    RawPeer link;
};

// Participant 1 of 3 leaves a mesh: its notice reaches the others on their direct links, and the host's
// count and addresses after that leave reach participant 2 on its host link, in either order.
TEST_F(NetGroupTest, MeshLeaveIsAppliedOnceWhicheverNoticeComesFirst)
{
    for (const bool hostFirst : {true, false}) {
        SCOPED_TRACE(hostFirst ? "host's count first" : "leaver's notice first");
        RawHost raw(1, port);
        members.push_back(std::make_unique<Member>());
        Member& b = *members.back();
        b.k = 3;
        netResetConnection(b.conn);
        netSetMeshMode(b.conn, 1);
        b.conn.deliveryHook = recordDelivery;
        b.conn.context = 3;
        b.conn.port = port;
        b.conn.listenAddress = loopback(3);
        b.conn.sourceAddress = loopback(3);
        ASSERT_TRUE(netOpenConnection(b.conn, "127.0.0.1"));
        ASSERT_TRUE(raw.accept());
        ASSERT_TRUE(raw.link.send(frameBytes(8, 7, "", ints({2, 0}))));
        ASSERT_TRUE(raw.link.send(frameBytes(4, 9, "", ints({3}))));
        ASSERT_TRUE(raw.link.send(frameBytes(4, 8, "host", ints({0}))));
        ASSERT_TRUE(raw.link.send(frameBytes(4, 8, "a", ints({1}))));
        ASSERT_TRUE(waitUntil([&] { return b.conn.hasId.load(); }));
        ASSERT_TRUE(netAnnounceName(b.conn, "b"));
        RawPeer a;
        ASSERT_TRUE(a.connect(port, 2, 3));
        ASSERT_TRUE(a.send(frameBytes(8, 6, "a", ints({2, 1}))));
        ASSERT_TRUE(waitUntil([&] { return b.conn.linkCount.load() == 2 && b.name(1) == "a"; }));
        // After the accept, which notes its own guess of an address.
        for (int id = 0; id < 3; ++id) {
            const std::vector<uint8_t> address = ints({id}, ("127.0.0." + std::to_string(id + 1)).c_str());
            ASSERT_TRUE(raw.link.send(frameBytes(int(address.size()), 20, "", address)));
        }
        ASSERT_TRUE(waitUntil([&] { return b.address(2) == "127.0.0.3"; }));

        const auto renumber = [&] {
            ASSERT_TRUE(raw.link.send(frameBytes(4, 9, "", ints({2}))));
            ASSERT_TRUE(raw.link.send(frameBytes(14, 20, "", ints({0}, "127.0.0.1"))));
            ASSERT_TRUE(raw.link.send(frameBytes(14, 20, "", ints({1}, "127.0.0.3"))));
        };
        if (hostFirst) {
            renumber();
            ASSERT_TRUE(waitUntil([&] { return b.conn.participantCount.load() == 2; }));
        }
        ASSERT_TRUE(a.send(frameBytes(0, 4, "a", {})));
        ASSERT_TRUE(waitUntil([&] { return b.conn.linkCount.load() == 1; }));
        if (!hostFirst) {
            renumber();
        }
        // Whatever the host sent before it is handled once this arrives.
        const std::string marker = hostFirst ? "after, host first" : "after, leaver first";
        ASSERT_TRUE(raw.link.send(frameBytes(int(marker.size()), 19, "host", ints({}, marker.c_str(), false))));
        EXPECT_EQ(0, senderOf(3, marker));
        EXPECT_EQ(2, b.conn.participantCount.load());
        EXPECT_EQ("b", b.name(1));
        EXPECT_EQ("127.0.0.3", b.address(1));
        EXPECT_EQ("127.0.0.1", b.address(0));
        EXPECT_EQ(2, b.conn.ownId.load()); // ids are not reissued
        netStopConnection(b.conn);
    }
}

TEST_F(NetGroupTest, HostileFramesIndexNothingAndTheGroupGoesOn)
{
    struct Frame {
        const char* what;
        int type;
        std::vector<uint8_t> payload;
    };
    std::vector<uint8_t> tableOf200(NET_LINK_TABLE_BYTES, 0);
    tableOf200[0] = 200;
    const std::vector<Frame> frames = {
        {"address id 70", 20, ints({70}, "127.0.0.1")},
        {"unterminated address", 20, ints({1}, "127.0.0.7", false)},
        {"count 1000", 9, ints({1000})},
        {"link table count 200", 12, tableOf200},
        {"short link table", 12, std::vector<uint8_t>(100, 2)},
        {"send-to of 2 bytes", 11, {1, 0}},
        {"removed id -5", 16, ints({-5})},
        {"link hello id 70", 6, ints({70, 1})},
        {"your id -3", 7, ints({1, -3})},
        {"name id 64", 8, ints({64})},
        {"present id 99", 15, ints({99})},
        {"short name", 8, {1, 0}},
        {"unterminated become-host", 3, ints({}, "127.0.0.2", false)},
        {"unterminated host-left", 5, ints({}, "127.0.0.2", false)},
    };
    // At a client, from a host.
    RawHost raw;
    members.push_back(std::make_unique<Member>());
    Member& client = *members.back();
    client.k = 2;
    netResetConnection(client.conn);
    client.conn.port = raw.port;
    client.conn.sourceAddress = loopback(2);
    ASSERT_TRUE(netOpenConnection(client.conn, "127.0.0.1"));
    ASSERT_TRUE(raw.accept());
    ASSERT_TRUE(raw.link.send(frameBytes(8, 7, "", ints({1, 0}))));
    ASSERT_TRUE(raw.link.send(frameBytes(4, 9, "", ints({2}))));
    for (const Frame& f : frames) {
        ASSERT_TRUE(raw.link.send(frameBytes(int(f.payload.size()), f.type, "evil", f.payload))) << f.what;
    }
    ASSERT_TRUE(raw.link.send(frameBytes(14, 20, "", ints({1}, "127.0.0.8"))));
    ASSERT_TRUE(waitUntil([&] { return client.address(1) == "127.0.0.8"; }));
    EXPECT_EQ(2, client.conn.participantCount.load());
    EXPECT_EQ(1, client.conn.ownId.load());
    EXPECT_EQ(0, client.conn.hosting.load());
    EXPECT_EQ(1, client.conn.linkCount.load());
    EXPECT_EQ("UNKNOWN", client.name(0));

    // At a host, from a client, of the kinds a client may send (the host's own kinds close the link).
    Member& host = open(1, false, "host");
    RawPeer peer;
    ASSERT_TRUE(peer.connect(port, 3));
    ASSERT_TRUE(peer.send(frameBytes(10, 1, "", ints({}, "127.0.0.3"))));
    for (const Frame& f : frames) {
        if (f.type == 6 || f.type == 8 || f.type == 11 || f.type == 15) {
            ASSERT_TRUE(peer.send(frameBytes(int(f.payload.size()), f.type, "evil", f.payload))) << f.what;
        }
    }
    ASSERT_TRUE(peer.send(frameBytes(4, 15, "raw", ints({1}))));
    int type = 0;
    std::vector<uint8_t> payload;
    do {
        ASSERT_TRUE(peer.readFrame(&type, &payload));
    } while (type != 15);
    EXPECT_EQ(2, host.conn.participantCount.load());
    EXPECT_EQ(1, host.conn.hosting.load());
    EXPECT_EQ(1, host.conn.linkCount.load());
}

TEST_F(NetGroupTest, HostLeftNamingAnotherAddressConnectsNowhere)
{
    const char* targets[] = {"127.0.0.9", "example", "255.255.255.255", "224.0.0.1"};
    for (const char* target : targets) {
        SharedPort held{1, 9};
        RawHost raw(1, held.port);
        // Something listens where a refused target would lead.
        RawHost decoy(9, held.port);
        NetConnection client;
        netResetConnection(client);
        client.port = raw.port;
        client.sourceAddress = loopback(2);
        ASSERT_TRUE(netOpenConnection(client, "127.0.0.1"));
        ASSERT_TRUE(raw.accept());
        ASSERT_TRUE(raw.link.send(frameBytes(8, 7, "", ints({2, 0}))));
        ASSERT_TRUE(raw.link.send(frameBytes(4, 9, "", ints({3}))));
        ASSERT_TRUE(raw.link.send(frameBytes(14, 20, "", ints({1}, "127.0.0.5"))));
        const std::vector<uint8_t> text = ints({}, target);
        ASSERT_TRUE(raw.link.send(frameBytes(int(text.size()), 5, "", text)));
        int32_t event = 0;
        ASSERT_TRUE(waitUntil([&] { return netTakeEvents(client, &event, 1) == 1; })) << target;
        EXPECT_EQ(NET_EVENT_HOST_LEFT, event);
        // Handled: the rejoin is pending and the refusal recorded.
        EXPECT_TRUE(waitUntil([&] { return netConnectionError() == NET_ERROR_CONNECT; })) << target;
        EXPECT_EQ(0, client.linkCount.load()) << target;
        EXPECT_FALSE(sockWaitReadable(decoy.listener, 0)) << target;
        netStopConnection(client);
    }
}

TEST(NetAddressCheckTest, OnlyPlainDottedUnicastAddressesAreConnectable)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"127.0.0.2", true},   {"192.168.1.20", true}, {"0.0.0.0", false},     {"255.255.255.255", false},
        {"224.0.0.1", false},  {"239.1.2.3", false},   {"example", false},     {"1.2.3", false},
        {"1.2.3.4.5", false},  {"1.2.3.256", false},   {"01.2.3.0004", false}, {"1.2.3.4 ", false},
        {"", false},           {"-1.2.3.4", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ok, netIsConnectableAddress(c.text)) << c.text;
    }
}

TEST(NetEventTest, SixtyFifthUnreadEventIsRefused)
{
    NetConnection conn;
    for (int i = 0; i < 65; ++i) {
        netPushEvent(conn, i);
    }
    int32_t out[NET_MAX_LINKS + 1];
    ASSERT_EQ(NET_MAX_LINKS, netTakeEvents(conn, out, NET_MAX_LINKS + 1));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(63, out[63]);
    netPushEvent(conn, 7);
    EXPECT_EQ(1, netTakeEvents(conn, out, 4));
    EXPECT_EQ(7, out[0]);
}

} // namespace

namespace {

// Hostile members: each is followed by a valid client that joins.

using Clock = std::chrono::steady_clock;

int64_t msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A member that never reads while another floods data the host relays to it: the host's sends to it
// wait in its bounded outgoing bytes, the script's queueing never waits for the connection thread,
// and the link is closed once its bytes stay held past the bound. Another such member does not hold
// the leave and stop (the end of a run on SIGTERM) past 1 s.
TEST_F(NetGroupTest, NonReadingMemberNeitherBlocksQueueingNorTheLeave)
{
    stallMs = 1000;
    Member& host = open(1, false, "host");
    RawPeer sink;
    RawPeer flooder;
    const int sinkId = joinRaw(sink, 2, "sink");
    ASSERT_EQ(1, sinkId);
    ASSERT_EQ(2, joinRaw(flooder, 3, "flood"));
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        const std::vector<uint8_t> data(NET_MAX_PAYLOAD, 7);
        const std::vector<uint8_t> frame = frameBytes(NET_MAX_PAYLOAD, 2, "flood", data);
        while (flooding.load() && flooder.send(frame)) {
        }
    });
    // The script's per-frame sends while the sink's bytes pile up, until its link is closed.
    const std::vector<uint8_t> mine(2048, 1);
    int64_t slowest = 0;
    const auto start = Clock::now();
    while (!host.hasEvent(sinkId) && msSince(start) < 20000) {
        const auto call = Clock::now();
        netQueueSendAll(host.conn, mine.data(), nameField("host"), int(mine.size()));
        slowest = std::max(slowest, msSince(call));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    flooding = false;
    flooder.close();
    flood.join();
    EXPECT_TRUE(host.hasEvent(sinkId)) << "the non-reading member was never closed";
    EXPECT_LT(slowest, 100);
    // The flooder has left too (a leave between a client's hello and its name renumbers it).
    ASSERT_TRUE(waitUntil([&] { return host.conn.participantCount.load() == 1; }));
    validClientJoins(4);

    // A second non-reader with 16 MB queued for it; the leave and stop end within 1 s.
    RawPeer sink2;
    const int sink2Id = joinRaw(sink2, 2, "sink2");
    ASSERT_GT(sink2Id, 0);
    for (int i = 0; i < 2048; ++i) {
        netQueueSendTo(host.conn, sink2Id, mine.data(), nameField("host"), int(mine.size()));
        netQueueSendTo(host.conn, sink2Id, std::vector<uint8_t>(NET_MAX_PAYLOAD, 2).data(), nameField("host"),
                       NET_MAX_PAYLOAD);
    }
    ASSERT_TRUE(waitUntil([&] { return netIsSendQueueEmpty(host.conn); }));
    const auto leave = Clock::now();
    netSendLeaveNotices(host.conn);
    netStopConnection(host.conn);
    EXPECT_LT(msSince(leave), 1000);
    // The valid client, participant 1, heard that it is the host now.
    EXPECT_TRUE(waitUntil([&] { return at(2).hasEvent(NET_EVENT_BECAME_HOST); }));
}

// A link joins once: a second hello closes it and frees its id, whatever follows.
TEST_F(NetGroupTest, SecondHelloClosesTheLinkAndFreesItsId)
{
    Member& host = open(1, false, "host");
    RawPeer flooder;
    ASSERT_TRUE(flooder.connect(port, 2));
    const std::vector<uint8_t> hello = frameBytes(10, 1, "", ints({}, "127.0.0.2"));
    for (int i = 0; i < 80; ++i) {
        flooder.send(hello);
    }
    EXPECT_TRUE(flooder.closedByPeer());
    ASSERT_TRUE(waitUntil([&] { return host.conn.participantCount.load() == 1 && host.conn.linkCount.load() == 0; }));
    validClientJoins(3);
    EXPECT_EQ(1, at(2).conn.ownId.load());
    EXPECT_EQ(2, host.conn.participantCount.load());
}

// What only a host sends, sent to the host by a member, closes that member's link: five forged
// "participant removed" for id 0 leave the host's name where it was. A member of a mesh group that
// gets one from a link other than its host's closes that link too.
TEST_F(NetGroupTest, HostKindsFromAnyoneButTheHostCloseTheirLink)
{
    Member& host = open(1, false, "host");
    const std::vector<std::pair<int, std::vector<uint8_t>>> forged = {
        {16, ints({0})}, {3, ints({}, "127.0.0.3")}, {5, ints({}, "127.0.0.3")}, {7, ints({0, 1})},
        {9, ints({1})},  {12, std::vector<uint8_t>(NET_LINK_TABLE_BYTES, 0)},     {14, {}},
        {20, ints({0}, "127.0.0.9")},
    };
    for (const auto& [type, payload] : forged) {
        SCOPED_TRACE(type);
        RawPeer evil;
        ASSERT_EQ(1, joinRaw(evil, 3, "evil"));
        for (int i = 0; i < 5; ++i) {
            evil.send(frameBytes(int(payload.size()), type, "evil", payload));
        }
        EXPECT_TRUE(evil.closedByPeer());
        ASSERT_TRUE(waitUntil([&] { return host.conn.participantCount.load() == 1; }));
        EXPECT_EQ("host", host.name(0));
        EXPECT_EQ(1, host.conn.hosting.load());
        EXPECT_EQ(0, host.conn.ownId.load());
    }
    validClientJoins(2);
    EXPECT_EQ("valid", host.name(1));
}

TEST_F(NetGroupTest, HostKindsFromAMeshPeerCloseItsLink)
{
    group(3, true);
    Member& a = at(2);
    ASSERT_TRUE(waitUntil([&] { return a.conn.linkCount.load() == 2; }));
    RawPeer evil;
    ASSERT_TRUE(evil.connect(port, 4, 2)); // to a's own listener
    ASSERT_TRUE(waitUntil([&] { return a.conn.linkCount.load() == 3; }));
    for (int i = 0; i < 5; ++i) {
        evil.send(frameBytes(4, 16, "evil", ints({0})));
    }
    EXPECT_TRUE(evil.closedByPeer());
    EXPECT_EQ("host", a.name(0));
    EXPECT_EQ("client3", a.name(2));
    EXPECT_EQ(3, a.conn.participantCount.load());
}

// A member that said hello but never named itself, or named itself "UNKNOWN", would hold every
// later join up: its link is closed after the bound and the valid client joins.
TEST_F(NetGroupTest, UnnamedMemberIsClosedAndJoinsGoOn)
{
    nameMs = 300;
    for (const char* name : {static_cast<const char*>(nullptr), "UNKNOWN"}) {
        SCOPED_TRACE(name ? name : "no name");
        Member& host = open(1, false, "host");
        RawPeer mute;
        ASSERT_EQ(1, joinRaw(mute, 3, name));
        validClientJoins(2);
        EXPECT_TRUE(mute.closedByPeer());
        EXPECT_EQ(2, host.conn.participantCount.load());
        EXPECT_EQ("valid", host.name(1));
        for (auto& member : members) {
            netStopConnection(member->conn);
        }
        members.clear();
    }
}

} // namespace
