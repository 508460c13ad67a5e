#pragma once

// A scene on a recording device whose buffers are really freed, with helpers to place small objects
// and built-in effects that are released after the test.

#include <vector>

#include "effect_fixtures.h"
#include "mesh/mesh_object.h"
#include "scene_fixtures.h"

class PassTest : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        sceneHooks.devBufferFree = nullptr;
    }
    void TearDown() override
    {
        for (EffectBuffer*& e : effects) dropTestEffect(e);
        DeviceSceneTest::TearDown();
    }
    // Puts a new effect into a built-in slot; it is freed after the test.
    EffectBuffer* builtin(int32_t slot, std::initializer_list<const char*> matrices,
                          std::initializer_list<const char*> vectors, std::initializer_list<const char*> textures = {})
    {
        EffectBuffer* e = own(makeTestEffect(*device, matrices, vectors, textures));
        scene->builtinEffects[slot] = e;
        return e;
    }
    EffectBuffer* own(EffectBuffer* e)
    {
        effects.push_back(e);
        return e;
    }
    // A world object with n vertices (and one face when asked) at index i.
    MeshObject* worldObject(int32_t i, int32_t vertices, int32_t faces)
    {
        MeshObject* o = new MeshObject;
        meshAllocArrays(o, vertices, faces);
        for (int32_t v = 0; v < vertices; ++v) o->vertices[v].position = {float(v), 0.0f, float(v % 2)};
        for (int32_t f = 0; f < faces; ++f) {
            o->faces[f].v0 = 0;
            o->faces[f].v1 = 1;
            o->faces[f].v2 = 2;
        }
        meshRelinkFaceVertices(o);
        scene->worldObjects[i] = o;
        scene->worldCount = std::max(scene->worldCount, i + 1);
        return o;
    }
    std::vector<EffectBuffer*> effects;
};
