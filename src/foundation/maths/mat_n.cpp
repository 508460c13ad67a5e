/*
 * Implements heap-backed float matrices of run-time size, with products, block copies, inversion,
 * a linear solver and builders for small Jacobian blocks. Storage is row-major and owned by one
 * matrix at a time; resizing is the step that allocates and zeroes it, and the other routines
 * build on that. A null data pointer marks a matrix without elements, whether from an empty shape
 * or a failed allocation, so routines test it before touching elements. The builders resize first
 * and then write just the non-zero cells.
 */
#include "foundation/maths/mat_n.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Element count of a shape; 0 unless both dimensions are positive.
size_t elementCount(int32_t rows, int32_t cols)
{
    if (rows <= 0 || cols <= 0)
        return 0;
    // Widening before the multiplication avoids 32-bit overflow: 46341 x 46341 already exceeds
    // int32_t.
    return static_cast<size_t>(rows) * static_cast<size_t>(cols);
}

// Neither bounds nor data is checked here, so callers must have established both.
float& matNAt(MatN& m, int32_t r, int32_t c) { return m.data[static_cast<size_t>(r) * m.cols + c]; }
float matNAt(const MatN& m, int32_t r, int32_t c) { return m.data[static_cast<size_t>(r) * m.cols + c]; }

std::unique_ptr<MatN> transposedScaled(const MatN& m, float k)
{
    auto t = std::make_unique<MatN>();
    matNResize(*t, m.cols, m.rows);
    // When the allocation fails the caller gets an empty matrix, not a null pointer.
    if (!t->data || !m.data)
        return t;
    for (int32_t r = 0; r < m.rows; ++r)
        for (int32_t c = 0; c < m.cols; ++c)
            matNAt(*t, c, r) = k * matNAt(m, r, c);
    return t;
}

// Copies the overlap of a rows x cols block; negative starts and overhangs are cut off.
void copyBlock(MatN& dst, int32_t dstRow, int32_t dstCol, const MatN& src, int32_t srcRow,
               int32_t srcCol, int32_t rows, int32_t cols)
{
    if (!dst.data || !src.data)
        return;
    for (int32_t r = 0; r < rows; ++r) {
        // The sums are 64-bit so that a large start plus an offset cannot overflow. With dstCol -1
        // and cols 3, the first source column is dropped and the second lands in column 0.
        const int64_t sr = int64_t(srcRow) + r, dr = int64_t(dstRow) + r;
        if (sr < 0 || dr < 0 || sr >= src.rows || dr >= dst.rows)
            continue;
        for (int32_t c = 0; c < cols; ++c) {
            const int64_t sc = int64_t(srcCol) + c, dc = int64_t(dstCol) + c;
            if (sc < 0 || dc < 0 || sc >= src.cols || dc >= dst.cols)
                continue;
            matNAt(dst, int32_t(dr), int32_t(dc)) = matNAt(src, int32_t(sr), int32_t(sc));
        }
    }
}

// Rows 0-2 of the 3x6 block [a * -[v]x, b * I3].
void fillCrossRows(MatN& m, const Vec3& v, float a, float b)
{
    // The diagonal of the left block is not written and relies on the zeroing in matNResize. For v
    // = (1, 2, 3) and a = 1 the left block is (0, 3, -2), (-3, 0, 1), (2, -1, 0).
    matNAt(m, 0, 1) = a * v.z;  matNAt(m, 0, 2) = -a * v.y;
    matNAt(m, 1, 0) = -a * v.z; matNAt(m, 1, 2) = a * v.x;
    matNAt(m, 2, 0) = a * v.y;  matNAt(m, 2, 1) = -a * v.x;
    matNAt(m, 0, 3) = b;
    matNAt(m, 1, 4) = b;
    matNAt(m, 2, 5) = b;
}

void fillRowVec(MatN& m, int32_t row, const Vec3& v)
{
    matNAt(m, row, 0) = v.x;
    matNAt(m, row, 1) = v.y;
    matNAt(m, row, 2) = v.z;
}

