#pragma once

// The stepwise lighting precalculation and the occluder volumes. An occluder volume is the region a
// light does not reach behind a small group of faces (at most six, one plane): the group's outline
// swept away from the light, closed by the faces themselves, stored as one BSP tree. A light's
// volumes form one list: sunOccluders for the sun, lightOccluders[i] for device light i; a point is
// reached when it lies outside every volume of the list.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

struct BspPolygonGroup;
struct SceneContext;

// One boundary edge of a chunk of faces; edges chain by vertex index.
struct OccluderEdge {
    Vec3 start, end;
    int32_t face;         // the face across the edge, -1 none
    int32_t startVertex, endVertex;
    int32_t used;
    int32_t spare;
};

// One step; true when the sequence is finished (again on every later call). Step 0 builds the sun's
// volumes; in high-quality mode then one light's volumes, one object's lighting, one object's
// geometry and buffers per step.
bool scenePrecalcStep(SceneContext* scene);
// The last step for world object i, once it is lit: its geometry cut by the lights and its buffers
// (skinned and morphing objects: their own buffers; objects with node records: nothing).
void scenePrecalcObjectBuffers(SceneContext* scene, int32_t i);
// Starts the stepwise precalculation again: fresh fallback light maps, world coordinates, boxes and
// zone links, lights assigned.
void sceneResetLighting(SceneContext* scene);

void sceneBuildOccluders(SceneContext* scene);
// keep <= 0: the light's list is neither emptied nor extended. rangeScale scales the gathering radius.
void sceneBuildLightOccluders(SceneContext* scene, int32_t light, float keep, float rangeScale);
void sceneBuildLightOccludersDefault(SceneContext* scene, int32_t light);
// Fills the precalculation builder with the geometry within radius of the light that the zone
// neighbourhood of zoneObject (within depth links) holds.
void sceneGatherLightGeometry(SceneContext* scene, int32_t zoneObject, const Vec3& light, float radius, int32_t depth);
// The closed loops of the scene's occluderEdges as side groups appended to groups: swept along the
// sun's direction, or pushed away from a point light. Open chains and loops of fewer than three
// edges give nothing.
void occluderSidesSun(SceneContext* scene, LinkedList<BspPolygonGroup>& groups);
void occluderSidesPoint(SceneContext* scene, LinkedList<BspPolygonGroup>& groups, const Vec3& light);
// Frees the edge records and empties the list.
void sceneClearOccluderEdges(SceneContext* scene);
