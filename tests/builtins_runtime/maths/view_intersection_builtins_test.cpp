// Points through the camera matrices and world objects projected to the screen (checked against
// products formed here in double precision), the stored planes, rays against world and added
// objects (checked against a ray-triangle test of this file), the inside tests, the 2D crossing and
// the longer-direction search, on the recording device with a scene of boxes.

#include "../../device_d3d11/device_test_support.h"
#include "../runtime_scene_fixture.h"
#include "../runtime_test_support.h"
#include "builtins/scene/scene_access.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_step.h"
#include "render/drawing/draw_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "world_fixtures.h"

namespace {

using Float3 = std::array<float, 3>;

class SceneGeometry : public RuntimeSceneOnDevice {
protected:
    // derivedMatrices is global, so it is emptied here; the products of one test's camera would
    // otherwise reach the next test.
    void TearDown() override {
        derivedMatrices = DerivedMatrices{};
        RuntimeSceneOnDevice::TearDown();
    }

    // A camera at eye looking toward target, the projection of the 640 x 480 target, and the kept
    // products formed as the frame forms them.
    void placeCamera(const Vec3& eye, const Vec3& target, float roll) {
        // The view is formed from a direction, hence target minus eye. recomputeKept comes last
        // because it multiplies the matrices set here. The eye is also stored in the scene, where
        // the pick ray check reads it.
        devSetProjection(*dev, 640, 480);
        Mat4 view;
        mat4ViewFromDir(view, eye, {target.x - eye.x, target.y - eye.y, target.z - eye.z}, roll);
        devSetView(*dev, view);
        scene->cameraEye = eye;
        recomputeKept();
    }
    void recomputeKept() {
        // Points are row vectors, so a chain reads left to right: world, view, projection, screen
        // map. worldView has to be formed first, as the products after it build on it. Setting a
        // matrix on the device does not refresh these; a test that calls devSetWorld must call
        // this again before the kept products show the change.
        DerivedMatrices& d = derivedMatrices;
        mat4Multiply(d.worldView, dev->world, dev->cameraView);
        mat4Multiply(d.worldViewProjection, d.worldView, dev->projection);
        mat4Multiply(d.worldViewProjectionViewport, d.worldViewProjection, dev->screenMap);
        mat4Multiply(d.viewProjection, dev->cameraView, dev->projection);
        mat4Multiply(d.viewProjectionViewport, d.viewProjection, dev->screenMap);
    }
};

// ---- Products in double precision ----

struct Point4 {
    double v[4];
};

Point4 rowTimes(const Point4& p, const Mat4& m) {
    Point4 out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.v[c] += p.v[r] * double(m.m[4 * r + c]);
    return out;
}

// p through the matrices one after the other, divided by w once at the end.
Float3 projectedOnce(const Float3& p, std::initializer_list<const Mat4*> chain) {
    // Dividing once at the end gives the same point as dividing after every matrix: scaling a row
    // vector by 1/w scales the next product, w included, by the same factor. Under a view matrix
    // alone w stays 1 and the division changes nothing. With a projection in the chain the point
    // must be off the eye plane, where w is 0.
    Point4 q{{p[0], p[1], p[2], 1.0}};
    for (const Mat4* m : chain) q = rowTimes(q, *m);
    return {float(q.v[0] / q.v[3]), float(q.v[1] / q.v[3]), float(q.v[2] / q.v[3])};
}

int32_t vectorRow(const char* declaration, Float3& v) {
    BuiltinArgs a;
    a.vec(0, v.data());
    return callRuntimeInt(declaration, a);
}

float vectorFloatRow(const char* declaration, Float3 v) {
    BuiltinArgs a;
    a.vec(0, v.data());
    return callRuntimeFloat(declaration, a);
}

void expectNearFloat3(const Float3& got, const Float3& want, float tolerance) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

TEST_F(SceneGeometry, ScreenPositionsEqualTheProductsOfTheFourMatrices) {
    std::mt19937 random(101);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    // The points below lie within about 8 units of the origin even after the world matrix has
    // moved them, and the eye is about 20 away, so they stay in front of the camera and w stays
    // well above 0.
    placeCamera({3, -2, -20}, {0, 1, 0}, 25.0f);
    Mat4 world;
    mat4Identity(world);
    mat4RotateEulerDeg(world, 10, 20, 30);
    mat4AddTranslation(world, 0.5f, -0.25f, 1.0f);
    devSetWorld(*dev, world);
    // Needed again because placeCamera formed the products with the earlier world matrix.
    recomputeKept();
    for (int n = 0; n < 100; ++n) {
        const Float3 p{4 * spread(random), 3 * spread(random), 5 * spread(random)};
        Float3 v = p;
        EXPECT_EQ(vectorRow("int mulWorldViewProjViewport(vector v)", v), 0);
        expectNearFloat3(v, projectedOnce(p, {&dev->world, &dev->cameraView, &dev->projection, &dev->screenMap}), 1e-3f);
    }
    // Each step of getObject2d divides by its own w; the result is the same point.
    for (int n = 0; n < 8; ++n) {
        const Float3 p{4 * spread(random), 3 * spread(random), 5 * spread(random)};
        addWorldObject(scene, boxObject({p[0], p[1], p[2]}, {1, 1, 1}));
    }
    for (int32_t k = 0; k < scene->worldCount; ++k) {
        const Vec3& at = scene->worldObjects[k]->position;
        Float3 v{};
        BuiltinArgs a;
        a.i(0, k).vec(1, v.data());
        EXPECT_EQ(callRuntimeInt("int getObject2d(int nobj,vector v)", a), 0);
        expectNearFloat3(v, projectedOnce({at.x, at.y, at.z}, {&dev->cameraView, &dev->projection, &dev->screenMap}), 1e-3f);
        // The pick ray under that pixel, which follows the drawing view, runs through the object.
        Vec3 picked;
        devPickRay(*dev, picked, v[0], v[1], 640, 480);
        // Directions from the eye are compared, so it does not matter how far along the ray the
        // picked point lies. A dot product above 0.99999 keeps the two within about 0.26 degrees.
        Vec3 toPicked{picked.x - scene->cameraEye.x, picked.y - scene->cameraEye.y, picked.z - scene->cameraEye.z};
        Vec3 toObject{at.x - scene->cameraEye.x, at.y - scene->cameraEye.y, at.z - scene->cameraEye.z};
        vec3Normalize(toPicked);
        vec3Normalize(toObject);
        EXPECT_GT(vec3Dot(toPicked, toObject), 0.99999f);
        EXPECT_EQ(callRuntimeInt("int getObject(int nobj,vector v)", a), 0);
        expectNearFloat3(v, projectedOnce({at.x, at.y, at.z}, {&dev->cameraView}), 1e-4f);
    }
    // A number that names no world object refuses and leaves v alone.
    for (int32_t bad : {-1, 8, SCENE_OBJECTS}) {
        Float3 v{7, 8, 9};
        BuiltinArgs a;
        a.i(0, bad).vec(1, v.data());
        EXPECT_EQ(callRuntimeInt("int getObject2d(int nobj,vector v)", a), -1);
        EXPECT_EQ(callRuntimeInt("int getObject(int nobj,vector v)", a), -1);
        EXPECT_EQ(v, (Float3{7, 8, 9}));
    }
}

TEST_F(SceneGeometry, DepthRowsAndKeptProducts) {
    placeCamera({1, 2, -10}, {0, 0, 0}, 0.0f);
    const Float3 p{0.5f, -1.0f, 2.0f};
    // With the world matrix the identity mulWorld changes nothing.
    Float3 same = p;
    vectorRow("int mulWorld(vector v)", same);
    EXPECT_EQ(same, p);
    // The depth of v as passed in, then v as mulViewProjViewport leaves it.
    const float depth = vectorFloatRow("float mulViewProjZ(vector v)", p);
    Float3 a = p, b = p;
    BuiltinArgs z;
    z.vec(0, a.data());
    // This row has two results: it returns the depth of the incoming point and leaves the screen
    // position in a, which must then equal b exactly.
    EXPECT_EQ(callRuntimeFloat("float mulViewProjViewportZ(vector v)", z), depth);
    vectorRow("int mulViewProjViewport(vector v)", b);
    EXPECT_EQ(a, b);
    EXPECT_NEAR(depth, projectedOnce(p, {&dev->cameraView, &dev->projection})[2], 1e-6f);
    EXPECT_NEAR(vectorFloatRow("float mulViewZ(vector v)", p), projectedOnce(p, {&dev->cameraView})[2], 1e-5f);
    EXPECT_EQ(vectorFloatRow("float mulViewProjRHW(vector v)", {0, 0, 0}), 1.0f);
    EXPECT_EQ(vectorFloatRow("float mulViewProjRHW(vector v)", {1e30f, -5, 3}), 1.0f);

    // A new world matrix shows in mulWorld at once, in mulWorldView only once the products are kept.
    Mat4 moved;
    mat4Identity(moved);
    mat4AddTranslation(moved, 10, 0, 0);
    devSetWorld(*dev, moved);
    // Two copies, as each row overwrites its vector. mulWorld follows the device's world matrix
    // and gives 0.5 + 10 = 10.5 at once, while mulWorldView still works with the product kept
    // under the identity, so it gives the view of the unmoved point until recomputeKept runs.
    Float3 w = p, wv = p;
    vectorRow("int mulWorld(vector v)", w);
    EXPECT_EQ(w, (Float3{10.5f, -1, 2}));
    vectorRow("int mulWorldView(vector v)", wv);
    expectNearFloat3(wv, projectedOnce(p, {&dev->cameraView}), 1e-4f);
    recomputeKept();
    wv = p;
    vectorRow("int mulWorldView(vector v)", wv);
    expectNearFloat3(wv, projectedOnce({10.5f, -1, 2}, {&dev->cameraView}), 1e-4f);

    // On the eye plane w is 0: no point is rejected, the division gives what it gives.
    Float3 onEye{1, 2, -10};
    vectorRow("int mulViewProj(vector v)", onEye);
    // The point is the camera's own position. The division gives an infinity or NaN, and it is
    // enough that one of x and y is not finite, whichever it is.
    EXPECT_FALSE(std::isfinite(onEye[0]) && std::isfinite(onEye[1]));
}

TEST_F(SceneGeometry, MatrixReadsInScriptLayout) {
    placeCamera({0, 0, -5}, {0, 0, 0}, 0.0f);
    std::array<float, 16> m{};
    auto matrixRow = [&](const char* declaration) {
        // Filled with -1 before the call, so an element that the row does not write cannot pass
        // for an expected 0 or 1, or for a value left by the call before.
        m.fill(-1);
        BuiltinArgs a;
        a.vec(0, m.data());
        return callRuntimeInt(declaration, a);
    };
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(matrixRow("int getMatrix(matrix m)"), 0);
    EXPECT_EQ(m, identity);
    EXPECT_EQ(matrixRow("int getMatrixWorld(matrix m)"), 0);
    EXPECT_EQ(m, identity);
    Mat4 moved;
    mat4Identity(moved);
    mat4AddTranslation(moved, 4, 5, 6);
    devSetWorld(*dev, moved);
    matrixRow("int getMatrixWorld(matrix m)");
    EXPECT_EQ((Float3{m[3], m[7], m[11]}), (Float3{4, 5, 6}));
    matrixRow("int getProjection(matrix m)");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m[4 * r + c], dev->projection.m[4 * c + r]);
    EXPECT_EQ(matrixRow("int getMatrix(matrix m)"), 0);  // whatever the camera did
    EXPECT_EQ(m, identity);

