// A scene pack from arbitrary bytes loaded into the main scene on the recording device, then the
// scene's per-view set-up at lighting levels 0, 1, 2 and 3, each running the whole-scene render of
// its level (its light step with every object casting): whatever a pack accepted by the loader
// holds, the renders must read and write inside their tables. The device is made once; what a load
// leaves is dropped after every input.

#include <algorithm>

#include "frame_fuzz_support.h"
#include "mesh/mesh_record.h"
#include "render/render_install.h"
#include "scene/frame/frame_setup.h"
#include "scene/scene_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RenderDevice* device = frameFuzzDevice(renderInstall);
    SceneContext* scene = frameFuzzLoad(device, data, size);
    scene->staticLightingLevel = -1;
    // Every object casting, as the shadow key turns them on: the light step then builds its lists.
    for (int32_t i = 0; i < std::min(scene->worldCount, SCENE_OBJECTS); ++i)
        if (scene->worldObjects[i] != nullptr) scene->worldObjects[i]->shadowMode = 1;
    for (int32_t j = 0; j < std::min(scene->addedCount, SCENE_OBJECTS); ++j)
        if (scene->addedObjects[j] != nullptr) scene->addedObjects[j]->shadowMode = 1;
    for (int32_t level : {0, 1, 2, 3}) {
        scene->lightingLevel = level;
        scenePrepareFrame(scene, {0, -3, -10}, {0, 0, 0}, 16, 16, 0, 0, 1, 1, 1, level == 3 ? 2 : 1, 0);
    }
    frameFuzzRelease(scene, device);
    return 0;
}
