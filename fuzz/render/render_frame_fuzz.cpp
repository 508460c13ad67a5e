// A scene pack from arbitrary bytes loaded into the main scene on the recording device, then the
// scene's per-view set-up at lighting levels 1, 2 and 3, each running the shadowed whole-scene
// render of its level: whatever a pack accepted by the loader holds, the renders must read and write
// inside their tables. The device is made once; what a load leaves is dropped after every input.
#include "device/d3d11/light_map_atlas.h"
#include "device/d3d11/render_device.h"
#include "device/d3d11/texture_slots.h"
#include "platform/d3d11/d3d11_device.h"
#include "render/draw_device.h"
#include "render/render_install.h"
#include "render/whole_frame.h"
#include "scene/frame_setup.h"
#include "scene/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_pack_load.h"
#include "scene/scene_pack_parse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

RenderDevice* sharedDevice() {
    static std::unique_ptr<RenderDevice> device = [] {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 16, 16) != 1) std::abort();
        drawDeviceUse(made.get());
        sceneConstruct(&mainScene);
        renderInstall();
        return made;
    }();
    return device.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    RenderDevice* device = sharedDevice();
    SceneContext* scene = &mainScene;
    scene->device = device;
    scenePackSetMemorySource(bytes.data(), bytes.size());
    std::string refusal;
    scenePackLoad(scene, "fuzz.yub", 0, &refusal);
    scenePackSetMemorySource(nullptr, 0);
    scene->staticLightingLevel = -1;
    for (int32_t level : {1, 2, 3}) {
        scene->lightingLevel = level;
        scenePrepareFrame(scene, {0, -3, -10}, {0, 0, 0}, 16, 16, 0, 0, 1, 1, 1, level == 3 ? 2 : 1, 0);
    }
    wholeFrameRunStartReset();
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    devTextureReleaseAll(*device);
    devAtlasFree(*device);
    std::fill(std::begin(device->lights), std::end(device->lights), LightSlot{});
    device->lightCounter = 0;
    return 0;
}
