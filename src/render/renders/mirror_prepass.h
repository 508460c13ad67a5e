#pragma once

// The third stage of the shadowed whole-scene renders: each mirror plane of the frame marked in the
// stencil and the scene drawn mirrored about it, into the frame (reflection mode 0) or into the
// reflection target, which mode 1 lays over the frame (blurred by the plane's rings) once the frame's
// opaque and light passes are drawn; then the plane lists emptied, the view sent again and the water
// constants.

#include <cstdint>

struct SceneContext;

void renderMirrorPrepass(SceneContext* scene, int32_t level, float width, float height, bool withMirrors,
                         bool withReflections);

// Mode 1: each image the pre-pass drew laid over the frame where its plane's objects are seen, after
// the opaque and light passes (which draw those objects again); then their plane lists emptied.
void renderMirrorCovers(SceneContext* scene, int32_t level, float width, float height);
