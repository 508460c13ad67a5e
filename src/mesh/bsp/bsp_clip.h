#pragma once

// Cutting meshes along the boundaries of a light's BSP trees, so that each face lying towards the
// light ends wholly inside (lit, keeping the light's tag bit) or wholly outside (the bit removed).

#include <cstdint>

#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_record.h"

// A new mesh owned by the caller. The source's world slots and worldBounds are rewritten. A tree whose
// cut cannot be completed (work cap, failed simplification) leaves the mesh as it was before that tree.
MeshObject* bspClipMesh(BspList* list, MeshObject* mesh, int32_t bit, const Vec3& lightPosition);
MeshObject* bspClipMeshDirectional(BspList* list, MeshObject* mesh, int32_t bit, const Vec3& direction);
// One tree; null when the work cap was passed. Rewrites the input's vertex worldPosition and face
// worldNormal and mark.
MeshObject* bspClipMeshByTree(BspList* list, const BspNode* root, MeshObject* mesh, int32_t bit, const Vec3& lightPosition);
MeshObject* bspClipMeshByTreeDirectional(BspList* list, const BspNode* root, MeshObject* mesh, int32_t bit,
                                         const Vec3& direction);
// True when some part of the mesh's faces, positions taken as world coordinates, reaches an outside leaf.
bool bspMeshReachesOutside(BspList* list, const MeshObject* mesh, const BspNode* root);
// Sets outsideFlag to 1 as soon as a piece of the polygons reaches an outside leaf.
void bspPolygonsReachOutside(BspList* list, const BspNode* node, const LinkedList<BspPolygon>& polygons);
// Appends the tree's distinct planes (normalised, pre-order) to the list's planes.
void bspTreeCollectPlanes(BspList* list, const BspNode* node);
// Cuts the first polygonCount polygons by the planes from planeIndex on (cut vertices shared along
// edges within a pass), then copies the polygons to finalPolygons. False when the work cap was passed.
bool bspSplitPolygonsByPlanes(BspList* list, int32_t planeIndex, LinkedList<BspPolygon>& polygons, int32_t polygonCount);
// Sorts the polygons through the tree by centroid into insidePolygons and keptPolygons (the bit
// removed from the pieces outside).
void bspClassifyPolygons(BspList* list, const BspNode* node, const LinkedList<BspPolygon>& polygons, int32_t bit);
