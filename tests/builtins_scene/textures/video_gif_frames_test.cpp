// The video and GIF frame built-ins on the recording device: frame numbers and their wraps, loads
// from embedded files and the data folder, the cache's hits, misses and re-keys, the workers a miss
// starts, blends, warps and precalculation; GIF frames fitted, made grey, warped and timed.

#include "../scene_test_support.h"

#include "../../gui/gif_fixtures.h"
#include "builtins/scene/textures/frame_rows.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/texture_scene.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "gui/images/frame_video.h"
#include "gui/images/gif_codec.h"
#include "gui/images/j2k_codec.h"
#include "player/data_folders.h"
#include "render/drawing/draw_device.h"
#include "scene/pack/embedded_files.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using Args = BuiltinArgs;

// Writes the low byte first, so 258 becomes 2, 1, 0, 0. Going through uint32_t keeps the shifts
// well defined for negative values too.
void appendLe32(Bytes& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

// w x h RGBA of pixel(x, y) encoded without loss as one block.
Bytes frameBlock(int32_t w, int32_t h, const std::function<void(int32_t, int32_t, uint8_t*)>& pixel) {
    // One RGBA quadruple per pixel, row by row without padding. The callback gets a pointer to the
    // first of its four bytes and should set the fourth as well, since the buffer starts zeroed
    // and would otherwise encode as transparent.
    Bytes rgba(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) pixel(x, y, &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    ImageRecord r;
    // The record only borrows the vector's memory, so rgba has to stay alive and unresized until
    // j2kEncode returns.
    r.pixels = rgba.data();
    r.width = w;
    r.height = h;
    r.hasAlpha = 1;
    Bytes out;
    j2kEncode(r, 100, out);
    return out;
}

// An opaque 8 x 8 block of a single grey. A flat colour survives resampling to another slot size,
// so a test can identify the frame from one pixel wherever it samples.
Bytes solidBlock(uint8_t v) {
    return frameBlock(8, 8, [v](int32_t, int32_t, uint8_t* p) { p[0] = p[1] = p[2] = v, p[3] = 255; });
}

// Lays out the five tag bytes, a zero word, then a length word and data for each block. The first
// length word therefore sits at byte 9 and the first block's data at byte 13.
Bytes videoFile(const std::vector<Bytes>& blocks) {
    Bytes out = {'V', 'I', 'D', 'E', 'O'};
    appendLe32(out, 0);
    for (const Bytes& b : blocks) {
        appendLe32(out, int32_t(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// Frame i of the ten-frame video is grey 10 + 20 i.
uint8_t greyOf(int32_t i) { return uint8_t(10 + 20 * i); }
// The greys run from 10 to 190 in steps of 20, so a check with a tolerance of 1 cannot mistake one
// frame for another.
Bytes tenFrames() {
    std::vector<Bytes> blocks;
    for (int32_t i = 0; i < 10; ++i) blocks.push_back(solidBlock(greyOf(i)));
    return videoFile(blocks);
}

// callInt is given the whole declaration to name the row it calls, so these strings must match the
// registered text exactly, spacing and parameter names included.
const char* LOAD_VIDEO = "int loadVideo(int nv,char *fname)";
const char* FRAME_VIDEO = "int frameVideo(int nv,int ntex,int n)";
const char* FRAME_DIRECT = "int frameVideoDirect(int nv,int ntex,int n)";
const char* INTERPOLATE = "int frameVideoDirectInterpolate(int nv,int ntex,float time)";
const char* INTERPOLATE_8X16Y = "int frameVideoDirectInterpolate8x16y(int nv,int ntex,float time)";
const char* VIDEO_MAP = "int frameVideoMap(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4)";
const char* VIDEO_MAP_FLOATS = "int frameVideoMapFloats(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4)";
const char* PRECALC = "int frameVideoPrecalc(int nv,int flags)";
const char* FREE_VIDEO = "int freeVideo(int nv)";
const char* LOAD_GIF = "int loadGIF(int nv,char *fname)";
const char* NUMFRAME_GIF = "int numframeGIF(int nv,float time)";
const char* FRAME_GIF = "int frameGIF(int nv,int ntex,int n)";
const char* FRAME_GIF_ALPHA = "int frameGIFAlpha(int nv,int ntex,int n,float alpha)";
const char* FRAME_GIF_MAP = "int frameGIFMap(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4,int dark)";
const char* FRAME_CLEAR = "int frameClear(int ntex)";

// mainScene, the data folders and the frame caches are globals that outlive a test. SetUp and
// TearDown therefore bracket each test with a new recording device and hand back emptied slots.
class VideoGifFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording creator has to be in place before the device is created, so that the
        // creation goes through it and into the log.
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        ASSERT_EQ(devCreateOrResize(*dev, 64, 64), 1);
        mainScene.device = dev.get();
        drawDeviceUse(dev.get());
        currentScene = &mainScene;
        textureBuiltinsRunStartReset();
        // Saved because dataFolderWith overwrites the global folder path; TearDown puts this copy
        // back.
        keptFolders = dataFolders;
    }
    void TearDown() override {
        // Frame workers deliver into the slots' pixels, so the frame rows are released while those
        // buffers and the device still exist.
        frameRowsRelease();
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            // Bump slots are freed along with texture slots because frameGIFBump allocates pixels
            // for a slot that has none. Freeing null is harmless, so untouched slots need no test.
            for (TextureSlot* s : {&mainScene.textureSlots[i], &mainScene.bumpSlots[i]}) {
                std::free(s->pixels);
                s->pixels = nullptr;
                s->inUse = 0;
                // Sizes are reset even where no pixels were set, since a test may give a slot a
                // size and nothing else, as RowsRefuseFreeVideosAndUnusableSlots does with slot 5.
                s->width = s->height = 0;
            }
            mainScene.slotPendingRequests[i][0] = mainScene.slotPendingRequests[i][1] = 0;
        }
        sceneClearEmbeddedFiles(mainScene.embeddedFiles);
        dataFolders = keptFolders;
        // Both references to the device are dropped before it is destroyed, so neither the scene
        // nor the drawing code keeps a dangling pointer.
        mainScene.device = nullptr;
        drawDeviceUse(nullptr);
        dev.reset();
        useRealCreator();
        // The path is empty unless dataFolderWith ran, and the check keeps remove_all from being
        // called with an empty path.
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    // Texture slot nt of w x h in use with zeroed pixels and its device texture.
    void useSlot(int32_t nt, int32_t w, int32_t h) {
        TextureSlot& slot = mainScene.textureSlots[nt];
        // Releases an earlier buffer so that a slot can be set up again in the same test. The new
        // one comes from calloc to match the std::free here and in TearDown.
        std::free(slot.pixels);
        slot.inUse = 1;
        slot.width = w;
        slot.height = h;
        slot.pixels = static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h) * 4, 1));
        devTextureSet(*dev, nt, w, h, slot.pixels, w, h, 1);
    }
    void embed(const char* name, const Bytes& bytes) {
        sceneAddEmbeddedFile(&mainScene, name, bytes.data(), int32_t(bytes.size()));
    }
    // Serves videos and GIFs alike, as both load rows take a slot number and a file name. The
    // result is the frame count, or -1 when the load is refused.
    int32_t load(const char* row, int32_t nv, const char* name) {
        std::string text = name;
        // The length passed counts the terminating zero, hence size() + 1.
        return callInt(row, Args().i(0, nv).text(1, text.data(), int32_t(text.size() + 1)));
    }
    // Value k becomes argument k, so this suits rows whose leading arguments are integers; floats
    // and corners are added with f and vec.
    static Args ints(std::initializer_list<int32_t> values) {
        Args a;
        int k = 0;
        for (int32_t v : values) a.i(k++, v);
        return a;
    }
    // Rows are as wide as the slot, without padding: in a 16-wide slot pixel (8, 8) starts at byte
    // (8 * 16 + 8) * 4 = 544. The pointer goes stale once the slot's pixels are reallocated.
    const uint8_t* pixel(int32_t nt, int32_t x, int32_t y) {
        const TextureSlot& s = mainScene.textureSlots[nt];
        return s.pixels + (size_t(y) * size_t(s.width) + size_t(x)) * 4;
    }
    // Index 0 is the request of the texture slot and 1 that of the bump slot with the same number.
    // It returns a reference so that a test can clear the flag and then see whether the next call
    // raises it again.
    int32_t& request(int32_t nt, int32_t which = 0) { return mainScene.slotPendingRequests[nt][which]; }
    // Corner storage for four pixel arguments from index 3.
    Args withCorners(Args a, const float corners[8]) {
        // The size is taken from cornerStore because the array parameter is really a pointer. The
        // arguments point into this member, which outlives the call, but a second withCorners
        // overwrites the corners of the first.
        std::memcpy(cornerStore, corners, sizeof cornerStore);
        for (int k = 0; k < 4; ++k) a.vec(3 + k, cornerStore + 2 * k);
        return a;
    }
    std::string dataFolderWith(const char* name, const Bytes& bytes) {
        // The process id keeps test processes running side by side out of each other's folder.
        // Storing the path in the member is what makes TearDown delete it.
        folder = std::filesystem::temp_directory_path() / ("frames_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::FILE* f = std::fopen((folder / name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // The folder setting is written with a trailing slash, which path::c_str() does not
        // supply.
        std::snprintf(dataFolders.dataFolder, sizeof dataFolders.dataFolder, "%s/", folder.c_str());
        return folder.string();
    }

    // Declared before dev, so it is destroyed after it: the recording creator holds this object's
    // address while the device lives.
    D3D11CallLog log;
    std::unique_ptr<RenderDevice> dev;
    DataFolders keptFolders;
    std::filesystem::path folder;
    float cornerStore[8] = {};
};

TEST_F(VideoGifFrames, EveryRowIsRegistered) {
    int32_t rows = 0;
    for (const BuiltinRowList& list : {videoFrameBuiltinRows(), gifFrameBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) expectRowsRegistered(list.intRows[i].declaration);
        rows += list.intCount;
    }
    // The loop checks the rows that are listed; the fixed total also catches a row that was
    // dropped from a list or added to it.
    EXPECT_EQ(rows, 12 + 12);
}

TEST_F(VideoGifFrames, LoadVideoPrefersTheEmbeddedFileThenTheDataFolder) {
    // The two files share a name but differ in length, so the returned count tells which one was
    // read: 10 for the embedded file, 2 for the one on disk.
    dataFolderWith("clip.vid", videoFile({solidBlock(50), solidBlock(60)}));
    embed("clip.vid", tenFrames());
    EXPECT_EQ(load(LOAD_VIDEO, 0, "clip.vid"), 10);
    EXPECT_EQ(load(LOAD_VIDEO, 0, "clip.vid"), -1);  // slot taken
    EXPECT_EQ(callInt("int nbFramesVideo(int nv)", ints({0})), 10);
    // With the embedded copy gone, the same name has to fall through to the data folder.
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    EXPECT_EQ(load(LOAD_VIDEO, 1, "clip.vid"), 2);
    // Refused, the slot staying free: slot 32, no such file, a 10-byte file (a cut length word).
    EXPECT_EQ(load(LOAD_VIDEO, 32, "clip.vid"), -1);
    EXPECT_EQ(load(LOAD_VIDEO, 2, "missing.vid"), -1);
    embed("short.vid", Bytes{'V', 'I', 'D', 'E', 'O', 1, 0, 0, 0, 1});
    EXPECT_EQ(load(LOAD_VIDEO, 2, "short.vid"), -1);
    // A count of 0 shows that neither refused load left anything behind in slot 2.
    EXPECT_EQ(callInt("int nbFramesVideo(int nv)", ints({2})), 0);
    EXPECT_EQ(callInt(FREE_VIDEO, ints({0})), 0);
    EXPECT_EQ(callInt("int nbFramesVideo(int nv)", ints({0})), 0);
    // Slot 1 still holds the two-frame video here, so the count of 0 that follows comes from this
    // call.
    EXPECT_EQ(callInt("int freeAllVideos()"), 0);
    EXPECT_EQ(callInt("int nbFramesVideo(int nv)", ints({1})), 0);
}

TEST_F(VideoGifFrames, RowsRefuseFreeVideosAndUnusableSlots) {
    embed("ten.vid", tenFrames());
    useSlot(3, 16, 16);
    // Slot 5 gets a size only: it is not marked in use and has no pixels, so a row that looked at
    // the size alone would wrongly accept it.
    mainScene.textureSlots[5].width = mainScene.textureSlots[5].height = 16;  // no device texture
    EXPECT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 0})), -1);  // no video yet
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    for (const char* row : {FRAME_VIDEO, FRAME_DIRECT}) {
        // Texture slot 448 is out of range, slot 5 is unusable and video 32 is out of range. The
        // other arguments are valid in each call, so every refusal has a single cause.
        EXPECT_EQ(callInt(row, ints({0, 448, 0})), -1) << row;
        EXPECT_EQ(callInt(row, ints({0, 5, 0})), -1) << row;
        EXPECT_EQ(callInt(row, ints({32, 3, 0})), -1) << row;
    }
    // NaN gives no frame number to blend from, so it must be refused before it is converted to an
    // integer.
    EXPECT_EQ(callInt(INTERPOLATE, Args().i(0, 0).i(1, 3).f(2, std::nanf(""))), -1);
    EXPECT_EQ(callInt(PRECALC, ints({4, 0})), -1);
    EXPECT_EQ(callInt(FRAME_CLEAR, ints({5})), -1);
}

