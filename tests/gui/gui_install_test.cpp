#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "device/device_log.h"
#include "gui/gui_install.h"
#include "gui/images/environment_image.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/png_codec.h"
#include "gui/images/tiled_j2k.h"
#include "player/frame/frame_hooks.h"
#include "player/startup/loading_screen.h"
#include "png_fixtures.h"
#include "scene/objects/model_objects.h"
#include "scene/scene_image_hooks.h"
#include "scene/textures/slot_uploads.h"
#include "../scene/scene_fixtures.h"

namespace {

class GuiInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        deviceLogEnabled = false;
        guiInstall();
    }
    void TearDown() override
    {
        sceneImageHooks = {};
        modelPngLoad = savedModelLoader;
        frameHooks.environmentImageDecode = savedEnvironmentDecode;
        deviceLogEnabled = true;
    }
    ModelPngLoadFn savedModelLoader = modelPngLoad;
    bool (*savedEnvironmentDecode)(ImageRecord*) = frameHooks.environmentImageDecode;
};

Bytes rgbPng(const Bytes& rgba, int32_t w, int32_t h)
{
    ImageRecord r{const_cast<uint8_t*>(rgba.data()), w, h, 0, 0};
    Bytes out(4096);
    size_t size = 0;
    imgEncodePngRgbMemory(r, 2, out.data(), out.size(), &size);
    out.resize(size);
    return out;
}

void giveCopy(TextureSlot& slot, const Bytes& png)
{
    slot.inUse = 1;
    slot.encodedPng = static_cast<uint8_t*>(std::malloc(png.size()));
    std::memcpy(slot.encodedPng, png.data(), png.size());
    slot.encodedPngLength = int32_t(png.size());
    slot.encodedKind = 1;
}

// Texture slots decode their PNG copies with the real codec: alpha from alphaPercent for RGB copies,
// the average-colour stand-in for a copy that does not decode.
TEST_F(GuiInstall, SlotCopiesDecodeThroughTheCodec)
{
    ScenePtr scene = makeScene();
    const Bytes rgba = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 100, 110, 120, 0};
    TextureSlot& slot = scene->textureSlots[3];
    giveCopy(slot, rgbPng(rgba, 2, 2));
    slot.alphaPercent = 60;
    textureSlotDecode(scene.get(), 3, 0, 0);
    ASSERT_EQ(slot.width, 2);
    ASSERT_EQ(slot.height, 2);
    EXPECT_EQ(slot.hasAlpha, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(0, std::memcmp(slot.pixels + 4 * i, rgba.data() + 4 * i, 3));
        EXPECT_EQ(slot.pixels[4 * i + 3], 153);
    }

    TextureSlot& damaged = scene->textureSlots[4];
    Bytes cut = rgbPng(rgba, 2, 2);
    cut.resize(cut.size() - 1);
    giveCopy(damaged, cut);
    damaged.avgColour = 0xff102030u;
    textureSlotDecode(scene.get(), 4, 0, 0);
    ASSERT_EQ(damaged.width, 16);
    EXPECT_EQ(damaged.pixels[0], 0x10);
    EXPECT_EQ(damaged.pixels[2], 0x30);
}

// Pixels set on a slot keep an RGBA PNG copy that decodes back to them.
TEST_F(GuiInstall, SetPixelsKeepsADecodableCopy)
{
    ScenePtr scene = makeScene();
    Bytes rgba(5 * 3 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 13);
    sceneSetTexturePixels(scene.get(), 7, rgba.data(), 5, 3);
    const TextureSlot& slot = scene->textureSlots[7];
    ASSERT_NE(slot.encodedPng, nullptr);
    EXPECT_EQ(slot.encodedKind, 1);
    EXPECT_EQ(slot.encodedPng[25], 6);
    int32_t w = 0, h = 0;
    uint8_t alpha = 0;
    uint8_t* back = sceneImageHooks.decodePng(slot.encodedPng, slot.encodedPngLength, 6, 9, &w, &h, &alpha);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(Bytes(back, back + rgba.size()), rgba);
    std::free(back);
}