    // Looking down +z from the origin gives the identity; from (1, 2, 3) the same turn, moved.
    struct Case {
        Float3 c, t, translation;
    };
    // Moving the camera to (1, 2, 3) leaves the turn alone and shifts the world the other way, so
    // the translation is (-1, -2, -3); the target (1, 2, 13) keeps the direction at +z.
    for (const Case& k : {Case{{0, 0, 0}, {0, 0, 10}, {0, 0, 0}}, Case{{1, 2, 3}, {1, 2, 13}, {-1, -2, -3}}}) {
        Float3 c = k.c, t = k.t;
        m.fill(-1);
        BuiltinArgs a;
        a.vec(0, c.data()).vec(1, t.data()).f(2, 0.0f).vec(3, m.data());
        EXPECT_EQ(callRuntimeInt("int getMatrixCameraTarget(vector c,vector t,float roll,matrix m)", a), 0);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) EXPECT_NEAR(m[4 * r + col], r == col ? 1.0f : 0.0f, 1e-6f);
        EXPECT_NEAR(m[3], k.translation[0], 1e-6f);
        EXPECT_NEAR(m[7], k.translation[1], 1e-6f);
        EXPECT_NEAR(m[11], k.translation[2], 1e-6f);
    }
}

// ---- Planes ----

