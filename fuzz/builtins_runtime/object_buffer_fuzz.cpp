// Arbitrary bytes as the text an object-buffer read built-in is given: read as an added object and
// as a world object into a fresh scene on the recording device, each then read again in place of
// the object it made, with the device buffers built at once. A damaged buffer must change nothing;
// a good one must be stored and released without reading or writing outside its records.
#include "builtins/runtime/memory/object_buffers.h"
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/frame/selection_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

RenderDevice* sharedDevice() {
    static std::unique_ptr<RenderDevice> device = [] {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 16, 16) != 1) std::abort();
        return made;
    }();
    return device.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RenderDevice* device = sharedDevice();
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device;
    objectBufferReadMode = 0;
    for (bool world : {false, true}) {
        const int32_t index = objectBufferRead(scene, world, data, size, -1);
        const int32_t count = world ? scene->worldCount : scene->addedCount;
        if (index < 0 ? count != 0 : index != 0 || count != 1) std::abort();
        if (index == 0 && objectBufferRead(scene, world, data, size, 0) != 0) std::abort();
    }
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    return 0;
}
