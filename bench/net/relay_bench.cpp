// 5,000 data messages of 64 and of 1,024 bytes from client A to client B of one group, relayed by the
// host (A's type 2 becomes the host's type 19 to B), against the same messages sent directly over one
// loopback link (a host's send-to-id to its only client). Both go through the connection threads and
// the group protocol's delivery; the program prints the relayed figure as a ratio of the direct one.

#include "net/net_group.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>
#include "ratio_reporter.h"

namespace {

// countDelivery wakes the waiter when its counter equals this number exactly, and run queues the
// same number per iteration, so both have to use this constant.
constexpr int MESSAGE_COUNT = 5000;
constexpr int WAIT_SECONDS = 300;
constexpr int32_t RECEIVER = 99; // the context of the participant that counts deliveries

std::mutex arrivedMutex;
std::condition_variable arrivedChanged;
// Guarded by arrivedMutex: run sets it to zero before each burst, countDelivery raises it, and the
// wait in run reads it.
int arrived = 0;

// The hook sits on the host and the clients alike, and the context tells them apart. Without that
// test, a message delivered at the host on its way to B could be counted as well as its arrival at
// B.
bool countDelivery(const NetDelivery&, int32_t context)
{
    if (context == RECEIVER) {
        std::lock_guard<std::mutex> hold(arrivedMutex);
        // Notifying only at the full count wakes the waiter once per burst, not once per message.
        if (++arrived == MESSAGE_COUNT) {
            arrivedChanged.notify_all();
        }
    }
    return true;
}

uint32_t loopback(int k)
{
    char text[32];
    std::snprintf(text, sizeof(text), "127.0.0.%d", k);
    return sockInetAddr(text);
}

// Polls once a millisecond and gives up after 10 seconds. The condition is a plain function
// pointer, so a lambda passed here cannot capture anything.
bool waitFor(const NetConnection& conn, bool (*done)(const NetConnection&))
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done(conn)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A host on 127.0.0.k and `clients` clients on the addresses after it, each with its id.
struct Group {
    NetConnection host;
    NetConnection clients[2];
    // Stays false on each early return of the constructor, so callers test it before they use the
    // group.
    bool ready = false;

    Group(int k, int clientCount)
    {
        netResetConnection(host);
        host.port = 0;
        host.listenAddress = loopback(k);
        host.deliveryHook = countDelivery;
        // Neither 0 nor 1 equals RECEIVER, so deliveries at the host are not counted.
        host.context = clientCount == 1 ? 0 : 1;
        if (!netOpenConnection(host, nullptr)) {
            return;
        }
        char hostText[32];
        std::snprintf(hostText, sizeof(hostText), "127.0.0.%d", k);
        for (int c = 0; c < clientCount; ++c) {
            NetConnection& client = clients[c];
            netResetConnection(client);
            // Read after the host has opened, because the host itself was given port 0.
            client.port = host.port;
            client.sourceAddress = loopback(k + 1 + c);
            client.deliveryHook = countDelivery;
            // The last client counts: with two clients the contexts are 0 and 99, with one client
            // it is 99.
            client.context = c == clientCount - 1 ? RECEIVER : 0;
            // Clients join one at a time; the next one opens only after this one has its id.
            if (!netOpenConnection(client, hostText) ||
                !waitFor(client, [](const NetConnection& conn) { return conn.hasId.load(); })) {
                return;
            }
        }
        ready = true;
    }
    ~Group()
    {
        for (NetConnection& client : clients) {
            netStopConnection(client);
        }
        netStopConnection(host);
    }
};

// One iteration queues a whole burst and waits until the receiver has it, so the time covers
// queueing and delivery. The target is used only on the direct path.
void run(benchmark::State& state, NetConnection& sender, bool relayed, int target)
{
    const std::vector<uint8_t> payload(size_t(state.range(0)), 0x5A);
    const uint8_t name[8] = {'b', 'e', 'n', 'c', 'h'};
    for (auto _ : state) {
        {
            // The previous iteration has already waited for its full burst, so the reset does not
            // cut into messages still being counted.
            std::lock_guard<std::mutex> hold(arrivedMutex);
            arrived = 0;
        }
        for (int i = 0; i < MESSAGE_COUNT; ++i) {
            if (relayed) {
                netQueueSendAll(sender, payload.data(), name, int(payload.size()));
            } else {
                netQueueSendTo(sender, target, payload.data(), name, int(payload.size()));
            }
        }
        std::unique_lock<std::mutex> hold(arrivedMutex);
        // The predicate is checked before sleeping, so a burst that completes before this line is
        // not missed.
        if (!arrivedChanged.wait_for(hold, std::chrono::seconds(WAIT_SECONDS), [] { return arrived >= MESSAGE_COUNT; })) {
            state.SkipWithError("messages did not arrive");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * MESSAGE_COUNT);
}

void relayedData(benchmark::State& state)
{
    Group group(1, 2);
    if (!group.ready) {
        state.SkipWithError("loopback group did not form");
        return;
    }
    run(state, group.clients[0], true, 0);
}
// Wall time is needed because much of the work is done on other threads while this one waits. It
// also adds the /real_time suffix that main looks up.
BENCHMARK(relayedData)->Arg(64)->Arg(1024)->UseRealTime()->Unit(benchmark::kMillisecond);

void directData(benchmark::State& state)
{
    Group group(4, 1);
    // The client having its id does not show that the host's link entry is filled in, so the host
    // side is awaited too. The id 1 checked here is the target passed to run.
    if (!group.ready || !waitFor(group.host, [](const NetConnection& conn) { return conn.links[0].remoteId == 1; })) {
        state.SkipWithError("loopback pair did not form");
        return;
    }
    run(state, group.host, false, 1);
}
BENCHMARK(directData)->Arg(64)->Arg(1024)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    netSetLocalAddressProvider([](char* buffer, size_t size) { std::snprintf(buffer, size, "127.0.0.1"); });
    // Accepts just addresses whose first byte is 127, which covers the loopback addresses both
    // groups use.
    netSetConnectFilter([](uint32_t address) {
        uint8_t bytes[4];
        sockAddressBytes(address, bytes);
        return bytes[0] == 127;
    });
    netInstallGroupProtocol();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("5,000 data messages of 64 bytes", "relayed by the host / direct link",
                        "relayedData/64/real_time", "directData/64/real_time");
    reporter.printRatio("5,000 data messages of 1,024 bytes", "relayed by the host / direct link",
                        "relayedData/1024/real_time", "directData/1024/real_time");
    benchmark::Shutdown();
    return 0;
}
