#pragma once

// Automatic mapping: every face gets planar texture coordinates projected along the one of 2048 fixed
// directions on the sphere that lines up best with its normal (turned by the object's rotation). Faces
// whose best alignment is 0.7 or less keep their coordinates. Afterwards each face's radius holds the
// alignment it was mapped with (0 when none), its tag is 0 and its worldNormal the turned normal; each
// vertex's worldPosition holds its position in the frame of the last direction.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

inline constexpr int32_t GEN_AUTO_MAP_DIRECTIONS = 2048;

// Direction k of the set (elevation outer, azimuth inner), 0 <= k < 2048.
Vec3 genAutoMapDirection(int32_t k);

// Every world object, both sides of a direction counting (|c|).
void genAutoMapAll(SceneContext* scene, float scale);
// One object, front sides only; an object without marked faces is mapped whole. The world variant
// clears every face mark afterwards, the added variant leaves them. A bad index does nothing.
void genAutoMapWorldObject(SceneContext* scene, int32_t index, float scale);
void genAutoMapAddedObject(SceneContext* scene, int32_t index, float scale);
