#pragma once

// Release and reset of the scene's object tables as far as the clean flags say: objects with their
// buffers, alternate copies, collision meshes, bone trees, node records and light maps, plants,
// occluder lists, prop impostors, embedded files and object links. Null entries are skipped; a
// buffer that two added objects hold is freed once, by its last holder; a clone's shared buffers
// are never freed through the clone.

#include <cstdint>

#include "foundation/lists/linked_list.h"

struct EmbeddedFile;
struct MeshObject;
struct SceneContext;

void sceneFreeObjects(SceneContext* scene, int32_t freeTextures);
void sceneResetTables(SceneContext* scene);
void sceneReleaseObjectTables(SceneContext* scene);
void sceneDetachClones(SceneContext* scene);
void sceneReleaseDerivedData(SceneContext* scene);
void sceneResetHighQuality(SceneContext* scene);
void sceneFreeMergedBuffers(SceneContext* scene);
void sceneFreeWorldBuffers(SceneContext* scene, int32_t i);
void sceneFreeAddedBuffers(SceneContext* scene, int32_t i);
// World object i's bone trees (live and saved, a borrowed live tree left to its owner) and node records.
void sceneReleaseWorldBones(SceneContext* scene, int32_t i);
void sceneFreePropImpostors(SceneContext* scene);
void sceneClearEmbeddedFiles(LinkedList<EmbeddedFile*>& list);
// Removing an object from the link records (before the last object is renumbered into its place):
// records it owns go, and it leaves the targets of the others, each target's point with it.
void sceneRemoveWorldLinks(SceneContext* scene, int32_t index);
void sceneRemoveAddedLinks(SceneContext* scene, int32_t index);
// Removing an object from a table whose later objects then move down by one: the link records of the
// object go (as sceneRemoveWorldLinks), and references to every later object are lowered by one so
// they follow it into its new slot.
void sceneForgetWorldObject(SceneContext* scene, int32_t index);
void sceneForgetAddedObject(SceneContext* scene, int32_t index);

// Frees the pixels of every map of the object's light-map list and empties the list.
void sceneFreeObjectLightmaps(MeshObject* mesh);
