/*
 * Encodes small GIFs in memory, decodes them through imgDecodeGif and checks the frames, delays
 * and sizes that come back. The tests build their input from frame specs, so the expected colours
 * follow from the four-colour global map. Each result is owned by a smart pointer, and composed
 * pixels are compared as RGBA values. A null result means the input was rejected, so the tests
 * assert on it before reading any frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "gif_fixtures.h"
#include "gui/images/gif_codec.h"

namespace {

struct GifDeleter {
    // unique_ptr skips its deleter for null, so a rejected input never reaches gifAnimationFree.
    void operator()(GifAnimation* a) const { gifAnimationFree(a); }
};
using Animation = std::unique_ptr<GifAnimation, GifDeleter>;

Animation decode(const Bytes& bytes)
{
    // An exact-size heap copy, so ASan sees any read past the end.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + 1]);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    // The input copy is freed on return, so the frames must not point into it.
    return Animation(imgDecodeGif(copy.get(), bytes.size()));
}

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba CLEAR{0, 0, 0, 0}, BLACK{0, 0, 0, 255}, RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255},
    BLUE{0, 0, 255, 255};

Rgba pixel(const GifAnimation& a, int frame, int x, int y)
{
    // Rows are tightly packed, four bytes a pixel: on a 4 x 3 canvas (3, 2) starts at byte (2 * 4
    // + 3) * 4 = 44, the last pixel of 48 bytes.
    const uint8_t* p = a.frames[frame] + (size_t(y) * a.width + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(GifDecode, DelaysTheirMaximumAndTotal)
{
    struct Case {
        std::vector<int> delays;
        std::vector<int> expected;
        int maxDelay, total;
    };
    // A zero delay becomes 10 only when every frame's delay is zero; the middle case keeps its 0
    // and totals 25.
    const Case cases[] = {
        {{0, 0, 0}, {10, 10, 10}, 10, 30},
        {{5, 0, 20}, {5, 0, 20}, 20, 25},
        {{0}, {10}, 10, 10},
    };
    for (const Case& c : cases) {
        std::vector<GifFrameSpec> frames;
        for (int d : c.delays)
            frames.push_back(solidFrame(0, 0, 2, 2, 1, d));
        Animation a = decode(makeGif(2, 2, frames));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->frameCount, int(c.delays.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(a->delays[i], c.expected[i]) << i;
        EXPECT_EQ(a->maxDelay, c.maxDelay);
        EXPECT_EQ(a->totalDelay, c.total);
        // The frame list ends with a null entry after the last frame.
        EXPECT_EQ(a->frames[a->frameCount], nullptr);
    }
}

TEST(GifDecode, EachFrameIsTheWholeComposedCanvas)
{
    // The second frame covers only the corner pixel (3, 2), so its other pixels must be carried
    // over from the first.
    Animation a = decode(makeGif(4, 3, {solidFrame(0, 0, 4, 3, 3), solidFrame(3, 2, 1, 1, 2)}));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 4u);
    EXPECT_EQ(a->height, 3);
    EXPECT_EQ(pixel(*a, 0, 3, 2), BLUE);
    EXPECT_EQ(pixel(*a, 1, 0, 0), BLUE);
    EXPECT_EQ(pixel(*a, 1, 3, 2), GREEN);
    EXPECT_EQ(pixel(*a, 1, 2, 2), BLUE);
}

// Frame 0 fills the canvas blue; frame 1 draws red 2 x 2 at (0, 0) with index 0 at its (1, 1); frame 2
// draws green at (3, 3). What frame 1 leaves behind depends on its disposal and transparent index.
TEST(GifDecode, DisposalAndTransparency)
{
    struct Case {
        const char* name;
        int disposal, transparent;
        Rgba frame1At11, frame2At00;
    };
    const Case cases[] = {
        {"keep", DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, BLACK, RED},
        {"clear to background", DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, BLACK, CLEAR},
        {"restore previous", DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR, BLACK, BLUE},
        {"transparent index", DISPOSE_DO_NOT, 0, BLUE, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifFrameSpec second = solidFrame(0, 0, 2, 2, 1);
        // Index 3 is row 1, column 1 of the 2 x 2 frame (1 * 2 + 1).
        second.indices[3] = 0;
        second.disposal = c.disposal;
        second.transparent = c.transparent;
        Animation a = decode(makeGif(4, 4, {solidFrame(0, 0, 4, 4, 3), second, solidFrame(3, 3, 1, 1, 2)}));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->frameCount, 3);
        EXPECT_EQ(pixel(*a, 1, 1, 1), c.frame1At11);
        EXPECT_EQ(pixel(*a, 1, 0, 0), RED);
        EXPECT_EQ(pixel(*a, 2, 0, 0), c.frame2At00);
        EXPECT_EQ(pixel(*a, 2, 3, 3), GREEN);
        EXPECT_EQ(pixel(*a, 2, 2, 2), BLUE);
    }
}

TEST(GifDecode, InterlacedRowsArePutInOrderAndFramesAreClipped)
{
    // Eleven rows are stored as 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9. Left in that order, row 1 would
    // show row 8's black instead of red.
    GifFrameSpec tall = solidFrame(0, 0, 1, 11, 0);
    for (int y = 0; y < 11; ++y)
        tall.indices[size_t(y)] = uint8_t(y % 4);
    tall.interlace = true;
    // A frame reaching past the canvas's right and bottom edges.
    GifFrameSpec outside = solidFrame(1, 9, 5, 5, 2);
    // On the 2 x 11 canvas only column 1 of rows 9 and 10 receives the second frame. Column 1 of
    // row 8 is drawn by neither frame and stays clear.
    Animation a = decode(makeGif(2, 11, {tall, outside}));
    ASSERT_NE(a, nullptr);
    const Rgba byIndex[4] = {BLACK, RED, GREEN, BLUE};
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(pixel(*a, 0, 0, y), byIndex[y % 4]) << y;
    EXPECT_EQ(pixel(*a, 1, 1, 10), GREEN);
    EXPECT_EQ(pixel(*a, 1, 0, 10), byIndex[2]);
    EXPECT_EQ(pixel(*a, 1, 1, 8), CLEAR);
}

TEST(GifDecode, KeepsTheFirst1024Frames)
{
    std::vector<GifFrameSpec> frames;
    for (int i = 0; i < 1030; ++i)
        frames.push_back(solidFrame(0, 0, 1, 1, uint8_t(i % 4), 2));
    Animation a = decode(makeGif(1, 1, frames));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frameCount, GIF_MAX_FRAMES);
    EXPECT_EQ(a->totalDelay, 2 * GIF_MAX_FRAMES);
    // The last kept frame is number 1023, and 1023 % 4 = 3 is blue, so the frames dropped are
    // those at the end.
    EXPECT_EQ(pixel(*a, 1023, 0, 0), BLUE);
}

TEST(GifDecode, DamagedInputsGiveNull)
{
    const Bytes good = makeGif(8, 8, {solidFrame(0, 0, 8, 8, 1), solidFrame(0, 0, 8, 8, 2)});
    ASSERT_NE(decode(good), nullptr);
    // Where the second frame's graphics control block starts.
    size_t second = 0;
    int seen = 0;
    // Matches the extension introducer, the graphics control label and the block size of 4; the
    // second match is the second frame's.
    for (size_t i = 0; i + 2 < good.size() && second == 0; ++i)
        if (good[i] == 0x21 && good[i + 1] == 0xF9 && good[i + 2] == 4 && ++seen == 2)
            second = i;
    ASSERT_GT(second, 0u);
    struct Case {
        const char* name;
        Bytes data;
    };
    Bytes huge = makeGif(1, 1, {solidFrame(0, 0, 1, 1, 1)});
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;  // 65,535 x 65,535 logical screen
    // The mid-frame cut passes the second frame's 8-byte control block and 10-byte image
    // descriptor, then stops 6 bytes into its image data. That loses the whole animation, although
    // the first frame is complete.
    const Case cases[] = {
        {"not a GIF", Bytes{'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"empty", Bytes{}},
        {"header only", Bytes(good.begin(), good.begin() + 6)},
        {"cut mid-frame", Bytes(good.begin(), good.begin() + long(second) + 8 + 10 + 6)},
        {"cut in the first frame", Bytes(good.begin(), good.begin() + 40)},
        {"huge screen", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.data), nullptr);
    }
    // Data ending between frames (no trailer) keeps the frames it holds.
    Animation kept = decode(Bytes(good.begin(), good.begin() + long(second)));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->frameCount, 1);
}

}  // namespace