// Writes rows 3 and 4, columns 0-2, so m needs at least five rows; the other columns keep their
// zeros.
void fillOrthoRows(MatN& m, const Vec3& direction)
{
    Vec3 u;
    vec3OrthoAxisFromDir(u, direction, 0);
    fillRowVec(m, 3, u);
    vec3OrthoAxisFromDir(u, direction, 1);
    fillRowVec(m, 4, u);
}

} // namespace

MatN::MatN(MatN&& other) noexcept : data(other.data), rows(other.rows), cols(other.cols)
{
    // Emptying the source leaves one owner, so the buffer is freed once.
    other.data = nullptr;
    other.rows = other.cols = 0;
}

MatN& MatN::operator=(MatN&& other) noexcept
{
    if (this != &other) {
        // Releasing first means the swaps hand other an empty matrix instead of this one's old
        // buffer.
        matNRelease(*this);
        std::swap(data, other.data);
        std::swap(rows, other.rows);
        std::swap(cols, other.cols);
    }
    return *this;
}

MatN::~MatN() { matNDestroy(*this); }

void matNInit(MatN& m)
{
    m.data = nullptr;
    m.rows = m.cols = 0;
}

void matNDestroy(MatN& m) { matNRelease(m); }

void matNRelease(MatN& m)
{
    // Pairs with the malloc in matNResize. Since the pointer is nulled afterwards, releasing again
    // does nothing.
    std::free(m.data);
    matNInit(m);
}

void matNResize(MatN& m, int32_t rows, int32_t cols)
{
    const size_t count = elementCount(rows, cols);
    // Only the element count decides on reallocation: going from 2x6 to 3x4 keeps the same 12
    // floats. The contents are cleared either way, so nothing survives a resize.
    if (count != elementCount(m.rows, m.cols) || (count > 0 && !m.data)) {
        std::free(m.data);
        m.data = nullptr;
        if (count > 0) {
            m.data = static_cast<float*>(std::malloc(count * sizeof(float)));
            if (!m.data) {
                // A failed allocation leaves a 0x0 matrix, so the shape never promises elements
                // that do not exist.
                matNInit(m);
                return;
            }
        }
    }
    // An empty shape such as 0x5 is still recorded, with null data.
    m.rows = rows;
    m.cols = cols;
    if (m.data)
        std::memset(m.data, 0, count * sizeof(float));
}

void matNCopy(MatN& dst, const MatN& src)
{
    // Without this test a self-copy would be zeroed by the resize before it was read.
    if (&dst == &src)
        return;
    matNResize(dst, src.rows, src.cols);
    if (dst.data && src.data)
        std::memcpy(dst.data, src.data, elementCount(src.rows, src.cols) * sizeof(float));
}

void matNZero(MatN& m)
{
    if (m.data)
        std::memset(m.data, 0, elementCount(m.rows, m.cols) * sizeof(float));
}

void matNMul(MatN& c, const MatN& a, const MatN& b)
{
    // Incompatible shapes leave c exactly as it was.
    if (b.rows != a.cols)
        return;
    // Built aside so an output that is also an input is read before it is overwritten.
    MatN r;
    matNResize(r, a.rows, b.cols);
    if (r.data && a.data && b.data) {
        for (int32_t i = 0; i < a.rows; ++i)
            for (int32_t j = 0; j < b.cols; ++j) {
                float sum = 0.0f;
                for (int32_t k = 0; k < a.cols; ++k)
                    sum += matNAt(a, i, k) * matNAt(b, k, j);
                matNAt(r, i, j) = sum;
            }
    }
    // Otherwise c takes over r's buffer, so a pointer held to c.data stays valid only on this
    // path.
    if (&c != &a && &c != &b && elementCount(c.rows, c.cols) == elementCount(r.rows, r.cols) && c.data) {
        // Keep c's buffer, as resizing would.
        c.rows = r.rows;
        c.cols = r.cols;
        std::memcpy(c.data, r.data, elementCount(r.rows, r.cols) * sizeof(float));
        return;
    }
    c = std::move(r);
}

