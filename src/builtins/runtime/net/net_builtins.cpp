// The script's side of a group connection: joining or hosting by program number, typed values sent
// and received under labels, large transfers in 2,048-byte chunks, group queries and LAN discovery.
// What peers send is outside input: every body is checked against the bytes it carries before
// anything is copied.

#include "builtins/runtime/net/net_builtins.h"

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "host/main_thread_rows.h"
#include "net/net_discovery.h"
#include "net/net_group.h"
#include "player/run/run_control.h"
#include "script/compile/struct_type.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

// Keeps one connection slot per program number and moves typed values between script variables and
// fixed-layout message bodies. A send handler finds the program's active connection, builds a Body
// from the named variable and queues it. In the other direction netDeliverMessage, installed as
// the connection's hook, files a body in the slot's receive list or in the large transfer, where
// later handler calls fetch it. connectionLock guards the lifetime of connections, receiveLock a
// slot's list, and the large transfer has its own lock; where connectionLock and one of the others
// are both held, connectionLock is taken first.
NetProgramSlot netProgramSlots[NET_PROGRAM_COUNT];
// One transfer for the whole process, not one per slot: a header arriving for one program replaces
// a transfer still running for another.
NetLargeTransfer netLargeTransfer;
char localParticipantName[64] = "SNET";
int32_t meshSetting = 0;
float synchroAccumulator = 0.0f;
uint32_t netBuiltinBindAddress = SOCK_INADDR_ANY;

namespace {

// Low byte first, whatever the machine's own order and the pointer's alignment: 00 08 00 00 reads
// as 2048. The shifts are done unsigned because a top byte of 128 or more would not fit a signed
// int.
int32_t readI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
void writeI32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

// The caller must hold t.lock. The counter at -1 marks that no transfer is open, which makes
// takeLargeChunk ignore what still arrives.
void endLargeTransfer(NetLargeTransfer& t) {
    t.buffer.clear();
    t.buffer.shrink_to_fit();
    t.hasBuffer = false;
    t.size = 0;
    t.counter = -1;
}

// A chunk carries no position of its own: it goes where the counter says, so chunks must arrive in
// the order they were sent. netDeliverMessage has already made sure that a whole header is there
// to read.
void takeLargeChunk(const uint8_t* body, int32_t length) {
    NetLargeTransfer& t = netLargeTransfer;
    std::lock_guard<std::mutex> hold(t.lock);
    if (t.counter < 0 || !t.hasBuffer) return;  // no transfer open
    const int32_t count = readI32(body + 4);
    // With 2,048-byte chunks the fourth one (counter 3) starts at 6144. 64 bits keep the product
    // and the sum below from overflowing.
    const int64_t at = int64_t(t.counter) * NET_BODY_VALUE_LIMIT;
    // The chunk must carry what it announces and end inside the announced size.
    if (count < 0 || count > NET_BODY_VALUE_LIMIT || count > length - NET_BODY_HEADER || at + count > t.size) {
        // One bad chunk ends the whole transfer, because the chunks after it would land at wrong
        // offsets. They are ignored until a new header arrives.
        endLargeTransfer(t);
        return;
    }
    if (count > 0) std::memcpy(t.buffer.data() + at, body + NET_BODY_HEADER, size_t(count));
    // A chunk shorter than the limit is the end mark: 5000 bytes come as 2048, 2048 and 904. For
    // 4096 bytes the mark is a third chunk with count 0.
    t.counter = count != NET_BODY_VALUE_LIMIT ? NET_LARGE_COMPLETE : t.counter + 1;
}

void takeLargeHeader(const uint8_t* body) {
    NetLargeTransfer& t = netLargeTransfer;
    std::lock_guard<std::mutex> hold(t.lock);
    // Runs before the size is looked at, so a refused announcement also closes the transfer that
    // was open.
    endLargeTransfer(t);
    const int32_t size = readI32(body + 4);
    if (size < 0 || size > NET_LARGE_LIMIT) return;  // announcements beyond the cap are ignored
    t.buffer.assign(size_t(size), 0);
    t.hasBuffer = true;
    t.size = size;
    t.counter = 0;
}

}  // namespace

