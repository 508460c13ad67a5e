/*
 * Drives the particle built-ins through their script declarations and then reads the results
 * straight from the physics world of environment 2. The fixture creates that environment before
 * each test, so a test only has to make a particle pool, fill it and call the built-in in
 * question. Slots fill in order from 0, which is why the tests can address particles by fixed
 * index. Later expectations often rest on values left by earlier calls in the same test, so the
 * order of the calls matters. The last test compares two complete runs of the simulation instead
 * of single fields.
 */
#include "sim_environment_fixture.h"

#include "builtins/simulation/particles/petals_system.h"
#include "builtins/simulation/simulation_handlers.h"
#include "physics/particles/physics_particles.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace {

class SimSph : public SimEnvironmentTest {
protected:
    // Borrowed from the scene and never deleted here; it stays null until SetUp has created
    // environment 2.
    PhysicsWorld* world = nullptr;

    void SetUp() override {
        SimEnvironmentTest::SetUp();
        // The base SetUp has to come first because the scene read below belongs to it. The ASSERTs
        // stop a test here rather than letting it dereference a null world.
        ASSERT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 2)), 0);
        world = scene->physicsWorlds[2];
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        // These two values live outside the world, so deleting the environment would not reset
        // them; without this, a test that changes them would affect the ones that run after it.
        particleStepFar.store(-1.0f);
        interactionsSwitch.store(1);
        SimEnvironmentTest::TearDown();
    }

    // Adds to environment 2 only. The vectors are copied to float arrays because the built-in
    // takes them by pointer; replace decides what happens when the pool is full.
    static int32_t add(Vec3 p, Vec3 v, float mass, int32_t replace) {
        float pos[3] = {p.x, p.y, p.z}, vit[3] = {v.x, v.y, v.z};
        return call("int addParticle(int wo,vector pos,vector vit,float mass,int replace)",
                    BuiltinArgs().i(0, 2).vec(1, pos).vec(2, vit).f(3, mass).i(4, replace));
    }
    // Reads through currentScene since a static function cannot use the world member. The index is
    // not checked, so n must lie inside the pool.
    static Vec3 push(int32_t n) { return scene_()->physicsWorlds[2]->particles[n].push; }
    static SceneContext* scene_() { return currentScene; }
};

}  // namespace

TEST_F(SimSph, APoolIsMadeOnceAndAFullOneReplacesOnlyWhenAsked) {
    EXPECT_EQ(callF("float getParticlesTime(int wo,int n)", envAnd(2, 0)), 0.0f);  // no particles yet
    call("int initParticles(int wo,int nb)", envAnd(2, 2));
    ASSERT_EQ(world->particleCount, 2);
    // A second init while a pool exists is ignored: the count stays 2 instead of becoming 8.
    // Changing the size takes a freeParticles first.
    call("int initParticles(int wo,int nb)", envAnd(2, 8));
    EXPECT_EQ(world->particleCount, 2);
    add({1, 0, 0}, {}, 1, 0);
    add({2, 0, 0}, {}, 1, 0);
    // Different times make the choice of victim unambiguous: slot 0 at 5 is older than slot 1 at
    // 3.
    call("int setParticlesTime(int wo,int n,float t)", BuiltinArgs().i(0, 2).i(1, 0).f(2, 5));
    call("int setParticlesTime(int wo,int n,float t)", BuiltinArgs().i(0, 2).i(1, 1).f(2, 3));
    add({9, 0, 0}, {}, 1, 0);  // full: nothing
    EXPECT_EQ(world->particles[0].position.x, 1.0f);
    EXPECT_EQ(world->particles[1].position.x, 2.0f);
    add({9, 0, 0}, {}, 1, 1);  // the oldest goes
    EXPECT_EQ(world->particles[0].position.x, 9.0f);
    // The replaced slot starts again at time 0 while its neighbour keeps 3, so only one slot was
    // touched.
    EXPECT_EQ(callF("float getParticlesTime(int wo,int n)", envAnd(2, 0)), 0.0f);
    EXPECT_EQ(callF("float getParticlesTime(int wo,int n)", envAnd(2, 1)), 3.0f);
    call("int freeParticles(int wo)", BuiltinArgs().i(0, 2));
    EXPECT_EQ(world->particleCount, 0);
    EXPECT_EQ(call("int getParticlesActive(int wo,int n)", envAnd(2, 0)), 0);
}

