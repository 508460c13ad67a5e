// The network and web built-ins over loopback: two programs (numbers 0 and 1) of one process in a
// group, a raw socket client writing hostile frames to the host, and an HTTP server of the test on
// 127.0.0.1. Every address is 127.0.0.1 with ephemeral ports.

#include "../runtime_test_support.h"

#include "../../net/http_test_server.h"
#include "../../net/net_test_support.h"
#include "builtins/runtime/net/net_builtins.h"
#include "net/net_discovery.h"
#include "net/net_group.h"
#include "net/net_http.h"
#include "player/run/run_control.h"
#include "script/current_function.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Network byte order: the first octet is the first byte.
bool loopbackOnly(uint32_t address) {
    uint8_t first = 0;
    std::memcpy(&first, &address, 1);
    return first == 127;
}

// The host's deliveries as they arrive (kind, count, bytes carried), passed on to the built-ins.
std::mutex seenLock;
// Guarded by seenLock, as the delivery hook appends while a test body reads. Only group() installs
// the hook, so tests that open the host by themselves leave this list empty.
std::vector<std::array<int32_t, 3>> seen;
bool recordThenDeliver(const NetDelivery& d, int32_t context) {
    {
        std::lock_guard<std::mutex> hold(seenLock);
        int32_t kind = 0, count = 0;
        // Kind and count take the first eight payload bytes. A shorter payload is still recorded,
        // with both left at zero, so the number of entries matches the number of deliveries.
        if (d.length >= 8) {
            std::memcpy(&kind, d.payload, 4);
            std::memcpy(&count, d.payload + 4, 4);
        }
        seen.push_back({kind, count, d.length});
    }
    // The lock is already released here, so the built-ins do their own locking without seenLock
    // held.
    return netDeliverMessage(d, context);
}

// Builds a message body: kind at byte 0, count at 4, a 16-byte label field at 8, then the value
// from byte 24. The count is written as given and never checked against the value, which lets a
// test announce more than it carries.
std::vector<uint8_t> body(int32_t kind, int32_t count, const std::string& label, const std::vector<uint8_t>& value,
                          bool labelZero = true) {
    std::vector<uint8_t> b(24, 0);
    std::memcpy(b.data(), &kind, 4);
    std::memcpy(b.data() + 4, &count, 4);
    // At most 15 bytes are copied normally, so the zero fill leaves a terminator in byte 23. With
    // labelZero false, 16 characters fill the field and no terminator remains.
    std::memcpy(b.data() + 8, label.data(), std::min<size_t>(label.size(), labelZero ? 15 : 16));
    b.insert(b.end(), value.begin(), value.end());
    return b;
}

// Runs network rows as several programs inside one process. There is a single compiled script, and
// net() changes its session number for each call, so sender and receiver share the same globals.
// That is why the tests send from one variable and receive into another, such as iv and got.
class NetBuiltins : public RuntimeScript {
protected:
    void SetUp() override {
        // The filter and the bind address are set before any test opens a connection, so hosting
        // and joining both stay on loopback.
        netSetConnectFilter(loopbackOnly);
        netBuiltinBindAddress = loopback(1);
        {
            // The list is global and would otherwise carry entries over from an earlier test,
            // shifting the indexes that the chunk test checks.
            std::lock_guard<std::mutex> hold(seenLock);
            seen.clear();
        }
        // Several sizes matter to the tests: list[40] holds two 16-byte entries but not three,
        // small[8] cuts a large transfer, big[5000] exceeds the limit for a single text, and
        // arr[5] gives a bound that an nb of 6 passes.
        ASSERT_TRUE(compile("int iv;\nfloat fv;\nint arr[5];\nfloat farr[5];\nchar msg[64];\nchar big[5000];\n"
                            "char small[8];\nvector vec;\nint got;\nfloat gotf;\nint gotarr[5];\nfloat gotfarr[5];\n"
                            "char gotmsg[64];\nchar gotbig[5000];\nvector gotvec;\nchar ip[32];\nchar rows[64];\n"
                            "char list[40];\n",
                            "", ""));
        // Handlers are called directly and the script itself does not run, so the fixture supplies
        // the current and running function. TearDown clears both while the program still exists.
        setCurrentFunction(mainProgram->openFn);
        mainProgram->runningFn = mainProgram->openFn;
    }
    void TearDown() override {
        // The connections are reset first, while the program and the loopback settings are still
        // in place. The settings after it are process-wide and outlive the fixture, so they are
        // put back for whatever test comes next.
        netBuiltinsResetAll();
        netBuiltinBindAddress = SOCK_INADDR_ANY;
        netSetConnectFilter(nullptr);
        netSetHttpPort(80);
        netSetPartyHost("");
        mainProgram->netSession = 0;
        mainProgram->runningFn = nullptr;
        setCurrentFunction(nullptr);
        RuntimeScript::TearDown();
    }

