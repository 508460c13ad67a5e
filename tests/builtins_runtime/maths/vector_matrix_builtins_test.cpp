/*
 * Calls the script runtime's vector and matrix functions by declaration text and compares their
 * results with values worked by hand or with formulas evaluated here in double precision. A call
 * takes its arguments from the numbered slots of a BuiltinArgs; vector and matrix slots refer to
 * the test's own arrays, so results come back in place. Small helpers wrap the usual argument
 * shapes, and build followed by readBack goes from angles to a matrix and back. Script matrices
 * keep translation in elements 3, 7 and 11, the transpose of Mat4. The last test runs a compiled
 * script and reads the effect constants it wrote.
 */
#include "apps/player_setup.h"
#include "../../device_d3d11/device_test_support.h"
#include "../../device_d3d11/effect_test_kit.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "modelling/script_surface.h"
#include "scene/scene_context.h"
#include "../runtime_test_support.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using V = std::array<float, 3>;
using M = std::array<float, 16>;

class VectorMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
};

void expectVec(const V& got, float x, float y, float z, float tol = 1e-5f) {
    EXPECT_NEAR(got[0], x, tol);
    EXPECT_NEAR(got[1], y, tol);
    EXPECT_NEAR(got[2], z, tol);
}

// Takes v by value, so a function that changes its vector changes this copy. Slots 1 and 2 are
// filled even when the declaration names just a vector; they are 0 unless given.
float vecFloat(const char* declaration, V v, float t = 0, float u = 0) {
    BuiltinArgs a;
    a.vec(0, v.data()).f(1, t).f(2, u);
    return callRuntimeFloat(declaration, a);
}

// Calls an int row whose arguments are all vectors or matrices.
int32_t structCall(const char* declaration, std::initializer_list<float*> storage) {
    BuiltinArgs a;
    int k = 0;
    for (float* s : storage) a.vec(k++, s);
    return callRuntimeInt(declaration, a);
}

TEST_F(VectorMatrix, LengthsDotsAndInterpolation) {
    V a{1, 2, 3}, b{4, 5, 6};
    BuiltinArgs d;
    d.vec(0, a.data()).vec(1, b.data());
    EXPECT_EQ(callRuntimeFloat("float dot(vector a,vector b)", d), 32.0f);
    EXPECT_EQ(vecFloat("float norm(vector v)", {3, 4, 0}), 5.0f);
    EXPECT_EQ(vecFloat("float norme(vector v)", {3, 4, 0}), 5.0f);

    V v{3, 4, 0};
    BuiltinArgs n;
    n.vec(0, v.data());
    // Returns the length from before the call and scales v to unit length in place: 5 comes back
    // and (3, 4, 0) becomes (0.6, 0.8, 0). The normalize row below returns 0 instead of the
    // length.
    EXPECT_EQ(callRuntimeFloat("float valuenormalize(vector v)", n), 5.0f);
    expectVec(v, 0.6f, 0.8f, 0);
    V w{0, 0, 2};
    EXPECT_EQ(structCall("int normalize(vector v)", {w.data()}), 0);
    expectVec(w, 0, 0, 1);

    // t = 2 lies past b and shows that the blend is not clamped: 1 + 3 * 2 = 7, then 8 and 9.
    for (float t : {0.0f, 1.0f, 2.0f}) {
        V res{};
        BuiltinArgs i;
        i.vec(0, res.data()).vec(1, a.data()).vec(2, b.data()).f(3, t);
        EXPECT_EQ(callRuntimeInt("int interpolation(vector res,vector a,vector b,float t)", i), 0);
        expectVec(res, 1 + 3 * t, 2 + 3 * t, 3 + 3 * t);
    }
    V p{0, 0, 0}, q{2, 0, 0}, r{0, 3, 0};
    BuiltinArgs tri;
    tri.vec(0, p.data()).vec(1, q.data()).vec(2, r.data());
    EXPECT_FLOAT_EQ(callRuntimeFloat("float areaTriangle(vector A,vector B,vector C)", tri), 3.0f);
}

