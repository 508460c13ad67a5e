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

namespace {

struct Pile {
    PhysicsWorld* world = physicsCreateWorld();
    std::deque<PhysicsBody> bodies;
    ObbTreeNode box{};

    explicit Pile(int32_t n, PhysicsBroadPhaseForm form)
    {
        physicsResetSettings();
        world->timeValue = 0.035f;
        world->iterations = 4;
        world->staticIterations = 10;
        physicsAddPlane(world, 0, -1, 0, 0, 0.3f, 0.3f);
        box.kind = OBB_KIND_LEAF;
        box.axis[0] = {1, 0, 0};
        box.axis[1] = {0, 1, 0};
        box.axis[2] = {0, 0, 1};
        box.halfExtent = {0.5f, 0.5f, 0.5f};
        box.negHalfExtent = {-0.5f, -0.5f, -0.5f};
        box.leafCount = 1;
        const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(n / 4.0)));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = i % side, z = (i / side) % side, y = i / (side * side);
            PhysicsBody& b = bodies.emplace_back();
            b.position = {1.2f * x - 0.6f * side, -1.0f - 1.3f * y, 1.2f * z - 0.6f * side};
            b.orientation = {1, 0, 0, 0};
            physicsSetBodyMass(&b, 1.0f);
            physicsSetShapeCompound(&b);
            b.obbTree = &box;
            physicsSetBodyRadius(&b, 0.8660254f);
            physicsComputeBodyInertia(&b);
            b.response = 0.3f;
            b.staticCountdown = 10;
            physicsAddBodyToWorld(world, &b);
        }
        for (int32_t k = 0; k < 50; ++k)
            calcEnvPhysicStepWith(world, form);
    }
    ~Pile()
    {
        physicsDestroyWorld(world, 1);
        for (PhysicsBody& b : bodies)
            b.obbTree = nullptr;
    }
};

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