TEST_F(VideoGifFrames, FrameNumbersWrap) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    struct Case {
        int32_t n, wrapped, mapped;
    };
    // frameVideo wraps both ways while the map row turns negatives into 0. For -1001 the remainder
    // is -1 and adding 10 gives 9; for INT_MIN it is -8, giving 2. For -20 the remainder is
    // already 0, so adding 10 without reducing again would give the nonexistent frame 10.
    const Case cases[] = {{-1, 9, 0}, {25, 5, 5}, {5, 5, 5}, {-1001, 9, 0}, {INT_MIN, 2, 0}, {-20, 0, 0}};
    // These corners cover the whole 16 x 16 slot, so the centre pixel shows the mapped frame
    // instead of what frameVideo left there.
    const float whole[8] = {0, 0, 16, 0, 16, 16, 0, 16};
    for (const Case& c : cases) {
        ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, c.n})), 0);
        // Later misses are filled in by a worker, so the pixels may be read only after this wait.
        // The map row below is checked without one, as it draws before it returns.
        ASSERT_TRUE(imgWaitFrameWorkers(5000));
        EXPECT_NEAR(pixel(3, 8, 8)[0], greyOf(c.wrapped), 1) << c.n;
        ASSERT_EQ(callInt(VIDEO_MAP, withCorners(ints({0, 3, c.n}), whole)), 0);
        EXPECT_NEAR(pixel(3, 8, 8)[0], greyOf(c.mapped), 1) << c.n;
    }
}

