#pragma once

// Coplanar-face simplification: every connected set of coplanar faces is replaced by a fresh
// triangulation of its boundary outlines (outer boundary and holes together). The source is never
// freed, but its working fields (face tag, mark, radius, corner block, regionFirstFace/LastFace) are
// overwritten. Results are named after the source (meshCopyName).

#include <cstdint>

#include <vector>

#include "foundation/lists/linked_list.h"
#include "foundation/lists/pair_list.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct MeshVertex;

// Whole mesh: regions of faces whose normal is longer than 0.5, grown by meshTagCoplanarRegion.
// Never null. A region whose triangulation turns a fan triangle against its normal or leaves a hole
// unbridged, or whose boundary is longer than one walk may take (250 edges), keeps its faces.
MeshObject* meshSimplifyCoplanar(MeshObject* mesh);
// Per tag value 0 .. tagCount - 1, through stored neighbours; faces of other tags are dropped. With
// keepSecondPair the vertices carry only blendIndices (the second coordinate pair), not the colour.
// Null when a region's triangulation failed (a fan triangle turned, or a hole left unbridged).
MeshObject* meshSimplifyCoplanarByTag(MeshObject* mesh, int32_t tagCount, uint8_t keepSecondPair);

// meshWeldVerticesScaled(mesh, 1), then meshSimplifyCoplanar. The source is reordered by the weld.
MeshObject* meshWeldAndSimplify(MeshObject* mesh);
// Weld and per-tag simplification until a pass no longer lowers the face count. Never null.
MeshObject* meshSimplifyRepeated(MeshObject* mesh);
// The same, then a weld by position key inside the parts numbered in each face's origin0.
MeshObject* meshSimplifyRepeatedKeepParts(MeshObject* mesh);

// The boundary walks over a region's toggled edges. Open walks stop after 250 steps (an outline has
// at most 251 points; a walk without continuation is kept); true when a walk was cut by that bound. Closed walks keep only walks that return
// to their start; at a vertex with several continuations the smallest turn against n wins.
bool meshWalkBoundaryOpen(PairList12& pairs, std::vector<IntList>& outlines);
void meshWalkBoundaryClosed(PairList12& pairs, const MeshVertex* vertices, const Vec3& n, std::vector<IntList>& outlines);

// Removes repeated points and points on a straight line (or where the outline turns back).
void meshCleanOutline(IntList& outline, const MeshVertex* vertices);

// Merges vertices with the same position key, closer than positionTolerance and with uv closer than
// uvTolerance, within one face tag; across tags a vertex is only moved onto the earlier one. Faces
// left with two equal corners are dropped. The source's property text moves to the result.
MeshObject* meshWeldVerticesByKey(MeshObject* source, float positionTolerance, float uvTolerance);
