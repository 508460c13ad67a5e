/*
 * Checks matrices of arbitrary size, stored row by row in a buffer that each matrix owns, and the
 * Jacobian builders that fill them. Small helpers build a matrix from a list and flatten one to a
 * vector for comparison. Shape errors show up in two ways: functions that write to a matrix leave
 * it as it was, while the inverse and the solver that return a new one give null. A singular
 * inverse is no shape error and shows as non-finite elements instead.
 */
#include "foundation/maths/mat_n.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// The values are row by row and must not outnumber rows * cols, because the loop is bounded by the
// list and not by the buffer.
MatN matOf(int32_t rows, int32_t cols, std::initializer_list<float> values)
{
    MatN m;
    matNResize(m, rows, cols);
    int i = 0;
    for (float v : values)
        m.data[i++] = v;
    return m;
}

// The result carries no shape, so 2x3 and 3x2 matrices with equal buffers compare equal; tests
// that care check rows and cols too.
std::vector<float> elements(const MatN& m)
{
    if (!m.data)
        return {};
    return std::vector<float>(m.data, m.data + m.rows * m.cols);
}

bool allFinite(const MatN& m)
{
    for (float v : elements(m))
        if (!std::isfinite(v))
            return false;
    return true;
}

void expectIdentityProduct(const MatN& a, const MatN& b, float tolerance)
{
    MatN p;
    matNMul(p, a, b);
    // The shape is asserted first because a rejected product would leave p empty. A fatal
    // assertion returns from this helper alone, and the calling test goes on.
    ASSERT_EQ(p.rows, a.rows);
    ASSERT_EQ(p.cols, a.rows);
    for (int32_t r = 0; r < p.rows; ++r)
        for (int32_t c = 0; c < p.cols; ++c)
            EXPECT_NEAR(p.data[r * p.cols + c], r == c ? 1.0f : 0.0f, tolerance) << r << "," << c;
}

} // namespace

TEST(MatNResize, KeepsTheBufferForTheSameCountAndZeroes)
{
    MatN m = matOf(3, 2, {1, 2, 3, 4, 5, 6});
    float* buffer = m.data;
    // 3x2 and 2x3 both need six elements, so the buffer is reused, but its old values must still
    // be cleared.
    matNResize(m, 2, 3);
    EXPECT_EQ(m.data, buffer);
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(m.cols, 3);
    EXPECT_EQ(elements(m), std::vector<float>(6, 0.0f));

    matNResize(m, 4, 4);
    ASSERT_NE(m.data, nullptr);
    EXPECT_EQ(elements(m), std::vector<float>(16, 0.0f));

    // -1 x -1 has a product of 1, so checking the element count alone would let it through; each
    // dimension has to be positive.
    for (auto [rows, cols] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{-1, -1}, std::pair{-2, 3}}) {
        matNResize(m, rows, cols);
        EXPECT_EQ(m.data, nullptr) << rows << "x" << cols;
    }
    matNResize(m, 1, 1);
    ASSERT_NE(m.data, nullptr);
    EXPECT_EQ(m.data[0], 0.0f);

    matNRelease(m);
    EXPECT_EQ(m.data, nullptr);
    EXPECT_EQ(m.rows, 0);
    EXPECT_EQ(m.cols, 0);
}

TEST(MatN, CopyZeroAndMove)
{
    const MatN src = matOf(2, 2, {1, 2, 3, 4});
    MatN dst = matOf(1, 3, {9, 9, 9});
    matNCopy(dst, src);
    EXPECT_EQ(dst.rows, 2);
    EXPECT_EQ(dst.cols, 2);
    EXPECT_EQ(elements(dst), elements(src));
    EXPECT_NE(dst.data, src.data);
    matNZero(dst);
    EXPECT_EQ(elements(dst), std::vector<float>(4, 0.0f));

    // The move hands the buffer over and leaves dst with null, so just one matrix owns it.
    MatN moved = std::move(dst);
    EXPECT_EQ(dst.data, nullptr);
    EXPECT_EQ(moved.rows, 2);
    MatN empty;
    matNZero(empty);
    // Copying an empty matrix also empties the destination, so the old 2x2 content does not
    // linger.
    matNCopy(moved, empty);
    EXPECT_EQ(moved.data, nullptr);
}

