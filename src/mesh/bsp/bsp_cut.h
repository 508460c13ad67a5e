#pragma once

// Cut trees: binary space partitions built from the faces of a cutting mesh (or from a light's edge
// planes), the context that holds one with its work arrays, and the routines that cut work triangles
// down a tree and sort whole faces by the leaf their centroid reaches. A point in a back leaf lies
// behind the cutting faces as seen along their normals.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_record.h"

inline constexpr int32_t BSP_CUT_SPLIT = 1;
inline constexpr int32_t BSP_CUT_FRONT_LEAF = 2;
inline constexpr int32_t BSP_CUT_BACK_LEAF = 3;

struct BspCutNode {
    BspCutNode* front; // split nodes only
    BspCutNode* back;
    Plane plane; // the making face's world normal times the sign (or an edge-plane normal), not renormalised
    int32_t type; // BSP_CUT_SPLIT, BSP_CUT_FRONT_LEAF or BSP_CUT_BACK_LEAF
};

struct BspWorkVertex {
    Vec3 position;
    Vec3 worldPosition;
    Vec2 uv;
    int32_t distanceValid; // the node visit whose distance `distance` holds; 0 none
    float distance;
    int32_t sourceVertex; // vertex of the mesh being cut that gives colour and blend indices
};

// One triangle; corners are indices into the work vertex array, so growing it never invalidates them.
struct BspWorkPolygon {
    int32_t v0, v1, v2;
    int16_t texture, texture2;
    int32_t origin0;
    int32_t route; // depth * 2 + side while travelling down; -1 in a back leaf, -2 in a front leaf
    uint8_t splitPiece;
    uint8_t ref;
};

struct BspFaceGroup {
    LinkedList<BspTriangle> triangles;
    Vec3 normal;
};

struct BspContext {
    BspCutNode* root;
    float buildToleranceScale; // factor of toleranceFine in the tree build's side test
    BspWorkPolygon* polygons;  // malloc'd; grown on demand up to bspWorkCap records
    int32_t polygonCount;
    int32_t vertexCount;
    BspWorkVertex* vertices;
    LinkedList<Plane> cutPlanes;
    uint8_t planeListMode; // 0: cut down the tree; else by every distinct tree plane
    uint8_t regionMode;    // 1: connected coplanar faces form one group
    int32_t polygonCapacity, vertexCapacity;
    Vec3 centroid;          // scratch of bspClassifyFace
    int32_t distanceStamp;  // last node visit of the cut
    uint8_t failed;         // 1 when the last operation hit the work cap or ran out of memory
};

BspContext* bspContextInit(BspContext* context);
// Frees the plane list and the tree; the work arrays and counts stay.
void bspTreeFree(BspContext* context);
void bspCutNodeFree(BspCutNode* node);
// Room for at least the given numbers of work records (existing records kept). False, with failed
// set, past bspWorkCap or when memory runs out.
bool bspContextReserve(BspContext* context, int64_t vertices, int64_t polygons);
// Frees both work arrays. Counts and capacities stay as the record of the last operation's work
// (the next reserve allocates afresh); the cut routines do nothing without arrays.
void bspContextReleaseArrays(BspContext* context);

// Sets root from the mesh's faces (only those whose tag is 0 when regionMode is 1). Writes face
// tags. A build past bspWorkCap leaves root null with failed set.
void bspBuildFromMesh(BspContext* context, MeshObject* mesh, float sign, float scale);
// Null when no group has a usable normal (or past the cap: failed set).
BspCutNode* bspBuildFromGroups(BspContext* context, const LinkedList<BspFaceGroup>& groups, float scale);
void bspSplitBuildTriangle(float scale, const BspTriangle& triangle, float nx, float ny, float nz, float d,
                           LinkedList<BspTriangle>& front, LinkedList<BspTriangle>& back);

// Face relations over world positions and normals.
bool faceEdgesPierceFace(const MeshFace& f, const MeshFace& g);
bool faceBoxesOverlap(const MeshFace& f, const MeshFace& g, float scale);

// Tags the touched faces of both meshes 0 and the others -1 (box mode: the neighbour ring added to
// r's). The default sweeps along one axis; allPairs tests every pair (same sets, for checking).
void bspDetectTouchedFaces(MeshObject* q, MeshObject* r, uint8_t exact, bool allPairs = false);

// Cuts the work polygons whose route is depth * 2 + side down the subtree; new vertices and pieces
// are appended to the work arrays (grown as needed; failed set when that is impossible).
void bspCutByTree(BspContext* context, int32_t side, int32_t depth, const BspCutNode* node, float bias);
void bspCollectCutPlanes(BspContext* context, const BspCutNode* node);
// Cuts the first polygonCount work polygons by every plane from firstPlane on; the new count.
int32_t bspCutByPlaneList(BspContext* context, int32_t firstPlane, int32_t polygonCount, float bias);
// True when the face's world centroid ends in a back leaf; the centroid is taken at the root.
bool bspClassifyFace(BspContext* context, const BspCutNode* node, const MeshFace& face, float bias);
bool bspClassifyPoint(BspContext* context, const BspCutNode* node, const Vec3& a, const Vec3& b, const Vec3& c, float bias);
