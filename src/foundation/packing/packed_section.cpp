/*
 * Turns byte buffers into compressed sections and back. Packing runs zlib, or a byte filter
 * followed by the own encoder, and records the filter and both sizes that unpacking needs.
 * Unpacking checks those sizes against each other and against the buffer, inflates, then reverses
 * the filter. Freshly packed data lacks the two header bytes that unpackSection and
 * unpackSectionHead count on, so they must be put in front before either can take it.
 */
#include "foundation/packing/packed_section.h"

#include "foundation/packing/deflate_decoder.h"
#include "foundation/packing/deflate_encoder.h"
#include "foundation/packing/zlib_uncompress.h"

#include <zlib.h>

#include <algorithm>

namespace {

std::unique_ptr<PackedSection> packZlib(const uint8_t* bytes, size_t n, int level)
{
    if (n > PACKED_SECTION_MAX_RAW)
        return nullptr;
    // compressBound, not 1.5 times the input: tiny inputs grow.
    uLongf length = compressBound(uLong(n));
    std::vector<uint8_t> out(length);
    const int rc = level == Z_DEFAULT_COMPRESSION ? compress(out.data(), &length, bytes, uLong(n))
                                                  : compress2(out.data(), &length, bytes, uLong(n), level);
    if (rc != Z_OK || length < 2)
        return nullptr;
    auto section = std::make_unique<PackedSection>();
    section->filter = PACK_FILTER_NONE;
    // Only the two header bytes are dropped; the checksum that ends a zlib stream stays in data
    // and is counted here. The size cap checked at the top keeps both sizes within 32 bits.
    section->storedSize = uint32_t(length - 2);
    section->rawSize = uint32_t(n);
    section->data.assign(out.begin() + 2, out.begin() + length);
    return section;
}

// Shared by the own packers, which run on the pack writer's thread; one per thread keeps two writers
// from mixing their tables.
thread_local DeflateEncoder packEncoder;

std::unique_ptr<PackedSection> packOwn(const uint8_t* bytes, size_t n, uint32_t filter, uint8_t mode,
                                       int improvements, int window)
{
    if (n > PACKED_SECTION_MAX_RAW)
        return nullptr;
    std::vector<uint8_t> filtered(n);
    byteFilterApply(filter, bytes, filtered.data(), n);
    // The encoder outlives the call, so mode must be set each time; otherwise a packDelta1 would
    // leave the next packDelta3 on fixed codes. outputLength likewise holds only until the next
    // encode on this thread.
    packEncoder.mode = mode;
    auto section = std::make_unique<PackedSection>();
    section->data = lz77DeflateEncode(packEncoder, filtered.data(), n, improvements, window);
    section->storedSize = packEncoder.outputLength;
    section->rawSize = uint32_t(n);
    section->filter = filter;
    return section;
}

// The own decoder writes into a block of fixed size: while it fills the room it was given, it decodes
// again into twice the room, so memory follows the data (up to rawSize), not the size announced.
bool inflateWithOwn(const uint8_t* stream, uint32_t storedSize, uint32_t rawSize, std::vector<uint8_t>& inflated)
{
    auto state = std::make_unique<InflateOwnState>();
    // Starts at eight times the stored size, but at least 64 KiB and at most rawSize. With
    // storedSize 1000 and rawSize 200000 the rooms tried are 65536, 131072 and 200000.
    uint32_t room = uint32_t(std::min<uint64_t>(rawSize, std::max<uint64_t>(uint64_t(1) << 16, uint64_t(storedSize) * 8)));
    for (;;) {
        inflated.resize(room);
        state->outLimit = room;
        state->fault = false;
        const uint32_t produced = inflateOwn(*state, stream, storedSize, inflated.data());
        // Output short of the room means the stream ended early, so a larger room would not help.
        // A full room below rawSize only shows that more may follow.
        if (state->fault || produced < room)
            return false;
        if (room == rawSize)
            return true;
        room = uint32_t(std::min<uint64_t>(rawSize, uint64_t(room) * 2));
    }
}

bool undoFilter(uint32_t filter, std::vector<uint8_t>& inflated, std::vector<uint8_t>& raw)
{
    if (filter == PACK_FILTER_NONE) {
        raw = std::move(inflated);
        return true;
    }
    raw.resize(inflated.size());
    return byteFilterReverse(filter, inflated.data(), raw.data(), raw.size());
}

}  // namespace