TEST_F(SceneGeometry, PlaneRowsReadTheStoredPlanes) {
    MeshObject* o = boxObject({0, 0, 0}, {1, 1, 1});
    o->planes[3] = Plane{0.25f, 0.5f, 2.0f, -6.0f};
    o->planes[4] = Plane{1, 0, 0, 3};
    addWorldObject(scene, o);
    auto coefficient = [](const char* declaration, int32_t wo, int32_t np) {
        BuiltinArgs a;
        a.i(0, wo).i(1, np);
        // The declarations say int, yet the value is read as a float: 0.25 and 0.5 would not
        // survive as integers.
        return callRuntimeFloat(declaration, a);
    };
    EXPECT_EQ(coefficient("int getAPlane(int wo,int np)", 0, 3), 0.25f);
    EXPECT_EQ(coefficient("int getBPlane(int wo,int np)", 0, 3), 0.5f);
    EXPECT_EQ(coefficient("int getCPlane(int wo,int np)", 0, 3), 2.0f);
    EXPECT_EQ(coefficient("int getDPlane(int wo,int np)", 0, 3), -6.0f);
    for (auto [wo, np] : {std::pair{0, 6}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}})
        EXPECT_EQ(coefficient("int getAPlane(int wo,int np)", wo, np), 0.0f) << wo << " " << np;

    Float3 P{9, 9, 9}, N{9, 9, 9};
    BuiltinArgs a;
    a.i(0, 0).i(1, 3).vec(2, P.data()).vec(3, N.data());
    EXPECT_EQ(callRuntimeInt("int getNormalPositionPlane(int wo,int np,vector P,vector N)", a), 0);
    // P is where the plane meets the z axis, (0, 0, -d/c): 6 / 2 = 3. N is (a, b, c) as stored,
    // not scaled to unit length.
    EXPECT_EQ(P, (Float3{0, 0, 3}));
    EXPECT_EQ(N, (Float3{0.25f, 0.5f, 2}));
    a.i(1, 4);  // c = 0
    callRuntimeInt("int getNormalPositionPlane(int wo,int np,vector P,vector N)", a);
    // Plane 4 is parallel to the z axis: 3 / 0 is infinite, and the check accepts either sign.
    EXPECT_TRUE(std::isinf(P[2]));
    P = N = Float3{9, 9, 9};
    // An unknown plane still returns 0, so the return value cannot tell success from refusal; the
    // nines left in P do.
    a.i(1, 6);
    EXPECT_EQ(callRuntimeInt("int getNormalPositionPlane(int wo,int np,vector P,vector N)", a), 0);
    EXPECT_EQ(P, (Float3{9, 9, 9}));
}

