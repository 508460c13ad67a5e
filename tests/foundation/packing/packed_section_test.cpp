/*
 * Checks the byte filters alone, then the zlib and delta packers together with the two unpack
 * calls, then sections that must be refused. Packed output carries the stored bytes without a zlib
 * header, so withHeader puts it in front before a section goes to unpackSection, while
 * unpackFiltered takes the packer's output as it is. Refusal cases start from a section that has
 * just unpacked correctly, so a failure comes from the damage done to it. Inputs come from the
 * seeded generators in sample_data.h.
 */
#include "../sample_data.h"

#include "foundation/packing/byte_filter.h"
#include "foundation/packing/packed_section.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Uses EXPECT_TRUE because gtest's ASSERT macros need a void function. After a refused filter the
// caller still gets a buffer of the input's size, so the comparison that follows fails as well.
std::vector<uint8_t> reversed(uint32_t filter, const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out(in.size());
    EXPECT_TRUE(byteFilterReverse(filter, in.data(), out.data(), in.size()));
    return out;
}

// As a pack reader holds it: 0x78 0xDA, the stored bytes, spare bytes.
PackedSection withHeader(const PackedSection& packed)
{
    PackedSection section = packed;
    // storedSize is left alone: it counts neither the two header bytes nor the 16 zero bytes at
    // the end. The data is thus storedSize + 18 bytes long.
    section.data.insert(section.data.begin(), {0x78, 0xDA});
    section.data.resize(section.data.size() + 16);
    return section;
}

TEST(ByteFilter, ReversesDeltas)
{
    // Sums wrap at 256: 5, 5+1=6, 6+1=7, then 7+254=261, which is stored as 5.
    EXPECT_EQ(reversed(PACK_FILTER_STRIDE1, {5, 1, 1, 254}), (std::vector<uint8_t>{5, 6, 7, 5}));
    // The first three bytes have no predecessor and pass through. Then 1+1=2, 2+1=3, 3+1=4, and
    // 2+255=257 wraps to 1.
    EXPECT_EQ(reversed(PACK_FILTER_STRIDE3, {1, 2, 3, 1, 1, 1, 255}), (std::vector<uint8_t>{1, 2, 3, 2, 3, 4, 1}));
    // Input shorter than the stride comes out unchanged.
    EXPECT_EQ(reversed(PACK_FILTER_STRIDE4, {9, 8}), (std::vector<uint8_t>{9, 8}));
    // Halves: even bytes 1, 2, 3 then odd bytes 10, 20, 30, then stride-2 sums.
    EXPECT_EQ(reversed(PACK_FILTER_HALVES_STRIDE2, {1, 2, 3, 10, 20, 30}), (std::vector<uint8_t>{1, 10, 3, 30, 6, 60}));
    // Odd size: the last byte has no place in the halves and is taken as it stands.
    EXPECT_EQ(reversed(PACK_FILTER_HALVES_STRIDE2, {1, 2, 10, 20, 5}), (std::vector<uint8_t>{1, 10, 3, 30, 8}));
    uint8_t out[1];
    // An unknown filter number is reported by the return value, so callers have to test it.
    EXPECT_FALSE(byteFilterReverse(5, out, out, 1));

    const auto data = sampleBinary(1000);
    for (uint32_t filter : {PACK_FILTER_NONE, PACK_FILTER_STRIDE1, PACK_FILTER_STRIDE3, PACK_FILTER_STRIDE4}) {
        std::vector<uint8_t> filtered(data.size());
        byteFilterApply(filter, data.data(), filtered.data(), data.size());
        EXPECT_EQ(reversed(filter, filtered), data) << filter;
    }
}

TEST(PackedSection, ZlibPackersStoreStreamWithoutHeader)
{
    // Size 0 matters because an empty input still has to give a section that unpacks to nothing;
    // 5000 gives zlib repeated words to work on.
    for (size_t n : {0, 1, 3, 5000}) {
        const auto input = sampleText(n);
        for (auto pack : {packZlibDefault, packZlibFast}) {
            auto packed = pack(input.data(), input.size());
            ASSERT_TRUE(packed);
            EXPECT_EQ(packed->filter, PACK_FILTER_NONE);
            EXPECT_EQ(packed->rawSize, n);
            EXPECT_EQ(packed->storedSize, packed->data.size());
            std::vector<uint8_t> raw;
            EXPECT_TRUE(unpackSection(withHeader(*packed), raw));
            EXPECT_EQ(raw, input);
        }
    }
}

