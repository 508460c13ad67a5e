// The worker pool, the pooled step against the inline step, and the threaded step's hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "physics/particles/physics_particles.h"
#include "physics/physics_pool.h"
#include "physics/physics_settings.h"
#include "physics/physics_threaded_step.h"
#include "physics/collision/physics_static.h"
#include "physics_particle_fixture.h"
#include "physics_static_fixture.h"
#include "physics_step_fixture.h"

namespace {

struct Inline {
    Inline() { physicsMultithreaded.store(0); }
    ~Inline() { physicsMultithreaded.store(1); }
};

// A world's particles as bytes, kept apart from it.
std::vector<unsigned char> particlesOf(const PhysicsWorld* w)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(w->particles);
    return {bytes, bytes + sizeof(PhysicsParticle) * size_t(w->particleCount)};
}

bool sameParticles(const std::vector<unsigned char>& a, const PhysicsWorld* b)
{
    return a == particlesOf(b);
}

// The inline step does not depend on the worker count a case sets: the dearer references are worked
// out by the first case that needs them and kept for the other counts. Made before the case's own
// world, as a world of its own would be.
const std::vector<std::vector<BodyMotion>>& largePileReference(int32_t n, int32_t rounds, int32_t steps)
{
    static std::vector<std::vector<BodyMotion>> snapshots;
    if (snapshots.empty()) {
        StepWorld reference(0.035f, 1);
        buildPile(reference, n);
        Inline off;
        for (int32_t k = 0; k < rounds; ++k) {
            reference.step(steps);
            snapshots.push_back(motionOf(reference.set));
        }
    }
    return snapshots;
}

const std::vector<unsigned char>& particleBoxReference(int32_t side, int32_t steps)
{
    static std::vector<unsigned char> particles;
    if (particles.empty()) {
        StepWorld reference(0.035f, 2);
        buildParticleBox(reference, side);
        Inline off;
        reference.step(steps);
        particles = particlesOf(reference.w.get());
    }
    return particles;
}

} // namespace

