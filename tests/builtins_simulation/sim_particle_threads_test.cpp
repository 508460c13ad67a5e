#include "sim_particles_fixture.h"

#include "host/main_program.h"
#include "script/run/run_stop.h"

#include <cstdio>
#include <string>
#include <thread>

namespace {

class SimParticleThreads : public ParticleTest {
protected:
    void TearDown() override {
        ParticleTest::TearDown();
        dropMainProgram();
        mainProgramText.clear();
    }
    // A system of n Fire and ParticuleRandom particles spread over x.
    static void fill(PetalsSystem* s, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            if (i % 2 == 0)
                petalsEmitFire(s, Vec3{float(i % 100), 0, float(i / 100)}, Vec3{1, 0.5f, 0.25f}, 0);
            else
                petalsEmitParticuleRandom(s, Vec3{float(i % 100), 0, 0}, Vec3{0, -1, 0}, Vec3{1, 1, 1}, 1.0f, 0);
        }
    }
};

}  // namespace

TEST_F(SimParticleThreads, KillRightAfterCalculateFreesNothingInUse) {
    for (int32_t round = 0; round < 4; ++round) {
        PetalsSystem* s = system(0, 20000);
        fill(s, 20000);
        calculate(0, 1.0f);
        calculate(0, 1.0f);
        EXPECT_EQ(call("int petalsKill(int nt)", BuiltinArgs().i(0, 0)), 0);
        EXPECT_EQ(petalsAt(0), nullptr);
    }
    // petalsInit over a stepping system replaces it the same way.
    fill(system(1, 20000), 20000);
    calculate(1, 1.0f);
    PetalsSystem* fresh = system(1, 5);
    EXPECT_EQ(fresh->count, 0);
}

