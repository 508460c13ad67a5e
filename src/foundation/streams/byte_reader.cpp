/*
 * Loads length-prefixed sections from a file or an in-memory pack image and reads little-endian
 * values out of them. A load works on a local copy of the thread's memory cursor and writes it
 * back only on success, while a file's position simply moves as it is read. The loaded bytes sit
 * in the ByteReader, and the getters for numbers and blocks go through one bounds check that
 * advances the position or records a fault. A fault stays set until the next load, so a whole
 * record can be read before checking it.
 */
#include "foundation/streams/byte_reader.h"

#include "foundation/packing/packed_section.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

thread_local PackMemoryCursor memoryCursor;

// Upper bound on how far a buffer grows ahead of the file data that fills it.
constexpr size_t READ_CHUNK = size_t(1) << 20;

// Where the bytes of a section come from: a memory range or a file.
struct SectionInput {
    // Either file is used or the pos/end pair; a non-null pos selects memory in every method.
    FILE* file = nullptr;
    const uint8_t* pos = nullptr;
    const uint8_t* end = nullptr;

    // Bytes known to remain; SIZE_MAX when the file cannot tell (a pipe).
    size_t left() const
    {
        if (pos)
            return size_t(end - pos);
        struct stat info;
        const off_t here = ftello(file);
        if (here < 0 || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
            return SIZE_MAX;
        // A position at or past the end of the file gives 0 instead of a wrapped difference.
        return info.st_size > here ? size_t(info.st_size - here) : 0;
    }

    // Appends exactly n bytes to buffer, growing it only as bytes arrive; false on a short read.
    bool read(std::vector<uint8_t>& buffer, size_t n)
    {
        // Refuses before growing the buffer when the remaining size is known. For a pipe the check
        // passes, and the chunked loop below limits the cost: a section announcing 1 GiB but
        // delivering 10 bytes grows the buffer by one chunk. After a short read the buffer keeps
        // that partly filled chunk, so callers must discard it on failure.
        if (n > left())
            return false;
        if (pos) {
            buffer.insert(buffer.end(), pos, pos + n);
            pos += n;
            return true;
        }
        while (n > 0) {
            const size_t chunk = std::min(n, READ_CHUNK);
            const size_t at = buffer.size();
            buffer.resize(at + chunk);
            if (std::fread(buffer.data() + at, 1, chunk, file) != chunk)
                return false;
            n -= chunk;
        }
        return true;
    }

    bool readU32(uint32_t& value)
    {
        uint8_t bytes[4];
        if (pos) {
            if (end - pos < 4)
                return false;
            std::memcpy(bytes, pos, 4);
            pos += 4;
        } else if (std::fread(bytes, 1, 4, file) != 4) {
            return false;
        }
        // Built byte by byte, so the result does not depend on the host's byte order: 10 01 00 00
        // in hex gives 272.
        value = bytes[0] | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
        return true;
    }

    bool skip(size_t n)
    {
        if (n > left())
            return false;
        if (pos) {
            pos += n;
            return true;
        }
        // File bytes are skipped by reading and dropping them, which also works on a pipe, where
        // seeking does not. Clearing scratch each round keeps memory at about one chunk.
        std::vector<uint8_t> scratch;
        while (n > 0) {
            const size_t chunk = std::min(n, READ_CHUNK);
            scratch.clear();
            if (!read(scratch, chunk))
                return false;
            n -= chunk;
        }
        return true;
    }
};

SectionInput inputFor(FILE* file)
{
    SectionInput input;
    // A memory image takes precedence, even when the caller also passes a file.
    if (memoryCursor.pos) {
        input.pos = memoryCursor.pos;
        input.end = memoryCursor.end;
    } else {
        input.file = file;
    }
    return input;
}

void commit(const SectionInput& input)
{
    if (input.pos)
        memoryCursor.pos = input.pos;
}

// Reads the stored bytes of a compressed section behind the zlib header that writers leave out.
bool readWithHeader(SectionInput& input, uint32_t storedSize, std::vector<uint8_t>& data)
{
    const size_t left = input.left();
    if (storedSize > left)
        return false;
    data.clear();
    // Reserve only what is known to be there; a file of unknown size grows the buffer as it reads.
    if (left != SIZE_MAX)
        data.reserve(size_t(storedSize) + 18);
    // zlib requires the two header bytes, read as one big-endian number, to be a multiple of 31;
    // 0x78DA is 30938, or 31 times 998. The compression level they hint at does not affect
    // inflating.
    data.push_back(0x78);
    data.push_back(0xDA);
    if (!input.read(data, storedSize))
        return false;
    // The padding is not counted in storedSize: 100 stored bytes make data 118 bytes long.
    data.resize(data.size() + 16, 0);
    return true;
}

bool loadSection(ByteReader& reader, SectionInput& input)
{
    // Drops the previous section first, so a refused load cannot leave old bytes readable. The
    // compressed flag is not reset and carries over from load to load.
    byteReaderFree(reader);
    reader.fault = false;
    uint32_t storedSize = 0;
    uint32_t rawSize = 0;
    bool ok = input.readU32(storedSize) && input.readU32(rawSize);
    if (ok && !reader.compressed) {
        // Raw bytes: the stored size is the raw size, and they must all be there.
        ok = storedSize == rawSize && rawSize <= PACKED_SECTION_MAX_RAW && input.read(reader.data, rawSize);
    } else if (ok && rawSize == 0) {
        // Nothing to inflate; skipping the stored bytes keeps the next section aligned.
        ok = input.skip(storedSize);
    } else if (ok) {
        // The filter stays PACK_FILTER_NONE because the stored form has no field for it. Filtered
        // sections need packedSectionRead, with the caller setting the filter before unpacking.
        PackedSection section;
        section.storedSize = storedSize;
        section.rawSize = rawSize;
        ok = packedSectionSizesValid(storedSize, rawSize) && readWithHeader(input, storedSize, section.data) &&
             unpackSection(section, reader.data);
    }
    if (!ok) {
        byteReaderFree(reader);
        reader.fault = true;
        return false;
    }
    // Fits in int32_t because both loading branches cap the raw size at 1 << 30.
    reader.size = int32_t(reader.data.size());
    return true;
}

// Bytes [pos, pos + n) of the reader, or null after recording a fault.
const uint8_t* take(ByteReader& reader, size_t n)
{
    const size_t size = size_t(std::max(reader.size, 0));
    // Comparing n with the remaining bytes avoids the overflow that pos + n could have, and
    // testing pos first keeps the subtraction from wrapping. A read is all or nothing: asking for
    // four bytes with two left yields none and moves pos to the end, so later reads of one byte or
    // more fault too.
    if (reader.pos > size || n > size - reader.pos || reader.data.size() < size) {
        reader.fault = true;
        reader.pos = uint32_t(size);
        return nullptr;
    }
    const uint8_t* p = reader.data.data() + reader.pos;
    reader.pos += uint32_t(n);
    return p;
}

}  // namespace

