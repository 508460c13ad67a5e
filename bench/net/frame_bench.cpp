// 10,000 frames of 64 and of 4,096 bytes from a host to a client over loopback: through the send
// queue, the connection threads and the receive queue, against the same frames through a plain
// blocking send and receive loop. After the runs the program prints the connection's figure as a
// ratio of the plain loop's from the same run.

#include "net/net_connection.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>
#include "ratio_reporter.h"

namespace {

constexpr int FRAME_COUNT = 10000;
// Serves both as the index of the handler in netProtocolHooks and as the type byte in the blocking
// loop's header.
constexpr int FRAME_TYPE = 13;
constexpr int WAIT_SECONDS = 300;

// Guards arrived, which the frame handler raises while the benchmark resets it and waits on it.
std::mutex arrivedMutex;
std::condition_variable arrivedChanged;
int arrived = 0;

bool countFrame(NetConnection&, NetMessage&)
{
    std::lock_guard<std::mutex> hold(arrivedMutex);
    // Notifies once, on the last frame, rather than waking the waiting benchmark 10,000 times.
    if (++arrived == FRAME_COUNT) {
        arrivedChanged.notify_all();
    }
    return true;
}

uint32_t loopback(int k)
{
    char text[32];
    std::snprintf(text, sizeof(text), "127.0.0.%d", k);
    return sockInetAddr(text);
}

// A host on 127.0.0.1 and its client on 127.0.0.2, opened once for every run.
struct Pair {
    // ready stays false if either side fails to open or the link does not come up;
    // connectionFrames checks it before it touches the queues.
    NetConnection host;
    NetConnection client;
    bool ready = false;

    Pair()
    {
        netSetLocalAddressProvider([](char* buffer, size_t size) { std::snprintf(buffer, size, "127.0.0.1"); });
        // Registered before either side opens, so the handler is in place for the first frame.
        netProtocolHooks.handlers[FRAME_TYPE] = countFrame;
        netResetConnection(host);
        // Port 0 asks the system for a free port. The client takes its port from host.port, so the
        // host must be open first.
        host.port = 0;
        host.listenAddress = loopback(1);
        netResetConnection(client);
        if (!netOpenConnection(host, nullptr)) {
            return;
        }
        client.port = host.port;
        client.sourceAddress = loopback(2);
        if (!netOpenConnection(client, "127.0.0.1")) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The client's open can return before the host has counted the link, so this polls every
        // millisecond for up to ten seconds.
        while (host.linkCount.load() < 1 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ready = host.linkCount.load() == 1;
    }
};

Pair& pair()
{
    static Pair opened;
    return opened;
}

void connectionFrames(benchmark::State& state)
{
    Pair& p = pair();
    if (!p.ready) {
        state.SkipWithError("loopback host and client did not connect");
        return;
    }
    const std::vector<uint8_t> payload(size_t(state.range(0)), 0x5A);
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> hold(arrivedMutex);
            arrived = 0;
        }
        {
            // One hold of the lock covers the whole batch, so another holder of sendLock never
            // sees a message without its type and payload. The block ends before the wait below;
            // waiting with the lock held would keep out any thread that needs it to send.
            std::lock_guard<std::mutex> hold(p.host.sendLock);
            for (int i = 0; i < FRAME_COUNT; ++i) {
                NetMessage* message = netQueueAppend(p.host.sendQueue);
                message->type = FRAME_TYPE;
                netMessageSetPayload(*message, payload.data(), int(payload.size()));
            }
        }
        std::unique_lock<std::mutex> hold(arrivedMutex);
        // The predicate is checked under the mutex before sleeping, so a batch that has already
        // arrived is not missed. The time limit turns a lost frame into a reported error instead
        // of a hang.
        if (!arrivedChanged.wait_for(hold, std::chrono::seconds(WAIT_SECONDS), [] { return arrived >= FRAME_COUNT; })) {
            state.SkipWithError("frames did not arrive");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * FRAME_COUNT);
}
// Real time is used because other threads do much of the work, which the calling thread's
// processor time would not show.
BENCHMARK(connectionFrames)->Arg(64)->Arg(4096)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// TCP is a byte stream, so one receive may return only part of a frame: 4,096 bytes may come as
// 1,460, 1,460 and 1,176. Returns false when the peer closes or an error occurs before length
// bytes are in.
bool receiveAll(SockHandle socket, uint8_t* into, int length)
{
    for (int got = 0; got < length;) {
        const int part = sockReceive(socket, into + got, length - got);
        if (part <= 0) {
            return false;
        }
        got += part;
    }
    return true;
}

void blockingFrames(benchmark::State& state)
{
    const int length = int(state.range(0));
    SockHandle listener = sockOpenTcp();
    SockAddress address;
    address.address = loopback(1);
    // sockBoundAddress writes the address actually bound back into address, which the connect
    // below then uses.
    if (!sockBind(listener, address) || !sockListen(listener, 1) || !sockBoundAddress(listener, &address)) {
        sockClose(listener);
        state.SkipWithError("no loopback listener");
        return;
    }
    SockHandle sender = sockOpenTcp();
    sockSetNoDelay(sender);
    // Connecting before accepting works on one thread because the system completes the handshake
    // from the listener's backlog.
    const bool connected = sockConnect(sender, address, 5000);
    SockHandle receiver = connected ? sockAccept(listener, nullptr) : 0;
    sockClose(listener);
    if (!receiver) {
        sockClose(sender);
        state.SkipWithError("loopback connect failed");
        return;
    }
    sockSetNoDelay(receiver);
    std::vector<uint8_t> frame(size_t(12 + length), 0x5A);
    // The payload length goes low byte first into bytes 0 and 1 of the 12-byte header: 64 gives 64
    // and 0, 4,096 gives 0 and 16. Two bytes limit a payload to 65,535.
    frame[0] = uint8_t(length);
    frame[1] = uint8_t(length >> 8);
    frame[2] = FRAME_TYPE;
    frame[3] = 0;
    std::vector<uint8_t> in(frame.size());
    for (auto _ : state) {
        // Sending needs its own thread: 10,000 frames of 4,108 bytes are about 41 MB, and a
        // blocking send stalls once the socket buffers are full and nobody reads.
        std::thread writer([&] {
            for (int i = 0; i < FRAME_COUNT; ++i) {
                if (sockSend(sender, frame.data(), int(frame.size())) != int(frame.size())) {
                    return;
                }
            }
        });
        int count = 0;
        while (count < FRAME_COUNT && receiveAll(receiver, in.data(), 12) &&
               receiveAll(receiver, in.data() + 12, in[0] | (in[1] << 8))) {
            ++count;
        }
        writer.join();
        if (count < FRAME_COUNT) {
            state.SkipWithError("frames did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * FRAME_COUNT);
    sockClose(sender);
    sockClose(receiver);
}
BENCHMARK(blockingFrames)->Arg(64)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered ones in full; the library appends the argument, the
    // fixed iteration count and real_time to the function name.
    reporter.printRatio("10,000 frames of 64 bytes", "connection / blocking loop", "connectionFrames/64/iterations:1/real_time",
                        "blockingFrames/64/real_time");
    reporter.printRatio("10,000 frames of 4,096 bytes", "connection / blocking loop",
                        "connectionFrames/4096/iterations:1/real_time", "blockingFrames/4096/real_time");
    netStopConnection(pair().client);
    netStopConnection(pair().host);
    benchmark::Shutdown();
    return 0;
}
