#pragma once

#include <cstddef>
#include <cstdint>

// Largest buffer zlibUncompressNew makes; the size comes from scripts and files.
inline constexpr int64_t ZLIB_UNCOMPRESS_MAX_SIZE = int64_t{1} << 30;

// A new zero-filled buffer of size bytes (release with free) holding data decompressed with zlib.
// Null when size is negative or above ZLIB_UNCOMPRESS_MAX_SIZE, when allocation fails, or when zlib
// reports an error (including output that does not fit in size bytes).
unsigned char* zlibUncompressNew(const void* data, size_t dataSize, int64_t size);

#include <vector>

// Inflates the zlib stream data[0, size) into out, which grows as output arrives and never past
// limit bytes: a size the input only announces commits no memory. True when the stream ended within
// the limit (out holds all of it); false otherwise, out holding what was inflated before the fault,
// the end of the data or the limit.
bool zlibInflateGrowing(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out);
