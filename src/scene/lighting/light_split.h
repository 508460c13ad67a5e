#pragma once

// The last precalculation steps for a world object: a morph object gets its main and edge buffers;
// any other object is cut along the occluder volumes of the first three lights of its light list,
// so that each face's tag says which of them reach it (bits 1, 2, 4), its light-map number is moved
// to the map of that combination, and the result becomes the object's alternate geometry copies and
// its buffers (main, the part above its clip plane, flat). Entries are overwritten without freeing.

#include <cstdint>

struct BspList;
struct EffectBuffer;
struct MeshBuilder;
struct MeshObject;
struct SceneContext;

// Objects with more vertices or faces are left alone.
inline constexpr int32_t LIGHT_SPLIT_LIMIT = 32768;

// Vertex formats of the split's buffers; v is the scene's vertexFormatExtra (0 or 1).
inline constexpr int32_t splitMainFormat(int32_t v) { return 0x200687 + 8 * v + 0x40000 * v; }
inline constexpr int32_t SPLIT_LOCKED_FORMAT = 0x20008d;
inline constexpr int32_t SPLIT_FLAT_FORMAT = 0xa0008d;

void sceneSplitWorldObject(SceneContext* scene, int32_t i);
// lightLists: one occluder list per device light (an entry may be null: no volumes); builder: the
// shared precalculation builder, made when missing and left filled.
void sceneSplitWorldObjectBody(SceneContext* scene, int32_t i, BspList* const* lightLists, BspList* sunList,
                               MeshBuilder** builder);
void sceneBuildMorphBuffers(SceneContext* scene, int32_t i);
// The buffer of o's faces with a corner strictly above its clip plane (planes[0]), or fallback when it
// has no plane or no such face; sets o's hasClippedBuffer.
EffectBuffer* sceneBuildPlaneClippedBuffer(SceneContext* scene, MeshObject* o, EffectBuffer* fallback);
// The same for a locked object: part labels kept apart in the normals, format SPLIT_LOCKED_FORMAT.
EffectBuffer* sceneBuildPlaneClippedBufferLocked(SceneContext* scene, MeshObject* o, EffectBuffer* fallback);
