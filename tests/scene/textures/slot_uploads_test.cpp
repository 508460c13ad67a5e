#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../slot_fixtures.h"
#include "host/texture_pixels.h"
#include "scene/textures/texture_images.h"
#include "script/script_records.h"

namespace {

TEST_F(SlotTest, StreamingKeepsOnlyImagesOverSizeOnBothSides)
{
    // 1024 x 2048 is uploaded whole with the stream bit cleared; 2048 x 2048 as its 512 x 512 copy.
    loadEncodedSlot(1, 1024, 2048, 40);
    loadEncodedSlot(2, 2048, 2048, 90);
    scene->textureSlotOptions[1] = scene->textureSlotOptions[2] = TEXTURE_OPTION_STREAM;
    scene->keepTexturePixels = 1;
    sceneBeginDeferredTextures(scene.get(), 0, false);
    stepUntilDone();

    EXPECT_EQ(scene->textureSlots[1].stateFlags & 1, 0);
    EXPECT_EQ(scene->textureSlots[1].fullDetail, 1);
    ASSERT_NE(texture(1), nullptr);
    EXPECT_EQ(texture(1)->width, 1024);
    EXPECT_EQ(texture(1)->height, 2048);

    EXPECT_EQ(scene->textureSlots[2].stateFlags & 1, 1);
    EXPECT_EQ(scene->textureSlots[2].fullDetail, 0);
    ASSERT_NE(texture(2), nullptr);
    EXPECT_EQ(texture(2)->width, 512);
    EXPECT_EQ(texture(2)->height, 512);
    EXPECT_EQ(texels(2)[0], 90);
    // The full pixels stay aside for a later raise.
    EXPECT_EQ(scene->textureSlotAux[2], scene->textureSlots[2].pixels);
}

TEST_F(SlotTest, DeferredDecodeMatchesSerialDecodeLargestFirst)
{
    // Slots of different encoded sizes; one decode thread at a time shows the order.
    const int32_t sides[] = {8, 24, 16, 24, 4};
    for (int32_t i = 0; i < 5; ++i)
        loadEncodedSlot(i, sides[i], sides[i], uint8_t(10 + i), 0);
    scene->textureSlots[3].alphaPercent = 50;
    sceneBeginDeferredTextures(scene.get(), 0, true);
    scene->maxDecodeThreads = 1;
    FakeCodecs::order().clear();
    scene->keepTexturePixels = 1;
    stepUntilDone();
    // Largest first, the lower slot among equals: 1, 3, 2, 0, 4.
    const std::vector<int32_t> expected = {9 + 24 * 24 * 4, 9 + 24 * 24 * 4, 9 + 16 * 16 * 4, 9 + 8 * 8 * 4, 9 + 4 * 4 * 4};
    EXPECT_EQ(FakeCodecs::order(), expected);

    // Many threads at once give the same textures as decoding each slot here.
    ScenePtr serial = makeScene();
    for (int32_t i = 0; i < 5; ++i) {
        TextureSlot& slot = serial->textureSlots[i];
        slot.inUse = 1;
        slot.alphaPercent = i == 3 ? 50 : 100;
        const auto bytes = fakeEncode(sides[i], sides[i], 0, std::vector<uint8_t>(size_t(sides[i]) * sides[i] * 4, uint8_t(10 + i)));
        slot.encodedPng = mallocCopy(bytes);
        slot.encodedPngLength = int32_t(bytes.size());
        textureSlotDecode(serial.get(), i, 0, 0);
    }
    for (int32_t i = 0; i < 5; ++i) {
        const TextureSlot& s = serial->textureSlots[i];
        ASSERT_NE(texels(i), nullptr);
        ASSERT_EQ(texture(i)->width, s.width);
        EXPECT_EQ(0, std::memcmp(texels(i), s.pixels, size_t(s.width) * s.height * 4)) << i;
        EXPECT_EQ(texels(i)[3], i == 3 ? 127 : 255);
        // Without a companion remap the companion is the texture itself.
        EXPECT_EQ(texels(i + SLOT_COMPANION), texels(i));
    }
}

TEST_F(SlotTest, ThreadedDecodeOfManySlotsEqualsSerial)
{
    for (int32_t i = 0; i < 24; ++i)
        loadEncodedSlot(i, 8 + 4 * (i % 5), 8 + 4 * (i % 5), uint8_t(3 * i), 0);
    scene->companionTextures = 1;
    for (int32_t i = 0; i < 24; ++i) {
        scene->textureSlots[i].remapMode = 3;
        scene->textureSlots[i].remapParam = 0x488;
    }
    sceneBeginDeferredTextures(scene.get(), 0, true);
    scene->maxDecodeThreads = 4;
    stepUntilDone();
    for (int32_t i = 0; i < 24; ++i) {
        const int32_t side = 8 + 4 * (i % 5);
        ASSERT_NE(texels(i), nullptr);
        EXPECT_EQ(texture(i)->width, side);
        EXPECT_EQ(texels(i)[0], 3 * i);
        const uint8_t doubled = uint8_t(std::min(255, 6 * i));
        EXPECT_EQ(texels(i + SLOT_COMPANION)[0], doubled) << i;
        EXPECT_EQ(texels(i + SLOT_COMPANION)[2], 3 * i) << i;
        // Pixels are released once uploaded when the scene keeps none.
        EXPECT_EQ(scene->textureSlots[i].pixels, nullptr);
        EXPECT_EQ(scene->textureSlots[i].stateFlags & 2, 2);
    }
}

TEST_F(SlotTest, UndecodableImageKeepsItsAverageColour)
{
    TextureSlot& slot = scene->textureSlots[5];
    slot.inUse = 1;
    slot.avgColour = 0xff102030u;
    slot.encodedPng = static_cast<uint8_t*>(std::malloc(4));
    slot.encodedPngLength = 4;
    textureSlotDecode(scene.get(), 5, 0, 0);
    ASSERT_EQ(slot.width, 16);
    EXPECT_EQ(slot.pixels[0], 0x10);
    EXPECT_EQ(slot.pixels[1], 0x20);
    EXPECT_EQ(slot.pixels[2], 0x30);
}

TEST(ImageRemap, GainsAndCurves)
{
    struct Case {
        int32_t gains, mode;
        uint8_t in, out[3];
    } cases[] = {
        {0x444, 3, 200, {200, 200, 200}},  // gain 4 is the identity
        {0x448, 3, 100, {200, 100, 100}},  // gain 8 doubles red
        {0x448, 3, 200, {255, 200, 200}},  // ... up to 255
        {0x0c0, 3, 16, {0, 48, 0}},
        {0, 2, 128, {64, 64, 64}},         // the square curve
        {0, 1, 128, {32, 32, 32}},         // the cubic curve
    };
    for (const Case& c : cases) {
        const uint8_t image[4] = {c.in, c.in, c.in, 77};
        uint8_t* out = imageRemapColours(image, 1, 1, c.gains, c.mode);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out[0], c.out[0]) << c.gains << " " << c.mode;
        EXPECT_EQ(out[1], c.out[1]);
        EXPECT_EQ(out[2], c.out[2]);
        EXPECT_EQ(out[3], 77);
        std::free(out);
    }
    const uint8_t image[4] = {1, 2, 3, 4};
    EXPECT_EQ(imageRemapColours(image, 1, 1, 0x444, 0), nullptr);
    EXPECT_EQ(imageRemapColours(image, 1, 1, 0x444, 4), nullptr);
}

