// Per-link work of the connection thread: frames out and in, keep-alive, dropping and removing links,
// and the thread's pass.
#include "net/net_connection.h"

#include "net/net_thread_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Moves frames between the message queues and the peers' sockets, pass by pass on the connection
// thread. A pass turns sendQueue into bytes in each link's outgoing buffer, flushes them, accepts
// at most one peer, runs a protocol hook, polls the links into receiveQueue and gives that queue
// to the handlers. A broken link ends in netDropPeer, which closes its socket and may queue a
// notice that handlers see like a received message. Where both queue locks are held, receiveLock
// is taken before sendLock. Links stay contiguous below linkCount, so removing one renumbers those
// after it.
bool validLink(int link)
{
    return link >= 0 && link < NET_MAX_LINKS;
}

// Low byte first, whatever the machine's byte order: 300 is written as 0x2C 0x01. A negative value
// is stored as its low 16 bits.
void putInt16(uint8_t* at, int value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t((value >> 8) & 0xFF);
}

// Never negative: a stored -1 comes back as 65535, so callers cast to int16_t where the sign
// matters.
int getUint16(const uint8_t* at)
{
    return at[0] | (at[1] << 8);
}

// Frees every queued message for `link`.
void removeMessagesFor(NetQueue& queue, int link)
{
    // The walk uses the queue's own cursor and relies on netQueueRemoveCurrent to move it on, so
    // only the other branch advances it. The caller holds the lock of the queue.
    queue.cursor = queue.first;
    while (queue.cursor) {
        if (queue.cursor->link == link) {
            netQueueRemoveCurrent(queue);
        } else {
            queue.cursor = queue.cursor->next;
        }
    }
}

// The link broke (keep-alive or frame not sent, peer closed, bytes held up): the first failure drops
// it.
void linkFailed(NetConnection& conn, int link)
{
    // Takes both queue locks, so it must be called with neither held. With dropOnFailure off,
    // failures are only counted.
    NetLink& slot = conn.links[link];
    if (slot.failureCount == 0 && conn.dropOnFailure.load()) {
        std::lock_guard<std::mutex> holdReceive(conn.receiveLock);
        std::lock_guard<std::mutex> holdSend(conn.sendLock);
        removeMessagesFor(conn.sendQueue, link);
        netDropPeer(conn, link, true);
    }
    // Counted after the drop, so that further failures of the same link do not drop it and queue
    // its notice again. A complete frame received later sets the count back to 0.
    ++slot.failureCount;
}

void clearOutgoing(NetLink& slot)
{
    // Buffer and offset must be reset together: outgoingWaiting subtracts them unsigned, and an
    // offset beyond the size would wrap to a huge count.
    slot.outgoing.clear();
    slot.outgoing.shrink_to_fit();
    slot.outgoingSent = 0;
    // The zero time point means that the clock is not running.
    slot.stalledSince = slot.fullSince = NetClock::time_point{};
}

size_t outgoingWaiting(const NetLink& slot)
{
    return slot.outgoing.size() - slot.outgoingSent;
}

// Appends whole bytes of a frame or keep-alive word; false (nothing appended) when they do not fit
// the link's bound: a peer that takes nothing cannot make this participant hold more.
bool appendOutgoing(NetConnection& conn, int link, const uint8_t* bytes, size_t count)
{
    NetLink& slot = conn.links[link];
    // The bound applies to unsent bytes only. A frame is taken whole or refused whole, because a
    // part of one would make the peer misread all that follows.
    if (outgoingWaiting(slot) + count > NET_LINK_OUTGOING_LIMIT) {
        // Keeps the time of the first refusal; flushLink measures from it how long the link has
        // been without room.
        if (slot.fullSince == NetClock::time_point{}) {
            slot.fullSince = NetClock::now();
        }
        if (!slot.overflowLogged) {
            slot.overflowLogged = true;
            char line[112];
            std::snprintf(line, sizeof(line), "link %d: its peer does not take what is sent; frames for it are dropped",
                          link);
            netLog(line);
        }
        return false;
    }
    // Bytes already sent are cut off the front only once they make up half the buffer, which keeps
    // the moving of the rest rare. Of 1000 bytes, 400 sent stay in place; at 500 they are erased.
    if (slot.outgoingSent > 0 && slot.outgoingSent >= slot.outgoing.size() / 2) {
        slot.outgoing.erase(slot.outgoing.begin(), slot.outgoing.begin() + std::ptrdiff_t(slot.outgoingSent));
        slot.outgoingSent = 0;
    }
    slot.outgoing.insert(slot.outgoing.end(), bytes, bytes + count);
    return true;
}