// Runs as the connection's delivery hook; context is the program number openConnection stored.
// Returns true on every path, also for messages it discards.
bool netDeliverMessage(const NetDelivery& delivery, int32_t context) {
    if (context < 0 || context >= NET_PROGRAM_COUNT) return true;
    const int32_t length = std::min(delivery.length, int32_t(sizeof delivery.payload));
    if (length < NET_BODY_HEADER) return true;  // no whole header: nothing to read
    const uint8_t* body = delivery.payload;
    const int32_t kind = readI32(body);
    if (kind == NET_BODY_LARGE_HEADER) {
        takeLargeHeader(body);
    } else if (kind == NET_BODY_LARGE_CHUNK) {
        takeLargeChunk(body, length);
    } else if (kind >= NET_BODY_INT && kind <= NET_BODY_STRUCT && std::memchr(body + 8, 0, NET_LABEL_BYTES)) {
        // Only a record some netrecv can match is kept: a known kind under a terminated label.
        NetProgramSlot& slot = netProgramSlots[context];
        // The same lock receiveInto holds while it copies a record out. push reports whether an
        // old record had to go; the notice is printed once and comes again only after
        // emptyReceiveList has reset dropNoted.
        std::lock_guard<std::mutex> hold(slot.receiveLock);
        const bool dropped = slot.receiveList.push(kind, reinterpret_cast<const char*>(body + 8), body,
                                                   std::min(length, NET_BODY_RECORD));
        if (dropped && !slot.dropNoted) {
            slot.dropNoted = true;
            std::fprintf(stderr,
                         "program %d: its unread received values reached their bound; the oldest are dropped from now on\n",
                         int(context));
        }
    }
    return true;
}

namespace {

using Args = ScriptVariable*;

// ---- Waiting ----

enum class WaitEnd { Done, TimedOut, Stopped };

// Sleeps of sliceMs until done(), at most NET_BUILTIN_WAIT_MS (logged) and never past the run's stop
// request.
template <class Done>
WaitEnd waitUntil(Done done, int32_t sliceMs, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(NET_BUILTIN_WAIT_MS);
    // The condition is tested before the stop request and the deadline, so one that already holds
    // returns Done without a sleep.
    while (!done()) {
        if (scriptStopRequested()) return WaitEnd::Stopped;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "%s: gave up after 10 s\n", what);
            return WaitEnd::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
    }
    return WaitEnd::Done;
}

// ---- The program's connection ----

int32_t programNumber(ScriptProgram* program) { return program ? program->netSession : -1; }

NetProgramSlot* slotOf(ScriptProgram* program) {
    const int32_t n = programNumber(program);
    return n >= 0 && n < NET_PROGRAM_COUNT ? &netProgramSlots[n] : nullptr;
}

// The program's active connection, or null.
NetConnection* activeOf(ScriptProgram* program) {
    NetProgramSlot* slot = slotOf(program);
    return slot && slot->active && slot->connection ? slot->connection.get() : nullptr;
}

void emptyReceiveList(NetProgramSlot& slot) {
    std::lock_guard<std::mutex> hold(slot.receiveLock);
    slot.receiveList.clear();
    slot.dropNoted = false;
}

// closeSlot asks this after clearing its own flag, so false means the last connection has just
// gone and Winsock can be shut down.
bool anyActive() {
    for (const NetProgramSlot& s : netProgramSlots)
        if (s.active) return true;
    return false;
}

// Connections are opened, waited for and closed on the main thread only. A script thread or a
// parallel run that uses one holds this lock for its call; the main thread holds it while it closes
// one or puts a new one in a slot, so a send from a thread never meets a connection being freed.
std::mutex connectionLock;

// Calls on the main thread skip the lock, since no other thread replaces or frees a connection.
// The mutex is not recursive: a handler wrapped here must not reach closeSlot or openConnection,
// which take the same lock.
template <ContextHandler H>
int32_t YUB_MSABI offMainLocked(Args a, ScriptProgram* program, const char* text) {
    if (!builtinCallOffMainThread()) return H(a, program, text);
    std::lock_guard<std::mutex> hold(connectionLock);
    return H(a, program, text);
}

template <ContextHandler H>
int32_t YUB_MSABI mainThreadOnly(Args a, ScriptProgram* program, const char* text) {
    return builtinCallOffMainThread() ? -1 : H(a, program, text);
}