std::unique_ptr<MatN> matNTransposed(const MatN& m) { return transposedScaled(m, 1.0f); }

std::unique_ptr<MatN> matNTransposedNegated(const MatN& m) { return transposedScaled(m, -1.0f); }

void matNSetBlock(MatN& dst, int32_t row, int32_t col, const MatN& src)
{
    copyBlock(dst, row, col, src, 0, 0, src.rows, src.cols);
}

void matNCopySubBlock(MatN& dst, int32_t dstRow, int32_t dstCol, const MatN& src, int32_t srcRow,
                      int32_t srcCol, int32_t rows, int32_t cols)
{
    copyBlock(dst, dstRow, dstCol, src, srcRow, srcCol, rows, cols);
}

std::unique_ptr<MatN> matNInverseNew(const MatN& m)
{
    // Null means not square; an empty square input or a failed result allocation gives an empty
    // matrix instead.
    if (m.rows != m.cols)
        return nullptr;
    const int32_t n = m.rows;
    auto x = std::make_unique<MatN>();
    if (n <= 0 || !m.data)
        return x;
    // Each work row holds a row of m followed by the matching identity row, so one set of row
    // operations serves both halves.
    const size_t width = 2 * static_cast<size_t>(n);
    std::vector<float> w(static_cast<size_t>(n) * width, 0.0f);
    auto wAt = [&](int32_t r, size_t c) -> float& { return w[static_cast<size_t>(r) * width + c]; };
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c)
            wAt(r, c) = matNAt(m, r, c);
        wAt(r, n + r) = 1.0f;
    }
    for (int32_t i = 0; i < n; ++i) {
        int32_t p = i;
        // The largest element of the column becomes the pivot, which keeps the factors at
        // magnitude 1 or below and limits rounding error. The exchange covers the full width so
        // the right half stays in step.
        for (int32_t k = i + 1; k < n; ++k)
            if (std::fabs(wAt(k, i)) > std::fabs(wAt(p, i)))
                p = k;
        if (p != i)
            for (size_t c = 0; c < width; ++c)
                std::swap(wAt(i, c), wAt(p, c));
        for (int32_t k = i + 1; k < n; ++k) {
            const float f = wAt(k, i) / wAt(i, i);
            // Starts past column i because that element is known to cancel; it is set to exactly 0
            // below.
            for (size_t l = i + 1; l < width; ++l)
                wAt(k, l) -= wAt(i, l) * f;
            wAt(k, i) = 0.0f;
        }
    }
    matNResize(*x, n, n);
    if (!x->data)
        return x;
    // Rows are solved bottom-up, since each needs the solved rows beneath it. For (2, 1; 0, 4) the
    // last row gives (0, 0.25), then the first gives (0.5, -0.125).
    for (int32_t f = n - 1; f >= 0; --f)
        for (int32_t k = 0; k < n; ++k) {
            float sum = wAt(f, n + k);
            for (int32_t j = f + 1; j < n; ++j)
                sum -= wAt(f, j) * matNAt(*x, j, k);
            matNAt(*x, f, k) = sum / wAt(f, f);
        }
    return x;
}

void matNInvert(MatN& m)
{
    if (m.rows != m.cols)
        return;
    std::unique_ptr<MatN> inverse = matNInverseNew(m);
    // The dereference relies on the square test above, which rules out a null result. If the
    // inverse came back empty, m becomes empty too.
    matNCopy(m, *inverse);
}

