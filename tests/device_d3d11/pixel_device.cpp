#include "pixel_device.h"

#include <cstdlib>
#include <cstring>

#include "device/device_backend.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"

RenderDevice* PixelDevice::dev = nullptr;
int32_t PixelDevice::createResult = 0;

void PixelDevice::SetUpTestSuite() {
    // The rasteriser's threads idle until exit, where the leak checker's thread stop can trip over
    // them; these small targets draw as fast on the calling thread.
    setenv("LP_NUM_THREADS", "0", 0);
    pixel_backend::useRealDevice();
    dev = new RenderDevice();
    dev->stencilEnabled = 1;
    devSetSecondarySize(*dev, 50038, 256, 128);
    devSetSecondarySquare(*dev, 50040, 512);
    devSetState(*dev, 8, 50058);
    createResult = devCreateOrResize(*dev, 320, 240);
}

void PixelDevice::TearDownTestSuite() {
    delete dev;
    dev = nullptr;
}

void PixelDevice::SetUp() {
    ASSERT_EQ(createResult, 1) << devCreateErrorText();
    pixel_backend::testBegins(*dev);
}

void PixelDevice::TearDown() {
    if (createResult == 1) pixel_backend::testEnds(*dev);
}

bool PixelDevice::allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]) {
    for (int32_t i = 0; i < w * h; ++i)
        if (std::memcmp(pixels + size_t(i) * 4, rgba, 4) != 0) return false;
    return true;
}