TEST(ImageReduce, RampByCapAndByHalving)
{
    const int32_t side = 4096;
    auto ramp = [&] {
        auto* p = static_cast<uint8_t*>(std::malloc(size_t(side) * side));
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                p[size_t(y) * side + x] = uint8_t(x & 255);
        return p;
    };
    // 0x800 on a side of 2049 or more caps at 1024; column c = x 4095 / 1023.
    uint8_t* p = ramp();
    int32_t w = side, h = side;
    ASSERT_TRUE(imageReduce(p, w, h, 1, TEXTURE_OPTION_CAP512));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 1024);
    EXPECT_EQ(p[1], 4);        // c = 4: (4 + 5 + 4 + 5) >> 2
    EXPECT_EQ(p[3], 12);       // c = 12: (12 + 13) x 2 >> 2 = 12
    EXPECT_EQ(p[1023], 255);   // the last column repeats
    std::free(p);
    // Halving overrides the cap: 2048; c = x 4095 / 2047.
    p = ramp();
    w = h = side;
    ASSERT_TRUE(imageReduce(p, w, h, 1, TEXTURE_OPTION_CAP512 | TEXTURE_OPTION_HALVE));
    ASSERT_EQ(w, 2048);
    EXPECT_EQ(p[1], 2);        // c = 2: (2 + 3) x 2 >> 2
    EXPECT_EQ(p[127], 254);    // c = 254: (254 + 255) x 2 >> 2
    EXPECT_EQ(p[128], 0);      // c = 256
    std::free(p);
    // A cap only applies below both sides.
    uint8_t* small = static_cast<uint8_t*>(std::calloc(600 * 300, 1));
    w = 600;
    h = 300;
    imageReduce(small, w, h, 1, TEXTURE_OPTION_CAP512);
    EXPECT_EQ(w, 600);
    imageReduce(small, w, h, 1, TEXTURE_OPTION_CAP256);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    std::free(small);
}