TEST_F(SimParticleThreads, ABankSwitchBeforeTheThreadStartsStillStepsTheFirstSystem) {
    PetalsSystem* first = system(0, 1);
    petalsEmitFire(first, Vec3{1, 2, 3}, Vec3{1, 1, 1}, 0);
    calculate(0, 1.0f);
    EXPECT_EQ(call("int petalsSwitchBase(int bank)", BuiltinArgs().i(0, 1)), 0);
    PetalsSystem* other = system(0, 1);
    petalsEmitFire(other, Vec3{1, 2, 3}, Vec3{1, 1, 1}, 0);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(other->particles[0].life, 200.0f);  // bank 1's system was not stepped
    call("int petalsSwitchBase(int bank)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(count(0), 1);  // waits for the step
    EXPECT_EQ(first->particles[0].life, 199.0f);
}

TEST_F(SimParticleThreads, AnEmitterDuringAStepWaitsForIt) {
    PetalsSystem* s = system(0, 200001);
    fill(s, 200000);
    calculate(0, 1.0f);
    BuiltinArgs a;
    a.i(0, 0).f(1, -5).f(2, 0).f(3, 0).f(4, 1).f(5, 1).f(6, 1).i(7, 0);
    call("int petalsAddFire(int cnt,float x,float y,float z,float r,float g,float b,int nt)", a);
    // Emitted after the step: the new particle holds its fresh life and sits at the end.
    EXPECT_EQ(s->inFlight.load(), 0u);
    EXPECT_EQ(s->busy.load(), 0);
    ASSERT_EQ(s->count, 200001);
    EXPECT_EQ(s->particles[200000].life, 200.0f);
    EXPECT_EQ(s->particles[0].life, 199.0f);
}

TEST_F(SimParticleThreads, ACallbackRunsOnTheScriptsThreadAndMovesTheParticle) {
    mainProgramText =
        "float anim(vector p, vector v, vector c, vector s, vector e, float f, float t)\n{\n    p.y = p.y + 1;\n"
        "    c.x = f;\n    e.x = 9;\n    return 2.5;\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    PetalsSystem* s = system(0, 2);
    petalsEmitFireLapse(s, Vec3{0, 10, 0}, Vec3{1, 1, 1}, 2.0f, 0);
    petalsEmitFire(s, Vec3{0, 10, 0}, Vec3{1, 1, 1}, 0);  // rate 0: the plain life fade
    char name[16] = "anim";
    call("int petalsSetAnimFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    ASSERT_GE(s->animFunction, 0);
    calculate(0, 1.0f);
    EXPECT_EQ(petalsLastStepThread.load(), std::this_thread::get_id());
    const PetalsParticle& p = s->particles[0];
    EXPECT_EQ(p.position.y, 11.0f);
    EXPECT_EQ(p.size, 2.5f);
    EXPECT_FLOAT_EQ(p.colour.x, 1.0f - 0.005f / 2.0f * 400.0f);  // the fade factor the script wrote
    EXPECT_EQ(p.endColour.x, 0.4f);                               // the colour copies are dropped
    EXPECT_EQ(p.velocity.y, 0.0f);                                // no gravity on this path
    EXPECT_FLOAT_EQ(s->particles[1].colour.x, 1.0f - 200.0f * 0.005f);
    // Not found: the binding clears and the step goes back to a thread of its own.
    std::snprintf(name, sizeof name, "missing");
    call("int petalsSetAnimFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    EXPECT_EQ(s->animFunction, -1);
    calculate(0, 1.0f);
    count(0);
    EXPECT_NE(petalsLastStepThread.load(), std::this_thread::get_id());
}

// Each callback is a script run: a stop request ends the step before the next one, with -1.
TEST_F(SimParticleThreads, AStopRequestEndsACallbackStepWithMinusOne) {
    mainProgramText =
        "float anim(vector p, vector v, vector c, vector s, vector e, float f, float t)\n{\n    p.y = p.y + 1;\n"
        "    return 0;\n}\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    PetalsSystem* s = system(0, 2);
    petalsEmitFire(s, Vec3{0, 10, 0}, Vec3{1, 1, 1}, 0);
    char name[8] = "anim";
    call("int petalsSetAnimFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(calculate(0, 1.0f), -1);
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(s->particles[0].position.y, 10.0f);
    EXPECT_EQ(calculate(0, 1.0f), 0);
    EXPECT_EQ(s->particles[0].position.y, 11.0f);
}

TEST_F(SimParticleThreads, AThreadedStepEqualsAnInlineStepBitForBit) {
    PetalsSystem* threaded = system(0, 3000);
    PetalsSystem* inline_ = system(1, 3000);
    for (PetalsSystem* s : {threaded, inline_}) {
        s->localOrigin = {50, 0, 0};
        fill(s, 2000);
        for (int32_t i = 0; i < 1000; ++i) petalsEmitFireChaos(s, Vec3{float(i % 30), float(i % 7), 1}, Vec3{1, 1, 1}, 1.0f, 0);
    }
    crtSrand(12345);  // the script thread's own sequence plays no part
    for (int32_t k = 0; k < 5; ++k) {
        calculate(0, 1.0f);
        step(inline_, 1.0f);
    }
    ASSERT_EQ(count(0), inline_->count);
    EXPECT_EQ(std::memcmp(threaded->particles, inline_->particles, sizeof(PetalsParticle) * size_t(inline_->count)), 0);
}

TEST_F(SimParticleThreads, ACallbackThatKillsItsOwnSystemLeavesItToTheStepsEnd) {
    mainProgramText =
        "float anim(vector p, vector v, vector c, vector s, vector e, float f, float t)\n{\n"
        "    petalsAddFire(0, 1, 2, 3, 1, 1, 1, 0);\n    petalsKill(0);\n    p.y = 5;\n    return 0;\n}\n"
        "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    PetalsSystem* s = system(0, 4);
    for (int32_t i = 0; i < 3; ++i) petalsEmitFire(s, Vec3{}, Vec3{1, 1, 1}, 0);
    char name[8] = "anim";
    call("int petalsSetAnimFunction(int cnt,char *fn)", BuiltinArgs().i(0, 0).text(1, name, sizeof name));
    // The emitter inside the step is refused, the kill empties the slot at once, and the system
    // goes when its step ends (the sanitizers see any use after that).
    EXPECT_EQ(calculate(0, 1.0f), 0);
    EXPECT_EQ(petalsAt(0), nullptr);
    EXPECT_EQ(count(0), 0);
}