    // A context row run by program `p` (the main program under program number p).
    int32_t net(int32_t p, const char* declaration, BuiltinArgs a = BuiltinArgs()) {
        // The row is found by its full declaration text, so a spelling that differs from the table
        // finds nothing.
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_TRUE(row && row->contextHandler) << declaration;
        // EXPECT_TRUE does not stop the function, so this return keeps a null handler from being
        // called. The value is one that no test expects, which makes the caller's comparison fail
        // too.
        if (!row || !row->contextHandler) return -12345;
        // The handler sees program p only for the length of this call. Going back to 0 afterwards
        // keeps one call's number from leaking into the next.
        mainProgram->netSession = p;
        const int32_t r = row->contextHandler(a.v, mainProgram, nullptr);
        mainProgram->netSession = 0;
        return r;
    }
    // A literal text argument.
    static BuiltinArgs& lit(BuiltinArgs& a, int k, const char* text) {
        // The length counts the terminating zero. The cast only satisfies the parameter type: the
        // bytes belong to a literal or a std::string, so the next line marks the argument read
        // only.
        a.text(k, const_cast<char*>(text), int32_t(std::strlen(text) + 1));
        a.v[k].textBorrow = TEXT_READ_ONLY;
        return a;
    }
    static BuiltinArgs args() { return BuiltinArgs(); }
    // The second argument is the name of a script variable, not its value; the row looks the
    // variable up and takes the value at the time of the call.
    int32_t send(int32_t p, const char* label, const char* variable, int32_t nb) {
        BuiltinArgs a;
        lit(a, 0, label);
        lit(a, 1, variable);
        a.i(2, nb);
        return net(p, "int netsend(char *_name,char *_var_name,int nb)", a);
    }
    int32_t recv(int32_t p, const char* label, const char* variable, bool text = false) {
        BuiltinArgs a;
        lit(a, 0, label);
        lit(a, 1, variable);
        return net(p, text ? "int netrecvStr(char *_name,char *_var_name)" : "int netrecv(char *_name,char *_var_name)", a);
    }
    static size_t received(int32_t p) {
        // Counts the records still waiting, not those that ever arrived: a successful recv()
        // removes one. A wait after some reads must therefore use the number left over plus the
        // new ones.
        std::lock_guard<std::mutex> hold(netProgramSlots[p].receiveLock);
        return netProgramSlots[p].receiveList.size();
    }
    static bool waitReceived(int32_t p, size_t n) {
        return waitUntil([&] { return received(p) >= n; });
    }
    // The host asks for port 0 and the system picks one, so the real port has to be read from the
    // connection after netserver succeeds.
    int32_t hostPort() const { return netProgramSlots[0].connection ? netProgramSlots[0].connection->port : 0; }

    // Program 0 hosts on an ephemeral port, program 1 joins it; both see two participants.
    void group() {
        ASSERT_EQ(net(0, "int netserver(int port)", args().i(0, 0)), 0);
        // Installed before program 1 joins, so that no message from the client gets past the
        // recorder.
        netProgramSlots[0].connection->deliveryHook = recordThenDeliver;
        BuiltinArgs a;
        a.i(0, hostPort());
        lit(a, 1, "127.0.0.1");
        ASSERT_EQ(net(1, "int netconnect(int port,char *name)", a), 0);
        // A successful netconnect does not yet mean that both sides have counted each other, so
        // the helper polls until both answer 2 before a test sends anything.
        ASSERT_TRUE(waitUntil([&] { return net(0, "int netnb()") == 2 && net(1, "int netnb()") == 2; }));
        EXPECT_EQ(net(1, "int netok()"), 1);
    }
};