PackMemoryCursor& packMemoryCursor() { return memoryCursor; }

void packMemoryCursorSet(const uint8_t* image, size_t size)
{
    memoryCursor.pos = image;
    memoryCursor.end = image ? image + size : nullptr;
}

void packMemoryCursorClear() { memoryCursor = PackMemoryCursor(); }

bool byteReaderLoadSection(ByteReader& reader, FILE* file)
{
    SectionInput input = inputFor(file);
    if (!input.pos && !file) {
        byteReaderFree(reader);
        reader.fault = true;
        return false;
    }
    const bool ok = loadSection(reader, input);
    // After a refusal the memory cursor still points at the same section's size fields.
    if (ok)
        commit(input);
    return ok;
}

uint32_t byteReaderLoadMemorySection(ByteReader& reader, const uint8_t* block, size_t available)
{
    SectionInput input;
    input.pos = block;
    input.end = block + available;
    if (!block || !loadSection(reader, input)) {
        reader.fault = true;
        return 0;
    }
    // Success is at least 8, for the two size fields, so 0 is free to mean refusal. The thread's
    // memory cursor plays no part here.
    return uint32_t(input.pos - block);
}

std::unique_ptr<PackedSection> packedSectionRead(FILE* file)
{
    SectionInput input = inputFor(file);
    if (!input.pos && !file)
        return nullptr;
    auto section = std::make_unique<PackedSection>();
    if (!input.readU32(section->storedSize) || !input.readU32(section->rawSize))
        return nullptr;
    // The stored bytes are passed over and data stays empty, while storedSize keeps the value
    // read.
    if (section->rawSize == 0) {
        if (!input.skip(section->storedSize))
            return nullptr;
    } else if (!packedSectionSizesValid(section->storedSize, section->rawSize) ||
               !readWithHeader(input, section->storedSize, section->data)) {
        return nullptr;
    }
    commit(input);
    return section;
}