// Moving means that bytes still wait and some went out recently; an emptied buffer is Still, not
// Moving.
enum class Flush { Failed, Moving, Still };

// Writes what the socket takes now. A write error, or bytes that found no taker (or no room) for
// longer than the stall bound, fail the link.
Flush flushLink(NetConnection& conn, int link)
{
    // Must run without the queue locks held, since a failure goes through linkFailed, which takes
    // both.
    NetLink& slot = conn.links[link];
    const SockHandle socket = slot.socket.load();
    if (!socket) {
        clearOutgoing(slot);
        return Flush::Still;
    }
    // One time serves the whole call, so that comparing lastMoved with `now` below tells whether
    // this call sent anything.
    const auto now = NetClock::now();
    while (slot.outgoingSent < slot.outgoing.size()) {
        const size_t left = slot.outgoing.size() - slot.outgoingSent;
        // The cap of 1048576 bytes keeps the count within int; the loop sends the rest.
        const int sent = sockSendNow(socket, slot.outgoing.data() + slot.outgoingSent, int(std::min<size_t>(left, 1 << 20)));
        if (sent < 0) {
            // Emptied here as well because linkFailed does not drop the link in every case, and
            // the old bytes would otherwise be tried again.
            clearOutgoing(slot);
            linkFailed(conn, link);
            return Flush::Failed;
        }
        if (sent == 0) {
            break;
        }
        slot.outgoingSent += size_t(sent);
        slot.lastMoved = now;
        slot.stalledSince = NetClock::time_point{};
    }
    if (outgoingWaiting(slot) == 0) {
        slot.outgoing.clear();
        slot.outgoingSent = 0;
        slot.fullSince = NetClock::time_point{};
        return Flush::Still;
    }
    // The stall clock starts at the first call that sends nothing while bytes wait; any byte sent
    // stops it.
    if (slot.stalledSince == NetClock::time_point{} && slot.lastMoved != now) {
        slot.stalledSince = now;
    }
    // Room must grow to more than half the bound before the link stops counting as full. A peer
    // that takes just a few bytes now and then keeps resetting the stall clock but not this one.
    if (outgoingWaiting(slot) < NET_LINK_OUTGOING_LIMIT / 2) {
        slot.fullSince = NetClock::time_point{};
    }
    const auto limit = std::chrono::milliseconds(conn.stallLimitMs);
    const bool stalled = slot.stalledSince != NetClock::time_point{} && now - slot.stalledSince > limit;
    const bool full = slot.fullSince != NetClock::time_point{} && now - slot.fullSince > limit;
    if (stalled || full) {
        char line[128];
        std::snprintf(line, sizeof(line), "link %d: its peer took %s for %d ms; the link is closed", link,
                      stalled ? "nothing" : "too little", int(conn.stallLimitMs));
        netLog(line);
        clearOutgoing(slot);
        linkFailed(conn, link);
        return Flush::Failed;
    }
    return now - slot.lastMoved < std::chrono::milliseconds(NET_LINK_MOVING_MS) ? Flush::Moving : Flush::Still;
}

// A length that no frame may carry: the stream can never be read again, so the link goes.
void oversizedFrame(NetConnection& conn, int link)
{
    {
        // The locks end with this block, and receiveLock comes first as in linkFailed; taking them
        // in different orders could deadlock.
        std::lock_guard<std::mutex> holdReceive(conn.receiveLock);
        std::lock_guard<std::mutex> holdSend(conn.sendLock);
        removeMessagesFor(conn.sendQueue, link);
        netDropPeer(conn, link, true);
    }
    ++conn.links[link].failureCount;
}

// Reads exactly `length` bytes that are known to be waiting.
bool receiveAll(SockHandle socket, uint8_t* into, int length)
{
    int got = 0;
    // A stream socket may return fewer bytes than asked for, so the parts are collected until the
    // count is reached.
    while (got < length) {
        const int part = sockReceive(socket, into + got, length - got);
        if (part <= 0) {
            return false;
        }
        got += part;
    }
    return true;
}

