#pragma once

// Pieces the refining operations share: the corner and face writers of the split patterns, the face
// fields each operation carries, and the object settings every result takes from its source.

#include <cstdint>

#include "mesh/mesh_record.h"

struct EdgeMidpointMap;

// One corner of an output face: a vertex and its corner texture coordinate.
struct RefineCorner {
    int32_t vertex;
    Vec2 uv;
};

// Corner k (0..2) of a source face, and the midpoint m of its edge between corners i and j (the
// texture coordinate is the mean of theirs, whatever phase the corner block is in).
RefineCorner refineSourceCorner(const MeshFace& face, int k);
RefineCorner refineMidCorner(const MeshFace& face, int i, int j, int32_t m);

// `carried` with the corners' indices and texture coordinates.
void refineWriteFace(MeshFace& out, const MeshFace& carried, const RefineCorner& a, const RefineCorner& b,
                     const RefineCorner& c);
// The four faces of the midpoint split of `face` into out[0..3], each keeping the face's winding:
// (v0, m01, m20), (m20, m01, m12), (v1, m12, m01), (v2, m20, m12).
void refineWriteFourWay(MeshFace* out, const MeshFace& carried, const MeshFace& face, int32_t m01, int32_t m12,
                        int32_t m20);
// The same with the midpoints looked up in the map.
void refineWriteFourWay(MeshFace* out, const MeshFace& carried, const MeshFace& face, const EdgeMidpointMap& map,
                        int32_t vertexCount);

// Which source face fields an operation's output faces keep; every other field starts at zero.
enum class RefineCarry {
    Whole,  // the whole record
    Tagged, // normal, tag, texture, texture2, ref, origin0, mark, mark2
    Round,  // normal, tag, texture, texture2, ref
    Patch,  // normal, tag, mark, texture, texture2, origin0, ref
};
MeshFace refineCarriedFace(const MeshFace& face, RefineCarry carry);

// Name (by meshCopyName), position, rotation, planes, intTableA, render flags 0..3, renderFlagByte and
// the two pack words.
void refineCopySettings(MeshObject* out, const MeshObject* source);
// Relinks, clears the tags and/or marks of every face, then copies the settings.
void refineFinish(MeshObject* out, const MeshObject* source, bool clearTags, bool clearMarks);

inline Vec3 refineMean(const Vec3& a, const Vec3& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}
inline Vec2 refineMean(const Vec2& a, const Vec2& b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
float refineDistance(const Vec3& a, const Vec3& b);
