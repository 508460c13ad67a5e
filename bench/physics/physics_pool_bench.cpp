// The worker pool against the inline step, and the SPH passes on the quarter threads against inline,
// in one run (wall time: the point is work spread over threads). Ratios are time over time.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <string>

#include "physics/bodies/physics_bodies.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_pool.h"
#include "physics/physics_settings.h"
#include "physics/physics_step.h"
#include "physics/physics_world.h"
#include "physics_pile.h"

namespace {

// workers 0: inline.
void pile(benchmark::State& state)
{
    const int32_t workers = static_cast<int32_t>(state.range(0));
    // An argument of 0 still gives the world one worker; it is the flag stored next that makes the
    // step inline. Other arguments are passed on as the worker count.
    Pile p(1000, PHYSICS_BROAD_SWEEP, workers == 0 ? 1 : workers);
    // Pile's constructor has already run its 50 settling steps, so this choice governs only the
    // measured ones.
    physicsMultithreaded.store(workers == 0 ? 0 : 1);
    for (auto _ : state)
        calcEnvPhysicStep(p.world);
    state.SetItemsProcessed(state.iterations() * 1000);
    // The flag is shared by the whole process, so it is set back to 1 for the benchmarks that
    // follow.
    physicsMultithreaded.store(1);
}

// A box of five planes holding a lattice of n = 2 side^3 particles (spacing 0.1, h = 0.15).
struct ParticleBox {
    PhysicsWorld* world = physicsCreateWorld();

    explicit ParticleBox(int32_t n)
    {
        physicsResetSettings();
        world->timeValue = 0.035f;
        world->iterations = 2;
        const float half = 2.0f;
        // The floor's normal points up, since y grows downwards here. The four walls stand at 2
        // from the middle in x and z, and no plane closes the top.
        physicsAddPlane(world, 0, -1, 0, 0, 0.2f, 0.3f);
        physicsAddPlane(world, 1, 0, 0, half, 0.2f, 0.3f);
        physicsAddPlane(world, -1, 0, 0, half, 0.2f, 0.3f);
        physicsAddPlane(world, 0, 0, 1, half, 0.2f, 0.3f);
        physicsAddPlane(world, 0, 0, -1, half, 0.2f, 0.3f);
        physicsAllocParticles(world, n);
        world->gridX = world->gridY = world->gridZ = 64;
        physicsSetSphRadius(world, 0.15f);
        world->sphDensity = 6000.0f;
        world->sphPressure = 0.001f;
        world->interactionStep = 1.0f;
        world->interactionIter = 2;
        int32_t side = 1;
        // Finds the smallest side whose lattice has room for n: 8192 gives 16 exactly, while 32768
        // gives 26, with places for 35152, so the last layers stay partly empty.
        while (2 * side * side * side < n)
            ++side;
        for (int32_t i = 0; i < n; ++i) {
            // x runs fastest, then y, then z. With side 16, particle 1000 gets x = 8, y = 15, z =
            // 1 and starts at (-0.8, -1.55, -0.7).
            const int32_t x = i % (2 * side), y = (i / (2 * side)) % side, z = i / (2 * side * side);
            physicsSpawnParticleVisc(world, {0.1f * float(x) - 0.1f * float(side), -0.05f - 0.1f * float(y),
                                             0.1f * float(z) - 0.05f * float(side)},
                                     {0.1f, 0.2f, 0}, 1.0f, 0.001f, 0);
        }
        // Ten unmeasured steps set the particles moving before a benchmark starts its clock.
        for (int32_t k = 0; k < 10; ++k)
            calcEnvPhysicStep(world);
    }
    ~ParticleBox() { physicsDestroyWorld(world, 1); }
};

// The thread setting is stored after the box is built and put back to 1 afterwards, so it covers
// just the measured steps.
void sph(benchmark::State& state, int32_t quarters)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    ParticleBox box(n);
    physicsParticleThreads.store(quarters);
    for (auto _ : state)
        calcEnvPhysicStep(box.world);
    physicsParticleThreads.store(1);
    // A rate counter is divided by the measured time, giving particles advanced per second.
    state.counters["particle_steps_per_s"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
}

void sphQuarters(benchmark::State& state) { sph(state, 1); }
void sphInline(benchmark::State& state) { sph(state, 0); }

} // namespace

// Argument 0 is the inline baseline that main divides by each of the three pool sizes.
BENCHMARK(pile)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sphQuarters)->Arg(8192)->Arg(32768)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sphInline)->Arg(8192)->Arg(32768)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* w : {"1", "2", "4"}) {
        const std::string what = std::string("pool N=1000 workers=") + w;
        // This is inline time over pool time, so a figure above 1 means the pool is faster. The
        // names must match the registered ones, suffix included.
        reporter.printRatio(what.c_str(), "inline/pool", "pile/0/real_time", std::string("pile/") + w + "/real_time");
    }
    for (const char* n : {"8192", "32768"}) {
        const std::string what = std::string("sph N=") + n;
        reporter.printRatio(what.c_str(), "inline/quarters", std::string("sphInline/") + n + "/real_time",
                            std::string("sphQuarters/") + n + "/real_time");
    }
    benchmark::Shutdown();
    return 0;
}