TEST(PackedSection, OwnPackersRoundTrip)
{
    // 64 x 64 pixels of three bytes, 12288 in total. Along a row every channel rises by 4, so the
    // stride-3 deltas are constant there. At a row change they are 4 + c after wrapping: 4, 5 and
    // 6.
    std::vector<uint8_t> gradient;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c)
                gradient.push_back(uint8_t(x * 4 + y * c));
    // The same pixels with a constant fourth byte, whose stride-4 delta is 0 after the first
    // pixel.
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < gradient.size(); i += 3)
        rgba.insert(rgba.end(), {gradient[i], gradient[i + 1], gradient[i + 2], 255});
    // The last two inputs are shorter than their stride: two bytes for stride 3 and none for
    // stride 4.
    const struct {
        std::unique_ptr<PackedSection> (*pack)(const uint8_t*, size_t);
        uint32_t filter;
        std::vector<uint8_t> input;
    } cases[] = {
        {packDelta3, PACK_FILTER_STRIDE3, gradient},
        {packDelta4, PACK_FILTER_STRIDE4, rgba},
        {packDelta1, PACK_FILTER_STRIDE1, sampleMesh(20000)},
        {packDelta1, PACK_FILTER_STRIDE1, std::vector<uint8_t>(1000, 0)},
        {packDelta3, PACK_FILTER_STRIDE3, {1, 2}},
        {packDelta4, PACK_FILTER_STRIDE4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.size());
        auto packed = c.pack(c.input.data(), c.input.size());
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->filter, c.filter);
        EXPECT_EQ(packed->storedSize, packed->data.size());
        EXPECT_EQ(packed->rawSize, c.input.size());
        std::vector<uint8_t> raw;
        // Takes the packer's output directly, with no header in front.
        EXPECT_TRUE(unpackFiltered(*packed, raw));
        EXPECT_EQ(raw, c.input);
        // Read back through the pack path: zlib refuses the stream, the own decoder takes over.
        raw.clear();
        EXPECT_TRUE(unpackSection(withHeader(*packed), raw));
        EXPECT_EQ(raw, c.input);
    }
    auto image = packDelta3(gradient.data(), gradient.size());
    // The bound is 1228 bytes for 12288 of input, which holds only if the filter really turns the
    // gradient into repeating deltas.
    EXPECT_LT(image->storedSize, gradient.size() / 10);
}

TEST(PackedSection, BadSectionsAreRefused)
{
    const auto input = sampleText(3000);
    const PackedSection good = withHeader(*packZlibDefault(input.data(), input.size()));
    std::vector<uint8_t> raw;
    ASSERT_TRUE(unpackSection(good, raw));

    // The damage functions are plain pointers, so a new case must use a lambda without captures.
    const struct {
        const char* name;
        void (*damage)(PackedSection&);
    } cases[] = {
        {"unknown filter", [](PackedSection& s) { s.filter = 5; }},
        {"data shorter than stored size", [](PackedSection& s) { s.data.resize(s.storedSize); }},
        {"raw size beyond what the stored size can give", [](PackedSection& s) { s.rawSize = s.storedSize * 1033; }},
        {"raw size over the cap", [](PackedSection& s) { s.storedSize = 1 << 24; s.rawSize = PACKED_SECTION_MAX_RAW + 1; }},
        {"raw size larger than the stream gives", [](PackedSection& s) { s.rawSize += 1; }},
        {"stream cut short", [](PackedSection& s) { s.storedSize /= 2; }},
        {"damaged stream", [](PackedSection& s) { for (size_t i = 10; i < s.storedSize; i += 7) s.data[i] ^= 0x5A; }},
        {"nothing stored", [](PackedSection& s) { s.storedSize = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage goes to a fresh copy, so cases don't add up. In the first pass raw still holds
        // the 3000 good bytes, so finding it empty shows that a refusal clears the output.
        PackedSection bad = good;
        c.damage(bad);
        EXPECT_FALSE(unpackSection(bad, raw));
        EXPECT_TRUE(raw.empty());
    }
    // The own decoder stops when the output is full, so a smaller raw size gives the first bytes.
    PackedSection shorter = good;
    shorter.rawSize -= 1;
    EXPECT_TRUE(unpackSection(shorter, raw));
    EXPECT_EQ(raw, std::vector<uint8_t>(input.begin(), input.end() - 1));

    // For the own codec a stream cut in half runs out before rawSize bytes are produced, and that
    // is a failure.
    PackedSection own = *packDelta1(input.data(), input.size());
    own.storedSize /= 2;
    EXPECT_FALSE(unpackFiltered(own, raw));
}

}  // namespace
