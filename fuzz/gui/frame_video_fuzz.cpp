// The input as a frame-video file: its frames counted, the frame the first byte chooses decoded at the
// video's own size, resampled to 64 x 64, given both seam blends and warped into a 64 x 64 canvas
// with corners taken from the input. Nothing reads or writes outside the buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/images/frame_video.h"
#include "gui/images/quad_warp.h"
#include "gui/images/j2k_codec.h"

namespace {

// Frames declared larger than this are skipped, as in the JPEG 2000 target.
constexpr uint64_t MAX_FUZZ_PIXELS = uint64_t{1} << 22;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool tooLarge(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 14 <= size; ++i)
        if (data[i] == 0xFF && data[i + 1] == 0x51 && uint64_t(be32(data + i + 6)) * be32(data + i + 10) > MAX_FUZZ_PIXELS)
            return true;
    return false;
}

int32_t corner(const uint8_t* data, size_t size, size_t at)
{
    return size > 0 ? int32_t(int8_t(data[at % size])) * 2 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || tooLarge(data, size))
        return 0;
    const int32_t frames = imgVideoCountFrames(data, size);
    if (frames == 0)
        return 0;
    const int32_t frame = data[0] % frames;
    const int64_t at = imgVideoFrameOffset(data, size, frame);
    if (at < 0)
        std::abort();
    ImageRecord image;
    imgDecodeJ2kBlock(data + at, size - size_t(at), &image, 0);
    if (image.pixels != nullptr && !image.isGrey) {
        uint8_t* small = imgResampleFrame(image, 64, 64);
        if (small == nullptr)
            std::abort();
        imgSeamBlendRgb(image.pixels, image.width, image.height, 1, 1);
        imgSeamBlendNormals(image.pixels, image.width, image.height, 1, data[0] & 1);
        std::vector<uint8_t> canvas(64 * 64 * 4, 17);
        int32_t c[8];
        for (int k = 0; k < 8; ++k) c[k] = corner(data, size, size_t(at) + 4 + size_t(k));
        imgWarpToQuad(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], canvas.data(), 64, 64, image, (data[0] & 2) != 0);
        imgWarpToQuad(-c[0] * 1000, c[1], c[2] * 1000, c[3], c[4], c[5] * 1000, c[6], c[7], canvas.data(), 64, 64,
                      image, false);
        std::free(small);
    }
    std::free(image.pixels);
    return 0;
}
