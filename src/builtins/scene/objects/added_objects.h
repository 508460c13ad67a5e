#pragma once

// What every object-creating and object-freeing built-in shares: appending to a scene's tables (a full
// table refuses and takes nothing), freeing an object so nothing keeps pointing at it, and the light
// work that a secondary scene must do with its own lights in the device's table.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// Room for n more objects in the table (8192 each).
bool addedRoomFor(const SceneContext* scene, int32_t n);
bool worldRoomFor(const SceneContext* scene, int32_t n);

// Appends at index count (never into a freed slot): visible, not animated, no prop environment, tag 0.
// Returns the index, or -1 when the table is full (the object is not taken).
int32_t sceneAppendAdded(SceneContext* scene, MeshObject* object);
int32_t sceneAppendWorld(SceneContext* scene, MeshObject* object);

// The added object's tag byte (what setAddedTag sets): the pack's flag byte and the prop shape code.
void sceneSetAddedTagByte(SceneContext* scene, int32_t n, int32_t tag);

// Frees an object and empties its slot (the count is not changed): its prop body leaves every
// environment of the scene and is released, its buffers are freed (a clone's shared ones only
// forgotten), the selection forgets it, then mesh and record go.
void sceneDropAdded(SceneContext* scene, int32_t n);
void sceneDropWorld(SceneContext* scene, int32_t n);

// sceneRefreshAddedFrom and sceneAssignAllLights; in a secondary scene with its own lights in the
// device's table for the time of the call.
void refreshAddedWithSceneLights(SceneContext* scene, int32_t index);
void assignLightsWithSceneLights(SceneContext* scene);

// A new object of nv vertices and nf faces (0 .. 2^24 each), geometry-changed, stamped with the
// scene's id; null for sizes outside.
MeshObject* newSizedObject(const SceneContext* scene, int32_t nv, int32_t nf);
