#pragma once

// A small scene for the prop, move and probe tests: a secondary-scene record on the heap, added and
// world objects from mesh primitives, environments made on demand. The scene is released as the
// player releases one (its physics hook first lets the environments go of its prop bodies), then the
// environments are destroyed.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "physics/bodies/physics_props.h"
#include "physics/collision/obb_tree.h"
#include "physics/physics_world.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

inline void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class PhysicsSceneTest : public ::testing::Test {
protected:
    SceneContext* scene = nullptr;
    std::vector<PhysicsWorld*> worlds;

    void SetUp() override
    {
        physicsRegisterMeshHooks();
        physicsRegisterSceneHooks();
        physicsResetPropSettings();
        scene = sceneConstruct(sceneAllocate());
    }
    void TearDown() override
    {
        clonesResetAll(scene);
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        for (PhysicsWorld* w : worlds)
            physicsDestroyWorld(w, 1);
    }

    PhysicsWorld* environment(int32_t env)
    {
        PhysicsWorld* w = worlds.emplace_back(physicsCreateWorld());
        scene->physicsWorlds[env] = w;
        return w;
    }
    // A w x h x d cube (outward faces) as added object n at position p.
    MeshObject* addedCube(int32_t n, Vec3 p = {0, 0, 0}, float w = 2, float h = 2, float d = 2)
    {
        MeshObject* m = new MeshObject;
        meshBuildCube(m, w, h, d);
        return placeAdded(n, m, p);
    }
    MeshObject* placeAdded(int32_t n, MeshObject* m, Vec3 p)
    {
        m->position = p;
        meshUpdateWorldCoords(m);
        m->boundingRadius = meshGetRadius(m);
        scene->addedObjects[n] = m;
        scene->addedCount = std::max(scene->addedCount, n + 1);
        return m;
    }
    MeshObject* placeWorld(int32_t n, MeshObject* m, Vec3 p)
    {
        m->position = p;
        meshUpdateWorldCoords(m);
        m->boundingRadius = meshGetRadius(m);
        scene->worldObjects[n] = m;
        scene->worldCount = std::max(scene->worldCount, n + 1);
        return m;
    }
};
