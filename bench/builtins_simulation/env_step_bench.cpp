// A pile of 300 compound unit boxes over a floor plane, stepped 200 times per iteration through the
// environment step (calculateEnvPhysic's work: the static-mesh pass, the step, the delivery) and
// through the engine's step alone, in the same run, both on one thread. The ratio is time over time (about 1: the
// environment adds only linear bookkeeping).
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "../physics/physics_pile.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t BOXES = 300;
constexpr int32_t STEPS = 200;

template <class Step>
void runPile(benchmark::State& state, Step stepOnce)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<Pile>(BOXES, PHYSICS_BROAD_SWEEP);
        // On this thread alone, so the processor time compared is all of the step's work.
        physicsMultithreaded.store(0);
        state.ResumeTiming();
        for (int32_t k = 0; k < STEPS; ++k)
            stepOnce(pile->world);
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STEPS);
}

void calculate(benchmark::State& state)
{
    SceneContext* scene = sceneConstruct(sceneAllocate());
    runPile(state, [scene](PhysicsWorld* world) {
        scene->physicsWorlds[0] = world;
        simCalculateEnvironment(scene, 0, 1.0f);  // 1/60 s: the pile's own time value
        scene->physicsWorlds[0] = nullptr;
    });
    sceneDestroyExtras(scene);
    delete scene;
}

void engine(benchmark::State& state)
{
    runPile(state, [](PhysicsWorld* world) {
        physicsSetWorldTimeValue(world, 0.035f);
        physicsStepWorld(world);
    });
}

} // namespace

BENCHMARK(calculate)->Unit(benchmark::kMillisecond);
BENCHMARK(engine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true, {{"env step", "calculate/engine", "calculate", "engine"}});
}
