// The volumetric ball built-ins: the table's limit, the resets, the settings handed to the renderer,
// the owner draw's refusals and the balls taken from an environment's particles.

#include "sim_environment_fixture.h"

#include "physics/particles/physics_particles.h"
#include "render/features/quickballs.h"

#include <vector>

namespace {

// Counts the draws reported through quickballDrawObserver. It lives outside the fixture because
// the observer is a plain function with no object to write to; SetUp sets it back to 0 for each
// test.
int32_t drawsSeen = 0;
void countDraw(int32_t) { ++drawsSeen; }

// The ball table, its bounds and the settings are globals shared with the renderer, so the fixture
// empties the table around each test and puts the settings back afterwards.
class SimQuickballs : public SimEnvironmentTest {
protected:
    void SetUp() override {
        SimEnvironmentTest::SetUp();
        // The copy has to come before quickballReset and the test body, so that TearDown restores
        // the settings as they were found.
        kept = quickballSettings;
        quickballDrawObserver = countDraw;
        drawsSeen = 0;
        quickballReset();
    }
    void TearDown() override {
        quickballDrawObserver = nullptr;
        quickballSettings = kept;
        quickballReset();
        SimEnvironmentTest::TearDown();
    }
    static int32_t add(float x, float y, float z, float r) {
        return call("int quickballAdd(float x,float y,float z,float R)", BuiltinArgs().f(0, x).f(1, y).f(2, z).f(3, r));
    }
    // Environment 2 with a pool of n particles at (i, 2 i, 0); those listed in `inactive` switched off.
    PhysicsWorld* pool(int32_t n, const std::vector<int32_t>& inactive) {
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a pointer does not allow.
        EXPECT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 2)), 0);
        PhysicsWorld* world = scene->physicsWorlds[2];
        physicsAllocParticles(world, n);
        for (int32_t i = 0; i < n; ++i) physicsSpawnParticle(world, {float(i), 2.0f * float(i), 0}, {0, 0, 0}, 1, 0);
        // Particles are switched off after the last spawn, so index i still holds the particle
        // spawned at (i, 2 i, 0), and the tests can tell from x which one was taken.
        for (int32_t i : inactive) world->particles[i].active = 0;
        return world;
    }
    QuickballSettings kept;
};

}  // namespace

TEST_F(SimQuickballs, TheTableRefusesThe65537thBallAndTheBoundsFollowTheAdds) {
    EXPECT_EQ(add(1, -2, 3, 0.5f), 0);
    float p[3] = {-4, 5, 0};
    EXPECT_EQ(call("int quickballAddV(vector p,float R)", BuiltinArgs().vec(0, p).f(1, 2)), 0);
    ASSERT_EQ(quickballCount, 2);
    EXPECT_EQ(quickballTable[1].x, -4.0f);
    EXPECT_EQ(quickballTable[1].radius, 2.0f);
    // The bounds enclose the centres and leave the radius out: the second ball has x = -4 and
    // radius 2, yet the minimum is -4 and not -6.
    EXPECT_EQ(quickballBoundsMin.x, -4.0f);
    EXPECT_EQ(quickballBoundsMin.y, -2.0f);
    EXPECT_EQ(quickballBoundsMax.y, 5.0f);
    EXPECT_EQ(quickballBoundsMax.z, 3.0f);
    // The reset with a value keeps the bounds; the plain one empties them.
    EXPECT_EQ(call("int quickballResetAndMore(float value)", BuiltinArgs().f(0, 7)), 0);
    EXPECT_EQ(quickballCount, 0);
    EXPECT_EQ(quickballSettings.param, 7.0f);
    EXPECT_EQ(quickballSettings.derivate, 0.0075f);
    EXPECT_EQ(quickballSettings.mapping, 0.35f);
    EXPECT_EQ(quickballBoundsMin.x, -4.0f);
    EXPECT_EQ(quickballBoundsMax.y, 5.0f);
    call("int quickballReset()");
    EXPECT_EQ(quickballSettings.param, 0.0f);
    // Empty bounds are inverted, with the minimum far above the maximum, so the first ball added
    // replaces both.
    EXPECT_EQ(quickballBoundsMin.x, 100000.0f);
    EXPECT_EQ(quickballBoundsMax.x, -100000.0f);

    // The row is looked up once and its handler called directly, which spares a lookup for each
    // ball while the table fills. The same arguments are reused with only z changed, running from
    // 0 to the capacity less one.
    const BuiltinRow* row = builtinRowOf("int quickballAdd(float x,float y,float z,float R)");
    ASSERT_NE(row, nullptr);
    BuiltinArgs ball = BuiltinArgs().f(0, 0).f(1, 0).f(2, 0).f(3, 1);
    for (int32_t i = 0; i < QUICKBALL_CAPACITY; ++i) {
        ball.v[2].floatValue = float(i);
        ASSERT_EQ(row->intHandler(ball.v, nullptr, nullptr), 0) << i;
    }
    // z = -1 lies below the balls accepted so far, so a refused ball that still touched the bounds
    // would pull their minimum z down from 0.
    EXPECT_EQ(add(0, 0, -1, 1), -1);
    EXPECT_EQ(call("int quickballAddV(vector p,float R)", BuiltinArgs().vec(0, p).f(1, 2)), -1);
    EXPECT_EQ(quickballCount, QUICKBALL_CAPACITY);
    EXPECT_EQ(quickballBoundsMin.z, 0.0f);  // the refused ones left the bounds alone
}

