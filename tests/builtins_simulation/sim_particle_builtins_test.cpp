/*
 * Drives the petals built-ins by their script declarations and checks the result in the
 * PetalsSystem records behind them. A test sets up a system in a slot of the current bank, emits
 * particles or writes their fields directly, calls the built-in, then compares fields, counts or
 * printed text. Slots, banks and the current bank are shared global state, so a system pointer
 * taken before a bank switch or a refused call also serves to prove that the slot was left alone.
 */
#include "sim_particles_fixture.h"

#include <string>

namespace {

class SimParticleBuiltins : public ParticleTest {};

}  // namespace

TEST_F(SimParticleBuiltins, InitReturnsItsSlotAndRefusesWhatItCannotHold) {
    EXPECT_EQ(call("int petalsInit(int cnt,int nb)", BuiltinArgs().i(0, 3).i(1, 100)), 3);
    EXPECT_EQ(count(3), 0);
    PetalsSystem* s = petalsAt(3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->capacity, 100);
    // Index 99 is the last of the 100 particles, so these defaults must be filled in over the full
    // capacity and not just at the front.
    EXPECT_EQ(s->particles[99].alpha, 0.3f);
    EXPECT_EQ(s->particles[99].speed, 1.0f);
    EXPECT_EQ(s->radius, 4.0f);
    EXPECT_EQ(s->maxY, 100.0f);
    // Slots outside the bank and capacities outside 0 .. 1,048,576: -1, the slot as it was.
    for (auto [slot, capacity] : {std::pair{128, 10}, std::pair{-1, 10}, std::pair{3, -1}, std::pair{3, 1048577}})
        EXPECT_EQ(call("int petalsInit(int cnt,int nb)", BuiltinArgs().i(0, slot).i(1, capacity)), -1) << slot << " " << capacity;
    // Two of the refused calls name slot 3 itself; the same pointer shows that a bad capacity is
    // rejected before the old system is released.
    EXPECT_EQ(petalsAt(3), s);
    EXPECT_EQ(call("int petalsKill(int nt)", BuiltinArgs().i(0, 3)), 0);
    // The count reads 0 for a fresh system as well as for an empty slot, so the pointer is what
    // proves the kill.
    EXPECT_EQ(petalsAt(3), nullptr);
    EXPECT_EQ(count(3), 0);
}

