/*
 * Builds and inverts 4 x 4 float matrices held as flat arrays, with the element at (row, column)
 * in m[row * 4 + column]. The product and the inverse collect their result in a local matrix and
 * copy it out last, so the output may be the same object as an input. The two projections zero
 * their output first and then write the elements that differ from zero. No state is kept between
 * calls.
 */
#include "platform/d3d10/d3dx10_math.h"

#include <cmath>

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[row * 4 + k] * b->m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* matrix) {
    const float* m = matrix->m;
    // The cofactors from the 2 x 2 minors of the top and bottom row pairs.
    const float s0 = m[0] * m[5] - m[4] * m[1], s1 = m[0] * m[6] - m[4] * m[2], s2 = m[0] * m[7] - m[4] * m[3];
    const float s3 = m[1] * m[6] - m[5] * m[2], s4 = m[1] * m[7] - m[5] * m[3], s5 = m[2] * m[7] - m[6] * m[3];
    const float c5 = m[10] * m[15] - m[14] * m[11], c4 = m[9] * m[15] - m[13] * m[11];
    const float c3 = m[9] * m[14] - m[13] * m[10], c2 = m[8] * m[15] - m[12] * m[11];
    const float c1 = m[8] * m[14] - m[12] * m[10], c0 = m[8] * m[13] - m[12] * m[9];
    // Expands along the top two rows: each s minor is multiplied by the c minor of the
    // complementary columns. For the identity s0 and c5 are 1 and the rest are 0, giving 1.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant) *determinant = det;
    // The determinant is already stored by now, so a caller can tell 0 from an overflow or NaN
    // after a null return. A tiny but finite value still passes.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    const float k = 1.0f / det;
    D3DXMATRIX r;
    // Transposed cofactors over the determinant: the first two columns use the c minors, the last
    // two the s minors.
    r.m[0] = (m[5] * c5 - m[6] * c4 + m[7] * c3) * k;
    r.m[1] = (-m[1] * c5 + m[2] * c4 - m[3] * c3) * k;
    r.m[2] = (m[13] * s5 - m[14] * s4 + m[15] * s3) * k;
    r.m[3] = (-m[9] * s5 + m[10] * s4 - m[11] * s3) * k;
    r.m[4] = (-m[4] * c5 + m[6] * c2 - m[7] * c1) * k;
    r.m[5] = (m[0] * c5 - m[2] * c2 + m[3] * c1) * k;
    r.m[6] = (-m[12] * s5 + m[14] * s2 - m[15] * s1) * k;
    r.m[7] = (m[8] * s5 - m[10] * s2 + m[11] * s1) * k;
    r.m[8] = (m[4] * c4 - m[5] * c2 + m[7] * c0) * k;
    r.m[9] = (-m[0] * c4 + m[1] * c2 - m[3] * c0) * k;
    r.m[10] = (m[12] * s4 - m[13] * s2 + m[15] * s0) * k;
    r.m[11] = (-m[8] * s4 + m[9] * s2 - m[11] * s0) * k;
    r.m[12] = (-m[4] * c3 + m[5] * c1 - m[6] * c0) * k;
    r.m[13] = (m[0] * c3 - m[1] * c1 + m[2] * c0) * k;
    r.m[14] = (-m[12] * s3 + m[13] * s1 - m[14] * s0) * k;
    r.m[15] = (m[8] * s3 - m[9] * s1 + m[10] * s0) * k;
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
    const float yScale = float(1.0 / std::tan(double(fovy) / 2.0));
    *out = {};
    out->m[0] = yScale / aspect;
    out->m[5] = yScale;
    out->m[10] = zf / (zf - zn);
    // Copies the view depth into w, which the later divide by w needs for perspective.
    out->m[11] = 1.0f;
    // With zn 1 and zf 101, elements 10 and 14 are 1.01 and -1.01: z = 1 gives 0, and z = 101
    // gives 101, which w = 101 turns into 1. zn and zf must differ.
    out->m[14] = -zn * zf / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    *out = {};
    out->m[0] = 2.0f / w;
    out->m[5] = 2.0f / h;
    out->m[10] = 1.0f / (zf - zn);
    // With zn 1 and zf 101 the scale is 0.01 and this offset -0.01, so z = 101 lands on 1 with w
    // left at 1.
    out->m[14] = zn / (zn - zf);
    out->m[15] = 1.0f;
    return out;
}