TEST_F(NetBuiltins, LabelledValuesArriveInOrderByKind) {
    group();
    global("iv").intValue = 42;
    ASSERT_EQ(send(1, "ABCDEFGHIJKLMNO", "iv", 1), 0);  // 15 characters
    global("iv").intValue = 43;
    // Same label, new value: the first record still has to read back as 42, which shows that
    // netsend copied the value instead of referring to the variable.
    send(1, "ABCDEFGHIJKLMNO", "iv", 1);
    global("fv").floatValue = 2.5f;
    send(1, "ABCDEFGHIJKLMNO", "fv", 1);
    ASSERT_TRUE(waitReceived(0, 3));

    EXPECT_EQ(recv(0, "ABCDEFGHIJKLMNO", "gotf"), 0);  // the float, past the two ints
    EXPECT_FLOAT_EQ(globalFloat("gotf"), 2.5f);
    EXPECT_EQ(recv(0, "abcdefghijklmno", "got"), -1);  // labels compare exactly
    EXPECT_EQ(recv(0, "ABCDEFGHIJKLMNO", "got"), 0);
    EXPECT_EQ(globalInt("got"), 42);
    EXPECT_EQ(recv(0, "ABCDEFGHIJKLMNO", "got"), 0);
    EXPECT_EQ(globalInt("got"), 43);
    // Both ints were consumed by the two reads above, and the float went earlier, so nothing is
    // left under this label.
    EXPECT_EQ(recv(0, "ABCDEFGHIJKLMNO", "got"), -1);
    EXPECT_EQ(recv(0, "ABCDEFGHIJKLMNO", "nothing"), -1);
    EXPECT_EQ(recv(2, "ABCDEFGHIJKLMNO", "got"), -1);  // no connection
}

TEST_F(NetBuiltins, TextsArraysAndStructValues) {
    group();
    std::strcpy(global("msg").text, "hello");
    for (int i = 0; i < 5; ++i) {
        global("arr").intData[i] = 10 + i;
        global("farr").floatData[i] = 0.5f * float(i);
    }
    global("vec").floatData[0] = 1.0f;
    global("vec").floatData[2] = 3.0f;
    EXPECT_EQ(send(1, "t", "msg", 0), 0);
    EXPECT_EQ(send(1, "a", "arr", 5), 0);
    // Only three of the five elements go out: 0.0, 0.5 and 1.0. On the receiving side element 3
    // must stay 0.0, although the sender's is 1.5.
    EXPECT_EQ(send(1, "f", "farr", 3), 0);
    EXPECT_EQ(send(1, "v", "vec", 1), 0);
    BuiltinArgs str;
    lit(str, 0, "s");
    lit(str, 1, "msg");
    // A count of 3 sends the first three characters of "hello", while the count of 0 used for "t"
    // sends the whole text.
    str.i(2, 3);
    EXPECT_EQ(net(1, "int netsendStr(char *_name,char *_var_name,int nb)", str), 0);
    // Refused, nothing queued: nb past the array, a text of more than 2,048 bytes, text-only rows
    // with another kind.
    EXPECT_EQ(send(1, "a", "arr", 6), -1);
    std::memset(global("big").text, 'x', 2999);
    EXPECT_EQ(send(1, "b", "big", 0), -1);
    lit(str, 1, "iv");
    EXPECT_EQ(net(1, "int netsendStr(char *_name,char *_var_name,int nb)", str), -1);
    // Five sends were accepted: t, a, f, v and s. The three refused ones must add no record, which
    // the empty list at the end of the test confirms.
    ASSERT_TRUE(waitReceived(0, 5));

    EXPECT_EQ(recv(0, "t", "gotmsg"), 0);
    EXPECT_EQ(globalText("gotmsg"), "hello");
    EXPECT_EQ(recv(0, "a", "gotarr"), 0);
    EXPECT_EQ(std::vector<int32_t>(global("gotarr").intData, global("gotarr").intData + 5),
              (std::vector<int32_t>{10, 11, 12, 13, 14}));
    EXPECT_EQ(recv(0, "f", "gotfarr"), 0);
    EXPECT_FLOAT_EQ(global("gotfarr").floatData[2], 1.0f);
    EXPECT_FLOAT_EQ(global("gotfarr").floatData[3], 0.0f);
    EXPECT_EQ(recv(0, "v", "gotvec"), 0);
    EXPECT_FLOAT_EQ(global("gotvec").floatData[2], 3.0f);
    EXPECT_EQ(recv(0, "s", "gotarr", true), -1);  // not a text
    // The failed read into an int array left the record in the list, so the same label can still
    // be read into a text.
    EXPECT_EQ(recv(0, "s", "gotmsg", true), 0);
    EXPECT_EQ(globalText("gotmsg"), "hel");
    EXPECT_EQ(received(0), 0u);
}