TEST_F(SimSph, FluidConstantsAndTheSaturation) {
    call("int setSPHParticles(int env,float radius,float density,float presure)",
         BuiltinArgs().i(0, 2).f(1, 2).f(2, 3).f(3, 4));
    EXPECT_EQ(world->sphRadius, 2.0f);
    EXPECT_FLOAT_EQ(world->sphDensityKernel, 7.639437f / 16.0f);
    EXPECT_EQ(world->sphDensity, 3.0f);
    EXPECT_EQ(world->sphPressure, 4.0f);
    // A negative saturation is stored as 1000000, in effect no limit, whereas the 7 given further
    // down is stored unchanged.
    call("int setInteractionMulParticles(int wo,float mul,float sat)", BuiltinArgs().i(0, 2).f(1, 0.5f).f(2, -1));
    EXPECT_EQ(world->interactionMul, 0.5f);
    EXPECT_EQ(world->interactionSat, 1000000.0f);
    call("int setInteractionMulParticles(int wo,float mul,float sat)", BuiltinArgs().i(0, 2).f(1, 0.5f).f(2, 7));
    EXPECT_EQ(world->interactionSat, 7.0f);
    call("int setInteractionParticles(int wo,float step,int iter)", BuiltinArgs().i(0, 2).f(1, 0.25f).i(2, 6));
    call("int setIterParticles(int env,float dt)", BuiltinArgs().i(0, 2).f(1, 0.5f));
    call("int setViscosityParticles(int wo,float v,float mulin,float mulout)", BuiltinArgs().i(0, 2).f(1, 0.9f).f(2, 0.1f).f(3, 0.2f));
    EXPECT_EQ(world->interactionStep, 0.25f);
    EXPECT_EQ(world->interactionIter, 6);
    EXPECT_EQ(world->iterDt, 0.5f);
    EXPECT_EQ(world->viscosityMulOut, 0.2f);
    // Grid sizes: at least one cell a side; a grid of the old size is dropped.
    EXPECT_EQ(call("int initParticlesBounds(int wo,int dimx,int dimy,int dimz)", BuiltinArgs().i(0, 2).i(1, 4).i(2, 5).i(3, 6)), 0);
    EXPECT_EQ(world->gridY, 5);
    // One zero dimension refuses the whole call with -1, and the 4 x 5 x 6 grid sizes from the
    // call before remain.
    EXPECT_EQ(call("int initParticlesBounds(int wo,int dimx,int dimy,int dimz)", BuiltinArgs().i(0, 2).i(1, 0).i(2, 5).i(3, 6)), -1);
    EXPECT_EQ(world->gridX, 4);
    // An environment without a world does nothing.
    call("int setIterParticles(int env,float dt)", BuiltinArgs().i(0, 3).f(1, 9));
    // Neither call has an expectation: the test passes if they return without touching a world
    // that does not exist.
    call("int setIterParticles(int env,float dt)", BuiltinArgs().i(0, 9000).f(1, 9));
}

