// The group protocol: what each message type does at a host and at a client, the client's per-pass
// duties, and the queueing operations of the owning script. Handlers run in the connection thread with
// `receiveLock` held. Ids, counts and texts that arrive from peers are checked before they index or
// copy anything; a message that fails a check is consumed and ignored, its link kept.
#include "net/net_group.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Per thread, so the connection thread's own: rejoin notices counted at a host, a rejoin pending
// at a client.
thread_local int32_t rejoinCount = 0;

constexpr const char* UNKNOWN_NAME = "UNKNOWN";
constexpr int ADDRESS_BYTES = int(sizeof(NetConnection::participantAddresses[0]));
constexpr int NAME_BYTES = int(sizeof(NetParticipantName::name));
constexpr int TABLE_ADDRESS_BYTES = 16;

bool validId(int32_t id)
{
    return id >= 0 && id < NET_MAX_LINKS;
}

void putInt(uint8_t* at, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    at[0] = uint8_t(bits);
    at[1] = uint8_t(bits >> 8);
    at[2] = uint8_t(bits >> 16);
    at[3] = uint8_t(bits >> 24);
}

bool readInt(const NetMessage& message, int offset, int32_t* value)
{
    if (message.length < offset + 4 || message.payload.size() < size_t(offset + 4)) {
        return false;
    }
    const uint8_t* at = message.payload.data() + offset;
    *value = int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
    return true;
}

// The text at `offset` when its terminating zero lies inside the payload, else null.
const char* textAt(const NetMessage& message, int offset)
{
    const int length = std::min<int>(message.length, int(message.payload.size()));
    if (offset >= length) {
        return nullptr;
    }
    const uint8_t* start = message.payload.data() + offset;
    return std::memchr(start, 0, size_t(length - offset)) ? reinterpret_cast<const char*>(start) : nullptr;
}

void netGroupCopyText(char* to, size_t size, const char* from)
{
    const size_t length = strnlen(from, size - 1);
    std::memmove(to, from, length);
    to[length] = 0;
}

// A caller's name as a frame's field: its bytes up to its zero, at most 8, the rest zeros.
struct NameField {
    explicit NameField(const uint8_t* name)
    {
        if (name) {
            std::memcpy(bytes, name, strnlen(reinterpret_cast<const char*>(name), NET_NAME_BYTES));
        }
    }
    uint8_t bytes[NET_NAME_BYTES] = {};
};

const uint8_t* ownName(const NetConnection& conn)
{
    return reinterpret_cast<const uint8_t*>(conn.localName);
}

