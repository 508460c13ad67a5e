/*
 * Checks one particle step at a time: movement, fading, respawning and removal for several kinds
 * of emitter. Each test gets a system from the fixture, fills it through the emit functions,
 * sometimes overwrites fields to reach an edge quickly, then steps and compares records with
 * values worked out by hand. Records are read by index in emission order, which holds only until a
 * removal moves the last record into the gap.
 */
#include "sim_particles_fixture.h"

#include <cmath>
#include <vector>

namespace {

class SimParticleStep : public ParticleTest {};

const Vec3 RED{1.0f, 0.5f, 0.25f};

}  // namespace

TEST_F(SimParticleStep, TheRadiusCullStepsUpToTheRadiusAndLeavesTheRestWhole) {
    PetalsSystem* s = system(0, 8);
    // Records 1 and 2 lie at distance exactly 5, so they pin the cull as inclusive; record 3 at
    // 5.5 is the one left out.
    for (float x : {0.0f, 5.0f, -5.0f, 5.5f}) petalsEmitParticule(s, Vec3{x, 0, 0}, Vec3{1, 0, 0}, RED, 0);
    const PetalsParticle beyond = s->particles[3];
    petalsStepSystem(s, 1.0f, Vec3{0, 0, 0}, 5.0f);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NE(s->particles[i].position.x, s->particles[i].previousPosition.x) << i;
    EXPECT_TRUE(sameRecord(s->particles[3], beyond));
    // No radius: everything moves.
    petalsStepSystem(s, 1.0f, Vec3{0, 0, 0}, 0.0f);
    EXPECT_NE(s->particles[3].position.x, beyond.position.x);
}

TEST_F(SimParticleStep, ARemovedParticlesReplacementIsSteppedOnceInTheSamePass) {
    PetalsSystem* s = system(0, 8);
    // Each x equals its emission index, so a record's position still tells which particle it was
    // after records move.
    for (int32_t i = 0; i < 4; ++i) petalsEmitFire(s, Vec3{float(i), 0, 0}, RED, 0);
    s->particles[0].life = 1.0f;  // ends in this step
    s->particles[2].life = 0.5f;
    step(s, 1.0f);
    ASSERT_EQ(s->count, 2);
    // Record 3 moved into 0 and was stepped there; record 1 stepped in place; 2 went as well.
    EXPECT_EQ(s->particles[0].position.x, 3.0f);
    EXPECT_EQ(s->particles[1].position.x, 1.0f);
    // A life of 200 less one step is 199; 200 would mean the moved record was skipped, 198 that it
    // was stepped twice.
    EXPECT_FLOAT_EQ(s->particles[0].life, 199.0f);
    EXPECT_FLOAT_EQ(s->particles[1].life, 199.0f);
}

TEST_F(SimParticleStep, FireFadesFromStartToEndAndShrinksOverTwoHundredFrames) {
    PetalsSystem* s = system(0, 1);
    petalsEmitFire(s, Vec3{}, RED, 0);
    step(s, 1.0f);
    EXPECT_FLOAT_EQ(s->particles[0].size, 1.0f);  // 4 x 0.25
    EXPECT_EQ(s->particles[0].colour.x, RED.x);
    step(s, 1.0f, 198);
    ASSERT_EQ(s->count, 1);
    const PetalsParticle& p = s->particles[0];
    // The phase runs one step behind the count: step 1 shows 0, so step 199 shows 198/200 = 0.99.
    // Step 200 then uses up the life and removes the particle.
    EXPECT_NEAR(p.phase, 0.99f, 1e-4f);
    EXPECT_NEAR(p.size, 0.01f, 1e-4f);
    EXPECT_NEAR(p.colour.x, RED.x + (0.4f * RED.x - RED.x) * 0.99f, 1e-4f);
    EXPECT_NEAR(p.colour.z, RED.z + (0.05f * RED.z - RED.z) * 0.99f, 1e-4f);
    step(s, 1.0f);
    EXPECT_EQ(s->count, 0);
}

TEST_F(SimParticleStep, FireLapseAtOneAndAHalfLivesThreeHundredFrames) {
    PetalsSystem* s = system(0, 1);
    petalsEmitFireLapse(s, Vec3{}, RED, 1.5f, 0);
    EXPECT_FLOAT_EQ(s->particles[0].life, 300.0f);
    step(s, 1.0f);
    EXPECT_NEAR(s->particles[0].phase, 0.0f, 1e-5f);
    step(s, 1.0f, 148);
    // After 1 + 148 = 149 steps the phase is 148/300, with the same one-step lag as plain fire.
    EXPECT_NEAR(s->particles[0].phase, 148.0f / 300.0f, 1e-4f);
    step(s, 1.0f, 150);
    ASSERT_EQ(s->count, 1);
    EXPECT_NEAR(s->particles[0].phase, 298.0f / 300.0f, 1e-4f);
    step(s, 1.0f);
    EXPECT_EQ(s->count, 0);
}

