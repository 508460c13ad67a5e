#pragma once

// What the light and shadow built-ins share: the light count the run started with, the checked light
// number, an object's placement matrix and the cull of the immediate passes.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

struct MeshObject;
struct SceneContext;

// The device's light count when the run started; -1 before the first run.
extern int32_t lightCountAtRunStart;

bool lightNumber(int32_t nl);

// One immediate light pass over scene: device light slot `count` borrowed (the count left as it was;
// nothing drawn when the table is full) and set to the light. 0.
enum class ImmediateLightPass { Point, Spot, SpotMap };
struct ImmediateLight {
    Vec3 position{}, colour{}, direction{};
    float attenuation = 0.0f;
    float range = 12.0f;
    int32_t texture = 0;  // the spot map's projected texture
    bool shadows = false;
};
int32_t immediateLightPass(SceneContext* scene, ImmediateLightPass kind, const ImmediateLight& light);
// A point times a placement matrix (row vector, translation added).
Vec3 pointTimes(const Vec3& p, const Mat4& m);
// The object's world matrix: rebuilt from its rotation (degrees) and position and stored, unless it
// is placed by the matrix itself (mode 512).
const Mat4& objectPlacementMatrix(MeshObject* o);
// A light at p of that range is skipped: the camera lies at least range away and the sphere of half
// the range fails the scene's visibility test.
bool lightCulled(SceneContext* scene, const Vec3& p, float range);