TEST_F(NetBuiltins, LargeTransferInChunksReportedOnce) {
    group();
    ScriptVariable& big = global("big");
    // The repeating alphabet makes a lost or misplaced chunk visible, because 2,048 is not a
    // multiple of 26 and the second chunk starts at a different letter from the first.
    for (int i = 0; i < 4096; ++i) big.text[i] = char('a' + i % 26);
    BuiltinArgs a;
    a.i(0, -1).i(2, 4096);
    lit(a, 1, "big");
    ASSERT_EQ(net(1, "int netsendlarge(int to,char * _svar,int size)", a), 0);
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> hold(seenLock);
        return seen.size() >= 4;
    }));
    {
        std::lock_guard<std::mutex> hold(seenLock);
        // The 4,096 bytes travel as one 24-byte announcement, two chunks of 24 + 2,048 = 2,072
        // bytes, and a closing message whose count is 0 although it has the full chunk length.
        EXPECT_EQ(seen[0], (std::array<int32_t, 3>{7, 4096, 24}));
        EXPECT_EQ(seen[1], (std::array<int32_t, 3>{6, 2048, 2072}));
        EXPECT_EQ(seen[2], (std::array<int32_t, 3>{6, 2048, 2072}));
        EXPECT_EQ(seen[3], (std::array<int32_t, 3>{6, 0, 2072}));
    }
    EXPECT_EQ(net(0, "int netgetlargesize()"), 4096);
    // The size is handed out once per transfer, but the data stays readable afterwards, as the two
    // reads below show.
    EXPECT_EQ(net(0, "int netgetlargesize()"), -1);
    BuiltinArgs d;
    lit(d, 0, "gotbig");
    EXPECT_EQ(net(0, "int netgetlargedata(char * _svar,int size)", d), 0);
    EXPECT_EQ(std::memcmp(global("gotbig").text, big.text, 4096), 0);
    // Into a text too small: cut at its capacity.
    lit(d, 0, "small");
    // All 8 bytes of the variable are filled, leaving no terminator, so the check compares raw
    // bytes and does not treat the result as a string.
    EXPECT_EQ(net(0, "int netgetlargedata(char * _svar,int size)", d), 0);
    EXPECT_EQ(std::memcmp(global("small").text, "abcdefgh", 8), 0);
    // The size must lie within the text.
    a.i(2, 5001);
    EXPECT_EQ(net(1, "int netsendlarge(int to,char * _svar,int size)", a), -1);
}

TEST_F(NetBuiltins, HostileFramesReadAndWriteNothingOutsideTheirBytes) {
    ASSERT_EQ(net(0, "int netserver(int port)", args().i(0, 0)), 0);
    RawPeer peer;
    ASSERT_TRUE(peer.connect(hostPort(), 1));
    auto frame = [&](const std::vector<uint8_t>& b) {
        // ASSERT_TRUE returns from the enclosing function without a value, so this lambda has to
        // return void.
        ASSERT_TRUE(peer.send(frameBytes(int(b.size()), 2, "EVIL", b)));
    };
    // A marker that no frame carries, so any element written by the read of "arr" shows up.
    for (int i = 0; i < 5; ++i) global("gotarr").intData[i] = -7;
    std::vector<uint8_t> value(10);
    std::memcpy(value.data(), "0123456789", 10);
    frame(body(2, 10000, "arr", {}));                                   // 10,000 elements in 24 bytes
    frame(body(4, 5000, "txt", value));                                  // a count past the record
    frame(body(0, 1, "AAAAAAAAAAAAAAAA", {1, 0, 0, 0}, false));          // a label without its zero
    frame({1, 2, 3, 4, 5, 6, 7, 8});                                     // shorter than a header
    frame(body(7, 0x7FFFFFFF, "LARGEINIT", {}));                         // 2^31 - 1 announced
    frame(body(6, 2048, "LARGE", std::vector<uint8_t>(2048, 1)));        // no transfer open
    frame(body(7, 4096, "LARGEINIT", {}));
    frame(body(6, 2048, "LARGE", std::vector<uint8_t>(2048, 2)));
    frame(body(6, 2048, "LARGE", std::vector<uint8_t>(100, 3)));         // carries less than it says
    frame(body(0, 1, "done", {9, 0, 0, 0}));
    // No netrecv can match a label without its zero: that value is not kept.
    ASSERT_TRUE(waitReceived(0, 3));

    // Only arr, txt and done were kept. The last of them was also the last frame sent, so its
    // arrival means that the earlier frames have been handled and the checks need no further wait.
    EXPECT_EQ(recv(0, "arr", "gotarr"), 0);
    // The read succeeds but changes nothing, because the record announced 10,000 elements and
    // carried no value bytes.
    EXPECT_EQ(global("gotarr").intData[0], -7);
    EXPECT_EQ(recv(0, "txt", "gotmsg", true), 0);
    // The announced count was 5,000, yet the text ends after the 10 bytes that really came.
    EXPECT_EQ(globalText("gotmsg"), "0123456789");
    EXPECT_EQ(recv(0, "AAAAAAAAAAAAAAA", "got"), -1);
    EXPECT_EQ(recv(0, "done", "got"), 0);
    EXPECT_EQ(globalInt("got"), 9);
    // The 4,096-byte transfer had taken one full chunk when the next one claimed 2,048 bytes and
    // brought 100. That closes it, so no size is reported, the buffer is gone and the counter is
    // back at -1.
    EXPECT_EQ(net(0, "int netgetlargesize()"), -1);
    {
        std::lock_guard<std::mutex> hold(netLargeTransfer.lock);
        EXPECT_FALSE(netLargeTransfer.hasBuffer);
        EXPECT_EQ(netLargeTransfer.counter, -1);
    }

    // A chunk that would end past the announced size ends the transfer.
    frame(body(7, 3000, "LARGEINIT", {}));
    // The first chunk fits, 2,048 of 3,000. The second would end at 4,096, past the announced
    // size, and closes the transfer.
    frame(body(6, 2048, "LARGE", std::vector<uint8_t>(2048, 2)));
    frame(body(6, 2048, "LARGE", std::vector<uint8_t>(2048, 2)));
    frame(body(0, 1, "done", {8, 0, 0, 0}));
    // One record is enough, since the earlier three were read above and the list was empty again.
    ASSERT_TRUE(waitReceived(0, 1));
    EXPECT_EQ(net(0, "int netgetlargesize()"), -1);
    // Taken after the built-in has returned, so the test does not hold the transfer's lock during
    // that call.
    std::lock_guard<std::mutex> hold(netLargeTransfer.lock);
    EXPECT_FALSE(netLargeTransfer.hasBuffer);
}

