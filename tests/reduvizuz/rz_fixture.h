#pragma once

// A scene for the modelling command tests: world and added objects made from small boxes, the
// addressing state and the shape list reset around every test, and lines run from text.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

struct RzSceneDeleter {
    void operator()(SceneContext* scene) const
    {
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
};
using RzScenePtr = std::unique_ptr<SceneContext, RzSceneDeleter>;

inline void rzResetState()
{
    selectionMode = 0;
    addedSelectionMode = 0;
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
    genAddStyle = 0;
    metaballObjectsChanged = 0;
    genShapeClear();
    genShapeBackupCount = 0;
}

class RzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rzResetState();
        scene.reset(sceneConstruct(sceneAllocate()));
    }
    void TearDown() override
    {
        scene.reset();
        rzResetState();
    }

    // A 1 x 1 x 1 box named name (outward winding), appended to the world or added table.
    static MeshObject* box(const char* name)
    {
        MeshObject* o = new MeshObject;
        meshBuildCube(o, 1.0f, 1.0f, 1.0f);
        std::snprintf(o->name, MESH_NAME_SIZE, "%s", name);
        o->changed = 0;
        return o;
    }
    MeshObject* addWorld(const char* name = "OBJ")
    {
        MeshObject* o = box(name);
        scene->worldObjects[scene->worldCount++] = o;
        return o;
    }
    MeshObject* addAdded(const char* name = "OBJ")
    {
        MeshObject* o = box(name);
        scene->addedObjects[scene->addedCount++] = o;
        return o;
    }
    bool run(const std::string& text)
    {
        std::string copy = text;
        return genRunLine(copy.data(), scene.get());
    }
    void clearChanged()
    {
        for (int32_t i = 0; i < scene->worldCount; ++i) scene->worldObjects[i]->changed = 0;
        for (int32_t i = 0; i < scene->addedCount; ++i) scene->addedObjects[i]->changed = 0;
    }

    RzScenePtr scene;
};