TEST_F(VectorMatrix, TooSmallStructRecordsAreRefused) {
    V v{3, 4, 0};
    BuiltinArgs n;
    n.vec(0, v.data());
    // The count is in bytes and a vector needs 12. The refused call returns 0 instead of the
    // length 5, and v keeps its values.
    n.v[0].count = 8;  // two floats
    EXPECT_EQ(callRuntimeFloat("float valuenormalize(vector v)", n), 0.0f);
    expectVec(v, 3, 4, 0);
    M m{};
    BuiltinArgs t;
    t.vec(0, m.data()).f(1, 1).f(2, 2).f(3, 3);
    // 48 bytes hold 12 of the 16 floats of a matrix. The row returns 0 here just as it does on
    // success, so the untouched zeros are what shows the refusal.
    t.v[0].count = 48;
    EXPECT_EQ(callRuntimeInt("int matrixTranslate(matrix m,float tx,float ty,float tz)", t), 0);
    for (float f : m) EXPECT_EQ(f, 0.0f);
}

TEST_F(VectorMatrix, FrameAxesAroundADirection) {
    struct Case {
        // In each case the binormal is N x T: (0, 0, 1) x (0, -1, 0) = (1, 0, 0). When N is
        // vertical the tangent lies along x, with its sign opposite to that of N's y.
        V n, tangent, binormal;
    } const cases[] = {
        {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, 0.999999f, 0.001f}, {-1, 0, 0}, {0, -0.001f, 1}},  // vertical within the tolerance
    };
    for (const Case& c : cases) {
        V n = c.n, t{}, b{}, t1{}, b2{}, t3{}, b3{};
        EXPECT_EQ(structCall("int tangent(vector N,vector T)", {n.data(), t.data()}), 0);
        EXPECT_EQ(structCall("int binormal(vector N,vector B)", {n.data(), b.data()}), 0);
        structCall("int base1(vector v,vector res)", {n.data(), t1.data()});
        structCall("int base2(vector v,vector res)", {n.data(), b2.data()});
        structCall("int baseFromNormal(vector N,vector T,vector B)", {n.data(), t3.data(), b3.data()});
        expectVec(t, c.tangent[0], c.tangent[1], c.tangent[2], 1e-3f);
        expectVec(b, c.binormal[0], c.binormal[1], c.binormal[2], 1e-3f);
        // The differently named rows must agree exactly; the 1e-3 above is for the rounded values
        // of the table.
        EXPECT_EQ(t1, t);
        EXPECT_EQ(t3, t);
        EXPECT_EQ(b2, b);
        EXPECT_EQ(b3, b);
        EXPECT_EQ(n, c.n);  // the input is never changed
    }
    // The intrinsics normalise first; a zero direction gives (0, -1, 0) and (0, 0, 0).
    V dir{0, 0, 5}, res{};
    BuiltinArgs g;
    g.i(0, 7).vec(1, dir.data()).vec(2, res.data());
    callRuntimeInt("int getVectorIntrinsics(int axe,vector dir,vector res)", g);
    expectVec(res, 1, 0, 0);
    // The record still refers to dir and res, so changing dir here changes the next call's input.
    // Axe 0 then reads the tangent and axe 1 the binormal, which vanishes as a cross product with
    // a zero N.
    dir = {0, 0, 0};
    g.i(0, 0);
    callRuntimeInt("int getVectorIntrinsics(int axe,vector dir,vector res)", g);
    expectVec(res, 0, -1, 0);
    g.i(0, 1);
    callRuntimeInt("int getVectorIntrinsics(int axe,vector dir,vector res)", g);
    expectVec(res, 0, 0, 0);
}