TEST_F(SimQuickballs, TheSettingRowsWriteTheRenderersSettings) {
    call("int quickballSetupAndMore(float derivate,float mapping,float param)", BuiltinArgs().f(0, 0.01f).f(1, 0.5f).f(2, 3));
    EXPECT_EQ(quickballSettings.param, 3.0f);
    // The two-argument setup also puts param back to 0, so the 3 set just before does not survive
    // it.
    call("int quickballSetup(float derivate,float mapping)", BuiltinArgs().f(0, 0.02f).f(1, 0.25f));
    EXPECT_EQ(quickballSettings.derivate, 0.02f);
    EXPECT_EQ(quickballSettings.mapping, 0.25f);
    EXPECT_EQ(quickballSettings.param, 0.0f);
    call("int quickballSetSprite(int nt)", BuiltinArgs().i(0, 12));
    call("int quickballSetScale(float scale)", BuiltinArgs().f(0, 2));
    // diffuse is stored as given, unlike the two switches below, which turn any of the tested
    // values other than 1 into 0.
    call("int quickballSetDiffuse(int onoff)", BuiltinArgs().i(0, 5));
    call("int quickballSetParams(float lum,float add)", BuiltinArgs().f(0, 0.4f).f(1, 0.6f));
    EXPECT_EQ(quickballSettings.sprite, 12);
    EXPECT_EQ(quickballSettings.scale, 2.0f);
    EXPECT_EQ(quickballSettings.diffuse, 5);
    EXPECT_EQ(quickballSettings.lum, 0.4f);
    EXPECT_EQ(quickballSettings.addFactor, 0.6f);
    // The two switches are on for 1 only.
    for (const auto& [onoff, flag] : std::vector<std::pair<int32_t, uint8_t>>{{1, 1}, {2, 0}, {0, 0}, {1, 1}}) {
        // The values run 1, 2, 0, 1, so the 2 arrives while the switch is on and must turn it off,
        // not merely leave it alone.
        call("int quickballDrawSilhouette(int onoff)", BuiltinArgs().i(0, onoff));
        call("int quickballZFight(int onoff)", BuiltinArgs().i(0, onoff));
        EXPECT_EQ(quickballSettings.silhouette, flag) << onoff;
        EXPECT_EQ(quickballSettings.zFight, flag) << onoff;
    }
    // An effect number past the script effects, or an empty slot, leaves the built-in black effect.
    EffectBuffer* black = quickballSettings.blackEffect;
    for (int32_t shd : {-1, 5, 64}) {
        call("int quickballSetShaderBlack(int shd)", BuiltinArgs().i(0, shd));
        call("int quickballSetShaderBlackMorph(int shd)", BuiltinArgs().i(0, shd));
        EXPECT_EQ(quickballSettings.blackEffect, black) << shd;
    }
}

