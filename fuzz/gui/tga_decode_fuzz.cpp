// The TGA reader on arbitrary bytes (imgDecodeTgaMemory's work, with its result code): it never reads
// outside them, a refusal leaves the record cleared, and a decoded record's block has the size its
// sides and kind say.
#include <cstdint>
#include <cstdlib>

#include "gui/images/tga_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageRecord r;
    const int32_t code = tgaDecodeMemory(data, size, &r);
    if (code != TGA_OK) {
        if (r.pixels != nullptr || r.width != 0 || r.height != 0)
            std::abort();
        return 0;
    }
    if (r.pixels == nullptr || r.width < 1 || r.height < 1)
        std::abort();
    const size_t n = size_t(r.width) * size_t(r.height) * (r.isGrey ? 1 : 4);
    volatile uint8_t last = r.pixels[n - 1];
    (void)last;
    std::free(r.pixels);
    return 0;
}