TEST_F(SlotTest, BumpDecodeDropsSmallAndZeroesTinyResults)
{
    TextureSlot& bump = scene->bumpSlots[4];
    // A stored size of 32 x 32 or less drops the bump.
    bump.inUse = 1;
    bump.width = bump.height = 32;
    bump.encodedPng = static_cast<uint8_t*>(std::malloc(8));
    bump.encodedPngLength = 8;
    bumpSlotDecode(scene.get(), 4, 0);
    EXPECT_EQ(bump.inUse, 0);
    EXPECT_EQ(bump.encodedPng, nullptr);
    // A JPEG 2000 result of 16 or less becomes a 16 x 16 zero map.
    bump.inUse = 1;
    bump.width = bump.height = 64;
    const auto bytes = fakeEncode(12, 40, 0, std::vector<uint8_t>(12 * 40, 200));
    bump.encodedJ2k = mallocCopy(bytes);
    bump.encodedJ2kLength = int32_t(bytes.size());
    bumpSlotDecode(scene.get(), 4, 0);
    ASSERT_EQ(bump.inUse, 1);
    ASSERT_EQ(bump.width, 16);
    ASSERT_EQ(bump.height, 16);
    for (int32_t i = 0; i < 256; ++i)
        ASSERT_EQ(bump.pixels[i], 0);
    ASSERT_NE(bump.preparedNormals, nullptr);
    // A copy that does not decode clears the slot.
    std::free(bump.encodedJ2k);
    bump.encodedJ2k = static_cast<uint8_t*>(std::malloc(3));
    bump.encodedJ2kLength = 3;
    bump.width = bump.height = 64;
    bumpSlotDecode(scene.get(), 4, 0);
    EXPECT_EQ(bump.inUse, 0);
    EXPECT_EQ(bump.pixels, nullptr);
}

TEST_F(SlotTest, BumpUploadMakesHeightAndHorizonMaps)
{
    // One spike of 255 in a 16 x 16 field of zeros.
    const int32_t n = 16;
    std::vector<uint8_t> heights(n * n, 0);
    heights[8 * n + 8] = 255;
    scene->vertexFormatExtra = 1;
    sceneUploadBumpSlot(scene.get(), 2, heights.data(), n, n);
    ASSERT_NE(texels(2 + SLOT_BUMP_NORMALS), nullptr);
    EXPECT_EQ(texels(2 + SLOT_BUMP_NORMALS)[(8 * n + 8) * 4 + 2], 0);  // the fake normal of 255
    const uint8_t* flat = texels(2 + SLOT_BUMP_HEIGHT);
    const uint8_t* horizon = texels(2 + SLOT_BUMP_HORIZON);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(horizon, nullptr);
    auto blurred = [&](int32_t x, int32_t y) { return float(flat[(((y + n) % n) * n + (x + n) % n) * 4 + 3]); };
    // Four 1 2 1 passes spread the spike to +-4 texels: the centre keeps 255 x 70^2 / 256^2 less the
    // truncations.
    EXPECT_EQ(flat[(8 * n + 8) * 4 + 0], 128);
    EXPECT_EQ(flat[(8 * n + 8) * 4 + 2], 255);
    EXPECT_GT(blurred(8, 8), 0);
    EXPECT_EQ(blurred(8, 13), 0);
    EXPECT_EQ(blurred(3, 8), 0);
    // Texel (4, 8) looking along +x: its samples at m = 1..7 rise towards the spike at m = 4; the
    // value is the smallest (m / 255) / sqrt((m / 255)^2 + d^2) over the rising ones.
    float expected = 1.0f;
    for (int32_t m = 1; m <= 7; ++m) {
        const float d = (blurred(4 + m, 8) - blurred(4, 8)) / 255.0f;
        if (d > 0) {
            const float step = m / 255.0f;
            expected = std::min(expected, step / std::sqrt(step * step + d * d));
        }
    }
    EXPECT_LT(expected, 1.0f);
    EXPECT_EQ(horizon[(8 * n + 4) * 4 + 0], int32_t(expected * 255.0f));
    // Looking along -x (channel 2) from there nothing rises; along -y (channel 3, factor -1) a rise
    // counts as a fall, so a texel below the spike is open that way and shaded along +y.
    EXPECT_EQ(horizon[(8 * n + 4) * 4 + 2], 255);
    EXPECT_EQ(horizon[(4 * n + 8) * 4 + 3], 255);
    EXPECT_LT(horizon[(4 * n + 8) * 4 + 1], 255);
    // Without the extra vertex format the two maps go.
    scene->vertexFormatExtra = 0;
    sceneUploadBumpSlot(scene.get(), 2, heights.data(), n, n);
    EXPECT_EQ(texels(2 + SLOT_BUMP_HORIZON), nullptr);
    EXPECT_EQ(texels(2 + SLOT_BUMP_HEIGHT), nullptr);
}

