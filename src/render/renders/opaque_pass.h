#pragma once

// The fourth stage of the shadowed whole-scene renders: everything drawn once without the scene's
// lights (world objects, the added objects in their frame order, the registered secondary scenes'
// objects placed in this scene, clones, skinned objects), and the marks the light passes read.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// What the render does after the stage.
enum class OpaquePassEnd : int32_t {
    RenderDone,      // neither the sun nor the lights are drawn: the render ends here
    ReflectionView,  // drawn reflected: the reflection-view branch of the closing passes follows
    ClosingPasses,   // shadows off: the closing passes follow
    FrameLights,     // the frame-light lists and the light passes follow
};

// The zone test of the passes: no zone, a visible zone, or a zone drawn below render kind 2.
bool renderZonePasses(const SceneContext* zones, int32_t zone);

OpaquePassEnd renderOpaquePass(SceneContext* scene, int32_t level, bool shadowsOn, const Vec3& eye,
                               const Vec3& target);