TEST_F(VectorMatrix, HeadingsTurnTowardsTheirTarget) {
    struct Case {
        V v;
        float expected, tol;
    } const setY[] = {
        {{1, 0, 0}, 0.0f, 1e-6f}, {{0, 5, 1}, 89.99f, 0.011f}, {{1, 0, 1}, 44.995f, 0.001f},
        {{-1, 0, -0.0001f}, -167.06f, 0.01f},
    };
    for (const Case& c : setY) EXPECT_NEAR(vecFloat("float angleRotateSetY(vector v)", c.v), c.expected, c.tol);
    // 71.565 degrees is atan(3): one part of (1, 0, 0) and three parts of (0, 0, 1), the direction
    // at 90 degrees, add up to x = 1, z = 3.
    EXPECT_NEAR(vecFloat("float angleRotateY(vector v,float angle)", {1, 0, 0}, 90), 71.565f, 0.001f);
    const char* const interpole = "float angleRotateYInterpole(vector v,float angle,float t)";
    // At t = 0 the heading of v alone counts and the angle 100 has no effect; at t = 1 the angle
    // alone counts, and 300 comes back as 300 - 360 = -60.
    EXPECT_NEAR(vecFloat(interpole, {1, 0, 1}, 100, 0), 45.0f, 1e-4f);
    EXPECT_NEAR(vecFloat(interpole, {1, 0, 1}, 300, 1), -60.0f, 1e-3f);
    // Straight along z: the blend's x is within the tolerance, so the sign of v's z decides.
    EXPECT_FLOAT_EQ(vecFloat(interpole, {0, 0, -2}, 0, 0), -90.000008f);
}

TEST_F(VectorMatrix, SamplingBoxCornersAreBounded) {
    BuiltinArgs a;
    a.f(0, -20).f(1, 0).f(2, -3);
    EXPECT_EQ(callRuntimeInt("int borneInf(float x,float y,float z)", a), 0);
    a.f(0, 20).f(1, 17).f(2, 1);
    EXPECT_EQ(callRuntimeInt("int borneSup(float x,float y,float z)", a), 0);
    ASSERT_NE(scriptSurfaceMain, nullptr);
    EXPECT_EQ(scriptSurfaceMain->boxMin.x, -16.0f);
    EXPECT_EQ(scriptSurfaceMain->boxMin.y, 0.0f);
    EXPECT_EQ(scriptSurfaceMain->boxMin.z, -3.0f);
    EXPECT_EQ(scriptSurfaceMain->boxMax.x, 16.0f);
    EXPECT_EQ(scriptSurfaceMain->boxMax.y, 16.0f);
    EXPECT_EQ(scriptSurfaceMain->boxMax.z, 1.0f);
}

// ---- Matrices ----

M build(const char* declaration, std::initializer_list<float> values) {
    // Slot 0 is the matrix and the values take slots 1 upward in list order, the order of the
    // declaration's parameters. The matrix starts as zeros, so an element the row fails to write
    // stays 0.
    M m{};
    BuiltinArgs a;
    a.vec(0, m.data());
    int k = 1;
    for (float v : values) a.f(k++, v);
    EXPECT_EQ(callRuntimeInt(declaration, a), 0);
    return m;
}

const char* const EULERS = "int matrixEulers(matrix m,float rx,float ry,float rz)";
const char* const TRANSFORM = "int matrixTransform(matrix m,float rx,float ry,float rz,float tx,float ty,float tz)";
const char* const EULERS_TWO =
    "int matrixEulersTwo(matrix m,float rx,float ry,float rz,float rx2,float ry2,float rz2)";

V readBack(const char* declaration, M m) {
    V out{};
    structCall(declaration, {m.data(), out.data()});
    return out;
}