TEST_F(SimParticleBuiltins, SettersAndOnlyOneActivates) {
    PetalsSystem* s = system(0, 4);
    struct Case {
        int32_t value;
        uint8_t active;
    };
    // The 1 stands between the others so that the following 0 has something to switch off. The 2
    // rules out a plain non-zero test.
    for (const Case c : {Case{2, 0}, Case{1, 1}, Case{0, 0}, Case{-1, 0}}) {
        call("int petalsSetActive(int cnt,int active)", BuiltinArgs().i(0, 0).i(1, c.value));
        EXPECT_EQ(s->active, c.active) << c.value;
    }
    call("int petalsSetForce(int cnt,float x,float y,float z)", BuiltinArgs().i(0, 0).f(1, 1).f(2, 2).f(3, 3));
    call("int petalsSetLocal(int cnt,float x,float y,float z)", BuiltinArgs().i(0, 0).f(1, 4).f(2, 5).f(3, 6));
    call("int petalsSetTranslation(int np,float x,float y,float z)", BuiltinArgs().i(0, 0).f(1, 7).f(2, 8).f(3, 9));
    call("int petalsSetRotation(int np,float rx,float ry,float rz)", BuiltinArgs().i(0, 0).f(1, 10).f(2, 11).f(3, 12));
    call("int petalsSetRadius(int cnt,float R)", BuiltinArgs().i(0, 0).f(1, 6));
    call("int petalsSetAlpha(int cnt,float alpha)", BuiltinArgs().i(0, 0).f(1, 0.25f));
    call("int petalsSetAlphaParticles(int cnt,float alpha,float incr)", BuiltinArgs().i(0, 0).f(1, 0.5f).f(2, -0.125f));
    EXPECT_EQ(s->force.z, 3.0f);
    EXPECT_EQ(s->localOrigin.x, 4.0f);
    EXPECT_EQ(s->translation.y, 8.0f);
    EXPECT_EQ(s->rotation.z, 12.0f);
    EXPECT_EQ(s->radius, 6.0f);
    EXPECT_EQ(s->alpha, 0.25f);
    EXPECT_EQ(s->particleAlphaStep, -0.125f);
    // A particle takes its alpha when it is emitted, so this has to follow the setter. It gets the
    // 0.5 of petalsSetAlphaParticles, not the system's own 0.25.
    petalsEmitFire(s, Vec3{}, Vec3{1, 1, 1}, 0);
    EXPECT_EQ(s->particles[0].alpha, 0.5f);
    // The reset puts back its own list only.
    call("int petalsReset(int nt)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(s->force.z, 0.0f);
    EXPECT_EQ(s->radius, 4.0f);
    // The loop above ended with active at 0, so the reset itself switches the system on again.
    EXPECT_EQ(s->active, 1);
    EXPECT_EQ(s->translation.y, 8.0f);
    EXPECT_EQ(s->particleAlpha, 0.5f);
}

TEST_F(SimParticleBuiltins, LimitsRemoveParticlesBeyondThemInTheNextStep) {
    PetalsSystem* s = system(0, 4);
    // Y grows downwards here: the down limit is the larger value. At speed 10 and a step of 0.035
    // the outer two move about 0.35, from 49.9 past 50 and from -19.9 past -20.
    for (float y : {49.9f, 10.0f, -19.9f}) petalsEmitFire(s, Vec3{0, y, 0}, Vec3{1, 1, 1}, 0);
    s->particles[0].velocity = {0, 10, 0};
    s->particles[2].velocity = {0, -10, 0};
    call("int petalsDownLimit(int n,float y)", BuiltinArgs().i(0, 0).f(1, 50));
    call("int petalsUpLimit(int n,float y)", BuiltinArgs().i(0, 0).f(1, -20));
    calculate(0, 1.0f);
    EXPECT_EQ(count(0), 1);
    // The survivor was emitted as index 1 and is read at index 0, because removal closes the gaps.
    EXPECT_FLOAT_EQ(position(0, 0).y, 10.0f - 0.1f * 0.035f * 0.035f);
}

TEST_F(SimParticleBuiltins, DelAlphaZeroMovesTheLastIntoEachHole) {
    PetalsSystem* s = system(0, 4);
    // Removing index 0 brings the last particle, also at alpha 0, into the hole. Index 0 must then
    // be tested again, or that one would survive.
    for (float a : {0.0f, 0.5f, 0.0f}) {
        petalsEmitFire(s, Vec3{a, 0, 0}, Vec3{1, 1, 1}, 0);
        s->particles[s->count - 1].alpha = a;
    }
    call("int petalsDelAlphaZero(int cnt)", BuiltinArgs().i(0, 0));
    ASSERT_EQ(count(0), 1);
    EXPECT_EQ(s->particles[0].alpha, 0.5f);
}

TEST_F(SimParticleBuiltins, BanksKeepTheirOwnSlots) {
    PetalsSystem* first = system(0, 4);
    petalsEmitFire(first, Vec3{}, Vec3{1, 1, 1}, 0);
    EXPECT_EQ(call("int petalsSwitchBase(int bank)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(call("int petalsGetBase()"), 1);
    EXPECT_EQ(count(0), 0);
    // Capacity 7 against the first bank's 4 tells the two systems in slot 0 apart.
    system(0, 7);
    EXPECT_EQ(petalsAt(0)->capacity, 7);
    for (int32_t bank : {-1, 16}) EXPECT_EQ(call("int petalsSwitchBase(int bank)", BuiltinArgs().i(0, bank)), -1);
    EXPECT_EQ(call("int petalsGetBase()"), 1);
    call("int petalsSwitchBase(int bank)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(petalsAt(0), first);
    EXPECT_EQ(count(0), 1);
    // The run teardown disposes every bank.
    petalsDisposeAll();
    // petalsAt sees the current bank alone, so the bank table is read directly.
    EXPECT_EQ(petalsBanks[1][0], nullptr);
    EXPECT_EQ(petalsBanks[0][0], nullptr);
}

TEST_F(SimParticleBuiltins, GettersReadTheRecordAndLogWritesOneLineAParticle) {
    PetalsSystem* s = system(0, 4);
    petalsEmitGrooveRand(s, Vec3{1, 2, 3}, Vec3{1, 1, 1}, 2.0f, 9);
    // Distinct values in the fields make a getter that reads the wrong vector or component fail.
    s->particles[0].previousPosition = {4, 5, 6};
    s->particles[0].olderPosition = {7, 8, 9};
    s->particles[0].aux = {0.5f, 0.25f, 0};
    s->particles[0].velocity = {-1, 0, 1};
    s->particles[0].phase = 0.75f;
    const BuiltinArgs at = BuiltinArgs().i(0, 0).i(1, 0);
    float v[3] = {};
    call("int petalsGetPrevXYZParticle(int cnt,int n,vector p)", BuiltinArgs().i(0, 0).i(1, 0).vec(2, v));
    EXPECT_EQ(v[1], 5.0f);
    call("int petalsGetPrev2XYZParticle(int cnt,int n,vector p)", BuiltinArgs().i(0, 0).i(1, 0).vec(2, v));
    EXPECT_EQ(v[2], 9.0f);
    EXPECT_EQ(call("int petalsGetTextureParticle(int cnt,int n)", at), 9);
    // The size 2.0 given at emission reads back as 0.8, a factor of 0.4.
    EXPECT_FLOAT_EQ(callFloat("float petalsGetRadiusParticle(int cnt,int n)", at), 0.8f);
    EXPECT_EQ(callFloat("float petalsGetTimeLapseParticle(int cnt,int n)", at), 0.75f);
    // Particle numbers outside 0 .. count - 1 and empty slots read 0 and write nothing.
    for (auto [slot, n] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{200, 0}}) {
        const Vec3 p = position(slot, n);
        // The -7 is a marker that remains when the built-in writes no position.
        EXPECT_EQ(p.x, -7.0f);
        EXPECT_EQ(call("int petalsGetTextureParticle(int cnt,int n)", BuiltinArgs().i(0, slot).i(1, n)), 0);
        EXPECT_EQ(callFloat("float petalsGetRadiusParticle(int cnt,int n)", BuiltinArgs().i(0, slot).i(1, n)), 0.0f);
    }
    petalsEmitFire(s, Vec3{-1.5f, 0, 100}, Vec3{1, 1, 1}, 0);
    testing::internal::CaptureStdout();
    call("int petalsLog(int np)", BuiltinArgs().i(0, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    // The (tmp) column prints aux. The second particle was emitted without touching velocity or
    // aux, hence its zeros.
    EXPECT_EQ(out,
              "(p) xyz: 1.00000 2.00000 3.00000 - (v) xyz: -1.00000 0.00000 1.00000 - (tmp) xyz: 0.50000 0.25000 0.00000\n"
              "(p) xyz: -1.50000 0.00000 100.00000 - (v) xyz: 0.00000 0.00000 0.00000 - (tmp) xyz: 0.00000 0.00000 "
              "0.00000\n");
}
