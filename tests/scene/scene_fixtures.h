#pragma once

// Scenes for the scene tests: a record allocated and constructed as a secondary scene is, released
// as one is; a device on the recording double (every Direct3D call logged, nothing drawn); buffer
// frees counted through the scene's device hook.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/render_device.h"
#include "mesh/mesh_object.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

struct SceneDeleter {
    void operator()(SceneContext* scene) const
    {
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
};
using ScenePtr = std::unique_ptr<SceneContext, SceneDeleter>;

inline ScenePtr makeScene() { return ScenePtr(sceneConstruct(sceneAllocate())); }

// Buffers the device hook was asked to free, in order.
inline std::vector<EffectBuffer*>& freedBuffers()
{
    static std::vector<EffectBuffer*> freed;
    return freed;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        freedBuffers().clear();
        sceneHooks.devBufferFree = [](EffectBuffer* b) { freedBuffers().push_back(b); };
    }
    void TearDown() override { sceneHooks.devBufferFree = nullptr; }

    static int freedCount(EffectBuffer* b)
    {
        int n = 0;
        for (EffectBuffer* f : freedBuffers()) n += f == b;
        return n;
    }
    static MeshObject* mesh() { return new MeshObject; }
};

// A device record made on the recording double.
std::unique_ptr<RenderDevice> makeRecordedDevice();
void dropRecordedDevice(std::unique_ptr<RenderDevice>& device);

// A scene on a recording device of its own.
class DeviceSceneTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        device = makeRecordedDevice();
        scene = makeScene();
        scene->device = device.get();
    }
    void TearDown() override
    {
        scene.reset();
        dropRecordedDevice(device);
        SceneTest::TearDown();
    }
    std::unique_ptr<RenderDevice> device;
    ScenePtr scene;
};