TEST_F(VectorMatrix, TranslationLivesInElements3To11) {
    const M m = build("int matrixTranslate(matrix m,float tx,float ty,float tz)", {1, 2, 3});
    const M expected{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    EXPECT_EQ(m, expected);
    EXPECT_EQ(readBack("int getTranslationMatrix(matrix m,vector trans)", m), (V{1, 2, 3}));
    // Reads from element 12 on, not the translation in 3, 7 and 11. Zero is also readBack's
    // starting value, so the 7 put into element 12 below is what proves that the row reads there.
    EXPECT_EQ(readBack("int convertMatrixToPosition(matrix m,vector p)", m), (V{0, 0, 0}));
    M stored = m;
    stored[12] = 7;
    EXPECT_EQ(readBack("int convertMatrixToPosition(matrix m,vector p)", stored), (V{7, 0, 0}));
}

// The Euler rotation's block, row by row, in double precision.
std::array<double, 9> eulerBlock(double x, double y, double z) {
    // Angles come in degrees. The entries are those of Rx * Ry * Rz for column vectors, written
    // out; with x = z = 0 and y = 90 the third entry is sin 90 = 1 and the seventh is -1.
    const double k = M_PI / 180.0;
    const double cx = std::cos(x * k), sx = std::sin(x * k), cy = std::cos(y * k), sy = std::sin(y * k);
    const double cz = std::cos(z * k), sz = std::sin(z * k);
    return {cy * cz, -cy * sz, sy, cx * sz + sx * sy * cz, cx * cz - sx * sy * sz, -sx * cy,
            sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy};
}

// Script layout of a Mat4 with block b and translation t: script 4r + c = Mat4 4c + r.
std::array<double, 16> scriptOf(const std::array<double, 9>& b, double tx = 0, double ty = 0, double tz = 0) {
    std::array<double, 16> mat{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) mat[4 * r + c] = b[3 * r + c];
    // A Mat4 keeps translation in its last row; the swap of r and c below takes elements 12, 13
    // and 14 to 3, 7 and 11.
    mat[12] = tx;
    mat[13] = ty;
    mat[14] = tz;
    mat[15] = 1;
    std::array<double, 16> s{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) s[4 * r + c] = mat[4 * c + r];
    return s;
}

std::array<double, 9> product(const std::array<double, 9>& a, const std::array<double, 9>& b) {
    std::array<double, 9> p{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) p[3 * r + c] += a[3 * r + k] * b[3 * k + c];
    return p;
}

void expectMatrix(const M& got, const std::array<double, 16>& expected, double tol, int seed) {
    // ASSERT leaves this helper at the first bad element, which keeps one wrong matrix from
    // reporting sixteen failures, but it does not stop the caller's loop.
    for (int k = 0; k < 16; ++k) ASSERT_NEAR(got[k], expected[k], tol) << "element " << k << " case " << seed;
}

TEST_F(VectorMatrix, BuildingRowsMatchTheElementFormulas) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f), shift(-50.0f, 50.0f);
    for (int n = 0; n < 200; ++n) {
        const float x = angle(rng), y = angle(rng), z = angle(rng), x2 = angle(rng), y2 = angle(rng), z2 = angle(rng);
        const float tx = shift(rng), ty = shift(rng), tz = shift(rng);
        expectMatrix(build(EULERS, {x, y, z}), scriptOf(eulerBlock(x, y, z)), 1e-5, n);
        expectMatrix(build(TRANSFORM, {x, y, z, tx, ty, tz}), scriptOf(eulerBlock(x, y, z), tx, ty, tz), 1e-5, n);
        expectMatrix(build(EULERS_TWO, {x, y, z, x2, y2, z2}),
                     scriptOf(product(eulerBlock(x, y, z), eulerBlock(x2, y2, z2))), 1e-5, n);
    }
    const M quarter = build(EULERS, {0, 90, 0});
    EXPECT_FLOAT_EQ(quarter[8], 1.0f);
    EXPECT_FLOAT_EQ(quarter[2], -1.0f);
}

TEST_F(VectorMatrix, EulerAnglesReadBackFromTheirMatrix) {
    std::mt19937 rng(7);
    // The middle angle stays clear of 90 degrees, where the outer two merge, and the outer ones
    // clear of 180, where 180 and -180 name the same turn. Within these ranges a matrix has one
    // set of angles, so they can be compared directly.
    std::uniform_real_distribution<float> outer(-179.0f, 179.0f), middle(-85.0f, 85.0f);
    for (int n = 0; n < 200; ++n) {
        const float x = outer(rng), y = middle(rng), z = outer(rng);
        const V e = readBack("int convertMatrixToEulers(matrix m,vector eulers)", build(EULERS, {x, y, z}));
        ASSERT_NEAR(e[0], x, 1e-3f) << n;
        ASSERT_NEAR(e[1], y, 1e-3f) << n;
        ASSERT_NEAR(e[2], z, 1e-3f) << n;
    }
    const V same = readBack("int getEulersMatrix(matrix m,vector eulers)", build(EULERS, {10, 20, 30}));
    expectVec(same, 10, 20, 30, 1e-4f);
    // At the gimbal limit the middle angle is 90 exactly and the same rotation comes back.
    const V g = readBack("int convertMatrixToEulers(matrix m,vector eulers)", build(EULERS, {30, 90, 10}));
    EXPECT_FLOAT_EQ(g[1], 90.0f);
    // With y = 90 the matrix depends on x + z alone, here 40: (30, 90, 10) and (40, 90, 0) build
    // the same one. So the angles are compared through the matrices they give.
    const M again = build(EULERS, {g[0], g[1], g[2]}), original = build(EULERS, {30, 90, 10});
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(again[k], original[k], 1e-5f) << k;
}

