#pragma once

// What every builder shares: the exact allocation with its count limits, the name, the corner
// texture coordinates of a quad, single-precision angles and the closing steps.

#include <cstdint>

#include "mesh/mesh_record.h"

namespace primitive {

inline constexpr int64_t MAX_ELEMENTS = int64_t(1) << 24;
inline constexpr float TURN = 6.2831855f;
inline constexpr float HALF_TURN = 3.1415927f;

// Allocates nv vertices and nf faces and names the mesh "OBJ"; false (mesh left without arrays) when
// valid is false or a count is outside 0 .. 2^24.
bool begin(MeshObject* mesh, bool valid, int64_t nv, int64_t nf);
// A count argument as the size formulas take it: clamped to -1 .. MAX_ELEMENTS + 1, so a count
// past the limit still gives sizes past it (refused by begin) and a product of two stays in 64 bits.
inline int64_t countArg(int32_t n) { return n < 0 ? -1 : (n > MAX_ELEMENTS ? MAX_ELEMENTS + 1 : n); }
// k / n of a turn, formed as the builders' single-precision products.
inline float turn(int64_t k, int32_t n) { return float(k) * TURN * (1.0f / float(n)); }
inline float halfTurn(int64_t k, int32_t n) { return float(k) * HALF_TURN * (1.0f / float(n)); }
// Faces k and k + 1 get (0,0), (1,0), (1,1) and (0,0), (1,1), (0,1).
void standardCornerUvs(MeshFace* faces, int32_t k);
inline void setFace(MeshFace& f, int32_t a, int32_t b, int32_t c)
{
    f.v0 = a;
    f.v1 = b;
    f.v2 = c;
    f.tag = 0;
}
// The quad (a, b, c, d) as faces k = (a, b, c) and k + 1 = (a, c, d) with the standard corner
// coordinates.
inline void quad(MeshFace* faces, int32_t k, int32_t a, int32_t b, int32_t c, int32_t d)
{
    setFace(faces[k], a, b, c);
    setFace(faces[k + 1], a, c, d);
    standardCornerUvs(faces, k);
}
// Faces carry no origin or texture, and every tag is 0 (the builders' tag-flag pass).
void clearOriginsAndTag(MeshObject* mesh);
// Relink, normals of all faces by index, clear the face attributes.
void finish(MeshObject* mesh);
// Relink and normals only.
void relinkAndNormals(MeshObject* mesh);

} // namespace primitive
