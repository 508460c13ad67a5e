// The four-way split of a torus of about 100,000 faces against meshClone of a mesh of the result's
// size (the same number of vertex and face records copied) in the same run. Both report output faces
// per second; the ratio is time over reference time (processor time).
#include "../ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/refine/tessellate.h"

#include <benchmark/benchmark.h>

namespace {

const MeshObject* torus()
{
    static MeshObject* mesh = [] {
        MeshObject* m = new MeshObject;
        meshBuildTorus(m, 2.0f, 0.5f, 224); // 2 x 224 x 224 = 100,352 faces
        return m;
    }();
    return mesh;
}

// A mesh of the split's size: the split itself.
const MeshObject* splitTorus()
{
    static MeshObject* mesh = meshTesselate(torus());
    return mesh;
}

void tesselateTorus(benchmark::State& state)
{
    for (auto _ : state) {
        MeshObject* out = meshTesselate(torus());
        benchmark::DoNotOptimize(out->faceCount);
        state.PauseTiming();
        meshDelete(out);
        state.ResumeTiming();
    }
    state.counters["faces/s"] = benchmark::Counter(double(splitTorus()->faceCount) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(tesselateTorus)->Unit(benchmark::kMillisecond);

void cloneOfOutputSize(benchmark::State& state)
{
    const MeshObject* source = splitTorus();
    for (auto _ : state) {
        MeshObject* out = meshClone(source);
        benchmark::DoNotOptimize(out->faceCount);
        state.PauseTiming();
        meshDelete(out);
        state.ResumeTiming();
    }
    state.counters["faces/s"] =
        benchmark::Counter(double(source->faceCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(cloneOfOutputSize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"four-way split of a 100,352-face torus", "time / meshClone of the output's size",
                                "tesselateTorus", "cloneOfOutputSize"}});
}
