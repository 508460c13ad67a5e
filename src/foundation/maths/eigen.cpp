/*
 * Diagonalises a symmetric 3x3 by repeatedly rotating away its largest off-diagonal element. The
 * working matrix and the accumulated rotation advance together, and the latter becomes the result.
 * The loop ends once the off-diagonal squares are negligible or the sweep limit is reached.
 */
#include "foundation/maths/eigen.h"

#include <cmath>

namespace {

constexpr int MAX_SWEEPS = 250;
constexpr float TOLERANCE = 1e-10f;

float offDiagonalSquares(const Mat4& a)
{
    float sum = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (r != c)
                sum += a.m[4 * r + c] * a.m[4 * r + c];
    return sum;
}

} // namespace

void mat3JacobiEigen(Mat4& out, const Mat4& in)
{
    // Working on a copy lets out be the same matrix as in.
    Mat4 a;
    mat4Identity(a);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[4 * r + c] = in.m[4 * r + c];
    Mat4 v;
    mat4Identity(v);
    static constexpr int PIVOTS[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
    for (int sweep = 0; sweep < MAX_SWEEPS; ++sweep) {
        int m = -1, o = -1;
        float largest = 0.0f;
        for (const auto& p : PIVOTS) {
            const float e = std::fabs(a.m[4 * p[0] + p[1]]);
            if (e > largest) {
                largest = e;
                m = p[0];
                o = p[1];
            }
        }
        if (m < 0)
            break; // already diagonal
        const float amo = a.m[4 * m + o];
        const float diff = a.m[4 * o + o] - a.m[4 * m + m];
        // With equal diagonal elements the pair still needs its quarter turn; atan2 gives +-pi/4
        // there and, for any tiny diff, the angle that clears the element exactly.
        const float angle = std::fabs(diff) > TOLERANCE ? 0.5f * std::atan(2.0f * amo / diff)
                                                        : 0.5f * std::atan2(2.0f * amo, diff);
        const float c = std::cos(angle), s = std::sin(angle);
        Mat4 rot;
        mat4Identity(rot);
        rot.m[4 * m + m] = c;
        rot.m[4 * o + o] = c;
        rot.m[4 * m + o] = s;
        rot.m[4 * o + m] = -s;
        Mat4 rotT;
        mat4Transpose(rotT, rot);
        // Multiplying by rotT on the left keeps a = v * in * transpose(v), which is why the
        // eigenvectors are rows.
        mat4Multiply(v, rotT, v);
        mat4Multiply(a, rotT, a);
        mat4PostMultiply(a, rot);
        if (offDiagonalSquares(a) < TOLERANCE)
            break;
    }
    out = v;
}
