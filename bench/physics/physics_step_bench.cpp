// A pile of compound unit boxes dropped from a grid onto a floor, 4 sub-steps, measured after 50
// steps: bodies x steps per second of the step as built (sweep broad phase, candidate lists) and,
// in the same run, of the step with the all-pairs broad phase. Ratios are time over time.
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

void step(benchmark::State& state) { runPile(state, PHYSICS_BROAD_SWEEP); }
void allPairs(benchmark::State& state) { runPile(state, PHYSICS_BROAD_ALL_PAIRS); }

} // namespace

BENCHMARK(step)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(allPairs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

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
    benchmark::Shutdown();
    return 0;
}