TEST_F(SlotTest, EmittanceIsBlackForTheSunStraightDown)
{
    sceneSetTexturePixels(scene.get(), 3, std::vector<uint8_t>(8 * 8 * 4, 200).data(), 8, 8);
    scene->emittanceEnabled = 1;
    scene->plantCount = 1;
    std::vector<uint8_t> heights(8 * 8, 0);
    scene->sunDirection = {0.0f, -1.0f, 0.0f};
    sceneUploadBumpSlot(scene.get(), 3, heights.data(), 8, 8);
    const uint8_t* lit = texels(3 + SLOT_EMITTANCE);
    ASSERT_NE(lit, nullptr);
    for (int32_t i = 0; i < 64; ++i) {
        ASSERT_EQ(lit[i * 4 + 0], 0);
        ASSERT_EQ(lit[i * 4 + 3], 200);
    }
    // A sun from straight ahead of the map lights it: 200 / 255 x k, capped at 1, x the scene colour.
    scene->sunDirection = {0.0f, 0.0f, 0.0f};
    scene->sceneColour[0] = 1.0f;
    FakeCodecs::install();
    sceneImageHooks.normalMapFromHeights = [](const uint8_t*, int32_t w, int32_t h) {
        auto* out = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
        for (int32_t i = 0; i < w * h; ++i) {
            out[i * 4] = out[i * 4 + 1] = 128;
            out[i * 4 + 2] = 255;
            out[i * 4 + 3] = 255;
        }
        return out;
    };
    sceneUploadBumpSlot(scene.get(), 3, heights.data(), 8, 8);
    EXPECT_EQ(texels(3 + SLOT_EMITTANCE)[0], 255);
}

TEST_F(SlotTest, ScriptPixelAccessUploadsAtTheEndOfTheFrame)
{
    sceneInstallTextureHooks();
    SceneContext* saved = currentScene;
    currentScene = scene.get();
    // The end-of-frame step reaches the test scene as a secondary scene on the current stores.
    static SceneContext* secondary;
    secondary = scene.get();
    sceneTextureHooks.secondaryScene = [](int32_t index, SecondaryTextureScene* out) {
        if (index != 0)
            return false;
        *out = SecondaryTextureScene{secondary, nullptr, nullptr, {0, 0}, 0};
        return true;
    };
    std::vector<uint8_t> pixels(4 * 2 * 4, 10);
    sceneSetTexturePixels(scene.get(), 7, pixels.data(), 4, 2);
    applyPendingTextureSlots();
    ASSERT_NE(texels(7), nullptr);
    EXPECT_EQ(texels(7)[0], 10);

    ScriptVariable pixel;
    initScriptVariable(&pixel);
    pixel.intInit = 7;
    int32_t poke[7] = {TEXTURE_PLANE_COLOUR, 1, 1, 2, 99, 0, 0};
    accessTexturePixels(&pixel, poke, TEXTURE_PIXEL_POKE);
    int32_t peek[7] = {TEXTURE_PLANE_COLOUR, 1, 1, 2, 0, 0, 0};
    EXPECT_EQ(accessTexturePixels(&pixel, peek, TEXTURE_PIXEL_PEEK), 99);
    EXPECT_EQ(texels(7)[(1 * 4 + 1) * 4 + 2], 10);  // not yet on the device
    EXPECT_EQ(scene->slotPendingRequests[7][0], 1);
    applyPendingTextureSlots();
    EXPECT_EQ(texels(7)[(1 * 4 + 1) * 4 + 2], 99);
    EXPECT_EQ(scene->slotPendingRequests[7][0], 0);
    // A slot out of use answers -1.
    pixel.intInit = 8;
    EXPECT_EQ(accessTexturePixels(&pixel, peek, TEXTURE_PIXEL_PEEK), -1);

    currentScene = saved;
    texturePixelHooks = {};
    sceneTextureHooks = {};
}