TEST_F(VideoGifFrames, FirstFrameShowsAtOnceLaterMissesGoToOneWorker) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    // The counter is a running total, so the test compares differences from this value, not
    // absolute numbers.
    const int64_t started = videoFrameWorkersStarted;
    ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 4})), 0);
    EXPECT_EQ(videoFrameWorkersStarted, started);  // decoded on the calling thread
    // The far corner is sampled to show that the 8 x 8 frame was stretched over the full 16 x 16
    // slot.
    EXPECT_NEAR(pixel(3, 15, 15)[0], greyOf(4), 1);
    EXPECT_EQ(request(3), 1);
    request(3) = 0;

    // 128 asks for one uncached frame: one worker, whose result comes through the request.
    for (int32_t i = 0; i < 128; ++i) ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 7})), 0);
    ASSERT_TRUE(imgWaitFrameWorkers(5000));
    EXPECT_EQ(videoFrameWorkersStarted, started + 1);
    EXPECT_NEAR(pixel(3, 0, 0)[0], greyOf(7), 1);
    EXPECT_EQ(request(3), 1);

    // A hit copies the cached frame and raises the request without a worker.
    request(3) = 0;
    // Frame 7 is wiped first, so grey 90 for frame 4 can only have come from this call's copy.
    std::memset(mainScene.textureSlots[3].pixels, 0, 16 * 16 * 4);
    ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 4})), 0);
    EXPECT_EQ(videoFrameWorkersStarted, started + 1);
    EXPECT_NEAR(pixel(3, 9, 2)[0], greyOf(4), 1);
    EXPECT_EQ(request(3), 1);
}

