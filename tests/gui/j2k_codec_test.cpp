/*
 * Tests the JPEG 2000 block writer and the decoders by round trips and by damaged input. Pixels
 * wrapped by viewOf are encoded by the project's writer, while libraryCodestream supplies raw
 * streams and layouts that writer never makes; the result is decoded into an OwnedImage and
 * compared. Quality 100 is held to small differences and quality 10 to a signal-to-noise ratio. A
 * failed decode is told by null pixels, since imgDecodeJ2kBlock returns 0 for damaged blocks too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "j2k_fixtures.h"

namespace {

// The reset drops the pixels of an earlier decode, so one OwnedImage can serve several calls and
// null pixels afterwards mean that this call failed.
void decode(const Bytes& bytes, OwnedImage& out, int32_t mode = 0)
{
    out.reset();
    imgDecodeJ2kMemory(bytes.data(), bytes.size(), &out.r, mode);
}

// The block written to a real C stream, read back whole.
Bytes writtenBlock(const ImageRecord& r, int32_t quality, int32_t* result)
{
    const std::string path = tempPath("block.bin");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    *result = imgEncodeJ2kBlock(f, r, quality);
    // The stream is buffered, so it must be closed before the file is read back.
    std::fclose(f);
    return readFile(path);
}

// Peak signal-to-noise ratio in dB over a's bytes; b must be at least as long. With 4 channels the
// alpha byte is left out. A mean squared error of 65 gives 10 * log10(65025 / 65) = 30 dB; equal
// data would divide by zero, so it returns 99.
double psnr(const Bytes& a, const Bytes& b, int32_t channels)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (channels == 4 && i % 4 == 3)
            continue;
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
        ++n;
    }
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

TEST(J2kBlock, StartsWithTheJp2SignatureAndItsLength)
{
    Bytes px = smoothPixels(40, 30, 4);
    int32_t result = -1;
    const Bytes block = writtenBlock(viewOf(px, 40, 30), 50, &result);
    EXPECT_EQ(result, 0);
    ASSERT_GT(block.size(), 12u);
    // Bytes 0 to 3 are the block's little-endian length and 4 to 7 the signature box's own length,
    // so the box type starts at 8.
    EXPECT_EQ(std::memcmp(block.data() + 8, "jP  ", 4), 0);
    const uint32_t length = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 |
                            uint32_t(block[3]) << 24;
    EXPECT_EQ(length, block.size() - 4);
    // The comment names the library's version.
    const std::string text(block.begin(), block.end());
    EXPECT_NE(text.find(std::string("OpenJPEG version ") + opj_version()), std::string::npos);

    OwnedImage back;
    EXPECT_EQ(imgDecodeJ2kBlock(block.data(), block.size(), &back.r, 0), 0);
    EXPECT_EQ(back.r.width, 40);
    EXPECT_EQ(back.r.height, 30);
}

TEST(J2kBlock, NothingToEncodeWritesNothing)
{
    ImageRecord empty;
    int32_t result = -1;
    // Not even a length prefix reaches the file, and the result is 1 instead of 0.
    EXPECT_TRUE(writtenBlock(empty, 50, &result).empty());
    EXPECT_EQ(result, 1);
}

TEST(J2kDecode, RoundTripsNearlyExactAtQuality100AndCloseAtQuality10)
{
    struct Case {
        int32_t channels;
        bool grey, alpha;
    };
    for (const Case c : {Case{4, false, false}, Case{4, false, true}, Case{1, true, false}}) {
        SCOPED_TRACE(c.channels * 10 + c.alpha);
        Bytes px = smoothPixels(64, 48, c.channels);
        const ImageRecord r = viewOf(px, 64, 48, c.grey, c.alpha);
        OwnedImage back;
        decode(encodeJp2(r, 100), back);
        ASSERT_NE(back.r.pixels, nullptr);
        EXPECT_EQ(back.r.isGrey, c.grey);
        EXPECT_EQ(back.r.hasAlpha, c.alpha);
        const Bytes got = recordBytes(back.r);
        ASSERT_EQ(got.size(), px.size());
        int worst = 0;
        // Without the alpha flag the decoder supplies alpha itself, so that byte says nothing
        // about the codec and is skipped.
        for (size_t i = 0; i < px.size(); ++i)
            if (c.alpha || c.channels == 1 || i % 4 != 3)
                worst = std::max(worst, std::abs(int(got[i]) - int(px[i])));
        EXPECT_LE(worst, 2);

        decode(encodeJp2(r, 10), back);
        ASSERT_NE(back.r.pixels, nullptr);
        EXPECT_GT(psnr(px, recordBytes(back.r), c.alpha || c.grey ? 1 : 4), 30.0);
    }
}

TEST(J2kDecode, RgbaWithoutAlphaComesBackWithTheModesAlpha)
{
    Bytes px = smoothPixels(16, 16, 4);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 17;
    OwnedImage back;
    decode(encodeJp2(viewOf(px, 16, 16), 100), back, 3);
    ASSERT_NE(back.r.pixels, nullptr);
    EXPECT_EQ(back.r.hasAlpha, 0);
    for (int32_t i = 0; i < 256; ++i)
        ASSERT_EQ(back.r.pixels[i * 4 + 3], 128);
}

// Pixels (3, 3, 3), (200, 200, 200), (0, 0, 0) and (4, 3, 3) through every mode.
TEST(J2kDecode, AlphaModesOnAThreeComponentImage)
{
    Bytes px(4 * 4 * 4, 0);
    const uint8_t colours[4][3] = {{3, 3, 3}, {200, 200, 200}, {0, 0, 0}, {4, 3, 3}};
    for (int i = 0; i < 16; ++i)
        std::memcpy(&px[size_t(i) * 4], colours[i % 4], 3);
    const Bytes jp2 = encodeJp2(viewOf(px, 4, 4), 100);
    struct Case {
        int32_t mode;
        uint8_t alpha[4];
    };
    // Mode 1 clears (3, 3, 3) and black but keeps (4, 3, 3), where one channel reaches 4; mode 7
    // clears black alone. The other modes listed give one alpha to the whole image.
    const Case cases[] = {
        {0, {255, 255, 255, 255}}, {1, {0, 255, 0, 255}},     {2, {255, 255, 255, 255}},
        {3, {128, 128, 128, 128}}, {4, {70, 70, 70, 70}},     {5, {150, 150, 150, 150}},
        {6, {255, 255, 255, 255}}, {7, {255, 255, 0, 255}},   {9, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OwnedImage back;
        decode(jp2, back, c.mode);
        ASSERT_NE(back.r.pixels, nullptr);
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(std::memcmp(back.r.pixels + i * 4, colours[i % 4], 3), 0) << i;
            ASSERT_EQ(back.r.pixels[i * 4 + 3], c.alpha[i % 4]) << i;
        }
    }
    OwnedImage fixed;
    // Mode 1 alone would give pixel 0 alpha 0 and pixel 15 alpha 255; the fixed value replaces
    // both.
    imgDecodeJ2kMemoryFixedAlpha(jp2.data(), jp2.size(), &fixed.r, 1, 33);
    ASSERT_NE(fixed.r.pixels, nullptr);
    EXPECT_EQ(fixed.r.pixels[3], 33);
    EXPECT_EQ(fixed.r.pixels[4 * 15 + 3], 33);
}

TEST(J2kDecode, FindsACodestreamAfterJunk)
{
    Bytes stream = libraryCodestream(3, 8, 6, 8);
    ASSERT_FALSE(stream.empty());
    OwnedImage plain;
    decode(stream, plain);
    ASSERT_NE(plain.r.pixels, nullptr);
    // The junk holds FF 4F, the start-of-codestream marker, followed by 12. A real codestream goes
    // on with FF 51, so a search for the first two bytes alone would stop too early.
    Bytes junk = {0x00, 0xFF, 0x4F, 0x12, 'x'};
    junk.insert(junk.end(), stream.begin(), stream.end());
    OwnedImage back;
    decode(junk, back);
    ASSERT_NE(back.r.pixels, nullptr);
    EXPECT_EQ(recordBytes(back.r), recordBytes(plain.r));
}

TEST(J2kDecode, FileReaderAndAMissingFile)
{
    Bytes px = smoothPixels(9, 7, 1);
    const std::string path = tempPath("grey.jp2");
    ASSERT_TRUE(writeFile(path, encodeJp2(viewOf(px, 9, 7, true), 100)));
    OwnedImage back;
    imgLoadJ2kFile(path.c_str(), &back.r, 0);
    EXPECT_EQ(recordBytes(back.r), px);
    back.reset();
    imgLoadJ2kFile(tempPath("missing.jp2").c_str(), &back.r, 0);
    EXPECT_EQ(back.r.pixels, nullptr);
    EXPECT_EQ(back.r.width, 0);
}

// Damaged and unsupported inputs: no pixels, and 0 x 0 unless the header told a usable size.
TEST(J2kDecode, DamagedAndUnsupportedInputs)
{
    Bytes px = smoothPixels(32, 32, 4);
    const Bytes jp2 = encodeJp2(viewOf(px, 32, 32), 20);
    const Bytes raw = libraryCodestream(3, 32, 32, 8);
    struct Case {
        const char* name;
        Bytes data;
        int32_t width;  // 0: no size either
    };
    std::vector<Case> cases = {
        {"empty", {}, 0},
        {"no markers", Bytes(64, 0x42), 0},
        {"two components", libraryCodestream(2, 6, 5, 8), 6},
        {"16-bit samples", libraryCodestream(3, 6, 5, 16), 6},
        {"subsampled chroma", libraryCodestream(3, 6, 5, 8, 2), 6},
        {"five components", libraryCodestream(5, 6, 5, 8), 6},
    };
    // How much a cut file still yields is left open: a width of -1 skips the checks on this
    // decode, which only has to end without a crash or a read past the end.
    for (size_t cut : {size_t(2), size_t(6), size_t(40), size_t(90)})
        cases.push_back({"jp2 cut", Bytes(jp2.begin(), jp2.begin() + long(cut)), -1});
    for (size_t cut : {size_t(5), size_t(30), size_t(60)})
        cases.push_back({"codestream cut", Bytes(raw.begin(), raw.begin() + long(cut)), -1});
    // A SIZ announcing 65,535 x 65,535 pixels is refused before decoding.
    Bytes huge = raw;
    // In a raw codestream the width starts at byte 8 and the height at 12, after two markers, the
    // segment length and the capabilities field, each 2 bytes. Both are big-endian, so 00 00 FF FF
    // is 65,535.
    for (size_t at : {size_t(8), size_t(12)}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0xFF;
        huge[at + 3] = 0xFF;
    }
    cases.push_back({"huge", huge, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy, so ASan sees any read past the end.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[c.data.size() + 1]);
        if (!c.data.empty())
            std::memcpy(copy.get(), c.data.data(), c.data.size());
        OwnedImage out;
        imgDecodeJ2kMemory(copy.get(), c.data.size(), &out.r, 0);
        if (c.width >= 0) {
            EXPECT_EQ(out.r.pixels, nullptr);
            EXPECT_EQ(out.r.width, c.width);
        }
        out.reset();
        Bytes block = blockOf(c.data);
        // The prefix now promises one byte more than is there, so the block gives no pixels, while
        // the return value stays 0. Empty data leaves just the 4-byte prefix, which is not cut.
        block.resize(block.size() - (block.size() > 4 ? 1 : 0));  // one byte short of its length
        EXPECT_EQ(imgDecodeJ2kBlock(block.data(), block.size(), &out.r, 0), 0);
        EXPECT_EQ(out.r.pixels, nullptr);
    }
}

TEST(J2kBlock, NegativeOrOverlongLengthsDecodeNothing)
{
    Bytes px = smoothPixels(8, 8, 4);
    Bytes block = blockOf(encodeJp2(viewOf(px, 8, 8), 100));
    OwnedImage out;
    EXPECT_EQ(imgDecodeJ2kBlock(block.data(), block.size(), &out.r, 0), 0);
    EXPECT_NE(out.r.pixels, nullptr);
    out.reset();
    // Byte 3 is the top byte of the little-endian length, so 0x80 sets the sign bit. The 3-byte
    // call below is too short to hold the length at all.
    block[3] = 0x80;  // negative
    imgDecodeJ2kBlock(block.data(), block.size(), &out.r, 0);
    EXPECT_EQ(out.r.pixels, nullptr);
    EXPECT_EQ(imgDecodeJ2kBlock(block.data(), 3, &out.r, 0), 0);
    EXPECT_EQ(out.r.pixels, nullptr);
}

}  // namespace
