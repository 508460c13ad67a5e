#pragma once

// Solid BSP trees built from groups of coplanar triangles, and the list that holds the trees of one
// light together with the working lists the mesh clip uses. Inside a tree (a back leaf) is lit. A list
// serves one thread; several threads read the same trees through borrowing views of their own.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"

struct BspTriangle {
    Vec3 p[3];
};

struct BspPolygonGroup {
    LinkedList<BspTriangle> triangles; // one planar polygon
    Vec3 normal;                       // any non-zero length, towards the front (outside)
    Vec3 point;                        // any point of the plane
    int32_t attribute;
};

inline constexpr uint8_t BSP_SPLIT = 255;
inline constexpr uint8_t BSP_LEAF_OUTSIDE = 0;
inline constexpr uint8_t BSP_LEAF_INSIDE = 1;

struct BspNode {
    uint8_t kind;      // BSP_SPLIT or a leaf
    uint8_t attribute; // low 8 bits of the splitting group's attribute
    BspNode* front;
    BspNode* back;
    Plane plane; // unit normal; in front when the signed distance is positive
};

struct BspPolygon {
    int32_t v[3]; // indices into the list's vertexPool
    int16_t texture;
    int32_t origin0;
    int16_t tag;
    uint8_t ref;
    int32_t word0, word1; // carried along, not read
    MeshVertex* p[3];
};

struct BspList {
    LinkedList<BspNode*> trees; // roots in the order added; a root may be null
    LinkedList<MeshVertex> vertexPool;
    LinkedList<BspPolygon> insidePolygons, keptPolygons, finalPolygons, candidatePolygons;
    int32_t poolCountScratch = 0;
    LinkedList<Plane> planes;
    float unusedScale = 1.0f;
    int32_t outsideFlag = 0;
    uint8_t borrowed = 0; // 1 when the roots belong to another list
    int32_t zoneObject = -1; // a light's list: the world object that holds the light
};

// Gives a fresh record its defaults (an empty list owning its trees) and returns it.
BspList* bspListInit(BspList* list);

// Upper bound on the triangles one tree build, and on the pool vertices and polygons one clip, may
// create; an operation that passes it fails as a whole. Tests lower it.
extern int64_t bspWorkCap;

ListNode<BspNode*>* bspTreeListAppend(LinkedList<BspNode*>& list, BspNode* root);
ListNode<BspTriangle>* triangleListAppend(LinkedList<BspTriangle>& list, const BspTriangle& triangle);
ListNode<MeshVertex>* bspVertexListAppend(LinkedList<MeshVertex>& list, const MeshVertex& vertex);

// Builds a tree from the groups and appends its root (null for no usable group). Returns the new
// node of `trees`, or null when the build passed bspWorkCap (then no tree is added).
ListNode<BspNode*>* bspListAddTree(BspList* list, const LinkedList<BspPolygonGroup>& groups);
// The root, or null for no usable group or a build past the cap (failed is set when given). Groups
// whose normal has zero length are left out.
BspNode* bspTreeBuild(const LinkedList<BspPolygonGroup>& groups, bool* failed = nullptr);
void bspSplitTriangle(const BspTriangle& triangle, float nx, float ny, float nz, float d,
                      LinkedList<BspTriangle>& front, LinkedList<BspTriangle>& back);
bool bspTriangleCentroidInFront(const BspTriangle& triangle, float nx, float ny, float nz, float d);
// True when the point lies in an inside leaf of every tree (null roots skipped; no tree: true).
bool bspListContainsPoint(BspList* list, const Vec3& point);
// Makes the list a read-only view of the source's trees; a null source does nothing.
void bspListBorrowTrees(BspList* list, const BspList* source);
// Empties the record (its own trees only when not borrowed); the record stays usable.
void bspListFree(BspList* list);
void bspNodeFree(BspNode* node);
