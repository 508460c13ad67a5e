#pragma once

// A peer connection: the link table of one participant of a group over TCP, its send and receive
// queues, and the thread that sends, accepts, polls and dispatches. What the message types mean is the
// group protocol's, reached through `netProtocolHooks`.

#include "net/net_message.h"
#include "platform/sockets/sockets.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

constexpr int NET_MAX_LINKS = 64;
constexpr int NET_DEFAULT_PORT = 1111;
constexpr int16_t NET_KEEP_ALIVE_WORD = -666;
constexpr int NET_KEEP_ALIVE_POLLS = 20;
constexpr int NET_LINK_TEXT_ACCEPTED = 64;
constexpr int NET_LINK_TEXT_OPENED = 512;
constexpr int NET_CONNECT_TIMEOUT_MS = 5000;
constexpr int NET_STOP_JOIN_MS = 2000;
// What a peer can hold up: the bytes waiting to go out on one link, how long they may wait without
// the peer taking any (or while frames find no room), and how long a new client may stay unnamed.
constexpr size_t NET_LINK_OUTGOING_LIMIT = size_t(8) << 20;
constexpr int NET_LINK_STALL_MS = 10000;
constexpr int NET_NAME_LIMIT_MS = 10000;
// A link whose bytes moved within this long counts as still sending (the leave notices wait for it).
constexpr int NET_LINK_MOVING_MS = 100;

// Connection error codes (process-wide, cleared at every open).
constexpr int NET_ERROR_LISTEN = 1;
constexpr int NET_ERROR_CONNECT = 2;
constexpr int NET_ERROR_NO_LIBRARY = 4;

struct NetDelivery;
struct NetThreadRunner;

using NetClock = std::chrono::steady_clock;

struct NetLink {
    SockAddress peer;
    std::atomic<SockHandle> socket{0}; // 0: none (never opened, or dropped)
    std::unique_ptr<char[]> linkText;  // "%d.%d.%d.%d" (64 bytes) when accepted, the opened name (512)
    int32_t assignedId = 0;
    int32_t localId = 0;  // this participant's id on the link
    int32_t remoteId = 0; // the participant at the other end
    int32_t failureCount = 0;
    int32_t keepAliveCountdown = 0;
    // The connection thread's own: whole frames (and keep-alive words) not yet taken by the socket,
    // from `outgoingSent` on. Written without waiting, so no lock is ever held across a send.
    std::vector<uint8_t> outgoing;
    size_t outgoingSent = 0;
    NetClock::time_point stalledSince{}; // the socket took nothing since (epoch: it takes bytes)
    NetClock::time_point fullSince{};    // a frame found no room since (epoch: room)
    NetClock::time_point lastMoved{};    // when the socket last took bytes
    bool overflowLogged = false;
    // Host side: the client's hello came (a second one closes the link), when, and whether it has
    // named itself since.
    bool helloSeen = false;
    bool named = false;
    NetClock::time_point helloAt{};
};

struct NetParticipantName {
    char name[128] = {};
    int32_t known = 0;
};

struct NetConnection {
    int32_t port = NET_DEFAULT_PORT;
    bool highPriority = true; // kept; the thread is not raised (that needs privileges)
    std::atomic<bool> mesh{false};
    std::atomic<bool> hasId{false};
    std::atomic<bool> ready{false};
    std::atomic<bool> open{false};
    NetQueue sendQueue;
    NetQueue receiveQueue;
    // Taken in this order when both are held: receiveLock, then sendLock.
    std::mutex sendLock;
    std::mutex receiveLock;
    std::atomic<int32_t> participantCount{0};
    int32_t linkLimit = NET_MAX_LINKS;
    std::unique_ptr<NetThreadRunner> thread;
    std::atomic<int32_t> stopRequested{0};
    bool (*deliveryHook)(const NetDelivery& delivery, int32_t context) = nullptr; // true: consumed
    void (*hostChangedHook)(int32_t context) = nullptr;
    NetParticipantName participantNames[NET_MAX_LINKS];
    SockAddress listenerAddress;
    SockHandle listener = 0;
    std::atomic<int32_t> ownId{0};
    NetLink links[NET_MAX_LINKS];
    char participantAddresses[NET_MAX_LINKS][128] = {}; // by participant id; 0 is the host's
    std::atomic<int32_t> linkCount{0};                  // links 0..linkCount-1 are in use
    std::atomic<int32_t> hosting{0};
    char localText[1024] = {};
    std::atomic<uint8_t> participantGone{0};
    std::atomic<uint8_t> hostChanged{0};
    std::atomic<uint8_t> dropOnFailure{1};
    // Mesh client, connection thread only: leaves the host's count already took off before the
    // leaver's own notice arrived here (the two come on different links, in either order).
    int32_t hostLeavesAhead = 0;
    int32_t connectionEvents[NET_MAX_LINKS] = {}; // appended by the thread, taken by the script
    int32_t connectionEventCount = 0;
    std::mutex eventLock; // guards the two above
    bool eventRefusalLogged = false;
    char localName[128] = {}; // this participant's own name; its first 8 bytes head what it sends
    int32_t context = 0; // the owning program number, passed to the hooks

