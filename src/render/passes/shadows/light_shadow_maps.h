#pragma once

// The shadow maps of one light drawn by a script (point, spot, spot-map and shadow passes): the four
// face maps of a point light (also the sun's orthographic map), the face maps of a light's shadow
// pass, the one orthographic map of a directional light with its stencil marks, the one perspective
// map of a spot light, and the stencil marks of the four maps. They mark the objects the light
// reaches (neighbourMark) for the light passes. The callers set fourtyAngle and fourtyAspect, point
// the receiver selections, and select their own target and view again afterwards.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct SceneContext;

// Map `face` of the light's four (light -666: the sun, orthographic around the camera target); 1
// when a caster was drawn. A surface is cleared only when something was drawn into it last time.
// While shadowOnlyObject is 0 or more only that added object casts. `target` is not read.
int32_t renderPointLightFaceMap(SceneContext* scene, int32_t face, const Mat4& cameraView, int32_t light,
                                const Vec3& direction, int32_t target);
// The same for a light's shadow pass; details chooses the surfaces (0 the largest set, 1, 2 the
// smallest; other values keep the previous). Always clears.
int32_t renderShadowFaceMap(SceneContext* scene, int32_t face, const Mat4& cameraView, int32_t light,
                            const Vec3& direction, int32_t target, int32_t details);
// The orthographic map of device light `light` (placed by the caller) along direction; selects
// returnTarget and cameraView again and, when a caster was drawn, writes its stencil marks.
int32_t renderDirectionalShadowMap(SceneContext* scene, const Mat4& cameraView, int32_t light,
                                   const Vec3& direction, int32_t returnTarget, int32_t details);
// The spot light's one map (spotMap 0 spot-light pass, 1 spot-map pass); the fifth value is not read.
int32_t renderSpotShadowMap(SceneContext* scene, const Mat4& cameraView, int32_t light, const Vec3& direction,
                            int32_t unread, int32_t spotMap);
// The receivers of the four maps as stencil value 1 on the current target; returns 0.
int32_t renderShadowStencilMarks(SceneContext* scene, const Mat4& cameraView, int32_t light, const Vec3& direction,
                                 int32_t unread);