// ---- Rays ----

int32_t rayRow(const char* declaration, Float3 p, Float3 d, Float3& i) {
    BuiltinArgs a;
    a.vec(0, p.data()).vec(1, d.data()).vec(2, i.data());
    return callRuntimeInt(declaration, a);
}

// The return is a flag rather than an object number: 1 for a hit, 0 for a miss or for a number
// that names nothing. It cannot be tested like rayRow's result, where 0 is a hit on object 0 and
// -1 means none.
int32_t oneObjectRay(const char* declaration, int32_t n, Float3 p, Float3 d, Float3& i) {
    BuiltinArgs a;
    a.i(0, n).vec(1, p.data()).vec(2, d.data()).vec(3, i.data());
    return callRuntimeInt(declaration, a);
}

TEST_F(SceneGeometry, RaysFindTheNearestObjectWhateverTheOrder) {
    const char* nearestWorld = "int intersection(vector p,vector d,vector i)";
    const char* nearestAdded = "int intersectionAdditionnals(vector p,vector d,vector i)";
    // The far box first, then the near one; the direction's end lies short of both.
    addWorldObject(scene, boxObject({20, 0, 0}, {1, 1, 1}));
    // The added table holds the same boxes in the opposite order, so the nearest one is number 1
    // in the world and number 0 among the added objects; a search that stopped at its first hit
    // would fail in the world. The near face lies at 10 - 1 = 9, far past the end of the direction
    // at 1.
    addWorldObject(scene, boxObject({10, 0, 0}, {1, 1, 1}));
    addAddedObject(scene, boxObject({10, 0, 0}, {1, 1, 1}));
    addAddedObject(scene, boxObject({20, 0, 0}, {1, 1, 1}));
    Float3 i{5, 5, 5};
    EXPECT_EQ(rayRow(nearestWorld, {0, 0, 0}, {1, 0, 0}, i), 1);
    expectNearFloat3(i, {9, 0, 0}, 1e-5f);
    EXPECT_EQ(rayRow(nearestAdded, {0, 0, 0}, {1, 0, 0}, i), 0);
    expectNearFloat3(i, {9, 0, 0}, 1e-5f);
    // From beyond both, looking back.
    EXPECT_EQ(rayRow(nearestWorld, {30, 0, 0}, {-1, 0, 0}, i), 0);
    expectNearFloat3(i, {21, 0, 0}, 1e-5f);
    // Nothing ahead: -1 and the origin.
    i = {5, 5, 5};
    EXPECT_EQ(rayRow(nearestWorld, {0, 0, 0}, {0, 1, 0}, i), -1);
    EXPECT_EQ(i, (Float3{0, 0, 0}));
    // A hit 100,000 or more away is never reported.
    scene->worldObjects[0]->position = {0, 0, 0};
    scene->worldObjects[1]->position = {0, 0, 0};
    EXPECT_EQ(rayRow(nearestWorld, {-100000, 9, 0}, {1, 0, 0}, i), -1);

    // One object: hit, miss (origin), and a bad number that leaves i alone.
    const char* worldOne = "int intersectionWO(int wo,vector p,vector d,vector i)";
    const char* addedOne = "int intersectionWOADD(int woadd,vector p,vector d,vector i)";
    EXPECT_EQ(oneObjectRay(addedOne, 1, {0, 0, 0}, {1, 0, 0}, i), 1);
    expectNearFloat3(i, {19, 0, 0}, 1e-5f);
    EXPECT_EQ(oneObjectRay(addedOne, 1, {0, 0, 0}, {0, 0, 1}, i), 0);
    EXPECT_EQ(i, (Float3{0, 0, 0}));
    for (int32_t bad : {-1, 2}) {
        i = {5, 5, 5};
        EXPECT_EQ(oneObjectRay(worldOne, bad, {0, 0, 0}, {1, 0, 0}, i), 0);
        EXPECT_EQ(oneObjectRay(addedOne, bad, {0, 0, 0}, {1, 0, 0}, i), 0);
        // A miss and a bad number both return 0; the difference lies in i, which a miss sets to
        // the origin and a bad number leaves as it was.
        EXPECT_EQ(i, (Float3{5, 5, 5}));
    }
}