TEST(MatNMul, ProductShapeMismatchAndAliasing)
{
    const MatN a = matOf(2, 3, {1, 2, 3, 4, 5, 6});
    const MatN b = matOf(3, 2, {7, 8, 9, 10, 11, 12});
    MatN c;
    // The first element is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    matNMul(c, a, b);
    EXPECT_EQ(c.rows, 2);
    EXPECT_EQ(c.cols, 2);
    EXPECT_EQ(elements(c), (std::vector<float>{58, 64, 139, 154}));

    MatN untouched = matOf(1, 1, {42});
    // Three columns do not meet two rows, and the refusal has to come before the output is
    // resized.
    matNMul(untouched, a, a); // 2x3 by 2x3
    EXPECT_EQ(untouched.rows, 1);
    EXPECT_EQ(elements(untouched), std::vector<float>{42});

    MatN square = matOf(2, 2, {1, 2, 3, 4});
    // The output is both operands at once. Writing 7 over the first element before 10 = 1 * 2 + 2
    // * 4 is formed would spoil the rest.
    matNMul(square, square, square);
    EXPECT_EQ(elements(square), (std::vector<float>{7, 10, 15, 22}));
}

TEST(MatN, TransposedAndNegated)
{
    const MatN m = matOf(2, 3, {1, 2, 3, 4, 5, 6});
    const auto t = matNTransposed(m);
    EXPECT_EQ(t->rows, 3);
    EXPECT_EQ(t->cols, 2);
    EXPECT_EQ(elements(*t), (std::vector<float>{1, 4, 2, 5, 3, 6}));
    const auto n = matNTransposedNegated(m);
    EXPECT_EQ(elements(*n), (std::vector<float>{-1, -4, -2, -5, -3, -6}));
    // An empty input still returns a matrix object, one with null data, unlike the null result of
    // a refused inverse.
    EXPECT_EQ(matNTransposed(MatN{})->data, nullptr);
}