TEST_F(VideoGifFrames, AnotherSlotSizeFlushesTheCache) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    useSlot(4, 8, 4);
    // A reference, so the checks below see the cache as it is after each call. Its frames all have
    // one size, the keyWidth and keyHeight of the slot they were made for.
    const VideoFrameCache& cache = videoFrameCaches[0];
    ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 1})), 0);
    EXPECT_NE(cache.frames[1], nullptr);
    // Two slots of different sizes take turns on one video. Each switch has to drop the frame made
    // for the other size, and the second round shows that a flushed frame can be cached again.
    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 4, 2})), 0);
        ASSERT_TRUE(imgWaitFrameWorkers(5000));
        EXPECT_EQ(cache.keyWidth, 8);
        EXPECT_EQ(cache.keyHeight, 4);
        EXPECT_EQ(cache.frames[1], nullptr);
        EXPECT_NE(cache.frames[2], nullptr);
        ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 1})), 0);
        ASSERT_TRUE(imgWaitFrameWorkers(5000));
        EXPECT_EQ(cache.keyWidth, 16);
        EXPECT_EQ(cache.frames[2], nullptr);
        EXPECT_NE(cache.frames[1], nullptr);
    }
}

TEST_F(VideoGifFrames, DirectRowsZeroTheFirstMissAndUploadHits) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    // Filling with 99 makes leftovers visible: grey 130 for frame 6 cannot be confused with the
    // old contents.
    std::memset(mainScene.textureSlots[3].pixels, 99, 16 * 16 * 4);
    const int64_t started = videoFrameWorkersStarted;
    ASSERT_EQ(callInt(FRAME_DIRECT, ints({0, 3, 6})), 0);
    // Unlike frameVideo, the direct row starts a worker even for the first frame of a video.
    EXPECT_EQ(videoFrameWorkersStarted, started + 1);
    ASSERT_TRUE(imgWaitFrameWorkers(5000));
    EXPECT_NEAR(pixel(3, 3, 3)[0], greyOf(6), 1);  // the worker's frame over the zeroed pixels
    std::memset(mainScene.textureSlots[3].pixels, 0, 16 * 16 * 4);
    // Cleared so that a 0 after the hit proves that the hit itself raised no request.
    request(3) = 0;
    ASSERT_EQ(callInt(FRAME_DIRECT, ints({0, 3, 6})), 0);
    EXPECT_EQ(videoFrameWorkersStarted, started + 1);
    EXPECT_NEAR(pixel(3, 3, 3)[0], greyOf(6), 1);
    EXPECT_EQ(request(3), 0);  // uploaded at once
    EXPECT_TRUE(devTextureExists(*dev, 3));
}

