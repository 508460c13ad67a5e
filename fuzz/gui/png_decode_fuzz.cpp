// The PNG readers on arbitrary bytes: the memory reader with the input's length, then the file
// reader's rules on the same block. Neither reads outside the bytes; each leaves a record whose pixel
// block has exactly the size its sides and kind say.
#include <cstdint>
#include <cstdlib>

#include "gui/images/png_codec.h"

namespace {

// Images declared larger than this are skipped: a few bytes of zlib data can ask for a gigabyte, which
// is allowed but would only exhaust the fuzzer's memory limit.
constexpr uint64_t MAX_FUZZ_PIXELS = uint64_t{1} << 22;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void checkRecord(const ImageRecord& r)
{
    if (r.pixels == nullptr || r.width < 1 || r.height < 1)
        std::abort();
    // The last byte: the block is as large as the record says (the sanitizer checks the read).
    const size_t n = size_t(r.width) * size_t(r.height) * (r.isGrey ? 1 : 4);
    volatile uint8_t last = r.pixels[n - 1];
    (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 24 && uint64_t(be32(data + 16)) * be32(data + 20) > MAX_FUZZ_PIXELS)
        return 0;
    for (int pass = 0; pass < 2; ++pass) {
        ImageRecord r;
        if (pass == 0)
            pngDecodeMemory(data, size, &r, 6, 99);
        else
            pngDecodeFileBytes(data, size, &r, 0, 255);
        checkRecord(r);
        std::free(r.pixels);
    }
    return 0;
}
