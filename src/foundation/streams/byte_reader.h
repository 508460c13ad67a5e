#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct PackedSection;

// A flat read cursor over one loaded section. Reads past the end return zero, set `fault` and move
// pos to the end (so loops on byteReaderAtEnd stop); callers check `fault` after reading a record.
struct ByteReader {
    std::vector<uint8_t> data;  // the section's bytes; empty when nothing is loaded
    uint32_t pos = 0;           // read position
    int32_t size = 0;           // bytes of data
    uint8_t compressed = 1;     // sections are inflated on loading; byteReaderNoCompress clears it
    bool fault = false;         // a read went past the end, or the last load was refused
};

inline constexpr uint32_t BYTE_READER_MAX_STRING = 2056;  // longest text with its NUL

// Where sections come from while a pack image is held in memory. Per thread: the pack reader sets it
// on its loading thread; null pos means sections are read from the given file.
struct PackMemoryCursor {
    const uint8_t* pos = nullptr;
    const uint8_t* end = nullptr;
};
PackMemoryCursor& packMemoryCursor();
void packMemoryCursorSet(const uint8_t* image, size_t size);
void packMemoryCursorClear();

// Loading stored sections {u32 stored size, u32 raw size, stored bytes}. Sizes are checked before
// anything is allocated; a refused section leaves the reader empty with `fault` set, and the memory
// cursor where it was.
bool byteReaderLoadSection(ByteReader& reader, FILE* file);
// Returns the bytes consumed (stored size + 8), or 0 when the section is refused.
uint32_t byteReaderLoadMemorySection(ByteReader& reader, const uint8_t* block, size_t available);
// Reads a compressed section without inflating it: filter 0, data 0x78 0xDA + stored bytes + 16
// spare bytes (empty when either size is 0). Null when refused.
std::unique_ptr<PackedSection> packedSectionRead(FILE* file);

void byteReaderNoCompress(ByteReader& reader);
void byteReaderFree(ByteReader& reader);
int32_t byteReaderGetSize(const ByteReader& reader);
bool byteReaderAtEnd(const ByteReader& reader);

// Little-endian, unaligned.
uint8_t byteReaderGetByte(ByteReader& reader);
uint16_t byteReaderGetShort(ByteReader& reader);
uint32_t byteReaderGetInt24(ByteReader& reader);
int32_t byteReaderGetInt(ByteReader& reader);
float byteReaderGetFloat(ByteReader& reader);
int32_t* byteReaderGetInt2(ByteReader& reader, int32_t* out);  // out: two ints
// Copies n bytes; on a fault dst is zero-filled.
void* byteReaderGetBlock(ByteReader& reader, void* dst, size_t n);
// n bytes as a new buffer (empty on a fault; n is checked before allocating).
std::vector<uint8_t> byteReaderGetBlockAlloc(ByteReader& reader, size_t n);
// The NUL-terminated text at pos; a text without its NUL within BYTE_READER_MAX_STRING bytes or
// before the end is a fault and gives "".
std::string byteReaderGetString(ByteReader& reader);

// Any vector type with float members x, y, z.
template <class Vector3>
Vector3* byteReaderGetVec3(ByteReader& reader, Vector3* out)
{
    out->x = byteReaderGetFloat(reader);
    out->y = byteReaderGetFloat(reader);
    out->z = byteReaderGetFloat(reader);
    return out;
}
