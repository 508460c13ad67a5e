// The command queue and the marching-squares relief against their cores: RedUvizuzAdd of a 512-line
// text against a plain split of the same text at its line feeds, and newMarching's trace with the
// relief pass (option 1) on a 512 x 512 image against the trace alone.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "physics/physics2d/marching_squares.h"
#include "reduvizuz/queue.h"
#include "reduvizuz/surfaces/marching_builtins.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Times the queue's text intake and the relief trace, each beside a simpler routine given the same
// input, and passes the pairs of run names to runRatioBenchmarks. The text and the picture are
// built once, on first use, and only read afterwards. The queue and marchingOption are global:
// queueAdd cleans the queue before each fill, and relief sets the option back to 0 when it ends.
const std::string& text()
{
    static const std::string t = [] {
        std::string s;
        for (int32_t i = 0; i < RZ_QUEUE_LINES; ++i)
            s += "  ROTATE " + std::to_string(i) + " 0 0 SPACE\r\n";
        return s;
    }();
    return t;
}

const std::vector<uint8_t>& picture()
{
    static const std::vector<uint8_t> p = [] {
        // Four bytes per pixel, all zero at first; only the first byte of a pixel is ever written.
        std::vector<uint8_t> pixels(size_t(512) * 512 * 4, 0);
        for (int32_t y = 0; y < 512; ++y)
            for (int32_t x = 0; x < 512; ++x) {
                const float r = std::hypot(float(x - 256), float(y - 256));
                // A disc that fades from 255 at the centre to 56 just inside radius 200, then
                // drops to 0. The pixel at (376, 416) is exactly 200 away, so it is already
                // outside.
                pixels[(size_t(y) * 512 + size_t(x)) * 4] = r < 200.0f ? uint8_t(255 - int32_t(r)) : 0;
            }
        return pixels;
    }();
    return p;
}

void queueAdd(benchmark::State& state)
{
    genQueueLog = nullptr;
    for (auto _ : state) {
        // Cleaning is part of the timed work, so its cost counts towards the queue's side of the
        // ratio.
        genQueueClean();
        genQueueAdd(text().c_str());
        benchmark::DoNotOptimize(redUvizuzQueue.count);
    }
}
BENCHMARK(queueAdd)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void plainSplit(benchmark::State& state)
{
    static char lines[RZ_QUEUE_LINES][RZ_QUEUE_LINE_SIZE];
    for (auto _ : state) {
        const char* s = text().c_str();
        int32_t n = 0;
        // Stops at the end of the text or when all rows are used, whichever comes first, so n
        // never passes the last row.
        while (*s != '\0' && n < RZ_QUEUE_LINES) {
            const char* end = std::strchr(s, '\n');
            const size_t length = end != nullptr ? size_t(end - s) : std::strlen(s);
            // A longer line is cut to leave room for the terminating zero. Only the line feed ends
            // a line, so the carriage return is kept as its last character.
            const size_t kept = length < RZ_QUEUE_LINE_SIZE - 1 ? length : RZ_QUEUE_LINE_SIZE - 1;
            std::memcpy(lines[n], s, kept);
            lines[n++][kept] = '\0';
            // Steps over the line feed if there was one; a last line without it leaves s on the
            // terminating zero, which ends the loop.
            s += end != nullptr ? length + 1 : length;
        }
        benchmark::DoNotOptimize(lines[n - 1][0]);
    }
}
BENCHMARK(plainSplit)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void relief(benchmark::State& state)
{
    marchingOption = 1;
    const std::vector<uint8_t>& p = picture();
    for (auto _ : state) {
        MeshObject* m = marchingTrace(p.data(), int64_t(p.size()), 512, 512, 8, 1, 0);
        benchmark::DoNotOptimize(m->vertexCount);
        meshDelete(m);
    }
    marchingOption = 0;
}
BENCHMARK(relief)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void traceAlone(benchmark::State& state)
{
    const std::vector<uint8_t>& p = picture();
    for (auto _ : state) {
        // Calls the trace directly with the same arguments as relief, so the two runs differ only
        // in what marchingTrace adds.
        MeshObject* m = physicsBuildReliefMesh(p.data(), int64_t(p.size()), 512, 512, 8, 1, 0);
        benchmark::DoNotOptimize(m->vertexCount);
        meshDelete(m);
    }
}
BENCHMARK(traceAlone)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"RedUvizuzAdd of a 512-line text", "queue add/split", "queueAdd/process_time",
                                "plainSplit/process_time"},
                               {"newMarching with option 1 on a 512 x 512 image", "marching relief/trace",
                                "relief/process_time", "traceAlone/process_time"}});
}
