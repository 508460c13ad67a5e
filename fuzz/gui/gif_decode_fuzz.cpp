// The GIF reader on arbitrary bytes: nothing read outside them, every kept frame a block of the
// canvas's size, the delays as the record promises.
#include <cstdint>
#include <cstdlib>

#include "gui/images/gif_codec.h"

namespace {

// Canvases larger than this are skipped: 1,024 frame copies of a large canvas are allowed (up to
// 512 MiB) but would only exhaust the fuzzer's memory limit.
constexpr uint32_t MAX_FUZZ_PIXELS = 1u << 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 10 && uint32_t(data[6] | data[7] << 8) * uint32_t(data[8] | data[9] << 8) > MAX_FUZZ_PIXELS)
        return 0;
    GifAnimation* a = imgDecodeGif(data, size);
    if (a == nullptr)
        return 0;
    if (a->frameCount < 0 || a->frameCount > GIF_MAX_FRAMES || a->maxDelay < 1)
        std::abort();
    const size_t bytes = size_t(a->width) * size_t(a->height) * 4;
    int64_t total = 0;
    for (int32_t i = 0; i < a->frameCount; ++i) {
        if (a->frames[i] == nullptr || a->delays[i] > a->maxDelay)
            std::abort();
        volatile uint8_t last = a->frames[i][bytes - 1];
        (void)last;
        total += a->delays[i];
    }
    if (total != a->totalDelay)
        std::abort();
    gifAnimationFree(a);
    return 0;
}
