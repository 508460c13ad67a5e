#pragma once

// The shadow maps the whole-scene renders give the frame's lights at lighting levels 1 to 3: the
// sun's one orthographic map (with its level-1 stencil receivers), and one of the four perspective
// maps of a point light with the receivers of all four. A map texel holds the distance from the
// map's origin (LIGHTPOS) times MULTI.x, colour-encoded by the depth effects.
//
// ordinal says which of an object's stored lights the pass stands for while multiLightShadows is
// set (0, 1, 2; any other value matches none). The lists hold world object indices (null: none).

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct SceneContext;

// The sun's map (light -666, direction the sun's); 1 when anything was drawn into it. Ends with
// returnTarget and cameraView selected. A frozen map (exteriorShadowsFrozen) is not redrawn.
int32_t renderShadowMapPass(SceneContext* scene, int32_t ordinal, const Mat4& cameraView, const IntList* casters,
                            int32_t light, const Vec3& direction, int32_t returnTarget);
// Map `face` (0-3) of device light `light` along `direction`; 1 when anything was drawn. Leaves the
// map's surface and view selected.
int32_t renderSceneFaceMapPass(SceneContext* scene, int32_t face, int32_t ordinal, const Mat4& cameraView,
                               const IntList* casters, int32_t light, const Vec3& direction);
// The level-1 stencil marks of the light's four maps, into the current target with the caller's
// view. Returns 0.
int32_t renderSceneFaceMapReceivers(SceneContext* scene, int32_t ordinal, const Mat4& cameraView,
                                    const IntList* receivers, int32_t light, const Vec3& direction);
