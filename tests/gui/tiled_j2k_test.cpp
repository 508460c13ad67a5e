/*
 * Cuts small images into four interleaved quarters, encodes them as JP2, packs them into one
 * tagged container and checks that the tiled decoder puts the pixels back. quarterOf() does the
 * sampling, encodeQuarters() runs it and the encoder for q = 0..3, and container() lays out the
 * bytes the decoder reads; the quarter order must agree in all three. Further tests feed the
 * decoder data without the full tag, a quarter of another pixel format, and lengths or sizes that
 * cannot work.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gui/images/tiled_j2k.h"
#include "j2k_fixtures.h"

namespace {

// The quarter q (0 even rows/even columns, 1 odd/even, 2 even/odd, 3 odd/odd) of a w x h record.
Bytes quarterOf(const Bytes& px, int32_t w, int32_t h, int32_t channels, int q, int32_t* qw, int32_t* qh)
{
    // Bit 0 of q picks the starting row and bit 1 the starting column, so q = 2 starts at column
    // 1, row 0. Odd sides give the extra row or column to the even quarters: 5 x 3 splits into 3 x
    // 2, 3 x 1, 2 x 2 and 2 x 1.
    const int32_t oy = q & 1, ox = q >> 1;
    *qw = (w - ox + 1) / 2;
    *qh = (h - oy + 1) / 2;
    Bytes out;
    for (int32_t y = oy; y < h; y += 2)
        for (int32_t x = ox; x < w; x += 2)
            out.insert(out.end(), px.begin() + (long(y) * w + x) * channels,
                       px.begin() + (long(y) * w + x + 1) * channels);
    return out;
}

// Layout: 8 tag bytes, a zero byte, then for q = 0..3 a 4-byte little-endian length and that many
// bytes. Quarter 0's length sits at offsets 9 to 12 and its data starts at 13, which
// DamagedContainers relies on when it patches bytes.
Bytes container(const Bytes quarters[4], const char* magic = "MBTTILES")
{
    Bytes out(magic, magic + 8);
    out.push_back(0);
    for (int q = 0; q < 4; ++q) {
        appendLe32(out, int32_t(quarters[q].size()));
        out.insert(out.end(), quarters[q].begin(), quarters[q].end());
    }
    return out;
}

// The four quarters of a w x h image, each encoded losslessly as JP2.
void encodeQuarters(Bytes& px, int32_t w, int32_t h, bool grey, Bytes quarters[4])
{
    const int32_t channels = grey ? 1 : 4;
    for (int q = 0; q < 4; ++q) {
        int32_t qw = 0, qh = 0;
        Bytes part = quarterOf(px, w, h, channels, q, &qw, &qh);
        quarters[q] = encodeJp2(viewOf(part, qw, qh, grey), 100);
        // A fatal assertion leaves just this helper; the calling test still runs on with the
        // remaining quarters empty.
        ASSERT_FALSE(quarters[q].empty()) << q;
    }
}

TEST(TiledJ2k, QuartersInterleaveBackIntoTheImage)
{
    struct Case {
        int32_t w, h;
        bool grey;
    };
    for (const Case c : {Case{4, 4, false}, Case{5, 3, false}, Case{5, 3, true}, Case{33, 20, false}}) {
        SCOPED_TRACE(c.w * 100 + c.h);
        Bytes px = smoothPixels(c.w, c.h, c.grey ? 1 : 4);
        // The final comparison covers alpha too, so the source is made opaque before it is
        // encoded.
        if (!c.grey)
            for (size_t i = 3; i < px.size(); i += 4)
                px[i] = 255;
        Bytes quarters[4];
        encodeQuarters(px, c.w, c.h, c.grey, quarters);
        const Bytes data = container(quarters);
        OwnedImage out;
        imgDecodeTiledJ2k(data.data(), data.size(), &out.r, 0);
        ASSERT_NE(out.r.pixels, nullptr);
        EXPECT_EQ(out.r.width, c.w);
        EXPECT_EQ(out.r.height, c.h);
        EXPECT_EQ(out.r.isGrey, c.grey);
        EXPECT_EQ(recordBytes(out.r), px);
    }
}

TEST(TiledJ2k, PixelPlacesComeFromTheRightQuarters)
{
    // Four 2 x 2 quarters each of one colour: 10, 20, 30, 40 in red.
    Bytes quarters[4];
    for (int q = 0; q < 4; ++q) {
        // A quarter of one colour lets the red value name its source: q = 2 is filled with 30.
        Bytes px(16, 0);
        for (int i = 0; i < 4; ++i) {
            px[size_t(i) * 4] = uint8_t(10 * (q + 1));
            px[size_t(i) * 4 + 3] = 255;
        }
        quarters[q] = encodeJp2(viewOf(px, 2, 2), 100);
    }
    const Bytes data = container(quarters);
    OwnedImage out;
    imgDecodeTiledJ2k(data.data(), data.size(), &out.r, 0);
    ASSERT_EQ(out.r.width, 4);
    ASSERT_EQ(out.r.height, 4);
    const auto red = [&](int x, int y) { return out.r.pixels[(y * 4 + x) * 4]; };
    EXPECT_EQ(red(0, 0), 10);
    EXPECT_EQ(red(1, 0), 30);  // quarter 2's (0, 0)
    EXPECT_EQ(red(0, 1), 20);  // quarter 1's (0, 0)
    EXPECT_EQ(red(1, 1), 40);
    EXPECT_EQ(red(3, 3), 40);
}

TEST(TiledJ2k, WithoutTheFullMagicTheDataIsOnePlainImage)
{
    Bytes px = smoothPixels(6, 6, 4);
    const Bytes jp2 = encodeJp2(viewOf(px, 6, 6), 100);
    OwnedImage plain, out;
    imgDecodeJ2kMemory(jp2.data(), jp2.size(), &plain.r, 0);
    imgDecodeTiledJ2k(jp2.data(), jp2.size(), &out.r, 0);
    EXPECT_EQ(recordBytes(out.r), recordBytes(plain.r));

    // "MBTTILEX" and then a codestream: the codestream is found as in any plain image.
    Bytes almost = {'M', 'B', 'T', 'T', 'I', 'L', 'E', 'X'};
    const Bytes raw = libraryCodestream(3, 5, 4, 8);
    almost.insert(almost.end(), raw.begin(), raw.end());
    out.reset();
    imgDecodeTiledJ2kFixedAlpha(almost.data(), almost.size(), &out.r, 0, 77);
    ASSERT_NE(out.r.pixels, nullptr);
    EXPECT_EQ(out.r.width, 5);
    // Byte 3 of the first pixel is its alpha, here the fixed value passed in.
    EXPECT_EQ(out.r.pixels[3], 77);
}

TEST(TiledJ2k, QuarterZeroSetsTheFormatAndOtherFormatsGiveZeros)
{
    Bytes px = smoothPixels(4, 4, 4);
    Bytes quarters[4];
    encodeQuarters(px, 4, 4, false, quarters);
    Bytes grey = smoothPixels(2, 2, 1);
    // The grey quarter has the 2 x 2 size a 4 x 4 image needs, so its format is the one thing that
    // does not fit.
    quarters[1] = encodeJp2(viewOf(grey, 2, 2, true), 100);
    const Bytes data = container(quarters);
    OwnedImage out;
    imgDecodeTiledJ2kFixedAlpha(data.data(), data.size(), &out.r, 6, 200);
    ASSERT_NE(out.r.pixels, nullptr);
    EXPECT_EQ(out.r.isGrey, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = out.r.pixels + (y * 4 + x) * 4;
            // Quarter 1 covers odd rows and even columns: (0, 1) stays zero in all four bytes,
            // without even the fixed alpha, while (1, 1) from quarter 3 has alpha 200.
            if (y % 2 == 1 && x % 2 == 0)
                EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << x << "," << y;
            else
                EXPECT_EQ(p[3], 200) << x << "," << y;
        }
}

// Lengths and sizes that do not make an image: no pixels, and nothing read outside the data.
TEST(TiledJ2k, DamagedContainers)
{
    Bytes px = smoothPixels(6, 6, 4);
    Bytes quarters[4];
    encodeQuarters(px, 6, 6, false, quarters);
    const Bytes good = container(quarters);
    const size_t l1At = 13 + quarters[0].size();
    struct Case {
        const char* name;
        Bytes data;
        bool sized;  // the failure still leaves a size
    };
    std::vector<Case> cases;
    Bytes negative = good;
    // Offset 12 is the top byte of the little-endian L0, so 0x80 sets the sign bit.
    negative[12] = 0x80;
    cases.push_back({"negative L0", negative, false});
    Bytes pastEnd = good;
    // Filling the two low bytes makes L1 at least 65535, far more than this small container holds.
    pastEnd[l1At] = 0xFF;
    pastEnd[l1At + 1] = 0xFF;
    cases.push_back({"L1 past the end", pastEnd, false});
    // Dropping quarter 3 and two more bytes leaves half of the L3 field, so the length itself is
    // incomplete.
    cases.push_back({"cut before L3", Bytes(good.begin(), good.end() - long(quarters[3].size()) - 2), false});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 11), false});
    // Quarter 1 wider than quarter 0.
    Bytes wide = smoothPixels(5, 3, 4);
    Bytes misfit[4] = {quarters[0], encodeJp2(viewOf(wide, 5, 3), 100), quarters[2], quarters[3]};
    cases.push_back({"quarter 1 too wide", container(misfit), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A heap block of exactly the data's length puts any read past the end outside the
        // allocation, where a memory checker can report it.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[c.data.size()]);
        if (!c.data.empty())
            std::memcpy(copy.get(), c.data.data(), c.data.size());
        OwnedImage out;
        imgDecodeTiledJ2k(copy.get(), c.data.size(), &out.r, 0);
        EXPECT_EQ(out.r.pixels, nullptr);
        EXPECT_EQ(out.r.width, 0);
    }
}

TEST(TiledJ2k, JoinsRefuseQuartersThatDoNotFit)
{
    Bytes a(3 * 2, 1), b(1 * 1, 2);
    ImageRecord q[4];
    q[0] = viewOf(a, 3, 2, true);
    q[1] = viewOf(b, 1, 1, true);  // should be 3 wide
    q[2] = viewOf(a, 3, 2, true);
    q[3] = viewOf(b, 1, 1, true);
    OwnedImage out;
    imgJoinTilesGray(&out.r, q);
    EXPECT_EQ(out.r.pixels, nullptr);
}

}  // namespace
