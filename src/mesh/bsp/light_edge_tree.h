#pragma once

// The wedge of space a polygon of a collision environment cuts out of a light's reach: a cut tree of
// the planes through the light and each outline edge, for sorting a receiver's triangles with
// bspCutByTree. Records live per call, so builds may run on several threads.

#include <cstdint>
#include <vector>

#include "foundation/maths/vec.h"

struct BspCutNode;
struct EnvPolygon;
struct MeshObject;

struct EdgePlaneRecord {
    Vec3 anchor; // a point of the plane
    Vec3 edgeStart;
    Vec3 edgeEnd;
    Vec3 normal;
    int32_t marker; // 0 new; -1 splitter; depth * 2 + 2 behind / + 3 in front of the node that sorted it last
};

// One record per ring edge of the polygon (world positions of the mesh's vertices), then the tree
// into *root: null for a polygon without edges, or when the records passed bspWorkCap (then false).
bool bspBuildLightEdgeTree(BspCutNode** root, const MeshObject* mesh, const EnvPolygon* polygon, float normalScale,
                           float treeBias, const Vec3& light);
// The tree of the records [0, count) active for depth and select (-1: every unused record). Appended
// pieces go to the end of the array. Null when none is active; failed is set past bspWorkCap.
BspCutNode* edgePlaneTreeBuild(std::vector<EdgePlaneRecord>& records, int32_t count, float bias, int32_t depth,
                               int32_t select, bool* failed = nullptr);
// Sorts record `record` against the plane (re-marking it) or splits it, appending two pieces.
void edgePlaneRecordSplit(float bias, int32_t record, float nx, float ny, float nz, float d,
                          std::vector<EdgePlaneRecord>& records, int32_t& count, int32_t depth, int32_t& backCount,
                          int32_t& frontCount);