TEST_F(VideoGifFrames, InterpolationBlendsNeighbouringFrames) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    struct Case {
        float time;
        int32_t a, b;
        float t;
    };
    // The lower frame is the floor of the time, wrapped to ten frames, and t is the distance above
    // that floor. So -0.25 has floor -1, which is frame 9, and t = 0.75; frame 9 blends into frame
    // 0 as (10 - 190) * 0.75 + 190 = 55.
    const Case cases[] = {{2.25f, 2, 3, 0.25f}, {9.5f, 9, 0, 0.5f}, {-0.25f, 9, 0, 0.75f}, {-9.75f, 0, 1, 0.25f}};
    for (const Case& c : cases) {
        ASSERT_EQ(callInt(INTERPOLATE, Args().i(0, 0).i(1, 3).f(2, c.time)), 0);
        // Computed in float and truncated only at the end. For 9.5 this gives (10 - 190) * 0.5 +
        // 190 = 100.
        const int32_t want = int32_t((float(greyOf(c.b)) - float(greyOf(c.a))) * c.t + float(greyOf(c.a)));
        EXPECT_NEAR(pixel(3, 5, 11)[0], want, 1) << c.time;
        EXPECT_NEAR(pixel(3, 5, 11)[3], 255, 0) << c.time;
    }
    // Frames of the video's size were resampled to the slot's before being cached under its key.
    EXPECT_EQ(videoFrameCaches[0].keyWidth, 16);
    EXPECT_NE(videoFrameCaches[0].frames[9], nullptr);
}

TEST_F(VideoGifFrames, Interpolation8x16yBlendsDirectionAndHeight) {
    // Red carries the direction x; blue and green carry the height y, blue as the whole part and
    // green as the fraction in 255ths. Blending the bytes separately would be wrong, because
    // green's fraction has to carry into blue.
    const uint8_t a[4] = {0, 128, 64, 255}, b[4] = {255, 0, 192, 255};
    auto one = [](const uint8_t* c) {
        return frameBlock(2, 2, [c](int32_t, int32_t, uint8_t* p) { std::memcpy(p, c, 4); });
    };
    embed("n.vid", videoFile({one(a), one(b)}));
    ASSERT_EQ(load(LOAD_VIDEO, 0, "n.vid"), 2);
    // The slot matches the 2 x 2 frames, so no scaling takes part in the exact comparisons below.
    useSlot(3, 2, 2);
    ASSERT_EQ(callInt(INTERPOLATE_8X16Y, Args().i(0, 0).i(1, 3).f(2, 0.25f)), 0);
    const float xa = 2.0f * 0 / 255 - 1, xb = 2.0f * 255 / 255 - 1;
    const float ya = (64 + 128 / 255.0f) / 127.5f - 1, yb = (192 + 0 / 255.0f) / 127.5f - 1;
    // Red blends to x = -0.5, which is 63.75 and truncates to 63. The height is about 96.376, so
    // blue is 96. Green's product lies right at 96, where float rounding decides the truncated
    // byte, so reordering this arithmetic can change the expected value.
    const float x = xa + (xb - xa) * 0.25f, Y = (ya + (yb - ya) * 0.25f + 1) * 127.5f;
    const uint8_t* p = pixel(3, 1, 1);
    EXPECT_EQ(p[0], int32_t((x + 1) * 127.5f));
    EXPECT_EQ(p[2], int32_t(Y));
    EXPECT_EQ(p[1], int32_t((Y - int32_t(Y)) * 255));
    EXPECT_EQ(p[3], 255);
}

TEST_F(VideoGifFrames, MapRowsWarpIntoCornersInPixelsAndFractions) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    // Corners run clockwise from the top left. In a 16-wide slot 4 and 12 equal the fractions 0.25
    // and 0.75 below, so both rows must yield identical bytes.
    const float pixels[8] = {4, 4, 12, 4, 12, 12, 4, 12};
    const float fractions[8] = {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f};
    ASSERT_EQ(callInt(VIDEO_MAP, withCorners(ints({0, 3, 3}), pixels)), 0);
    EXPECT_EQ(request(3), 1);
    EXPECT_NEAR(pixel(3, 8, 8)[0], greyOf(3), 1);
    EXPECT_EQ(pixel(3, 1, 1)[0], 0);
    EXPECT_EQ(pixel(3, 14, 14)[0], 0);
    // A copy, because the slot is wiped before the second row draws into it.
    const Bytes first(mainScene.textureSlots[3].pixels, mainScene.textureSlots[3].pixels + 16 * 16 * 4);
    std::memset(mainScene.textureSlots[3].pixels, 0, 16 * 16 * 4);
    ASSERT_EQ(callInt(VIDEO_MAP_FLOATS, withCorners(ints({0, 3, 3}), fractions)), 0);
    EXPECT_EQ(Bytes(mainScene.textureSlots[3].pixels, mainScene.textureSlots[3].pixels + 16 * 16 * 4), first);
    EXPECT_EQ(callInt(VIDEO_MAP, ints({0, 3, 3})), -1);  // no pixel records
}