TEST_F(VectorMatrix, CombiningAndDirectionsGiveAngles) {
    V zero{0, 0, 0}, ang2{10, 20, 30}, out{};
    EXPECT_EQ(structCall("int combineEulers(vector ang1,vector ang2,vector eulers)", {zero.data(), ang2.data(), out.data()}), 0);
    expectVec(out, 10, 20, 30, 1e-4f);
    // The angles simply add because both turns are about the same axis: 20 + 25 = 45, and in
    // radians below 0.1 + 0.2 = 0.3.
    V a1{0, 0, 20}, a2{0, 0, 25};
    structCall("int combineEulersDegrees(vector ang1,vector ang2,vector eulers)", {a1.data(), a2.data(), out.data()});
    expectVec(out, 0, 0, 45, 1e-4f);
    V r1{0.1f, 0, 0}, r2{0.2f, 0, 0};
    structCall("int combineEulersRadians(vector ang1,vector ang2,vector eulers)", {r1.data(), r2.data(), out.data()});
    expectVec(out, 0.3f, 0, 0, 1e-5f);

    V dir{1, 2, 3};
    for (int orientation : {3, -1}) {
        V e{5, 5, 5};
        BuiltinArgs c;
        c.vec(0, dir.data()).i(1, orientation).vec(2, e.data());
        callRuntimeInt("int convertVectorToEulers(vector m,int orientation,vector eulers)", c);
        EXPECT_EQ(e, (V{0, 0, 0}));
    }
    // The frame pointing x along +z is a quarter turn about y.
    V along{0, 0, 4}, e{};
    BuiltinArgs c;
    c.vec(0, along.data()).i(1, 0).vec(2, e.data());
    callRuntimeInt("int convertVectorToEulers(vector m,int orientation,vector eulers)", c);
    // The angles are checked through the matrix they build, since different triples can give one
    // rotation. The absolute value below accepts x turned onto either end of the z axis.
    const M check = build(EULERS, {e[0], e[1], e[2]});
    EXPECT_NEAR(check[0], 0.0f, 1e-5f);   // x axis image: (m[0], m[4], m[8]) = (0, 0, 1)
    EXPECT_NEAR(check[4], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(check[8]), 1.0f, 1e-5f);
}

TEST_F(VectorMatrix, BaseVectorsMakeAnOrthonormalFrame) {
    // Neither ux nor uz has unit length, yet the frame does: x = (1, 0, 0), y = (0, s, -s), z =
    // (0, s, s).
    V ux{2, 0, 0}, uz{0, 1, 1}, o{4, 5, 6};
    M m{};
    EXPECT_EQ(structCall("int getMatrixBaseVectors(vector ux,vector uz,matrix m)", {ux.data(), uz.data(), m.data()}), 0);
    // Columns of the script matrix are x, y = uz x x, z = x x y.
    const float s = std::sqrt(0.5f);
    const M expected{1, 0, 0, 0, 0, s, s, 0, 0, -s, s, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], expected[k], 1e-6f) << k;
    M mo{};
    structCall("int getMatrixBaseVectorsOrigin(vector o,vector ux,vector uz,matrix m)", {o.data(), ux.data(), uz.data(), mo.data()});
    EXPECT_EQ(mo[3], 4.0f);
    EXPECT_EQ(mo[7], 5.0f);
    EXPECT_EQ(mo[11], 6.0f);
    V e{};
    structCall("int getEulersBaseVectors(vector ux,vector uz,vector e)", {ux.data(), uz.data(), e.data()});
    expectVec(e, 45, 0, 0, 1e-4f);
}

