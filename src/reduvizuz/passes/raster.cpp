/*
 * Walks triangles row by row over a depth grid, either writing the nearest depth or testing the
 * triangle against what is stored, and averages grid cells around a point. Each triangle is
 * checked for usable coordinates, then its corners are put in order from the top one. Culling and
 * walking both use corners truncated to whole cells, so they judge the same shape. The filter
 * works on its own and reads the grid without changing it.
 */
#include "reduvizuz/passes/raster.h"

#include <algorithm>
#include <cmath>

#include "mesh/tolerances.h"

namespace {

// Two truncated coordinates within this limit differ by at most 2^31, so a product of two
// differences is at most 2^62 and fits int64_t.
constexpr float RASTER_LIMIT = 1073741824.0f; // 2^30

// Depth has to be finite but has no limit, as it is never turned into an integer.
bool usable(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= RASTER_LIMIT &&
           std::fabs(v.y) <= RASTER_LIMIT;
}

// The remainder keeps the sign of i, so n is added before the second one: wrap(-1, 8) goes through
// -1 and 7 to 7.
int64_t wrap(int64_t i, int64_t n) { return ((i % n) + n) % n; }

// Top: the smallest row (on ties the later vertex), then the two others in winding order.
struct Ordered {
    // B follows T in the winding and A follows B.
    const Vec3 *T, *B, *A;
};
Ordered order(const Vec3* a, const Vec3* b, const Vec3* c)
{
    const Vec3* v[3] = {a, b, c};
    int t = 0;
    if (v[1]->y <= v[t]->y)
        t = 1;
    if (v[2]->y <= v[t]->y)
        t = 2;
    return {v[t], v[(t + 1) % 3], v[(t + 2) % 3]};
}

} // namespace

int64_t genRasterWinding(const Vec3* a, const Vec3* b, const Vec3* c)
{
    if (!usable(*a) || !usable(*b) || !usable(*c))
        return 0;
    const Ordered o = order(a, b, c);
    const int64_t tx = int64_t(o.T->x), ty = int64_t(o.T->y), ax = int64_t(o.A->x), ay = int64_t(o.A->y),
                  bx = int64_t(o.B->x), by = int64_t(o.B->y);
    // Twice the signed area. Corners (0,0), (4,2), (0,4) give 4 * 4 - 2 * 0 = 16; with the last
    // two exchanged the result is -16.
    return (ay - ty) * (bx - tx) - (by - ty) * (ax - tx);
}

bool genRasterTriangle(const Vec3* a, const Vec3* b, const Vec3* c, float* grid, int32_t size, int32_t mode, float cull)
{
    if (!usable(*a) || !usable(*b) || !usable(*c) || size <= 0)
        return true;
    const Ordered o = order(a, b, c);
    const Vec3 &T = *o.T, &A = *o.A, &B = *o.B;
    const int64_t tx = int64_t(T.x), ty = int64_t(T.y), ax = int64_t(A.x), ay = int64_t(A.y), bx = int64_t(B.x),
                  by = int64_t(B.y);
    const float zT = T.z, zA = A.z, zB = B.z;
    // Positive winding is dropped for a positive cull and negative for a negative one; a zero
    // winding passes on to the walk.
    if (std::fabs(cull) > tolFine() && float(genRasterWinding(a, b, c)) * cull > 0)
        return true;
    int64_t tested = 0, behind = 0;
    // Rows run from ty up to but not including the lowest corner's row, so triangles meeting at a
    // row do not both cover it.
    const int64_t rowEnd = std::min<int64_t>(std::max(ay, by), size);
    for (int64_t row = std::max<int64_t>(ty, 0); row < rowEnd; ++row) {
        // Counted from the top corner even when rows above the grid are skipped, so the edges stay
        // in place.
        const int64_t k = row - ty;
        int64_t x1, x2;
        float z1, z2;
        // One side is a single edge from the top to the lowest corner; the other bends at the
        // corner reached first, A here and B in the other branch. The row tests guarantee that
        // every divisor used is positive.
        if (ay < by) {
            if (row < ay) {
                x1 = tx + ((ax - tx) * k) / (ay - ty);
                z1 = zT + (zA - zT) * float(k) / float(ay - ty);
            } else {
                x1 = ax + ((bx - ax) * (row - ay)) / (by - ay);
                z1 = zA + (zB - zA) * float(row - ay) / float(by - ay);
            }
            x2 = tx + ((bx - tx) * k) / (by - ty);
            z2 = zT + (zB - zT) * float(k) / float(by - ty);
        } else {
            x1 = tx + ((ax - tx) * k) / (ay - ty);
            z1 = zT + (zA - zT) * float(k) / float(ay - ty);
            if (row < by) {
                x2 = tx + ((bx - tx) * k) / (by - ty);
                z2 = zT + (zB - zT) * float(k) / float(by - ty);
            } else {
                x2 = bx + ((ax - bx) * (row - by)) / (ay - by);
                z2 = zB + (zA - zB) * float(row - by) / float(ay - by);
            }
        }
        const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
        // An empty span covers no cell and would divide by zero in the step.
        if (left == right)
            continue;
        const float zl = x1 <= x2 ? z1 : z2, zr = x1 <= x2 ? z2 : z1;
        const float step = (zr - zl) / float(right - left);
        // Columns left of the grid are not walked; the depth starts where the walk would have it.
        const int64_t first = std::max<int64_t>(left, 0), last = std::min<int64_t>(right, size);
        // With left = -3 and a step of 0.5, column 0 starts at zl + 1.5.
        float z = zl + step * float(first - left);
        float* cells = grid + row * size;
        for (int64_t col = first; col < last; ++col, z += step) {
            if (mode == 0) {
                if (z < cells[col])
                    cells[col] = z;
            } else {
                ++tested;
                // Equal depth does not count as behind, so a triangle lying exactly on the stored
                // surface fails the test.
                if (z > cells[col])
                    ++behind;
            }
        }
    }
    return mode == 0 || behind == tested;
}

float genGridFilter(const float* grid, int32_t column, int32_t row, int32_t rx, int32_t ry, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0.0f;
    // Both radii are divisors below, so they must not be 0.
    rx = std::max(rx, 1);
    ry = std::max(ry, 1);
    float sum = 0.0f, weights = 0.0f;
    for (int32_t i = -rx; i <= rx; ++i)
        for (int32_t j = -ry; j <= ry; ++j) {
            const float dj = float(j) / float(ry), di = float(i) / float(rx);
            const float d = std::sqrt(dj * dj + di * di);
            // At the window's corner d is the root of 2 and e is about 0; at the middle of a side
            // d is 1 and the weight about 0.69.
            const float e = 1.0f - 0.70710677f * d;
            const float w = 8.0f * e * e;
            // A window wider than the grid wraps onto the same cells again and counts them more
            // than once.
            const int64_t x = wrap(int64_t(column) + i, width), y = wrap(int64_t(row) + j, height);
            sum += w * grid[x + int64_t(width) * y];
            weights += w;
        }
    return sum / weights;
}