TEST(PhysicsThreads, PoolSizeFollowsProcessors)
{
    const int32_t cases[][2] = {{1, 2}, {2, 2}, {3, 2}, {8, 4}, {64, 32}, {80, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(physicsAutoWorkerCount(c[0]), c[1]) << c[0] << " processors";
    EXPECT_GE(physicsProcessorCount(), 1);
}

TEST(PhysicsThreads, StepWithoutChainsReleasesNoChainJobs)
{
    StepWorld s;
    s.w->workerCount = 3;
    s.floor();
    for (int32_t i = 0; i < 2 * PHYSICS_POOL_MIN_ITEMS; ++i)
        s.sphere({float(i), -0.4f, 0}, 0.5f);
    s.step(2);
    const PhysicsWorkerPool* pool = s.w->workerPool;
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->threadCount, 3);
    EXPECT_EQ(pool->released[PHYSICS_JOB_CHAIN], 0);
    EXPECT_GT(pool->released[PHYSICS_JOB_COLLIDE], 0);
    EXPECT_EQ(pool->active.load(), 0);
    for (int32_t t = 0; t < 3; ++t)
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(pool->go[k][t].load(), -1);
}

TEST(PhysicsThreads, StoppingAWorldThatNeverPooledDoesNothing)
{
    StepWorld s;
    Inline off;
    s.sphere({0, -1, 0}, 0.5f);
    s.step(2);
    EXPECT_EQ(s.w->workerPool, nullptr);
    physicsStopWorkerPool(s.w.get());
    physicsStopWorkerPool(s.w.get());
    EXPECT_EQ(s.w->workerPool, nullptr);
}

class PhysicsThreadsWorkers : public testing::TestWithParam<int32_t> {};

// Over a static grid as well as the floor; 120 steps keep the test short (the pile has landed by then). Every body's state after the steps is the same for any number of workers and equals the inline step.
TEST_P(PhysicsThreadsWorkers, PooledPileEqualsInlineStep)
{
    StaticMeshes meshes;
    StepWorld reference(0.035f, 1), s(0.035f, 1);
    s.w->workerCount = GetParam();
    for (StepWorld* world : {&reference, &s}) {
        buildPile(*world, 300);
        physicsAddStaticMesh(world->w.get(), meshes.grid(14, 7, -0.2f), 0.3f, 0.3f, 6);
    }
    {
        Inline off;
        reference.step(120);
    }
    s.step(120);
    ASSERT_NE(s.w->workerPool, nullptr);
    EXPECT_EQ(s.w->workerPool->threadCount, GetParam());
    EXPECT_TRUE(sameMotion(reference.set, s.set));
}

// A pile large enough that the light per-body jobs (frames and integration, box poses, settle passes) are pooled
// too, compared after every few steps while it falls, lands and settles.
TEST_P(PhysicsThreadsWorkers, LargePileEqualsInlineStep)
{
    const int32_t n = std::min(2 * PHYSICS_POOL_MIN_LIGHT_ITEMS + 40, PHYSICS_MAX_STEP_BODIES);
    const std::vector<std::vector<BodyMotion>>& reference = largePileReference(n, 6, 8);
    StepWorld s(0.035f, 1);
    s.w->workerCount = GetParam();
    buildPile(s, n);
    for (int32_t k = 0; k < 6; ++k) {
        s.step(8);
        ASSERT_TRUE(sameMotion(reference[size_t(k)], s.set)) << "step " << 8 * (k + 1);
    }
    ASSERT_NE(s.w->workerPool, nullptr);
    if (GetParam() > 1) {
        EXPECT_GT(s.w->workerPool->released[PHYSICS_JOB_INTEGRATE], 0);
    }
}

// 100 steps: the box has settled into a pool on the floor by then.
TEST_P(PhysicsThreadsWorkers, ParticleBoxEqualsInlineStep)
{
    const std::vector<unsigned char>& reference = particleBoxReference(10, 100);
    StepWorld s(0.035f, 2);
    s.w->workerCount = GetParam();
    buildParticleBox(s, 10);
    s.step(100);
    EXPECT_TRUE(sameParticles(reference, s.w.get()));
}

// Boxes floating in a water mesh and convex bodies falling on a static grid: the water hits and the
// lattice and face marks are each worker's own, so the workers' runs equal the inline one.
TEST_P(PhysicsThreadsWorkers, WaterAndConvexBodiesEqualInlineStep)
{
    StaticMeshes meshes;
    StepWorld reference(0.035f, 2), s(0.035f, 2);
    s.w->workerCount = GetParam();
    for (StepWorld* world : {&reference, &s}) {
        world->w->staticIterations = 10;
        physicsAddStaticMesh(world->w.get(), meshes.grid(16, 8), 0.3f, 0.3f, 6);
        physicsAddStaticMesh(world->w.get(), meshes.grid(16, 8, -1.5f), -5.0f, 0.0f, 6);
        for (int32_t i = 0; i < 24; ++i) {
            const Vec3 at{2.1f * float(i % 6) - 5.3f, -1.0f - 0.4f * float(i % 3), 2.1f * float(i / 6) - 3.3f};
            PhysicsBody& b = i % 2 ? world->add(world->set.convex(at, octahedronMesh(0.6f), {0.6f, 0.6f, 0.6f}))
                                   : world->box(at, {0.4f, 0.4f, 0.4f});
            b.velocity = {0.3f * float(i % 4), 0, -0.2f * float(i % 5)};
            b.staticCountdown = 10;
        }
    }
    {
        Inline off;
        reference.step(60);
    }
    s.step(60);
    EXPECT_TRUE(sameMotion(reference.set, s.set));
}

INSTANTIATE_TEST_SUITE_P(Counts, PhysicsThreadsWorkers, testing::Values(1, 2, 4, 8));

namespace {

struct Scene {
    std::thread::id callbackThread;
    int32_t callbacks = 0;
    Vec3 followedPosition{};
    std::thread::id poseThread;
};

PhysicsThreadedJob jobFor(PhysicsWorld* w, Scene* scene)
{
    PhysicsThreadedJob job{};
    job.world = w;
    job.dt = 1.0f;
    job.followIndex = -1;
    job.hooks.owner = scene;
    job.hooks.collisionCallback = [](void* owner) {
        Scene* sc = static_cast<Scene*>(owner);
        sc->callbackThread = std::this_thread::get_id();
        ++sc->callbacks;
    };
    return job;
}

} // namespace

TEST(PhysicsThreads, ThreadedStepEqualsInlineAndHandsOverOnTheMainThread)
{
    StepWorld reference(0.035f, 4), s(0.035f, 4);
    buildPile(reference, 40);
    buildPile(s, 40);
    {
        Inline off;
        reference.step(3);
    }
    Scene scene;
    PhysicsThreadedStep step;
    const PhysicsThreadedJob job = jobFor(s.w.get(), &scene);
    ASSERT_TRUE(physicsStartThreadedStep(&step, job));
    // The second call waits for the first and hands it over here.
    ASSERT_TRUE(physicsStartThreadedStep(&step, job));
    EXPECT_EQ(scene.callbacks, 1);
    EXPECT_EQ(scene.callbackThread, std::this_thread::get_id());
    ASSERT_TRUE(physicsStartThreadedStep(&step, job));
    ASSERT_TRUE(physicsAwaitThreadedStep(&step));
    EXPECT_EQ(scene.callbacks, 3);
    EXPECT_EQ(scene.callbackThread, std::this_thread::get_id());
    EXPECT_NE(step.stepThreadId.load(), std::this_thread::get_id());
    EXPECT_EQ(s.w->stepDone.load(), 1);
    EXPECT_EQ(s.w->delivered, 1);
    // The threaded step ran its jobs inline and left the setting as it was.
    EXPECT_EQ(s.w->workerPool, nullptr);
    EXPECT_EQ(physicsMultithreaded.load(), 1);
    EXPECT_TRUE(sameMotion(reference.set, s.set));
}

TEST(PhysicsThreads, FollowedPathPoseIsAppliedOnTheMainThread)
{
    StepWorld s;
    Scene scene;
    float pathTime = 1.25f;
    PhysicsThreadedJob job = jobFor(s.w.get(), &scene);
    job.followIndex = 2;
    job.pathSwitch = 1;
    job.pathTime = &pathTime;
    job.keyCount = 4;
    job.keyTimeStep = 1000.0f;
    job.hooks.keyPose = [](void*, int32_t, int32_t key, Vec3* p, Vec3* r) {
        *p = {float(key) * 10, 0, 0};
        *r = {0, float(key), 0};
    };
    job.hooks.applyFollowedPose = [](void* owner, int32_t, Vec3 p, Vec3) {
        Scene* sc = static_cast<Scene*>(owner);
        sc->followedPosition = p;
        sc->poseThread = std::this_thread::get_id();
    };
    PhysicsThreadedStep step;
    ASSERT_TRUE(physicsStartThreadedStep(&step, job));
    ASSERT_TRUE(physicsAwaitThreadedStep(&step));
    EXPECT_FLOAT_EQ(scene.followedPosition.x, 12.5f); // key 1 to key 2 at 0.25
    EXPECT_EQ(scene.poseThread, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(pathTime, 2.25f);
}

TEST(PhysicsThreads, ThreadsThatCannotStartLeaveTheWorkInline)
{
    StepWorld reference(0.035f, 4), pooled(0.035f, 4), threaded(0.035f, 4);
    for (StepWorld* s : {&reference, &pooled, &threaded})
        buildPile(*s, 30);
    {
        Inline off;
        reference.step(5);
    }
    pooled.w->workerCount = 4;
    physicsFailThreadStarts(3); // the pool's third thread fails: no pool, the step runs inline
    testing::internal::CaptureStderr();
    pooled.step(5);
    testing::internal::GetCapturedStderr();
    physicsFailThreadStarts(0);
    EXPECT_TRUE(sameMotion(reference.set, pooled.set));

    Scene scene;
    PhysicsThreadedStep step;
    const PhysicsThreadedJob job = jobFor(threaded.w.get(), &scene);
    for (int32_t k = 0; k < 5; ++k) {
        physicsFailThreadStarts(1);
        ASSERT_TRUE(physicsStartThreadedStep(&step, job));
        EXPECT_EQ(step.stepThreadId.load(), std::this_thread::get_id());
    }
    ASSERT_TRUE(physicsAwaitThreadedStep(&step));
    EXPECT_EQ(scene.callbacks, 5);
    EXPECT_TRUE(sameMotion(reference.set, threaded.set));
}

TEST(PhysicsThreads, BlockedStepMakesTheWaitGiveUpWithALogLine)
{
    StepWorld s;
    s.w->stepDone.store(0); // a step that never ends
    testing::internal::CaptureStderr();
    EXPECT_FALSE(physicsAwaitStepDone(s.w.get(), 0.05));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not happen within"), std::string::npos);
    s.w->stepDone.store(1);
    EXPECT_TRUE(physicsAwaitStepDone(s.w.get(), 0.05));
}