TEST_F(VideoGifFrames, PrecalcFiltersByFlags) {
    // The largest value is 7 * 30 = 210, so no channel overflows its byte. The picture has to
    // vary, or a blend between neighbouring pixels would have nothing to change.
    auto gradient = [](int32_t x, int32_t y, uint8_t* p) {
        p[0] = uint8_t(x * 30), p[1] = uint8_t(y * 30), p[2] = uint8_t((x + y) * 15), p[3] = 255;
    };
    const Bytes block = frameBlock(8, 8, gradient);
    embed("g.vid", videoFile({block, block, block}));
    ImageRecord decoded;
    const Bytes single = videoFile({block});
    // Byte 9 is the block's length word, so the decoder is handed the length together with the
    // data. The result gives the unfiltered pixels to compare with, and the test frees them.
    imgDecodeJ2kBlock(single.data() + 9, single.size() - 9, &decoded, 0);
    ASSERT_NE(decoded.pixels, nullptr);
    const Bytes plain(decoded.pixels, decoded.pixels + 8 * 8 * 4);
    Bytes blended = plain;
    imgSeamBlendRgb(blended.data(), 8, 8, 1, 1);
    // Guards the cases below: if the blend left the picture unchanged, blended and plain results
    // could not be told apart.
    ASSERT_NE(blended, plain);
    std::free(decoded.pixels);
    struct Case {
        int32_t flags;
        const Bytes* want;
    };
    // Of these flags only 3 is expected to blend; 0, 4 and 9 must leave the decoded pixels
    // untouched.
    const Case cases[] = {{0, &plain}, {4, &plain}, {3, &blended}, {9, &plain}};
    for (const Case& c : cases) {
        // The video is loaded and freed for each case so that frames cached under the previous
        // flags cannot satisfy the next one.
        ASSERT_EQ(load(LOAD_VIDEO, 0, "g.vid"), 3);
        ASSERT_EQ(callInt(PRECALC, ints({0, c.flags})), 0);
        ASSERT_TRUE(imgWaitFrameWorkers(5000));
        const VideoFrameCache& cache = videoFrameCaches[0];
        // No texture slot is involved, so the frames are kept at the video's own size of 8.
        EXPECT_EQ(cache.keyWidth, 8);
        for (int32_t k = 0; k < 3; ++k) {
            ASSERT_NE(cache.frames[k], nullptr) << c.flags << " " << k;
            EXPECT_EQ(Bytes(cache.frames[k], cache.frames[k] + 8 * 8 * 4), *c.want) << c.flags << " " << k;
        }
        ASSERT_EQ(callInt(FREE_VIDEO, ints({0})), 0);
    }
}

TEST_F(VideoGifFrames, SizeChangeDuringPrecalcThenFree) {
    embed("ten.vid", tenFrames());
    ASSERT_EQ(load(LOAD_VIDEO, 0, "ten.vid"), 10);
    useSlot(3, 16, 16);
    // Precalculation fills the cache at the video's width of 8, so the 16-wide request that
    // follows conflicts with it while workers may still be running.
    ASSERT_EQ(callInt(PRECALC, ints({0, 1})), 0);
    ASSERT_EQ(callInt(FRAME_VIDEO, ints({0, 3, 5})), 0);  // re-keys once the precalculation is done
    EXPECT_EQ(videoFrameCaches[0].keyWidth, 16);
    // A frame other than 5 left here would be an 8-wide buffer under a key of 16, and copying it
    // to a slot would read past its end.
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(videoFrameCaches[0].frames[k] != nullptr, k == 5) << k;
    ASSERT_EQ(callInt(FREE_VIDEO, ints({0})), 0);
    // -1 marks a cache without a size, which no real slot width can match.
    EXPECT_EQ(videoFrameCaches[0].keyWidth, -1);
}

// --- GIF frames

std::vector<GifColorType> palette(std::initializer_list<GifColorType> c) { return c; }

