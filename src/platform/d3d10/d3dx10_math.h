#pragma once

// The D3DX10 matrix functions the back end calls, written from their published formulas. Matrices
// are 16 floats, row-major with points as row vectors (translation in elements 12 to 14), so a Mat4
// is stored element for element. Each returns its output, or null where the function gives nothing.

struct D3DXMATRIX {
    float m[16];
};

// out = a x b (a applied first); out may be a or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// The inverse of m; null, with out untouched, when m has none (determinant 0). determinant, when
// given, receives the determinant.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
// Left-handed perspective: yScale = cot(fovy / 2), xScale = yScale / aspect; depth zn to 0, zf to 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);
// Left-handed orthographic projection of a w x h view volume; depth zn to 0, zf to 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf);