    // Where this participant listens and connects from (network byte order; 0: any / the system's
    // choice). Tests and tools give each participant its own 127.0.0.k; a listening port of 0 takes an
    // ephemeral one, read back into `port`.
    uint32_t listenAddress = SOCK_INADDR_ANY;
    uint32_t sourceAddress = SOCK_INADDR_ANY;
    // How long a client that follows a new host keeps retrying a refused connect (the new host may
    // not listen yet).
    int32_t reconnectWindowMs = NET_CONNECT_TIMEOUT_MS;
    // Held while a link socket is closed, so that stop's wake-up never reaches a reused handle.
    std::mutex socketLock;
    // How long a link may keep its bytes unsent, and a client its name unsaid (tests shorten them).
    int32_t stallLimitMs = NET_LINK_STALL_MS;
    int32_t nameLimitMs = NET_NAME_LIMIT_MS;
    // Links whose outgoing bytes are still moving, set by each send phase, and the phases done.
    std::atomic<int32_t> linksSending{0};
    std::atomic<uint32_t> sendPasses{0};

    NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;
    // Waits for a thread that outlived its stop before the record goes away.
    ~NetConnection();
};

// The group protocol's part of the thread: one handler per message type 1..20 (called in the dispatch
// phase with `receiveLock` held; answers false when it did not consume the message, which stays for a
// later pass), the client's per-pass duties, and an observer of dropped links (tools). An empty slot
// consumes its messages without effect.
using NetMessageHandler = bool (*)(NetConnection& conn, NetMessage& message);
struct NetProtocolHooks {
    NetMessageHandler handlers[21] = {};
    void (*clientPass)(NetConnection& conn) = nullptr;
    void (*hostPass)(NetConnection& conn) = nullptr;
    void (*linkDropped)(NetConnection& conn, int link) = nullptr;
};
extern NetProtocolHooks netProtocolHooks;

// Socket library and addresses.
bool netStartWinsock();
void netCleanupWinsock();
bool netWinsockStarted();
int netConnectionError();
void netSetConnectionError(int code);
int netDiscoveryError();
void netSetDiscoveryError(int code);
// The local address text (a buffer per calling thread, 512 bytes).
const char* netLocalAddress();
// The choice among the host's first four addresses: the last with first octet 192..223, else the last
// with 129..191, else empty; `lookupFailed` keeps the host name.
void netPickLocalAddress(const char* hostName, bool lookupFailed, const uint32_t* addresses, int count,
                         char* buffer, size_t size);
// Replaces what the machine answers (host name and look-up) with a fixed text; null restores it.
using NetLocalAddressProvider = void (*)(char* buffer, size_t size);
void netSetLocalAddressProvider(NetLocalAddressProvider provider);
// The mask of the calling thread's last local address text, and the mask of any text.
const char* netSubnetMask();
// The calling thread's last local address text (empty before its first netLocalAddress).
const char* netLastLocalAddress();
const char* netSubnetMaskOf(const char* addressText);
// Tools and fuzz targets confine connects to the addresses a filter allows (network byte order);
// null allows every address.
using NetConnectFilter = bool (*)(uint32_t address);
void netSetConnectFilter(NetConnectFilter filter);
// Whether the filter lets a connect reach `address` (logged when not).
bool netConnectAllowed(uint32_t address);
const char* netPeerAddress(const NetConnection& conn, int participant);
bool netResolveAddress(const char* text, int port, SockAddress* address);

// Connection life.
void netResetConnection(NetConnection& conn);
bool netOpenConnection(NetConnection& conn, const char* hostName);
void netSetMeshMode(NetConnection& conn, int value);
bool netIsConnectionReady(const NetConnection& conn);
bool netIsSendQueueEmpty(NetConnection& conn);
bool netIsReceiveQueueEmpty(NetConnection& conn);
bool netListen(NetConnection& conn);
bool netConnectToHost(NetConnection& conn, const char* hostName);
// Opens link `link` to hostName at the connection's port (bound to `sourceAddress`, no-delay); the
// link count is the caller's. False (error code 2 for a failed connect) leaves the link without socket.
bool netConnectLink(NetConnection& conn, int link, const char* hostName);
void netClearQueues(NetConnection& conn);
void netStopConnection(NetConnection& conn);

// Queues one frame under `sendLock`; false (nothing queued) for a payload above 8,192 bytes.
bool netQueueFrame(NetConnection& conn, int link, int type, const uint8_t* name, const void* payload, int length);

// Link work; the callers hold the locks named.
// Moves the frame into the link's outgoing bytes (a link without socket, or without room, drops it)
// and takes it from `sendQueue`; nothing is written here.
void netSendFrame(NetConnection& conn, int link, NetMessage* message); // sendLock
// Writes what the link's socket takes now; a failed write, or bytes held up past `stallLimitMs`,
// drop the link as a lost one. False when the link has no bytes left that are still moving.
bool netFlushLink(NetConnection& conn, int link);                      // none
void netPollPeer(NetConnection& conn, int link);                       // none
void netDropPeer(NetConnection& conn, int link, bool notify);          // receiveLock
// Drops the link `message` (the one being dispatched) came in on, whose peer broke the protocol: its
// queued sends go and the leave is processed as for a lost link. The message stays for the dispatch
// to pop, its link number cleared.
void netCloseHostileLink(NetConnection& conn, NetMessage& message, const char* why); // receiveLock
void netCloseHostileLink(NetConnection& conn, int link, const char* why); // receiveLock, no dispatch
void netRemoveLink(NetConnection& conn, int link);                     // sendLock
// A link slot taken for a new socket starts with nothing outgoing and no hello.
void netResetLinkState(NetLink& link);

// The phases of one pass of the connection thread (the thread runs them in this order, then sleeps
// 1 ms); the fuzz targets drive them directly on a record without a thread. The send phase holds
// `sendLock` only while it moves queued frames into the links' outgoing bytes.
void netSendPhase(NetConnection& conn);
void netAcceptPhase(NetConnection& conn);
void netPollPhase(NetConnection& conn);
void netDispatchPhase(NetConnection& conn);

// Writes a line to standard error (bounded waits that ran out, refused opens).
void netLog(const char* text);