TEST_F(SimSph, PushesOfRangesAllWindAndRadial) {
    call("int initParticles(int wo,int nb)", envAnd(2, 4));
    // Three of the four slots are filled, particle i sitting at x = i; the radial case below uses
    // these distances.
    for (float x : {0.0f, 1.0f, 2.0f}) add({x, 0, 0}, {}, 1, 0);
    float p[3] = {1, 2, 3};
    call("int setPushParticles(int wo,int a,int b,vector push)", BuiltinArgs().i(0, 2).i(1, 1).i(2, 1).vec(3, p));
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(push(i).x, 0.0f) << i;  // a = b: nothing
    // The range is half open: a = 1, b = 3 pushes particles 1 and 2 and leaves 0 alone.
    call("int setPushParticles(int wo,int a,int b,vector push)", BuiltinArgs().i(0, 2).i(1, 1).i(2, 3).vec(3, p));
    EXPECT_EQ(push(0).x, 0.0f);
    EXPECT_EQ(push(2).z, 3.0f);
    float wind[3] = {0, 0, 7};
    call("int setWindParticles(int wo,int onoff,vector wind)", BuiltinArgs().i(0, 2).i(1, 1).vec(2, wind));
    EXPECT_EQ(world->particles[0].pushAccumulate, 1);
    EXPECT_EQ(push(0).z, 7.0f);
    // Passes p, whose z is 3, while switching off. The push staying at 7 shows that the vector is
    // ignored and only the accumulate flag is cleared.
    call("int setWindParticles(int wo,int onoff,vector wind)", BuiltinArgs().i(0, 2).i(1, 0).vec(2, p));
    EXPECT_EQ(world->particles[0].pushAccumulate, 0);
    EXPECT_EQ(push(0).z, 7.0f);  // the push stays
    // Radial: at p zero, at R untouched, inside d x force x (R - r) / R; inactive ones too.
    call("int setParticlesActive(int wo,int n,int toggle)", BuiltinArgs().i(0, 2).i(1, 1).i(2, 0));
    float at[3] = {0, 0, 0};
    // With R = 2 and force 4, particle 0 lies at the centre, so its wind push of 7 is overwritten
    // with 0. Particle 1 at distance 1 gets 1 x 4 x (2 - 1) / 2 = 2, and particle 2 at distance 2
    // is on the edge and keeps 7.
    call("int pushParticles(int wo,vector p,float R,float force)", BuiltinArgs().i(0, 2).vec(1, at).f(2, 2).f(3, 4));
    EXPECT_EQ(push(0).x, 0.0f);
    EXPECT_EQ(push(0).z, 0.0f);
    EXPECT_FLOAT_EQ(push(1).x, 1.0f * 4.0f * (2.0f - 1.0f) / 2.0f);
    EXPECT_EQ(push(2).z, 7.0f);
    EXPECT_EQ(call("int getParticlesActive(int wo,int n)", envAnd(2, 1)), 0);
    float all[3] = {5, 5, 5};
    call("int setPushAllParticles(int wo,vector push)", BuiltinArgs().i(0, 2).vec(1, all));
    // The 2 is what the radial push left behind; unlike that call, this one skips inactive
    // particles.
    EXPECT_EQ(push(1).x, 2.0f);  // inactive: kept
    EXPECT_EQ(push(2).x, 5.0f);
}

TEST_F(SimSph, SingleParticlesAndTheContactQuery) {
    call("int initParticles(int wo,int nb)", envAnd(2, 4));
    add({1, 2, 3}, {4, 5, 6}, 1, 0);
    // -7 appears in none of the particle data, so finding it afterwards proves that nothing was
    // written.
    float v[3] = {-7, -7, -7};
    call("int getParticlesVitXYZ(int wo,int n,vector vit)", BuiltinArgs().i(0, 2).i(1, 0).vec(2, v));
    EXPECT_EQ(v[1], 5.0f);
    float to[3] = {8, 8, 8};
    call("int setParticlesXYZ(int wo,int n,vector pos)", BuiltinArgs().i(0, 2).i(1, 0).vec(2, to));
    call("int getParticlesXYZ(int wo,int n,vector pos)", BuiltinArgs().i(0, 2).i(1, 0).vec(2, v));
    EXPECT_EQ(v[0], 8.0f);
    call("int setParticlesDependency(int wo,int n,int value)", BuiltinArgs().i(0, 2).i(1, 0).i(2, 1));
    EXPECT_EQ(world->particles[0].dependency, 1);
    float out[3] = {-7, -7, -7};
    // The indices just outside a pool of four, one on each side.
    for (int32_t n : {-1, 4}) {
        call("int getParticlesXYZ(int wo,int n,vector pos)", BuiltinArgs().i(0, 2).i(1, n).vec(2, out));
        EXPECT_EQ(out[0], -7.0f) << n;
    }
    call("int resetParticles(int wo)", BuiltinArgs().i(0, 2));
    EXPECT_EQ(world->particles[0].active, 0);
    // Slot 3 was never filled, so the reset covers the whole pool and not just the used particles;
    // it also sets dependency back to 1.
    EXPECT_EQ(world->particles[3].dependency, 1);
    EXPECT_EQ(world->particles[0].position.x, 0.0f);

    // The contact record of a static mesh: at or past the count 0 and nothing written.
    world->staticMeshCount = 1;
    world->staticParticleHits[0] = PhysicsStaticParticleHits{{1, 2, 3}, {4, 5, 6}, 7, 2, 1};
    float mini[3] = {-7, -7, -7}, maxi[3] = {-7, -7, -7};
    const char* query = "int isAnyParticlesCollidingMesh(int env,int mesh,vector mini,vector maxi)";
    EXPECT_EQ(call(query, BuiltinArgs().i(0, 2).i(1, 0).vec(2, mini).vec(3, maxi)), 3);
    EXPECT_EQ(maxi[2], 6.0f);
    // The return value depends on the record: as first filled it gives 3, with hitCount at 1 it
    // gives 1, and with hit at 0 it gives 0.
    world->staticParticleHits[0].hitCount = 1;
    EXPECT_EQ(call(query, BuiltinArgs().i(0, 2).i(1, 0).vec(2, mini).vec(3, maxi)), 1);
    // The successful queries above have overwritten mini, so the marker is set again before
    // checking that the failing ones write nothing.
    mini[0] = -7;
    for (int32_t mesh : {1, -1, 128}) EXPECT_EQ(call(query, BuiltinArgs().i(0, 2).i(1, mesh).vec(2, mini).vec(3, maxi)), 0);
    EXPECT_EQ(mini[0], -7.0f);
    world->staticParticleHits[0].hit = 0;
    EXPECT_EQ(call(query, BuiltinArgs().i(0, 2).i(1, 0).vec(2, mini).vec(3, maxi)), 0);
    world->staticMeshCount = 0;
}

