#pragma once

// What the whole-scene renders leave out: the sun as a screen sprite (towards the sun or any point),
// and the small renders of a point's surroundings into an environment target.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// The zone-light entry that stands for the sun.
inline constexpr int32_t SUN_LIGHT = -666;

// Device texture of the built-in radial spot.
inline constexpr int32_t SPOT_TEXTURE = 1022;

// A screen quad of the sun sprites: top-left corner, size, depth and colour.
struct SunQuad {
    float x, y, size, depth;
    float r, g, b, a;
};

void sceneDrawDaylight(SceneContext* scene);
void sceneDrawDaylightVector(SceneContext* scene, const Vec3* point);
// The quads sceneDrawDaylight draws (far disc, halo quads, near disc) in drawing order; returns the
// count (at most 4).
int32_t sceneDaylightQuads(SceneContext* scene, SunQuad* out);
void sceneRenderEnvironment(SceneContext* scene, const Vec3* eye, const Vec3* centre, int32_t depth);
void sceneRenderObjectEnvironment(SceneContext* scene, const Vec3* eye, int32_t added);
