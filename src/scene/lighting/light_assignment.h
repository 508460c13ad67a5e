#pragma once

// Which lights light which object. Zone lights follow the zone links outward from the world object
// that holds each light (the sun first for zones); near lights of added objects go by distance. Light
// selection then picks three lights for an object at a point, filling gaps from the frame's list of
// visible lights. Light indices are device light slots; -666 is the sun, -1 none.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

inline constexpr int32_t LIGHT_SUN = -666;

void sceneAssignLights(SceneContext* scene, int32_t start);
void sceneAssignAllLights(SceneContext* scene);
void sceneRefreshAddedFrom(SceneContext* scene, int32_t index);

// Hops from origin to goal through the zone links within depth 5, never straight back to previous;
// the last path found depth first, -1 when none. Called with depth 1.
int32_t sceneZoneHopCount(SceneContext* scene, int32_t previous, int32_t origin, int32_t goal, int32_t depth);
// worldUnder 1 on the world objects reached from zone within limit, 0 on the others.
void sceneMarkZonesNearLight(SceneContext* scene, int32_t zone, int32_t limit);
void sceneMarkZoneNeighbourhood(SceneContext* scene, int32_t previous, int32_t zone, int32_t depth, int32_t limit);

void sceneCollectVisibleLights(SceneContext* scene);
void sceneSelectObjectLights(SceneContext* scene, const MeshObject* object, const Vec3& point, int32_t index,
                             int32_t* first, int32_t* second, int32_t* third, SceneContext* holderScene);
void sceneSelectObjectLightOnly(SceneContext* scene, const MeshObject* object, const Vec3& point, int32_t index,
                                int32_t* first, int32_t* second, int32_t* third, SceneContext* holderScene);
