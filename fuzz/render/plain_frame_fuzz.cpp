// A scene pack from arbitrary bytes loaded into the main scene on the recording device, then the
// whole frame drawn in both modes: whatever a pack accepted by the loader holds (objects, clones,
// links, lights, names), the frame must read and write inside its tables. The device is made once; what
// a load leaves on it and in the main scene is dropped after every input.
#include "frame_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RenderDevice* device = frameFuzzDevice();
    SceneContext* scene = frameFuzzLoad(device, data, size);
    renderWholeFrame(1);
    renderWholeFrame(0);
    frameFuzzRelease(scene, device);
    return 0;
}
