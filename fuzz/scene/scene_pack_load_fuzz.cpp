// A scene pack from arbitrary bytes through the loader (from a memory image) into a scene on the
// recording device, then the loaded scene gathered and written back in memory: a pack the parser
// accepts must apply and write without a read or write outside any table. The device is made once:
// making one compiles its whole effect table, which under the sanitizers took about a second an input.
// What a load leaves on it (textures, the light-map atlas, lights) is dropped after every input.
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_write.h"
#include "scene/pack/scene_pack_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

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
    std::vector<uint8_t> bytes(data, data + size);
    RenderDevice* device = sharedDevice();
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device;
    scenePackSetMemorySource(bytes.data(), bytes.size());
    std::string refusal;
    scenePackLoad(scene, "fuzz.yub", 0, &refusal);
    ScenePackRecord record;
    scenePackGatherScene(scene, ScenePackSaveRequest{}, &record);
    std::vector<uint8_t> out;
    std::string error;
    scenePackRecordBytes(record, ScenePackSaveOptions{}, &out, &error);
    scenePackReleaseBorrowed(&record);
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    devTextureReleaseAll(*device);
    devAtlasFree(*device);
    std::fill(std::begin(device->lights), std::end(device->lights), LightSlot{});
    device->lightCounter = 0;
    return 0;
}
