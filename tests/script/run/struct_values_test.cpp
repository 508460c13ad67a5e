// The arithmetic of struct values and the pool that holds intermediate results.

#include <gtest/gtest.h>

#include <vector>

#include "script/run/struct_values.h"

namespace {

// Owns the floats of one table entry. valueOf hands out a pointer into words for the kinds that
// are not floats, so an Operand must outlive the values made from it and keep its vector unchanged
// meanwhile.
struct Operand {
    uint8_t kind;
    std::vector<float> words;  // the float itself for kind 2
};

StructValue valueOf(const Operand& o)
{
    StructValue v;
    v.kind = o.kind;
    if (o.kind == STRUCT_VALUE_FLOAT) {
        // at() throws when a float operand was written without its number, so a bad table row
        // stops the test instead of reading past the vector.
        v.scalar = o.words.at(0);
    } else if (o.kind != STRUCT_VALUE_NONE) {
        // Borrowed, not copied: three floats for a vector, two for a pixel, sixteen for a matrix.
        v.words = o.words.data();
    }
    return v;
}

Operand vec(float x, float y, float z)
{
    return {STRUCT_VALUE_VECTOR, {x, y, z}};
}

Operand pix(float x, float y)
{
    return {STRUCT_VALUE_PIXEL, {x, y}};
}

Operand num(float f)
{
    return {STRUCT_VALUE_FLOAT, {f}};
}

// A matrix with the given (index, value) elements set, element (r, c) at 4r + c.
Operand mat(std::initializer_list<std::pair<int, float>> set)
{
    Operand m{STRUCT_VALUE_MATRIX, std::vector<float>(16, 0.0f)};
    for (const auto& [i, v] : set) {
        // The index is not checked, so it must lie in 0 to 15; element (2, 0), for example, is 4 *
        // 2 + 0 = 8.
        m.words[static_cast<size_t>(i)] = v;
    }
    return m;
}

Operand identity()
{
    return mat({{0, 1}, {5, 1}, {10, 1}, {15, 1}});
}

StructValue apply(StructPool& pool, char op, const StructValue& l, const StructValue& r)
{
    switch (op) {
    case '*': return structMultiply(pool, l, r);
    case '+': return structAdd(pool, l, r);
    case '-': return structSubtract(pool, l, r);
    case '/': return structDivide(pool, l, r);
    case '|': return structDot(l, r);
    // Any character not listed above means the cross product; the table writes it as '^'.
    default: return structCross(pool, l, r);
    }
}

// Pairs an operator does not take differ by operator: the dot gives the float 0, the cross a zero
// vector, and the listed products and sums, such as vector times pixel or float plus vector, give
// no value.
TEST(StructValues, OperatorTable)
{
    struct Case {
        const char* name;
        char op;
        Operand left;
        Operand right;
        Operand expected;  // kind 255 and no words: no value
    };
    const Operand none{STRUCT_VALUE_NONE, {}};
    Operand translation = identity();
    // Words 3, 7 and 11 end the first three rows, so (1, 2, 3) moves to (1 + 5, 2 + 6, 3 + 7) =
    // (6, 8, 10) on either side of the matrix.
    translation.words[3] = 5;
    translation.words[7] = 6;
    translation.words[11] = 7;
    const std::vector<Case> cases = {
        {"dot of vectors", '|', vec(1, 2, 3), vec(4, 5, 6), num(32)},
        {"dot of pixels", '|', pix(3, 4), pix(1, 2), num(11)},
        {"dot of other pairs", '|', vec(1, 2, 3), pix(1, 2), num(0)},
        {"cross", '^', vec(1, 0, 0), vec(0, 1, 0), vec(0, 0, 1)},
        {"cross of other pairs", '^', vec(1, 2, 3), num(2), vec(0, 0, 0)},
        {"vector times identity", '*', vec(1, 2, 3), identity(), vec(1, 2, 3)},
        {"vector moved by 3, 7, 11", '*', vec(1, 2, 3), translation, vec(6, 8, 10)},
        {"matrix times vector", '*', translation, vec(1, 2, 3), vec(6, 8, 10)},
        {"L times identity", '*', mat({{1, 1}}), identity(), mat({{1, 1}})},
        // (r, c) is the sum of R(r, k) L(k, c): only R(2, 0) L(0, 1) meets.
        {"matrix product order", '*', mat({{1, 1}}), mat({{8, 1}}), mat({{9, 1}})},
        {"vector times float", '*', vec(1, 2, 3), num(2), vec(2, 4, 6)},
        {"float times vector", '*', num(2), vec(1, 2, 3), vec(2, 4, 6)},
        {"pixel products", '*', pix(2, 3), pix(4, 5), pix(8, 15)},
        {"pixel times float", '*', pix(2, 3), num(2), pix(4, 6)},
        {"float times float", '*', num(2), num(3), num(6)},
        {"vector times pixel", '*', vec(1, 2, 3), pix(1, 2), none},
        {"matrix times float", '*', identity(), num(2), none},
        {"vector over float", '/', vec(2, 4, 6), num(2), vec(1, 2, 3)},
        {"float over vector", '/', num(2), vec(1, 2, 4), vec(2, 1, 0.5f)},
        {"vector over vector", '/', vec(2, 4, 6), vec(2, 2, 3), vec(1, 2, 2)},
        {"float over pixel", '/', num(2), pix(4, 8), pix(0.5f, 0.25f)},
        {"pixel over pixel", '/', pix(4, 8), pix(2, 4), pix(2, 2)},
        {"vector plus float", '+', vec(1, 2, 3), num(1.5f), vec(2.5f, 3.5f, 4.5f)},
        {"pixel plus vector", '+', pix(1, 2), vec(1, 1, 1), pix(2, 3)},
        {"float plus vector", '+', num(1), vec(1, 2, 3), none},
        {"pixel minus vector", '-', pix(5, 5), vec(1, 2, 3), pix(4, 3)},
        {"vector minus vector", '-', vec(5, 5, 5), vec(1, 2, 3), vec(4, 3, 2)},
        {"float minus vector", '-', num(1), vec(1, 2, 3), none},
        {"no value stays none", '+', none, vec(1, 2, 3), none},
    };
    for (const Case& c : cases) {
        // A new pool for each case keeps results independent of the slots that earlier cases took.
        StructPool pool;
        const StructValue r = apply(pool, c.op, valueOf(c.left), valueOf(c.right));
        // Stops the test on a wrong kind, because the branches below pick scalar or words by it.
        ASSERT_EQ(r.kind, c.expected.kind) << c.name;
        if (r.kind == STRUCT_VALUE_FLOAT) {
            EXPECT_FLOAT_EQ(r.scalar, c.expected.words[0]) << c.name;
        } else if (r.kind != STRUCT_VALUE_NONE) {
            ASSERT_NE(r.words, nullptr) << c.name;
            for (size_t i = 0; i < c.expected.words.size(); ++i) {
                EXPECT_FLOAT_EQ(r.words[i], c.expected.words[i]) << c.name << " word " << i;
            }
        }
    }
}

TEST(StructValues, FullPoolHandsOutTheSpill)
{
    StructPool pool;
    // Takes of 16 floats lie back to back and fill the pool to its last float without setting the
    // overflow flag. The next take, even of 3 floats, gets the spill, sets the flag and leaves
    // used at its limit.
    for (int32_t i = 0; i < STRUCT_POOL_FLOATS / 16; ++i) {
        EXPECT_EQ(structPoolTake(pool, 16), pool.words + 16 * i);
    }
    EXPECT_FALSE(pool.overflow);
    float* spill = structPoolTake(pool, 3);
    EXPECT_EQ(spill, pool.spill);
    EXPECT_TRUE(pool.overflow);
    EXPECT_EQ(pool.used, STRUCT_POOL_FLOATS);
}

}  // namespace
