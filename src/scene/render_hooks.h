#pragma once

// The renderer's globals and passes that the scene's frame set-up and scene passes use. The render
// library is built after the scene: it fills the hooks at static set-up (tests fill them with fakes);
// an empty hook draws nothing. The globals live here so both sides share one copy.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct SceneContext;

// The shared shadow vector sent as "MULTI"; y is the shadow penumbra.
extern Vec3 multiVector;
// What is being drawn: -666 daylight, 0 ambient, 1 light, 2 light of a secondary scene, 3 dynamic
// light of a secondary scene, -1 dynamic light, -2 spot, -3 spot map.
extern int32_t drawingPhase;
// Distance of the sun's shadow-map camera; 160 by default.
extern float daylightDistance;

struct SceneRenderHooks {
    // The whole-scene render of each lighting level (0 to 3).
    void (*renderSceneLevel[4])(SceneContext* scene, Vec3* eye, Vec3* target, float width, float height,
                                int32_t option1, uint8_t option2, uint8_t option3, uint8_t option4, uint8_t option5,
                                int32_t option6) = {};
    void (*renderPointLightPass)(SceneContext* scene, int32_t light, int32_t flag) = nullptr;
    void (*effectsUpdateMulti)(SceneContext* scene, int32_t light) = nullptr;
    void (*effectsBroadcastMultiRadius)(SceneContext* scene) = nullptr;
    void (*effectsBroadcastFalloff)(SceneContext* scene, const Vec3* falloff) = nullptr;
    void (*renderObjectOwnEffect)(SceneContext* scene, int32_t index, Vec3* position, const Mat4* a, const Mat4* b,
                                  int32_t option1, int32_t option2, int32_t option3, int32_t option4, int32_t extra,
                                  SceneContext* other) = nullptr;
    void (*renderAddedObjectAt)(SceneContext* scene, int32_t index, int32_t light, Vec3* position, const Mat4* world,
                                const Mat4* view, int32_t option1, int32_t option2, int32_t option3,
                                SceneContext* other) = nullptr;
    void (*renderObjectFlat)(SceneContext* scene, int32_t index, uint8_t flag, SceneContext* other) = nullptr;
};
extern SceneRenderHooks sceneRenderHooks;

// The light-cone test of the light passes: where the camera stands against the cone that a sphere of
// the given radius around light + direction casts from the light. direction is centre - light and is
// scaled in place to the camera's projection on it.
bool testPointAgainstLightCone(const Vec3& light, Vec3* direction, const Vec3& camera, float radius);