TEST_F(VideoGifFrames, GifFramesFitTheSlotAndTimeByTheirDelays) {
    // The delays are 10, 20 and 30 hundredths of a second, 600 ms for one round. The time checks
    // below depend on these numbers.
    embed("rgb.gif", makeGif(4, 4, {solidFrame(0, 0, 4, 4, 1, 10), solidFrame(0, 0, 4, 4, 2, 20),
                                    solidFrame(0, 0, 4, 4, 3, 30)}));
    EXPECT_EQ(load(LOAD_GIF, 0, "rgb.gif"), 3);
    EXPECT_EQ(load(LOAD_GIF, 0, "rgb.gif"), -1);
    useSlot(3, 8, 8);
    // The row returns the delay of the frame it drew, here 20 for frame 1.
    EXPECT_EQ(callInt(FRAME_GIF, ints({0, 3, 1})), 20);
    EXPECT_EQ(request(3), 1);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const uint8_t* p = pixel(3, x, y);
            ASSERT_EQ(Bytes(p, p + 4), (Bytes{0, 255, 0, 255})) << x << "," << y;
        }
    request(3) = 0;
    EXPECT_EQ(callInt(FRAME_GIF, ints({0, 3, 3})), 0);  // past the end: white
    EXPECT_EQ(request(3), 1);
    // The AND of the four bytes is 255 only if each of them is 255, so this checks white and full
    // opacity at once.
    EXPECT_EQ(pixel(3, 5, 5)[0] & pixel(3, 5, 5)[1] & pixel(3, 5, 5)[2] & pixel(3, 5, 5)[3], 255);
    EXPECT_EQ(callInt(FRAME_GIF, ints({0, 3, -1})), -1);
    EXPECT_EQ(callInt(FRAME_GIF, ints({1, 3, 0})), -1);

    struct Time {
        float time;
        int32_t frame;
    };
    // Time counts sixtieths of a second. 7 is 116.7 ms, past frame 0's 100; 37 is 616.7 ms, which
    // wraps to 16.7 in frame 0; 6 is exactly 100 ms and still belongs to frame 0; 20 is 333.3 ms,
    // past the 300 where frame 2 starts.
    for (const Time& t : {Time{0, 0}, Time{7, 1}, Time{37, 0}, Time{6, 0}, Time{20, 2}})
        EXPECT_EQ(callInt(NUMFRAME_GIF, Args().i(0, 0).f(1, t.time)), t.frame) << t.time;
    EXPECT_EQ(callInt(NUMFRAME_GIF, Args().i(0, 0).f(1, std::nanf(""))), -1);
    EXPECT_EQ(callInt(NUMFRAME_GIF, Args().i(0, 5).f(1, 1)), -1);

    struct AlphaCase {
        float alpha;
        int32_t result;
        int32_t byte;
    };
    // Alpha is clamped to 0..1 and then truncated, so 0.5 gives 127.5 and ends as 127. Red stays
    // 255 even at alpha 0, so the colour is not multiplied by it.
    for (const AlphaCase& c : {AlphaCase{1.7f, 10, 255}, AlphaCase{-0.2f, 10, 0}, AlphaCase{0.5f, 10, 127}}) {
        EXPECT_EQ(callInt(FRAME_GIF_ALPHA, Args().i(0, 0).i(1, 3).i(2, 0).f(3, c.alpha)), c.result);
        EXPECT_EQ(pixel(3, 2, 6)[3], c.byte) << c.alpha;
        EXPECT_EQ(pixel(3, 2, 6)[0], 255);
    }
    EXPECT_EQ(callInt(FRAME_GIF_ALPHA, Args().i(0, 0).i(1, 3).i(2, 0).f(3, std::nanf(""))), -1);
    EXPECT_EQ(callInt("int freeGIF(int nv)", ints({0})), 0);
    EXPECT_EQ(gifSlots[0], nullptr);
    EXPECT_EQ(callInt(FRAME_GIF, ints({0, 3, 0})), -1);
}

