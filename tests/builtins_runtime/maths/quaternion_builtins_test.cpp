/*
 * Calls the quaternion rows with typed operands and compares what they write into the test's own
 * arrays. The small builders pair a float pointer with a struct type, argsOf turns the list into
 * BuiltinArgs, and a row stores its result through the first argument. A refused call leaves that
 * storage alone, so several tests fill it beforehand and look for the same numbers afterwards.
 * Expected values are worked by hand or come from formulas written out here, such as hamilton.
 */
#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include <array>
#include <cmath>
#include <random>

namespace {

using Q = std::array<float, 4>;  // w, x, y, z
using V = std::array<float, 3>;
using M = std::array<float, 16>;

class Quaternions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
};

// Variadic arguments: each a struct of a given type, or a plain int or float.
struct Arg {
    // Points into the caller's array without owning it, so the array must outlive the call; null
    // for plain numbers.
    float* storage;
    int32_t type;  // struct type; -1 float value, -2 int value
    float value = 0;
};

BuiltinArgs argsOf(std::initializer_list<Arg> list) {
    BuiltinArgs a;
    int k = 0;
    for (const Arg& x : list) {
        if (x.type == -1) a.f(k, x.value);
        else if (x.type == -2) a.i(k, int32_t(x.value));
        else {
            a.vec(k, x.storage);
            // Set after vec(), because the same kind of slot carries vectors, matrices and
            // quaternions and only this type tells them apart.
            a.v[k].structType = x.type;
        }
        ++k;
    }
    return a;
}

// Type 3 marks a quaternion, 0 a vector and 1 a matrix. The non-const reference refuses
// temporaries, so the stored pointer refers to a named variable.
Arg q(Q& v) { return {v.data(), 3}; }
Arg vec(V& v) { return {v.data(), 0}; }
Arg mat(M& v) { return {v.data(), 1}; }
Arg flt(float f) { return {nullptr, -1, f}; }
// The int travels as a float until argsOf converts it back, which is exact up to 16,777,216.
Arg num(int32_t i) { return {nullptr, -2, float(i)}; }

int32_t call(const char* name, std::initializer_list<Arg> list) {
    BuiltinArgs a = argsOf(list);
    return callRuntimeInt(name, a);
}

// Compares signs as well, so q and -q differ here although they describe the same rotation.
void expectQ(const Q& got, const Q& expected, float tol = 1e-6f) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], expected[k], tol) << "component " << k;
}

// The reference product, w first. For i = {0, 1, 0, 0} and j = {0, 0, 1, 0} only a[1] * b[2] = 1
// survives, in the last component, giving k.
Q hamilton(const Q& a, const Q& b) {
    return {a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3], a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
            a[0] * b[2] + a[2] * b[0] + a[3] * b[1] - a[1] * b[3], a[0] * b[3] + a[3] * b[0] + a[1] * b[2] - a[2] * b[1]};
}

const char* const MUL = "int quaternionMul(...)";

TEST_F(Quaternions, MulTakesItsFiveOperandForms) {
    // Multiplying i and j both ways pins the operand order: i * j is k, j * i is -k.
    Q i{0, 1, 0, 0}, j{0, 0, 1, 0}, r{};
    call(MUL, {q(r), q(i), q(j)});
    expectQ(r, {0, 0, 0, 1});
    call(MUL, {q(r), q(j), q(i)});
    expectQ(r, {0, 0, 0, -1});

    // The fixed seed repeats the same engine sequence on each run. Components can reach 16 (four
    // terms of up to 2 * 2), hence the wider tolerance below.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-2, 2);
    for (int n = 0; n < 50; ++n) {
        Q a{u(rng), u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng), u(rng)};
        V v{u(rng), u(rng), u(rng)};
        call(MUL, {q(r), q(a), q(b)});
        expectQ(r, hamilton(a, b), 1e-5f);
        call(MUL, {q(r), q(a), vec(v)});
        // A vector operand stands for a quaternion with w = 0.
        expectQ(r, hamilton(a, {0, v[0], v[1], v[2]}), 1e-5f);
        call(MUL, {q(r), vec(v), q(b)});
        expectQ(r, hamilton({0, v[0], v[1], v[2]}, b), 1e-5f);
    }
    Q a{1, 2, 3, 4};
    call(MUL, {q(r), q(a), flt(0.5f)});
    expectQ(r, {0.5f, 1, 1.5f, 2});
    call(MUL, {q(r), num(3), q(a)});
    expectQ(r, {3, 6, 9, 12});
    // Any other combination, or a result that is not a quaternion, changes nothing.
    V v{1, 1, 1};
    // r still holds the previous product, which is how an unwanted write would show.
    call(MUL, {q(r), vec(v), vec(v)});
    expectQ(r, {3, 6, 9, 12});
    V notQ{7, 7, 7};
    call(MUL, {vec(notQ), q(a), q(a)});
    EXPECT_EQ(notQ, (V{7, 7, 7}));
}

