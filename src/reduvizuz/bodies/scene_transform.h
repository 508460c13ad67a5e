#pragma once

// The scene-wide transforms: every object, the stored placements, the key-frame tracks, the plants and
// the device's lights moved by one vector or scaled per axis.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// FULLSCENESCALING's factors and keep flags after its last line (genFullSceneScale is its s0).
extern Vec3 genSceneScale;          // (1, 1, 1)
extern int32_t genSceneKeepAdded;   // 0
extern int32_t genSceneKeepPlants;  // 0

// Mode 1 moves the lights alone; otherwise every object and its stored placements, and the lights
// unless keepLights. Vertices, rotations and changed flags stay.
void genSceneDisplace(SceneContext* scene, const Vec3& d, int32_t mode, int32_t keepLights);
// Scales the scene by genSceneScale with genFullSceneScale and the keep flags.
void genFullSceneScaling(SceneContext* scene);
