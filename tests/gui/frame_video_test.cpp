#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/textures/texture_store.h"
#include "device_test_support.h"
#include "gui/images/frame_video.h"
#include "gui/images/quad_warp.h"
#include "j2k_fixtures.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"

namespace {

void appendLe32(Bytes& out, int32_t v)
{
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

// Header (5 bytes, then a frame count that says `stated`), then each block: length, data.
Bytes videoFile(const std::vector<Bytes>& blocks, int32_t stated = 77)
{
    Bytes out = {'V', 'I', 'D', 'E', 'O'};
    appendLe32(out, stated);
    for (const Bytes& b : blocks) {
        appendLe32(out, int32_t(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// An opaque w x h frame of smooth colour, encoded.
Bytes frameJp2(int32_t w, int32_t h, Bytes* pixels = nullptr)
{
    Bytes rgba = smoothPixels(w, h, 4);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (pixels != nullptr) *pixels = rgba;
    return encodeJp2(viewOf(rgba, w, h), 100);
}

TEST(FrameVideo, FramesAreTheWholeBlocks)
{
    const Bytes a = {1, 2, 3}, b = {4}, c(40, 9);
    struct Case {
        const char* what;
        Bytes file;
        int32_t frames;
    };
    Bytes truncated = videoFile({a, b, c});
    truncated.pop_back();
    Bytes negative = videoFile({a, b});
    appendLe32(negative, -5);
    negative.insert(negative.end(), {1, 2, 3, 4, 5, 6});
    Bytes tail = videoFile({a});
    tail.insert(tail.end(), {9, 9});  // a start without a whole length
    const Case cases[] = {
        {"three blocks, whatever bytes 5-8 say", videoFile({a, b, c}, -1), 3},
        {"a truncated last block", truncated, 2},
        {"a negative length ends the list", negative, 2},
        {"a piece of a length", tail, 1},
        {"header only", videoFile({}), 0},
        {"empty block", videoFile({Bytes{}}), 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(imgVideoCountFrames(k.file.data(), k.file.size()), k.frames) << k.what;
        for (int32_t n = 0; n <= k.frames; ++n)
            EXPECT_EQ(imgVideoFrameOffset(k.file.data(), k.file.size(), n) >= 0, n < k.frames) << k.what << " " << n;
    }
    const Bytes three = videoFile({a, b, c});
    EXPECT_EQ(imgVideoFrameOffset(three.data(), three.size(), 2), 9 + 7 + 5);
}

TEST(FrameVideo, SlotsLoadOnceAndAreChecked)
{
    const Bytes file = videoFile({frameJp2(4, 4)});
    EXPECT_FALSE(imgVideoLoadMemory(32, file.data(), file.size()));
    EXPECT_FALSE(imgVideoLoadMemory(-1, file.data(), file.size()));
    const Bytes none = videoFile({});
    EXPECT_FALSE(imgVideoLoadMemory(3, none.data(), none.size()));
    ASSERT_TRUE(imgVideoLoadMemory(3, file.data(), file.size()));
    EXPECT_EQ(videoSlots[3].frameCount.load(), 1);
    EXPECT_FALSE(imgVideoLoadMemory(3, file.data(), file.size())) << "a slot holding a video";
    imgVideoFree(3);
    EXPECT_EQ(videoSlots[3].frameCount.load(), 0);
    EXPECT_EQ(videoSlots[3].bytes, nullptr);
    EXPECT_TRUE(imgVideoLoadMemory(3, file.data(), file.size()));
    imgVideoFree(3);
    imgVideoFree(32);  // refused, nothing happens
}

TEST(FrameVideo, ResampleFollowsTheTable)
{
    lerpProductTableFill();
    EXPECT_EQ(lerpProductTable[127][200], 99);
    // 2 x 1 to 2 x 1: sx steps by 0.5, so column 1 blends with weight int(0.5 x 255) = 127, rounding
    // toward the left pixel: 0 + (200 x 127) >> 8 = 99 and 200 - 99 = 101.
    Bytes two = {0, 200, 100, 255, 200, 0, 100, 255};
    uint8_t* out = imgResampleFrame(viewOf(two, 2, 1), 2, 1);
    ASSERT_NE(out, nullptr);
    const uint8_t expected[8] = {0, 200, 100, 255, 99, 101, 100, 255};
    EXPECT_EQ(0, std::memcmp(out, expected, 8));
    std::free(out);
    // 3 x 3 to 2 x 2: steps of 1, so the corners (0, 0), (1, 0), (0, 1), (1, 1) exactly.
    Bytes nine(36);
    for (size_t i = 0; i < 36; ++i) nine[i] = uint8_t(i * 7);
    out = imgResampleFrame(viewOf(nine, 3, 3), 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(0, std::memcmp(out + (y * 2 + x) * 4, &nine[size_t(y * 3 + x) * 4], 4)) << x << "," << y;
    std::free(out);
    // Up: 2 x 2 to 4 x 4 steps by 0.25: (1, 1) blends all four with 63 and 63.
    Bytes four = {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0};
    out = imgResampleFrame(viewOf(four, 2, 2), 4, 4);
    const uint8_t* p = out + (1 * 4 + 1) * 4;
    EXPECT_EQ(p[0], (255 * 63) >> 8);  // left 0, right 0 + 62: then 62 x 63 >> 8
    std::free(out);
    // A grey or empty frame, or a zero size, gives nothing.
    EXPECT_EQ(imgResampleFrame(viewOf(four, 2, 2, true), 4, 4), nullptr);
    EXPECT_EQ(imgResampleFrame(ImageRecord{}, 4, 4), nullptr);
    EXPECT_EQ(imgResampleFrame(viewOf(four, 2, 2), 0, 4), nullptr);
}

// A w x h image whose column x carries x in each byte (mod 256, alpha offset).
Bytes columns(int32_t w, int32_t h)
{
    Bytes px(size_t(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) px[(size_t(y) * w + x) * 4 + k] = uint8_t((x * (k + 1) + 3 * y) % 251);
    return px;
}

TEST(SeamBlend, ColourBandOfAThousandWideFrame)
{
    const Bytes before = columns(1000, 3);
    Bytes px = before;
    imgSeamBlendRgb(px.data(), 1000, 3, 1, 0);
    auto column = [&](const Bytes& b, int x, int y) { return std::vector<uint8_t>(&b[(y * 1000 + x) * 4], &b[(y * 1000 + x) * 4 + 4]); };
    int changed = 0;
    for (int x = 0; x < 1000; ++x) changed += column(px, x, 1) != column(before, x, 1);
    // 1000 / (6 - 1) = 200 columns, weights falling from 255 to 0 (column 199 keeps itself).
    EXPECT_GE(changed, 190);
    for (int x = 199; x < 1000; ++x) EXPECT_EQ(column(px, x, 1), column(before, x, 1)) << x;
    for (int y = 0; y < 3; ++y) EXPECT_EQ(column(px, 0, y), column(px, 999, y)) << y;
}

TEST(SeamBlend, BandAndDivisorLimits)
{
    struct Case {
        const char* what;
        int32_t w, h, flagX, flagY;
        bool changes;
    };
    const Case cases[] = {
        {"band 1 blends its edge with 255", 8, 2, 1, 0, true},
        {"rows: 1000 / 5 = 200 of 300", 1000, 300, 0, 1, true},
        {"7,000 wide: the divisor is below 0", 7000, 2, 1, 1, false},
        {"no flag", 40, 40, 0, 0, false},
    };
    for (const Case& c : cases) {
        const Bytes before = columns(c.w, c.h);
        Bytes px = before;
        imgSeamBlendRgb(px.data(), c.w, c.h, c.flagX, c.flagY);
        EXPECT_EQ(px != before, c.changes) << c.what;
        if (c.w == 8) {
            EXPECT_EQ(0, std::memcmp(&px[0], &before[7 * 4], 4)) << "column 0 becomes column 7";
            EXPECT_EQ(0, std::memcmp(&px[4], &before[4], 4 * 7));
        }
        if (c.h == 300) {
            // Row 0 becomes row 299 (whose partner weight is 0).
            EXPECT_EQ(0, std::memcmp(&px[0], &before[size_t(299) * 1000 * 4], 1000 * 4));
            EXPECT_EQ(0, std::memcmp(&px[size_t(200) * 4000], &before[size_t(200) * 4000], 100 * 4000));
        }
        Bytes normals = before;
        imgSeamBlendNormals(normals.data(), c.w, c.h, c.flagX, c.flagY);
        for (size_t i = 3; i < normals.size(); i += 4) ASSERT_EQ(normals[i], before[i]) << c.what;
    }
}

TEST(SeamBlend, NormalPixels)
{
    // Weight 255: byte 0 reaches the partner (the jitter is clamped at t = 1), the 16-bit value too.
    const uint8_t a[3] = {20, 100, 40}, p[3] = {230, 50, 200};
    uint8_t out[3];
    seamBlendNormalPixel(a, p, 255, out);
    EXPECT_NEAR(out[0], 230, 1);
    EXPECT_EQ(out[2], 200);
    EXPECT_NEAR(out[1], 50, 1);
    // Weight 0 keeps the 16-bit value; byte 0 moves by the jitter alone (t below 0.005).
    seamBlendNormalPixel(a, p, 0, out);
    EXPECT_NEAR(out[0], 20, 1);
    EXPECT_EQ(out[2], 40);
    EXPECT_NEAR(out[1], 100, 1);
    // Full values stay bytes.
    const uint8_t top[3] = {255, 255, 255};
    seamBlendNormalPixel(top, top, 128, out);
    EXPECT_EQ(out[2], 255);
    // A 100-wide normal frame: the first column takes its partner's 16-bit value.
    Bytes px = columns(100, 2);
    const Bytes before = px;
    imgSeamBlendNormals(px.data(), 100, 2, 1, 0);
    const int v0 = px[2] * 255 + px[1], v99 = before[99 * 4 + 2] * 255 + before[99 * 4 + 1];
    EXPECT_NEAR(v0, v99, 2);
}

// dest filled with one value.
Bytes canvas(int32_t w, int32_t h, uint8_t value) { return Bytes(size_t(w) * h * 4, value); }

TEST(QuadWarp, SpansAndClipping)
{
    lerpProductTableFill();
    Bytes white(2 * 2 * 4, 255);
    const ImageRecord solid = viewOf(white, 2, 2);
    // Four corners on one row: no edge covers a row.
    Bytes dest = canvas(8, 8, 7);
    imgWarpToQuad(1, 3, 6, 3, 7, 3, 0, 3, dest.data(), 8, 8, solid, false);
    EXPECT_EQ(dest, canvas(8, 8, 7));

    // Axis-aligned (2, 2)-(6, 6): rows 2..5 (the lower end's row left out), columns 2..5; opaque
    // white gives (255 x 255) >> 8 = 254 in all four bytes.
    dest = canvas(8, 8, 0);
    imgWarpToQuad(2, 2, 6, 2, 6, 6, 2, 6, dest.data(), 8, 8, solid, false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(dest[(y * 8 + x) * 4 + k], inside ? 254 : 0) << x << "," << y;
        }

    // Partly left of the texture: (-4, 0)-(4, 4) over a 9-wide source whose column c is 20 c. u runs
    // 0..8 over x -4..4 in steps of 1024, so x = 0 starts at source column 4 (fraction 0).
    Bytes ramp(9 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int c = 0; c < 9; ++c) {
            uint8_t* q = &ramp[size_t(y * 9 + c) * 4];
            q[0] = q[1] = q[2] = uint8_t(20 * c);
            q[3] = 255;
        }
    dest = canvas(8, 4, 0);
    imgWarpToQuad(-4, 0, 4, 0, 4, 4, -4, 4, dest.data(), 8, 4, viewOf(ramp, 9, 2), false);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest[size_t(x) * 4], (255 * 20 * (x + 4)) >> 8) << x;
    EXPECT_EQ(dest[4 * 4], 0) << "x = maxX is not drawn";
}

TEST(QuadWarp, DarkFlag)
{
    Bytes black = {0, 0, 0, 255}, white = {255, 255, 255, 255};
    Bytes dest = canvas(4, 4, 255);
    imgWarpToQuad(0, 0, 4, 0, 4, 4, 0, 4, dest.data(), 4, 4, viewOf(black, 1, 1), true);
    // S = 0: each byte d becomes (255 x d) >> 8.
    EXPECT_EQ(dest[0], 254);
    EXPECT_EQ(dest[3], 254);
    dest = canvas(4, 4, 100);
    imgWarpToQuad(0, 0, 4, 0, 4, 4, 0, 4, dest.data(), 4, 4, viewOf(white, 1, 1), true);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(dest[size_t(k)], 254);
}

TEST(QuadWarp, FarCornersAndBadSources)
{
    Bytes white(4, 255);
    Bytes dest = canvas(16, 16, 0);
    imgWarpToQuad(-1000000, -1000000, 1000000, -1000000, 1000000, 1000000, -1000000, 1000000, dest.data(), 16, 16,
                  viewOf(white, 1, 1), false);
    EXPECT_EQ(dest[0], 254);
    EXPECT_EQ(dest[(15 * 16 + 14) * 4], 254);
    EXPECT_EQ(dest[(15 * 16 + 15) * 4], 0) << "the right clip at W - 1";
    dest = canvas(16, 16, 0);
    imgWarpToQuad(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, dest.data(),
                  16, 16, viewOf(white, 1, 1), false);
    Bytes grey(4, 9);
    imgWarpToQuad(0, 0, 4, 0, 4, 4, 0, 4, dest.data(), 16, 16, viewOf(grey, 2, 2, true), false);
    imgWarpToQuad(0, 0, 4, 0, 4, 4, 0, 4, dest.data(), 16, 16, ImageRecord{}, false);
}

// Workers on a scene of the recording device, with the main scene's upload.
class FrameWorkers : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = sceneConstruct(sceneAllocate());
        scene->device = dev.get();
    }
    void TearDown() override
    {
        imgVideoFreeAll();
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        RecordedDevice::TearDown();
    }
    void sizeSlot(int32_t i, int32_t w, int32_t h)
    {
        TextureSlot& t = scene->textureSlots[i];
        t.inUse = 1;
        t.width = w;
        t.height = h;
    }
    VideoFrameJob job(int32_t video, int32_t frame, int32_t slot)
    {
        VideoFrameJob j{};
        j.filterKind = slot;
        j.video = video;
        j.frame = frame;
        j.slot = slot;
        j.scene = scene;
        EXPECT_TRUE(imgVideoFrameBlock(video, frame, &j.block, &j.blockAvailable));
        j.generation = imgVideoCacheGeneration(video);
        return j;
    }
    SceneContext* scene = nullptr;
};

TEST_F(FrameWorkers, TwoTargetSizesFlushTheCacheAtEachSwitch)
{
    Bytes frame0;
    const Bytes file = videoFile({frameJp2(8, 8, &frame0), frameJp2(8, 8)});
    ASSERT_TRUE(imgVideoLoadMemory(0, file.data(), file.size()));
    sizeSlot(1, 4, 4);
    sizeSlot(2, 6, 6);
    const int32_t sizes[][2] = {{4, 4}, {6, 6}, {4, 4}, {6, 6}};
    uint32_t generation = imgVideoCacheGeneration(0);
    for (int round = 0; round < 4; ++round) {
        const int32_t slot = round % 2 == 0 ? 1 : 2;
        const int32_t w = sizes[round][0], h = sizes[round][1];
        ImageRecord got;
        // A key of another size flushes; the frame comes decoded at the video's own size.
        EXPECT_FALSE(imgGetVideoFrame(0, 0, w, h, &got));
        EXPECT_EQ(got.width, 8);
        std::free(got.pixels);
        EXPECT_EQ(videoFrameCaches[0].keyWidth, w);
        EXPECT_NE(imgVideoCacheGeneration(0), generation);
        generation = imgVideoCacheGeneration(0);
        for (int32_t n = 0; n < 2; ++n) ASSERT_TRUE(imgStartFrameWorker(imgResampleFrameThread, job(0, n, slot)));
        ASSERT_TRUE(imgWaitFrameWorkers(5000));
        // Both frames are cached at the slot's size, the slot holds one of them and asks for an upload.
        for (int32_t n = 0; n < 2; ++n) {
            EXPECT_TRUE(imgGetVideoFrame(0, n, w, h, &got)) << round << " " << n;
            EXPECT_EQ(got.pixels, videoFrameCaches[0].frames[n]);
        }
        EXPECT_EQ(scene->slotPendingRequests[slot][0], 1);
        ASSERT_NE(scene->textureSlots[slot].pixels, nullptr);
        scene->slotPendingRequests[slot][0] = 0;
    }
    // The cached frame is the resample of the decoded frame.
    ImageRecord decoded;
    imgDecodeJ2kBlock(job(0, 0, 2).block, job(0, 0, 2).blockAvailable, &decoded, 0);
    uint8_t* expected = imgResampleFrame(decoded, 6, 6);
    EXPECT_EQ(0, std::memcmp(expected, videoFrameCaches[0].frames[0], 6 * 6 * 4));
    std::free(expected);
    std::free(decoded.pixels);
}

TEST_F(FrameWorkers, PrecalcStoresTheOwnSizeWithTheSeamBlend)
{
    Bytes pixels;
    const Bytes file = videoFile({frameJp2(12, 6, &pixels)});
    ASSERT_TRUE(imgVideoLoadMemory(1, file.data(), file.size()));
    imgVideoCacheFlush(1, 12, 6);
    VideoFrameJob j = job(1, 0, -1);
    j.filterKind = -1;
    j.bandX = 1;
    ASSERT_TRUE(imgStartFrameWorker(imgPrecalcFrameThread, j));
    ASSERT_TRUE(imgWaitFrameWorkers(5000));
    const uint8_t* f = videoFrameCaches[1].frames[0];
    ASSERT_NE(f, nullptr);
    for (int y = 0; y < 6; ++y) EXPECT_EQ(0, std::memcmp(f + y * 48, f + y * 48 + 11 * 4, 4)) << y;
}

TEST_F(FrameWorkers, LimitsAsATable)
{
    // Frame 3,000 of a video of 3,001 frames: decoded on each request, never stored.
    const Bytes one = frameJp2(4, 4);
    const Bytes file = videoFile(std::vector<Bytes>(3001, one));
    ASSERT_TRUE(imgVideoLoadMemory(2, file.data(), file.size()));
    imgVideoCacheFlush(2, 4, 4);
    for (int k = 0; k < 2; ++k) {
        ImageRecord got;
        EXPECT_FALSE(imgGetVideoFrame(2, 3000, 4, 4, &got));
        EXPECT_EQ(got.width, 4);
        std::free(got.pixels);
    }
    auto* px = static_cast<uint8_t*>(std::malloc(64));
    EXPECT_FALSE(imgVideoCacheStore(2, 3000, 4, 4, imgVideoCacheGeneration(2), px));
    EXPECT_FALSE(imgVideoCacheStore(2, 5, 4, 4, imgVideoCacheGeneration(2) + 1, px)) << "an older generation";
    EXPECT_FALSE(imgVideoCacheStore(2, 5, 8, 4, imgVideoCacheGeneration(2), px)) << "another size";
    EXPECT_TRUE(imgVideoCacheStore(2, 5, 4, 4, imgVideoCacheGeneration(2), px));
    // A precalculation request for frame 3,000 runs and keeps nothing.
    VideoFrameJob j = job(2, 3000, -1);
    ASSERT_TRUE(imgStartFrameWorker(imgPrecalcFrameThread, j));
    ASSERT_TRUE(imgWaitFrameWorkers(5000));
    // Out-of-range video, slot and worker numbers: refused, or nothing written.
    j.video = 32;
    EXPECT_FALSE(imgStartFrameWorker(imgPrecalcFrameThread, j));
    j = job(2, 0, -1);
    j.slot = 448;
    EXPECT_FALSE(imgStartFrameWorker(imgResampleFrameThread, j));
    VideoFrameJob* direct = new VideoFrameJob(job(2, 0, 3));
    direct->worker = 128;
    imgResampleFrameThread(direct);
    VideoFrameJob none{};
    none.video = 40;
    none.worker = -3;
    imgPrecalcFrameThread(new VideoFrameJob(none));
    EXPECT_FALSE(imgVideoFrameBlock(2, 3001, &j.block, &j.blockAvailable));
    // A frame that is no image leaves the slot as it was.
    const Bytes junk = videoFile({Bytes(30, 1)});
    ASSERT_TRUE(imgVideoLoadMemory(4, junk.data(), junk.size()));
    sizeSlot(9, 4, 4);
    ASSERT_TRUE(imgStartFrameWorker(imgResampleFrameThread, job(4, 0, 9)));
    ASSERT_TRUE(imgWaitFrameWorkers(5000));
    EXPECT_EQ(scene->textureSlots[9].pixels, nullptr);
    EXPECT_EQ(scene->slotPendingRequests[9][0], 0);
}

TEST_F(FrameWorkers, ManyRequestsInFlightThenAFree)
{
    const Bytes file = videoFile(std::vector<Bytes>(6, frameJp2(16, 16)));
    ASSERT_TRUE(imgVideoLoadMemory(5, file.data(), file.size()));
    sizeSlot(3, 8, 8);
    imgVideoCacheFlush(5, 8, 8);
    for (int32_t k = 0; k < 160; ++k) {
        VideoFrameJob j = job(5, k % 6, 3);
        if (k % 3 == 0) {
            j.slot = -1;
            j.filterKind = -2;
            j.bandY = 1;
            ASSERT_TRUE(imgStartFrameWorker(imgPrecalcFrameThread, j));
        } else {
            ASSERT_TRUE(imgStartFrameWorker(imgResampleFrameThread, j));
        }
    }
    imgVideoFree(5);
    EXPECT_TRUE(imgWaitFrameWorkers(0));
    EXPECT_EQ(videoFrameCaches[5].keyWidth, -1);
    for (uint8_t* f : videoFrameCaches[5].frames) ASSERT_EQ(f, nullptr);
}

TEST_F(FrameWorkers, UploadMakesTheSlotTexture)
{
    RenderDevice* savedDevice = mainScene.device;
    const TextureSlot savedSlot = mainScene.textureSlots[6];
    mainScene.device = dev.get();
    Bytes px = columns(4, 2);
    TextureSlot& t = mainScene.textureSlots[6];
    t.inUse = 1;
    t.width = 4;
    t.height = 2;
    t.pixels = px.data();
    t.remapMode = 0;
    auto texels = [&](int32_t n) {
        const DeviceTexture* d = devTextureGet(*dev->currentStore, n);
        return d != nullptr ? d->pixels.get() : nullptr;
    };
    imgUploadFrameTexture(6);
    ASSERT_NE(texels(6), nullptr);
    EXPECT_EQ(0, std::memcmp(texels(6), px.data(), px.size()));
    EXPECT_EQ(texels(6 + SLOT_COMPANION), nullptr);
    // With the mipmap switch the slot is refreshed whole, companion included.
    px[0] = 99;
    videoMipmapSwitch = 1;
    imgUploadFrameTexture(6);
    videoMipmapSwitch = 0;
    EXPECT_EQ(texels(6)[0], 99);
    EXPECT_EQ(texels(6 + SLOT_COMPANION), texels(6));
    imgUploadFrameTexture(448);
    mainScene.textureSlots[6] = savedSlot;
    mainScene.device = savedDevice;
}

}  // namespace