TEST_F(Quaternions, ArithmeticRows) {
    Q a{1, 2, 3, 4}, b{0.5f, -1, 2, 0}, r{9, 9, 9, 9};
    call("int quaternionAdd(...)", {q(r), q(a), q(b)});
    expectQ(r, {1.5f, 1, 5, 4});
    call("int quaternionSub(...)", {q(r), q(a), q(b)});
    expectQ(r, {0.5f, 3, 1, 4});
    call("int quaternionDiv(...)", {q(r), q(a), num(2)});
    expectQ(r, {0.5f, 1, 1.5f, 2});
    call("int quaternionConjugate(...)", {q(r), q(a)});
    expectQ(r, {1, -2, -3, -4});
    call("int quaternionId(...)", {q(r)});
    expectQ(r, {1, 0, 0, 0});
    BuiltinArgs d = argsOf({q(a), q(b)});
    // 1 * 0.5 - 2 * 1 + 3 * 2 + 4 * 0 = 4.5.
    EXPECT_FLOAT_EQ(callRuntimeFloat("float quaternionDot(...)", d), 4.5f);
    BuiltinArgs n = argsOf({q(a)});
    EXPECT_FLOAT_EQ(callRuntimeFloat("float quaternionNorm(...)", n), std::sqrt(30.0f));
    Q s{0, 3, 0, 4};
    // Operand and result are the same storage: the length is 5, so 3 and 4 become 0.6 and 0.8.
    call("int quaternionNormalize(...)", {q(s)});
    expectQ(s, {0, 0.6f, 0, 0.8f});
    // The inverse divides by the norm, not its square.
    Q two{2, 0, 0, 0};
    call("int quaternionInverse(...)", {q(r), q(two)});
    expectQ(r, {1, 0, 0, 0});

    // A vector in any position of an add changes nothing and answers 0.
    V v{1, 2, 3};
    Q keep{5, 5, 5, 5};
    EXPECT_EQ(call("int quaternionAdd(...)", {q(keep), vec(v), q(b)}), 0);
    EXPECT_EQ(call("int quaternionAdd(...)", {q(keep), q(a), vec(v)}), 0);
    expectQ(keep, {5, 5, 5, 5});
    BuiltinArgs wrong = argsOf({vec(v)});
    EXPECT_EQ(callRuntimeFloat("float quaternionNorm(...)", wrong), 0.0f);
    // A quaternion record too small for four floats counts as no quaternion.
    BuiltinArgs small = argsOf({q(keep)});
    // The count is in bytes for a struct: 12 holds three floats, and a quaternion needs 16.
    small.v[0].count = 12;
    EXPECT_EQ(callRuntimeInt("int quaternionId(...)", small), 0);
    expectQ(keep, {5, 5, 5, 5});
}

