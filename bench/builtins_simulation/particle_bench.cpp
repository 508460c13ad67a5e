// The particle step: 100,000 Fire particles stepped on a calculation thread (started and waited for)
// against the same step on the calling thread, and that step against a plain ballistic loop over
// positions and velocities. Every iteration starts from the same particles.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_system.h"
#include "foundation/maths/vec.h"
#include "ratio_reporter.h"

namespace {

constexpr int32_t PARTICLES = 100000;

PetalsSystem* fireSystem() {
    PetalsSystem* s = petalsInitSystem(PARTICLES);
    for (int32_t i = 0; i < PARTICLES; ++i)
        petalsEmitFire(s, Vec3{float(i % 300), float(i % 7), float(i / 300)}, Vec3{1.0f, 0.5f, 0.25f}, 0);
    return s;
}

// Steps the system by one frame each iteration, from a copy of its first particles.
template <bool Threaded>
void stepFire(benchmark::State& state) {
    PetalsSystem* s = fireSystem();
    const std::vector<PetalsParticle> first(s->particles, s->particles + PARTICLES);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(s->particles, first.data(), sizeof(PetalsParticle) * PARTICLES);
        s->count = PARTICLES;
        state.ResumeTiming();
        if (Threaded) {
            petalsCalculateSystem(s, 1.0f);
            petalsAwaitSteps(s);
        } else {
            petalsStepSystem(s, 1.0f, Vec3{}, -1.0f);
        }
        benchmark::DoNotOptimize(s->particles[0].position);
    }
    petalsAwaitSteps(s);
    delete[] s->particles;
    delete s;
}

void particlesThreaded(benchmark::State& state) { stepFire<true>(state); }
void particlesInline(benchmark::State& state) { stepFire<false>(state); }

// The least a step can do: velocity and position of every particle.
void particlesPlain(benchmark::State& state) {
    std::vector<Vec3> position(PARTICLES), velocity(PARTICLES);
    for (int32_t i = 0; i < PARTICLES; ++i) position[size_t(i)] = Vec3{float(i % 300), float(i % 7), float(i / 300)};
    const std::vector<Vec3> firstPosition = position, firstVelocity = velocity;
    const float s = 0.035f, g = 9.81f * s;
    for (auto _ : state) {
        state.PauseTiming();
        position = firstPosition;
        velocity = firstVelocity;
        state.ResumeTiming();
        for (int32_t i = 0; i < PARTICLES; ++i) {
            Vec3& v = velocity[size_t(i)];
            Vec3& p = position[size_t(i)];
            v.y += g;
            p.x += v.x * s;
            p.y += v.y * s;
            p.z += v.z * s;
        }
        benchmark::DoNotOptimize(position[0]);
    }
}

}  // namespace

BENCHMARK(particlesThreaded)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(particlesInline)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(particlesPlain)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The threaded step in wall time: the script's thread waits for it (and spins while it waits, so
    // processor time would count the wait twice).
    const double threaded = reporter.ratioOf(false, "particlesThreaded/process_time/real_time",
                                             "particlesInline/process_time/real_time");
    if (threaded >= 0) std::printf("particles: threaded/inline = %.2f\n", threaded);
    reporter.printRatio("particles", "step/plain", "particlesInline", "particlesPlain");
    benchmark::Shutdown();
    return 0;
}
