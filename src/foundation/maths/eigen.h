#pragma once

#include "foundation/maths/mat4.h"

// Eigenvectors of the symmetric upper 3x3 of in by Jacobi rotations (at most 250 sweeps). Rows 0-2
// of out are unit eigenvectors, in the order of the eigenvalues along the diagonal of the rotated
// matrix; the rest of out is the identity's. The eigenvalues are not returned. A matrix that is
// already diagonal gives the identity.
void mat3JacobiEigen(Mat4& out, const Mat4& in);
