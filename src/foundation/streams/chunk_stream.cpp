#include "foundation/streams/chunk_stream.h"

#include "foundation/packing/packed_section.h"

#include <algorithm>
#include <cstring>

namespace {

void freeBlocks(ChunkStream& stream)
{
    ChunkBlock* block = stream.first;
    while (block) {
        ChunkBlock* next = block->next;
        chunkBlockFreeData(*block);
        delete block;
        block = next;
    }
    stream.first = nullptr;
    stream.last = nullptr;
    stream.count = 0;
    stream.packed.reset();
    stream.flat.clear();
    stream.flat.shrink_to_fit();
}

void append(ChunkStream& stream, const uint8_t* bytes, size_t n)
{
    if (!stream.last)
        chunkStreamAddBlock(stream);
    while (n > 0) {
        ChunkBlock* block = stream.last;
        if (block->used == CHUNK_BLOCK_SIZE)
            block = chunkStreamAddBlock(stream);
        const size_t part = std::min<size_t>(n, CHUNK_BLOCK_SIZE - block->used);
        std::memcpy(block->data.get() + block->used, bytes, part);
        block->used += uint32_t(part);
        bytes += part;
        n -= part;
    }
}

void putLittleEndian(ChunkStream& stream, uint32_t value, int size)
{
    uint8_t bytes[4];
    for (int i = 0; i < size; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    append(stream, bytes, size_t(size));
}

}  // namespace

ChunkStream::ChunkStream() { chunkStreamInit(*this); }

ChunkStream::~ChunkStream() { chunkStreamDestroy(*this); }

void chunkStreamInit(ChunkStream& stream)
{
    freeBlocks(stream);
    stream.compress = 1;
    chunkStreamAddBlock(stream);
}

ChunkBlock* chunkStreamAddBlock(ChunkStream& stream)
{
    auto* block = new ChunkBlock;
    block->data = std::make_unique<uint8_t[]>(CHUNK_BLOCK_SIZE);
    block->prev = stream.last;
    if (stream.last)
        stream.last->next = block;
    else
        stream.first = block;
    stream.last = block;
    stream.count++;
    return block;
}

void chunkBlockFreeData(ChunkBlock& block) { block.data.reset(); }

void chunkStreamReset(ChunkStream& stream)
{
    freeBlocks(stream);
    chunkStreamAddBlock(stream);
}

void chunkStreamDestroy(ChunkStream& stream)
{
    freeBlocks(stream);
    stream.compress = 1;
}

void chunkStreamNoCompress(ChunkStream& stream) { stream.compress = 0; }

uint32_t chunkStreamSize(const ChunkStream& stream)
{
    if (!stream.last)
        return 0;
    return stream.last->used + uint32_t(stream.count - 1) * CHUNK_BLOCK_SIZE;
}

const uint8_t* chunkStreamFlatten(ChunkStream& stream)
{
    stream.flat.assign(chunkStreamSize(stream), 0);
    size_t offset = 0;
    for (const ChunkBlock* block = stream.first; block; block = block->next) {
        if (block->used)
            std::memcpy(stream.flat.data() + offset, block->data.get(), block->used);
        offset += CHUNK_BLOCK_SIZE;
    }
    return stream.flat.data();
}

void chunkStreamPack(ChunkStream& stream)
{
    if (!stream.compress)
        return;
    const uint8_t* flat = chunkStreamFlatten(stream);
    stream.packed = packZlibDefault(flat, stream.flat.size());
}

void chunkStreamPackFast(ChunkStream& stream)
{
    if (!stream.compress)
        return;
    const uint8_t* flat = chunkStreamFlatten(stream);
    stream.packed = packZlibFast(flat, stream.flat.size());
}

uint32_t chunkStreamOutputSize(const ChunkStream& stream)
{
    if (stream.compress)
        return stream.packed ? stream.packed->storedSize : 0xFFFFFFFFu;
    return chunkStreamSize(stream);
}

const uint8_t* chunkStreamOutputData(ChunkStream& stream)
{
    if (stream.compress)
        return stream.packed ? stream.packed->data.data() : nullptr;
    return chunkStreamFlatten(stream);
}

void chunkStreamPutByte(ChunkStream& stream, int value) { putLittleEndian(stream, uint32_t(value), 1); }

void chunkStreamPutShort(ChunkStream& stream, uint16_t value) { putLittleEndian(stream, value, 2); }

void chunkStreamPutInt16(ChunkStream& stream, int value) { putLittleEndian(stream, uint32_t(value), 2); }

void chunkStreamPutInt24(ChunkStream& stream, int value) { putLittleEndian(stream, uint32_t(value), 3); }

void chunkStreamPutInt(ChunkStream& stream, int32_t value) { putLittleEndian(stream, uint32_t(value), 4); }

void chunkStreamPutShortAsInt(ChunkStream& stream, int value)
{
    putLittleEndian(stream, uint32_t(int32_t(int16_t(uint16_t(value)))), 4);
}

void chunkStreamPutFloat(ChunkStream& stream, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    putLittleEndian(stream, bits, 4);
}

void chunkStreamPutString(ChunkStream& stream, const char* text)
{
    if (!text)
        text = "";
    append(stream, reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1);
}

void chunkStreamPutBlock(ChunkStream& stream, const void* bytes, size_t n)
{
    append(stream, static_cast<const uint8_t*>(bytes), n);
}

void chunkStreamPutLargeBlock(ChunkStream& stream, const void* bytes, size_t n)
{
    append(stream, static_cast<const uint8_t*>(bytes), n);
}