TEST_F(Quaternions, ConversionsWithEulersAxesAndMatrices) {
    Q r{};
    // The axis has length 2 on purpose. Half of pi gives cosine 0 and sine 1, so z comes out as 1
    // only if the axis is normalised first.
    V axis{0, 0, 2};
    call("int quaternionFromAxisAngle(...)", {q(r), vec(axis), flt(3.14159265f)});
    expectQ(r, {0, 0, 0, 1}, 1e-6f);
    call("int quaternionFromAxisAngle(...)", {q(r), vec(axis), num(0)});
    expectQ(r, {1, 0, 0, 0});

    V e{0, 0, 0};
    call("int quaternionFromEulersDegrees(...)", {q(r), vec(e)});
    expectQ(r, {1, 0, 0, 0});
    e = {90, 0, 0};
    call("int quaternionFromEulersDegrees(...)", {q(r), vec(e)});
    // The half angle is 45 degrees, and the x part is negative: the Euler rows turn the opposite
    // way to the usual axis-angle sign.
    expectQ(r, {0.70710678f, -0.70710678f, 0, 0});
    V rad{1.5707964f, 0, 0};
    Q fromRad{};
    call("int quaternionFromEulers(...)", {q(fromRad), vec(rad)});
    expectQ(fromRad, r, 1e-6f);

    // The rotation matrix of a quaternion, by the printed element formulas.
    Q unit{0.5f, 0.5f, -0.5f, 0.5f};
    M m{};
    call("int matrixFromQuaternion(...)", {mat(m), q(unit)});
    // With all components 0.5 in size the diagonal is 1 - 0.5 - 0.5 = 0, and each row keeps a
    // single 1 or -1, so a transposed matrix would fail.
    const float w = unit[0], x = unit[1], y = unit[2], z = unit[3];
    const M expected{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y, 0,
                     2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x, 0,
                     2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0,
                     0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], expected[k], 1e-6f) << k;
    Q back{};
    call("int quaternionFromMatrix(...)", {q(back), mat(m)});
    expectQ(back, unit, 1e-6f);

    Q id{1, 0, 0, 0};
    call("int matrixFromQuaternion(...)", {mat(m), q(id)});
    EXPECT_EQ(m, (M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    call("int quaternionFromMatrix(...)", {q(back), mat(m)});
    expectQ(back, {1, 0, 0, 0});

    // Euler angles of a quaternion come from its matrix.
    Q about{};
    e = {0, 0, 30};
    call("int quaternionFromEulersDegrees(...)", {q(about), vec(e)});
    V deg{}, radians{};
    call("int eulersFromQuaternionDegrees(...)", {vec(deg), q(about)});
    call("int eulersFromQuaternion(...)", {vec(radians), q(about)});
    // Only the size of the angle is checked here; the next line ties the radians to the degrees,
    // sign included.
    EXPECT_NEAR(std::fabs(deg[2]), 30.0f, 1e-4f);
    EXPECT_NEAR(radians[2] * 57.295776f, deg[2], 1e-4f);
}

TEST_F(Quaternions, SlerpRunsFromAToTheNearerB) {
    const float s = std::sqrt(0.5f);
    // b is a 90 degree turn about y, so a and b lie pi / 4 apart as four-component vectors, and
    // halfway is pi / 8, written below as 0.19634954 * 2.
    Q a{1, 0, 0, 0}, b{s, 0, s, 0}, r{};
    call("int quaternionSlerp(...)", {q(r), q(a), q(b), flt(0)});
    expectQ(r, a);
    call("int quaternionSlerp(...)", {q(r), q(a), q(b), flt(1)});
    expectQ(r, b, 1e-6f);
    call("int quaternionSlerp(...)", {q(r), q(a), q(b), flt(0.5f)});
    expectQ(r, {std::cos(0.19634954f * 2), 0, std::sin(0.19634954f * 2), 0}, 1e-6f);
    // -b lies on the shorter arc from a.
    Q negB{-s, 0, -s, 0};
    // The dot product of a and -b is negative, so the row ends at b rather than at the -b it was
    // given.
    call("int quaternionSlerp(...)", {q(r), q(a), q(negB), flt(1)});
    expectQ(r, b, 1e-6f);
    Q keep{3, 3, 3, 3};
    V v{};
    call("int quaternionSlerp(...)", {q(keep), q(a), vec(v), flt(1)});
    expectQ(keep, {3, 3, 3, 3});
}

}  // namespace