// Takes effect at the next load; bytes already loaded stay as they are.
void byteReaderNoCompress(ByteReader& reader) { reader.compressed = 0; }

void byteReaderFree(ByteReader& reader)
{
    // clear alone would keep the capacity, so the memory is given back as well. fault and
    // compressed are left to the caller.
    reader.data.clear();
    reader.data.shrink_to_fit();
    reader.pos = 0;
    reader.size = 0;
}

int32_t byteReaderGetSize(const ByteReader& reader) { return reader.size; }

// Compared in 64 bits because pos is unsigned and size signed; a negative size counts as at the
// end.
bool byteReaderAtEnd(const ByteReader& reader) { return int64_t(reader.pos) >= int64_t(reader.size); }

uint8_t byteReaderGetByte(ByteReader& reader)
{
    const uint8_t* p = take(reader, 1);
    return p ? p[0] : 0;
}

uint16_t byteReaderGetShort(ByteReader& reader)
{
    const uint8_t* p = take(reader, 2);
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
}

uint32_t byteReaderGetInt24(ByteReader& reader)
{
    const uint8_t* p = take(reader, 3);
    // No sign extension: three 0xFF bytes give 16777215, not -1.
    return p ? uint32_t(p[0] | (p[1] << 8) | (p[2] << 16)) : 0;
}

int32_t byteReaderGetInt(ByteReader& reader)
{
    const uint8_t* p = take(reader, 4);
    // The casts to uint32_t matter for the top byte: 0x80 or more shifted by 24 would not fit in a
    // signed int.
    return p ? int32_t(p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)) : 0;
}

float byteReaderGetFloat(ByteReader& reader)
{
    const uint32_t bits = uint32_t(byteReaderGetInt(reader));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

int32_t* byteReaderGetInt2(ByteReader& reader, int32_t* out)
{
    out[0] = byteReaderGetInt(reader);
    out[1] = byteReaderGetInt(reader);
    return out;
}

void* byteReaderGetBlock(ByteReader& reader, void* dst, size_t n)
{
    const uint8_t* p = take(reader, n);
    // Returns before any copy because take may yield a null pointer for an empty reader even
    // without a fault.
    if (n == 0)
        return dst;
    if (p)
        std::memcpy(dst, p, n);
    else
        std::memset(dst, 0, n);
    return dst;
}

std::vector<uint8_t> byteReaderGetBlockAlloc(ByteReader& reader, size_t n)
{
    const uint8_t* p = take(reader, n);
    if (!p)
        return {};
    return std::vector<uint8_t>(p, p + n);
}

std::string byteReaderGetString(ByteReader& reader)
{
    const size_t size = size_t(std::max(reader.size, 0));
    const size_t start = std::min<size_t>(reader.pos, size);
    // The limit includes the NUL, so the longest text accepted has 2055 characters.
    const size_t limit = std::min<size_t>(size - start, BYTE_READER_MAX_STRING);
    const uint8_t* p = reader.data.data() + start;
    const void* nul = limit ? std::memchr(p, 0, limit) : nullptr;
    if (!nul || reader.data.size() < size) {
        reader.fault = true;
        reader.pos = uint32_t(size);
        return std::string();
    }
    const size_t length = size_t(static_cast<const uint8_t*>(nul) - p);
    // Steps over the NUL too: "abc" read at position 10 leaves pos at 14.
    reader.pos = uint32_t(start + length + 1);
    return std::string(reinterpret_cast<const char*>(p), length);
}
