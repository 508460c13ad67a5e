#pragma once

// An environment's record in its scene: its world (physicsWorlds), its own collision mesh, its
// threaded step and the collision meshes its world still lists after their table entries moved on.
// Whatever a world lists stays alive until the world is gone.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// Waits (bounded) for a threaded step of the environment and joins its thread; then clears the world,
// frees the collision mesh, clears the world with its particles, stops its pool and destroys it, and
// frees the retired meshes. False, with nothing freed, when a step is still running after the bound.
// An environment without a world loses its collision mesh and retired meshes all the same.
bool physicsDestroyEnvironment(SceneContext* scene, int32_t env);

// The mesh stays alive with the environment: freed when it is destroyed (a world's static slot may
// still name it).
void physicsRetireEnvironmentMesh(SceneContext* scene, int32_t env, MeshObject* mesh);

// The environment whose world lists the mesh as a static mesh; -1 for none.
int32_t physicsEnvironmentListing(SceneContext* scene, const MeshObject* mesh);
// The entry lets go of its mesh: freed at once unless a world still lists it, which then keeps it
// among its environment's retired meshes; the entry null.
void physicsReleaseStaticEntry(SceneContext* scene, MeshObject*& entry);