std::unique_ptr<MatN> matNSolveLinear(const MatN& a, const MatN& b)
{
    const int32_t n = a.rows;
    if (n <= 0 || a.cols != n || b.rows != n || b.cols != 1 || !a.data || !b.data)
        return nullptr;
    // The extra last column carries b through the elimination.
    const size_t width = static_cast<size_t>(n) + 1;
    std::vector<float> w(static_cast<size_t>(n) * width);
    auto wAt = [&](int32_t r, size_t c) -> float& { return w[static_cast<size_t>(r) * width + c]; };
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c)
            wAt(r, c) = matNAt(a, r, c);
        wAt(r, n) = matNAt(b, r, 0);
    }
    for (int32_t i = 0; i < n; ++i) {
        const float pivot = wAt(i, i);
        // Skipping avoids dividing by zero. The elements left below the diagonal are not read by
        // the back substitution.
        if (pivot == 0.0f)
            continue;
        for (int32_t k = i + 1; k < n; ++k) {
            // The systems are sparse: rows already clear in this column are skipped.
            if (wAt(k, i) == 0.0f)
                continue;
            const float f = wAt(k, i) / pivot;
            for (size_t l = i + 1; l < width; ++l)
                wAt(k, l) -= f * wAt(i, l);
        }
    }
    auto x = std::make_unique<MatN>();
    matNResize(*x, n, 1);
    if (!x->data)
        return x;
    for (int32_t l = n - 1; l >= 0; --l) {
        float sum = wAt(l, n);
        for (int32_t j = l + 1; j < n; ++j)
            sum -= wAt(l, j) * matNAt(*x, j, 0);
        // A zero diagonal is replaced by a small divisor: a remainder of 0.001 then gives 100.
        const float d = wAt(l, l) == 0.0f ? 1e-5f : wAt(l, l);
        matNAt(*x, l, 0) = sum / d;
    }
    return x;
}

void matNSetJacobian2D(MatN& m, float a, float b, float c)
{
    matNResize(m, 2, 3);
    if (!m.data)
        return;
    // With a = 2, b = 3, c = 0.5 the rows are (1.5, 0.5, 0) and (-1, 0, 0.5).
    matNAt(m, 0, 0) = c * b;  matNAt(m, 0, 1) = c;
    matNAt(m, 1, 0) = -c * a; matNAt(m, 1, 2) = c;
}

void matNSetJacobian2DOrigin(MatN& m, float x)
{
    matNResize(m, 2, 3);
    if (!m.data)
        return;
    // The same layout as matNSetJacobian2D with a and b zero, so the first column stays clear.
    matNAt(m, 0, 1) = x;
    matNAt(m, 1, 2) = x;
}

void matNSetJacobian2DScaled(MatN& m, float a, float b, float c, float d)
{
    matNResize(m, 2, 3);
    if (!m.data)
        return;
    // Here d scales just the two diagonal cells of the right-hand block; with d = 1 this matches
    // matNSetJacobian2D.
    matNAt(m, 0, 0) = b * c;  matNAt(m, 0, 1) = c * d;
    matNAt(m, 1, 0) = -a * c; matNAt(m, 1, 2) = c * d;
}

void matNSetJacobian3x6(MatN& m, const Vec3& v, float x)
{
    matNResize(m, 3, 6);
    if (!m.data)
        return;
    fillCrossRows(m, v, x, x);
}

void matNSetPointJacobian(MatN& m, const Vec3& v, float x)
{
    matNResize(m, 4, 6);
    if (!m.data)
        return;
    fillCrossRows(m, v, x, x);
    // The extra row holds v unscaled, with zeros in columns 3-5.
    fillRowVec(m, 3, v);
}

void matNSetJacobian5x6(MatN& m, const Vec3& v, const Vec3& direction, float x)
{
    matNResize(m, 5, 6);
    if (!m.data)
        return;
    fillCrossRows(m, v, x, x);
    fillOrthoRows(m, direction);
}

void matNSetJacobian6x6(MatN& m, const Vec3& v, const Vec3& direction, float x)
{
    matNResize(m, 6, 6);
    if (!m.data)
        return;
    fillCrossRows(m, v, x, x);
    fillOrthoRows(m, direction);
    // Row 5 follows the two rows written by fillOrthoRows, filling the last row of the square
    // matrix.
    fillRowVec(m, 5, v);
}

void matNSetCrossJacobian(MatN& m, const Vec3& v, float a, float b)
{
    matNResize(m, 4, 6);
    if (!m.data)
        return;
    // The cross block is scaled by a and the identity block by a * b, so b = 1 gives the
    // matNSetPointJacobian result for x = a.
    fillCrossRows(m, v, a, a * b);
    fillRowVec(m, 3, v);
}