void moveLink(NetLink& to, NetLink& from)
{
    // Overwrites `to` without closing its socket, so that must be done beforehand.
    to.peer = from.peer;
    // The exchange leaves 0 behind, so one slot only owns the handle.
    to.socket = from.socket.exchange(0);
    to.linkText = std::move(from.linkText);
    to.assignedId = from.assignedId;
    to.localId = from.localId;
    to.remoteId = from.remoteId;
    to.failureCount = from.failureCount;
    to.keepAliveCountdown = from.keepAliveCountdown;
    to.outgoing = std::move(from.outgoing);
    // A moved-from vector has no guaranteed content; clearing it makes it match the zero offset
    // set next.
    from.outgoing.clear();
    // The offset travels with the bytes; without it the start of a partly sent frame would go out
    // twice.
    to.outgoingSent = std::exchange(from.outgoingSent, 0);
    to.stalledSince = from.stalledSince;
    to.fullSince = from.fullSince;
    to.lastMoved = from.lastMoved;
    to.overflowLogged = from.overflowLogged;
    to.helloSeen = from.helloSeen;
    to.named = from.named;
    to.helloAt = from.helloAt;
}

} // namespace

void netCloseLinkSocket(NetConnection& conn, int link)
{
    std::lock_guard<std::mutex> hold(conn.socketLock);
    // The exchange gives the handle to one caller only, so two closers cannot close the same
    // socket.
    sockClose(conn.links[link].socket.exchange(0));
}

void netResetLinkState(NetLink& link)
{
    // Leaves the socket, peer, ids, failure count and keep-alive countdown alone; callers that
    // reuse a slot set those themselves.
    clearOutgoing(link);
    link.lastMoved = NetClock::time_point{};
    link.overflowLogged = false;
    link.helloSeen = false;
    link.named = false;
    link.helloAt = NetClock::time_point{};
}

// Called with sendLock held. The message leaves the queue in every case, even when the link is
// gone or has no room, and netSendPhase depends on that to finish its loop.
void netSendFrame(NetConnection& conn, int link, NetMessage* message)
{
    if (validLink(link) && conn.links[link].socket.load()) {
        uint8_t frame[NET_FRAME_HEADER + NET_MAX_PAYLOAD];
        // A length that is negative, too large or beyond the stored payload becomes 0: the frame
        // still goes out, with its type and name but no payload.
        const int length = message->length >= 0 && message->length <= NET_MAX_PAYLOAD &&
                                   size_t(message->length) <= message->payload.size()
                               ? message->length
                               : 0;
        // The header is the length in bytes 0 and 1, the type in 2 and 3, then the name. The
        // length excludes the header.
        putInt16(frame, length);
        putInt16(frame + 2, message->type);
        std::memcpy(frame + 4, message->name, NET_NAME_BYTES);
        if (length > 0) {
            std::memcpy(frame + NET_FRAME_HEADER, message->payload.data(), size_t(length));
        }
        appendOutgoing(conn, link, frame, size_t(NET_FRAME_HEADER + length));
    }
    netQueueRemove(conn.sendQueue, message);
}

bool netFlushLink(NetConnection& conn, int link)
{
    // True only while bytes still wait and some moved lately. The caller must hold neither queue
    // lock.
    return validLink(link) && flushLink(conn, link) == Flush::Moving;
}

// Takes at most one frame or keep-alive word per call, so a busy peer cannot keep the thread from
// the other links.
void netPollPeer(NetConnection& conn, int link)
{
    if (!validLink(link)) {
        return;
    }
    NetLink& slot = conn.links[link];
    const SockHandle socket = slot.socket.load();
    if (!socket) {
        return;
    }
    // A new link starts at 0, so its first poll already sends a keep-alive word.
    if (--slot.keepAliveCountdown <= 0) {
        slot.keepAliveCountdown = NET_KEEP_ALIVE_POLLS;
        uint8_t word[2];
        putInt16(word, NET_KEEP_ALIVE_WORD);
        // Between whole frames; a link without room gets none (its bound closes it).
        appendOutgoing(conn, link, word, 2);
        if (flushLink(conn, link) == Flush::Failed) {
            return;
        }
    }
    const int waiting = sockBytesWaiting(socket);
    if (waiting <= 0) {
        return;
    }
    uint8_t head[2];
    // Only peeked: until the frame is complete its length must stay in the socket, because the
    // next poll starts again from these two bytes.
    const int peeked = sockPeek(socket, head, 2);
    if (peeked == 0) {
        linkFailed(conn, link);
        return;
    }
    if (peeked < 2) {
        return;
    }
    const int length = getUint16(head);
    // The word takes the place of a length and is compared as unsigned because getUint16 never
    // returns a negative value.
    if (length == uint16_t(NET_KEEP_ALIVE_WORD)) {
        sockReceive(socket, head, 2);
        return;
    }
    if (length > NET_MAX_PAYLOAD) {
        oversizedFrame(conn, link);
        return;
    }
    // With a payload of 10 bytes, nothing is read until the header and those 10 bytes are all
    // waiting. The receive below therefore does not hold up the thread.
    if (waiting < NET_FRAME_HEADER + length) {
        return;
    }
    uint8_t frame[NET_FRAME_HEADER + NET_MAX_PAYLOAD];
    if (!receiveAll(socket, frame, NET_FRAME_HEADER + length)) {
        linkFailed(conn, link);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(conn.receiveLock);
        NetMessage* message = netQueueAppend(conn.receiveQueue);
        message->link = int16_t(link);
        message->type = int16_t(getUint16(frame + 2));
        netMessageSetName(*message, frame + 4, NET_NAME_BYTES);
        netMessageSetPayload(*message, frame + NET_FRAME_HEADER, length);
    }
    slot.failureCount = 0;
}

