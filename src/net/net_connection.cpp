// Opening, resetting and stopping a connection; queueing frames.
#include "net/net_connection.h"

#include "net/net_thread_runner.h"

#include <chrono>
#include <cstdio>
#include <cstring>

NetProtocolHooks netProtocolHooks;

namespace {
std::atomic<NetConnectFilter> connectFilter{nullptr};
}

void netSetConnectFilter(NetConnectFilter filter)
{
    connectFilter.store(filter);
}

namespace {

// Copies what fits, always terminated (texts move between buffers of different sizes).
void netConnectionCopyText(char* to, size_t size, const char* from)
{
    // size must be at least 1, since one byte is kept for the terminator. A null source gives an
    // empty text.
    const size_t length = from ? strnlen(from, size - 1) : 0;
    if (length > 0) {
        std::memmove(to, from, length);
    }
    to[length] = 0;
}

// Joins a thread that has ended; false when one is still running.
bool collectThread(NetConnection& conn)
{
    if (!conn.thread) {
        return true;
    }
    {
        // The lock is confined to this block because the mutex lives inside the runner, which
        // reset() destroys below.
        std::lock_guard<std::mutex> hold(conn.thread->mutex);
        if (!conn.thread->finished) {
            return false;
        }
    }
    if (conn.thread->thread.joinable()) {
        // finished is already set here, so the join waits only for the thread's last steps.
        conn.thread->thread.join();
    }
    conn.thread.reset();
    return true;
}

// The two locks are taken one after the other and never held together, so this imposes no lock
// order on other code.
void clearBothQueues(NetConnection& conn)
{
    {
        std::lock_guard<std::mutex> hold(conn.sendLock);
        netQueueClear(conn.sendQueue);
    }
    std::lock_guard<std::mutex> hold(conn.receiveLock);
    netQueueClear(conn.receiveQueue);
}

} // namespace

// netOpenConnection and netStopConnection call this only when no connection thread is left
// running. The listener is closed for a host or a mesh member, the two cases in which
// netOpenConnection calls netListen.
void netReleaseSockets(NetConnection& conn)
{
    for (int link = 0; link < NET_MAX_LINKS; ++link) {
        conn.links[link].linkText.reset();
        netCloseLinkSocket(conn, link);
    }
    if (conn.hosting.load() || conn.mesh.load()) {
        sockClose(conn.listener);
        conn.listener = 0;
    }
}

NetConnection::NetConnection() = default;

// Waits without a time limit, unlike netStopConnection: the thread was started with a pointer to
// this record, so the memory must outlive it. A thread that netStopConnection gave up on is
// therefore waited for here.
NetConnection::~NetConnection()
{
    if (open.load()) {
        netStopConnection(*this);
    }
    if (thread) {
        std::unique_lock<std::mutex> hold(thread->mutex);
        if (!thread->finished) {
            netLog("connection thread still running: waiting for it before the record is freed");
            thread->done.wait(hold, [this] { return thread->finished; });
        }
        hold.unlock();
        if (thread->thread.joinable()) {
            thread->thread.join();
        }
    }
    for (NetLink& link : links) {
        sockClose(link.socket.exchange(0));
    }
    sockClose(listener);
}

// For a record that is not open. It clears open and forgets the link sockets, so a later
// netStopConnection would skip its shutdown and join; thread and listener are left untouched.
void netResetConnection(NetConnection& conn)
{
    conn.deliveryHook = nullptr;
    conn.hostChangedHook = nullptr;
    conn.participantGone = 0;
    clearBothQueues(conn);
    conn.linkLimit = NET_MAX_LINKS;
    conn.port = NET_DEFAULT_PORT;
    conn.highPriority = true;
    conn.mesh = false;
    conn.hasId = false;
    conn.ready = false;
    conn.open = false;
    conn.stopRequested = 0;
    conn.dropOnFailure = 1;
    for (NetParticipantName& entry : conn.participantNames) {
        entry = NetParticipantName{};
    }
    for (NetLink& link : conn.links) {
        // A reset record holds no sockets of its own; the handles are forgotten, not closed.
        link.socket = 0;
        link.failureCount = 0;
        link.linkText.reset();
    }
    for (auto& address : conn.participantAddresses) {
        address[0] = 0;
    }
    std::memset(conn.connectionEvents, 0, sizeof(conn.connectionEvents));
    conn.participantCount = 0;
    conn.connectionEventCount = 0;
    std::memset(conn.localText, 0, sizeof(conn.localText));
}

// Values other than 0 and 1 are ignored. Choose the mode before netOpenConnection, which uses it
// to decide whether a joining side also listens; netReleaseSockets reads it again for the
// listener.
void netSetMeshMode(NetConnection& conn, int value)
{
    if (value == 0 || value == 1) {
        conn.mesh = value == 1;
        conn.linkLimit = NET_MAX_LINKS;
    }
}

bool netIsConnectionReady(const NetConnection& conn)
{
    return conn.ready.load();
}

