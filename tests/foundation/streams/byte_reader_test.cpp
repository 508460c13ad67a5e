/*
 * Writes records through ChunkStream, lays them out as sections (stored size, raw size, stored
 * bytes) and reads them back through ByteReader from a file, from the memory cursor and from a
 * plain buffer. buildPack and checkPack are two halves of one contract: section order, compression
 * mode and seeds must agree. The same holds for writeRecords and checkRecords, since the bytes
 * carry no type tags. The memory cursor is shared state, so tests that set it clear it again. The
 * remaining tests cover refused sections and reads past the end.
 */
#include "foundation/packing/packed_section.h"
#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Vec3Like {
    float x, y, z;
};

// Makes a reader over bytes that never went through a section load.
ByteReader readerOf(std::vector<uint8_t> bytes)
{
    ByteReader reader;
    // Has to come before the move, which would leave bytes empty and the size at 0.
    reader.size = int32_t(bytes.size());
    reader.data = std::move(bytes);
    return reader;
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    // Lowest byte first on any host: 0x04030201 is written as 1, 2, 3, 4.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The two sizes go out as given and are not checked against n, which lets tests write headers that
// disagree with the bytes behind them. With n = 0 the pointer may be null.
void putSection(std::vector<uint8_t>& out, uint32_t stored, uint32_t raw, const uint8_t* bytes, size_t n)
{
    put32(out, stored);
    put32(out, raw);
    out.insert(out.end(), bytes, bytes + n);
}

// A writer's stored section of a stream: output size, raw size, output bytes; then the stream is reset.
void putStream(std::vector<uint8_t>& out, ChunkStream& stream)
{
    const uint32_t size = chunkStreamSize(stream);
    // A compressing stream must be packed before this point; until then its output size is
    // 0xFFFFFFFF and its output pointer is null.
    const uint32_t stored = chunkStreamOutputSize(stream);
    putSection(out, stored, size, chunkStreamOutputData(stream), stored);
    chunkStreamReset(stream);
}

// Records of mixed types whose values straddle the 4096-byte block boundaries.
void writeRecords(ChunkStream& stream, int seed)
{
    for (int i = 0; i < 300; ++i) {
        // The largest v is 299 * 7919 + 4 = 2367785. That is below 2^24, so float(v) * 0.25f is
        // exact and can be compared with ASSERT_EQ. The seed shifts the values, so a reader that
        // got the wrong section fails at the first byte.
        const int v = i * 7919 + seed;
        chunkStreamPutByte(stream, v);
        chunkStreamPutShort(stream, uint16_t(v * 3));
        chunkStreamPutInt24(stream, v * 5);
        chunkStreamPutInt(stream, -v);
        chunkStreamPutFloat(stream, float(v) * 0.25f);
        chunkStreamPutVec3(stream, Vec3Like{float(i), -float(i), 0.5f});
        // Lengths run from 0 to 12, so record 0 holds an empty text, which is a lone NUL.
        chunkStreamPutString(stream, std::string(size_t(i % 13), char('a' + i % 26)).c_str());
        const uint8_t block[5] = {uint8_t(i), 1, 2, 3, uint8_t(seed)};
        chunkStreamPutBlock(stream, block, sizeof(block));
    }
}

// Reads in exactly the order writeRecords puts; one getter of the wrong width would shift
// everything after it. A failed ASSERT leaves just this function, and the calling test goes on.
void checkRecords(ByteReader& reader, int seed)
{
    // A record takes 32 bytes plus i % 13 text characters. Over 300 records that is 9600 + 1794 =
    // 11394 bytes, past the boundaries at 4096 and 8192. Fewer or smaller records could lose this
    // coverage.
    ASSERT_GT(reader.size, int32_t(2 * CHUNK_BLOCK_SIZE));  // crosses two block boundaries
    for (int i = 0; i < 300; ++i) {
        const int v = i * 7919 + seed;
        ASSERT_EQ(byteReaderGetByte(reader), uint8_t(v)) << i;
        ASSERT_EQ(byteReaderGetShort(reader), uint16_t(v * 3));
        // The 24-bit getter returns an unsigned value without extending the sign.
        ASSERT_EQ(byteReaderGetInt24(reader), uint32_t(v * 5) & 0xFFFFFF);
        ASSERT_EQ(byteReaderGetInt(reader), -v);
        ASSERT_EQ(byteReaderGetFloat(reader), float(v) * 0.25f);
        Vec3Like p{};
        byteReaderGetVec3(reader, &p);
        ASSERT_EQ(p.x, float(i));
        ASSERT_EQ(p.y, -float(i));
        ASSERT_EQ(p.z, 0.5f);
        ASSERT_EQ(byteReaderGetString(reader), std::string(size_t(i % 13), char('a' + i % 26)));
        uint8_t block[5];
        byteReaderGetBlock(reader, block, sizeof(block));
        ASSERT_EQ(block[0], uint8_t(i));
        ASSERT_EQ(block[4], uint8_t(seed));
    }
    // Nothing may be left over: this catches a section that unpacked to more bytes than were
    // written.
    EXPECT_TRUE(byteReaderAtEnd(reader));
    EXPECT_FALSE(reader.fault);
}

// Sections: raw, zlib default, zlib fast, own codec (filter 2), empty compressed, raw of 5 bytes.
std::vector<uint8_t> buildPack()
{
    // A new section here needs a matching step at the same place in checkPack.
    std::vector<uint8_t> pack;
    ChunkStream stream;
    chunkStreamNoCompress(stream);
    writeRecords(stream, 1);
    putStream(pack, stream);

    // Needed because resetting a stream keeps its compress setting, and the raw section before
    // this one turned it off.
    stream.compress = 1;
    writeRecords(stream, 2);
    chunkStreamPack(stream);
    putStream(pack, stream);

    writeRecords(stream, 3);
    chunkStreamPackFast(stream);
    putStream(pack, stream);

    writeRecords(stream, 4);
    // Packs the flattened bytes directly instead of using the stream's own output. The section
    // header has no room for the filter, so checkPack has to supply it.
    auto own = packDelta1(chunkStreamFlatten(stream), chunkStreamSize(stream));
    putSection(pack, own->storedSize, own->rawSize, own->data.data(), own->storedSize);
    chunkStreamReset(stream);

    chunkStreamPack(stream);  // empty: zlib still stores a few bytes
    EXPECT_GT(chunkStreamOutputSize(stream), 0u);
    putStream(pack, stream);

    const uint8_t five[5] = {9, 8, 7, 6, 5};
    putSection(pack, 5, 5, five, 5);
    return pack;
}

// With a null file the sections come from the memory cursor, which must have been set before the
// call.
void checkPack(FILE* file)
{
    ByteReader raw;
    byteReaderNoCompress(raw);
    ASSERT_TRUE(byteReaderLoadSection(raw, file));
    checkRecords(raw, 1);

    ByteReader packed;
    // One reader serves both sections: a load replaces the bytes and starts reading from the
    // beginning again.
    for (int seed : {2, 3}) {
        ASSERT_TRUE(byteReaderLoadSection(packed, file));
        checkRecords(packed, seed);
    }

    // Returns the section still packed. The two bytes checked below are not in the pack; they are
    // put in front during the read.
    auto own = packedSectionRead(file);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->data[0], 0x78);
    ASSERT_EQ(own->data[1], 0xDA);
    // Must be set before unpacking, as the pack doesn't record which filter was used.
    own->filter = PACK_FILTER_STRIDE1;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(unpackSection(*own, bytes));
    ByteReader ownReader = readerOf(bytes);
    checkRecords(ownReader, 4);

    // Raw size is 0 but a few stored bytes follow. They have to be skipped too, or the next load
    // would take them for a header.
    ASSERT_TRUE(byteReaderLoadSection(packed, file));
    EXPECT_EQ(byteReaderGetSize(packed), 0);
    EXPECT_TRUE(packed.data.empty());

    ASSERT_TRUE(byteReaderLoadSection(raw, file));
    EXPECT_EQ(raw.data, (std::vector<uint8_t>{9, 8, 7, 6, 5}));
}