// Takes `lock` within `ms`; false when a blocked connection thread keeps it.
bool lockWithin(std::mutex& lock, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Appends a frame; the caller holds `sendLock`.
void appendFrame(NetConnection& conn, int link, int type, const uint8_t* name, const void* payload, int length)
{
    NetMessage* message = netQueueAppend(conn.sendQueue);
    message->link = int16_t(link);
    message->type = int16_t(type);
    netMessageSetName(*message, name, NET_NAME_BYTES);
    netMessageSetPayload(*message, payload, length);
}

void queueInt(NetConnection& conn, int link, int type, int32_t value, const uint8_t* name = nullptr)
{
    uint8_t payload[4];
    putInt(payload, value);
    netQueueFrame(conn, link, type, name ? name : ownName(conn), payload, 4);
}

void queueTwoInts(NetConnection& conn, int link, int type, int32_t first, int32_t second)
{
    uint8_t payload[8];
    putInt(payload, first);
    putInt(payload + 4, second);
    netQueueFrame(conn, link, type, ownName(conn), payload, 8);
}

void queueEmptyToAll(NetConnection& conn, int type)
{
    for (int link = 0; link < conn.linkCount.load(); ++link) {
        netQueueFrame(conn, link, type, ownName(conn), nullptr, 0);
    }
}

void queueIntToAll(NetConnection& conn, int type, int32_t value)
{
    for (int link = 0; link < conn.linkCount.load(); ++link) {
        queueInt(conn, link, type, value);
    }
}

// The address (type 20) of every counted participant, on every link.
void queueAddressesToAll(NetConnection& conn)
{
    const int count = std::min<int>(conn.participantCount.load(), NET_MAX_LINKS);
    for (int id = 0; id < count; ++id) {
        uint8_t payload[4 + ADDRESS_BYTES];
        putInt(payload, id);
        const int textLength = int(strnlen(conn.participantAddresses[id], ADDRESS_BYTES - 1));
        std::memcpy(payload + 4, conn.participantAddresses[id], size_t(textLength));
        payload[4 + textLength] = 0;
        for (int link = 0; link < conn.linkCount.load(); ++link) {
            netQueueFrame(conn, link, 20, ownName(conn), payload, textLength + 5);
        }
    }
}

bool isUnknown(const NetConnection& conn, int id)
{
    return std::strcmp(conn.participantNames[id].name, UNKNOWN_NAME) == 0;
}

bool anyNameUnknown(const NetConnection& conn)
{
    const int count = std::min<int>(conn.participantCount.load(), NET_MAX_LINKS);
    for (int id = 0; id < count; ++id) {
        if (isUnknown(conn, id)) {
            return true;
        }
    }
    return false;
}

// A name as it travels: at most the first 8 bytes of the field, stored terminated.
void setNameFromField(NetConnection& conn, int id, const uint8_t* field)
{
    char name[NET_NAME_BYTES + 1] = {};
    std::memcpy(name, field, NET_NAME_BYTES);
    netGroupCopyText(conn.participantNames[id].name, NAME_BYTES, name);
}

// Entries first..last each take the following one (never reading past the table).
void shiftAddresses(NetConnection& conn, int first, int last)
{
    for (int i = std::max(first, 0); i <= last && i + 1 < NET_MAX_LINKS; ++i) {
        std::memcpy(conn.participantAddresses[i], conn.participantAddresses[i + 1], ADDRESS_BYTES);
    }
}

void shiftNames(NetConnection& conn, int first, int last)
{
    for (int i = std::max(first, 0); i <= last && i + 1 < NET_MAX_LINKS; ++i) {
        conn.participantNames[i] = conn.participantNames[i + 1];
    }
}

// Lowers the ids of links from..linkCount-1: all of them, or only those above `above`.
void lowerLinkIds(NetConnection& conn, int from, bool onlyAbove, int32_t above)
{
    for (int link = std::max(from, 0); link < conn.linkCount.load(); ++link) {
        NetLink& slot = conn.links[link];
        for (int32_t* id : {&slot.localId, &slot.remoteId, &slot.assignedId}) {
            if (!onlyAbove || *id > above) {
                --*id;
            }
        }
    }
}

void removeLinkLocked(NetConnection& conn, int link)
{
    std::lock_guard<std::mutex> hold(conn.sendLock);
    netRemoveLink(conn, link);
}

// Link `link` goes: what else it sent and still waits in the receive queue is dropped (it came from
// a participant that left, and would otherwise be taken as sent by whoever moves into its place), and
// the messages of the links after it follow their links down one place.
void forgetLinkMessages(NetConnection& conn, const NetMessage& current, int link)
{
    for (NetMessage* m = conn.receiveQueue.first; m;) {
        NetMessage* next = m->next;
        if (m != &current && m->link == link) {
            netQueueRemove(conn.receiveQueue, m);
        } else if (m != &current && m->link > link) {
            --m->link;
        }
        m = next;
    }
}

bool validLinkOf(const NetConnection& conn, const NetMessage& message)
{
    return message.link >= 0 && message.link < conn.linkCount.load();
}

// A peer-named target this participant may connect to; logs a refusal.
bool allowedTarget(const char* text)
{
    if (netIsConnectableAddress(text)) {
        return true;
    }
    char line[96];
    std::snprintf(line, sizeof(line), "refused to connect to a peer-named address: %.40s", text);
    netLog(line);
    return false;
}

// --- handlers ---

bool onHello(NetConnection& conn, NetMessage& message)
{
    const int k = message.link;
    const int32_t id = conn.participantCount.load();
    if (!conn.hosting.load() || !validLinkOf(conn, message)) {
        return true;
    }
    if (conn.links[k].helloSeen) {
        // Each hello would take another id: a link joins once.
        netCloseHostileLink(conn, message, "a second hello");
        return true;
    }
    if (!validId(id) || !textAt(message, 0)) {
        return true;
    }
    conn.links[k].helloSeen = true;
    conn.links[k].helloAt = NetClock::now();
    const int32_t own = conn.ownId.load();
    NetLink& link = conn.links[k];
    link.remoteId = id;
    link.assignedId = id;
    link.localId = own;
    queueTwoInts(conn, k, 7, id, own);
    conn.participantNames[id].known = 1;
    queueIntToAll(conn, 9, id + 1);
    if (conn.mesh.load()) {
        // Every earlier client's address and id, for the newcomer to connect to.
        uint8_t table[NET_LINK_TABLE_BYTES] = {};
        putInt(table, id);
        for (int j = 0; j <= id - 2 && j < conn.linkCount.load(); ++j) {
            if (conn.links[j].linkText) {
                netGroupCopyText(reinterpret_cast<char*>(table + 4 + TABLE_ADDRESS_BYTES * j), TABLE_ADDRESS_BYTES,
                         conn.links[j].linkText.get());
            }
            putInt(table + 4 + TABLE_ADDRESS_BYTES * NET_MAX_LINKS + 4 * j, conn.links[j].remoteId);
        }
        netQueueFrame(conn, k, 12, ownName(conn), table, NET_LINK_TABLE_BYTES);
    }
    conn.participantCount = id + 1;
    queueAddressesToAll(conn);
    return true;
}

bool onDataOrRelay(NetConnection& conn, NetMessage& message)
{
    if (message.type == 2 && conn.hosting.load()) {
        for (int link = 0; link < conn.linkCount.load(); ++link) {
            if (link != message.link) {
                netQueueFrame(conn, link, 19, message.name, message.payload.data(), message.length);
            }
        }
        // Relayed once: should the hook not take it now, a later pass only delivers it.
        message.type = 19;
    }
    if (message.length <= 0 || !conn.deliveryHook) {
        return true;
    }
    NetDelivery delivery;
    delivery.name = message.name;
    delivery.length = std::min<int>(message.length, int(message.payload.size()));
    std::memcpy(delivery.payload, message.payload.data(), size_t(delivery.length));
    delivery.sender = validLinkOf(conn, message) ? conn.links[message.link].remoteId : -1;
    return conn.deliveryHook(delivery, conn.context);
}

bool onBecomeHost(NetConnection& conn, NetMessage& message)
{
    const char* text = textAt(message, 0);
    if (conn.hosting.load() || message.link != 0 || conn.linkCount.load() < 1 || !text) {
        return true;
    }
    const int32_t newOwn = conn.links[0].localId - 1;
    if (!validId(newOwn)) {
        return true;
    }
    char newHost[ADDRESS_BYTES];
    netGroupCopyText(newHost, sizeof(newHost), text);
    const int count = conn.participantCount.load();
    conn.ownId = newOwn;
    shiftAddresses(conn, 0, count - 2);
    lowerLinkIds(conn, 1, false, 0);
    forgetLinkMessages(conn, message, 0);
    removeLinkLocked(conn, 0);
    conn.hosting = 1;
    shiftNames(conn, 0, count - 2);
    const int remaining = std::max(count - 1, 0);
    conn.participantCount = remaining;
    for (int id = 0; id < remaining && id < NET_MAX_LINKS; ++id) {
        conn.participantNames[id].known = 0;
    }
    queueIntToAll(conn, 9, remaining);
    if (!conn.mesh.load()) {
        conn.ready = false;
        conn.linkCount = 0;
        if (!conn.listener && !netListen(conn)) {
            netLog("new host could not listen again on its port");
        }
        conn.ownId = 0;
    }
    netGroupCopyText(conn.participantAddresses[0], ADDRESS_BYTES, newHost);
    conn.participantNames[conn.ownId.load()].known = 1;
    conn.hostChanged = 1;
    if (conn.hostChangedHook) {
        conn.hostChangedHook(conn.context);
    }
    netPushEvent(conn, NET_EVENT_BECAME_HOST);
    rejoinCount = 0;
    conn.hostLeavesAhead = 0;
    return true;
}

// Connects link 0 to the new host; it may not be listening yet, so a refusal is retried within the
// connect bound.
void reconnectToNewHost(NetConnection& conn, const char* address)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(conn.reconnectWindowMs);
    conn.linkCount = 1;
    while (!netConnectLink(conn, 0, address) && !conn.stopRequested.load() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool onHostLeft(NetConnection& conn, NetMessage& message)
{
    const char* text = textAt(message, 0);
    if (conn.hosting.load() || message.link != 0 || conn.linkCount.load() < 1 || !text) {
        return true;
    }
    // Only the participant that the host announced as its successor is followed.
    const bool allowed = allowedTarget(text) && std::strcmp(text, conn.participantAddresses[1]) == 0;
    if (netIsConnectableAddress(text) && !allowed) {
        netLog("refused to follow a host-left notice naming an address other than participant 1's");
    }
    char newHost[ADDRESS_BYTES];
    netGroupCopyText(newHost, sizeof(newHost), text);
    const int count = conn.participantCount.load();
    const int32_t oldId = conn.ownId.load();
    shiftNames(conn, 0, count - 2);
    netPushEvent(conn, NET_EVENT_HOST_LEFT);
    shiftAddresses(conn, 0, count - 2);
    lowerLinkIds(conn, 1, false, 0);
    forgetLinkMessages(conn, message, 0);
    removeLinkLocked(conn, 0);
    if (!conn.mesh.load()) {
        conn.ready = false;
        conn.linkCount = 0;
        if (allowed) {
            reconnectToNewHost(conn, newHost);
        } else {
            netSetConnectionError(NET_ERROR_CONNECT);
        }
        queueTwoInts(conn, 0, 6, -1, oldId - 1);
    }
    netGroupCopyText(conn.participantAddresses[0], ADDRESS_BYTES, newHost);
    conn.participantCount = std::max(count - 1, 0);
    conn.hosting = 0;
    for (NetParticipantName& entry : conn.participantNames) {
        entry.known = 0;
    }
    conn.ready = false;
    rejoinCount = 1;
    conn.hostLeavesAhead = 0; // what the old host counted is gone with it
    return true;
}

bool onParticipantLeft(NetConnection& conn, NetMessage& message)
{
    const bool hosting = conn.hosting.load() != 0;
    if ((!hosting && !conn.mesh.load()) || !validLinkOf(conn, message)) {
        return true;
    }
    const int b = message.link;
    const int32_t h = conn.links[b].remoteId;
    if (!validId(h) || h == conn.ownId.load()) {
        // A link that never joined holds no participant: only the link goes, and what waits from the
        // links after it follows them down one place.
        forgetLinkMessages(conn, message, b);
        std::lock_guard<std::mutex> hold(conn.sendLock);
        for (NetMessage* m = conn.sendQueue.first; m;) {
            NetMessage* next = m->next;
            if (m->link == b) {
                netQueueRemove(conn.sendQueue, m);
            }
            m = next;
        }
        netRemoveLink(conn, b);
        return true;
    }
    // Taken off already when the host's count for this leave came first: the count and addresses
    // are the host's then, and only the names and links are left to move here.
    const bool countedByHost = !hosting && conn.hostLeavesAhead > 0;
    if (countedByHost) {
        --conn.hostLeavesAhead;
    }
    const int count = conn.participantCount.load() + (countedByHost ? 1 : 0);
    if (hosting) {
        netPushEvent(conn, h);
    }
    if (!countedByHost) {
        shiftAddresses(conn, h, count - 2);
    }
    if (conn.linkCount.load() > 0) {
        forgetLinkMessages(conn, message, b);
        std::lock_guard<std::mutex> hold(conn.sendLock);
        for (NetMessage* m = conn.sendQueue.first; m;) {
            NetMessage* next = m->next;
            if (m->link == b) {
                netQueueRemove(conn.sendQueue, m);
            }
            m = next;
        }
        lowerLinkIds(conn, b, true, h);
    }
    shiftNames(conn, h, count - 1);
    conn.participantCount = std::max(count - 1, 0);
    removeLinkLocked(conn, b);
    if (!hosting) {
        conn.participantGone = 1;
    }
    // Only the host renumbers the others: every mesh peer applies the leaver's notice itself.
    if (hosting) {
        if (!conn.mesh.load()) {
            queueIntToAll(conn, 16, h);
        }
        queueIntToAll(conn, 9, conn.participantCount.load());
        queueAddressesToAll(conn);
    }
    return true;
}

bool onLinkHello(NetConnection& conn, NetMessage& message)
{
    int32_t receiver = 0;
    int32_t sender = 0;
    if (!readInt(message, 0, &receiver) || !readInt(message, 4, &sender) || !validLinkOf(conn, message)) {
        return true;
    }
    if (receiver == -1) {
        receiver = conn.ownId.load();
    }
    if (!validId(receiver) || !validId(sender)) {
        return true;
    }
    NetLink& link = conn.links[message.link];
    link.localId = receiver;
    link.remoteId = sender;
    queueTwoInts(conn, message.link, 7, sender, receiver);
    conn.participantNames[sender].known = 1;
    return true;
}

bool onYourId(NetConnection& conn, NetMessage& message)
{
    int32_t mine = 0;
    int32_t theirs = 0;
    if (!readInt(message, 0, &mine) || !readInt(message, 4, &theirs) || !validId(mine) || !validId(theirs) ||
        !validLinkOf(conn, message)) {
        return true;
    }
    conn.ownId = mine;
    conn.links[message.link].localId = mine;
    conn.links[message.link].remoteId = theirs;
    conn.hasId = true;
    return true;
}

bool onName(NetConnection& conn, NetMessage& message)
{
    int32_t id = 0;
    if (!readInt(message, 0, &id) || !validId(id)) {
        return true;
    }
    setNameFromField(conn, id, message.name);
    conn.participantNames[id].known = 1;
    if (conn.hosting.load() && validLinkOf(conn, message) && conn.links[message.link].remoteId == id &&
        !isUnknown(conn, id)) {
        conn.links[message.link].named = true;
    }
    if (conn.hosting.load()) {
        for (int link = 0; link < conn.linkCount.load(); ++link) {
            if (link != message.link) {
                queueInt(conn, link, 8, id, message.name);
            }
        }
    }
    return true;
}

// Counts and addresses are the host's: a host keeps its own, a client takes them from its host link
// only.
bool fromHost(const NetConnection& conn, const NetMessage& message)
{
    return !conn.hosting.load() && message.link == 0;
}

bool onCount(NetConnection& conn, NetMessage& message)
{
    int32_t count = 0;
    if (fromHost(conn, message) && readInt(message, 0, &count) && count >= 0 && count <= NET_MAX_LINKS) {
        const int32_t before = conn.participantCount.load();
        if (conn.mesh.load() && count < before) {
            // A leave the host applied first; its leaver's notice to this participant is on its way.
            conn.hostLeavesAhead += before - count;
        }
        conn.participantCount = count;
        conn.ready = false;
    }
    return true;
}

bool onNameRequest(NetConnection& conn, NetMessage& message)
{
    if (!conn.hosting.load() || !validLinkOf(conn, message) || anyNameUnknown(conn)) {
        return true;
    }
    const int k = message.link;
    for (int s = 0; s < conn.linkCount.load(); ++s) {
        const int32_t id = conn.links[s].remoteId;
        if (s != k && validId(id)) {
            queueInt(conn, k, 8, id, reinterpret_cast<const uint8_t*>(conn.participantNames[id].name));
        }
    }
    const int32_t own = conn.ownId.load();
    queueInt(conn, k, 8, own, reinterpret_cast<const uint8_t*>(conn.participantNames[own].name));
    queueEmptyToAll(conn, 14);
    queueAddressesToAll(conn);
    conn.ready = true;
    return true;
}

bool onSendTo(NetConnection& conn, NetMessage& message)
{
    int32_t target = 0;
    if (!conn.hosting.load() || !readInt(message, 0, &target)) {
        return true;
    }
    for (int link = 0; link < conn.linkCount.load(); ++link) {
        if (conn.links[link].remoteId == target) {
            netQueueFrame(conn, link, 19, message.name, message.payload.data() + 4, message.length - 4);
            break;
        }
    }
    return true;
}

bool onLinkTable(NetConnection& conn, NetMessage& message)
{
    int32_t count = 0;
    // Only a host sends it, to a new client on that client's link to it.
    if (conn.hosting.load() || message.link != 0) {
        return true;
    }
    if (message.length < NET_LINK_TABLE_BYTES || message.payload.size() < size_t(NET_LINK_TABLE_BYTES) ||
        !readInt(message, 0, &count) || count < 1 || count > NET_MAX_LINKS) {
        return true;
    }
    const uint8_t* addresses = message.payload.data() + 4;
    const int idsAt = 4 + TABLE_ADDRESS_BYTES * NET_MAX_LINKS;
    for (int j = 0; j <= count - 2; ++j) {
        int32_t id = 0;
        if (!std::memchr(addresses + TABLE_ADDRESS_BYTES * j, 0, TABLE_ADDRESS_BYTES) ||
            !readInt(message, idsAt + 4 * j, &id) || !validId(id)) {
            return true;
        }
    }
    const int32_t own = conn.ownId.load();
    for (int j = 0; j <= count - 2; ++j) {
        const char* address = reinterpret_cast<const char*>(addresses + TABLE_ADDRESS_BYTES * j);
        int32_t id = 0;
        readInt(message, idsAt + 4 * j, &id);
        const int slot = conn.linkCount.load();
        if (slot >= NET_MAX_LINKS || slot >= conn.linkLimit) {
            break;
        }
        if (!allowedTarget(address)) {
            netSetConnectionError(NET_ERROR_CONNECT);
            continue;
        }
        if (!netConnectLink(conn, slot, address)) {
            continue;
        }
        NetLink& link = conn.links[slot];
        link.remoteId = id;
        link.localId = conn.links[0].localId;
        conn.linkCount = slot + 1;
        queueTwoInts(conn, slot, 6, id, own);
    }
    if (validId(own)) {
        conn.participantNames[own].known = 1;
    }
    return true;
}

bool onReady(NetConnection& conn, NetMessage&)
{
    conn.ready = true;
    return true;
}

bool onPresent(NetConnection& conn, NetMessage& message)
{
    int32_t id = 0;
    if (!readInt(message, 0, &id) || !validId(id)) {
        return true;
    }
    conn.participantNames[id].known = 1;
    if (conn.hosting.load() && validLinkOf(conn, message)) {
        for (int link = 0; link < conn.linkCount.load(); ++link) {
            if (link != message.link) {
                queueInt(conn, link, 15, id, message.name);
            }
        }
        queueInt(conn, message.link, 15, conn.ownId.load());
    }
    return true;
}

bool onRemoved(NetConnection& conn, NetMessage& message)
{
    int32_t id = 0;
    if (!readInt(message, 0, &id) || id == -1 || !validId(id)) {
        return true;
    }
    netGroupCopyText(conn.participantNames[id].name, NAME_BYTES, "Disabled");
    const int count = conn.participantCount.load();
    if (id < count) {
        shiftNames(conn, id, count - 1);
    }
    return true;
}

bool onRejoined(NetConnection& conn, NetMessage&)
{
    if (!conn.hosting.load()) {
        return true;
    }
    if (++rejoinCount >= conn.linkCount.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        queueEmptyToAll(conn, 14);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rejoinCount = 0;
    }
    return true;
}

bool onAddress(NetConnection& conn, NetMessage& message)
{
    int32_t id = 0;
    const char* text = textAt(message, 4);
    if (fromHost(conn, message) && readInt(message, 0, &id) && validId(id) && text) {
        netGroupCopyText(conn.participantAddresses[id], ADDRESS_BYTES, text);
    }
    return true;
}

// What only a host sends (host-left notices, link tables, ready, participant removed, addresses) a
// client takes from its host link only and a host from nobody; a host, having no host above it, also
// takes no id or count (`atClientOnly`). A peer sending them otherwise forges the host's word: the
// frame is dropped and its link closed (a counted client leaves as if its link had failed).
template <NetMessageHandler handler, bool atClientOnly = false>
bool fromHostLink(NetConnection& conn, NetMessage& message)
{
    if (conn.hosting.load()) {
        netCloseHostileLink(conn, message, "it sent the host a message only a host sends");
        return true;
    }
    if (!atClientOnly && message.link != 0) {
        netCloseHostileLink(conn, message, "it sent a message only the host sends");
        return true;
    }
    return handler(conn, message);
}

template <NetMessageHandler handler>
bool counted(NetConnection& conn, NetMessage& message)
{
    const bool consumed = handler(conn, message);
    rejoinCount = 0;
    return consumed;
}

void clientPass(NetConnection& conn)
{
    std::lock_guard<std::mutex> hold(conn.receiveLock);
    if (anyNameUnknown(conn)) {
        bool waiting = false;
        {
            std::lock_guard<std::mutex> holdSend(conn.sendLock);
            for (NetMessage* m = conn.sendQueue.first; m && !waiting; m = m->next) {
                waiting = m->type == 10;
            }
        }
        if (!waiting) {
            netQueueFrame(conn, 0, 10, ownName(conn), nullptr, 0);
        }
    }
    if (conn.ready.load()) {
        bool anyKnown = false;
        const int count = std::min<int>(conn.participantCount.load(), NET_MAX_LINKS);
        for (int id = 0; id < count && !anyKnown; ++id) {
            anyKnown = conn.participantNames[id].known != 0;
        }
        const int32_t own = conn.links[0].localId;
        if (!anyKnown && validId(own)) {
            conn.participantNames[own].known = 1;
            queueInt(conn, 0, 15, own);
        }
    }
    if (rejoinCount > 0 && !conn.ready.load()) {
        if (rejoinCount == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            netQueueFrame(conn, 0, 17, ownName(conn), nullptr, 0);
        }
        rejoinCount = 0;
    }
}

// A client that said hello but has not named itself within the bound holds every join up (names
// are answered only once all are known): its link is closed and its id freed, as on leaving.
void hostPass(NetConnection& conn)
{
    const auto now = NetClock::now();
    const auto limit = std::chrono::milliseconds(conn.nameLimitMs);
    for (int link = 0; link < conn.linkCount.load(); ++link) {
        const NetLink& slot = conn.links[link];
        if (slot.helloSeen && !slot.named && slot.socket.load() && now - slot.helloAt > limit) {
            std::lock_guard<std::mutex> hold(conn.receiveLock);
            netCloseHostileLink(conn, link, "it did not name itself after its hello");
        }
    }
}

} // namespace

void netInstallGroupProtocol()
{
    NetProtocolHooks hooks;
    hooks.handlers[1] = counted<onHello>;
    hooks.handlers[2] = counted<onDataOrRelay>;
    hooks.handlers[3] = counted<fromHostLink<onBecomeHost>>;
    hooks.handlers[4] = counted<onParticipantLeft>;
    hooks.handlers[5] = fromHostLink<onHostLeft>;
    hooks.handlers[6] = counted<onLinkHello>;
    hooks.handlers[7] = counted<fromHostLink<onYourId, true>>;
    hooks.handlers[8] = counted<onName>;
    hooks.handlers[9] = counted<fromHostLink<onCount, true>>;
    hooks.handlers[10] = counted<onNameRequest>;
    hooks.handlers[11] = counted<onSendTo>;
    hooks.handlers[12] = counted<fromHostLink<onLinkTable>>;
    hooks.handlers[13] = counted<onDataOrRelay>;
    hooks.handlers[14] = counted<fromHostLink<onReady>>;
    hooks.handlers[15] = counted<onPresent>;
    hooks.handlers[16] = counted<fromHostLink<onRemoved>>;
    hooks.handlers[17] = onRejoined;
    hooks.handlers[18] = nullptr;
    hooks.handlers[19] = counted<onDataOrRelay>;
    hooks.handlers[20] = counted<fromHostLink<onAddress>>;
    hooks.clientPass = clientPass;
    hooks.hostPass = hostPass;
    hooks.linkDropped = netProtocolHooks.linkDropped;
    netProtocolHooks = hooks;
}

bool netIsConnectableAddress(const char* text)
{
    if (!text) {
        return false;
    }
    int parts[4];
    const char* at = text;
    for (int i = 0; i < 4; ++i) {
        if (*at < '0' || *at > '9') {
            return false;
        }
        int value = 0;
        int digits = 0;
        while (*at >= '0' && *at <= '9') {
            value = value * 10 + (*at - '0');
            if (++digits > 3 || value > 255) {
                return false;
            }
            ++at;
        }
        parts[i] = value;
        if (i < 3 && *at++ != '.') {
            return false;
        }
    }
    if (*at != 0) {
        return false;
    }
    const bool zero = parts[0] == 0 && parts[1] == 0 && parts[2] == 0 && parts[3] == 0;
    const bool broadcast = parts[0] == 255 && parts[1] == 255 && parts[2] == 255 && parts[3] == 255;
    const bool multicast = parts[0] >= 224 && parts[0] <= 239;
    return !zero && !broadcast && !multicast;
}

void netPushEvent(NetConnection& conn, int32_t value)
{
    std::lock_guard<std::mutex> hold(conn.eventLock);
    if (conn.connectionEventCount >= NET_MAX_LINKS) {
        if (!conn.eventRefusalLogged) {
            conn.eventRefusalLogged = true;
            netLog("connection event refused: 64 events are unread");
        }
        return;
    }
    conn.connectionEvents[conn.connectionEventCount++] = value;
}

int netTakeEvents(NetConnection& conn, int32_t* out, int max)
{
    std::lock_guard<std::mutex> hold(conn.eventLock);
    const int taken = std::max(0, std::min(max, conn.connectionEventCount));
    std::memcpy(out, conn.connectionEvents, sizeof(int32_t) * size_t(taken));
    std::memmove(conn.connectionEvents, conn.connectionEvents + taken,
                 sizeof(int32_t) * size_t(conn.connectionEventCount - taken));
    conn.connectionEventCount -= taken;
    return taken;
}

void netQueueSendAll(NetConnection& conn, const void* payload, const uint8_t* name, int length)
{
    if (!conn.open.load() || length < 0 || length > NET_MAX_PAYLOAD) {
        return;
    }
    const NameField field(name);
    std::lock_guard<std::mutex> hold(conn.sendLock);
    const int type = conn.mesh.load() ? 13 : 2;
    for (int link = 0; link < conn.linkCount.load(); ++link) {
        appendFrame(conn, link, type, field.bytes, payload, length);
    }
}

void netQueueSendTo(NetConnection& conn, int id, const void* payload, const uint8_t* name, int length)
{
    if (!conn.open.load() || length < 0 || length > NET_MAX_PAYLOAD) {
        return;
    }
    const NameField field(name);
    // The link ids change in the connection thread's handlers.
    std::lock_guard<std::mutex> hold(conn.receiveLock);
    if (conn.mesh.load() || conn.hosting.load()) {
        const int type = conn.mesh.load() ? 13 : 19;
        for (int link = 0; link < conn.linkCount.load(); ++link) {
            if (conn.links[link].remoteId == id) {
                netQueueFrame(conn, link, type, field.bytes, payload, length);
                return;
            }
        }
        return;
    }
    if (id == 0) {
        netQueueFrame(conn, 0, 19, field.bytes, payload, length);
        return;
    }
    if (length + 4 > NET_MAX_PAYLOAD) {
        return;
    }
    uint8_t wrapped[NET_MAX_PAYLOAD];
    putInt(wrapped, id);
    if (length > 0) {
        std::memcpy(wrapped + 4, payload, size_t(length));
    }
    netQueueFrame(conn, 0, 11, field.bytes, wrapped, length + 4);
}

bool netAnnounceName(NetConnection& conn, const char* name)
{
    std::lock_guard<std::mutex> hold(conn.receiveLock);
    const char* text = name ? name : "";
    if (conn.hosting.load()) {
        netGroupCopyText(conn.localName, sizeof(conn.localName), text);
        const int32_t own = conn.ownId.load();
        netGroupCopyText(conn.participantNames[own].name, NAME_BYTES, text);
        queueIntToAll(conn, 8, own);
        return true;
    }
    if (!conn.hasId.load()) {
        return false;
    }
    const int32_t id = conn.links[0].localId;
    if (!validId(id)) {
        return false;
    }
    netGroupCopyText(conn.localName, sizeof(conn.localName), text);
    netGroupCopyText(conn.participantNames[id].name, NAME_BYTES, text);
    queueInt(conn, 0, 8, id);
    return true;
}

namespace {

// Waits (1 ms steps, bounded) until the send queue is empty and the links' bytes have gone out, or no
// link is left. A link whose peer takes nothing is not waited for: its bytes stay until it is closed.
void waitForSends(NetConnection& conn, const char* what)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(NET_LEAVE_WAIT_MS);
    bool queueEmpty = false;
    uint32_t passWhenEmpty = 0;
    for (;;) {
        if (conn.linkCount.load() == 0) {
            return;
        }
        if (!queueEmpty && conn.sendLock.try_lock()) {
            queueEmpty = conn.sendQueue.count == 0;
            passWhenEmpty = conn.sendPasses.load();
            conn.sendLock.unlock();
        }
        // The pass that emptied the queue writes the frames before it is counted.
        if (queueEmpty && conn.sendPasses.load() != passWhenEmpty && conn.linksSending.load() == 0) {
            return;
        }
        if (!conn.open.load() || std::chrono::steady_clock::now() > deadline) {
            if (conn.open.load()) {
                char line[128];
                std::snprintf(line, sizeof(line), "leave notices: %s not sent within 2 s; going on", what);
                netLog(line);
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Queues under a bounded wait for `sendLock`; false when the thread keeps it.
bool queueWithin(NetConnection& conn, int link, int type, const void* payload, int length)
{
    if (!lockWithin(conn.sendLock, NET_LEAVE_WAIT_MS)) {
        netLog("leave notices: the send queue stayed locked for 2 s; notice not queued");
        return false;
    }
    appendFrame(conn, link, type, ownName(conn), payload, length);
    conn.sendLock.unlock();
    return true;
}

} // namespace

void netSendLeaveNotices(NetConnection& conn)
{
    if (!conn.open.load()) {
        return;
    }
    conn.dropOnFailure = 0;
    // Bounded: a thread blocked on a peer that never reads holds both locks.
    if (!lockWithin(conn.receiveLock, NET_LEAVE_WAIT_MS)) {
        netLog("leave notices: the receive queue stayed locked for 2 s; no notices sent");
        return;
    }
    netQueueClear(conn.receiveQueue);
    conn.receiveLock.unlock();
    if (!lockWithin(conn.sendLock, NET_LEAVE_WAIT_MS)) {
        netLog("leave notices: the send queue stayed locked for 2 s; no notices sent");
        return;
    }
    netQueueClear(conn.sendQueue);
    conn.sendLock.unlock();

    const int links = conn.linkCount.load();
    if (conn.hosting.load() && links > 0) {
        char successor[ADDRESS_BYTES];
        netGroupCopyText(successor, sizeof(successor), conn.participantAddresses[1]);
        const int length = int(std::strlen(successor)) + 1;
        if (!queueWithin(conn, 0, 3, successor, length)) {
            return;
        }
        waitForSends(conn, "the notice to participant 1");
        for (int link = 1; link < conn.linkCount.load(); ++link) {
            if (!queueWithin(conn, link, 5, successor, length)) {
                return;
            }
        }
    } else if (!conn.hosting.load() && (links > 0 || !conn.participantGone.load())) {
        const int last = conn.mesh.load() ? links : std::min(links, 1);
        for (int link = 0; link < last; ++link) {
            if (!queueWithin(conn, link, 4, nullptr, 0)) {
                return;
            }
        }
    }
    waitForSends(conn, "the leave notices");
}