TEST_F(VideoGifFrames, GifDarkAlphaBumpGreyAndZeroDelays) {
    embed("c.gif", makeGif(2, 2, {solidFrame(0, 0, 2, 2, 1), solidFrame(0, 0, 2, 2, 2)},
                           palette({{0, 0, 0}, {10, 200, 30}, {30, 60, 90}, {0, 0, 0}})));
    ASSERT_EQ(load(LOAD_GIF, 4, "c.gif"), 2);
    useSlot(3, 4, 4);
    EXPECT_EQ(callInt("int frameAlphaDarkGIF(int nv,int ntex,int n)", ints({4, 3, 0})), 10);  // delays 0 become 10
    // Alpha is a weighted brightness of the colour (10, 200, 30): 120 + 3 + 3 = 126.
    EXPECT_EQ(pixel(3, 1, 2)[3], int32_t(0.6f * 200 + 0.3f * 10 + 0.1f * 30));
    EXPECT_EQ(callInt(NUMFRAME_GIF, Args().i(0, 4).f(1, 7)), 1);  // 116.7 ms past the first 100

    // The slot gets a size but no pixels, so the row has to allocate them. Bump pixels take one
    // byte each, 3 * 5 = 15 here.
    TextureSlot& bump = mainScene.bumpSlots[6];
    bump.inUse = 1;
    bump.width = 3;
    bump.height = 5;
    EXPECT_EQ(callInt("int frameGIFBump(int nv,int ntex,int n)", ints({4, 6, 1})), 10);
    ASSERT_NE(bump.pixels, nullptr);
    // Integer grey of (30, 60, 90) with weights 3, 6 and 1: (90 + 360 + 90) / 10 = 54.
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(bump.pixels[i], (90 + 6 * 60 + 3 * 30) / 10) << i;
    EXPECT_EQ(request(6, 1), 1);
    EXPECT_EQ(callInt("int frameGIFBump(int nv,int ntex,int n)", ints({4, 6, 2})), 0);
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(bump.pixels[i], 255) << i;
    EXPECT_EQ(callInt("int frameGIFBump(int nv,int ntex,int n)", ints({4, 7, 0})), -1);  // not in use
}

TEST_F(VideoGifFrames, GifMapDrawsInsideTheCornersAndNothingPastTheEnd) {
    embed("g.gif", makeGif(4, 4, {solidFrame(0, 0, 4, 4, 2, 5)}));
    ASSERT_EQ(load(LOAD_GIF, 0, "g.gif"), 1);
    useSlot(3, 16, 16);
    const float corners[8] = {4, 4, 12, 4, 12, 12, 4, 12};
    // Frame 1 does not exist in this one-frame file. This call comes first, while the slot is
    // still zeroed, so a black centre proves that nothing was drawn; frameGIF would paint white
    // here.
    EXPECT_EQ(callInt(FRAME_GIF_MAP, withCorners(ints({0, 3, 1}), corners).i(7, 0)), 0);
    EXPECT_EQ(request(3), 0);
    EXPECT_EQ(pixel(3, 8, 8)[1], 0);
    EXPECT_EQ(callInt(FRAME_GIF_MAP, withCorners(ints({0, 3, 0}), corners).i(7, 0)), 5);
    EXPECT_EQ(request(3), 1);
    EXPECT_NEAR(pixel(3, 8, 8)[1], 255, 1);  // the warp blends by alpha in 1/256 steps
    EXPECT_EQ(pixel(3, 1, 1)[1], 0);
    // A quarter of 16 is 4, so this square covers 0 to 4, outside the one drawn before. Pixel (2,
    // 2) was therefore still black and turns green only through this call.
    const float fractions[8] = {0, 0, 0.25f, 0, 0.25f, 0.25f, 0, 0.25f};
    EXPECT_EQ(callInt("int frameGIFMapFloats(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4,int dark)",
                      withCorners(ints({0, 3, 0}), fractions).i(7, 0)),
              5);
    EXPECT_NEAR(pixel(3, 2, 2)[1], 255, 1);
}

TEST_F(VideoGifFrames, GifLoadsRefuseGarbageAndFrameClearRaisesNoRequest) {
    // The signature is right but the bytes after it are no valid GIF, so the refusal has to come
    // from decoding and must leave the slot empty.
    embed("bad.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 2, 3});
    EXPECT_EQ(load(LOAD_GIF, 0, "bad.gif"), -1);
    EXPECT_EQ(gifSlots[0], nullptr);
    EXPECT_EQ(load(LOAD_GIF, 32, "bad.gif"), -1);
    EXPECT_EQ(load(LOAD_GIF, 1, "none.gif"), -1);
    embed("g.gif", makeGif(2, 2, {solidFrame(0, 0, 2, 2, 1)}));
    // Slots 0 and 31 are the two ends of the valid range, so a release loop that stops one short
    // would leave one of them set.
    for (int32_t nv : {0, 31}) ASSERT_EQ(load(LOAD_GIF, nv, "g.gif"), 1);
    EXPECT_EQ(callInt("int freeAllGIFs()"), 0);
    for (GifAnimation* gif : gifSlots) EXPECT_EQ(gif, nullptr);

    useSlot(3, 4, 4);
    // A nonzero fill is needed because useSlot already zeroes the pixels, and the clear would
    // otherwise go unnoticed.
    std::memset(mainScene.textureSlots[3].pixels, 77, 4 * 4 * 4);
    EXPECT_EQ(callInt(FRAME_CLEAR, ints({3})), 0);
    EXPECT_EQ(request(3), 0);
    for (int32_t i = 0; i < 4 * 4 * 4; ++i) ASSERT_EQ(mainScene.textureSlots[3].pixels[i], 0);
    EXPECT_EQ(callInt("int SetFrame()"), 0);
}

}  // namespace