TEST_F(SimSph, TheParticleStepDistanceAndTheInteractionsSwitch) {
    call("int zfarParticlesCalculate(float zfar)", BuiltinArgs().f(0, 250));
    EXPECT_EQ(particleStepFar.load(), 250.0f);
    call("int toggleInteractions(int state)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(interactionsSwitch.load(), 0);
}

// Values that are not finite are refused and the old ones kept: two particles pressed together step
// through a world exactly as they do when the refused calls are left out, and stay finite.
TEST_F(SimSph, ValuesThatAreNotFiniteAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const auto run = [&](bool refusedCalls) {
        // Both runs must start from the same state, and since init ignores an existing pool, the
        // old one has to be freed first.
        call("int freeParticles(int wo)", BuiltinArgs().i(0, 2));
        call("int initParticles(int wo,int nb)", envAnd(2, 4));
        call("int initParticlesBounds(int wo,int dimx,int dimy,int dimz)", BuiltinArgs().i(0, 2).i(1, 4).i(2, 4).i(3, 4));
        call("int setInteractionParticles(int wo,float step,int iter)", BuiltinArgs().i(0, 2).f(1, 0.25f).i(2, 2));
        add({0, 0, 0}, {1, 0, 0}, 1, 0);
        // The particles are 0.3 apart with a radius of 1, so they are within reach of each other
        // and a bad fluid constant would show in their motion.
        add({0.3f, 0, 0}, {0, 0, 0}, 1, 0);
        call("int setSPHParticles(int env,float radius,float density,float presure)",
             BuiltinArgs().i(0, 2).f(1, 1).f(2, 1).f(3, 2));
        if (refusedCalls) {
            // Each row spoils one argument and repeats the accepted values for the other two, so
            // each argument's check is exercised separately.
            for (const auto& [r, d, p] : {std::tuple{nan, 1.0f, 2.0f}, {1.0f, nan, 2.0f}, {1.0f, 1.0f, inf}})
                call("int setSPHParticles(int env,float radius,float density,float presure)",
                     BuiltinArgs().i(0, 2).f(1, r).f(2, d).f(3, p));
            float bad[3] = {nan, 0, 0}, far[3] = {0, -inf, 0};
            call("int setParticlesXYZ(int wo,int n,vector pos)", BuiltinArgs().i(0, 2).i(1, 0).vec(2, bad));
            call("int setParticlesVitXYZ(int wo,int n,vector vit)", BuiltinArgs().i(0, 2).i(1, 1).vec(2, far));
        }
        for (int k = 0; k < 10; ++k) call("int calculateEnvPhysic(int env,float DT)", BuiltinArgs().i(0, 2).f(1, 0.02f));
        // Returned by value because the next run frees the pool these positions are in.
        return std::pair{world->particles[0].position, world->particles[1].position};
    };
    const auto [a0, a1] = run(false);
    const auto [b0, b1] = run(true);
    for (const Vec3& p : {b0, b1}) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Exact equality is intended: a refused call must leave no trace, not merely a small one.
    EXPECT_EQ(a0.x, b0.x);
    EXPECT_EQ(a0.y, b0.y);
    EXPECT_EQ(a1.x, b1.x);
    EXPECT_EQ(a1.y, b1.y);
    // Particle 0 starts at x = 0 with velocity 1. Had the steps done nothing, the comparisons
    // above would hold without proving anything.
    EXPECT_NE(a0.x, 0.0f) << "the particles did not move";
}
