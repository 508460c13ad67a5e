#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "gui/images/tga_codec.h"
#include "png_fixtures.h"

namespace {

struct TgaHeader {
    uint8_t idLength = 0, mapType = 0, type = 2;
    uint16_t mapFirst = 0, mapLength = 0;
    uint8_t mapBits = 0;
    uint16_t xOrigin = 0, yOrigin = 0, width = 1, height = 1;
    uint8_t depth = 24, descriptor = 0;
};

Bytes tga(const TgaHeader& h, const Bytes& rest)
{
    Bytes out = {h.idLength, h.mapType, h.type, uint8_t(h.mapFirst), uint8_t(h.mapFirst >> 8),
                 uint8_t(h.mapLength), uint8_t(h.mapLength >> 8), h.mapBits, uint8_t(h.xOrigin),
                 uint8_t(h.xOrigin >> 8), uint8_t(h.yOrigin), uint8_t(h.yOrigin >> 8), uint8_t(h.width),
                 uint8_t(h.width >> 8), uint8_t(h.height), uint8_t(h.height >> 8), h.depth, h.descriptor};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// A colour map of 256 B, G, R entries: entry i is (i, i + 1, i + 2) in B, G, R.
Bytes colourMap()
{
    Bytes map;
    for (int i = 0; i < 256; ++i) map.insert(map.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
    return map;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TgaReader, Cases)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t code;
        int32_t width, height;
        uint8_t hasAlpha, isGrey;
        Bytes pixels;  // top row first
    };
    const TgaHeader rgb2x2{0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 24, 0};
    TgaHeader topDown = rgb2x2;
    topDown.descriptor = 0x20;
    // Rows bottom first: bottom (1,2,3)(4,5,6), top (7,8,9)(10,11,12), each in B, G, R.
    const Bytes bottomUp = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    const Bytes topFirst = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
    const Bytes rgb2x2Pixels = {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255};
    TgaHeader mapped{0, 1, 1, 0, 256, 24, 0, 0, 2, 1, 8, 0};
    TgaHeader mapped255 = mapped, mapped16 = mapped, mappedRle = mapped;
    mapped255.mapLength = 255;
    mapped16.mapBits = 16;
    mappedRle.type = 9;
    const TgaHeader rle4x1{0, 0, 10, 0, 0, 0, 0, 0, 4, 1, 24, 0};
    TgaHeader withId = rgb2x2;
    withId.idLength = 3;
    const TgaHeader rgba1x1{0, 0, 2, 0, 0, 0, 0, 0, 1, 1, 32, 0};
    TgaHeader origin = rgb2x2;
    origin.xOrigin = 10;
    origin.width = 10;
    TgaHeader attr = topDown;
    attr.descriptor = 0x28;
    TgaHeader alphaBits = rgb2x2;
    alphaBits.descriptor = 8;
    const TgaHeader grey{0, 0, 3, 0, 0, 0, 0, 0, 3, 1, 8, 0};
    TgaHeader huge{0, 0, 2, 0, 0, 0, 0, 0, 32767, 32767, 32, 0};
    TgaHeader hugeRle = huge;
    hugeRle.type = 10;
    TgaHeader wide{0, 0, 10, 0, 0, 0, 0, 0, 20000, 16384, 32, 0};
    TgaHeader bits16 = rgb2x2, bits15 = rgb2x2, bits8 = rgb2x2, bits0 = rgb2x2;
    bits16.depth = 16;
    bits15.depth = 15;
    bits8.depth = 8;
    bits0.depth = 0;
    TgaHeader type11 = rgb2x2, typeNeg = rgb2x2, type12 = rgb2x2;
    type11.type = 11;
    typeNeg.type = 0x80;
    type12.type = 12;
    TgaHeader mapType2 = rgb2x2;
    mapType2.mapType = 2;

    Bytes shortHeader = tga(rgb2x2, {});
    shortHeader.pop_back();

    const Case cases[] = {
        {"24-bit bottom to top", tga(rgb2x2, bottomUp), 1, 2, 2, 0, 0, rgb2x2Pixels},
        {"24-bit top to bottom (0x20)", tga(topDown, topFirst), 1, 2, 2, 0, 0, rgb2x2Pixels},
        {"image ID skipped", tga(withId, concat({'a', 'b', 'c'}, bottomUp)), 1, 2, 2, 0, 0, rgb2x2Pixels},
        {"alpha bits in the descriptor", tga(alphaBits, bottomUp), 1, 2, 2, 0, 0, rgb2x2Pixels},
        {"32-bit", tga(rgba1x1, {3, 2, 1, 9}), 1, 1, 1, 1, 0, {1, 2, 3, 9}},
        {"run-length 0x83 gives four copies", tga(rle4x1, {0x83, 3, 2, 1}), 1, 4, 1, 0, 0,
         {1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255}},
        {"run-length literal then repeat, output stops at the image", tga(rle4x1, {0x01, 3, 2, 1, 6, 5, 4, 0xFF, 9, 8, 7}),
         1, 4, 1, 0, 0, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 7, 8, 9, 255}},
        {"colour-mapped", tga(mapped, concat(colourMap(), {5, 200})), 1, 2, 1, 0, 0, {7, 6, 5, 255, 202, 201, 200, 255}},
        {"run-length colour-mapped", tga(mappedRle, concat(colourMap(), {0x81, 1})), 1, 2, 1, 0, 0,
         {3, 2, 1, 255, 3, 2, 1, 255}},
        {"grey", tga(grey, {10, 20, 30}), 1, 3, 1, 0, 1, {10, 20, 30}},
        {"map of 255 entries", tga(mapped255, concat(colourMap(), {5, 200})), 64, 0, 0, 0, 0, {}},
        {"map of 16-bit entries", tga(mapped16, concat(colourMap(), {5, 200})), 64, 0, 0, 0, 0, {}},
        {"x origin 10 with width 10", tga(origin, bottomUp), 8, 0, 0, 0, 0, {}},
        {"descriptor 0x28", tga(attr, topFirst), 64, 0, 0, 0, 0, {}},
        {"colour-map type 2", tga(mapType2, bottomUp), 64, 0, 0, 0, 0, {}},
        {"image type 11", tga(type11, bottomUp), 64, 0, 0, 0, 0, {}},
        {"image type 12", tga(type12, bottomUp), 64, 0, 0, 0, 0, {}},
        {"image type 0x80 (negative)", tga(typeNeg, bottomUp), 64, 0, 0, 0, 0, {}},
        {"16-bit", tga(bits16, Bytes(8, 1)), 64, 0, 0, 0, 0, {}},
        {"15-bit", tga(bits15, Bytes(8, 1)), 64, 0, 0, 0, 0, {}},
        {"8-bit true colour", tga(bits8, Bytes(4, 1)), 64, 0, 0, 0, 0, {}},
        {"0-bit", tga(bits0, {}), 64, 0, 0, 0, 0, {}},
        {"no bytes", {}, 2, 0, 0, 0, 0, {}},
        {"header cut short", shortHeader, 8, 0, 0, 0, 0, {}},
        {"raw data one byte short", tga(rgb2x2, Bytes(11, 1)), 8, 0, 0, 0, 0, {}},
        {"colour map cut short", tga(mapped, Bytes(700, 1)), 8, 0, 0, 0, 0, {}},
        {"run-length colour map cut short", tga(mappedRle, Bytes(700, 1)), 8, 0, 0, 0, 0, {}},
        {"grey with a colour map", tga(TgaHeader{0, 1, 3, 0, 256, 24, 0, 0, 1, 1, 8, 0}, concat(colourMap(), {1})), 8,
         0, 0, 0, 0, {}},
        {"run-length repeat past the end", tga(rle4x1, {0x83, 3, 2}), 8, 0, 0, 0, 0, {}},
        {"run-length literal past the end", tga(rle4x1, {0x03, 3, 2, 1, 6}), 8, 0, 0, 0, 0, {}},
        {"run-length packets end early", tga(rle4x1, {0x81, 3, 2, 1}), 8, 0, 0, 0, 0, {}},
        {"32767 x 32767 x 32 and 20 bytes", tga(huge, Bytes(20, 0)), 8, 0, 0, 0, 0, {}},
        {"run-length 32767 x 32767 x 32 and 20 bytes", tga(hugeRle, Bytes(20, 0xFF)), 8, 0, 0, 0, 0, {}},
        {"run-length over 2^28 pixels", tga(wide, Bytes(20, 0xFF)), 8, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size heap copy, so a read past the end is caught.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size()]);
        if (!c.bytes.empty()) std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        uint8_t stale = 0;
        OwnedImage image;
        image.r = {&stale, 5, 5, 1, 1};  // the wrapper clears the record first
        EXPECT_EQ(tgaDecodeMemory(c.bytes.empty() ? nullptr : exact.get(), c.bytes.size(), &image.r), c.code);
        if (image.r.pixels == &stale) image.r.pixels = nullptr;
        EXPECT_EQ(image.r.width, c.width);
        EXPECT_EQ(image.r.height, c.height);
        EXPECT_EQ(image.r.hasAlpha, c.hasAlpha);
        EXPECT_EQ(image.r.isGrey, c.isGrey);
        EXPECT_EQ(recordBytes(image.r), c.pixels);
        if (c.code != 1) {
            EXPECT_EQ(image.r.pixels, nullptr);
        }
    }
}