TEST_F(SimParticleStep, FixedKindsNeverChangeAndPulsingKindsAreNeverRemoved) {
    PetalsSystem* s = system(0, 8);
    s->particleAlphaStep = 0.1f;
    // Heights of 500 and -500 lie far outside the limits that remove fire near 100 and -100, and
    // 1000 steps outlast fire's 200 frames, so a count of 6 rules out both kinds of removal.
    petalsEmitFixed(s, Vec3{1, 500, 2}, RED, 2.0f, 3);
    petalsEmitFixedBlend(s, Vec3{1, -500, 2}, RED, 2.0f, 3);
    const PetalsParticle fixed = s->particles[0], fixedBlend = s->particles[1];
    petalsEmitGroove(s, Vec3{0, 500, 0}, RED, 2.0f, 0);
    petalsEmitGrooveRand(s, Vec3{0, 500, 0}, RED, 2.0f, 0);
    petalsEmitGrooveGravity(s, Vec3{0, 500, 0}, Vec3{0, 3, 0}, RED, 2.0f, 0, 0);
    petalsEmitGrooveLapse(s, Vec3{0, -500, 0}, RED, 2.0f, 0);
    step(s, 1.0f, 1000);
    EXPECT_EQ(s->count, 6);
    // Kinds 3 and 12 keep their alpha and every field (their previous positions equal their place).
    EXPECT_TRUE(sameRecord(s->particles[0], fixed));
    EXPECT_TRUE(sameRecord(s->particles[1], fixedBlend));
    EXPECT_FLOAT_EQ(s->particles[2].alpha, 1.0f);  // the pulses update alpha
}

TEST_F(SimParticleStep, GrooveGravityRespawnsAtItsSpotWithItsOffsetReset) {
    PetalsSystem* s = system(0, 1);
    petalsEmitGrooveGravity(s, Vec3{4, 5, 6}, Vec3{0, 2, 0}, RED, 2.0f, 1, 0);
    PetalsParticle& p = s->particles[0];
    EXPECT_FLOAT_EQ(p.speed, 2.0f);
    step(s, 1.0f, 3);
    EXPECT_GT(p.aux.y, 0.0f);
    p.life = 1.0f;  // runs out in the next step (counted down by dt x speed)
    step(s, 1.0f);
    EXPECT_FLOAT_EQ(p.life, 199.0f);
    EXPECT_FLOAT_EQ(p.aux.y, 2.0f * 0.035f);  // reset, then one step of the initial velocity
    // The offset grew by the velocity before gravity was added (2 x 0.035 = 0.07), the reverse of
    // the order in the ballistic test.
    EXPECT_FLOAT_EQ(p.velocity.y, 2.0f + 9.81f * 0.035f);
    EXPECT_EQ(p.position.y, 5.0f);  // the spot itself never moves
}