FILE* fileWith(const std::vector<uint8_t>& bytes)
{
    // The temporary file vanishes when closed. The rewind matters because the write leaves the
    // position at the end.
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

TEST(ByteReader, MixedRecordsRoundTripFromFile)
{
    const auto pack = buildPack();
    FILE* file = fileWith(pack);
    checkPack(file);
    // Ending exactly at the pack's size shows that no load read too little or too much.
    EXPECT_EQ(std::ftell(file), long(pack.size()));
    std::fclose(file);
}

TEST(ByteReader, MixedRecordsRoundTripFromMemoryCursor)
{
    const auto pack = buildPack();
    // The cursor points into pack, so it is cleared before that vector goes away.
    packMemoryCursorSet(pack.data(), pack.size());
    checkPack(nullptr);
    EXPECT_EQ(packMemoryCursor().pos, pack.data() + pack.size());
    packMemoryCursorClear();
}

TEST(ByteReader, MemorySectionsReturnBytesConsumed)
{
    const auto pack = buildPack();
    ByteReader reader;
    byteReaderNoCompress(reader);
    // The result counts the header too: 8 + 11394 = 11402 for the raw section, which is where the
    // next one starts.
    size_t offset = byteReaderLoadMemorySection(reader, pack.data(), pack.size());
    checkRecords(reader, 1);
    reader.compressed = 1;
    for (int seed : {2, 3}) {
        const uint32_t used = byteReaderLoadMemorySection(reader, pack.data() + offset, pack.size() - offset);
        // A refused load returns 0; a result above 8 means that stored bytes were consumed besides
        // the header.
        ASSERT_GT(used, 8u);
        offset += used;
        checkRecords(reader, seed);
    }
}

TEST(ByteReader, EmptyAndSmallSectionsFromCursor)
{
    // Compressed, raw size 0: empty reader, 8 bytes consumed. Then uncompressed S = R = 5: 13 bytes.
    std::vector<uint8_t> image;
    putSection(image, 0, 0, nullptr, 0);
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    putSection(image, 5, 5, five, 5);
    packMemoryCursorSet(image.data(), image.size());
    ByteReader reader;
    ASSERT_TRUE(byteReaderLoadSection(reader, nullptr));
    EXPECT_EQ(reader.size, 0);
    EXPECT_TRUE(reader.data.empty());
    EXPECT_EQ(packMemoryCursor().pos, image.data() + 8);
    // Changes the mode for the next load; the section that follows is stored raw.
    byteReaderNoCompress(reader);
    ASSERT_TRUE(byteReaderLoadSection(reader, nullptr));
    // 8 bytes for the empty section plus 13 for this one.
    EXPECT_EQ(packMemoryCursor().pos, image.data() + 21);
    EXPECT_EQ(byteReaderGetInt(reader), 0x04030201);
    packMemoryCursorClear();
}

TEST(ByteReader, BadSectionsAreRefusedFromEverySource)
{
    const std::vector<uint8_t> text(2000, 'q');
    auto zlib = packZlibDefault(text.data(), text.size());
    // Every case goes through all load paths in the loop below, so its bytes must be bad in the
    // mode given by compressed.
    const struct {
        const char* name;
        bool compressed;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"header cut short", true, {1, 0, 0, 0, 1, 0}},
        {"raw bytes missing", false, [] { std::vector<uint8_t> v; put32(v, 100); put32(v, 100); v.resize(58); return v; }()},
        {"raw sizes differ", false, [] { std::vector<uint8_t> v; put32(v, 4); put32(v, 2); v.resize(12); return v; }()},
        {"raw size huge", false, [] { std::vector<uint8_t> v; put32(v, 0xFFFFFFFF); put32(v, 0xFFFFFFFF); v.resize(100); return v; }()},
        {"raw size beyond what stored size can give", true,
         [] { std::vector<uint8_t> v; put32(v, 10); put32(v, 10 * 1033); v.resize(18); return v; }()},
        {"raw size over the cap", true,
         [] { std::vector<uint8_t> v; put32(v, 1 << 22); put32(v, PACKED_SECTION_MAX_RAW + 1); v.resize(100); return v; }()},
        {"stored bytes missing", true,
         [&] { std::vector<uint8_t> v; putSection(v, zlib->storedSize, 2000, zlib->data.data(), zlib->storedSize - 10); return v; }()},
        {"nothing stored for raw bytes", true, [] { std::vector<uint8_t> v; put32(v, 0); put32(v, 10); return v; }()},
        {"damaged stream", true, [&] {
             std::vector<uint8_t> v;
             putSection(v, zlib->storedSize, 2000, zlib->data.data(), zlib->storedSize);
             // Starts behind the 8-byte header, so the sizes stay valid and the stream alone is
             // damaged. A touched byte always changes: the difference, 30 * v + 7, is odd and so
             // never a multiple of 256.
             for (size_t i = 9; i < v.size(); i += 3)
                 v[i] = uint8_t(v[i] * 31 + 7);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with three bytes loaded, so an empty reader afterwards is the work of the refused
        // load.
        ByteReader reader = readerOf({1, 2, 3});
        reader.compressed = c.compressed;
        EXPECT_EQ(byteReaderLoadMemorySection(reader, c.bytes.data(), c.bytes.size()), 0u);
        EXPECT_TRUE(reader.fault);
        EXPECT_EQ(reader.size, 0);
        EXPECT_TRUE(reader.data.empty());

        packMemoryCursorSet(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(byteReaderLoadSection(reader, nullptr));
        // A refusal leaves the cursor where it was, even if the header itself could be read.
        EXPECT_EQ(packMemoryCursor().pos, c.bytes.data());
        packMemoryCursorClear();

        FILE* file = fileWith(c.bytes);
        EXPECT_FALSE(byteReaderLoadSection(reader, file));
        std::fclose(file);
        // A stream whose size cannot be asked (as a pipe): short reads are still caught.
        std::vector<uint8_t> copy = c.bytes;
        FILE* stream = fmemopen(copy.data(), copy.size(), "rb");
        EXPECT_FALSE(byteReaderLoadSection(reader, stream));
        std::fclose(stream);
        EXPECT_TRUE(reader.fault);
    }
    // A loaded reader is emptied by a refused load.
    std::vector<uint8_t> good;
    // The image is 8 + 3 = 11 bytes long; the second load is given 10 and so lacks the last raw
    // byte.
    putSection(good, 3, 3, text.data(), 3);
    ByteReader reader;
    byteReaderNoCompress(reader);
    ASSERT_NE(byteReaderLoadMemorySection(reader, good.data(), good.size()), 0u);
    EXPECT_FALSE(reader.fault);
    EXPECT_EQ(byteReaderLoadMemorySection(reader, good.data(), 10), 0u);
    EXPECT_TRUE(reader.data.empty());
}

TEST(ByteReader, PackedSectionReadRefusesBadSizes)
{
    std::vector<uint8_t> image;
    // Writes just the header. The resize adds the ten stored bytes it promises, which leaves the
    // ratio of the sizes as the reason for refusal.
    putSection(image, 10, 10 * 1033, nullptr, 0);
    image.resize(18);
    packMemoryCursorSet(image.data(), image.size());
    EXPECT_FALSE(packedSectionRead(nullptr));
    packMemoryCursorSet(image.data(), 12);
    EXPECT_FALSE(packedSectionRead(nullptr));
    packMemoryCursorClear();
    // The header promises four stored bytes, but two follow.
    FILE* file = fileWith({4, 0, 0, 0, 9, 0, 0, 0, 1, 2});
    EXPECT_FALSE(packedSectionRead(file));
    std::fclose(file);
}

TEST(ByteReader, GettersReadLittleEndian)
{
    // The getters below take 2 + 3 + 4 + 4 + 8 + 3 = 24 bytes, exactly the data given.
    ByteReader reader = readerOf({0xFF, 0xFF, 0x01, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                                  1, 0, 0, 0, 2, 0, 0, 0, 'h', 'i', 0});
    EXPECT_EQ(byteReaderGetShort(reader), 0xFFFF);
    EXPECT_EQ(byteReaderGetInt24(reader), 0x030201u);
    EXPECT_EQ(byteReaderGetInt(reader), -2);
    EXPECT_EQ(byteReaderGetFloat(reader), 1.0f);
    int32_t pair[2];
    // Returns the destination it was handed.
    EXPECT_EQ(byteReaderGetInt2(reader, pair), pair);
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 2);
    EXPECT_EQ(byteReaderGetString(reader), "hi");
    EXPECT_TRUE(byteReaderAtEnd(reader));
    EXPECT_FALSE(reader.fault);
}

TEST(ByteReader, ReadsPastTheEndGiveZeroAndFault)
{
    ByteReader reader = readerOf({1, 2, 3});
    byteReaderGetByte(reader);
    // Two bytes are left where four are needed. The result is 0 rather than a partial value, and
    // the reader moves to its end, so the next byte read gives 0 instead of 2.
    EXPECT_EQ(byteReaderGetInt(reader), 0);
    EXPECT_TRUE(reader.fault);
    EXPECT_TRUE(byteReaderAtEnd(reader));  // loops over records stop
    EXPECT_EQ(byteReaderGetByte(reader), 0);

    reader = readerOf({1, 2, 3});
    uint8_t block[8];
    // The fill makes the zeros below prove that the getter wrote the whole block, with none of the
    // three available bytes copied.
    std::memset(block, 0xAA, sizeof(block));
    byteReaderGetBlock(reader, block, sizeof(block));
    EXPECT_TRUE(reader.fault);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[7], 0);

    reader = readerOf({1, 2, 3});
    // A huge count must be refused before allocating; adding it to the position would wrap around.
    EXPECT_TRUE(byteReaderGetBlockAlloc(reader, SIZE_MAX).empty());
    EXPECT_TRUE(reader.fault);
    reader = readerOf({1, 2, 3});
    EXPECT_EQ(byteReaderGetBlockAlloc(reader, 3), (std::vector<uint8_t>{1, 2, 3}));

    // Texts need their NUL within the data and within 2056 bytes.
    reader = readerOf({'a', 'b', 0, 'c', 'd'});
    EXPECT_EQ(byteReaderGetString(reader), "ab");
    EXPECT_EQ(byteReaderGetString(reader), "");
    EXPECT_TRUE(reader.fault);
    // The limit includes the NUL, so the longest text has BYTE_READER_MAX_STRING - 1 characters.
    // One more 'x' puts the NUL out of reach.
    std::vector<uint8_t> longest(BYTE_READER_MAX_STRING, 'x');
    longest.back() = 0;
    reader = readerOf(longest);
    EXPECT_EQ(byteReaderGetString(reader).size(), BYTE_READER_MAX_STRING - 1);
    longest.insert(longest.begin(), 'x');
    reader = readerOf(longest);
    EXPECT_EQ(byteReaderGetString(reader), "");
    EXPECT_TRUE(reader.fault);

    // A reader that was never loaded behaves like one at its end.
    ByteReader empty;
    EXPECT_EQ(byteReaderGetInt(empty), 0);
    EXPECT_TRUE(empty.fault);
    byteReaderFree(reader);
    EXPECT_EQ(reader.size, 0);
    EXPECT_EQ(reader.pos, 0u);
}

}  // namespace
