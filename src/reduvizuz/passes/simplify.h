#pragma once

// Quadric edge-collapse decimation: every collapse moves one end of an edge to the point of least
// summed squared distance to the planes of the loaded triangles and removes the triangles that become
// degenerate. A command loads a welded mesh (corner texture coordinates stored in its faces), runs to
// a target triangle count and converts the result back into a mesh.

#include <cstdint>
#include <vector>

#include "foundation/maths/vec.h"

struct MeshObject;

struct SimplifyVertex {
    Vec3 position;
    int32_t firstRef;   // first of this vertex's references; after compaction the vertex's new index
    int32_t refCount;   // references; during compaction a used flag
    float quadric[10];  // aa, ab, ac, ad, bb, bc, bd, cc, cd, dd
    int32_t border;     // 1 on an open edge
    int16_t blend16[4]; // carried unchanged
    Vec4 blend32;       // carried unchanged
};

struct SimplifyTriangle {
    int32_t v[3];
    float err[4];       // edges (v0, v1), (v1, v2), (v2, v0) and the least of them
    int32_t deleted;
    int32_t dirty;
    Vec3 normal;
    float uvw[3][3];    // per corner u, v and a third value
    int32_t texture;
    int32_t secondTexture;
    int32_t frozen;     // never a collapse candidate
    uint8_t reflective;
};

struct SimplifyRef {
    int32_t triangle;
    int32_t corner;
};

// Owned by the command that loads it; genSimplifyFree releases the arrays.
struct SimplifyMesh {
    SimplifyTriangle* triangles = nullptr; // room for 2 x the source's faces
    int32_t triangleCount = 0;
    SimplifyVertex* vertices = nullptr;    // room for 2 x the source's vertices
    int32_t vertexCount = 0;
    std::vector<SimplifyRef> refs;         // grows as collapses append references
    int32_t refCount = 0;
};

// Copies the source's vertices and faces (faces naming a vertex outside the mesh are left out); with
// freeze set, faces on an open edge are frozen. False, with nothing loaded, when the arrays would pass
// genSizeCap.
bool genSimplifyLoad(SimplifyMesh* s, MeshObject* source, int32_t freeze);
// Decimates until at most target triangles remain or 100 iterations have run, then compacts.
void genSimplifyRun(SimplifyMesh* s, int32_t target, float aggressiveness);
void genSimplifyFree(SimplifyMesh* s);

// Per-iteration rebuild: compaction of deleted triangles (from iteration 1), quadrics, errors and
// border flags (iteration 0), references.
void genSimplifyUpdate(SimplifyMesh* s, int32_t iteration);
// The error of collapsing (a, b) and the position that achieves it.
float genSimplifyEdgeError(const SimplifyMesh* s, int32_t a, int32_t b, Vec3& position);
// Removes deleted triangles and unused vertices, keeping order; indices renumbered without gaps.
void genSimplifyCompact(SimplifyMesh* s);

// A new mesh of the simplified triangles: a vertex used by corners whose texture coordinates differ by
// more than toleranceMedium is copied (up to 8 times the vertex count in all); normals computed.
MeshObject* genSimplifyToMesh(const SimplifyMesh* s);
