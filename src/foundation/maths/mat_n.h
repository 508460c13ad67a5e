#pragma once

// Float matrices sized at run time, for the physics solvers' constraint Jacobians. Row-major:
// element (r, c) is data[r * cols + c]. The empty matrix is (null, 0, 0); data is non-null exactly
// when rows > 0 and cols > 0. Element access is not checked: callers keep within the sizes they set.
// Shape mismatches do nothing (matNMul, matNInvert) or give null (matNInverseNew, matNSolveLinear).

#include <cstdint>
#include <memory>

#include "foundation/maths/vec.h"

struct MatN {
    float* data = nullptr; // rows * cols floats from malloc; owned
    int32_t rows = 0;
    int32_t cols = 0;

    MatN() = default;
    MatN(const MatN&) = delete;
    MatN& operator=(const MatN&) = delete;
    MatN(MatN&& other) noexcept;
    MatN& operator=(MatN&& other) noexcept;
    ~MatN();
};

void matNInit(MatN& m);
void matNDestroy(MatN& m);
void matNRelease(MatN& m);

// Sets the shape and zeroes every element. The buffer is kept when the element count is unchanged
// (the solvers resize every step). If memory runs out the matrix is left empty.
void matNResize(MatN& m, int32_t rows, int32_t cols);
void matNCopy(MatN& dst, const MatN& src);
void matNZero(MatN& m);

// c = a x b, resized to a.rows x b.cols; nothing when b.rows differs from a.cols. c may be a or b.
void matNMul(MatN& c, const MatN& a, const MatN& b);

std::unique_ptr<MatN> matNTransposed(const MatN& m);
std::unique_ptr<MatN> matNTransposedNegated(const MatN& m);

// src copied into dst with its element (0, 0) at (row, col); nothing when dst is empty. The part
// that would fall outside dst is left out.
void matNSetBlock(MatN& dst, int32_t row, int32_t col, const MatN& src);
// The rows x cols block of src at (srcRow, srcCol) copied into dst at (dstRow, dstCol); nothing when
// dst is empty. The part that would fall outside either matrix is left out.
void matNCopySubBlock(MatN& dst, int32_t dstRow, int32_t dstCol, const MatN& src, int32_t srcRow,
                      int32_t srcCol, int32_t rows, int32_t cols);

// Inverse by elimination with partial pivoting and back substitution; null when m is not square.
// A singular m is not detected: the result then has non-finite elements.
std::unique_ptr<MatN> matNInverseNew(const MatN& m);
// m replaced by its inverse; a non-square m is left unchanged.
void matNInvert(MatN& m);

// x with a x = b for a N x N and b N x 1, by elimination without row exchanges (zero pivots are
// skipped and divided as 1e-5); null for other shapes.
std::unique_ptr<MatN> matNSolveLinear(const MatN& a, const MatN& b);

// Constraint Jacobian fillers: each resizes m, so the elements not named are 0. [v]x is the cross-
// product matrix of v, I3 the 3x3 identity, u0 and u1 the axes vec3OrthoAxisFromDir gives for the
// direction with flag 0 and 1.
void matNSetJacobian2D(MatN& m, float a, float b, float c);            // 2x3: c * [[b, 1, 0], [-a, 0, 1]]
void matNSetJacobian2DOrigin(MatN& m, float x);                        // 2x3: x * [[0, 1, 0], [0, 0, 1]]
void matNSetJacobian2DScaled(MatN& m, float a, float b, float c, float d); // 2x3: [[bc, cd, 0], [-ac, 0, cd]]
void matNSetJacobian3x6(MatN& m, const Vec3& v, float x);              // 3x6: [x * -[v]x, x * I3]
void matNSetPointJacobian(MatN& m, const Vec3& v, float x);            // 4x6: 3x6 rows, then (v, 0, 0, 0)
void matNSetJacobian5x6(MatN& m, const Vec3& v, const Vec3& direction, float x); // 3x6 rows, (u0, 0..), (u1, 0..)
void matNSetJacobian6x6(MatN& m, const Vec3& v, const Vec3& direction, float x); // 5x6 rows, then (v, 0, 0, 0)
void matNSetCrossJacobian(MatN& m, const Vec3& v, float a, float b);   // 4x6: [a * -[v]x, a*b * I3], (v, 0, 0, 0)
