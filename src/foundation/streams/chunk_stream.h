#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct PackedSection;

inline constexpr uint32_t CHUNK_BLOCK_SIZE = 4096;

struct ChunkBlock {
    std::unique_ptr<uint8_t[]> data;  // CHUNK_BLOCK_SIZE bytes; null once freed
    uint32_t used = 0;                // bytes filled
    ChunkBlock* next = nullptr;
    ChunkBlock* prev = nullptr;
};

// Growable output in linked 4096-byte blocks, so appends never move earlier data. Every block but
// the last is full: byte i lies in block i / 4096 at offset i % 4096. A live stream always has at
// least one block.
struct ChunkStream {
    ChunkBlock* first = nullptr;  // owned list of blocks
    ChunkBlock* last = nullptr;
    int32_t count = 0;                      // blocks in the list
    std::unique_ptr<PackedSection> packed;  // compressed copy made by chunkStreamPack, or null
    std::vector<uint8_t> flat;              // flattened copy made by chunkStreamFlatten
    uint8_t compress = 1;                   // output is the packed copy when set

    ChunkStream();   // chunkStreamInit
    ~ChunkStream();  // chunkStreamDestroy
    ChunkStream(const ChunkStream&) = delete;
    ChunkStream& operator=(const ChunkStream&) = delete;
};

void chunkStreamInit(ChunkStream& stream);
ChunkBlock* chunkStreamAddBlock(ChunkStream& stream);
void chunkBlockFreeData(ChunkBlock& block);
void chunkStreamReset(ChunkStream& stream);    // empties the stream to one empty block; compress kept
void chunkStreamDestroy(ChunkStream& stream);  // frees everything, no block left; compress back to 1
void chunkStreamNoCompress(ChunkStream& stream);
uint32_t chunkStreamSize(const ChunkStream& stream);
// The stream's bytes in one buffer, owned by the stream until the next flatten, reset or destroy.
const uint8_t* chunkStreamFlatten(ChunkStream& stream);
// When compress is set: flattens and packs with zlib (default level, or level 1 for the fast one).
void chunkStreamPack(ChunkStream& stream);
void chunkStreamPackFast(ChunkStream& stream);
// What a writer stores: the packed copy (0xFFFFFFFF and null before packing) or the raw bytes.
uint32_t chunkStreamOutputSize(const ChunkStream& stream);
const uint8_t* chunkStreamOutputData(ChunkStream& stream);

// Appends, little-endian and unaligned; values are split across blocks at the 4096-byte boundary.
void chunkStreamPutByte(ChunkStream& stream, int value);
void chunkStreamPutShort(ChunkStream& stream, uint16_t value);
void chunkStreamPutInt16(ChunkStream& stream, int value);
void chunkStreamPutInt24(ChunkStream& stream, int value);
void chunkStreamPutInt(ChunkStream& stream, int32_t value);
void chunkStreamPutShortAsInt(ChunkStream& stream, int value);  // low 16 bits, sign-extended to 32
void chunkStreamPutFloat(ChunkStream& stream, float value);
void chunkStreamPutString(ChunkStream& stream, const char* text);  // with its NUL
// Any length is accepted by both; a block is split over as many blocks as it needs.
void chunkStreamPutBlock(ChunkStream& stream, const void* bytes, size_t n);
void chunkStreamPutLargeBlock(ChunkStream& stream, const void* bytes, size_t n);

// Any vector type with float members x, y (and z).
template <class Vector2>
void chunkStreamPutVec2(ChunkStream& stream, const Vector2& v)
{
    chunkStreamPutFloat(stream, v.x);
    chunkStreamPutFloat(stream, v.y);
}

template <class Vector3>
void chunkStreamPutVec3(ChunkStream& stream, const Vector3& v)
{
    chunkStreamPutFloat(stream, v.x);
    chunkStreamPutFloat(stream, v.y);
    chunkStreamPutFloat(stream, v.z);
}