// The lock covers only the reading of the count, so another thread may change the queue before the
// caller acts on the answer.
bool netIsSendQueueEmpty(NetConnection& conn)
{
    std::lock_guard<std::mutex> hold(conn.sendLock);
    return conn.sendQueue.count == 0;
}

bool netIsReceiveQueueEmpty(NetConnection& conn)
{
    std::lock_guard<std::mutex> hold(conn.receiveLock);
    return conn.receiveQueue.count == 0;
}

bool netListen(NetConnection& conn)
{
    const SockHandle socket = sockOpenTcp();
    if (!socket) {
        return false;
    }
    sockSetReuseAddress(socket);
    SockAddress address;
    address.port = sockHtons(uint16_t(conn.port));
    address.address = conn.listenAddress;
    if (!sockBind(socket, address) || !sockListen(socket, 5)) {
        netSetConnectionError(NET_ERROR_LISTEN);
        sockClose(socket);
        return false;
    }
    // Port 0 lets the system pick a free port. The one it chose is read back and kept twice: in
    // network order in the listener address and in host order in conn.port.
    if (conn.port == 0) {
        SockAddress bound;
        if (sockBoundAddress(socket, &bound)) {
            address.port = bound.port;
            conn.port = sockNtohs(bound.port);
        }
    }
    conn.listenerAddress = address;
    conn.listener = socket;
    if (!sockHostName(conn.localText, sizeof(conn.localText))) {
        conn.localText[0] = 0;
    }
    sockSetNonBlocking(socket, true);
    sockSetNoDelay(socket);
    return true;
}

bool netConnectAllowed(uint32_t address)
{
    // Loaded once, so the null test and the call use the same filter even if another thread
    // replaces it in between. With no filter set, each address passes.
    const NetConnectFilter filter = connectFilter.load();
    if (filter && !filter(address)) {
        netLog("connect refused: the address is outside what this program may reach");
        return false;
    }
    return true;
}

bool netConnectLink(NetConnection& conn, int linkIndex, const char* hostName)
{
    if (linkIndex < 0 || linkIndex >= NET_MAX_LINKS) {
        return false;
    }
    NetLink& link = conn.links[linkIndex];
    if (!netResolveAddress(hostName, conn.port, &link.peer)) {
        return false;
    }
    // The filter sees the resolved address rather than the name, and the connect below uses that
    // same link.peer without a second lookup.
    if (!netConnectAllowed(link.peer.address)) {
        netSetConnectionError(NET_ERROR_CONNECT);
        link.socket = 0;
        return false;
    }
    const SockHandle socket = sockOpenTcp();
    if (!socket) {
        return false;
    }
    sockSetNoDelay(socket);
    bool connected = true;
    if (conn.sourceAddress != SOCK_INADDR_ANY) {
        SockAddress source;
        source.address = conn.sourceAddress;
        connected = sockBind(socket, source);
    }
    // A failed bind to the source address skips the connect and ends in the same clean-up as a
    // failed connect.
    connected = connected && sockConnect(socket, link.peer, NET_CONNECT_TIMEOUT_MS);
    if (!connected) {
        netSetConnectionError(NET_ERROR_CONNECT);
        sockClose(socket);
        link.socket = 0;
        return false;
    }
    netResetLinkState(link);
    // Stored only after the connect has succeeded and the link state is reset, so the record never
    // shows a socket that is still connecting.
    link.socket = socket;
    if (!sockHostName(conn.localText, sizeof(conn.localText))) {
        conn.localText[0] = 0;
    }
    link.linkText.reset(new char[NET_LINK_TEXT_OPENED]);
    netConnectionCopyText(link.linkText.get(), NET_LINK_TEXT_OPENED, hostName);
    link.failureCount = 0;
    link.keepAliveCountdown = 0;
    return true;
}

bool netConnectToHost(NetConnection& conn, const char* hostName)
{
    // A trial lookup whose result is dropped: a name that does not resolve leaves linkCount
    // unchanged. netConnectLink resolves the name again for the actual peer.
    SockAddress resolved;
    if (!netResolveAddress(hostName, conn.port, &resolved)) {
        return false;
    }
    conn.linkCount = 1;
    return netConnectLink(conn, 0, hostName);
}

// Returns true once the frame is queued, which says nothing about delivery. The message is
// appended and filled under one hold of sendLock, so code that takes the lock never finds it half
// written. A zero length may come with a null payload.
bool netQueueFrame(NetConnection& conn, int link, int type, const uint8_t* name, const void* payload, int length)
{
    if (length < 0 || length > NET_MAX_PAYLOAD || (length > 0 && !payload)) {
        return false;
    }
    std::lock_guard<std::mutex> hold(conn.sendLock);
    NetMessage* message = netQueueAppend(conn.sendQueue);
    message->link = int16_t(link);
    message->type = int16_t(type);
    netMessageSetName(*message, name, NET_NAME_BYTES);
    netMessageSetPayload(*message, payload, length);
    return true;
}