TEST_F(SlotTest, FreeingReleasesCopiesAndTextures)
{
    std::vector<uint8_t> pixels(4 * 4 * 4, 1);
    sceneSetTexturePixels(scene.get(), 9, pixels.data(), 4, 4);
    applyPendingTextureSlots();
    sceneMakeBumpPlaceholder(scene.get(), 9);
    ASSERT_NE(texels(9 + SLOT_BUMP_NORMALS), nullptr);
    scene->textureSwapMode = 1;  // pixels still go with a freed slot
    sceneFreeTextureSlot(scene.get(), 9);
    sceneFreeBumpSlot(scene.get(), 9);
    EXPECT_EQ(scene->textureSlots[9].pixels, nullptr);
    EXPECT_EQ(scene->bumpSlots[9].pixels, nullptr);
    EXPECT_EQ(texture(9), nullptr);
    EXPECT_EQ(texture(9 + SLOT_BUMP_NORMALS), nullptr);
    EXPECT_EQ(sceneCountLeadingTextureSlots(scene.get()), 0);
}

TEST_F(SlotTest, LoadCopiesReleasedBySwapMode)
{
    struct Case {
        int32_t swapMode;
        bool bumpStreamed, bumpJ2k;
        bool colourPixels, bumpPixels, bumpEncoded, bumpInUse;
    } cases[] = {
        {0, false, false, false, false, false, true},
        {1, false, false, true, true, false, true},
        {555, false, false, true, false, false, false},
        {0, true, true, false, false, true, true},   // a streamed bump keeps its copies
        {0, true, false, false, true, true, true},   // ... and its pixels without a JPEG 2000 copy
    };
    for (const Case& c : cases) {
        ScenePtr s = makeScene();
        s->textureSwapMode = c.swapMode;
        TextureSlot& colour = s->textureSlots[1];
        colour.inUse = 1;
        colour.pixels = static_cast<uint8_t*>(std::malloc(4));
        colour.encodedPng = static_cast<uint8_t*>(std::malloc(4));
        TextureSlot& bump = s->bumpSlots[1];
        bump.inUse = 1;
        bump.pixels = static_cast<uint8_t*>(std::malloc(4));
        bump.encodedPng = static_cast<uint8_t*>(std::malloc(4));
        if (c.bumpJ2k)
            bump.encodedJ2k = static_cast<uint8_t*>(std::malloc(4));
        bump.stateFlags = c.bumpStreamed ? 1 : 0;
        MeshObject* wet = new MeshObject;
        std::strcpy(wet->name, "LAKE_UNDERWATER");
        s->worldObjects[0] = wet;
        s->worldObjectsAltA[0] = new MeshObject;
        s->worldCount = 1;
        sceneReleaseLoadCopies(s.get());
        EXPECT_EQ(colour.pixels != nullptr, c.colourPixels) << c.swapMode;
        EXPECT_EQ(colour.encodedPng, nullptr);
        EXPECT_EQ(bump.pixels != nullptr, c.bumpPixels) << c.swapMode << c.bumpStreamed;
        EXPECT_EQ(bump.encodedPng != nullptr, c.bumpEncoded) << c.swapMode << c.bumpStreamed;
        EXPECT_EQ(bump.inUse != 0, c.bumpInUse);
        EXPECT_EQ(wet->underwater, 1);
        EXPECT_EQ(s->worldObjectsAltA[0], nullptr);
        s->textureSwapMode = 0;
        bump.inUse = 1;
    }
}

} // namespace
