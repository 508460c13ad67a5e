// Fracture and clouds against references in the same run: BROKEN 6 on a box (128 pieces) and on a
// sphere of 5,100 faces with one worker against as many workers as processors (the speed-up is the
// ratio), and CLOUDS on a 1024 x 1024 grid against filling the same grid with one random draw per cell.

#include "ratio_reporter.h"

#include "foundation/maths/table_random.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/fracture/workers.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <thread>
#include <vector>

namespace {

SceneContext* benchScene()
{
    // One scene serves all the benchmarks here. It is built on the first call and kept, so each
    // benchmark has to leave its world empty for the next.
    static SceneContext* s = sceneConstruct(sceneAllocate());
    return s;
}

// The count is the loop's bound, so it is zeroed only after every object is deleted and its slot
// nulled. On an empty world this does nothing.
void clearWorld(SceneContext* s)
{
    for (int32_t i = 0; i < s->worldCount; ++i) {
        meshDelete(s->worldObjects[i]);
        s->worldObjects[i] = nullptr;
    }
    s->worldCount = 0;
}

// BROKEN 6 on a box (sphere 0) or on a sphere of 5,100 faces (sphere 1).
void brokenOn(benchmark::State& state, bool sphere)
{
    SceneContext* s = benchScene();
    const int32_t workers = int32_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's pieces are still in the world at this point; deleting them here
        // keeps that cost out of the timing.
        clearWorld(s);
        MeshObject* box = new MeshObject;
        if (sphere)
            meshBuildSphere(box, 1.0f, 51);
        else
            meshBuildCube(box, 2.0f, 2.0f, 2.0f);
        box->renderFlags0 = 2;
        s->worldObjects[0] = box;
        s->worldCount = 1;
        // The selection, its modes and the thread count are set again before every run. The last
        // three are globals outside the scene, so clearWorld does not reset them.
        s->selectedObject = 0;
        selectionMode = 0;
        addedSelectionMode = 0;
        fractureThreadCount = workers;
        // genRunLine gets a writable buffer, so the text is laid down anew for each iteration and
        // never depends on what the last run left in it.
        char line[] = "BROKEN 6";
        state.ResumeTiming();
        genRunLine(line, s);
        benchmark::DoNotOptimize(s->worldCount);
    }
    clearWorld(s);
}
void broken(benchmark::State& state) { brokenOn(state, false); }
void brokenSphere(benchmark::State& state) { brokenOn(state, true); }
// The argument becomes part of the name: with 8 processors the two runs are
// brokenSphere/1/real_time and brokenSphere/8/real_time. hardware_concurrency may return 0 when
// the count is unknown, and max turns that into one worker.
BENCHMARK(brokenSphere)->Arg(1)->Arg(int32_t(std::max(1u, std::thread::hardware_concurrency())))->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(broken)->Arg(1)->Arg(int32_t(std::max(1u, std::thread::hardware_concurrency())))->UseRealTime()->Unit(benchmark::kMillisecond);

void clouds(benchmark::State& state)
{
    SceneContext* s = benchScene();
    for (auto _ : state) {
        char line[] = "CLOUDS x 1024 1024";
        genRunLine(line, s);
        benchmark::DoNotOptimize(s->worldCount);
        state.PauseTiming();
        // Objects added by the line are deleted with the clock stopped, so they neither pile up
        // over the iterations nor count towards the result.
        clearWorld(s);
        state.ResumeTiming();
    }
}
BENCHMARK(clouds)->Unit(benchmark::kMillisecond);

void randomFill(benchmark::State& state)
{
    std::vector<uint8_t> grid(1024 * 1024);
    for (auto _ : state) {
        // One draw is made per cell, 1,048,576 in all, and the cast keeps the low 8 bits of each.
        for (uint8_t& v : grid)
            v = uint8_t(tableRandom());
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(randomFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // This must be the same expression as in the BENCHMARK registrations, since the number is part
    // of the names looked up below.
    const std::string workers = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    reporter.printRatio("BROKEN 6 on a box", "one worker/all workers", "broken/1/real_time", "broken/" + workers + "/real_time");
    reporter.printRatio("BROKEN 6 on a 5,100-face sphere", "one worker/all workers", "brokenSphere/1/real_time",
                        "brokenSphere/" + workers + "/real_time");
    // These two benchmarks are registered without UseRealTime, so their names carry no
    // "/real_time" suffix.
    reporter.printRatio("CLOUDS at 1024 x 1024", "clouds/random fill", "clouds", "randomFill");
    benchmark::Shutdown();
    return 0;
}