void closeSlot(NetProgramSlot& slot) {
    std::lock_guard<std::mutex> hold(connectionLock);
    if (!slot.active) return;
    slot.active = 0;
    if (slot.connection) {
        // The notices need a connection that still runs, so they go before the stop, and the
        // object is freed last.
        netSendLeaveNotices(*slot.connection);
        netStopConnection(*slot.connection);
        slot.connection.reset();
    }
    if (!anyActive()) netCleanupWinsock();
    emptyReceiveList(slot);
}

void noHostChange(int32_t) {}

// A null hostName means hosting, and a text, even an empty one, means joining. Answers 0 on
// success and -1 when the program has no slot or the join fails; a failed join closes the slot
// again.
int32_t openConnection(ScriptProgram* program, int32_t port, const char* hostName) {
    NetProgramSlot* slot = slotOf(program);
    synchroAccumulator = 0.0f;
    if (!slot) return -1;
    closeSlot(*slot);
    static bool protocolInstalled = false;
    if (!protocolInstalled) {
        netInstallGroupProtocol();
        protocolInstalled = true;
    }
    {
        // The lock covers the moment in which the slot becomes active and gets its pointer, so a
        // handler on another thread sees both or neither.
        std::lock_guard<std::mutex> hold(connectionLock);
        slot->active = 1;
        slot->connection = std::make_unique<NetConnection>();
    }
    NetConnection& conn = *slot->connection;
    netResetConnection(conn);
    conn.context = programNumber(program);
    conn.port = port;
    conn.listenAddress = netBuiltinBindAddress;
    conn.sourceAddress = netBuiltinBindAddress;
    netStartWinsock();
    // The hooks and addresses are in place before netOpenConnection, so the first message to
    // arrive already finds its receiver.
    conn.deliveryHook = netDeliverMessage;
    conn.hostChangedHook = noHostChange;
    // meshSetting is read at this point, so a later netprotocol call changes the next connection
    // and not this one.
    netSetMeshMode(conn, meshSetting);
    const bool opened = netOpenConnection(conn, hostName);
    if (!hostName) {
        // A port that cannot be bound still leaves the program hosting alone (no thread).
        netAnnounceName(conn, localParticipantName);
        return 0;
    }
    if (!opened) {
        std::fprintf(stderr, "netconnect: no connection to %s on port %d\n", hostName, port);
        closeSlot(*slot);
        return -1;
    }
    // The name is announced again on each pass, 1 ms apart, until an announcement succeeds while
    // ready is set. A timeout and a stopped script both end as a failed join.
    const WaitEnd joined = waitUntil(
        [&] { return netAnnounceName(conn, localParticipantName) && conn.ready.load(); }, 1, "netconnect");
    if (joined != WaitEnd::Done) {
        closeSlot(*slot);
        return -1;
    }
    return 0;
}

int32_t YUB_MSABI netconnect(Args a, ScriptProgram* program, const char*) {
    const char* host = runtimeTextArgument(a[1]);
    // A missing host text becomes an empty one, because null would turn the join into hosting.
    return openConnection(program, a[0].intValue, host ? host : "");
}

int32_t YUB_MSABI netserver(Args a, ScriptProgram* program, const char*) {
    return openConnection(program, a[0].intValue, nullptr);
}

int32_t YUB_MSABI netclose(Args, ScriptProgram* program, const char*) {
    if (NetProgramSlot* slot = slotOf(program)) closeSlot(*slot);
    return 0;
}