bool packedSectionSizesValid(uint32_t storedSize, uint32_t rawSize)
{
    // The product is taken in 64 bits because a large storedSize times 1032 would wrap in 32. Ten
    // stored bytes allow at most 10320 raw bytes, and zero stored bytes allow only zero.
    return rawSize <= PACKED_SECTION_MAX_RAW && rawSize <= uint64_t(storedSize) * DEFLATE_MAX_EXPANSION;
}

std::unique_ptr<PackedSection> packZlibDefault(const uint8_t* bytes, size_t n)
{
    return packZlib(bytes, n, Z_DEFAULT_COMPRESSION);
}

std::unique_ptr<PackedSection> packZlibFast(const uint8_t* bytes, size_t n) { return packZlib(bytes, n, 1); }

std::unique_ptr<PackedSection> packDelta3(const uint8_t* bytes, size_t n)
{
    return packOwn(bytes, n, PACK_FILTER_STRIDE3, 0, 12, 8192);
}

std::unique_ptr<PackedSection> packDelta4(const uint8_t* bytes, size_t n)
{
    return packOwn(bytes, n, PACK_FILTER_STRIDE4, 0, 12, 8192);
}

std::unique_ptr<PackedSection> packDelta1(const uint8_t* bytes, size_t n)
{
    return packOwn(bytes, n, PACK_FILTER_STRIDE1, 1, 2, 256);
}

bool unpackSection(const PackedSection& section, std::vector<uint8_t>& raw)
{
    raw.clear();
    if (section.filter >= PACK_FILTER_COUNT || !packedSectionSizesValid(section.storedSize, section.rawSize) ||
        section.data.size() < size_t(section.storedSize) + 2)
        return false;
    std::vector<uint8_t> inflated;
    const bool whole = zlibInflateGrowing(section.data.data(), size_t(section.storedSize) + 2, section.rawSize, inflated);
    // Streams of the own encoder end up here: without a final block zlib does not report their
    // end, even if it produced every byte. The own decoder starts over from the stored bytes, past
    // the two header bytes, and overwrites what zlib left in inflated.
    if (!whole || inflated.size() != section.rawSize) {
        if (!inflateWithOwn(section.data.data() + 2, section.storedSize, section.rawSize, inflated))
            return false;
    }
    return undoFilter(section.filter, inflated, raw);
}

bool unpackFiltered(const PackedSection& section, std::vector<uint8_t>& raw)
{
    raw.clear();
    if (section.filter >= PACK_FILTER_COUNT || !packedSectionSizesValid(section.storedSize, section.rawSize) ||
        section.data.size() < section.storedSize)
        return false;
    std::vector<uint8_t> inflated;
    // The stream starts at the first byte of data here, so no header is skipped and the size check
    // above asks for no extra two bytes.
    if (!inflateWithOwn(section.data.data(), section.storedSize, section.rawSize, inflated))
        return false;
    return undoFilter(section.filter, inflated, raw);
}

bool unpackSectionHead(const PackedSection& section, size_t n, std::vector<uint8_t>& head)
{
    head.clear();
    if (section.filter != PACK_FILTER_NONE || !packedSectionSizesValid(section.storedSize, section.rawSize) ||
        section.data.size() < size_t(section.storedSize) + 2)
        return false;
    n = std::min(n, size_t(section.rawSize));
    head.resize(n);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(section.data.data());
    stream.avail_in = uInt(section.storedSize + 2);
    stream.next_out = head.data();
    stream.avail_out = uInt(n);
    int rc = Z_OK;
    // Stops once the head is full or zlib returns anything but Z_OK, which includes running out of
    // input. Success is judged by the filled buffer, since a stream that ends exactly at n leaves
    // the loop with Z_STREAM_END. When n is 0 the loop does not run and the call succeeds with an
    // empty head.
    while (stream.avail_out != 0 && rc == Z_OK)
        rc = inflate(&stream, Z_SYNC_FLUSH);
    const bool whole = stream.avail_out == 0;
    inflateEnd(&stream);
    if (!whole)
        head.clear();
    return whole;
}
