// The GPU benchmark drawn for real on llvmpipe: both effects compile, the figure is positive, the
// surface was drawn on and the back buffer is the target again.

#include "builtins/runtime/system/gpu_benchmark.h"
#include "device/state_codes.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device_test_support.h"

#include <cstdlib>
#include <vector>

namespace {

using GpuBenchmark = GlDevice;

TEST_F(GpuBenchmark, FigureIsPositiveAndTheBackBufferIsSelectedAgain) {
    // Two plain textures where the effects sample: the surface then holds their shaded colours.
    std::vector<uint8_t> grey(16 * 4, 128);
    devTextureSet(*dev, 998, 4, 4, grey.data(), 4, 4, 0);
    devTextureSet(*dev, 1027, 4, 4, grey.data(), 4, 4, 0);
    // The benchmark covers its surface 96,256 times: on the processor's rasteriser it is kept small.
    devReleaseSecondary(*dev, 0);
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 8, 8));
    devSetState(*dev, 9, TARGET_SECONDARY_FIRST);
    devClearRgba(*dev, 0, 0, 0, 0);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);

    EXPECT_GT(gpuBenchmarkRun(*dev), 0);
    EXPECT_TRUE(devIsBackBufferTarget(*dev));

    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, TARGET_SECONDARY_FIRST, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    int32_t drawn = 0;
    for (int32_t i = 0; i < w * h; ++i) drawn += pixels[4 * i] | pixels[4 * i + 1] | pixels[4 * i + 2] ? 1 : 0;
    std::free(pixels);
    EXPECT_EQ(w * h, 64);
    EXPECT_EQ(drawn, w * h);  // the quads cover the whole surface
    devReleaseSecondary(*dev, 0);
    devSetupSecondary(*dev, 0, 256, 128);  // as the other tests of the device know it
}

}  // namespace