// The nearest crossing of the ray from p along d with the triangles, by the determinant test,
// in double precision; false when none lies ahead.
bool nearestTriangleHit(const MeshObject& o, const Float3& p, const Float3& d, Float3& hit) {
    double best = 1e300;
    for (int32_t f = 0; f < o.faceCount; ++f) {
        const Vec3* corner[3] = {&o.vertices[o.faces[f].v0].worldPosition, &o.vertices[o.faces[f].v1].worldPosition,
                                 &o.vertices[o.faces[f].v2].worldPosition};
        double e1[3], e2[3], s[3], q[3], h[3];
        const double dd[3] = {d[0], d[1], d[2]};
        for (int k = 0; k < 3; ++k) {
            // Takes x, y and z as three floats in a row, so Vec3 has to keep them adjacent and in
            // that order. Widening to double comes before the subtraction, so the edges do not
            // pick up float rounding.
            e1[k] = double((&corner[1]->x)[k]) - double((&corner[0]->x)[k]);
            e2[k] = double((&corner[2]->x)[k]) - double((&corner[0]->x)[k]);
            s[k] = double(p[size_t(k)]) - double((&corner[0]->x)[k]);
        }
        // h = d x e2, and det = e1 . h is the volume spanned by the ray and both edges. It nears 0
        // when the ray runs parallel to the triangle or the triangle has no area, and such faces
        // are skipped before the divisions below. Both signs of det are kept, so a face counts
        // from its front and its back.
        h[0] = dd[1] * e2[2] - dd[2] * e2[1];
        h[1] = dd[2] * e2[0] - dd[0] * e2[2];
        h[2] = dd[0] * e2[1] - dd[1] * e2[0];
        const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
        if (std::fabs(det) < 1e-12) continue;
        // u and v are the weights of the second and third corner; together with t they solve p + t
        // * d = v0 + u * e1 + v * e2.
        const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
        q[0] = s[1] * e1[2] - s[2] * e1[1];
        q[1] = s[2] * e1[0] - s[0] * e1[2];
        q[2] = s[0] * e1[1] - s[1] * e1[0];
        const double v = (dd[0] * q[0] + dd[1] * q[1] + dd[2] * q[2]) / det;
        const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        // Edges and corners belong to the triangle; a crossing at or behind the start does not
        // count. t is measured in lengths of d, so d needs no normalising, and of two equal
        // crossings the earlier face's stays.
        if (u < 0 || v < 0 || u + v > 1 || t <= 0 || t >= best) continue;
        best = t;
        for (int k = 0; k < 3; ++k) hit[size_t(k)] = float(p[size_t(k)] + t * dd[k]);
    }
    return best < 1e300;
}

TEST_F(SceneGeometry, RayHitsEqualAnIndependentTriangleTest) {
    MeshObject* box = boxObject({1, -2, 3}, {2, 1, 1.5f});
    addWorldObject(scene, box);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int n = 0; n < 60; ++n) {
        const Float3 p{1 + 8 * unit(random), -2 + 8 * unit(random), 3 + 8 * unit(random)};
        // Toward a point of the box, or (every third ray) somewhere at random.
        const Float3 target = n % 3 ? Float3{1 + 1.9f * unit(random), -2 + 0.9f * unit(random), 3 + 1.4f * unit(random)}
                                    : Float3{10 * unit(random), 10 * unit(random), 10 * unit(random)};
        // d covers half of the way to the target, so the crossing can lie past its end; the row
        // must still report it, as d is a direction and not a segment. The factors 1.9, 0.9 and
        // 1.4 keep aimed targets inside the half sizes 2, 1 and 1.5, clear of the edges.
        const Float3 d{0.5f * (target[0] - p[0]), 0.5f * (target[1] - p[1]), 0.5f * (target[2] - p[2])};
        // want starts at the origin because that is what the row stores on a miss; got starts at 9
        // so that an unwritten result shows.
        Float3 want{0, 0, 0}, got{9, 9, 9};
        const bool hit = nearestTriangleHit(*box, p, d, want);
        hits += hit;
        EXPECT_EQ(rayRow("int intersection(vector p,vector d,vector i)", p, d, got), hit ? 0 : -1) << n;
        expectNearFloat3(got, want, 1e-4f);
    }
    // Two of every three rays, 40 of the 60, are aimed into the box and must cross it. The bound
    // keeps the loop from passing on misses alone.
    EXPECT_GT(hits, 30);
}

// ---- Inside tests ----

TEST_F(SceneGeometry, InsideOfTakesTheLastBoxThenPlaneObjects) {
    // Objects 0 and 1 are tested as volumes, 2 and 3 as planes. Volumes come before planes: (2, 2,
    // 2) lies in box 0 and also above object 3, and the answer is 0. A plane object is judged by x
    // and z alone, with its edge outside: x = 100 on object 3 gives -1. Among several of one kind
    // the highest number wins.
    addWorldObject(scene, boxBetween({0, 0, 0}, {10, 10, 10}));
    addWorldObject(scene, boxBetween({5, 5, 5}, {15, 15, 15}));
    addWorldObject(scene, boxBetween({20, 0, 20}, {30, 0.5f, 30}, 2));
    addWorldObject(scene, boxBetween({0, 0, 0}, {100, 1, 100}, 2));
    auto insideOf = [](float x, float y, float z) {
        BuiltinArgs a;
        a.f(0, x).f(1, y).f(2, z);
        return callRuntimeInt("int insideOf(float x,float y,float z)", a);
    };
    EXPECT_EQ(insideOf(7, 7, 7), 1);      // both boxes: the higher index
    EXPECT_EQ(insideOf(2, 2, 2), 0);
    EXPECT_EQ(insideOf(10, 2, 2), 3);     // on box 0's face: outside it, above the big plane
    EXPECT_EQ(insideOf(25, 50, 25), 3);   // above both plane objects, y not looked at
    EXPECT_EQ(insideOf(50, -5, 50), 3);
    EXPECT_EQ(insideOf(-1, 2, 2), -1);
    EXPECT_EQ(insideOf(100, 0.5f, 50), -1);
}

