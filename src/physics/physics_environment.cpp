/*
 * Tears down a scene's physics environments and decides when a collision mesh may be freed. A
 * released mesh is deleted at once if no world lists it; otherwise it waits in its environment's
 * retired list, which is emptied only after that world is destroyed.
 */
#include "physics/physics_environment.h"

#include "foundation/lists/linked_list.h"
#include "mesh/mesh_object.h"
#include "physics/physics_pool.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "scene/scene_context.h"

namespace {

// Deletes every mesh in the list, so a mesh must be retired only once.
void freeRetired(LinkedList<MeshObject*>& retired)
{
    for (ListNode<MeshObject*>* n = retired.first; n != nullptr; n = n->next)
        meshDelete(n->value);
    listFreeAllNodes(retired);
}

} // namespace

bool physicsDestroyEnvironment(SceneContext* scene, int32_t env)
{
    if (scene == nullptr || env < 0 || env >= SCENE_OBJECTS)
        return false;
    // A reference into the scene's table, so the assignment from physicsDestroyWorld below updates
    // the scene's own pointer.
    PhysicsWorld*& world = scene->physicsWorlds[env];
    if (world != nullptr && !physicsAwaitStepDone(world))
        return false;
    // The step has ended: the record's destructor only joins its thread.
    delete scene->envThreadedStep[env];
    scene->envThreadedStep[env] = nullptr;
    // Cleared before the collision mesh is freed, because a static slot may name that mesh.
    if (world != nullptr)
        physicsClearWorld(world);
    meshDelete(scene->envCollisionMesh[env]);
    scene->envCollisionMesh[env] = nullptr;
    if (world != nullptr) {
        physicsClearWorldAndParticles(world);
        physicsStopWorkerPool(world);
        world = physicsDestroyWorld(world, 1);
    }
    if (scene->envRetiredMeshes.made())  // no mesh was ever retired while it is not
        freeRetired(scene->envRetiredMeshes[env]);
    return true;
}

void physicsRetireEnvironmentMesh(SceneContext* scene, int32_t env, MeshObject* mesh)
{
    if (mesh == nullptr)
        return;
    // No environment can hold the mesh, so it is deleted here rather than lost.
    if (scene == nullptr || env < 0 || env >= SCENE_OBJECTS) {
        meshDelete(mesh);
        return;
    }
    listAppend(scene->envRetiredMeshes[env], mesh);
}

int32_t physicsEnvironmentListing(SceneContext* scene, const MeshObject* mesh)
{
    // The lowest environment wins when several worlds list the mesh.
    for (int32_t env = 0; env < SCENE_OBJECTS; ++env) {
        const PhysicsWorld* w = scene->physicsWorlds[env];
        if (w == nullptr)
            continue;
        for (int32_t j = 0; j < w->staticMeshCount; ++j)
            if (w->staticMeshes[j].mesh == mesh)
                return env;
    }
    return -1;
}

void physicsReleaseStaticEntry(SceneContext* scene, MeshObject*& entry)
{
    if (entry == nullptr)
        return;
    const int32_t env = physicsEnvironmentListing(scene, entry);
    if (env >= 0)
        physicsRetireEnvironmentMesh(scene, env, entry);
    else
        meshDelete(entry);
    entry = nullptr;
}