TEST_F(SimParticleStep, TheVerticalLimitsRemoveAndResetRestoresTheLowerOneOnly) {
    PetalsSystem* s = system(0, 4);
    petalsEmitFire(s, Vec3{0, 99.99f, 0}, RED, 0);
    // At 0.035 per unit of velocity this moves about 0.35 in a step, enough to carry 99.99 past
    // 100.
    s->particles[0].velocity = {0, 10, 0};
    petalsEmitFire(s, Vec3{0, -99.99f, 0}, RED, 0);
    s->particles[1].velocity = {0, -10, 0};
    petalsEmitFire(s, Vec3{0, 0, 0}, RED, 0);
    step(s, 1.0f);
    EXPECT_EQ(s->count, 1);
    // Gravity adds to y, so down means larger y: the down limit sets maxY and the up limit sets
    // minY.
    call("int petalsDownLimit(int n,float y)", BuiltinArgs().i(0, 0).f(1, 50));
    call("int petalsUpLimit(int n,float y)", BuiltinArgs().i(0, 0).f(1, -20));
    EXPECT_EQ(s->maxY, 50.0f);
    EXPECT_EQ(s->minY, -20.0f);
    call("int petalsReset(int nt)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(s->minY, -100.0f);
    EXPECT_EQ(s->maxY, 50.0f);
    EXPECT_EQ(s->count, 0);
}

TEST_F(SimParticleStep, ParticuleRandomDrawsTwiceFromSeedOneAfterTheIntegration) {
    PetalsSystem* s = system(0, 2);
    petalsEmitParticuleRandom(s, Vec3{10, 0, 20}, Vec3{}, RED, 1.0f, 0);
    petalsEmitParticuleRandom(s, Vec3{10, 0, 20}, Vec3{}, RED, 1.0f, 0);
    crtSrand(77);
    // Records what the caller would draw next; reseeding with 77 afterwards puts the sequence back
    // at that point before the step.
    const int32_t before = crtRand();
    crtSrand(77);
    step(s, 1.0f);
    // The sequence from seed 1: 41, 18467, 6334, 26500 (x then z, particle by particle).
    EXPECT_FLOAT_EQ(s->particles[0].position.x, 10.0f + float(41 % 200 - 100) * 0.01f);
    // Here 18467 % 200 = 67, so the offset is (67 - 100) x 0.01 = -0.33 and z becomes 19.67.
    EXPECT_FLOAT_EQ(s->particles[0].position.z, 20.0f + float(18467 % 200 - 100) * 0.01f);
    EXPECT_FLOAT_EQ(s->particles[1].position.x, 10.0f + float(6334 % 200 - 100) * 0.01f);
    EXPECT_FLOAT_EQ(s->particles[1].position.z, 20.0f + float(26500 % 200 - 100) * 0.01f);
    // The caller's own sequence goes on where it was.
    EXPECT_EQ(crtRand(), before);
}

TEST_F(SimParticleStep, BallisticPositionsFollowTheClosedForm) {
    PetalsSystem* s = system(0, 1);
    const Vec3 p0{1, -20, 3}, v0{2, -5, 0.5f};
    petalsEmitParticule(s, p0, v0, RED, 0);
    const double sc = 0.035, g = 9.81 * sc, n = 50;
    step(s, 1.0f, 50);
    const PetalsParticle& p = s->particles[0];
    EXPECT_NEAR(p.position.x, p0.x + v0.x * sc * n, 1e-3);
    // Velocity gains gravity before the position moves, so the sum runs 1 to 50, or 1275. Moving
    // first would give 1225 and a y about 0.6 lower, far beyond the tolerance.
    EXPECT_NEAR(p.position.y, p0.y + v0.y * sc * n + g * sc * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(p.position.z, p0.z + v0.z * sc * n, 1e-3);
    EXPECT_NEAR(p.velocity.y, v0.y + g * n, 1e-3);
}

TEST_F(SimParticleStep, FireChaosFollowsTheFieldAndIsNotPushedOnItsOrigin) {
    PetalsSystem* s = system(0, 2);
    // Particle 0 sits exactly here, so its direction away from the origin has zero length;
    // normalising that unguarded would give NaN, which the finite checks catch.
    s->localOrigin = {1, 2, 3};
    petalsEmitFireChaos(s, Vec3{1, 2, 3}, RED, 1.0f, 0);
    petalsEmitFireChaos(s, Vec3{4, 2, 3}, RED, 1.0f, 0);
    step(s, 1.0f);
    for (int32_t i = 0; i < 2; ++i) {
        const Vec3& v = s->particles[i].velocity;
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << i;
    }
    // On its origin: the field's velocity only (length 0.15 on x and z together with y).
    crtSrand(1);
    const Vec3 field = petalsTurbulence(Vec3{1, 2, 3});
    const Vec3& v = s->particles[0].velocity;
    EXPECT_FLOAT_EQ(v.x, field.x);
    EXPECT_FLOAT_EQ(v.z, field.z);
    // This length also bounds the next check: the field can pull x down to -0.15 at most, and a
    // push of 0.1 leaves at least -0.05.
    EXPECT_NEAR(vec3Length(field), 0.15f, 1e-5f);
    // Pushed away from the origin along +x.
    EXPECT_GT(s->particles[1].velocity.x, -0.15f + 0.1f - 1e-4f);
}

TEST_F(SimParticleStep, ImpostorsAndCloudsFadeByZeroOnTheGeneralPath) {
    PetalsSystem* s = system(0, 2);
    petalsEmitImpostor(s, Vec3{}, RED, 0);
    // A fade based on a 200-frame life would give 190/200 = 0.95 here, so a phase of 0 cannot come
    // from a fresh life.
    s->particles[0].life = 10.0f;
    step(s, 1.0f);
    EXPECT_EQ(s->particles[0].phase, 0.0f);
    EXPECT_FLOAT_EQ(s->particles[0].size, 1.7f * 0.25f);
    EXPECT_EQ(s->particles[0].uForward, 0);
}