TEST_F(SceneGeometry, VolumeTests) {
    struct Case {
        const char* what;
        const char* declaration;
        // For the line test p and o carry A and B, and the sphere's centre is the origin; axis is
        // passed by the axis test alone.
        Float3 p, o, axis;
        std::vector<float> floats;
        int32_t expected;
    };
    const char* cube = "int insideCube(vector p,vector O,float lx,float ly,float lz)";
    const char* sphere = "int insideSphere(vector p,vector O,float R)";
    const char* cylinder = "int insideCylinder(vector p,vector O,float R)";
    const char* axe = "int insideCylinderAxe(vector p,vector O,vector axe,float R)";
    const char* line = "int testSphereVectorIntersect(vector A,vector B,vector O,float R)";
    // The cube counts its faces: 3 - 1 = 2 equals the half size. The sphere does not: a distance
    // of 5 is outside R = 5. The cylinder uses x and z: 0.64 + 0.64 = 1.28 is above 1. The axis
    // test measures no radius but the distance from p to O along the normalised axis: 5 is not
    // below 1 but is below 6, and O = (100, 0, 0) gives 0. The line test extends A to B both ways,
    // so it reaches the sphere although the segment ends at z = -5.
    const Case cases[] = {
        {"cube face counts", cube, {3, 1, 1}, {1, 1, 1}, {}, {2, 1, 1}, 1},
        {"cube just outside", cube, {3.01f, 1, 1}, {1, 1, 1}, {}, {2, 1, 1}, 0},
        {"cube y extent", cube, {1, 2.5f, 1}, {1, 1, 1}, {}, {2, 1, 1}, 0},
        {"sphere inside", sphere, {0.5f, 0, 0}, {0, 0, 0}, {}, {1}, 1},
        {"sphere at R is outside", sphere, {0, 3, 4}, {0, 0, 0}, {}, {5}, 0},
        {"cylinder ignores y", cylinder, {0, 1000, 0}, {0, 0, 0}, {}, {1}, 1},
        {"cylinder radius", cylinder, {0.8f, 0, 0.8f}, {0, 0, 0}, {}, {1}, 0},
        {"axis: 5 behind is not below 1", axe, {0, 0, 0}, {0, 0, 5}, {0, 0, 1}, {1}, 0},
        {"axis: off the axis but not behind", axe, {0, 0, 0}, {100, 0, 0}, {0, 0, 1}, {1}, 1},
        {"axis unnormalised", axe, {0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {6}, 1},
        {"zero axis: NaN counts as inside", axe, {0, 0, 0}, {0, 0, 5}, {0, 0, 0}, {-100}, 1},
        {"the line, not the segment", line, {0, 0, -10}, {0, 0, -5}, {}, {1}, 1},
        {"line passes by", line, {2, 0, -10}, {2, 0, -5}, {}, {1}, 0},
        {"A = B meets every sphere", line, {50, 50, 50}, {50, 50, 50}, {}, {1}, 1},
    };
    for (const Case& c : cases) {
        Float3 p = c.p, o = c.o, axis = c.axis, centre{0, 0, 0};
        BuiltinArgs a;
        a.vec(0, p.data()).vec(1, o.data());
        int k = 2;
        // Compares pointers, not text, which works because the table stores the very variables
        // named above. Vectors go in before the floats, and k keeps the slots in the declaration's
        // order.
        if (c.declaration == axe) a.vec(k++, axis.data());
        if (c.declaration == line) a.vec(k++, centre.data());
        for (float f : c.floats) a.f(k++, f);
        EXPECT_EQ(callRuntimeInt(c.declaration, a), c.expected) << c.what;
    }
}

TEST_F(SceneGeometry, IsInABoxCountsPlacedVertices) {
    // Ten vertices along x at 0.5, 1.5 .. 9.5 (own coordinates; the object's placement is not used).
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 10, 0);
    for (int32_t k = 0; k < 10; ++k) o->vertices[k].position = {float(k) + 0.5f, 0, 0};
    // Far from the boxes below: if the object's own placement were used, no vertex would be
    // inside. The placement comes from rot and pos instead.
    o->position = {1000, 1000, 1000};
    addAddedObject(scene, o);
    auto inBox = [](int32_t wo, Float3 rot, Float3 pos, Float3 mini, Float3 maxi, float pc) {
        BuiltinArgs a;
        a.i(0, wo).vec(1, rot.data()).vec(2, pos.data()).vec(3, mini.data()).vec(4, maxi.data()).f(5, pc);
        return callRuntimeInt("int isInABox(int wo,vector rot,vector pos,vector mini,vector maxi,float pc)", a);
    };
    const Float3 none{0, 0, 0};
    // The count must exceed pc times the number of vertices: with pc = 0.5 and ten vertices, 6
    // pass and 5 do not. pc = 0 therefore needs one vertex inside, and pc = 1 cannot be met even
    // by all ten, as the fourth call shows.
    EXPECT_EQ(inBox(0, none, none, {0, -1, -1}, {6, 1, 1}, 0.5f), 1);  // 6 inside: more than 5
    EXPECT_EQ(inBox(0, none, none, {0, -1, -1}, {5, 1, 1}, 0.5f), 0);  // 5 inside
    EXPECT_EQ(inBox(0, none, none, {9, -1, -1}, {10, 1, 1}, 0.0f), 1); // the first inside suffices
    EXPECT_EQ(inBox(0, none, none, {-1, -1, -1}, {11, 1, 1}, 1.0f), 0);
    EXPECT_EQ(inBox(0, none, none, {0.5f, -1, -1}, {11, 1, 1}, 0.9f), 0);  // 0.5 on the face is outside
    // Placed by rot and pos: turned 90 degrees about z the row lies along y, then moved.
    EXPECT_EQ(inBox(0, {0, 0, 90}, {0, 0, 0}, {-1, 0, -1}, {1, 10, 1}, 0.95f) +
                  inBox(0, {0, 0, 90}, {0, 0, 0}, {-1, -10, -1}, {1, 0, 1}, 0.95f),
              1);
    EXPECT_EQ(inBox(0, none, {100, 0, 0}, {100, -1, -1}, {110, 1, 1}, 0.95f), 1);
    EXPECT_EQ(inBox(1, none, none, {-100, -100, -100}, {100, 100, 100}, 0.0f), 0);
    EXPECT_EQ(inBox(-1, none, none, {-100, -100, -100}, {100, 100, 100}, 0.0f), 0);
}

