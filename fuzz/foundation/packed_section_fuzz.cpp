// Arbitrary bytes as stored sections (from memory and from a file), as packed sections, and as own
// DEFLATE streams, where the table-driven decoder must agree with the bit-walking one.
#include "deflate_walk.h"

#include "foundation/packing/deflate_decoder.h"
#include "foundation/packing/packed_section.h"
#include "foundation/streams/byte_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads a loaded section the way record readers do, stopping at the end or a fault.
void readRecords(ByteReader& reader)
{
    int32_t pair[2];
    uint8_t block[64];
    for (int i = 0; !byteReaderAtEnd(reader) && !reader.fault; ++i) {
        switch (byteReaderGetByte(reader) % 8) {
        case 0: byteReaderGetShort(reader); break;
        case 1: byteReaderGetInt24(reader); break;
        case 2: byteReaderGetInt(reader); break;
        case 3: byteReaderGetFloat(reader); break;
        case 4: byteReaderGetInt2(reader, pair); break;
        // The remainder keeps the length at 0..63, inside the 64-byte block: a length byte of 200
        // asks for 8 bytes.
        case 5: byteReaderGetBlock(reader, block, byteReaderGetByte(reader) % sizeof(block)); break;
        // The length is taken unbounded from the input, so negative and huge requests reach the
        // reader too.
        case 6: byteReaderGetBlockAlloc(reader, byteReaderGetInt(reader)); break;
        default: byteReaderGetString(reader); break;
        }
    }
}

// Walks back-to-back sections with one reader, so whatever state a section leaves in it is there
// when the next one loads.
void fuzzMemorySections(const uint8_t* data, size_t size, bool compressed)
{
    ByteReader reader;
    if (!compressed)
        byteReaderNoCompress(reader);
    size_t offset = 0;
    while (offset < size) {
        const uint32_t used = byteReaderLoadMemorySection(reader, data + offset, size - offset);
        // A return of 0 must end the walk: the offset would no longer advance and the loop would
        // never finish.
        if (used == 0)
            break;
        readRecords(reader);
        offset += used;
    }
}

void fuzzFileSections(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return;
    ByteReader reader;
    while (byteReaderLoadSection(reader, file))
        readRecords(reader);
    std::fclose(file);
}

void fuzzPackedSections(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    // The first byte overrides the filter of each section read, giving 0..5 whatever the section
    // itself held.
    const uint32_t filter = data[0] % 6;
    packMemoryCursorSet(data + 1, size - 1);
    while (auto section = packedSectionRead(nullptr)) {
        section->filter = filter;
        std::vector<uint8_t> raw;
        // A refused section is fine; one that unpacks must give exactly the size it declared.
        if (unpackSection(*section, raw) && raw.size() != section->rawSize)
            std::abort();
    }
    // The cursor outlives this call but the input bytes do not, so it must not keep pointing at
    // them.
    packMemoryCursorClear();
}

void fuzzOwnStream(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    // An 18-bit output limit, at most 262143: bytes 10 01 02 (hex) give 16 + 256 + 131072 =
    // 131344.
    const uint32_t limit = (uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2] & 3) << 16));
    const uint8_t* stream = data + 3;
    const size_t streamSize = size - 3;
    auto state = std::make_unique<InflateOwnState>();
    // Set before decoding, because the call below passes the output as a bare pointer without its
    // size.
    state->outLimit = limit;
    std::vector<uint8_t> output(limit);
    output.resize(inflateOwn(*state, stream, streamSize, output.data()));
    const WalkResult walked = inflateByWalk(stream, streamSize, limit);
    // Both decoders must agree on the fault; the bytes are compared only when there is none.
    if (state->fault != walked.fault || (!state->fault && output != walked.output))
        std::abort();

    PackedSection section;
    // The top three bits of the byte whose low two bits went into the limit, so 0..7: A2 (hex)
    // gives filter 5.
    section.filter = data[2] >> 5;
    section.storedSize = uint32_t(streamSize);
    section.rawSize = limit;
    section.data.assign(stream, stream + streamSize);
    std::vector<uint8_t> raw;
    if (unpackFiltered(section, raw) && raw.size() != limit)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    switch (data[0] % 5) {
    case 0: fuzzMemorySections(body, bodySize, true); break;
    case 1: fuzzMemorySections(body, bodySize, false); break;
    case 2: fuzzFileSections(body, bodySize); break;
    case 3: fuzzPackedSections(body, bodySize); break;
    default: fuzzOwnStream(body, bodySize); break;
    }
    return 0;
}
