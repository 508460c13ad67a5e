#pragma once

// Added objects standing in sunlight: drawn with the sun as a directional light plus one point light
// (the holder's first light that is not the sun, else the object's second near light), with the
// effects the role slots and the shader contexts choose. The per-object entry tests the object's
// position against the sun occlusion data and sends the others to the own-effect draw.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

// Added object `index` with the world and reflection matrices: the sun is drawn only when `sun` is
// >= 0 and differs from `compare` (a light equal to compare is not drawn); a non-zero captureFlag
// allows the live environment capture of glass objects. The position and `unread` are not read; flag
// is passed 0. Always 0.
// The one point light renderAddedObjectMultiLight draws for the object: its holder's first light (the
// second when the first is the sun), else its second near light; -1 for none.
int32_t renderAddedObjectPointLight(const SceneContext* scene, const MeshObject* o);
int32_t renderAddedObjectMultiLight(SceneContext* scene, int32_t index, int32_t sun, const Vec3& position,
                                    const Mat4& world, const Mat4& reflection, int32_t compare, int32_t captureFlag,
                                    int32_t unread, int32_t flag, SceneContext* lightScene);
// The same from copies of the matrices and the position, with flag 0.
int32_t renderAddedObjectAt(SceneContext* scene, int32_t index, int32_t sun, const Vec3& position, const Mat4& world,
                            const Mat4& reflection, int32_t compare, int32_t captureFlag, int32_t unread,
                            SceneContext* lightScene);
// The per-object entry of the whole-scene renders: an object receiving the sun whose centre the sun
// reaches is drawn by renderAddedObjectMultiLight (or only marked drawnSkinned at lighting levels 2
// and 3 when environment-mapped or while multiPassLighting is set); any other through the own-effect
// draw.
void renderAddedObjectWithSun(SceneContext* scene, int32_t index, SceneContext* lightScene);
// The drawAddedExt built-in: added object `index` by its own worldMatrix and the built-in reflection
// matrix, without the sun (-666), lightPassMode = nlight for the call (envLightMode 1 or 2 for an
// environment-mapped object), drawn even when marked only-shadows; then lightPassMode -1 and
// envLightMode 0.
void renderAddedObjectExt(SceneContext* scene, int32_t index, int32_t nlight, const Mat4& builtinReflection);