TEST_F(SceneGeometry, SegmentCrossingStoresThePoint) {
    auto crossing = [](std::array<float, 8> s) {
        BuiltinArgs a;
        for (int k = 0; k < 8; ++k) a.f(k, s[size_t(k)]);
        return callRuntimeInt(
            "int intersectionSegment(float ax1,float ay1,float ax2,float ay2,float bx1,float by1,float bx2,float by2)", a);
    };
    // Reads what the last successful crossing stored; the third component is padding for
    // expectNearFloat3.
    auto point = [] {
        BuiltinArgs a;
        return Float3{callRuntimeFloat("float intersectionSegmentGetPointX()", a),
                      callRuntimeFloat("float intersectionSegmentGetPointY()", a), 0};
    };
    EXPECT_EQ(crossing({0, 0, 2, 2, 0, 2, 2, 0}), 1);
    expectNearFloat3(point(), {1, 1, 0}, 1e-6f);
    // Parallel, collinear, apart and a point segment fail and keep the stored point.
    for (std::array<float, 8> s : {std::array<float, 8>{0, 0, 1, 0, 0, 1, 1, 1}, {0, 0, 2, 0, 1, 0, 3, 0},
                                   {0, 0, 1, 1, 3, 0, 4, -5}, {0, 0, 0, 0, -1, 0, 1, 0}})
        EXPECT_EQ(crossing(s), 0);
    // The point of the first crossing is still there after four failures, so it belongs to the
    // latest segments only when their call returned 1.
    expectNearFloat3(point(), {1, 1, 0}, 1e-6f);
    // Touching at an end point counts.
    EXPECT_EQ(crossing({0, 0, 4, 0, 4, -1, 4, 1}), 1);
    expectNearFloat3(point(), {4, 0, 0}, 1e-6f);
}

// ---- Longer directions ----

// One triangle (0, 0, 0), (1, 0, 0), (0, 3, 0) in the world and the added table; its world
// positions as given unless moved.
MeshObject* longTriangle(const Vec3& b, const Vec3& c) {
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 3, 1);
    o->vertices[0].position = {0, 0, 0};
    o->vertices[1].position = b;
    o->vertices[2].position = c;
    // Both sets of coordinates are filled alike, because the Calc rows read worldPosition and the
    // plain rows read position.
    for (int32_t k = 0; k < 3; ++k) o->vertices[k].worldPosition = o->vertices[k].position;
    faceSetVertexIndices(o->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(o);
    return o;
}

