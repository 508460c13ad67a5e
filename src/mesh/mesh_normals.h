#pragma once

// Vertex and face normals in local space. A vertex normal is the normalised sum of the unit normals
// of the faces that contribute to it: by index (meshCalculateNormals), by shared position
// (meshSmoothNormals), or by shared position within each face-tag group (meshCalculateNormalsAll).
// Two vertices share a position when their cell keys are equal and their squared distance is below
// toleranceFine. The working fields mark, aux, aux2 and, with morph keys, the world slots are
// overwritten. Face normals point along (C - A) x (B - A).

#include <cstdint>
#include <vector>

#include "foundation/maths/vec.h"

struct MeshObject;
struct MeshFace;

struct NormalGridNode {
    int32_t vertex;
    NormalGridNode* next;
    NormalGridNode* prev;
};

struct NormalGridCell {
    NormalGridNode* first;
    NormalGridNode* last;
    NormalGridNode* cursor;
    int32_t count;
};

inline constexpr int32_t NORMAL_GRID_MAX = 64;
inline constexpr int32_t NORMAL_GRID_FACE_LIMIT = 32767; // above this many faces the grid is used

// A vertex grid over the mesh's box; cell (ix, iy, iz) is ix + nx * (iy + ny * iz).
struct NormalGrid {
    int32_t nx, ny, nz; // 1..64 each
    NormalGridCell cells[NORMAL_GRID_MAX * NORMAL_GRID_MAX * NORMAL_GRID_MAX];
    Vec3 minimum, maximum, extent; // padded box
    std::vector<NormalGridNode> nodes; // storage of every cell's nodes
    std::vector<int32_t> visited;      // per vertex: the last search that took it
    int32_t search;
};

void meshCalculateNormals(MeshObject* mesh, int32_t tag); // -1 all faces; -2 also smooths morph keys
void meshCalculateNormalsAll(MeshObject* mesh);
void meshCalculateNormalsPerTag(MeshObject* mesh);
void meshSmoothNormals(MeshObject* mesh);
void meshSmoothNormalsPose(MeshObject* mesh);
void meshAverageNormalsPose(MeshObject* mesh);
void meshAreaWeightedNormals(MeshObject* mesh);
void meshSmoothNormalsInTag(MeshObject* mesh, int32_t tag); // -1 all faces
// grid must be empty (every cell null, count 0).
void meshBuildNormalGrid(NormalGrid* grid, MeshObject* mesh);

// Robust unit normal (the first usable corner decides): stored on the face and added to its three
// vertices (the marked form: only to those whose mark is 0). False, with a zero face normal and
// nothing added, for a degenerate face.
bool faceAccumulateNormal(MeshFace& face, MeshObject* mesh);
bool faceAccumulateNormalMarked(MeshFace& face, MeshObject* mesh);
// The plain unit normal, stored and added to every participating vertex at a corner's position:
// over all vertices, within the search window, or within the grid cells of the face.
void faceSpreadNormalByPosition(MeshFace& face, MeshObject* mesh);
void faceSpreadNormalInWindow(MeshFace& face, MeshObject* mesh);
void faceSpreadNormalInGrid(MeshFace& face, MeshObject* mesh);
bool faceComputeNormal(MeshFace& face, MeshObject* mesh);
bool faceComputeWorldNormal(MeshFace& face, MeshObject* mesh);

// The 1024-per-axis integer key of every vertex position into aux2.
void meshComputeCellKeys(MeshObject* mesh);
