// The replication patterns against their own core work: POPULATED of side 8 (67,108,864 table draws)
// against a plain loop of as many table reads and swaps, and a GRID of 1,000 copies against 1,000
// meshClone calls of the same source (1,001 each: see GRID_COPIES).

#include "ratio_reporter.h"

#include "foundation/maths/table_random.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replication/patterns.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// Times two replication patterns beside plain loops of like work and prints one ratio for each
// pair. main sets up the object banks, proves on a throwaway scene that GRID yields GRID_COPIES,
// and only then runs the benchmarks. The patterns take their source from the global
// genPatternSourceIndex, so it is set before each use, and they put their copies in a scene made
// by freshScene and released by dropScene.
SceneContext* freshScene() { return sceneConstruct(sceneAllocate()); }

void dropScene(SceneContext* s)
{
    // The context is deleted last because the three calls before it still work on it.
    sceneClear(s);
    sceneFreeObjects(s, 1);
    sceneDestroyExtras(s);
    delete s;
}

void populated(benchmark::State& state)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    genPopulatedSide = 8;
    for (auto _ : state) {
        state.PauseTiming();
        SceneContext* s = freshScene();
        s->selectedObject = -1;
        // Back to the start of the table, so that every iteration draws the same sequence and does
        // the same work.
        tableRandomSetPosition(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(genPatternPopulated(s, false));
        state.PauseTiming();
        dropScene(s);
        state.ResumeTiming();
    }
}
BENCHMARK(populated)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void plainShuffle(benchmark::State& state)
{
    // 512 cells, the cube of the side of 8 that populated uses.
    const int32_t N = 512;
    std::vector<int32_t> cells(static_cast<size_t>(N));
    for (auto _ : state) {
        // Refilled in every iteration, so that no run starts from the shuffled order of the one
        // before.
        std::iota(cells.begin(), cells.end(), 0);
        uint32_t at = 0;
        // A pass visits each pair x < y once: 512 x 511 / 2 = 130,816 reads, or 66,977,792 over
        // the 512 passes. The mask wraps the table position after 65,536 reads, and a remainder of
        // 501 or more swaps the pair.
        for (int32_t pass = 0; pass < N; ++pass)
            for (int32_t x = 0; x < N; ++x)
                for (int32_t y = x + 1; y < N; ++y)
                    if (tableRandomAt(int32_t(at++ & 0xffffu)) % 1000 > 500)
                        std::swap(cells[size_t(x)], cells[size_t(y)]);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(plainShuffle)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A GRID has an odd count on each axis, so 1,000 copies exactly cannot be made: 7 x 11 x 13 = 1,001.
constexpr int32_t GRID_COPIES = 7 * 11 * 13;

void gridThousand(benchmark::State& state)
{
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    // One scene for every run, emptied between runs, as the clone loop reuses its memory.
    SceneContext* s = freshScene();
    for (auto _ : state) {
        s->selectedObject = -1;
        // The arguments 3, 5 and 6 stand for 7, 11 and 13 copies on the axes (2 x 3 + 1 = 7),
        // which is where GRID_COPIES comes from. Changing one means changing the other.
        benchmark::DoNotOptimize(genPatternGrid(s, 3, 5, 6, 0, false));
        state.PauseTiming();
        // Deletes the copies outside the timed part. The slots are nulled and the count zeroed so
        // that the next run starts with an empty scene and dropScene meets no freed mesh.
        for (int32_t i = 0; i < s->worldCount; ++i) {
            meshDelete(s->worldObjects[i]);
            s->worldObjects[i] = nullptr;
        }
        s->worldCount = 0;
        state.ResumeTiming();
    }
    dropScene(s);
}
BENCHMARK(gridThousand)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void clones(benchmark::State& state)
{
    std::vector<MeshObject*> copies(GRID_COPIES);
    for (auto _ : state) {
        for (MeshObject*& c : copies)
            c = meshClone(objectBank[GEN_REPLICATE_SLOT]);
        benchmark::DoNotOptimize(copies.data());
        state.PauseTiming();
        for (MeshObject* c : copies)
            meshDelete(c);
        state.ResumeTiming();
    }
}
BENCHMARK(clones)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    genBanksInit();
    SceneContext* check = freshScene();
    check->selectedObject = -1;
    genPatternSourceIndex = GEN_REPLICATE_SLOT;
    // The per-copy comparison holds only if GRID makes as many copies as the clone loop, so a
    // different count ends the program before anything is timed.
    const bool grids = genPatternGrid(check, 3, 5, 6, 0, false) == GRID_COPIES;
    dropScene(check);
    if (!grids) {
        std::fprintf(stderr, "pattern_bench: GRID did not place %d copies\n", GRID_COPIES);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup names are the function names with the suffix that MeasureProcessCPUTime adds, so
    // renaming a benchmark means changing them here too.
    reporter.printRatio("POPULATED side 8 (67,108,864 draws)", "populated/plain", "populated/process_time",
                        "plainShuffle/process_time");
    reporter.printRatio("GRID of 1,001 copies", "grid/clone", "gridThousand/process_time", "clones/process_time");
    benchmark::Shutdown();
    genBanksFree();
    return 0;
}
