// A pile of compound unit boxes dropped from a grid onto a floor, 4 sub-steps, measured after 50
// steps: bodies x steps per second of the step as built (sweep broad phase, candidate lists) and,
// in the same run, of the step with the all-pairs broad phase. Ratios are time over time. The awake
// pile (no body rests, as with sleeping off) is stepped single-threaded and with the worker pool, in
// wall and processor time of the whole process; and the pile as built is counted for resting bodies.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <memory>

#include "mesh/physics_body.h"
#include "physics/obb_tree.h"
#include "physics/physics_bodies.h"
#include "physics/physics_motion.h"
#include "physics/physics_settings.h"
#include "physics/physics_step.h"
#include "physics/physics_world.h"
#include "physics_pile.h"

namespace {

void runPile(benchmark::State& state, PhysicsBroadPhaseForm form)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    Pile pile(n, form);
    for (auto _ : state)
        calcEnvPhysicStepWith(pile.world, form);
    state.SetItemsProcessed(state.iterations() * n);
}

// The awake pile, single-threaded (workers 0) or with the automatic pool (workers -1).
void runAwake(benchmark::State& state, bool threaded)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    Pile pile(n, PHYSICS_BROAD_SWEEP, threaded ? -1 : 0, true);
    physicsMultithreaded.store(threaded ? 1 : 0, std::memory_order_relaxed);
    // The columns have formed by now, so every measured step does about the same work.
    for (int32_t k = 0; k < 100; ++k)
        calcEnvPhysicStep(pile.world);
    for (auto _ : state)
        calcEnvPhysicStep(pile.world);
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    state.SetItemsProcessed(state.iterations() * n);
}

void step(benchmark::State& state) { runPile(state, PHYSICS_BROAD_SWEEP); }
void awakeSingle(benchmark::State& state) { runAwake(state, false); }
void awakeThreaded(benchmark::State& state) { runAwake(state, true); }

// Bodies resting after `steps` steps of the benchmark's scene (the pile's own 50 included),
// single-threaded.
int32_t restingAfter(int32_t n, int32_t steps)
{
    Pile pile(n, PHYSICS_BROAD_SWEEP, 0);
    physicsMultithreaded.store(0, std::memory_order_relaxed);
    for (int32_t k = 50; k < steps; ++k)
        calcEnvPhysicStep(pile.world);
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    int32_t resting = 0;
    for (const PhysicsBody& b : pile.bodies)
        resting += b.resting;
    return resting;
}
void allPairs(benchmark::State& state) { runPile(state, PHYSICS_BROAD_ALL_PAIRS); }

} // namespace

BENCHMARK(step)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(allPairs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(awakeSingle)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(awakeThreaded)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(true); // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("pile N=100", "all_pairs/step", "allPairs/100", "step/100");
    reporter.printRatio("pile N=1000", "all_pairs/step", "allPairs/1000", "step/1000");
    const double stepGrowth = reporter.ratio("step/1000", "step/100");
    const double pairsGrowth = reporter.ratio("allPairs/1000", "allPairs/100");
    if (stepGrowth > 0 && pairsGrowth > 0)
        std::printf("pile growth 100->1000: step = %.2f, all_pairs = %.2f\n", std::log10(stepGrowth),
                    std::log10(pairsGrowth));
    const double wall = reporter.ratioOf(false, "awakeThreaded/1000/process_time/real_time",
                                         "awakeSingle/1000/process_time/real_time");
    const double cpu = reporter.ratioOf(true, "awakeThreaded/1000/process_time/real_time",
                                        "awakeSingle/1000/process_time/real_time");
    if (wall > 0 && cpu > 0)
        std::printf("pile N=1000: threaded/single wall = %.2f, cpu = %.2f\n", wall, cpu);
    const double awakeGrowth = reporter.ratioOf(true, "awakeSingle/1000/process_time/real_time",
                                                "awakeSingle/100/process_time/real_time");
    if (awakeGrowth > 0)
        std::printf("pile growth 100->1000, awake single-threaded: %.2f\n", std::log10(awakeGrowth));
    std::printf("pile N=1000: resting at step 400 = %d\n", restingAfter(1000, 400));
    benchmark::Shutdown();
    return 0;
}
