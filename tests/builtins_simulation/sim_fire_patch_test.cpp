// The flame steps against their formula, the patch corners, the curved subdivision of the selected
// added object and the point-sprite settings.

#include "sim_environment_fixture.h"

#include "builtins/scene/scene_access.h"
#include "foundation/maths/scalar_math.h"

#include <cmath>

namespace {

const char* const FIRE = "float fireCalculate(vector p,vector v,float R,float t,float DT)";
const char* const BASIC = "float fireCalculateBasic(vector p,vector v,float R,float t,float DT)";

class SimFirePatch : public SimEnvironmentTest {
protected:
    void TearDown() override {
        selectedObject = nullptr;
        selectedAddedIndex = selectedWorldIndex = -1;
        SimEnvironmentTest::TearDown();
    }
    // One step: p and v updated in place, the new radius returned.
    static float step(const char* row, Vec3& p, Vec3& v, float R, float t, float dt) {
        float pp[3] = {p.x, p.y, p.z}, vv[3] = {v.x, v.y, v.z};
        const float r = callF(row, BuiltinArgs().vec(0, pp).vec(1, vv).f(2, R).f(3, t).f(4, dt));
        p = {pp[0], pp[1], pp[2]};
        v = {vv[0], vv[1], vv[2]};
        return r;
    }
};

// The flame step written out: single precision, the three small constants multiplied in double.
struct Flame {
    Vec3 p, v;
    float r;
};
Flame flame(Vec3 p, Vec3 v, float R, float t, float dt, bool basic) {
    const float pi = 3.1415927f, pi4 = 12.566371f;
    if (basic) v.y = v.y - float(double(dt) * 0.005);
    const float q = R / 4;
    const float wobble = q * quickSin(pi4 * p.y) * quickSin(pi4 * t);
    p.x = p.x + (wobble + dt * v.x);
    const float lift = float(double(std::fabs(quickSin(pi * p.y))) * 0.01);
    p.y = p.y + (lift + v.y) * dt;
    p.z = p.z + (quickCos(pi4 * p.y) * q + dt * v.z);
    const float shrink = float(double(std::fabs(quickSin(pi * t))) * (basic ? 0.005 : 0.0025));
    return {p, v, R - shrink * dt};
}

}  // namespace

TEST_F(SimFirePatch, TheFlameStepsFollowTheirFormula) {
    for (int32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const float f = float(i);
        const Vec3 p0{0.1f * f - 1, 0.037f * f, 0.5f - 0.05f * f}, v0{0.02f * f, 0.3f - 0.01f * f, -0.015f * f};
        const float R = 0.2f + 0.03f * f, t = 0.13f * f, dt = 0.016f + 0.002f * f;
        for (const bool basic : {false, true}) {
            Vec3 p = p0, v = v0;
            const float r = step(basic ? BASIC : FIRE, p, v, R, t, dt);
            const Flame want = flame(p0, v0, R, t, dt, basic);
            EXPECT_EQ(r, want.r);
            EXPECT_EQ(p.x, want.p.x);
            EXPECT_EQ(p.y, want.p.y);
            EXPECT_EQ(p.z, want.p.z);
            EXPECT_EQ(v.y, want.v.y);
            EXPECT_EQ(v.x, v0.x);
        }
    }
}

TEST_F(SimFirePatch, NoTimeStepAndNoTime) {
    // DT 0: x moves by the wobble alone, y stays, z by the cosine term; the radius stays.
    Vec3 p{1, 0.1f, 2}, v{5, 5, 5};
    const float q = 0.25f;
    EXPECT_EQ(step(FIRE, p, v, 1, 0.3f, 0), 1.0f);
    EXPECT_FLOAT_EQ(p.x, 1 + q * quickSin(12.566371f * 0.1f) * quickSin(12.566371f * 0.3f));
    EXPECT_EQ(p.y, 0.1f);
    EXPECT_FLOAT_EQ(p.z, 2 + quickCos(12.566371f * 0.1f) * q);
    // t 0: no sideways wobble and exactly R back.
    p = {1, 0.1f, 2}, v = {0, 0, 0};
    EXPECT_EQ(step(FIRE, p, v, 1, 0, 0.5f), 1.0f);
    EXPECT_EQ(p.x, 1.0f);
}

TEST_F(SimFirePatch, APatchOnAPlaneFacingZ) {
    float P[3] = {0, 0, 0}, N[3] = {0, 0, 1}, c[4][3] = {};
    EXPECT_EQ(call("int calcPatchQuad(vector P,vector N,float R,vector A,vector B,vector C,vector D)",
                   BuiltinArgs().vec(0, P).vec(1, N).f(2, 1).vec(3, c[0]).vec(4, c[1]).vec(5, c[2]).vec(6, c[3])),
              0);
    auto dist = [](const float* a, const float* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(c[k][2], 0.0f);
        EXPECT_NEAR(dist(c[k], P), std::sqrt(2.0f), 1e-6f);
        EXPECT_NEAR(dist(c[k], c[(k + 1) % 4]), 2.0f, 1e-6f);  // around the square, not across it
    }
    // U = (0, -1, 0): A = P + U - V lies on the -y side.
    EXPECT_NEAR(c[0][1], -1.0f, 1e-6f);
    EXPECT_NEAR(c[1][1], -1.0f, 1e-6f);
}

TEST_F(SimFirePatch, TheSelectedAddedObjectIsSubdivided) {
    selectedObject = nullptr;
    EXPECT_EQ(call("int RTPatch(int sign)", BuiltinArgs().i(0, 1)), -1);
    // The selection as selectWorldObject and selectObject leave it (their rows live in the scene library).
    selectedObject = worldCube(0, {0, 0, 0});
    selectedWorldIndex = 0;
    selectedAddedIndex = -1;
    EXPECT_EQ(call("int RTPatch(int sign)", BuiltinArgs().i(0, 1)), -666);
    selectedObject = scene->addedObjects[1];
    selectedWorldIndex = -1;
    selectedAddedIndex = 1;
    const int32_t faces = scene->addedObjects[1]->faceCount;
    EXPECT_EQ(call("int RTPatch(int sign)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(call("int RTPatch(int sign)", BuiltinArgs().i(0, -1)), 0);
    EXPECT_EQ(scene->addedObjects[1]->faceCount, 16 * faces);
    EXPECT_EQ(selectedObject, scene->addedObjects[1]);
    EXPECT_EQ(selectedAddedIndex, 1);
}

TEST_F(SimFirePatch, PointSpriteSettingsGoToTheScene) {
    EXPECT_EQ(call("int setPointCloudSize(int R)", BuiltinArgs().i(0, 250)), 0);
    EXPECT_EQ(call("int setPointCloudTexture(int nt)", BuiltinArgs().i(0, 12)), 0);
    EXPECT_EQ(scene->pointCloudSize, 250);
    EXPECT_EQ(scene->pointCloudTexture, 12);
}
