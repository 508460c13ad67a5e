#pragma once

// A scene of its own on the recording device, made the current scene, with the device the one the
// drawing built-ins read; both go at the end of the test.

#include "../device_d3d11/device_test_support.h"
#include "apps/player_setup.h"
#include "render/drawing/draw_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

class RuntimeSceneOnDevice : public RecordedDevice {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        RecordedDevice::SetUp();
        scene = sceneConstruct(sceneAllocate());
        scene->device = dev.get();
        currentScene = scene;
        drawDeviceUse(dev.get());
    }
    void TearDown() override {
        drawDeviceUse(nullptr);
        currentScene = &mainScene;
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        RecordedDevice::TearDown();
    }

    SceneContext* scene = nullptr;
};