// Resident memory of this process in bytes.
int64_t residentBytes() {
    // Without this file the function answers 0 for both measurements, so the growth is 0 and the
    // memory check passes without measuring anything.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    int64_t kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %lld kB", reinterpret_cast<long long*>(&kb)) == 1) break;
    std::fclose(status);
    return kb * 1024;
}

// 60,000 values under labels the script never reads, from 20 raw peers: the list keeps the newest
// 4,096 (the older ones are dropped, counted and noted once), memory stays put, and values are still
// found by label; a valid client then joins and its value arrives.
TEST_F(NetBuiltins, UnreadValuesAreBoundedAndStillFoundByLabel) {
    ASSERT_EQ(net(0, "int netserver(int port)", args().i(0, 0)), 0);
    constexpr int peers = 20, each = 3000;
    std::vector<std::unique_ptr<RawPeer>> flooders;
    for (int p = 0; p < peers; ++p) {
        flooders.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(flooders.back()->connect(hostPort(), 1));
        // One at a time: the listener's backlog is 5.
        ASSERT_TRUE(waitUntil([&] { return netProgramSlots[0].connection->linkCount.load() == p + 1; }));
    }
    // Measured after all peers are connected, so the cost of the links themselves does not count
    // as growth.
    [[maybe_unused]] const int64_t before = residentBytes();
    testing::internal::CaptureStderr();
    // Each peer's frames in one write (small writes would wait for acknowledgements), as sent to
    // the host alone (type 19): nothing is relayed.
    for (int p = 0; p < peers; ++p) {
        std::vector<uint8_t> stream;
        for (int i = 0; i < each; ++i) {
            // Labels are unique over the whole flood: round i of peer p gives i * 20 + p, so round
            // 2 of peer 5 is n45 and the last is n59999. A body is 24 header bytes and a 4-byte
            // int, hence 28.
            const std::vector<uint8_t> f =
                frameBytes(28, 19, "EVIL", body(0, 1, "n" + std::to_string(i * peers + p), {1, 0, 0, 0}));
            stream.insert(stream.end(), f.begin(), f.end());
        }
        ASSERT_TRUE(flooders[size_t(p)]->send(stream));
    }
    const auto droppedAll = [] {
        std::lock_guard<std::mutex> hold(netProgramSlots[0].receiveLock);
        // Equality holds only when all 60,000 values have arrived and everything above the limit
        // has been dropped, so this also marks the end of the flood.
        return netProgramSlots[0].receiveList.dropped() == uint64_t(peers * each) - NET_RECEIVE_RECORD_LIMIT;
    };
    ASSERT_TRUE(waitUntil(droppedAll, 30000));
    const std::string err = testing::internal::GetCapturedStderr();
    // The address sanitizer keeps freed blocks in quarantine; unbounded, the 60,000 records would
    // still take well over 100 MB there.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int64_t growthLimit = int64_t(80) << 20;
#else
    constexpr int64_t growthLimit = int64_t(20) << 20;
#endif
    EXPECT_LT(residentBytes() - before, growthLimit);
    EXPECT_EQ(received(0), NET_RECEIVE_RECORD_LIMIT);
    const std::string note = "unread received values reached their bound";
    // Fatal on purpose: if the note were absent, find would return npos, and the next line's npos
    // + 1 would wrap to 0 and search from the start.
    ASSERT_NE(err.find(note), std::string::npos) << err;
    EXPECT_EQ(err.find(note, err.find(note) + 1), std::string::npos) << "noted more than once";
    // Each peer's frames arrive in order, but the peers' links are polled in turns: a value of the
    // last round is kept, one of the first round is gone.
    EXPECT_EQ(recv(0, ("n" + std::to_string(peers * each - 1)).c_str(), "got"), 0);
    EXPECT_EQ(recv(0, "n0", "got"), -1);
    // Destroying the peers closes their sockets. The host must notice all twenty closures before
    // the ordinary client joins.
    flooders.clear();
    EXPECT_TRUE(waitUntil([] { return netProgramSlots[0].connection->linkCount.load() == 0; }))
        << netProgramSlots[0].connection->linkCount.load() << " links, "
        << netProgramSlots[0].connection->participantCount.load() << " participants";

    BuiltinArgs a;
    a.i(0, hostPort());
    lit(a, 1, "127.0.0.1");
    ASSERT_EQ(net(1, "int netconnect(int port,char *name)", a), 0);
    global("iv").intValue = 77;
    ASSERT_EQ(send(1, "after", "iv", 1), 0);
    // The list is already near its limit, so its length would say little about a new arrival. The
    // wait polls with recv itself, which consumes the record on its first success and then stops.
    ASSERT_TRUE(waitUntil([&] { return recv(0, "after", "got") == 0; }));
    EXPECT_EQ(globalInt("got"), 77);
}

