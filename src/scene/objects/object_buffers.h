#pragma once

// The device buffers every world and added object is drawn from: a main buffer sharing one of the
// built-in effects with the object's samplers bound, and (at lighting level 0) an edge buffer from
// which the stencil passes extrude shadow volumes. A clone draws from its source's buffers. The
// builders overwrite their entries: a caller rebuilding an object frees its old buffers first.

#include <cstdint>

#include "foundation/maths/vec.h"

struct EffectBuffer;
struct MeshObject;
struct SceneContext;

// Vertex-format words of the buffers.
inline constexpr int32_t WORLD_MAIN_FORMAT = 0x21808D;
inline constexpr int32_t WORLD_EDGE_FORMAT = 0x900D;
inline constexpr int32_t MORPH_EDGE_FORMAT = 0x128000D;
inline constexpr int32_t ADDED_REF_FORMAT = 0xA0008D;
inline constexpr int32_t ADDED_REF_MORPH_FORMAT = 0x1A8008D;
inline constexpr int32_t ADDED_MORPH_FORMAT = 0x1A9008D;
inline constexpr int32_t ADDED_MAIN_FORMAT = 0xA1008D;
inline constexpr int32_t ADDED_BLEND_FORMAT = 0xA1808D;
inline constexpr int32_t ADDED_EDGE_FORMAT = 0x20100D;
inline constexpr int32_t ADDED_EDGE_PASS_FORMAT = 0x300D;
inline constexpr int32_t PROBE_FACE_FORMAT = 0x87;

// Skinned effects hold 192 bone matrices: an object with more is drawn as one rigid piece.
inline constexpr int32_t SKIN_PALETTE_BONES = 192;
// The engine's white texture; for texture slot s the bump map is device texture s + 448.
inline constexpr int32_t WHITE_TEXTURE = 1023;
inline constexpr int32_t BUMP_TEXTURE_OFFSET = 448;
// Mode of sceneBuildAddedBuffersEx for a main buffer with blend weights.
inline constexpr int32_t ADDED_BUFFERS_BLEND = 666;

// A buffer that would share a built-in effect not created yet keeps none.
void sceneShareBuiltin(EffectBuffer* buffer, SceneContext* effects, int32_t slot);
// A new buffer attached to the scene's device.
EffectBuffer* sceneNewAttachedBuffer(SceneContext* scene);
// The edges of the object turned inside out, as the shadow volumes need them; the object ends as it was.
EffectBuffer* sceneInvertedEdgeBuffer(SceneContext* scene, MeshObject* o, int32_t format);

void sceneBuildWorldObjectBuffers(SceneContext* scene, int32_t i);
// The same for world slot i from a mesh sharing the object's vertex count (a new pose of it, or a deep
// copy); the object itself decides the smoothing and the rigid binding; no empty-object test.
void sceneRebuildWorldObjectBuffers(SceneContext* scene, int32_t i, MeshObject* mesh);
void sceneBuildAddedBuffers(SceneContext* scene, int32_t i);
// mode 0 or ADDED_BUFFERS_BLEND.
void sceneBuildAddedBuffersEx(SceneContext* scene, int32_t i, int32_t mode);

// The missing edge buffers of scene's objects, sharing effectScene's effects, and clones linked to
// their sources' buffers; only in the high-quality mode of effectScene.
void sceneCreateEdgeBuffers(SceneContext* scene, SceneContext* effectScene);
// Frees what sceneCreateEdgeBuffers makes; only in the high-quality mode.
void sceneDeleteEdgeBuffers(SceneContext* scene);
// The two above for the scene and its registered secondary scenes; the create also hands the
// secondary scenes the scene's current built-in effect references.
void sceneCreateAllEdgeBuffers(SceneContext* scene);
void sceneDeleteAllEdgeBuffers(SceneContext* scene);

// Puts back the placements saved at a script restart for the objects that had a bone tree then,
// rebinding (and rebuilding the buffers of) objects whose tree changed since.
void sceneRestoreWorldPlacements(SceneContext* scene);