// Changes receiveQueue without locking, so the caller must hold receiveLock. The slot stays in
// place with its socket closed; netRemoveLink is what takes it out.
void netDropPeer(NetConnection& conn, int link, bool notify)
{
    if (!validLink(link)) {
        return;
    }
    // Comes before the notice is queued, as the notice carries the same link number and would be
    // removed too.
    removeMessagesFor(conn.receiveQueue, link);
    clearOutgoing(conn.links[link]);
    if (notify && !conn.mesh.load()) {
        NetMessage* notice = netQueueAppend(conn.receiveQueue);
        notice->link = int16_t(link);
        if (conn.hosting.load()) {
            notice->type = 4;
        } else {
            const char* newHost = conn.participantAddresses[1];
            notice->type = conn.links[0].localId == 1 ? 3 : 5;
            // The length includes the closing zero. strnlen stops one short of the array, so the
            // payload never reaches beyond it.
            netMessageSetPayload(*notice, newHost, int(strnlen(newHost, sizeof(conn.participantAddresses[1]) - 1)) + 1);
        }
    }
    netCloseLinkSocket(conn, link);
    if (netProtocolHooks.linkDropped) {
        netProtocolHooks.linkDropped(conn, link);
    }
}

void netCloseHostileLink(NetConnection& conn, int link, const char* why)
{
    if (!validLink(link) || !conn.links[link].socket.load()) {
        return;
    }
    char line[128];
    std::snprintf(line, sizeof(line), "link %d closed: %s", link, why);
    netLog(line);
    {
        // Only sendLock is taken: receiveLock must already be held, as it is in a handler called
        // from netDispatchPhase, and locking it again would deadlock.
        std::lock_guard<std::mutex> holdSend(conn.sendLock);
        removeMessagesFor(conn.sendQueue, link);
    }
    netDropPeer(conn, link, true);
    ++conn.links[link].failureCount;
}

void netCloseHostileLink(NetConnection& conn, NetMessage& message, const char* why)
{
    const int link = message.link;
    // The message in hand is the dispatch's to pop: the drop, which frees what came in on the link,
    // must not free it.
    message.link = -1;
    netCloseHostileLink(conn, link, why);
}

void netRemoveLink(NetConnection& conn, int link)
{
    const int count = conn.linkCount.load();
    if (link < 0 || link >= count) {
        return;
    }
    conn.links[link].linkText.reset();
    // Closed before the shift, which overwrites this slot's handle.
    netCloseLinkSocket(conn, link);
    netResetLinkState(conn.links[link]);
    // Removing link 1 of 4 moves 2 to 1 and 3 to 2, clears slot 3 and leaves a count of 3.
    // Removing the last link moves nothing.
    for (int i = link; i + 1 < count; ++i) {
        moveLink(conn.links[i], conn.links[i + 1]);
    }
    NetLink& last = conn.links[count - 1];
    netResetLinkState(last);
    last.linkText.reset();
    last.socket = 0;
    last.peer = SockAddress{};
    last.assignedId = last.localId = last.remoteId = 0;
    last.failureCount = last.keepAliveCountdown = 0;
    conn.linkCount = count - 1;
    // Queued messages name links by index, so those for later links follow the shift: one for link
    // 3 now says 2. The walk changes sendQueue without locking it here.
    for (NetMessage* message = conn.sendQueue.first; message; message = message->next) {
        if (message->link > link) {
            --message->link;
        }
    }
}