TEST_F(NetBuiltins, ConnectingToAClosedPortFailsWithinTheBound) {
    // Hosting briefly and closing yields a port number that was just valid and now has no
    // listener.
    ASSERT_EQ(net(2, "int netserver(int port)", args().i(0, 0)), 0);
    const int32_t port = netProgramSlots[2].connection->port;
    net(2, "int netclose()");
    BuiltinArgs a;
    a.i(0, port);
    lit(a, 1, "127.0.0.1");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(net(3, "int netconnect(int port,char *name)", a), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(net(3, "int netok()"), 0);
    EXPECT_EQ(netProgramSlots[3].active, 0);
    EXPECT_EQ(net(3, "int netcheck()"), -1);
    EXPECT_EQ(net(3, "int netwait()"), 0);
    EXPECT_EQ(net(3, "int netnb()"), 0);
    EXPECT_EQ(send(3, "x", "iv", 1), 0);  // no connection: nothing sent
}

TEST_F(NetBuiltins, SettingsNamesAndTheFrameAccumulator) {
    BuiltinArgs name;
    lit(name, 0, "Bob");
    EXPECT_EQ(net(0, "int netname(char * name)", name), 0);
    // Setting a name before there is a connection succeeds but changes nothing; the same call
    // takes effect after group().
    EXPECT_STREQ(localParticipantName, "SNET");  // no connection yet
    for (const auto& [value, want] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {0, 0}, {-1, 0}}) {
        net(0, "int netprotocol(int client)", args().i(0, value));
        EXPECT_EQ(meshSetting, want) << value;
    }
    group();
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> hold(netProgramSlots[0].connection->receiveLock);
        return std::string(netProgramSlots[0].connection->participantNames[1].name) == "SNET";
    }));
    EXPECT_EQ(net(0, "int netname(char * name)", name), 0);
    EXPECT_STREQ(localParticipantName, "Bob");
    BuiltinArgs ip;
    ip.i(0, 1);
    lit(ip, 1, "ip");
    EXPECT_EQ(net(0, "int netipstr(int n,char * _var)", ip), 1);
    EXPECT_EQ(globalText("ip"), "127.0.0.1");
    ip.i(0, 64);
    EXPECT_EQ(net(0, "int netipstr(int n,char * _var)", ip), -1);

    struct Case {
        float dt;
        std::vector<int32_t> want;
    };
    for (const Case& c : {Case{1.0f, {0, 1, 1, 1}}, Case{0.5f, {0, 0, 1, 0, 1, 0}}}) {
        // Cleared for each case, so that a remainder from the first does not shift the second.
        synchroAccumulator = 0.0f;
        timeDt() = c.dt;
        std::vector<int32_t> got;
        // The expected rows fit a total tested before dt is added. With 0.5 it stands at 0, 0.5,
        // 1.0, then drops by 1 and stands at 0.5, 1.0, 0.5, which answers 0, 0, 1, 0, 1, 0.
        for (size_t i = 0; i < c.want.size(); ++i) got.push_back(net(0, "int netsynchro()"));
        EXPECT_EQ(got, c.want) << c.dt;
    }
    timeDt() = 1.0f;
    EXPECT_EQ(net(1, "int netclose()"), 0);
    EXPECT_EQ(net(1, "int netok()"), 0);
}