TEST(MatN, BlocksLandInPlaceAndAreCutAtTheEdges)
{
    MatN dst;
    matNResize(dst, 3, 4);
    const MatN src = matOf(2, 2, {1, 2, 3, 4});
    // Row 1, column 2 of a matrix four columns wide is element 1 * 4 + 2 = 6, where the block's 1
    // lands.
    matNSetBlock(dst, 1, 2, src);
    EXPECT_EQ(elements(dst), (std::vector<float>{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4}));

    matNZero(dst);
    const MatN big = matOf(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The target corner comes before the source and the source corner after it: the 2x2 block 5,
    // 6, 8, 9 moves from (1,1) to (0,1).
    matNCopySubBlock(dst, 0, 1, big, 1, 1, 2, 2);
    EXPECT_EQ(elements(dst), (std::vector<float>{0, 5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0}));

    // Overhangs on every side are left out rather than written past the buffers.
    matNZero(dst);
    matNSetBlock(dst, 2, 3, big);
    EXPECT_EQ(elements(dst), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    matNZero(dst);
    // Cutting off the first row and column of the target must advance the source as well, so 5
    // from (1,1) lands at (0,0), and not 1.
    matNCopySubBlock(dst, -1, -1, big, 0, 0, 3, 3);
    EXPECT_EQ(elements(dst), (std::vector<float>{5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0}));
    matNZero(dst);
    // The 5x5 request reaches past the source after a single element, the 9.
    matNCopySubBlock(dst, 0, 0, big, 2, 2, 5, 5);
    EXPECT_EQ(elements(dst), (std::vector<float>{9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    MatN empty;
    matNSetBlock(empty, 0, 0, src);
    EXPECT_EQ(empty.data, nullptr);
}

TEST(MatNInverse, PivotsAndLeavesTheSourceAlone)
{
    // The zero in the top left corner can't serve as a pivot, so this works only with a row
    // exchange.
    const MatN swap = matOf(2, 2, {0, 1, 1, 0});
    const auto inv = matNInverseNew(swap);
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(elements(*inv), (std::vector<float>{0, 1, 1, 0}));
    EXPECT_EQ(elements(swap), (std::vector<float>{0, 1, 1, 0}));

    const MatN cases[] = {
        matOf(1, 1, {4}),
        matOf(3, 3, {0, 2, 1, 1, 0, 3, 2, 1, 0}),
        matOf(5, 5, {4, 1, 0, 0, 2, 1, 5, 2, 0, 0, 0, 2, 6, 1, 0, 0, 0, 1, 3, 1, 2, 0, 0, 1, 7}),
    };
    for (const MatN& m : cases) {
        const auto i = matNInverseNew(m);
        ASSERT_NE(i, nullptr);
        expectIdentityProduct(m, *i, 1e-5f);
        expectIdentityProduct(*i, m, 1e-5f);
    }

    EXPECT_EQ(matNInverseNew(matOf(2, 3, {1, 2, 3, 4, 5, 6})), nullptr);
}

TEST(MatNInverse, SingularGivesNonFiniteElements)
{
    const auto inv = matNInverseNew(matOf(2, 2, {1, 2, 2, 4}));
    // Null stands for a wrong shape, so a singular square matrix still returns a result, and the
    // caller has to look at the elements.
    ASSERT_NE(inv, nullptr);
    EXPECT_FALSE(allFinite(*inv));
}

TEST(MatNInvert, InPlaceAndNonSquareUnchanged)
{
    MatN m = matOf(2, 2, {2, 0, 0, 4});
    matNInvert(m);
    EXPECT_EQ(elements(m), (std::vector<float>{0.5f, 0, 0, 0.25f}));
    MatN r = matOf(1, 2, {1, 2});
    matNInvert(r);
    EXPECT_EQ(elements(r), (std::vector<float>{1, 2}));
}

TEST(MatNSolveLinear, SolvesSparseSystemsWithoutRowExchanges)
{
    // Column 0 has a zero pivot: skipped, then divided as 1e-5.
    const auto skipped = matNSolveLinear(matOf(2, 2, {0, 0, 0, 2}), matOf(2, 1, {1, 4}));
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->rows, 2);
    EXPECT_EQ(skipped->cols, 1);
    // Row 0 reads 0 * x = 1, which has no solution. Dividing by 1e-5 yields 1 / 1e-5 = 100000, a
    // large finite number, so a singular system does not show up as infinity here.
    EXPECT_FLOAT_EQ(skipped->data[0], 100000.0f);
    EXPECT_FLOAT_EQ(skipped->data[1], 2.0f);

    // In each row the diagonal outweighs the sum of the others, such as 6 against 2 + 1, which
    // keeps elimination sound without row exchanges.
    const MatN a = matOf(4, 4, {5, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 2, 1, 0, 6});
    const MatN b = matOf(4, 1, {1, -2, 3, 4});
    const auto x = matNSolveLinear(a, b);
    ASSERT_NE(x, nullptr);
    MatN ax;
    matNMul(ax, a, *x);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ax.data[i], b.data[i], 1e-5f);

    // Refused in turn: a matrix that is not square, a right side with too many rows, and one with
    // two columns.
    EXPECT_EQ(matNSolveLinear(matOf(2, 3, {1, 0, 0, 0, 1, 0}), matOf(2, 1, {1, 1})), nullptr);
    EXPECT_EQ(matNSolveLinear(matOf(2, 2, {1, 0, 0, 1}), matOf(3, 1, {1, 1, 1})), nullptr);
    EXPECT_EQ(matNSolveLinear(matOf(2, 2, {1, 0, 0, 1}), matOf(2, 2, {1, 1, 1, 1})), nullptr);
}

TEST(MatNJacobians, TwoDimensionalFillers)
{
    MatN m = matOf(1, 1, {7});
    // The first column is (3 * 4, -2 * 4) = (12, -8), and the other two are 4 times the identity.
    // The 1x1 matrix is resized to 2x3 on the way.
    matNSetJacobian2D(m, 2, 3, 4);
    EXPECT_EQ(elements(m), (std::vector<float>{12, 4, 0, -8, 0, 4}));
    matNSetJacobian2DOrigin(m, 5);
    EXPECT_EQ(elements(m), (std::vector<float>{0, 5, 0, 0, 0, 5}));
    // The last factor reaches the identity part alone, 4 * 5 = 20, while the first column stays at
    // 12 and -8.
    matNSetJacobian2DScaled(m, 2, 3, 4, 5);
    EXPECT_EQ(elements(m), (std::vector<float>{12, 20, 0, -8, 0, 20}));
    EXPECT_EQ(m.rows, 2);
    EXPECT_EQ(m.cols, 3);
}

TEST(MatNJacobians, SpatialFillers)
{
    const Vec3 v{1, 2, 3};
    const Vec3 dir{0.3f, -1, 0.2f};
    Vec3 u0, u1;
    // The expected axes come from the same function and arguments, which allows exact comparison
    // of the rows built from them.
    vec3OrthoAxisFromDir(u0, dir, 0);
    vec3OrthoAxisFromDir(u1, dir, 1);
    const std::vector<float> crossRows = {0, 3, -2, 1, 0, 0, -3, 0, 1, 0, 1, 0, 2, -1, 0, 0, 0, 1};
    auto withRows = [&](std::initializer_list<std::vector<float>> extra) {
        std::vector<float> all = crossRows;
        for (const auto& row : extra)
            all.insert(all.end(), row.begin(), row.end());
        return all;
    };

    MatN m;
    matNSetJacobian3x6(m, v, 1);
    EXPECT_EQ(m.rows, 3);
    EXPECT_EQ(elements(m), crossRows);
    matNSetPointJacobian(m, v, 1);
    EXPECT_EQ(m.rows, 4);
    EXPECT_EQ(elements(m), withRows({{1, 2, 3, 0, 0, 0}}));
    matNSetJacobian5x6(m, v, dir, 1);
    EXPECT_EQ(m.rows, 5);
    EXPECT_EQ(elements(m), withRows({{u0.x, u0.y, u0.z, 0, 0, 0}, {u1.x, u1.y, u1.z, 0, 0, 0}}));
    matNSetJacobian6x6(m, v, dir, 1);
    EXPECT_EQ(m.rows, 6);
    EXPECT_EQ(elements(m),
              withRows({{u0.x, u0.y, u0.z, 0, 0, 0}, {u1.x, u1.y, u1.z, 0, 0, 0}, {1, 2, 3, 0, 0, 0}}));

    // The angular block times w is x * (w x v); the linear block is x * I3.
    matNSetJacobian3x6(m, v, 2);
    // The angular part comes first and the linear part second. w x v is (-7, 0.5, 2), so the
    // product is (-14 + 20, 1 + 40, 4 + 60) = (6, 41, 64).
    const MatN w = matOf(6, 1, {0.5f, -1, 2, 10, 20, 30});
    MatN jw;
    matNMul(jw, m, w);
    Vec3 wxv;
    vec3Cross(wxv, {0.5f, -1, 2}, v);
    EXPECT_EQ(elements(jw), (std::vector<float>{2 * wxv.x + 20, 2 * wxv.y + 40, 2 * wxv.z + 60}));

    // The factor 2 scales the angular block, 2 * 3 = 6 and 2 * -2 = -4, and the linear block gets
    // 2 * 3 = 6. The last row holds v unscaled.
    matNSetCrossJacobian(m, v, 2, 3);
    EXPECT_EQ(m.rows, 4);
    EXPECT_EQ(elements(m), (std::vector<float>{0, 6, -4, 6, 0, 0, -6, 0, 2, 0, 6, 0, 4, -2, 0, 0, 0, 6,
                                               1, 2, 3, 0, 0, 0}));
}
