// The benchmark's pile rebuilt on a public rigid-body library (Bullet): the same N compound unit boxes
// dropped from the same grid onto a floor, 10 solver iterations, 4 fixed sub-steps of one 0.035 s step,
// single-threaded, sleeping off on both sides so both do the same work every step. Ours is the awake
// pile of physics_step_bench. Both are measured after 150 steps, in processor time (the machine is
// shared). Built only where the library is installed; nothing else depends on it.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "physics/physics_settings.h"
#include "physics/physics_step.h"
#include "physics_pile.h"

namespace {

constexpr int32_t WARM_STEPS = 150; // the columns have formed by then

struct BulletPile {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btStaticPlaneShape floorShape{btVector3(0, 1, 0), 0};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCompoundShape compound;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    // y up here: the grid of the pile mirrored from the engine's y-down world.
    explicit BulletPile(int32_t n)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 10;
        compound.addChildShape(btTransform::getIdentity(), &boxShape);
        add(0.0f, &floorShape, btTransform::getIdentity());
        btVector3 inertia;
        compound.calculateLocalInertia(1.0f, inertia);
        const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(n / 4.0)));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = i % side, z = (i / side) % side, y = i / (side * side);
            btTransform pose = btTransform::getIdentity();
            pose.setOrigin(btVector3(1.2f * x - 0.6f * side, 1.0f + 1.3f * y, 1.2f * z - 0.6f * side));
            add(1.0f, &compound, pose, inertia);
        }
        for (int32_t k = 0; k < WARM_STEPS; ++k)
            step();
    }
    ~BulletPile()
    {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    void add(float mass, btCollisionShape* shape, const btTransform& pose, const btVector3& inertia = {0, 0, 0})
    {
        states.push_back(std::make_unique<btDefaultMotionState>(pose));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape, inertia);
        info.m_restitution = 0.3f;
        info.m_friction = 0.3f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    void step() { world.stepSimulation(0.035f, 4, 0.035f / 4); }
};

void ours(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    Pile pile(n, PHYSICS_BROAD_SWEEP, 0, true);
    physicsMultithreaded.store(0, std::memory_order_relaxed);
    for (int32_t k = 50; k < WARM_STEPS; ++k)
        calcEnvPhysicStep(pile.world);
    for (auto _ : state)
        calcEnvPhysicStep(pile.world);
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    state.SetItemsProcessed(state.iterations() * n);
}

void bullet(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    BulletPile pile(n);
    for (auto _ : state)
        pile.step();
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(ours)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(bullet)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"100", "1000"}) {
        const std::string what = std::string("pile N=") + n;
        reporter.printRatio(what.c_str(), "ours/bullet", std::string("ours/") + n, std::string("bullet/") + n);
    }
    benchmark::Shutdown();
    return 0;
}