bool netOpenConnection(NetConnection& conn, const char* hostName)
{
    // A runner left by an earlier stop that timed out blocks reopening until its thread has
    // finished; the record has room for one thread only.
    if (!collectThread(conn)) {
        netLog("open refused: the connection's previous thread is still running");
        return false;
    }
    conn.participantGone = 0;
    conn.hostLeavesAhead = 0;
    conn.connectionEventCount = 0;
    // Cleared before netLocalAddress runs, because that call starts the socket library and reports
    // failure through this code, which is tested right after it. An old error would otherwise end
    // the open there.
    netSetConnectionError(0);
    conn.dropOnFailure = 1;
    conn.ready = false;
    clearBothQueues(conn);
    for (int id = 0; id < conn.linkLimit && id < NET_MAX_LINKS; ++id) {
        netConnectionCopyText(conn.participantNames[id].name, sizeof(conn.participantNames[id].name), "UNKNOWN");
        conn.participantNames[id].known = 0;
    }
    conn.stopRequested = 0;
    conn.hasId = false;

    char local[512];
    netConnectionCopyText(local, sizeof(local), netLocalAddress());
    if (netConnectionError() != 0) {
        conn.open = false;
        return false;
    }
    const bool loopback = std::strcmp(local, "127.0.0.1") == 0;
    bool ok;
    if (!hostName) {
        conn.linkCount = 0;
        conn.participantCount = 1;
        conn.hosting = 1;
        // netListen writes the host name into localText, so it has to run before localText is
        // replaced by the local address and copied to participant 0. With a loopback address the
        // host name stays.
        ok = netListen(conn);
        conn.ownId = 0;
        conn.participantNames[0].known = 1;
        // The host has id 0 and is ready at once; a joining side leaves this function with ready
        // and hasId still false.
        conn.ready = true;
        if (!loopback) {
            netConnectionCopyText(conn.localText, sizeof(conn.localText), local);
        }
        netConnectionCopyText(conn.participantAddresses[0], sizeof(conn.participantAddresses[0]), conn.localText);
    } else {
        conn.participantCount = 0;
        conn.ownId = 0;
        conn.hosting = 0;
        ok = netConnectToHost(conn, hostName);
        if (ok && conn.mesh.load()) {
            ok = netListen(conn);
        }
        if (!loopback) {
            netConnectionCopyText(conn.localText, sizeof(conn.localText), local);
        }
        // The length includes the terminator, so a text of 11 characters is sent as 12 bytes. The
        // frame is queued before the thread starts and waits for it on link 0.
        const int length = int(std::strlen(conn.localText)) + 1;
        netQueueFrame(conn, 0, 1, nullptr, conn.localText, length);
    }

    bool started = false;
    if (ok && netConnectionError() == 0) {
        // The runner is put in place before the thread starts, since the thread receives the whole
        // record and may look at conn.thread immediately.
        conn.thread = std::make_unique<NetThreadRunner>();
        try {
            conn.thread->thread = std::thread(netConnectionThread, &conn);
            started = true;
        } catch (const std::system_error&) {
            netLog("open failed: the connection thread could not be started");
            // Dropping the runner matters: no thread exists to set finished, so the destructor
            // would wait for it forever.
            conn.thread.reset();
        }
    }
    if (!started) {
        // Nothing runs to use what the steps above opened.
        netReleaseSockets(conn);
        conn.linkCount = 0;
    }
    conn.open = started;
    return started;
}

void netClearQueues(NetConnection& conn)
{
    clearBothQueues(conn);
}

void netStopConnection(NetConnection& conn)
{
    if (conn.open.load()) {
        // Set before the sockets are shut down, so a thread woken by a failed send can already see
        // that a stop was asked for.
        conn.stopRequested = 1;
        // A thread blocked sending to a peer that never reads wakes up with a failed send.
        {
            std::lock_guard<std::mutex> hold(conn.socketLock);
            for (NetLink& link : conn.links) {
                sockShutdown(link.socket.load());
            }
        }
        bool ended = true;
        if (conn.thread) {
            std::unique_lock<std::mutex> hold(conn.thread->mutex);
            // The predicate covers a thread that finished before the wait began, whose
            // notification would otherwise be missed.
            ended = conn.thread->done.wait_for(hold, std::chrono::milliseconds(NET_STOP_JOIN_MS),
                                               [&conn] { return conn.thread->finished; });
            if (!ended) {
                // The runner stays in conn.thread after the timeout. The next netOpenConnection
                // collects it if it has finished by then, and the destructor waits for it if not.
                conn.thread->abandoned = true;
                netLog("connection thread did not end within 2 s: its sockets stay open until it does");
            }
        }
        // The lock above has to be released by now, because collectThread takes the same mutex.
        // The join comes before the sockets are closed, so the thread cannot use a closed handle.
        if (ended) {
            collectThread(conn);
            netReleaseSockets(conn);
        }
        conn.open = false;
    }
    conn.linkCount = 0;
}
