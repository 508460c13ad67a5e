#pragma once

// A scene of world and added objects for the object built-ins, current while a test runs.

#include "scene_fixtures.h"
#include "scene_test_support.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

class SceneObjects : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = makeScene();
        currentScene = scene.get();
    }
    void TearDown() override {
        currentScene = &mainScene;
        scene.reset();
        SceneTest::TearDown();
    }

    // An object named `name` whose vertices are the given local positions (each also its world slot).
    static MeshObject* object(const char* name, std::initializer_list<Vec3> vertices = {}) {
        MeshObject* o = meshObjectInit(new MeshObject);
        std::snprintf(o->name, sizeof o->name, "%s", name);
        if (vertices.size() > 0) {
            meshAllocArrays(o, int32_t(vertices.size()), 0);
            int32_t i = 0;
            for (const Vec3& v : vertices) {
                o->vertices[i].position = v;
                o->vertices[i++].worldPosition = v;
            }
        }
        return o;
    }
    int32_t addWorld(MeshObject* o) {
        scene->worldObjects[scene->worldCount] = o;
        scene->objectFlagsB[scene->worldCount] = 1;
        return scene->worldCount++;
    }
    int32_t addAdded(MeshObject* o) {
        scene->addedObjects[scene->addedCount] = o;
        scene->objectFlagsA[scene->addedCount] = 1;
        return scene->addedCount++;
    }
    // An empty slot inside the table (the count covers it).
    int32_t addEmptyWorld() { scene->worldObjects[scene->worldCount] = nullptr; return scene->worldCount++; }
    int32_t addEmptyAdded() { scene->addedObjects[scene->addedCount] = nullptr; return scene->addedCount++; }

    static void setText(MeshObject* o, const char* text) {
        std::free(o->text);
        o->text = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        std::memcpy(o->text, text, std::strlen(text) + 1);
    }

    ScenePtr scene;
};

// A `vector` or `matrix` record's storage, filled with a sentinel.
struct Floats {
    float f[16];
    explicit Floats(float v = 77.0f) { for (float& x : f) x = v; }
    bool untouched(float v = 77.0f) const {
        for (float x : f) if (x != v) return false;
        return true;
    }
};