int32_t YUB_MSABI netprotocol(Args a, ScriptProgram*, const char*) {
    if (a[0].intValue == 0 || a[0].intValue == 1) meshSetting = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI netname(Args a, ScriptProgram* program, const char*) {
    const RuntimeText name = runtimeText(&a[0]);
    // Without an active connection the name stays as it was. Longer names are cut to 63 bytes to
    // leave room for the final zero; queueBody passes the new name along with the next body.
    if (activeOf(program) && name.present()) {
        const int32_t n = std::min<int32_t>(name.length(), int32_t(sizeof localParticipantName) - 1);
        std::memcpy(localParticipantName, name.text, size_t(n));
        localParticipantName[n] = 0;
    }
    return 0;
}

int32_t YUB_MSABI netok(Args, ScriptProgram* program, const char*) {
    const NetConnection* conn = activeOf(program);
    return conn && conn->ready.load() ? 1 : 0;
}

int32_t YUB_MSABI netnb(Args, ScriptProgram* program, const char*) {
    const NetConnection* conn = activeOf(program);
    if (!conn || conn->participantGone.load()) return 0;
    return conn->participantCount.load();
}

int32_t YUB_MSABI netwait(Args, ScriptProgram* program, const char*) {
    NetConnection* conn = activeOf(program);
    if (!conn) return 0;
    // Ends when the queue is empty, when participantGone is set or when fewer than two
    // participants leave nobody to send to. The answer is 0 even after a timeout or a stop.
    waitUntil(
        [&] {
            return netIsSendQueueEmpty(*conn) || conn->participantGone.load() || conn->participantCount.load() < 2;
        },
        1, "netwait");
    return 0;
}

int32_t YUB_MSABI netcheck(Args, ScriptProgram* program, const char*) {
    NetConnection* conn = activeOf(program);
    if (!conn) return -1;
    int32_t event = 0;
    if (netTakeEvents(*conn, &event, 1) != 1) return -1;
    // For these two events the script is told after the receive queue has emptied, so values
    // already received are filed before it reacts; the wait gives up after its limit and the event
    // is returned all the same.
    if (event == NET_EVENT_HOST_LEFT || event == NET_EVENT_BECAME_HOST)
        waitUntil([&] { return netIsReceiveQueueEmpty(*conn); }, 10, "netcheck");
    return event;
}

int32_t YUB_MSABI netipstr(Args a, ScriptProgram* program, const char*) {
    const NetConnection* conn = activeOf(program);
    const RuntimeText dest = runtimeNamedText(a[1], program);
    const int32_t n = a[0].intValue;
    if (!conn || !dest.present() || n < 0 || n >= NET_MAX_LINKS) return -1;
    runtimeTextSet(dest, netPeerAddress(*conn, n));
    return 1;
}

int32_t YUB_MSABI netsynchro(Args, ScriptProgram*, const char*) {
    // Signals about once a second. The excess is kept: steps of 0.4 s reach 1.2, answer 1 and
    // leave 0.2. A single step of 2.5 s gives 1 on this call and again on the next. Programs share
    // the accumulator, so calls from two of them add up.
    synchroAccumulator += timeDt();
    if (synchroAccumulator > 1.0f) {
        synchroAccumulator -= 1.0f;
        return 1;
    }
    return 0;
}

// ---- Sending ----

int64_t netArrayElements(const ScriptVariable& v) { return int64_t(v.count) * (v.count2 > 0 ? v.count2 : 1); }

// Bytes of one value of a struct variable's type in the program's running function; 0 when unknown.
int64_t structSize(const ScriptVariable& v, ScriptProgram* program) {
    const CompiledFunction* f = runtimeProgramFunction(program);
    // structType indexes the running function's type table, so both the table and its count must
    // be there before the index is compared. A size of 0 makes bodyOfVariable refuse the variable
    // and copyValue copy nothing.
    if (v.kind != VAR_STRUCT || v.structType < 0 || !f || !f->structTypes || !f->structTypeCount) return 0;
    if (v.structType >= std::min(*f->structTypeCount, SCRIPT_STRUCT_TYPE_LIMIT)) return 0;
    return std::max(0, f->structTypes[v.structType].sizeBytes);
}

// One message as it travels: kind, count, label, then the value at NET_BODY_HEADER. The array
// starts zeroed, which supplies the end of the label, the end of a text and the padding of a short
// chunk.
struct Body {
    uint8_t bytes[NET_BODY_RECORD] = {};
    int32_t length = NET_BODY_HEADER;

    Body(int32_t kind, int32_t count, const char* label) {
        writeI32(bytes, kind);
        writeI32(bytes + 4, count);
        // Cut one byte short of the field, so a zero remains at its end; netDeliverMessage
        // discards records whose label has none.
        if (label) std::memcpy(bytes + 8, label, strnlen(label, NET_LABEL_BYTES - 1));
    }
    // Does not check n: callers must have kept it within NET_BODY_VALUE_LIMIT.
    void value(const void* data, int64_t n) {
        if (n > 0) std::memcpy(bytes + NET_BODY_HEADER, data, size_t(n));
        length = NET_BODY_HEADER + int32_t(n);
    }
};

void queueBody(NetConnection& conn, int32_t to, bool toAll, const Body& body) {
    const uint8_t* name = reinterpret_cast<const uint8_t*>(localParticipantName);
    if (toAll) {
        netQueueSendAll(conn, body.bytes, name, body.length);
    } else {
        netQueueSendTo(conn, to, body.bytes, name, body.length);
    }
}

bool valueFits(int64_t bytes) { return bytes >= 0 && bytes <= NET_BODY_VALUE_LIMIT; }

// The body of the named variable by its kind; false (nothing to send) when the variable or nb does
// not allow one.
bool bodyOfVariable(const ScriptVariable& v, int64_t nb, const char* label, ScriptProgram* program, Body& body) {
    switch (v.kind) {
    case VAR_INT:
        body = Body(NET_BODY_INT, 1, label);
        body.value(&v.intValue, 4);
        return true;
    case VAR_FLOAT:
        body = Body(NET_BODY_FLOAT, 1, label);
        body.value(&v.floatValue, 4);
        return true;
    case VAR_TEXT: {
        const RuntimeText t = runtimeText(const_cast<ScriptVariable*>(&v));
        if (!t.present()) return false;
        // The count includes the final zero: a text of 3 characters is announced as 4 bytes, of
        // which 3 are copied.
        const int64_t n = int64_t(t.length()) + 1;
        if (!valueFits(n)) return false;
        body = Body(NET_BODY_TEXT, int32_t(n), label);
        body.value(t.text, n - 1);  // the zero after it is already in the body
        body.length += 1;
        return true;
    }
    case VAR_INT_ARRAY:
    case VAR_FLOAT_ARRAY: {
        const void* data = v.kind == VAR_INT_ARRAY ? static_cast<const void*>(v.intData) : v.floatData;
        // nb counts elements of 4 bytes, so with a limit of 2,048 bytes 512 elements fit and 513
        // are refused.
        if (!data || nb < 0 || nb > netArrayElements(v) || !valueFits(nb * 4)) return false;
        body = Body(v.kind == VAR_INT_ARRAY ? NET_BODY_INT_ARRAY : NET_BODY_FLOAT_ARRAY, int32_t(nb), label);
        body.value(data, nb * 4);
        return true;
    }
    case VAR_STRUCT: {
        const int64_t size = structSize(v, program);
        // For a struct variable count is in bytes, not elements: three values of 12 bytes need a
        // count of at least 36. floatData is used as the address of the raw bytes.
        if (!v.floatData || size <= 0 || nb < 0 || nb * size > v.count || !valueFits(nb * size)) return false;
        body = Body(NET_BODY_STRUCT, int32_t(nb), label);
        body.value(v.floatData, nb * size);
        return true;
    }
    default:
        return false;
    }
}

// first is the position of the label in the arguments: 0 when sending to everybody, 1 when a[0] is
// the receiver's number. Without an active connection nothing is sent and the answer is still 0.
int32_t sendVariable(Args a, ScriptProgram* program, int32_t first, bool toAll, bool textOnly) {
    NetConnection* conn = activeOf(program);
    if (!conn) return 0;
    const char* label = runtimeTextArgument(a[first]);
    const ScriptVariable* v = runtimeNamedVariable(a[first + 1], program);
    const int64_t nb = a[first + 2].intValue;
    if (!v) return -1;
    Body body(0, 0, nullptr);
    if (textOnly) {
        const RuntimeText t = runtimeText(const_cast<ScriptVariable*>(v));
        // Here nb is a byte count that may reach past the text's first zero up to its capacity, so
        // binary contents can be sent. For a text, netsend instead stops at the string's length
        // and ignores nb.
        if (v->kind != VAR_TEXT || !t.present() || !runtimeRangeInside(0, nb, 1, t.capacity) || !valueFits(nb))
            return -1;
        body = Body(NET_BODY_TEXT, int32_t(nb), label);
        body.value(t.text, nb);
    } else if (!bodyOfVariable(*v, nb, label, program, body)) {
        return -1;
    }
    queueBody(*conn, toAll ? 0 : a[0].intValue, toAll, body);
    return 0;
}

int32_t YUB_MSABI netsend(Args a, ScriptProgram* program, const char*) { return sendVariable(a, program, 0, true, false); }
int32_t YUB_MSABI netsendStr(Args a, ScriptProgram* program, const char*) { return sendVariable(a, program, 0, true, true); }
int32_t YUB_MSABI netsendto(Args a, ScriptProgram* program, const char*) { return sendVariable(a, program, 1, false, false); }
int32_t YUB_MSABI netsendtoStr(Args a, ScriptProgram* program, const char*) {
    return sendVariable(a, program, 1, false, true);
}

int32_t YUB_MSABI netsendlarge(Args a, ScriptProgram* program, const char*) {
    const ScriptVariable* v = runtimeNamedVariable(a[1], program);
    const RuntimeText t = v ? runtimeText(const_cast<ScriptVariable*>(v)) : RuntimeText{};
    if (!v || v->kind != VAR_TEXT || !t.present()) return -1;
    NetConnection* conn = activeOf(program);
    if (!conn) return 0;
    const int32_t size = a[2].intValue, to = a[0].intValue;
    if (!runtimeRangeInside(0, size, 1, t.capacity)) return -1;
    // The header has to be queued first, since the receiver ignores chunks without an open
    // transfer. A negative receiver means everybody.
    queueBody(*conn, to, to < 0, Body(NET_BODY_LARGE_HEADER, size, "LARGEINIT"));
    // The bound is inclusive so that the last chunk is shorter than the limit: 5000 bytes give
    // counts 2048, 2048, 904, and 4096 give 2048, 2048, 0. Size 0 still sends one empty chunk.
    for (int32_t i = 0; i <= size / NET_BODY_VALUE_LIMIT; ++i) {
        const int32_t count = std::min(NET_BODY_VALUE_LIMIT, size - NET_BODY_VALUE_LIMIT * i);
        Body chunk(NET_BODY_LARGE_CHUNK, count, "LARGE");
        chunk.value(t.text + int64_t(NET_BODY_VALUE_LIMIT) * i, count);
        chunk.length = NET_BODY_RECORD;
        queueBody(*conn, to, to < 0, chunk);
    }
    return 0;
}

// ---- Receiving ----

int32_t acceptedKind(const ScriptVariable& v) {
    // The variable's kind decides which records can match, so a float variable does not pick up an
    // int sent under the same label. Kinds not listed fall back to the int record.
    switch (v.kind) {
    case VAR_FLOAT: return NET_BODY_FLOAT;
    case VAR_TEXT: return NET_BODY_TEXT;
    case VAR_INT_ARRAY: return NET_BODY_INT_ARRAY;
    case VAR_FLOAT_ARRAY: return NET_BODY_FLOAT_ARRAY;
    case VAR_STRUCT: return NET_BODY_STRUCT;
    default: return NET_BODY_INT;
    }
}

// Copies the record's value into the variable, no further than the bytes it carries and the
// variable holds.
void copyValue(const NetReceivedRecord& r, ScriptVariable& v, int32_t kind, ScriptProgram* program) {
    const uint8_t* value = r.body.data() + NET_BODY_HEADER;
    // This and the count below are raised to at least 0, so a short record or a negative count
    // cannot turn into a huge copy size.
    const int64_t carried = std::max(0, r.length - NET_BODY_HEADER);
    const int64_t count = std::max(0, readI32(r.body.data() + 4));
    switch (kind) {
    case NET_BODY_INT:
        if (carried >= 4) v.intValue = readI32(value);
        break;
    case NET_BODY_FLOAT:
        if (carried >= 4) std::memcpy(&v.floatValue, value, 4);
        break;
    case NET_BODY_TEXT: {
        const RuntimeText t = runtimeText(&v);
        runtimeTextPut(t, 0, reinterpret_cast<const char*>(value), std::min(count, carried));
        break;
    }
    case NET_BODY_INT_ARRAY:
    case NET_BODY_FLOAT_ARRAY: {
        void* data = kind == NET_BODY_INT_ARRAY ? static_cast<void*>(v.intData) : v.floatData;
        // The smallest of three sizes wins, and a broken last element is left out: 10 announced
        // elements, 42 carried bytes and room for 8 give min(40, 40, 32), so 32 bytes.
        const int64_t bytes = std::min({count * 4, carried / 4 * 4, netArrayElements(v) * 4});
        if (data && bytes > 0) std::memcpy(data, value, size_t(bytes));
        break;
    }
    case NET_BODY_STRUCT: {
        const int64_t size = structSize(v, program);
        const int64_t bytes = std::min({count * size, carried, int64_t(std::max(0, v.count))});
        if (v.floatData && bytes > 0) std::memcpy(v.floatData, value, size_t(bytes));
        break;
    }
    default:
        break;
    }
}

int32_t receiveInto(Args a, ScriptProgram* program, bool textOnly) {
    NetProgramSlot* slot = slotOf(program);
    if (!activeOf(program)) return -1;
    const char* label = runtimeTextArgument(a[0]);
    ScriptVariable* v = runtimeNamedVariable(a[1], program);
    if (!v || (textOnly && v->kind != VAR_TEXT)) return -1;
    const int32_t kind = acceptedKind(*v);
    // Held through the copy, because the record belongs to the list that netDeliverMessage fills.
    std::lock_guard<std::mutex> hold(slot->receiveLock);
    const bool found =
        slot->receiveList.take(kind, label, [&](const NetReceivedRecord& r) { copyValue(r, *v, kind, program); });
    return found ? 0 : -1;
}

int32_t YUB_MSABI netrecv(Args a, ScriptProgram* program, const char*) { return receiveInto(a, program, false); }
int32_t YUB_MSABI netrecvStr(Args a, ScriptProgram* program, const char*) { return receiveInto(a, program, true); }

int32_t YUB_MSABI netgetlargesize(Args, ScriptProgram*, const char*) {
    NetLargeTransfer& t = netLargeTransfer;
    std::lock_guard<std::mutex> hold(t.lock);
    // The size is reported once: the counter then goes to -1, while the buffer stays for
    // netgetlargedata until the next header or reset.
    if (t.counter != NET_LARGE_COMPLETE) return -1;
    t.counter = -1;
    return t.size;
}

int32_t YUB_MSABI netgetlargedata(Args a, ScriptProgram* program, const char*) {
    ScriptVariable* v = runtimeNamedVariable(a[0], program);
    const RuntimeText t = v ? runtimeText(v) : RuntimeText{};
    if (!v || v->kind != VAR_TEXT || !t.present()) return -1;
    NetLargeTransfer& large = netLargeTransfer;
    std::lock_guard<std::mutex> hold(large.lock);
    // A 5000-byte transfer into a text of 4096 bytes delivers the first 4096. Without a buffer n
    // is 0, the text stays as it is and the answer is still 0.
    const int64_t n = std::min<int64_t>(large.hasBuffer ? large.size : 0, t.capacity);
    if (n > 0 && t.writable) std::memcpy(t.text, large.buffer.data(), size_t(n));
    return 0;
}

// ---- Discovery ----

int32_t YUB_MSABI netbroadcast(Args, ScriptProgram*, const char*) {
    netStartDiscovery(netBroadcastingDiscovery, "INIT");
    return 0;
}
int32_t YUB_MSABI netbroadcastend(Args, ScriptProgram*, const char*) {
    netStopDiscovery(netBroadcastingDiscovery);
    return 0;
}
// Declared without a parameter, it has no name to set.
int32_t YUB_MSABI netbroadcastsetname(Args, ScriptProgram*, const char*) { return 0; }
int32_t YUB_MSABI netbroadcastclient(Args, ScriptProgram*, const char*) {
    netStartDiscovery(netListeningDiscovery, "GET");
    return 0;
}
int32_t YUB_MSABI netbroadcastclientend(Args, ScriptProgram*, const char*) {
    netStopDiscovery(netListeningDiscovery);
    return 0;
}

int32_t YUB_MSABI netbroadcastget(Args a, ScriptProgram*, const char*) {
    if (const char* sender = netDiscoveryLastSender(netListeningDiscovery)) runtimeTextSet(runtimeText(&a[0]), sender);
    return 0;
}

int32_t copyDiscoveryList(Args a, ScriptProgram* program, const char* entries) {
    const RuntimeText dest = runtimeNamedText(a[0], program);
    if (!dest.present()) return -1;
    const int32_t hosts = std::clamp(netDiscoveryCount(netListeningDiscovery), 0, NET_DISCOVERY_HOSTS);
    // Only whole entries are copied: a text with room for three and a half gets three. The answer
    // remains the number of hosts found, so it can exceed what was copied.
    const int64_t fit = dest.writable ? std::min<int64_t>(hosts, dest.capacity / NET_DISCOVERY_TEXT) : 0;
    if (fit > 0) std::memcpy(dest.text, entries, size_t(fit) * NET_DISCOVERY_TEXT);
    return hosts;
}

int32_t YUB_MSABI netbroadcastgetlist(Args a, ScriptProgram* program, const char*) {
    return copyDiscoveryList(a, program, netDiscoveryAddresses(netListeningDiscovery));
}
int32_t YUB_MSABI netbroadcastgetlistnames(Args a, ScriptProgram* program, const char*) {
    return copyDiscoveryList(a, program, netDiscoveryNames(netListeningDiscovery));
}

int32_t YUB_MSABI netIP(Args a, ScriptProgram*, const char*) {
    runtimeTextSet(runtimeText(&a[0]), netLocalAddress());
    return 0;
}
int32_t YUB_MSABI netmask(Args a, ScriptProgram*, const char*) {
    runtimeTextSet(runtimeText(&a[0]), netSubnetMask());
    return 0;
}

// Handlers that reach openConnection or closeSlot must be wrapped in mainThreadOnly; under
// offMainLocked closeSlot would lock a mutex its own thread already holds. Arguments are read by
// position in the prototype.
const RuntimeContextRow netContextRows[] = {
    {"int netconnect(int port,char *name)", mainThreadOnly<netconnect>},
    {"int netserver(int port)", mainThreadOnly<netserver>},
    {"int netclose()", mainThreadOnly<netclose>},
    {"int netprotocol(int client)", offMainLocked<netprotocol>},
    {"int netname(char * name)", offMainLocked<netname>},
    {"int netok()", offMainLocked<netok>},
    {"int netnb()", offMainLocked<netnb>},
    {"int netwait()", mainThreadOnly<netwait>},
    {"int netcheck()", offMainLocked<netcheck>},
    {"int netipstr(int n,char * _var)", offMainLocked<netipstr>},
    {"int netsynchro()", offMainLocked<netsynchro>},
    {"int netsend(char *_name,char *_var_name,int nb)", offMainLocked<netsend>},
    {"int netsendStr(char *_name,char *_var_name,int nb)", offMainLocked<netsendStr>},
    {"int netsendto(int num,char *_name,char *_var_name,int nb)", offMainLocked<netsendto>},
    {"int netsendtoStr(int num,char *_name,char *_var_name,int nb)", offMainLocked<netsendtoStr>},
    {"int netsendlarge(int to,char * _svar,int size)", offMainLocked<netsendlarge>},
    {"int netrecv(char *_name,char *_var_name)", offMainLocked<netrecv>},
    {"int netrecvStr(char *_name,char *_var_name)", offMainLocked<netrecvStr>},
    {"int netgetlargesize()", offMainLocked<netgetlargesize>},
    {"int netgetlargedata(char * _svar,int size)", offMainLocked<netgetlargedata>},
    {"int netbroadcast()", offMainLocked<netbroadcast>},
    {"int netbroadcastend()", offMainLocked<netbroadcastend>},
    {"int netbroadcastsetname()", offMainLocked<netbroadcastsetname>},
    {"int netbroadcastclient()", offMainLocked<netbroadcastclient>},
    {"int netbroadcastclientend()", offMainLocked<netbroadcastclientend>},
    {"int netbroadcastget(char * ip)", offMainLocked<netbroadcastget>},
    {"int netbroadcastgetlist(char * strlist)", offMainLocked<netbroadcastgetlist>},
    {"int netbroadcastgetlistnames(char * strlist)", offMainLocked<netbroadcastgetlistnames>},
    {"int netIP(char *ipstr)", offMainLocked<netIP>},
    {"int netmask(char * mask)", offMainLocked<netmask>},
};

}  // namespace

void netBuiltinsResetAll() {
    for (NetProgramSlot& slot : netProgramSlots) {
        closeSlot(slot);
        // closeSlot returns early for an inactive slot, so the pointer and the list are cleared
        // here for that case as well.
        slot.connection.reset();
        emptyReceiveList(slot);
    }
    {
        std::lock_guard<std::mutex> hold(netLargeTransfer.lock);
        endLargeTransfer(netLargeTransfer);
    }
    // Back to the start values; netBuiltinBindAddress keeps what was set.
    std::strcpy(localParticipantName, "SNET");
    meshSetting = 0;
    synchroAccumulator = 0.0f;
}

RuntimeRowList netBuiltinRows() { return {nullptr, 0, nullptr, 0, netContextRows, int32_t(std::size(netContextRows))}; }
