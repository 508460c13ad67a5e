#pragma once

// The spatial index of a static mesh: either a tree of its polygons (connected coplanar faces of one
// surface, with their outline rings) or a tree of single face indices, both split along the
// coordinate axes in the mesh's local frame. Leaves may overlap: what straddles a split plane is
// copied to both sides. Queries take world-space input and the object's world matrix.

#include <atomic>
#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct BspContext;
struct MeshObject;

// Script settings read at each build: 2D variants of both builds, and the least extent split.
extern std::atomic<uint8_t> orthoDimension2D; // 0 at start
extern std::atomic<float> orthoLimit;         // 0.5 at start

// Build depths are clamped to this.
inline constexpr int32_t BSP_ENV_MAX_DEPTH = 20;
inline constexpr int32_t BSP_ENV_SLOTS = 64;

struct EnvPolygon {
    IntList* faces;              // face indices in index order
    LinkedList<IntList>* rings;  // closed outline loops of vertex indices
    int32_t polygonNumber;       // 1, 2, ... in build order
    int16_t texture;             // the seed face's
    int16_t originIndex;         // low 16 bits of the seed's origin1, minus 1
    int16_t savedTag;            // the seed's savedTag
    LinkedList<BspContext>* contexts; // null as built; released with the polygon
};

inline constexpr uint8_t ENV_SPLIT = 1;
inline constexpr uint8_t ENV_LEAF = 2;

struct EnvTreeNode {
    uint8_t kind;  // ENV_SPLIT or ENV_LEAF
    Vec3 normal;   // the split axis
    float d;       // -(normal . centroid); in front when normal . p + d > 0
    EnvTreeNode* front;
    EnvTreeNode* back;
    IntList* faces;                    // leaves; null in the empty leaves of a polygon tree
    LinkedList<EnvPolygon>* polygons;  // leaves of a polygon tree; null otherwise
};

struct BspEnvironment {
    EnvTreeNode* root = nullptr;
    IntList* faceResults[BSP_ENV_SLOTS] = {}; // faceTreeQuerySphere's list per caller slot
    LinkedList<EnvPolygon>* allPolygons = nullptr;
    LinkedList<EnvPolygon*>* polygonResults = nullptr; // the last polygon query's answer
};

void bspEnvInit(BspEnvironment* environment);
// Frees everything the environment holds; it is then empty and reusable.
void bspEnvFree(BspEnvironment* environment);
// Builds the polygon tree (an existing tree is freed first). Face tags are the same afterwards, as
// unsigned 16-bit values; savedTag is rewritten.
void bspEnvBuild(BspEnvironment* environment, int32_t depth, MeshObject* mesh);
void faceTreeBuild(BspEnvironment* environment, int32_t depth, const MeshObject* mesh);

// Every polygon of the build, in order. The list belongs to the environment until the next query.
LinkedList<EnvPolygon*>* bspEnvListPolygons(BspEnvironment* environment);
// The leaf polygons reached by the five world points, each polygon number once.
LinkedList<EnvPolygon*>* bspEnvQueryRegion(BspEnvironment* environment, const Vec3 points[5], const Mat4& matrix);
// The faces of the leaves within radius of the world centre, each once, into the slot's list (null
// for a slot outside 0..63). Slots may query one tree from several threads at once.
IntList* faceTreeQuerySphere(BspEnvironment* environment, const Vec3& centre, float radius, const Mat4& matrix, int32_t slot);

void bspEnvReleasePolygonContexts(BspEnvironment* environment);
void bspEnvPolygonCopy(EnvPolygon* destination, const EnvPolygon* source);
void bspEnvPolygonRelease(EnvPolygon* polygon);
EnvPolygon* bspEnvPolygonListAppend(LinkedList<EnvPolygon>& list);
void bspEnvPolygonListFree(LinkedList<EnvPolygon>& list);
void bspEnvNodeFree(EnvTreeNode* node);
