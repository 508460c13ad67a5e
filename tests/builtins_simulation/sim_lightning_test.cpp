// The lightning built-ins over the renderer's bolt banks: the bank's limit, deletes that move the last
// bolt, alpha, rewrites, banks apart, and the refusals of numbers outside the bolts and banks.

#include "apps/player_setup.h"
#include "render/features/lightning.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

namespace {

// Calls the script rows by their declaration strings and checks the effect through a second row or
// directly in the renderer's current bank. The bolts are global renderer state, so the fixture
// resets them before and after each test. Tests recognise a bolt by the x of its first end, which
// one helper writes and another reads back.
const char* const NEW = "int thunderNew(vector a,vector b,int nt)";
const char* const SET = "int thunderSet(int n,vector a,vector b,int nt)";

class SimLightning : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
        lightningResetAll();
    }
    void TearDown() override { lightningResetAll(); }
    // A missing row fails the test without ending it; -12345 matches no result expected here, so
    // the comparison at the call fails too.
    static int32_t call(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
    static float alpha(int32_t n) {
        BuiltinArgs a = BuiltinArgs().i(0, n);
        return builtinRowOf("float thunderGetAlpha(int n)")->floatHandler(a.v, nullptr, nullptr);
    }
    static int32_t bolt(float x, int32_t nt = 3) {
        float a[3] = {x, 0, 0}, b[3] = {x, 5, 0};
        return call(NEW, BuiltinArgs().vec(0, a).vec(1, b).i(2, nt));
    }
    // The vector starts at -1 so that a refused read, which leaves it alone, can be told from a
    // written one.
    static Vec3 start(int32_t n, int32_t* result = nullptr) {
        float v[3] = {-1, -1, -1};
        const int32_t r = call("int thunderGetA(int n,vector v)", BuiltinArgs().i(0, n).vec(1, v));
        if (result) *result = r;
        return {v[0], v[1], v[2]};
    }
};

}  // namespace

TEST_F(SimLightning, ABankHolds512Bolts) {
    const BuiltinRow* row = builtinRowOf(NEW);
    ASSERT_NE(row, nullptr);
    float a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
    BuiltinArgs args = BuiltinArgs().vec(0, a).vec(1, b).i(2, 0);
    // New bolts are numbered in sequence from 0, so each result must equal the loop counter until
    // the bank is full.
    for (int32_t i = 0; i < LIGHTNING_BANK_BOLTS; ++i) ASSERT_EQ(row->intHandler(args.v, nullptr, nullptr), i);
    EXPECT_EQ(row->intHandler(args.v, nullptr, nullptr), -1);
    EXPECT_EQ(call("int thunderNB()"), 512);
    EXPECT_EQ(call("int thunderReset()"), 0);
    EXPECT_EQ(call("int thunderNB()"), 0);
    EXPECT_EQ(bolt(1), 0);
}

TEST_F(SimLightning, DeleteMovesTheLastBoltAndSetRestoresTheAlpha) {
    for (int32_t i = 0; i < 3; ++i) bolt(float(i) + 10, i);
    EXPECT_EQ(call("int thunderDelete(int n)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(call("int thunderNB()"), 2);
    // The bolts were made at x 10, 11 and 12 with textures 0, 1 and 2. Deleting 0 puts bolt 2 in
    // its place, giving x 12 then 11: a delete changes the order, and numbers held by a script can
    // go stale.
    EXPECT_EQ(start(0).x, 12.0f);
    EXPECT_EQ(lightningCurrentBank().bolts[0].texture, 2);
    float end[3] = {};
    call("int thunderGetB(int n,vector v)", BuiltinArgs().i(0, 1).vec(1, end));
    EXPECT_EQ(end[0], 11.0f);
    EXPECT_EQ(end[1], 5.0f);
    // The last bolt deleted copies itself.
    EXPECT_EQ(call("int thunderDelete(int n)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(call("int thunderNB()"), 1);

    EXPECT_EQ(call("int thunderSetAlpha(int n,float alpha)", BuiltinArgs().i(0, 0).f(1, 0.25f)), 0);
    EXPECT_EQ(alpha(0), 0.25f);
    float a[3] = {7, 8, 9}, b[3] = {1, 2, 3};
    EXPECT_EQ(call(SET, BuiltinArgs().i(0, 0).vec(1, a).vec(2, b).i(3, 4)), 0);
    // Rewriting a bolt puts its alpha back to 1, so a script has to set the alpha after the ends,
    // not before.
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_EQ(start(0).y, 8.0f);
    EXPECT_EQ(call("int thunderNB()"), 1);
    // A record past the live bolts may be written; it stays undrawn and uncounted.
    EXPECT_EQ(call(SET, BuiltinArgs().i(0, 511).vec(1, a).vec(2, b).i(3, 4)), 0);
    // The write is bounded by the bank's 512 records, not by the live count, so 511 is the last
    // number accepted.
    EXPECT_EQ(lightningCurrentBank().bolts[511].a.z, 9.0f);
    EXPECT_EQ(call("int thunderNB()"), 1);
}

TEST_F(SimLightning, BanksKeepTheirOwnBolts) {
    EXPECT_EQ(call("int thunderSwitchBank(int bank)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(call("int thunderGetBank()"), 1);
    bolt(1);
    bolt(2);
    EXPECT_EQ(call("int thunderNB()"), 2);
    call("int thunderSwitchBank(int bank)", BuiltinArgs().i(0, 0));
    EXPECT_EQ(call("int thunderNB()"), 0);
    call("int thunderSwitchBank(int bank)", BuiltinArgs().i(0, 1));
    EXPECT_EQ(call("int thunderNB()"), 2);
    // A refused switch leaves the current bank selected, here bank 1.
    for (const int32_t bank : {-1, 16}) {
        EXPECT_EQ(call("int thunderSwitchBank(int bank)", BuiltinArgs().i(0, bank)), -1);
        EXPECT_EQ(call("int thunderGetBank()"), 1);
    }
}

TEST_F(SimLightning, NumbersOutsideTheBoltsAreRefused) {
    bolt(1);
    float a[3] = {7, 8, 9}, b[3] = {1, 2, 3};
    // With one live bolt only number 0 is valid: 1 is the first past the end, and 600 lies past
    // the whole bank.
    for (const int32_t n : {-1, 1, 600}) {
        SCOPED_TRACE(n);
        int32_t r = 0;
        const Vec3 v = start(n, &r);
        EXPECT_EQ(r, -1);
        EXPECT_EQ(v.x, -1.0f);  // not written
        EXPECT_EQ(call("int thunderSetAlpha(int n,float alpha)", BuiltinArgs().i(0, n).f(1, 0.5f)), -1);
        // This getter has no separate error value; a refused number reads the same as a bolt whose
        // alpha is 0.
        EXPECT_EQ(alpha(n), 0.0f);
        EXPECT_EQ(call("int thunderDelete(int n)", BuiltinArgs().i(0, n)), -1);
    }
    EXPECT_EQ(call(SET, BuiltinArgs().i(0, 512).vec(1, a).vec(2, b).i(3, 4)), -1);
    EXPECT_EQ(call(SET, BuiltinArgs().i(0, -1).vec(1, a).vec(2, b).i(3, 4)), -1);
    EXPECT_EQ(call("int thunderNB()"), 1);
    EXPECT_EQ(alpha(0), 1.0f);
}