TEST_F(VectorMatrix, InversesAndTransposes) {
    const M t = build(TRANSFORM, {10, 20, 30, 1, 2, 3});
    M twice = t;
    structCall("int tranposeMatrix(matrix m)", {twice.data()});
    EXPECT_EQ(twice[3], t[12]);
    structCall("int tranposeMatrix(matrix m)", {twice.data()});
    EXPECT_EQ(twice, t);

    M inv = t;
    structCall("int inverseMatrix(matrix m)", {inv.data()});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += t[4 * r + k] * inv[4 * k + c];
            EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
        }

    // The 3 x 3 inverse of a rotation is its transpose; the translation goes.
    M inv3 = t;
    structCall("int inverse3x3Matrix(matrix m)", {inv3.data()});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(inv3[4 * r + c], t[4 * c + r], 1e-5f) << r << "," << c;
    for (int k : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(inv3[k], 0.0f) << k;
    EXPECT_EQ(inv3[15], 1.0f);
    // A scaled, sheared block: the result times the block is the identity.
    M shear{2, 1, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1}, sinv = shear;
    structCall("int inverse3x3Matrix(matrix m)", {sinv.data()});
    EXPECT_NEAR(sinv[1], -0.125f, 1e-7f);  // inverse of [[2, 1], [0, 4]] has -1/8 above the diagonal
    // A transpose would pass the rotation check above but not this one: it would put the 1 into
    // element 4, where the inverse has 0.
    EXPECT_NEAR(sinv[4], 0.0f, 1e-7f);
}

// setVectorQuartersRaw: the four rows of a local matrix reach an effect's "raw" vectors.
class QuarterRows : public RecordedDevice {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    // The order matters: slot 5 points at buffer, a member of this fixture, so it is cleared
    // before the buffer is freed, and the buffer is freed before the base class takes its turn.
    void TearDown() override {
        mainScene.registeredEffects[5] = nullptr;
        dropMainProgram();
        mainProgramText.clear();
        devBufferFree(buffer);
        RecordedDevice::TearDown();
    }
    std::vector<float> value(const char* name) {
        // The name must be one the effect has, since the result of the search is dereferenced at
        // once. offset and size count floats, as they step a float pointer.
        const EffectParamDesc& d = *devFxFindParam(buffer.compiledEffect, name)->desc;
        const float* image = d.pixelSide ? buffer.compiledEffect->pixelConstants : buffer.compiledEffect->vertexConstants;
        return {image + d.offset, image + d.offset + d.size};
    }
    EffectBuffer buffer;
};

TEST_F(QuarterRows, LocalMatrixRowsReachTheEffect) {
    KitTranslator t = kitTranslator();
    for (const char* name : {"raw0", "raw1", "raw2", "raw3"}) kitVertexConstant(*t, name, 2);
    devBufferAttach(buffer, *dev);
    ASSERT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
    mainScene.registeredEffects[5] = &buffer;
    currentScene = &mainScene;
    // Local 0 is the matrix; local 1 holds only three floats, shader 6 holds no effect.
    mainProgramText =
        "void OPEN()\n{\nmatrix q;\nvector small;\nmatrixTranslate(q, 1, 2, 3);\nq.a12 = 9;\n"
        "setVectorQuartersRaw(6, 0);\nsetVectorQuartersRaw(5, 1);\nsetVectorQuartersRaw(5, 2);\n"
        "setVectorQuartersRaw(5, 0);\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    // The script passes 0 as the local's number, which means q only while q is the first local.
    ASSERT_EQ(findLocalIndex(mainProgram->openFn, "q"), 0);
    devBufferSetVector4f(buffer, "raw1", 7, 7, 7, 7);
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    EXPECT_EQ(value("raw0"), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(value("raw1"), (std::vector<float>{9, 1, 0, 2}));  // a12 is element 4
    EXPECT_EQ(value("raw2"), (std::vector<float>{0, 0, 1, 3}));
    EXPECT_EQ(value("raw3"), (std::vector<float>{0, 0, 0, 1}));

    // Without a matrix-sized local, or with no effect in the slot, nothing is written.
    devBufferSetVector4f(buffer, "raw1", 7, 7, 7, 7);
    BuiltinArgs a;
    a.i(0, 64).i(1, 0);
    EXPECT_EQ(callRuntimeInt("int setVectorQuartersRaw(int ns,int qs)", a), 0);
    a.i(0, -1);
    EXPECT_EQ(callRuntimeInt("int setVectorQuartersRaw(int ns,int qs)", a), 0);
    EXPECT_EQ(value("raw1"), (std::vector<float>{7, 7, 7, 7}));
}

}  // namespace
