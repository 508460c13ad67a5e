// The input as an outline font held in memory: opened, rendered into a glyph strip with an outline,
// a shadow and bold, built into a bitmap font on the recording device and drawn. A file FreeType
// refuses gives the empty strip; nothing reads outside the strip or the pages.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"
#include "platform/d3d11/d3d11_device.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontAtlasBuilder builder;
    fontInitFreeType(builder);
    fontSetAtlasStyle(builder, 2, 8);
    fontSetAtlasStyle(builder, 5, 2);
    fontSetAtlasStyle(builder, 6, 0x30003);
    fontSetAtlasStyle(builder, 11, 3);
    fontOpenMemoryFace(builder, data, size);
    uint8_t* strip = fontRenderAtlas(builder);
    if (!strip || builder.atlasWidth < 1 || builder.atlasHeight < 1)
        std::abort();
    volatile uint8_t last = strip[size_t(builder.atlasWidth) * size_t(builder.atlasHeight) * 4 - 1];
    (void)last;
    auto font = std::make_unique<BitmapFont>();
    fontSetDevice(*font, sharedDevice());
    fontBuildFromStripSimple(*font, strip, builder.atlasWidth, builder.atlasHeight, nullptr, 1600);
    fontDrawString(*font, 0, 0, "Hello, world", 1, 1, 1, 1);
    fontFreeTextures(*font);
    fontCloseFace(builder);
    return 0;
}