TEST_F(SimQuickballs, TheOwnerDrawRefusesAnUnknownEffectAndSkipsAnEmptySlot) {
    // One ball is in the table, so an empty table cannot be the reason that no draw is seen.
    add(0, 0, 10, 1);
    float light[3] = {0, 0, 1};
    const char* owner = "int quickballOwnerDraw(int nt,vector light,float a,int shader)";
    // The 2 is a marker: a call that went on towards drawing and changed the mode would show at
    // the end.
    quickballSettings.drawMode = 2;
    EXPECT_EQ(call(owner, BuiltinArgs().i(0, 1023).vec(1, light).f(2, 1).i(3, 64)), -1);
    EXPECT_EQ(call(owner, BuiltinArgs().i(0, 1023).vec(1, light).f(2, 1).i(3, -1)), -1);
    // The next call relies on slot 7 being empty. A number outside the effects answers -1, while
    // an empty slot within them answers 0 and just skips the draw.
    ASSERT_EQ(scene->registeredEffects[7], nullptr);
    EXPECT_EQ(call(owner, BuiltinArgs().i(0, 1023).vec(1, light).f(2, 1).i(3, 7)), 0);
    EXPECT_EQ(drawsSeen, 0);
    EXPECT_EQ(quickballSettings.drawMode, 2);  // nothing drawn, the mode untouched
}

TEST_F(SimQuickballs, TheEnvironmentRowsTakeTheActiveParticles) {
    PhysicsWorld* world = pool(10, {3, 4});
    // This ball puts both bounds at (50, 50, 50). The particles lie at x from 0 to 9, so the
    // minimum would drop if the environment row updated the bounds as a single add does.
    add(50, 50, 50, 1);
    const Vec3 lo = quickballBoundsMin, hi = quickballBoundsMax;
    EXPECT_EQ(call("int quickballEnvPhysicAdd(int wo,float R)", BuiltinArgs().i(0, 2).f(1, 0.5f)), 0);
    // The ball added by hand keeps index 0 and the particles follow in pool order without gaps:
    // particle 2 lands at index 3 and particle 5 at index 4.
    ASSERT_EQ(quickballCount, 1 + 8);
    EXPECT_EQ(quickballTable[1].x, 0.0f);
    EXPECT_EQ(quickballTable[3].x, 2.0f);
    EXPECT_EQ(quickballTable[4].x, 5.0f);  // 3 and 4 inactive
    EXPECT_EQ(quickballTable[4].y, 10.0f);
    EXPECT_EQ(quickballTable[4].radius, 0.5f);
    EXPECT_EQ(quickballBoundsMin.x, lo.x);  // the bounds stay
    EXPECT_EQ(quickballBoundsMax.x, hi.x);

    // Every third particle: 0, 3 (inactive), 6, 9; a step below 1 visits them all.
    quickballResetAndMore(0);
    const char* stepped = "int quickballEnvPhysicStepAdd(int wo,float R,int step)";
    EXPECT_EQ(call(stepped, BuiltinArgs().i(0, 2).f(1, 1).i(2, 3)), 0);
    // The step counts pool indices, not active particles. Counting only active ones by threes
    // would give 0, 5 and 8 instead of 0, 6 and 9.
    ASSERT_EQ(quickballCount, 3);
    EXPECT_EQ(quickballTable[0].x, 0.0f);
    EXPECT_EQ(quickballTable[1].x, 6.0f);
    EXPECT_EQ(quickballTable[2].x, 9.0f);
    quickballResetAndMore(0);
    // A step of 0 would never advance if used as it is; all 10 particles are visited and the 8
    // active ones added.
    call(stepped, BuiltinArgs().i(0, 2).f(1, 1).i(2, 0));
    EXPECT_EQ(quickballCount, 8);

    // Near the end of the table only what fits is taken; an environment without a world adds nothing.
    quickballCount = QUICKBALL_CAPACITY - 2;
    call("int quickballEnvPhysicAdd(int wo,float R)", BuiltinArgs().i(0, 2).f(1, 0.5f));
    EXPECT_EQ(quickballCount, QUICKBALL_CAPACITY);
    EXPECT_EQ(quickballTable[QUICKBALL_CAPACITY - 1].x, 1.0f);
    quickballResetAndMore(0);
    // Both an environment without a world and a negative number answer 0, the same as success, so
    // a caller cannot tell from the result that nothing was added.
    EXPECT_EQ(call("int quickballEnvPhysicAdd(int wo,float R)", BuiltinArgs().i(0, 5).f(1, 0.5f)), 0);
    EXPECT_EQ(call("int quickballEnvPhysicAdd(int wo,float R)", BuiltinArgs().i(0, -1).f(1, 0.5f)), 0);
    EXPECT_EQ(quickballCount, 0);
    EXPECT_NE(world, nullptr);
}