TEST(TgaReader, LoaderKeepsRowsBottomFirstAndReleases)
{
    TgaImage image;
    const TgaHeader h{0, 0, 2, 0, 0, 0, 0, 0, 1, 2, 24, 0x20};
    const Bytes file = tga(h, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(tgaLoadMemory(image, file.data(), file.size()), 1);
    EXPECT_EQ(image.fileBytes, nullptr);
    EXPECT_EQ(image.length, 6u);
    EXPECT_EQ(image.bitsPerPixel, 24);
    // Stored top first: reversed to bottom first, each pixel turned to R, G, B.
    EXPECT_EQ(Bytes(image.data, image.data + 6), (Bytes{6, 5, 4, 3, 2, 1}));
    // Loading again releases the first image; a missing file gives 2.
    EXPECT_EQ(tgaLoadFile(image, tempPath("missing.tga").c_str()), 2);
    EXPECT_EQ(image.data, nullptr);
}

TEST(TgaWriter, RoundTripsAndLayout)
{
    OwnedImage source;
    source.r.width = 3;
    source.r.height = 2;
    source.r.pixels = static_cast<uint8_t*>(std::malloc(24));
    for (int i = 0; i < 24; ++i) source.r.pixels[i] = uint8_t(10 * i + 1);
    const std::string path = tempPath("out.tga");

    source.r.hasAlpha = 1;
    imgSaveTga(path.c_str(), source.r);
    OwnedImage back;
    imgLoadTgaFile(path.c_str(), &back.r, 0);
    EXPECT_EQ(back.r.hasAlpha, 1);
    ASSERT_EQ(back.r.width, 3);
    EXPECT_EQ(recordBytes(back.r), recordBytes(source.r));
    const Bytes file32 = readFile(path);
    EXPECT_EQ(file32.size(), 18u + 3 * 2 * 4);
    EXPECT_EQ(file32[16], 32);

    source.r.hasAlpha = 0;
    imgSaveTga(path.c_str(), source.r);
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 18u + 3 * 2 * 3);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), (Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0}));
    // The bottom-left pixel first, in B, G, R order.
    const uint8_t* bottomLeft = source.r.pixels + 3 * 4;
    EXPECT_EQ(file[18], bottomLeft[2]);
    EXPECT_EQ(file[19], bottomLeft[1]);
    EXPECT_EQ(file[20], bottomLeft[0]);
    back.reset();
    imgLoadTgaFile(path.c_str(), &back.r, 0);
    EXPECT_EQ(back.r.hasAlpha, 0);
    ASSERT_EQ(back.r.width, 3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(0, std::memcmp(back.r.pixels + 4 * i, source.r.pixels + 4 * i, 3));
        EXPECT_EQ(back.r.pixels[4 * i + 3], 255);
    }

    // Sides that the header cannot hold write nothing.
    std::remove(path.c_str());
    source.r.width = 40000;
    source.r.height = 0;
    imgSaveTga(path.c_str(), source.r);
    EXPECT_TRUE(readFile(path).empty());
}

}  // namespace
