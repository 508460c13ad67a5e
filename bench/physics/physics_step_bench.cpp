// A pile of compound unit boxes dropped from a grid onto a floor, 4 sub-steps, measured after 50
// steps: bodies x steps per second of the step as built (sweep broad phase, candidate lists) and,
// in the same run, of the step with the all-pairs broad phase. Ratios are time over time. The awake
// pile (no body rests, as with sleeping off) is stepped single-threaded and with the worker pool, in
// wall and processor time of the whole process, and the two compared step by step in one benchmark;
// and the pile as built is counted for resting bodies.
// The planar world: N balls and boxes scattered over a floor (a quarter of them static), one step of
// 4 sub-steps with the pairs found through the grid and with every pair tested.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>
#include <deque>
#include <memory>

#include "mesh/physics_body.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_motion.h"
#include "physics/collision/obb_tree.h"
#include "physics/physics2d/physics2d_step.h"
#include "physics/physics2d/physics2d_world.h"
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

// The threaded step against the single-threaded one on two copies of the awake pile, stepped in
// turn so both see the same load: per block of steps, each side's wall time and the process's
// processor time (all its threads: the pool's threads work and wait inside the step). The ratios
// are the medians over the blocks; on a loaded machine single blocks spread widely.
struct ThreadedRatios {
    double wall = -1, cpu = -1, wallLow = 0, wallHigh = 0, cpuLow = 0, cpuHigh = 0;
    int32_t blocks = 0;
} threadedRatios;

double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void awakeThreadedVsSingle(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    Pile single(n, PHYSICS_BROAD_SWEEP, 0, true), threaded(n, PHYSICS_BROAD_SWEEP, -1, true);
    auto stepOnce = [](Pile& pile, bool pooled, double& wall, double& cpu) {
        physicsMultithreaded.store(pooled ? 1 : 0, std::memory_order_relaxed);
        const double w = seconds(CLOCK_MONOTONIC), c = seconds(CLOCK_PROCESS_CPUTIME_ID);
        calcEnvPhysicStep(pile.world);
        wall += seconds(CLOCK_MONOTONIC) - w;
        cpu += seconds(CLOCK_PROCESS_CPUTIME_ID) - c;
    };
    // Warm-up: the columns form and the pool's threads have started and run.
    double ignored[4] = {};
    for (int32_t k = 0; k < 100; ++k) {
        stepOnce(single, false, ignored[0], ignored[1]);
        stepOnce(threaded, true, ignored[2], ignored[3]);
    }
    constexpr int32_t BLOCK = 10;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        double sw = 0, sc = 0, tw = 0, tc = 0;
        for (int32_t k = 0; k < BLOCK; ++k) {
            // Which side goes first alternates, so neither always follows the other's cache traffic.
            if (k % 2 == 0) {
                stepOnce(single, false, sw, sc);
                stepOnce(threaded, true, tw, tc);
            } else {
                stepOnce(threaded, true, tw, tc);
                stepOnce(single, false, sw, sc);
            }
        }
        wall.push_back(tw / sw);
        cpu.push_back(tc / sc);
    }
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    state.SetItemsProcessed(state.iterations() * 2 * BLOCK * n);
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    auto median = [](const std::vector<double>& v) {
        const size_t h = v.size() / 2;
        return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
    };
    if (!wall.empty())
        threadedRatios = {median(wall), median(cpu), wall.front(), wall.back(), cpu.front(), cpu.back(),
                          static_cast<int32_t>(wall.size())};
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
BENCHMARK(awakeThreadedVsSingle)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(15);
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
    const ThreadedRatios& r = threadedRatios;
    if (r.wall > 0 && r.cpu > 0) {
        std::printf("pile N=1000: threaded/single wall = %.2f, cpu = %.2f\n", r.wall, r.cpu);
        std::printf("pile N=1000: threaded/single over %d blocks of 10 steps each: wall %.2f-%.2f, cpu %.2f-%.2f\n",
                    r.blocks, r.wallLow, r.wallHigh, r.cpuLow, r.cpuHigh);
    }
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
