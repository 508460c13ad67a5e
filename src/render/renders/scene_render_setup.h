#pragma once

// The frame set-up the whole-scene renders (lighting levels 0 to 3) share: the per-frame
// flags, the draw hook tables, the active effect slots of the level (also in the registered
// secondary scenes), the view on the level's built-in effects, visibility, the device lights off,
// the first states and the flat-drawn added objects.

#include <cstdint>

#include "foundation/maths/mat4.h"

struct SceneContext;

// What the later steps of the same render keep from its entry.
struct SceneRenderEntry {
    int32_t target;       // the render target at entry (device option 74); -1 at level 0, which keeps it
    Mat4 view;            // the device's camera view at entry
    int32_t shadowLevel;  // the script's shadow setting, 0 when negative
};

// sunDeferred by the level's rule: with shadows on, at levels 3 and 2 0 only when added objects exist
// and every one carries status bit 8, at level 1 always 1; with shadows off, no daylight drawn.
uint8_t renderSunDeferred(const SceneContext* scene, int32_t level, bool shadowsOn);
// The level's active effect slots pointed at the scene's built-in effects (the second of a water pair
// with the water bump); the slots a level leaves out keep what they hold.
void renderPointActiveSlots(SceneContext* into, const SceneContext* from, int32_t level);
// Inside a mirror's stencil area while the whole scene is drawn reflected (no water effect): (9, 20),
// (9, 21), (12, 26); otherwise (9, 20).
void renderTargetPreset(SceneContext* scene);

SceneRenderEntry renderSceneSetup(SceneContext* scene, int32_t level, bool shadowsOn, int32_t shadowLevel);
