#pragma once

// The scene side of stencil shadow volumes (plain, morphing and skinned edge buffers extruded away
// from one light), the choice between a whole volume and its sides only, and three small helpers of
// the passes: the two-matrix own-effect draw, the flat draws and the material groups of a buffer.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct SceneContext;

// "WORLD" (the device's), then "VSParams" and "PSParams": the clone's while a clone is drawn, else
// the object's.
void sceneSendObjectParams(SceneContext* scene, EffectBuffer& effect, const MeshObject* object);
void sceneSetLightParams(SceneContext* scene, EffectBuffer* edges, MeshObject* object, const Vec3* objectPosition,
                         const Vec3* light, float range);
void sceneSetMorphLightParams(SceneContext* scene, EffectBuffer* edges, MeshObject* object, const Vec3* objectPosition,
                              const Vec3* light, float range);
void sceneDrawSkinnedShadowVolume(SceneContext* scene, int32_t index, const void* unused, const Vec3* light, float range);
// The camera test of a volume drawn from `light` around the sphere (centre, radius): when the camera
// cannot lie inside it, the next draw takes only its sides (two triangles per edge). The caller puts
// indexCount back to indexCapacity after the draw.
void sceneVolumeSidesUnlessInside(EffectBuffer* volume, const Vec3& light, const Vec3& centre, float radius,
                                  const Vec3& eye);
// Added object `index`'s volume for device light `light`: its sides only when the camera cannot see
// into the volume (unless stencilShadowMode is 0).
void sceneDrawObjectLight(SceneContext* scene, int32_t index, int32_t light, MeshObject* object, const Mat4* world,
                          SceneContext* other);
void sceneDrawAddedObjectLight(SceneContext* scene, int32_t index, int32_t light, const Mat4* world);
void sceneDrawObjectWithMatrices(SceneContext* scene, int32_t index, const Vec3* position, const Mat4* a, const Mat4* b,
                                 int32_t option1, int32_t option2, int32_t option3, int32_t option4,
                                 SceneContext* other);
void sceneDrawFlaggedObjects(SceneContext* scene);
// The material shader context of a texture number (0 to 4095) when one exists, else the fallback.
MeshObject* sceneEffectForTexture(SceneContext* scene, MeshObject* fallback, int32_t texture);
// Numbers the groups that have a material context from 1 (others -1) and lists their textures in
// out[1..]; out[0] = -1. Returns the count + 1. out must hold one entry per group + 1.
int32_t sceneCollectEffectGroups(SceneContext* scene, EffectBuffer* buffer, int32_t* out);
void sceneClearEffectGroupMarks(SceneContext* scene, EffectBuffer* buffer);
