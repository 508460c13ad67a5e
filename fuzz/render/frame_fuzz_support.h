#pragma once
// What the frame fuzz targets share: one recording device made once for the process, a pack from the
// input's bytes loaded into the main scene, and after each input everything the load left on the
// device and in the scene dropped again.
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "render/drawing/draw_device.h"
#include "render/frame/whole_frame.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The shared device; setUp runs once after the main scene is constructed.
inline RenderDevice* frameFuzzDevice(void (*setUp)() = nullptr) {
    static std::unique_ptr<RenderDevice> device = [setUp] {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 16, 16) != 1) std::abort();
        drawDeviceUse(made.get());
        sceneConstruct(&mainScene);
        if (setUp) setUp();
        return made;
    }();
    return device.get();
}

// The main scene on the shared device with the input's pack loaded (or refused).
inline SceneContext* frameFuzzLoad(RenderDevice* device, const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    SceneContext* scene = &mainScene;
    scene->device = device;
    scenePackSetMemorySource(bytes.data(), bytes.size());
    std::string refusal;
    scenePackLoad(scene, "fuzz.yub", 0, &refusal);
    scenePackSetMemorySource(nullptr, 0);
    return scene;
}

inline void frameFuzzRelease(SceneContext* scene, RenderDevice* device) {
    wholeFrameRunStartReset();
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    devTextureReleaseAll(*device);
    devAtlasFree(*device);
    std::fill(std::begin(device->lights), std::end(device->lights), LightSlot{});
    device->lightCounter = 0;
}
