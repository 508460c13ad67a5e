#pragma once

// The light and shadow settings scripts steer that the passes and the frame render read, and the
// passes the light and shadow built-ins run that are filled where those passes are built (each hook
// answers "nothing" until then).

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct SceneContext;

extern float shadowMapWidthBound;    // the one-map pass's extent at most this (768)
inline constexpr float FOURTY_ANGLE_START = 135.0f;
extern float fourtyFaceAngle;        // field of view of the four-map shadow views, in degrees
extern int32_t softShadowsInGlow;
extern uint8_t shadowMapDegrade;
extern float daylightMinDistance;    // 16, and again at every run start and restart
extern float glowDistance;           // far distance of the glow render (10000 at run start)

// The reflection matrix the built-in effects take (identity until a script sets it), and the
// program-wide twin of the scenes' reflection-active byte; the water distance divisor (1.5 at every run
// start).
extern Mat4 builtinReflection;
extern uint8_t reflectionPlaneActive;
extern float waterDistanceDivisor;

// Run start: the values above that a run starts with (face angle, the minimum, glow and water
// distances).
void lightSettingsRunStartReset();

struct LightPassHooks {
    void (*renderSpotLightPass)(SceneContext* scene, int32_t light, const Vec3& direction, bool shadows) = nullptr;
    void (*renderSpotMapPass)(SceneContext* scene, int32_t light, const Vec3& direction, bool shadows,
                              int32_t texture) = nullptr;
    int32_t (*renderShadowsForLight)(SceneContext* scene, int32_t light, bool shadows, int32_t details) = nullptr;
    int32_t (*renderShadowsDirectional)(SceneContext* scene, const Vec3& direction, const Vec3& colour, bool shadows,
                                        int32_t details) = nullptr;
    // The scene draw of the current scene (full: the whole render with its passes).
    void (*renderCurrentScene)(bool full) = nullptr;
};
extern LightPassHooks lightPassHooks;
