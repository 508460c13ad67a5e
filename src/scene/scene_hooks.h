#pragma once

// Calls the scene makes into code that is built after it or not linked into it. Each entry is filled
// by that code's registration at static set-up (or by a test); an empty entry does nothing, since
// only that code creates what it would free or fill.

#include <cstdint>

struct BspList;
struct EffectBuffer;
struct MeshBuilder;
struct MeshObject;
struct PhysicsBody;
struct SceneContext;
struct VegetalModel;

struct SceneHooks {
    // Frees what a buffer holds (its GPU objects and copies) in place of the device's own
    // devBufferFree, which runs while this is empty (tests watch the frees through it); the scene
    // deletes the record.
    void (*devBufferFree)(EffectBuffer* buffer) = nullptr;
    // Built-ins: a buffer about to be freed; a write lock on it lets go first (unmapping it).
    void (*bufferReleased)(const EffectBuffer* buffer) = nullptr;
    // Device: initialises the scene's seven draw hook tables.
    void (*devHookTablesInit)(SceneContext* scene) = nullptr;
    // Mesh: frees a BSP volume list's trees (borrowed trees stay) and deletes the list. Filled with
    // bspListFree and delete from the start.
    void (*bspListFree)(BspList* list) = nullptr;
    // Render: empties the built-in effect slots without freeing them.
    void (*effectsClearSlots)(SceneContext* scene) = nullptr;
    // Render: deletes the built-in effects the scene owns.
    void (*effectsDeleteBuiltIns)(SceneContext* scene) = nullptr;
    // Render: creates the built-in effects the scene is missing.
    void (*effectsCreateBuiltIns)(SceneContext* scene) = nullptr;
    // Plants: frees both models of a plant (the first with its extra block) and deletes them.
    void (*vegetalModelFree)(VegetalModel* first, VegetalModel* second) = nullptr;
    // Physics: takes the impostor and (when the added objects are cleaned) the added objects' prop
    // bodies out of the scene's environments and releases the latter, with what physics keeps about
    // those objects; run before the impostor records and the objects go.
    void (*physicsReleaseScene)(SceneContext* scene) = nullptr;
    // Physics: takes one clone's prop body out of the scene's environments (and their links) before
    // the clone reset releases it.
    void (*physicsForgetBody)(SceneContext* scene, PhysicsBody* body) = nullptr;
    // Physics: a scene going away for good: every prop body released (out of its environment first),
    // then every environment emptied with its particles, its worker pool stopped, deleted and its
    // entry nulled.
    void (*physicsReleaseSceneWorlds)(SceneContext* scene) = nullptr;
    // Built-ins: the scene's script-made effects, which its effect registry lists but nothing else
    // owns, let go by every holder and deleted; run before the registry is emptied.
    void (*releaseScriptEffects)(SceneContext* scene) = nullptr;
};

extern SceneHooks sceneHooks;

// Releasing a buffer entry: free it through the device, delete it (and its level-of-detail alternate),
// null the entry.
void sceneReleaseBuffer(EffectBuffer*& entry);
// Releasing a mesh entry: meshFree, its body released, delete, null the entry.
void sceneReleaseMesh(MeshObject*& entry);
// Releasing a mesh builder entry: its arrays and the record, the entry null.
void sceneReleaseBuilder(MeshBuilder*& entry);
// Releasing an occluder list entry: freed and deleted through the mesh hook, the entry null.
void sceneReleaseBspList(BspList*& entry);
