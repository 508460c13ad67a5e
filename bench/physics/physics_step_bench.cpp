// A pile of compound unit boxes dropped from a grid onto a floor, 4 sub-steps, measured after 50
// steps: bodies x steps per second of the step as built (sweep broad phase, candidate lists) and,
// in the same run, of the step with the all-pairs broad phase. Ratios are time over time. The awake
// pile (no body rests, as with sleeping off) is stepped single-threaded and with the worker pool, in
// wall and processor time of the whole process; and the pile as built is counted for resting bodies.
// The planar world: N balls and boxes scattered over a floor (a quarter of them static), one step of
// 4 sub-steps with the pairs found through the grid and with every pair tested.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <memory>

#include "mesh/physics_body.h"
#include "physics/obb_tree.h"
#include "physics/physics2d_step.h"
#include "physics/physics2d_world.h"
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

// Candidate pairs of the awake pile's last measured step, by N: a body inside a large pile has more
// neighbours than one of a small pile, so the work per body grows with N even where each pair
// costs the same.
int32_t awakePairs[2];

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
    if (!threaded && (n == 100 || n == 1000) && !pile.world->candidateStart.empty())
        awakePairs[n == 1000] = pile.world->candidateStart.back() / 2;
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

void runPlane(benchmark::State& state, int32_t gridMin)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    auto world = std::make_unique<Physics2dWorld>();
    physics2dWorldInit(*world);
    world->gravity = 9.8f;
    world->iterations = 4;
    // Bodies spread over a square whose area grows with n, so the density stays the same.
    const float side = 3.0f * std::sqrt(float(n));
    uint32_t seed = 12345u;
    auto random = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    for (int32_t i = 0; i < n; ++i) {
        Physics2dBody* b = i % 4 == 0 ? physics2dAddStatic(*world) : physics2dAddDynamicBall(*world, random(0.3f, 1.0f));
        if (i % 4 == 0) {
            physics2dAddSegment(*b, -1.0f, 0.0f, 1.0f, 0.0f);
            physics2dCenterBody(*b);
        }
        b->x = random(-side, side);
        b->y = random(-side, side);
    }
    physics2dGridMinBodies = gridMin;
    for (auto _ : state)
        physics2dProcess(*world, 0.01f);
    physics2dGridMinBodies = 64;
    physics2dWorldDestroy(*world);
    state.SetItemsProcessed(state.iterations() * n);
}
void plane(benchmark::State& state) { runPlane(state, 64); }
void planeAllPairs(benchmark::State& state) { runPlane(state, 1 << 30); }

} // namespace

BENCHMARK(step)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(allPairs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(awakeSingle)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(awakeThreaded)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(plane)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(planeAllPairs)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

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
    if (awakeGrowth > 0 && awakePairs[0] > 0 && awakePairs[1] > 0)
        std::printf("pile growth 100->1000, awake single-threaded, per candidate pair: %.2f (pairs %d, %d)\n",
                    std::log10(awakeGrowth) / std::log10(double(awakePairs[1]) / awakePairs[0]), awakePairs[0],
                    awakePairs[1]);
    std::printf("pile N=1000: resting at step 400 = %d\n", restingAfter(1000, 400));
    reporter.printRatio("plane N=4000", "all_pairs/grid", "planeAllPairs/4000", "plane/4000");
    const double planeGrowth = reporter.ratio("plane/4000", "plane/500");
    if (planeGrowth > 0)
        std::printf("plane growth 500->4000 (exponent): grid = %.2f\n", std::log(planeGrowth) / std::log(8.0));
    benchmark::Shutdown();
    return 0;
}