TEST_F(NetBuiltins, DiscoveryListsFitTheirVariable) {
    // Two hosts known to the listening record: a 40-byte text takes two whole entries.
    netListeningDiscovery.hostCount = 0;
    std::strcpy(netListeningDiscovery.hostAddresses[0], "127.0.0.5");
    std::strcpy(netListeningDiscovery.hostAddresses[1], "127.0.0.6");
    std::strcpy(netListeningDiscovery.hostAddresses[2], "127.0.0.7");
    // The count goes up last, after the addresses it covers have been written.
    netListeningDiscovery.hostCount = 3;
    BuiltinArgs a;
    lit(a, 0, "list");
    // The answer is the number of known hosts, 3, even though 40 / 16 leaves room for two. The
    // byte at 32 must stay zero, so the third entry is not written in part.
    EXPECT_EQ(net(5, "int netbroadcastgetlist(char * strlist)", a), 3);
    EXPECT_EQ(globalElement("list", 16, 1), "127.0.0.6");
    EXPECT_EQ(global("list").text[32], 0);
    lit(a, 0, "nothing");
    EXPECT_EQ(net(5, "int netbroadcastgetlistnames(char * strlist)", a), -1);
    // The discovery record is global, so the made-up hosts are removed again.
    netListeningDiscovery.hostCount = 0;
    std::memset(netListeningDiscovery.hostAddresses, 0, sizeof netListeningDiscovery.hostAddresses);

    char mask[32] = {};
    BuiltinArgs m;
    m.text(0, mask, 32);
    char ipText[32] = {};
    BuiltinArgs i;
    i.text(0, ipText, 32);
    net(0, "int netIP(char *ipstr)", i);
    EXPECT_STREQ(ipText, "127.0.0.1");
    net(0, "int netmask(char * mask)", m);
    // The mask depends on the machine that runs the test, so only its presence is checked.
    EXPECT_STRNE(mask, "");
}

// ---- Web ----

class WebBuiltins : public NetBuiltins {
protected:
    int32_t web(const char* declaration, BuiltinArgs a) { return callRuntimeInt(declaration, a); }
};

TEST_F(WebBuiltins, DownloadsGiveExactlyTheBody) {
    {
        // The s suffix builds a std::string with its full length, keeping the zero inside the
        // body; a plain literal would end at "ab" and never send the five announced bytes.
        HttpServer server({"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nab\0de"s});
        BuiltinArgs a;
        lit(a, 0, "127.0.0.1");
        lit(a, 1, "file.bin");
        lit(a, 2, "msg");
        EXPECT_EQ(net(0, "int downloadWEBFile(char *website,char *filename,char *svar)", a), 5);
        EXPECT_EQ(global("msg").count, 5);
        EXPECT_EQ(std::string(global("msg").text, 5), std::string("ab\0de", 5));
        EXPECT_NE(server.request().find("GET http://127.0.0.1/file.bin HTTP/1.0"), std::string::npos);
    }
    {
        HttpServer server({"HTTP/1.0 200 OK\r\n\r\nno length"});
        BuiltinArgs a;
        lit(a, 0, "127.0.0.1");
        lit(a, 1, "file.bin");
        lit(a, 2, "msg");
        EXPECT_EQ(net(0, "int downloadWEBFile(char *website,char *filename,char *svar)", a), -1);
        // A reply without Content-Length is refused, and the variable loses the storage it had
        // instead of keeping the previous download.
        EXPECT_EQ(global("msg").text, nullptr);
    }
    BuiltinArgs a;
    lit(a, 0, "127.0.0.1");
    lit(a, 1, "f");
    lit(a, 2, "iv");
    EXPECT_EQ(net(0, "int downloadWEBFile(char *website,char *filename,char *svar)", a), -1);  // not a text
}

TEST_F(WebBuiltins, RequestRowsFollowTheKeyLine) {
    HttpServer server({"HTTP/1.0 200 OK\r\n\r\nintro\nKEY\nfirst\nKEY\nlast\n"});
    BuiltinArgs a;
    lit(a, 0, "127.0.0.1");
    lit(a, 1, "page.php");
    lit(a, 2, "a=1");
    lit(a, 3, "KEY");
    lit(a, 4, "rows");
    a.i(5, 16);
    // Rows start after the first KEY line, so "intro" is skipped and the second KEY counts as
    // ordinary text. Row n lies at byte n * 16 of the variable.
    EXPECT_EQ(web("int webRequest(char * server,char * php,char * query,char * skey,char * str,int sizeline)", a), 3);
    EXPECT_EQ(globalElement("rows", 16, 0), "first");
    EXPECT_EQ(globalElement("rows", 16, 1), "KEY");
    EXPECT_EQ(globalElement("rows", 16, 2), "last");
    EXPECT_NE(server.request().find("GET http://127.0.0.1/page.php?a=1 HTTP/1.0"), std::string::npos);
}

