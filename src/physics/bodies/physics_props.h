#pragma once

// Prop bodies: rigid bodies of their own for added objects, clones and impostor instances, built from
// a collision copy of the object's geometry and listed in an environment's world. The body (with its
// tree, lattice and copy) belongs to the scene entry that holds it.

#include <cstdint>

struct CloneSlot;
struct MeshObject;
struct PhysicsBody;
struct PhysicsWorld;
struct SceneContext;

// Read by the creators on the main thread. The run start puts the first four back; the last two keep
// their values for the life of the process.
struct PropSettings {
    float response = 0.5f;
    float friction = 0.3f;
    float massScale = 1.0f;
    float massFactor = 10.0f;
    int32_t partitionDegree = -1; // lattice divisions: -1 automatic, 0 no lattice
    uint8_t lodForPhysics = 0;    // 1: build from the object's lodMesh when it has one
};
extern PropSettings propSettings;
void physicsResetPropSettings();

// Each (re)makes a prop body for environment env and returns true; false when nothing was made: the
// environment has no world, a number is out of range or names no object, or a step of a world the old
// or new body is in did not end within its bound (logged).
bool physicsCreatePropBody(SceneContext* scene, int32_t env, int32_t n);
bool physicsCreateClonePropBody(SceneContext* scene, int32_t env, int32_t clone, int32_t kind);
bool physicsCreateImpostorPropBody(SceneContext* scene, int32_t env, CloneSlot* instance, int32_t kind);

// Frees the body's tree, lattice, collision copy (with its embedded body), then the body; null does
// nothing.
void physicsReleasePropBody(PhysicsBody* body);

// A convex body of unit mass made from the mesh itself (its face tags become 0, its radius and sphere
// volume are written), already listed in world; the caller owns it.
PhysicsBody* physicsCreateBodyFromMesh(PhysicsWorld* world, MeshObject* mesh);

// Every constraint record of the world that names the body is released and the records behind it in
// its chain become a chain of their own, so no chain keeps the body.
void physicsDetachBodyLinks(PhysicsWorld* world, const PhysicsBody* body);

// Before the scene releases its impostor records and (when it cleans them) its added objects: the
// impostor bodies leave its environments (the scene frees them itself); the added objects' prop
// bodies leave them and are released, and so is the move-with-collision cache of this scene.
void physicsReleaseSceneProps(SceneContext* scene);

// A scene released for good (teardown, a secondary scene's release): every prop body released, then
// every environment destroyed with its collision mesh, threaded step and retired meshes
// (physicsDestroyEnvironment).
void physicsReleaseSceneWorlds(SceneContext* scene);

// The body leaves every environment of the scene, links included (the clone reset's hook).
void physicsForgetSceneBody(SceneContext* scene, PhysicsBody* body);

// Fills the scene's physics hooks and adds the run-start reset of the prop settings and the
// move-with-collision cache.
void physicsRegisterSceneHooks();
