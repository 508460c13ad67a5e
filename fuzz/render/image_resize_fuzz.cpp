// The box resize on arbitrary source and target sizes, grey and RGBA: the first bytes choose the
// source width and height (1-64), the target width and height (-2-93) and the grey flag; the rest
// fill the source. Every output byte is read and the old pixels are freed.
#include "render/probes/snapshot.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    ImageRecord image;
    image.width = 1 + data[0] % 64;
    image.height = 1 + data[1] % 64;
    const int32_t w = int32_t(data[2] % 96) - 2, h = int32_t(data[3] % 96) - 2;
    image.isGrey = data[4] & 1;
    const size_t bytes = size_t(image.width) * image.height * (image.isGrey ? 1 : 4);
    image.pixels = static_cast<uint8_t*>(std::malloc(bytes));
    if (!image.pixels) return 0;
    for (size_t i = 0; i < bytes; ++i) image.pixels[i] = 5 + i < size ? data[5 + i] : uint8_t(i);
    const int32_t oldW = image.width, oldH = image.height;
    imageResizeBox(image, w, h);
    const bool resized = w > 0 && h > 0;
    if (image.width != (resized ? w : oldW) || image.height != (resized ? h : oldH)) std::abort();
    unsigned sum = 0;
    const size_t out = size_t(image.width) * image.height * (image.isGrey ? 1 : 4);
    for (size_t i = 0; i < out; ++i) sum += image.pixels[i];
    std::free(image.pixels);
    return int(sum & 0);
}
