#pragma once

// The lights added objects carry (two each): taken for one frame into the device light slots past
// the frame's lights and each drawn as an additive light pass between the script's light functions,
// and the same lights drawn into a mirror's reflection, without shadows.

#include <cstdint>
#include <vector>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

// One taken light.
struct CarriedLight {
    int32_t slot;
    int32_t owner;      // the carrying object's index, else -666 (an object with status bit 8) or -1
    int32_t kind;       // the kind byte's low two bits
    float falloff;
    int32_t shadow;     // its shadow switch, 0 beyond the shadow distance
    int32_t caster;     // 0 a plain first light, -1 a plain second; a spot's +-(index + 1) by its mode's sign
    int32_t type;       // 2 point, 3 spot, 4 spot map
    float radius;       // the spot map's
    int32_t parameter;  // the texture code the spot map projects
    const MeshObject* object;
};

// Nothing unless the scene's dynamicLightsOn is set. shadows false draws every light without shadows.
void renderFrameDynamicLights(SceneContext* scene, bool shadows);

// The lights of added objects near the camera drawn into the reflection of the current mirror (its
// reflection matrix set on the device); the slots in use afterwards (the frame's plus those taken),
// which keep their values for the glare quads. width and height are not read.
int32_t renderReflectionDynamicLights(SceneContext* scene, int32_t secondaries, int32_t clones, float width,
                                      float height);

namespace carried {

// How a collection takes lights.
struct Rule {
    float limit;           // the distance from the eye below which a light is taken
    bool reflection;       // the reflection form: holder zones only, second lights also need nearView
    bool zoneCondition;    // false: every object is in its zone (secondary scenes)
    bool outdoor;
};
// The lights of `objectScene`'s added objects (null entries or `only` = false skipped) set on the
// scene's device from slot `next` up, below the device's slot count; appended to `out`.
void collect(SceneContext* scene, SceneContext* objectScene, const Rule& rule, const uint8_t* only,
             std::vector<CarriedLight>& out, int32_t& next);
// FALLOFF and, for a spot map, Radius on the built-in effects for the light's pass.
void sendConstants(SceneContext* scene, const CarriedLight& light);
// The spot direction of a light: the carrying object's second axis (unit), against it for a negative
// caster code.
Vec3 axisOf(const CarriedLight& light);

}  // namespace carried
