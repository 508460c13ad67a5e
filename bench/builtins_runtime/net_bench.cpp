// The network built-ins' cost on loopback: 10,000 int round trips between two programs of one
// process (program 1 sends under a label, program 0 takes each with netrecv and sends it back,
// program 1 takes the echoes; sends are not made to wait for the echoes, so the connection threads'
// passes carry many frames) against 10,000 send/receive round trips of the same frame size (12-byte
// frame header and a 28-byte body) on a plain loopback socket pair. Every address is 127.0.0.1.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include "../../tests/host/builtin_call_args.h"
#include "apps/player_setup.h"
#include "builtins/runtime/net/net_builtins.h"
#include "host/main_program.h"
#include "net/net_connection.h"
#include "platform/sockets/sockets.h"
#include "script/current_function.h"
#include "script/script_program.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One compiled main program plays both ends of the built-in test: row() sets netSession before
// every call to choose which program is acting. grouped() sets up the host and the client once,
// and builtinRoundTrips then sends a whole batch and pumps both ends until every echo is back.
// socketRoundTrips does its trips strictly one after another on a single thread. Both count
// ROUND_TRIPS items a round and are timed by the wall clock, as the built-in side also waits on
// connection threads.
constexpr int32_t ROUND_TRIPS = 10000;
constexpr int FRAME_BYTES = 12 + 28;

// Remembers each row found, so the timed loops don't search the table on every call. The cache
// compares pointers, not characters, so declarations must be string literals or other text that
// stays in place; equal text at another address just adds a second entry.
int32_t row(int32_t program, const char* declaration, BuiltinArgs& a) {
    static std::vector<std::pair<const char*, const BuiltinRow*>> known;
    const BuiltinRow* found = nullptr;
    for (const auto& [text, r] : known)
        if (text == declaration) found = r;
    if (!found) {
        found = builtinRowOf(declaration);
        known.emplace_back(declaration, found);
    }
    mainProgram->netSession = program;
    return found->contextHandler(a.v, mainProgram, nullptr);
}

// The cast only fits the parameter type: a literal must not be written to, so use this for
// arguments the built-in reads. The count includes the terminating zero, 5 for "ping".
BuiltinArgs& literal(BuiltinArgs& a, int k, const char* text) {
    return a.text(k, const_cast<char*>(text), int32_t(std::strlen(text) + 1));
}

// Program 0 hosts on 127.0.0.1 (an ephemeral port), program 1 joins it.
bool grouped() {
    static const bool done = [] {
        if (!playerStaticSetup()) return false;
        // The address provider and the bind address are set before netserver runs, which keeps the
        // group on loopback.
        netSetLocalAddressProvider([](char* buffer, size_t size) { std::snprintf(buffer, size, "127.0.0.1"); });
        netBuiltinBindAddress = sockInetAddr("127.0.0.1");
        mainProgramText = "int out;\nint back;\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) return false;
        setCurrentFunction(mainProgram->openFn);
        mainProgram->runningFn = mainProgram->openFn;
        BuiltinArgs host;
        host.i(0, 0);
        if (row(0, "int netserver(int port)", host) != 0) return false;
        BuiltinArgs join;
        // Port 0 let the system choose, so the real port is read from the host's connection.
        join.i(0, netProgramSlots[0].connection->port);
        literal(join, 1, "127.0.0.1");
        if (row(1, "int netconnect(int port,char *name)", join) != 0) return false;
        BuiltinArgs none;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The join is complete only when the host counts both members, so its count is polled
        // every millisecond for up to 10 seconds.
        while (row(0, "int netnb()", none) < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return row(0, "int netnb()", none) == 2;
    }();
    return done;
}

void builtinRoundTrips(benchmark::State& state) {
    if (!grouped()) return state.SkipWithError("no group on loopback");
    BuiltinArgs out, back;
    // "ping" and "pong" are labels that keep the two directions apart; "out" and "back" name the
    // script globals. The same arguments serve netsend and netrecv, which has no third parameter.
    literal(out, 0, "ping");
    literal(out, 1, "out");
    out.i(2, 1);
    literal(back, 0, "pong");
    literal(back, 1, "back");
    back.i(2, 1);
    for (auto _ : state) {
        int32_t echoed = 0, returned = 0;
        for (int32_t i = 0; i < ROUND_TRIPS; ++i) row(1, "int netsend(char *_name,char *_var_name,int nb)", out);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (returned < ROUND_TRIPS && std::chrono::steady_clock::now() < deadline) {
            // A result of 0 means a message was taken, so each inner loop runs until nothing is
            // waiting. Program 0 answers every message at once, and program 1 then collects the
            // echoes that have arrived.
            while (row(0, "int netrecv(char *_name,char *_var_name)", out) == 0) {
                row(0, "int netsend(char *_name,char *_var_name,int nb)", back);
                ++echoed;
            }
            while (row(1, "int netrecv(char *_name,char *_var_name)", back) == 0) ++returned;
            // Gives the connection threads time to move frames, instead of spinning on empty
            // queues.
            if (returned < ROUND_TRIPS) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (returned != ROUND_TRIPS) return state.SkipWithError("round trips lost");
        benchmark::DoNotOptimize(echoed);
    }
    state.SetItemsProcessed(state.iterations() * ROUND_TRIPS);
}

// TCP keeps no frame boundaries, so one receive may return part of a frame: if 28 of 40 bytes come
// first, the next call asks for 12 at into + 28. Zero or a negative result ends the read with
// false.
bool readAll(SockHandle s, char* into, int n) {
    int got = 0;
    while (got < n) {
        const int r = sockReceive(s, into + got, n - got);
        if (r <= 0) return false;
        got += r;
    }
    return true;
}

void socketRoundTrips(benchmark::State& state) {
    SockHandle listener = sockOpenTcp();
    SockAddress address;
    address.address = sockInetAddr("127.0.0.1");
    // sockBoundAddress writes the port actually bound into address, which the connect below needs.
    if (!sockBind(listener, address) || !sockListen(listener, 1) || !sockBoundAddress(listener, &address))
        return state.SkipWithError("no listener on loopback");
    SockHandle a = sockOpenTcp();
    // Connecting before accepting works on one thread because the listener's backlog completes the
    // handshake.
    if (!sockConnect(a, address, 5000)) return state.SkipWithError("no connection on loopback");
    SockHandle b = sockAccept(listener, nullptr);
    // Without this, small frames could be held back to be merged, and the test would time that
    // delay.
    sockSetNoDelay(a);
    sockSetNoDelay(b);
    char frame[FRAME_BYTES] = {};
    char got[FRAME_BYTES];
    for (auto _ : state) {
        for (int32_t i = 0; i < ROUND_TRIPS; ++i) {
            sockSend(a, frame, FRAME_BYTES);
            readAll(b, got, FRAME_BYTES);
            sockSend(b, got, FRAME_BYTES);
            readAll(a, got, FRAME_BYTES);
        }
    }
    state.SetItemsProcessed(state.iterations() * ROUND_TRIPS);
    sockClose(a);
    sockClose(b);
    sockClose(listener);
}

BENCHMARK(builtinRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(socketRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = runRatioBenchmarks(
        argc, argv, false,
        {{"10,000 int round trips on loopback", "netsend/netrecv / send/recv", "builtinRoundTrips", "socketRoundTrips"}});
    // The client leaves first, so the host's leaving hands the group to no one.
    if (mainProgram) {
        // mainProgram is null if the built-in benchmark was filtered out; row() writes to it,
        // hence the check.
        BuiltinArgs none;
        row(1, "int netclose()", none);
    }
    netBuiltinsResetAll();
    return status;
}