TEST_F(SceneGeometry, LongerDirectionFindsTheFarthestNeighbour) {
    addWorldObject(scene, longTriangle({1, 0, 0}, {0, 3, 0}));
    addAddedObject(scene, longTriangle({1, 0, 0}, {0, 3, 0}));
    addWorldObject(scene, longTriangle({5, 0, 0}, {1, 0, 0}));
    struct Case {
        const char* declaration;
        int32_t wo, nv;
        Float3 dir;
        Float3 expected;
        int32_t result;
    };
    const char* plain = "int getLongerDirection(int wo,int nv,vector result)";
    const char* from = "int getLongerDirectionFrom(int wo,int nv,vector dir,vector result)";
    // The plain rows pick the neighbour at the greatest distance: from vertex 1 the offsets are
    // (-1, 0, 0) and (-1, 3, 0), with squared lengths 1 and 10. The From rows pick the greatest
    // dot product with dir and want it above 0: from vertex 0 with dir (-1, 0, 0) the products are
    // -1 and 0, so the result is zero, still with return 0. The result is the offset itself: dir
    // (0, 10, 0) gives (0, 3, 0).
    const Case cases[] = {
        {plain, 0, 0, {}, {0, 3, 0}, 0},
        {plain, 0, 1, {}, {-1, 3, 0}, 0},
        {plain, 0, 2, {}, {1, -3, 0}, 0},  // vertex 1 at 10 beats vertex 0 at 9
        {plain, 1, 2, {}, {4, 0, 0}, 0},
        {"int getLongerDirectionAdd(int wo,int nv,vector result)", 0, 2, {}, {1, -3, 0}, 0},
        {"int getLongerDirectionCalc(int wo,int nv,vector result)", 0, 1, {}, {-1, 3, 0}, 0},
        {"int getLongerDirectionAddCalc(int wo,int nv,vector result)", 0, 0, {}, {0, 3, 0}, 0},
        {from, 0, 0, {1, 0, 0}, {1, 0, 0}, 0},
        {from, 0, 0, {-1, 0, 0}, {0, 0, 0}, 0},
        {from, 0, 0, {0, 0, 0}, {0, 0, 0}, 0},
        {from, 0, 0, {0, 10, 0}, {0, 3, 0}, 0},
        {"int getLongerDirectionFromAdd(int wo,int nv,vector dir,vector result)", 0, 1, {0, 1, 0}, {-1, 3, 0}, 0},
        {"int getLongerDirectionFromCalc(int wo,int nv,vector dir,vector result)", 0, 2, {1, 0, 0}, {1, -3, 0}, 0},
        {"int getLongerDirectionFromAddCalc(int wo,int nv,vector dir,vector result)", 0, 2, {0, -1, 0}, {0, -3, 0}, 0},  // a tie: vertex 0 comes first
        // Numbers that name nothing: -1 and a zero result.
        {plain, 2, 0, {}, {0, 0, 0}, -1},
        {plain, 0, 3, {}, {0, 0, 0}, -1},
        {"int getLongerDirectionAdd(int wo,int nv,vector result)", 1, 0, {}, {0, 0, 0}, -1},
        {from, -1, 0, {1, 0, 0}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        Float3 dir = c.dir, result{9, 9, 9};
        BuiltinArgs a;
        a.i(0, c.wo).i(1, c.nv);
        // The From rows take dir in slot 2, which moves the result to slot 3; the name inside the
        // declaration decides between the two shapes.
        if (std::string(c.declaration).find("From") != std::string::npos)
            a.vec(2, dir.data()).vec(3, result.data());
        else
            a.vec(2, result.data());
        EXPECT_EQ(callRuntimeInt(c.declaration, a), c.result) << c.declaration << " " << c.wo << " " << c.nv;
        expectNearFloat3(result, c.expected, 1e-6f);
    }
}

TEST_F(SceneGeometry, LongerDirectionTiesAndCoordinateSets) {
    // Vertex 0 shares two faces; neighbours 1 (face 0) and 3 (face 1) lie at the same distance, and
    // within face 0 vertex 2 ties with 1 but comes later in the candidate order.
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 4, 2);
    // Vertices 1, 2 and 3 all lie 2 units from vertex 0, so the outcome rests on candidate order
    // alone. The expected (0, 2, 0) is vertex 2, the first candidate of face 0: a later one at the
    // same distance does not replace it.
    o->vertices[0].position = {0, 0, 0};
    o->vertices[1].position = {2, 0, 0};
    o->vertices[2].position = {0, 2, 0};
    o->vertices[3].position = {0, 0, -2};
    faceSetVertexIndices(o->faces[0], 2, 0, 1);  // vertex 0 second: candidates 2, then 1
    faceSetVertexIndices(o->faces[1], 3, 1, 0);
    meshRelinkFaceVertices(o);
    // World positions differ: the Calc row reads them, the plain row does not.
    for (int32_t k = 0; k < 4; ++k) {
        const Vec3& p = o->vertices[k].position;
        // Tripling x moves vertex 1 to a distance of 6 and leaves 2 and 3 at 2, so the Calc row
        // has a clear winner.
        o->vertices[k].worldPosition = {p.x * 3, p.y, p.z};
    }
    addWorldObject(scene, o);
    auto run = [](const char* declaration) {
        Float3 result{};
        BuiltinArgs a;
        a.i(0, 0).i(1, 0).vec(2, result.data());
        callRuntimeInt(declaration, a);
        return result;
    };
    EXPECT_EQ(run("int getLongerDirection(int wo,int nv,vector result)"), (Float3{0, 2, 0}));
    EXPECT_EQ(run("int getLongerDirectionCalc(int wo,int nv,vector result)"), (Float3{6, 0, 0}));
}

}  // namespace
