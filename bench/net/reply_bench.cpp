// netParseReplyLines over a 64 KB reply of 2,000 rows into a text variable, against splitting the
// same text at CR and LF with memchr and copying the rows into the same storage. After the runs the
// program prints the parser's figure as a ratio of the plain split's from the same run.

#include "net/net_http.h"
#include "net/net_reply_target.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "ratio_reporter.h"

namespace {

constexpr int ROWS = 2000;
constexpr int WIDTH = 32;

std::string replyText()
{
    std::string text = "HTTP/1.0 200 OK\r\n\r\nQUENMARL\r\n203.0.113.5\r\n";
    const std::string pad(16, 'x');
    for (int i = 0; i < ROWS; ++i) {
        text += "player-" + std::to_string(i) + " 10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250) +
                " " + pad + "\r\n";
    }
    return text.substr(0, NET_HTTP_BLOCK - 1);
}

const std::string reply = replyText();
std::vector<char> storage(size_t(ROWS + 2) * WIDTH);

void parseReplyLines(benchmark::State& state)
{
    NetReplyTarget target("rows", storage.data(), int32_t(storage.size()));
    std::memset(netReplyBuffer(), 0, NET_HTTP_BLOCK);
    std::memcpy(netReplyBuffer(), reply.data(), reply.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(netParseReplyLines(NET_PARTY_MARKER, "rows", WIDTH));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(parseReplyLines)->Unit(benchmark::kMicrosecond);

void memchrSplit(benchmark::State& state)
{
    for (auto _ : state) {
        const char* at = reply.data();
        const char* end = at + reply.size();
        int rows = 0;
        while (at < end) {
            const char* cr = static_cast<const char*>(std::memchr(at, '\r', size_t(end - at)));
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            const char* stop = std::min(cr ? cr : end, lf ? lf : end);
            const size_t n = std::min<size_t>(size_t(stop - at), WIDTH - 1);
            if (stop > at && size_t(rows + 1) * WIDTH <= storage.size()) {
                std::memcpy(storage.data() + rows * WIDTH, at, n);
                storage[size_t(rows) * WIDTH + n] = 0;
                ++rows;
            }
            at = stop + (stop < end ? 1 : 0);
        }
        benchmark::DoNotOptimize(rows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memchrSplit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, false,
                              {{"64 KB reply of 2,000 rows", "netParseReplyLines / memchr split and copy",
                                "parseReplyLines", "memchrSplit"}});
}