void netSendPhase(NetConnection& conn)
{
    {
        // Held only while frames are copied into the buffers. It must be released before the
        // flush, whose failure path takes it again.
        std::lock_guard<std::mutex> holdSend(conn.sendLock);
        // One walk in queue order moves each link's messages in the order they were queued.
        NetQueue& queue = conn.sendQueue;
        while (NetMessage* message = queue.first) {
            // A message whose link is out of range has no buffer to go to and is discarded.
            if (message->link < 0 || message->link >= conn.linkCount.load()) {
                netQueuePopFront(queue);
            } else {
                netSendFrame(conn, message->link, message);
            }
        }
    }
    int sending = 0;
    for (int link = 0; link < conn.linkCount.load(); ++link) {
        if (flushLink(conn, link) == Flush::Moving) {
            ++sending;
        }
    }
    conn.linksSending = sending;
    ++conn.sendPasses;
}

void netAcceptPhase(NetConnection& conn)
{
    if ((!conn.hosting.load() && !conn.mesh.load()) || !conn.listener) {
        return;
    }
    SockAddress peer;
    const SockHandle socket = sockAccept(conn.listener, &peer);
    if (!socket) {
        return;
    }
    sockSetNoDelay(socket);
    const int count = conn.linkCount.load();
    // The newcomer is accepted and then closed, so it does not linger in the listen queue. With a
    // linkLimit of 4, a third link is taken (2 + 1 < 4) and a fourth refused.
    if (count + 1 >= conn.linkLimit || count + 1 >= NET_MAX_LINKS) {
        sockClose(socket);
        return;
    }
    NetLink& link = conn.links[count];
    link.peer = peer;
    uint8_t bytes[4];
    sockAddressBytes(peer.address, bytes);
    link.linkText.reset(new char[NET_LINK_TEXT_ACCEPTED]);
    std::snprintf(link.linkText.get(), NET_LINK_TEXT_ACCEPTED, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    // Participant addresses are one ahead of the links: link 0 is written to entry 1.
    std::snprintf(conn.participantAddresses[count + 1], sizeof(conn.participantAddresses[0]), "%s",
                  link.linkText.get());
    link.failureCount = 0;
    link.keepAliveCountdown = 0;
    netResetLinkState(link);
    link.socket = socket;
    // Raised last, so loops bounded by linkCount do not reach the slot before it is filled in.
    conn.linkCount = count + 1;
    conn.ready = false;
}

void netPollPhase(NetConnection& conn)
{
    // Three sweeps allow up to three frames per link in a pass while the links take turns. Each
    // sweep also counts the keep-alive countdown down by one.
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (int link = 0; link < conn.linkCount.load(); ++link) {
            netPollPeer(conn, link);
        }
    }
}

void netDispatchPhase(NetConnection& conn)
{
    // Held while the handlers run, so a handler must not lock it again.
    std::lock_guard<std::mutex> hold(conn.receiveLock);
    NetQueue& queue = conn.receiveQueue;
    while (queue.first && !conn.stopRequested.load()) {
        NetMessage* message = queue.first;
        // Types outside 1 to 20, and types without a handler, are popped unhandled; the range also
        // keeps the index inside the table.
        if (message->type >= 1 && message->type <= 20) {
            const NetMessageHandler handler = netProtocolHooks.handlers[message->type];
            // False means the message cannot be finished now. The pass ends there instead of
            // trying it again at once.
            if (handler && !handler(conn, *message)) {
                if (queue.first == message) {
                    netRequeueHead(queue);
                }
                break;
            }
        }
        // A handler may have removed the message itself.
        if (queue.first == message) {
            netQueuePopFront(queue);
        }
    }
}

void netConnectionThread(NetConnection* conn)
{
    while (!conn->stopRequested.load()) {
        netSendPhase(*conn);
        netAcceptPhase(*conn);
        if (!conn->hosting.load() && netProtocolHooks.clientPass) {
            netProtocolHooks.clientPass(*conn);
        } else if (conn->hosting.load() && netProtocolHooks.hostPass) {
            netProtocolHooks.hostPass(*conn);
        }
        netPollPhase(*conn);
        netDispatchPhase(*conn);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    NetThreadRunner& runner = *conn->thread;
    // The mutex covers both the look at `abandoned` and the setting of `finished`, so whoever
    // holds it sees the thread either still running or completely done. An abandoned thread
    // releases the sockets itself.
    std::lock_guard<std::mutex> hold(runner.mutex);
    if (runner.abandoned) {
        netReleaseSockets(*conn);
    }
    runner.finished = true;
    runner.done.notify_all();
}
