/*
 * Checks a PNG reader and writer pair against streams whose pixels are known beforehand.
 * Hand-built streams go through the file reader and the memory reader, and the resulting record is
 * compared with the expected fields and bytes; damaged ones must end in a fixed placeholder
 * picture. The writers run the other way: a generated picture is encoded, its chunk layout is read
 * at fixed offsets, and it is decoded again. The decode helpers reset the record before filling
 * it, so one image can serve several decodes. Tests that change the global `imageDefaultAlpha` put
 * it back before they finish.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>

#include "gui/images/png_codec.h"
#include "png_fixtures.h"

namespace {

// Decodes `bytes` from memory (alpha mode 0) into a fresh record.
void decodeMemory(const Bytes& bytes, OwnedImage& out, int32_t mode = 0, int32_t alpha = 255)
{
    out.reset();
    imgDecodePngAlpha(bytes.data(), bytes.size(), &out.r, mode, alpha);
}

// Goes through one reused path. The ASSERT returns from this helper only, so after a failed write
// the caller goes on with a record that was not reset.
void decodeFile(const Bytes& bytes, OwnedImage& out, int32_t mode = 0)
{
    const std::string path = tempPath("in.png");
    ASSERT_TRUE(writeFile(path, bytes));
    out.reset();
    imgLoadPngFile(path.c_str(), &out.r, mode);
}

// Recognises the placeholder for a stream that can't be decoded: 16 x 16 x 4 = 1024 zero bytes.
// The fields are compared first, so `recordBytes` runs only on a record with pixels and the right
// size.
bool isNoImage(const ImageRecord& r)
{
    return r.width == 16 && r.height == 16 && r.hasAlpha == 0 && r.isGrey == 0 && r.pixels != nullptr &&
           recordBytes(r) == Bytes(1024, 0);
}

// A slope of 7/5 per byte plus 0 to 7 of noise, cut to eight bits: byte 100 is 140 plus its noise.
// The noise starts from the same seed at each call, so equal arguments give equal bytes.
Bytes gradient(int32_t w, int32_t h, int32_t channels)
{
    Bytes px(size_t(w) * size_t(h) * size_t(channels));
    uint32_t noise = 12345;
    for (size_t i = 0; i < px.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        px[i] = uint8_t(i * 7 / 5 + ((noise >> 16) & 7));
    }
    return px;
}

// `imgPngChunkCrc` takes type and data apart, while zlib runs over the two joined in one buffer.
// IEND has no data, so a null pointer goes with length 0.
TEST(PngChunkCrc, MatchesTheStandardCrc)
{
    const uint8_t iend[4] = {'I', 'E', 'N', 'D'};
    EXPECT_EQ(imgPngChunkCrc(iend, nullptr, 0), 0xAE426082u);
    const Bytes data = gradient(37, 3, 1);
    Bytes typed = {'I', 'D', 'A', 'T'};
    typed.insert(typed.end(), data.begin(), data.end());
    const uint8_t idat[4] = {'I', 'D', 'A', 'T'};
    EXPECT_EQ(imgPngChunkCrc(idat, data.data(), data.size()), uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// Streams put together from the format's layout decode, from a file and from memory, to these pixels.
TEST(PngReaders, HandBuiltStreams)
{
    struct Case {
        const char* name;
        PngParts parts;
        int32_t width, height;
        uint8_t hasAlpha, isGrey;
        Bytes pixels;
    };
    // Rows are given filtered, so each expected sample is a sum modulo 256. Sub: 5, 5 + 5 = 10, 10
    // + 10 = 20. Up: 10 added to 1, 2, 3, 4 gives 11 to 14. Paeth in the filter 5 case: 10 and 10
    // + 10 = 20 in the first row, then 20 + 10 = 30, and 231 + 30 = 261, which wraps to 5. Palette
    // index 200 lies past the 4 entries and comes out as opaque black.
    const Case cases[] = {
        {"RGB, filter None", {2, 2, 2, 8, {0, 10, 20, 30, 40, 50, 60, 0, 70, 80, 90, 100, 110, 120}, {}, 1},
         2, 2, 0, 0, {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}},
        {"grey, filter Sub", {3, 1, 0, 8, {1, 5, 5, 10}, {}, 1}, 3, 1, 0, 1, {5, 10, 20}},
        {"RGBA, filter Up", {1, 2, 6, 8, {2, 1, 2, 3, 4, 2, 10, 10, 10, 10}, {}, 1}, 1, 2, 1, 0,
         {1, 2, 3, 4, 11, 12, 13, 14}},
        // Average: second pixel 40 - (10 + 0) / 2; second row 30 - 10 / 2, then 40 - (30 + 40) / 2.
        {"grey, filter Average", {2, 2, 0, 8, {3, 10, 35, 3, 25, 5}, {}, 1}, 2, 2, 0, 1, {10, 40, 30, 40}},
        // Filter byte 5 is taken as Paeth.
        {"grey, filter 5", {2, 2, 0, 8, {5, 10, 10, 5, 20, 231}, {}, 1}, 2, 2, 0, 1, {10, 20, 30, 5}},
        {"palette with bKGD between PLTE and IDAT, index 200 of 4 entries",
         {2, 1, 3, 8, {0, 1, 200},
          {{"PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {"bKGD", {0}}}, 1},
         2, 1, 0, 0, {4, 5, 6, 255, 0, 0, 0, 255}},
        // Grey with alpha is not recognised: its rows are read as RGB.
        {"colour type 4 as RGB", {1, 1, 4, 8, {0, 1, 2, 3}, {}, 1}, 1, 1, 0, 0, {1, 2, 3, 255}},
        {"16-bit depth read as 8-bit samples", {1, 1, 2, 16, {0, 7, 8, 9}, {}, 1}, 1, 1, 0, 0, {7, 8, 9, 255}},
        {"ancillary chunk before IDAT and a text naming nothing",
         {1, 1, 2, 8, {0, 1, 2, 3}, {{"tEXt", {'a', 0, 'b'}}}, 1}, 1, 1, 0, 0, {1, 2, 3, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = buildPng(c.parts);
        OwnedImage fromFile, fromMemory;
        decodeFile(png, fromFile);
        decodeMemory(png, fromMemory);
        for (const ImageRecord* r : {&fromFile.r, &fromMemory.r}) {
            EXPECT_EQ(r->width, c.width);
            EXPECT_EQ(r->height, c.height);
            EXPECT_EQ(r->hasAlpha, c.hasAlpha);
            EXPECT_EQ(r->isGrey, c.isGrey);
            EXPECT_EQ(recordBytes(*r), c.pixels);
        }
    }
}

TEST(PngReaders, ManyIdatChunksDecodeAsOne)
{
    PngParts parts{32, 24, 2, 8, {}, {}, 1};
    const Bytes rgb = gradient(32, 24, 3);
    for (int y = 0; y < 24; ++y) {
        parts.filtered.push_back(0);
        parts.filtered.insert(parts.filtered.end(), rgb.begin() + y * 96, rgb.begin() + (y + 1) * 96);
    }
    OwnedImage one, many;
    decodeMemory(buildPng(parts), one);
    parts.idatCount = 17;
    const Bytes split = buildPng(parts);
    decodeFile(split, many);
    ASSERT_EQ(many.r.width, 32);
    EXPECT_EQ(recordBytes(many.r), recordBytes(one.r));
    // Ties the result to the source as well, not just to the other decode: pixel 33 is the second
    // of row 1, its green being byte 133 of the record and byte 100 of the RGB data.
    EXPECT_EQ(recordBytes(one.r)[4 * 33 + 1], rgb[3 * 33 + 1]);
    decodeMemory(split, many);
    EXPECT_EQ(recordBytes(many.r), recordBytes(one.r));
}

TEST(PngReaders, DamagedIhdrCrcFailsOnlyFromAFile)
{
    Bytes png = buildPng({1, 1, 2, 8, {0, 1, 2, 3}, {}, 1});
    // First byte of the IHDR checksum, after 8 bytes of signature, 4 of length, 4 of type and 13
    // of data. The header fields stay intact, so the memory reader can still give the right pixel.
    png[29] ^= 0xFF;
    OwnedImage image;
    decodeFile(png, image);
    EXPECT_TRUE(isNoImage(image.r));
    decodeMemory(png, image);
    EXPECT_EQ(recordBytes(image.r), (Bytes{1, 2, 3, 255}));
}

TEST(PngReaders, AlphaModes)
{
    const Bytes png = buildPng({1, 1, 2, 8, {0, 1, 2, 3}, {}, 1});
    // The default alpha is global, so it is kept here and put back below. An ASSERT returning from
    // the test in between would leave 77 behind for later tests.
    const int32_t saved = imageDefaultAlpha;
    imageDefaultAlpha = 77;
    OwnedImage image;
    imgDecodePng(png.data(), png.size(), &image.r, 6);
    EXPECT_EQ(image.r.pixels[3], 77);
    image.reset();
    imgDecodePng(png.data(), png.size(), &image.r, 0);
    EXPECT_EQ(image.r.pixels[3], 255);
    decodeFile(png, image, 6);
    EXPECT_EQ(image.r.pixels[3], 77);
    imageDefaultAlpha = saved;
    decodeMemory(png, image, 6, 40);
    EXPECT_EQ(image.r.pixels[3], 40);
    EXPECT_EQ(image.r.hasAlpha, 0);
}

TEST(PngReaders, MissingFileLeavesTheRecord)
{
    uint8_t mine[4] = {1, 2, 3, 4};
    // A plain record and not an `OwnedImage`, whose destructor would call `free` on this stack
    // array.
    ImageRecord r{mine, 1, 1, 1, 0};
    imgLoadPngFile(tempPath("no such file.png").c_str(), &r, 0);
    EXPECT_EQ(r.pixels, mine);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.hasAlpha, 1);
}

TEST(PngReaders, MemorySideAboveTheLimitGivesWhite)
{
    // 0x100001 is 1,048,577, one more than 2^20. The data holds a single RGB pixel, so the answer
    // has to come from the header and not from the rows.
    for (uint32_t side : {2000000u, 0x100001u}) {
        Bytes png = buildPng({side, 1, 2, 8, {0, 1, 2, 3}, {}, 1});
        OwnedImage image;
        decodeMemory(png, image);
        EXPECT_EQ(image.r.width, 8);
        EXPECT_EQ(image.r.height, 8);
        EXPECT_EQ(image.r.hasAlpha, 1);
        EXPECT_EQ(recordBytes(image.r), Bytes(256, 255));
        // Only the fixed IHDR places are read: the stream may stop right after them.
        image.reset();
        imgDecodePngAlpha(png.data(), 33, &image.r, 0, 255);
        EXPECT_EQ(image.r.width, 8);
    }
}

// A stream that stops inflating keeps the rows rebuilt so far and zeros after them.
TEST(PngReaders, FailedInflateKeepsTheRowsBefore)
{
    PngParts parts{64, 64, 0, 8, {}, {}, 1};
    const Bytes grey = gradient(64, 64, 1);
    for (int y = 0; y < 64; ++y) {
        parts.filtered.push_back(0);
        parts.filtered.insert(parts.filtered.end(), grey.begin() + y * 64, grey.begin() + (y + 1) * 64);
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(png, "IHDR", ihdrData(64, 64, 0));
    Bytes z = deflateBytes(parts.filtered);
    // The cut is made before the chunk is built, so length and CRC fit the shortened data and the
    // inflate is the step that fails.
    z.resize(z.size() / 2);
    appendChunk(png, "IDAT", z);
    appendChunk(png, "IEND", {});
    OwnedImage image;
    decodeMemory(png, image);
    ASSERT_EQ(image.r.width, 64);
    const Bytes got = recordBytes(image.r);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 64), Bytes(grey.begin(), grey.begin() + 64));
    EXPECT_EQ(Bytes(got.end() - 64, got.end()), Bytes(64, 0));
}

// Damaged streams give the 16 x 16 transparent image from both readers, reading nothing outside the
// bytes given (the sanitizer build checks the reads).
TEST(PngReaders, DamagedStreams)
{
    const PngParts good{3, 2, 3, 8, {0, 0, 1, 2, 0, 2, 1, 0}, {{"PLTE", {9, 9, 9, 8, 8, 8, 7, 7, 7}}, {"bKGD", {1}}}, 2};
    const Bytes whole = buildPng(good);
    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Every shorter stream: cut at each chunk boundary and inside each chunk.
    for (size_t n = 0; n < whole.size(); ++n)
        cases.push_back({"cut at " + std::to_string(n), Bytes(whole.begin(), whole.begin() + long(n))});
    auto withIhdr = [](uint32_t w, uint32_t h, uint8_t type) {
        Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        appendChunk(png, "IHDR", ihdrData(w, h, type));
        appendChunk(png, "IDAT", deflateBytes(Bytes(64, 0)));
        appendChunk(png, "IEND", {});
        return png;
    };
    cases.push_back({"0 x 0", withIhdr(0, 0, 2)});
    cases.push_back({"1 x 20000", withIhdr(1, 20000, 2)});
    // This is 4,900,000,000 pixels, more than 32 bits can count, so a size multiplied in 32 bits
    // would come out too small.
    cases.push_back({"70000 x 70000", withIhdr(70000, 70000, 6)});
    Bytes longChunk = whole;
    const size_t plte = size_t(std::search(longChunk.begin(), longChunk.end(), "PLTE", "PLTE" + 4) - longChunk.begin());
    // The length sits in the four bytes before the type, high byte first. 0x7FFFFFFF is the
    // largest signed 32-bit value, so adding anything to it overflows that type.
    longChunk[plte - 4] = 0x7F;
    longChunk[plte - 3] = longChunk[plte - 2] = longChunk[plte - 1] = 0xFF;
    cases.push_back({"chunk length 0x7FFFFFFF", longChunk});
    Bytes noData = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(noData, "IHDR", ihdrData(1, 1, 2));
    appendChunk(noData, "PLTE", {1, 2, 3});
    appendChunk(noData, "IEND", {});
    cases.push_back({"no IDAT before IEND", noData});
    Bytes neither = noData;
    // Bytes 33 to 47 are the PLTE chunk: 12 of framing and 3 of data, right after IHDR.
    neither.erase(neither.begin() + 33, neither.begin() + 48);
    cases.push_back({"neither PLTE nor IDAT", neither});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy, so a read past the end is caught.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size()]);
        // An empty vector may return null from `data`, which `memcpy` mustn't be given even for
        // zero bytes.
        if (!c.bytes.empty())
            std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        OwnedImage image;
        imgDecodePngAlpha(exact.get(), c.bytes.size(), &image.r, 0, 255);
        EXPECT_TRUE(isNoImage(image.r));
        decodeFile(c.bytes, image);
        EXPECT_TRUE(isNoImage(image.r));
    }
    // The undamaged stream decodes, so the failures above come from the damage and not from the
    // base picture.
    OwnedImage image;
    decodeMemory(whole, image);
    EXPECT_EQ(recordBytes(image.r),
              (Bytes{9, 9, 9, 255, 8, 8, 8, 255, 7, 7, 7, 255, 7, 7, 7, 255, 8, 8, 8, 255, 9, 9, 9, 255}));
}

// ---- Writers ----

struct WriterCase {
    const char* name;
    uint8_t hasAlpha, isGrey;
    // Passed to the writer; the RGBA and grey rows are expected to ignore it.
    int32_t filter;
    uint8_t colourType;
};

// The pixels come from `malloc` because `OwnedImage` gives them to `free`. A colour picture gets
// four bytes per pixel even when `hasAlpha` is 0, as `recordBytes` expects.
OwnedImage* makeImage(OwnedImage& image, int32_t w, int32_t h, uint8_t hasAlpha, uint8_t isGrey)
{
    image.reset();
    const Bytes px = gradient(w, h, isGrey ? 1 : 4);
    image.r.pixels = static_cast<uint8_t*>(std::malloc(px.size()));
    std::memcpy(image.r.pixels, px.data(), px.size());
    image.r.width = w;
    image.r.height = h;
    image.r.hasAlpha = hasAlpha;
    image.r.isGrey = isGrey;
    return &image;
}

TEST(PngWriters, RoundTrips)
{
    const WriterCase cases[] = {
        {"RGBA", 1, 0, 2, 6},     {"RGB filter 0", 0, 0, 0, 2}, {"RGB filter 1", 0, 0, 1, 2},
        {"RGB filter 2", 0, 0, 2, 2}, {"RGB filter 3", 0, 0, 3, 2}, {"grey", 0, 1, 2, 0},
    };
    for (const WriterCase& c : cases) {
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{13, 7}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
            OwnedImage source;
            makeImage(source, w, h, c.hasAlpha, c.isGrey);
            const std::string path = tempPath("out.png");
            // Without this, an earlier case's file could pass for the output of a writer that
            // wrote nothing.
            std::remove(path.c_str());
            imgSavePng(path.c_str(), source.r, c.filter);
            const Bytes file = readFile(path);
            // 57 is the size without image data: signature 8, IHDR 25, IDAT framing 12, IEND 12.
            // Anything larger also covers the fixed offsets read below.
            ASSERT_GT(file.size(), 57u);
            EXPECT_EQ(file[25], c.colourType);
            // Signature, IHDR, one IDAT holding the whole zlib stream, IEND.
            const uint32_t idat = uint32_t(file[33]) << 24 | file[34] << 16 | file[35] << 8 | file[36];
            EXPECT_EQ(file.size(), 57u + idat);
            EXPECT_EQ(0, std::memcmp(file.data() + 37, "IDAT", 4));
            EXPECT_EQ(file[41], 0x78);  // zlib header
            // Filter byte of the first row: the RGBA and grey streams always use 0.
            Bytes rows(size_t(w * (c.isGrey ? 1 : c.hasAlpha ? 4 : 3) + 1) * size_t(h));
            // Room for a filter byte plus the samples in each row: 13 x 7 RGB needs (39 + 1) x 7 =
            // 280 bytes. `uncompress` fails if the stream holds more.
            uLongf rowsSize = uLongf(rows.size());
            ASSERT_EQ(uncompress(rows.data(), &rowsSize, file.data() + 41, idat), Z_OK);
            EXPECT_EQ(rows[0], c.colourType == 2 ? c.filter : 0);

            OwnedImage back;
            imgLoadPngFile(path.c_str(), &back.r, 0);
            ASSERT_EQ(back.r.width, w);
            EXPECT_EQ(back.r.hasAlpha, c.hasAlpha);
            EXPECT_EQ(back.r.isGrey, c.isGrey);
            Bytes expected = recordBytes(source.r);
            // The source's alpha bytes hold gradient data that an RGB file can't carry, so 255 is
            // expected in their place.
            if (c.colourType == 2)
                for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
            EXPECT_EQ(recordBytes(back.r), expected);
            if (c.colourType == 2) {
                const int32_t saved = imageDefaultAlpha;
                imageDefaultAlpha = 60;
                back.reset();
                imgDecodePng(file.data(), file.size(), &back.r, 6);
                imageDefaultAlpha = saved;
                for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 60;
                EXPECT_EQ(recordBytes(back.r), expected);
            }
        }
    }
}

TEST(PngWriters, MemoryWritersAndTheirCapacity)
{
    OwnedImage source;
    makeImage(source, 9, 5, 1, 0);
    for (int32_t filter : {0, 1, 2, 3}) {
        SCOPED_TRACE(filter);
        Bytes rgb(4096, 0xEE);
        size_t rgbSize = 1;
        imgEncodePngRgbMemory(source.r, filter, rgb.data(), rgb.size(), &rgbSize);
        ASSERT_GT(rgbSize, 57u);
        OwnedImage back;
        decodeMemory(Bytes(rgb.begin(), rgb.begin() + long(rgbSize)), back);
        Bytes expected = recordBytes(source.r);
        for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
        EXPECT_EQ(recordBytes(back.r), expected);

        // One byte short: nothing written, size 0.
        Bytes tight(rgbSize - 1, 0xEE);
        // `tight` was sized from `rgbSize` before this call overwrites it with 0. The 0xEE filling
        // shows up any byte written in spite of the refusal.
        imgEncodePngRgbMemory(source.r, filter, tight.data(), tight.size(), &rgbSize);
        EXPECT_EQ(rgbSize, 0u);
        EXPECT_EQ(tight, Bytes(tight.size(), 0xEE));
    }
    // The RGBA writer with the capacity its callers give.
    const size_t bound = pngRgbaStreamBound(9, 5);
    Bytes rgba(bound);
    int32_t size = -1;
    imgEncodePngRgbaMemory(source.r, 0, rgba.data(), rgba.size(), &size);
    ASSERT_GT(size, 57);
    ASSERT_LE(size_t(size), bound);
    OwnedImage back;
    decodeMemory(Bytes(rgba.begin(), rgba.begin() + size), back);
    EXPECT_EQ(recordBytes(back.r), recordBytes(source.r));
    EXPECT_EQ(back.r.hasAlpha, 1);
    // 57 bytes is the framing alone, with no room for compressed data.
    imgEncodePngRgbaMemory(source.r, 0, rgba.data(), 57, &size);
    EXPECT_EQ(size, 0);
}

TEST(PngWriters, NothingForRecordsThatCannotBeWritten)
{
    uint8_t px[4] = {};
    const ImageRecord cases[] = {{nullptr, 2, 2, 0, 0}, {px, 0, 1, 0, 0}, {px, 1, -1, 0, 0}};
    for (const ImageRecord& r : cases) {
        const std::string path = tempPath("nothing.png");
        std::remove(path.c_str());
        imgSavePng(path.c_str(), r, 2);
        // `readFile` gives an empty result for a missing file as well, so this accepts either.
        EXPECT_TRUE(readFile(path).empty());
        uint8_t out[256];
        // Starts at 1, so the 0 below must have been written by the call.
        size_t size = 1;
        imgEncodePngRgbMemory(r, 2, out, sizeof out, &size);
        EXPECT_EQ(size, 0u);
    }
}

}  // namespace
