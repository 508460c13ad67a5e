// Decals laid on the nearest face a ray hits, and the last hit's point and axes.

#include "../scene_object_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

class Decals : public SceneObjects {
protected:
    // A triangle facing -z (towards a ray along +z) at depth z, wide around the z axis, wound as the
    // mesh layer winds a face of that normal.
    static MeshObject* wall(float z) {
        MeshObject* o = triangles("wall", {{-10, -10, z}, {10, -10, z}, {0, 10, z}}, {{0, 1, 2}});
        o->faces[0].normal = o->faces[0].worldNormal = {0, 0, -1};
        o->position = {0, 0, z};
        o->boundingRadius = 20;
        return o;
    }
};

struct Corners {
    float c[4][3] = {};
    float base[3] = {0, 0, 0};
    float dir[3] = {0, 0, 1};
    BuiltinArgs args(int32_t first, float R, float ang) {
        BuiltinArgs a;
        a.f(first, R).f(first + 1, ang).vec(first + 2, base).vec(first + 3, dir);
        for (int32_t k = 0; k < 4; ++k) a.vec(first + 4 + k, c[k]);
        return a;
    }
};

float dist(const float* p, const float* q) {
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

constexpr const char* ONE = "float calcAdded3DQuad(int wo,float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)";
constexpr const char* ALL = "float calcAllAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)";
constexpr const char* TAGGED = "float calcTaggedAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)";
constexpr const char* WORLD = "float calcWorld3DQuad(int wo,float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)";

TEST_F(Decals, SquareOnTheHitFace) {
    const int32_t n = addAdded(wall(5));
    Corners q;
    EXPECT_FLOAT_EQ(callFloat(ONE, q.args(1, 1.5f, 0).i(0, n)), 25.0f);
    // A square of side 2R in the plane z = 5 around the hit point (0, 0, 5).
    for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(q.c[k][2], 5.0f, 1e-5f) << k;
    EXPECT_NEAR(dist(q.c[0], q.c[1]), 3.0f, 1e-5f);
    EXPECT_NEAR(dist(q.c[1], q.c[2]), 3.0f, 1e-5f);
    EXPECT_NEAR(dist(q.c[0], q.c[2]), 3.0f * std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(q.c[0][0] + q.c[2][0], 0.0f, 1e-5f);
    EXPECT_NEAR(q.c[0][1] + q.c[2][1], 0.0f, 1e-5f);
    float v[3] = {};
    EXPECT_EQ(callInt("int point3DQuadNorm(vector res)", BuiltinArgs().vec(0, v)), 0);
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    EXPECT_EQ(callInt("int point3DQuadPoint(vector res)", BuiltinArgs().vec(0, v)), 0);
    EXPECT_FLOAT_EQ(v[2], 5.0f);

    // A turn of 90 degrees turns the tangent onto the cotangent's line.
    float t0[3], t1[3];
    callInt("int point3DQuadTangent(vector res)", BuiltinArgs().vec(0, t0));
    Corners r;
    EXPECT_FLOAT_EQ(callFloat(ONE, r.args(1, 1.5f, 90).i(0, n)), 25.0f);
    callInt("int point3DQuadTangent(vector res)", BuiltinArgs().vec(0, t1));
    EXPECT_NEAR(t0[0] * t1[0] + t0[1] * t1[1] + t0[2] * t1[2], 0.0f, 1e-5f);
}

TEST_F(Decals, Misses) {
    const int32_t n = addAdded(wall(5));
    const int32_t far = addAdded(wall(120));
    Corners q;
    q.c[0][0] = 42;
    q.base[2] = 10;
    q.dir[2] = -1;  // from behind
    EXPECT_EQ(callFloat(ONE, q.args(1, 1, 0).i(0, n)), -666.0f);
    q.base[2] = 0;
    q.dir[2] = 1;
    EXPECT_EQ(callFloat(ONE, q.args(1, 1, 0).i(0, far)), -666.0f);  // 120 units: beyond the best at start
    EXPECT_EQ(callFloat(ONE, q.args(1, 1, 0).i(0, far + 1)), -666.0f);
    EXPECT_EQ(callFloat(WORLD, q.args(1, 1, 0).i(0, 0)), -666.0f);
    EXPECT_EQ(q.c[0][0], 42.0f);  // corners untouched
    EXPECT_EQ(callFloat(TAGGED, q.args(0, 1, 0)), -666.0f);  // none tagged
    scene->addedTags[far] = 1;
    EXPECT_EQ(callFloat(TAGGED, q.args(0, 1, 0)), -666.0f);
    scene->addedTags[n] = 1;
    EXPECT_FLOAT_EQ(callFloat(TAGGED, q.args(0, 1, 0)), 25.0f);
}

TEST_F(Decals, TheNearerOfTwoWhateverTheirOrder) {
    addAdded(wall(3));
    addAdded(wall(7));
    for (int32_t order = 0; order < 2; ++order) {
        Corners q;
        EXPECT_FLOAT_EQ(callFloat(ALL, q.args(0, 1, 0)), 9.0f) << order;
        EXPECT_NEAR(q.c[0][2], 3.0f, 1e-5f) << order;
        std::swap(scene->addedObjects[0], scene->addedObjects[1]);
    }
}

}  // namespace
