#include "foundation/zlib_uncompress.h"

#include <zlib.h>

#include <cstdlib>

unsigned char* zlibUncompressNew(const void* data, size_t dataSize, int64_t size)
{
    if (size < 0 || size > ZLIB_UNCOMPRESS_MAX_SIZE || (data == nullptr && dataSize > 0))
        return nullptr;
    if constexpr (sizeof(size_t) > sizeof(uLong)) {
        if (dataSize > static_cast<size_t>(static_cast<uLong>(-1)))
            return nullptr;
    }
    // One byte more than asked keeps calloc from returning null for an empty result.
    auto* buffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size) + 1, 1));
    if (buffer == nullptr)
        return nullptr;
    uLongf written = static_cast<uLongf>(size);
    const int status = uncompress(buffer, &written, static_cast<const Bytef*>(data), static_cast<uLong>(dataSize));
    if (status != Z_OK) {
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}
