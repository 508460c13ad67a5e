/*
 * Checks the bytes that the put functions append, how they are spread over a linked list of
 * 4096-byte blocks, and what the stream hands out as output. Layout is checked through blockUses
 * and content through contents, so a wrong split and a wrong value show up separately. Output
 * depends on order: a compressing stream has none until it is packed, while one set to no
 * compression gives its raw bytes without packing.
 */
#include "foundation/packing/packed_section.h"
#include "foundation/streams/chunk_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <vector>

namespace {

// Joins the blocks through the flatten call and copies the result, so the returned bytes don't
// depend on what happens to the stream later.
std::vector<uint8_t> contents(ChunkStream& stream)
{
    const uint8_t* flat = chunkStreamFlatten(stream);
    return std::vector<uint8_t>(flat, flat + chunkStreamSize(stream));
}

// Gives the fill of the blocks in list order, following next from the first one.
std::vector<uint32_t> blockUses(const ChunkStream& stream)
{
    std::vector<uint32_t> used;
    for (const ChunkBlock* b = stream.first; b; b = b->next)
        used.push_back(b->used);
    return used;
}

struct Vec3Fields {
    float x, y, z;
};

TEST(ChunkStream, PutsWriteLittleEndianBytes)
{
    // Values too wide for their field lose the high bits: 0x1FE as a byte gives 0xFE. The
    // short-as-int cases cut to 16 bits and then extend the sign: 40000 is 0x9C40, whose top bit
    // is set, so it becomes 0xFFFF9C40.
    const struct {
        const char* name;
        std::function<void(ChunkStream&)> put;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"byte", [](ChunkStream& s) { chunkStreamPutByte(s, 0x1FE); }, {0xFE}},
        {"short", [](ChunkStream& s) { chunkStreamPutShort(s, 0xBEEF); }, {0xEF, 0xBE}},
        {"int16", [](ChunkStream& s) { chunkStreamPutInt16(s, -2); }, {0xFE, 0xFF}},
        {"int24", [](ChunkStream& s) { chunkStreamPutInt24(s, 0x12345678); }, {0x78, 0x56, 0x34}},
        {"int", [](ChunkStream& s) { chunkStreamPutInt(s, -2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"short as int 0x1FFFF", [](ChunkStream& s) { chunkStreamPutShortAsInt(s, 0x1FFFF); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"short as int 40000", [](ChunkStream& s) { chunkStreamPutShortAsInt(s, 40000); }, {0x40, 0x9C, 0xFF, 0xFF}},
        {"float", [](ChunkStream& s) { chunkStreamPutFloat(s, 1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"vec3", [](ChunkStream& s) { chunkStreamPutVec3(s, Vec3Fields{1.0f, -2.0f, 0.5f}); },
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F}},
        {"string", [](ChunkStream& s) { chunkStreamPutString(s, "ab"); }, {'a', 'b', 0}},
        {"block", [](ChunkStream& s) { chunkStreamPutBlock(s, "xyz", 3); }, {'x', 'y', 'z'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkStream stream;
        c.put(stream);
        EXPECT_EQ(contents(stream), c.bytes);
    }
}

TEST(ChunkStream, ValueSplitsAcrossTheBlockBoundary)
{
    ChunkStream stream;
    // Leaves two bytes free in the first block, so the int must split: 0x44 and 0x33 fill it, and
    // 0x22 and 0x11 open the next.
    const std::vector<uint8_t> filler(4094, 7);
    chunkStreamPutBlock(stream, filler.data(), filler.size());
    chunkStreamPutInt(stream, 0x11223344);
    EXPECT_EQ(chunkStreamSize(stream), 4098u);
    ASSERT_EQ(blockUses(stream), (std::vector<uint32_t>{4096, 2}));
    EXPECT_EQ(stream.first->data[4094], 0x44);
    EXPECT_EQ(stream.first->data[4095], 0x33);
    EXPECT_EQ(stream.last->data[0], 0x22);
    EXPECT_EQ(stream.last->data[1], 0x11);
}

TEST(ChunkStream, FullBlockStaysLastUntilNextAppend)
{
    ChunkStream stream;
    // Fills one block exactly. The second block appears with the next byte, so code that walks the
    // list must expect a full last block.
    const std::vector<uint8_t> filler(4096, 1);
    chunkStreamPutBlock(stream, filler.data(), filler.size());
    EXPECT_EQ(stream.count, 1);
    EXPECT_EQ(chunkStreamSize(stream), 4096u);
    chunkStreamPutByte(stream, 2);
    EXPECT_EQ(blockUses(stream), (std::vector<uint32_t>{4096, 1}));
    EXPECT_EQ(chunkStreamSize(stream), 4097u);
}

TEST(ChunkStream, LargeBlockFillsWholeBlocks)
{
    ChunkStream stream;
    std::vector<uint8_t> bytes(10000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    chunkStreamPutLargeBlock(stream, bytes.data(), bytes.size());
    // 10000 = 4096 + 4096 + 1808.
    EXPECT_EQ(blockUses(stream), (std::vector<uint32_t>{4096, 4096, 1808}));
    EXPECT_EQ(contents(stream), bytes);

    // After 100 bytes, the rest of the first block is filled first.
    ChunkStream offset;
    chunkStreamPutLargeBlock(offset, bytes.data(), 100);
    chunkStreamPutLargeBlock(offset, bytes.data(), bytes.size());
    // 100 + 10000 = 10100 bytes, which leaves 10100 - 8192 = 1908 for the third block.
    EXPECT_EQ(blockUses(offset), (std::vector<uint32_t>{4096, 4096, 1908}));
}

TEST(ChunkStream, OutputIsPackedCopyOrRawBytes)
{
    ChunkStream stream;
    // 12000 bytes in a pattern that repeats every 200, so packing surely makes them smaller.
    for (int i = 0; i < 3000; ++i)
        chunkStreamPutInt(stream, i % 50);
    // This size and the null pointer mark a compressing stream that has not been packed; a writer
    // must not take the size for a length.
    EXPECT_EQ(chunkStreamOutputSize(stream), 0xFFFFFFFFu);
    EXPECT_EQ(chunkStreamOutputData(stream), nullptr);

    chunkStreamPack(stream);
    ASSERT_NE(chunkStreamOutputData(stream), nullptr);
    const uint32_t stored = chunkStreamOutputSize(stream);
    EXPECT_LT(stored, chunkStreamSize(stream));
    // The stored bytes are a zlib stream without its header: put 0x78 0xDA back and zlib reads it.
    std::vector<uint8_t> zlibStream = {0x78, 0xDA};
    zlibStream.insert(zlibStream.end(), chunkStreamOutputData(stream), chunkStreamOutputData(stream) + stored);
    std::vector<uint8_t> raw(chunkStreamSize(stream));
    // In and out value for zlib: the room in raw before the call, the bytes written after it.
    uLongf length = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &length, zlibStream.data(), uLong(zlibStream.size())), Z_OK);
    EXPECT_EQ(raw, contents(stream));

    chunkStreamPackFast(stream);
    EXPECT_NE(chunkStreamOutputSize(stream), 0xFFFFFFFFu);

    // Switching compression off after packing makes the output the raw bytes again, not the packed
    // copy made above.
    chunkStreamNoCompress(stream);
    EXPECT_EQ(chunkStreamOutputSize(stream), 12000u);
    EXPECT_EQ(std::vector<uint8_t>(chunkStreamOutputData(stream), chunkStreamOutputData(stream) + 12000), raw);
    chunkStreamPack(stream);  // no effect without compress

    // Reset empties the stream but keeps its compress setting and one block. Destroy drops the
    // last block and turns compress back on; init then provides a first block again.
    chunkStreamReset(stream);
    EXPECT_EQ(stream.compress, 0);
    EXPECT_EQ(stream.count, 1);
    EXPECT_EQ(chunkStreamSize(stream), 0u);
    chunkStreamDestroy(stream);
    EXPECT_EQ(stream.compress, 1);
    EXPECT_EQ(stream.count, 0);
    chunkStreamInit(stream);
    EXPECT_EQ(stream.count, 1);
}

}  // namespace
