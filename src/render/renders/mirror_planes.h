#pragma once

// The second stage of the shadowed whole-scene renders: the frame's distinct mirror planes from the
// visible world objects, the glow texture shift handed on, the zone marks cleared, the order the
// added objects are drawn in, and the light-mapped world objects drawn with their effects' first pass.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Records at most 128 planes (further ones are not collected, logged once per run). A plane joins a
// record of the same plane (either orientation, the highest match winning); a new one facing away
// from the camera (its unit normal's dot with the view direction 0.7 or more) is skipped.
void renderCollectMirrorPlanes(SceneContext* scene, const Vec3& eye, const Vec3& target, bool withMirrors);
// drawOrder -1 first (key 0), 0 by clone source or own index + 16 sorted largest first, 1 last; others
// unlisted.
void renderOrderAddedObjects(SceneContext* scene);
// Skipped with the light-mapped pass off (mode command 19) or while the scene is drawn reflected.
// (18, 66) once before the objects, or with layerPerObject (level 0) for each drawn object after its
// cull states.
void renderLightMappedPass(SceneContext* scene, bool layerPerObject = false);
// The stage in order; glowShift (0 or 2048) goes to the device's texture base and hookTextureBase.
void renderMirrorPlanesStage(SceneContext* scene, const Vec3& eye, const Vec3& target, bool withMirrors,
                             int32_t glowShift, bool layerPerObject = false);
