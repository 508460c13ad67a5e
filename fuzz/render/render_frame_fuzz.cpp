// A scene pack from arbitrary bytes loaded into the main scene on the recording device, then the
// scene's per-view set-up at lighting levels 0, 1, 2 and 3, each running the whole-scene render of
// its level: whatever a pack accepted by the loader holds, the renders must read and write
// inside their tables. The device is made once; what a load leaves is dropped after every input.
#include "frame_fuzz_support.h"
#include "render/render_install.h"
#include "scene/frame_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RenderDevice* device = frameFuzzDevice(renderInstall);
    SceneContext* scene = frameFuzzLoad(device, data, size);
    scene->staticLightingLevel = -1;
    for (int32_t level : {0, 1, 2, 3}) {
        scene->lightingLevel = level;
        scenePrepareFrame(scene, {0, -3, -10}, {0, 0, 0}, 16, 16, 0, 0, 1, 1, 1, level == 3 ? 2 : 1, 0);
    }
    frameFuzzRelease(scene, device);
    return 0;
}