// Model textures read PNG files; grey files widen to RGBA, files without image data give null.
TEST_F(GuiInstall, ModelPngLoader)
{
    const std::string greyPath = tempPath("grey.png");
    uint8_t grey[2] = {7, 200};
    const ImageRecord g{grey, 2, 1, 0, 1};
    imgSavePng(greyPath.c_str(), g, 2);
    int32_t w = 0, h = 0;
    uint8_t alpha = 9;
    uint8_t* px = modelPngLoad(greyPath.c_str(), &w, &h, &alpha);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(Bytes(px, px + 8), (Bytes{7, 7, 7, 255, 200, 200, 200, 255}));
    std::free(px);

    const std::string bad = tempPath("bad.png");
    ASSERT_TRUE(writeFile(bad, Bytes(40, 1)));
    EXPECT_EQ(modelPngLoad(bad.c_str(), &w, &h, &alpha), nullptr);
    EXPECT_EQ(modelPngLoad(tempPath("absent.png").c_str(), &w, &h, &alpha), nullptr);
}

// The pack writer's JPEG 2000 encoder and the slots' decoders: RGBA slots keep their colours and take
// the slot's alpha only when the copy has none; height maps stay one byte a texel.
TEST_F(GuiInstall, JpegSlotCopiesEncodeAndDecodeThroughTheCodec)
{
    Bytes rgba(6 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7);
    int32_t length = 0;
    uint8_t* code = sceneImageHooks.encodeJ2k(rgba.data(), 6, 4, 4, 100, &length);
    ASSERT_NE(code, nullptr);
    ASSERT_GT(length, 12);
    EXPECT_EQ(std::memcmp(code + 4, "jP  ", 4), 0);  // the bytes without the block's length
    int32_t w = 0, h = 0;
    uint8_t alpha = 0;
    uint8_t* back = sceneImageHooks.decodeJ2k(code, length, 6, 9, &w, &h, &alpha);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(Bytes(back, back + rgba.size()), rgba);
    std::free(back);
    std::free(code);

    // An RGB copy takes the slot's alpha value in mode 6.
    Bytes rgb = rgba;
    const ImageRecord r{rgb.data(), 6, 4, 0, 0};
    Bytes jp2;
    ASSERT_TRUE(j2kEncode(r, 100, jp2));
    back = sceneImageHooks.decodeJ2k(jp2.data(), int32_t(jp2.size()), 6, 9, &w, &h, &alpha);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(back[3], 9);
    EXPECT_EQ(back[4 * 23 + 3], 9);
    std::free(back);

    const Bytes heights = {0, 50, 100, 150, 200, 250};
    code = sceneImageHooks.encodeJ2k(heights.data(), 3, 2, 1, 100, &length);
    ASSERT_NE(code, nullptr);
    uint8_t* grey = sceneImageHooks.decodeJ2kGray(code, length, &w, &h);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(Bytes(grey, grey + 6), heights);
    std::free(grey);
    std::free(code);
    EXPECT_EQ(sceneImageHooks.decodeJ2k(heights.data(), 6, 0, 255, &w, &h, &alpha), nullptr);
}

// The background image loader with the real decoder: the generated 2,048 x 2,048 sky and its
// darkened copy (the frame driver makes textures 1100 and 1101 from these two buffers).
TEST_F(GuiInstall, LoaderThreadDecodesTheGeneratedEnvironmentImage)
{
    OwnedImage direct;
    imgDecodeTiledJ2k(environmentImage, environmentImageSize, &direct.r, 0);
    ASSERT_NE(direct.r.pixels, nullptr);
    ASSERT_EQ(direct.r.width, 2048);
    ASSERT_EQ(direct.r.height, 2048);
    EXPECT_EQ(direct.r.hasAlpha, 0);

    uint8_t* image = nullptr;
    uint8_t* dark = nullptr;
    startImageLoaderThread(1024, 128, &image, &dark);
    ASSERT_TRUE(imageLoaderWait(60000));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(loadedImageWidth, 2048);
    EXPECT_EQ(loadedImageHeight, 2048);
    const size_t centre = (size_t(1024) * 2048 + 1024) * 4;
    EXPECT_EQ(Bytes(image + centre, image + centre + 4), Bytes(direct.r.pixels + centre, direct.r.pixels + centre + 4));
    uint8_t expected[4];
    std::memcpy(expected, direct.r.pixels + centre, 4);
    imageDarken(expected, 1);
    EXPECT_EQ(Bytes(dark + centre, dark + centre + 4), Bytes(expected, expected + 4));
    // The sky is not flat: top and bottom rows differ.
    EXPECT_NE(Bytes(image, image + 4), Bytes(image + size_t(2047) * 2048 * 4, image + size_t(2047) * 2048 * 4 + 4));
    std::free(image);
    std::free(dark);
    imageLoaderState.store(0);
}

}  // namespace
