// Device textures on Direct3D 12.

#include "device/texture_store.h"

#include <cstdlib>

#include "device/d3d12/device_internal.h"

void devTexRecordAttach(DeviceTexture& record, RenderDevice& device) {
    if (!record.backend) record.backend = std::make_shared<DeviceTextureBackend>();
    record.backend->device = &device;
}

bool devTextureMade(const DeviceTexture&) { return false; }

DeviceView* devTextureView(const DeviceTexture*) { return nullptr; }

void devTexRecordInit(DeviceTexture& record) {
    record.pixels.reset();
    record.alias = 0;
}

void devTexRecordRelease(DeviceTexture& record) {
    record.pixels.reset();
    record.material.reset();
}

void devTexFromPixels(DeviceTexture&, int32_t, int32_t, const uint8_t*, int32_t, int32_t, uint8_t) {}

void devTexAdoptPixels(DeviceTexture&, int32_t, int32_t, uint8_t* pixels, uint8_t) { std::free(pixels); }

void devTexUpdateRegion(DeviceTexture&, int32_t, int32_t, int32_t, int32_t, const uint8_t*) {}
