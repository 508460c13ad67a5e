// The JPEG 2000 readers on arbitrary bytes. The first byte chooses the road: the plain decoder with an
// alpha mode, the fixed-alpha decoder, the block form or the tiled container (with its three worker
// threads). None reads outside the bytes; a record with pixels has a block of exactly its size.
#include <cstdint>
#include <cstdlib>

#include "gui/images/j2k_codec.h"
#include "gui/images/tiled_j2k.h"

namespace {

// Images declared larger than this are skipped: the decoders allow 2^28 pixels, which would only
// exhaust the fuzzer's memory limit. Every SIZ marker segment (FF 51) of the input is looked at.
constexpr uint64_t MAX_FUZZ_PIXELS = uint64_t{1} << 22;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool tooLarge(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 14 <= size; ++i)
        if (data[i] == 0xFF && data[i + 1] == 0x51 && uint64_t(be32(data + i + 6)) * be32(data + i + 10) > MAX_FUZZ_PIXELS)
            return true;
    return false;
}

void checkRecord(const ImageRecord& r)
{
    if (r.pixels == nullptr)
        return;
    if (r.width < 1 || r.height < 1)
        std::abort();
    const size_t n = size_t(r.width) * size_t(r.height) * (r.isGrey ? 1 : 4);
    volatile uint8_t last = r.pixels[n - 1];
    (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || tooLarge(data, size))
        return 0;
    const uint8_t choice = data[0];
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    ImageRecord r;
    switch (choice & 3) {
    case 0: imgDecodeJ2kMemory(rest, n, &r, choice >> 2); break;
    case 1: imgDecodeJ2kMemoryFixedAlpha(rest, n, &r, 0, choice); break;
    case 2: imgDecodeJ2kBlock(rest, n, &r, choice >> 2); break;
    default: imgDecodeTiledJ2k(rest, n, &r, choice >> 2); break;
    }
    checkRecord(r);
    std::free(r.pixels);
    return 0;
}
