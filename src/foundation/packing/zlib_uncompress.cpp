#include "foundation/packing/zlib_uncompress.h"

#include <zlib.h>

#include <algorithm>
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

bool zlibInflateGrowing(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out)
{
    out.clear();
    z_stream z{};
    if ((data == nullptr && size > 0) || inflateInit(&z) != Z_OK)
        return false;
    constexpr size_t SLICE = size_t(1) << 30;  // zlib counts in 32 bits
    // A first guess from the data, then doubling: at most twice what the stream really gives.
    size_t capacity = std::min(limit, std::max<size_t>(size_t(1) << 16, size < SLICE ? size * 8 : SLICE));
    size_t inPos = 0, filled = 0;
    uint8_t spare = 0;  // once out is at the limit: one byte more means the stream does not fit
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0 && inPos < size) {
            const size_t n = std::min(SLICE, size - inPos);
            z.next_in = const_cast<Bytef*>(data + inPos);
            z.avail_in = uInt(n);
            inPos += n;
        }
        if (filled == out.size()) {
            if (out.size() < limit) {
                out.resize(std::min(limit, std::max(capacity, out.size() * 2)));
            } else {
                z.next_out = &spare;
                z.avail_out = 1;
                status = inflate(&z, Z_NO_FLUSH);
                const bool ended = status == Z_STREAM_END && z.avail_out == 1;
                inflateEnd(&z);
                return ended;
            }
        }
        const size_t room = std::min(SLICE, out.size() - filled);
        z.next_out = out.data() + filled;
        z.avail_out = uInt(room);
        status = inflate(&z, Z_NO_FLUSH);
        filled += room - z.avail_out;
        if (status == Z_BUF_ERROR && z.avail_in == 0 && inPos == size)
            break;  // the data ended before the stream did
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&z);
    out.resize(filled);
    return status == Z_STREAM_END;
}