TEST_F(WebBuiltins, BasicRequestsAreSentAsWrittenAndSizeline1GivesEmptyRows) {
    const std::string request = "GET /x HTTP/1.0\r\nX: y\r\n\r\n";
    HttpServer server({"HTTP/1.0 200 OK\r\n\r\nKEY\nabc\ndef\n"});
    BuiltinArgs a;
    lit(a, 0, "127.0.0.1");
    lit(a, 1, request.c_str());
    lit(a, 2, "KEY");
    lit(a, 3, "rows");
    a.i(4, 1);
    // Filled with a visible character first, so the empty rows found below must have been written
    // by the call.
    std::memset(global("rows").text, 'z', 4);
    // A row size of 1 has room for the terminator alone. Both lines, abc and def, are still
    // counted.
    EXPECT_EQ(web("int webRequestBasic(char * server,char * msg,char * skey,char * str,int sizeline)", a), 2);
    EXPECT_EQ(globalElement("rows", 1, 0), "");
    EXPECT_EQ(globalElement("rows", 1, 1), "");
    EXPECT_EQ(server.request(), request);
}

TEST_F(WebBuiltins, RefusedRequestsSendNothing) {
    // Opened before any request, so that a connection made by one of the refused rows would be
    // noticed by reached() further down.
    IdlePort idle;
    // No service host: the party rows answer -1.
    BuiltinArgs party;
    lit(party, 0, "me");
    lit(party, 1, "rows");
    party.i(2, 16);
    EXPECT_EQ(web("int webRegisterJoin(char * username,char * str,int sizeline)", party), -1);
    EXPECT_EQ(web("int webRegisterCreate(char * username,char * str,int sizeline)", party), -1);
    EXPECT_EQ(web("int webUnregister(char * username,char * str,int sizeline)", party), -1);
    BuiltinArgs update;
    lit(update, 0, "rows");
    update.i(1, 16);
    EXPECT_EQ(web("int webUpdateInfo(char * str,int sizeline)", update), -1);
    // A CR, LF or blank in a request part.
    for (const char* query : {"a=1\r\nX: y", "a=1\n", "a b"}) {
        BuiltinArgs a;
        lit(a, 0, "127.0.0.1");
        lit(a, 1, "page.php");
        lit(a, 2, query);
        lit(a, 3, "KEY");
        lit(a, 4, "rows");
        a.i(5, 16);
        EXPECT_EQ(web("int webRequest(char * server,char * php,char * query,char * skey,char * str,int sizeline)", a), -1);
    }
    BuiltinArgs basic;
    lit(basic, 0, "127.0.0.1 x");
    lit(basic, 1, "GET / HTTP/1.0\r\n\r\n");
    lit(basic, 2, "KEY");
    lit(basic, 3, "rows");
    basic.i(4, 16);
    EXPECT_EQ(web("int webRequestBasic(char * server,char * msg,char * skey,char * str,int sizeline)", basic), -1);
    EXPECT_FALSE(idle.reached());

    // With a service host, the join's rows and the stored public address.
    netSetPartyHost("127.0.0.1");
    {
        // The line after the key is the public address, which is stored and not returned as a row.
        // That leaves host1 as the only row, hence the answer 1.
        HttpServer server({"HTTP/1.0 200 OK\r\n\r\nQUENMARL\n10.1.2.3\nhost1\n"});
        EXPECT_EQ(web("int webRegisterJoin(char * username,char * str,int sizeline)", party), 1);
        EXPECT_NE(server.request().find("NAME=me"), std::string::npos);
    }
    EXPECT_EQ(globalElement("rows", 16, 0), "host1");
    BuiltinArgs pub;
    lit(pub, 0, "ip");
    EXPECT_EQ(web("int webPublicIP(char * namevar)", pub), 0);
    EXPECT_EQ(globalText("ip"), "10.1.2.3");
    {
        HttpServer server({"HTTP/1.0 500 Whatever\r\n\r\n"});
        // A host that answers with an error and no rows gives 0, unlike the -1 for having no
        // service host at all.
        EXPECT_EQ(web("int webUnregister(char * username,char * str,int sizeline)", party), 0);
    }
}

}  // namespace
