#pragma once

// Process-wide records of the object-creating built-ins that other subsystems read: the snapshot of
// a scene's objects and lights (it belongs to no scene, so it may be restored into another), the tag
// every destroyed piece gets, and the keep settings of the last selective scene reset (the modelling
// interpreter reads the added-object and vegetation ones).

#include <cstdint>

#include "device/lights/light_slots.h"
#include "scene/scene_context.h"

static_assert(sizeof(LightSlot) == 100);

struct SceneBackup {
    uint8_t valid;
    int32_t worldCount, addedCount, lightCount;
    MeshObject* world[SCENE_OBJECTS];  // owned deep copies
    MeshObject* added[SCENE_OBJECTS];
    LightSlot lights[SCENE_LIGHTS];
};
extern SceneBackup sceneBackup;

// Its low byte becomes the tag of the pieces the destroy built-ins make.
inline int32_t destroyPieceTag = 6;

// The five arguments of the last SceneClean, 1 = kept.
struct SceneCleanKeep {
    int32_t world, added, vegetation, textures, lights;
};
inline SceneCleanKeep sceneCleanKeep{};
