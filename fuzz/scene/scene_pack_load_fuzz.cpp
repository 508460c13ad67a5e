// A scene pack from arbitrary bytes through the loader (from a memory image) into a scene on the
// recording device, then the loaded scene gathered and written back in memory: a pack the parser
// accepts must apply and write without a read or write outside any table.
#include "device/d3d11/render_device.h"
#include "device/d3d11/render_targets.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_pack_load.h"
#include "scene/scene_pack_parse.h"
#include "scene/scene_pack_write.h"
#include "scene/scene_pack_writer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    auto device = std::make_unique<RenderDevice>();
    if (devCreateOrResize(*device, 16, 16) != 1) std::abort();
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device.get();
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
    device.reset();
    return 0;
}
