/*
 * Gives particle tests a known start and short ways to drive a system. SetUp and TearDown both
 * dispose of the systems and point the current bank back at bank 0, so no test inherits another's
 * slots. The helpers then take one of two paths: through a row found by its declaration text, or
 * straight into petalsStepSystem. The bank index and the slot pointer are shared state and are set
 * together.
 */
#pragma once

// Particle systems in the slots of bank 0, reached through the built-ins and directly.

#include "apps/player_setup.h"
#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_system.h"
#include "foundation/maths/crt_random.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <cstring>

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
        petalsDisposeAll();
        petalsBankIndex = 0;
        petalsSlots = petalsBanks[0];
        particleStepFar.store(-1.0f);
        // A fixed seed, so that random draws repeat from one run to the next.
        crtSrand(1);
    }
    void TearDown() override {
        petalsDisposeAll();
        petalsBankIndex = 0;
        petalsSlots = petalsBanks[0];
    }

    static int32_t call(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        // Without a row or handler the answer is -12345, and no null pointer is called.
        return row && row->intHandler ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
    static float callFloat(const char* declaration, BuiltinArgs args) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row && row->floatHandler ? row->floatHandler(args.v, nullptr, nullptr) : -12345.0f;
    }

    // A system of the given capacity in slot n of the current bank, through petalsInit.
    static PetalsSystem* system(int32_t n, int32_t capacity) {
        EXPECT_EQ(call("int petalsInit(int cnt,int nb)", BuiltinArgs().i(0, n).i(1, capacity)), n);
        return petalsAt(n);
    }
    static int32_t calculate(int32_t n, float dt) {
        return call("int petalsCalculate(int cnt,float dt)", BuiltinArgs().i(0, n).f(1, dt));
    }
    static int32_t count(int32_t n) { return call("int petalsGetNbParticles(int cnt)", BuiltinArgs().i(0, n)); }
    static Vec3 position(int32_t n, int32_t particle) {
        // Prefilled with -7, so that a call which writes nothing is told apart from a particle at
        // the origin.
        float v[3] = {-7, -7, -7};
        call("int petalsGetXYZParticle(int cnt,int n,vector p)", BuiltinArgs().i(0, n).i(1, particle).vec(2, v));
        return {v[0], v[1], v[2]};
    }
    static void step(PetalsSystem* s, float dt, int32_t times = 1) {
        for (int32_t k = 0; k < times; ++k) petalsStepSystem(s, dt, Vec3{}, -1.0f);
    }
    static bool sameRecord(const PetalsParticle& a, const PetalsParticle& b) {
        return std::memcmp(&a, &b, sizeof(PetalsParticle)) == 0;
    }
};
