/*
 * Splits a tiled container into four length-prefixed images, decodes them at the same time and
 * weaves their pixels into one record; data without the magic goes straight to the plain decoder.
 * Both entry points run decodeTiled, which checks the lengths first, hands quarters 0 to 2 to
 * worker threads with private copies of their bytes, and decodes quarter 3 itself. The workers
 * must be joined before the quarters are read, because they write into decodeTiled's locals. The
 * joined pixels are a new block, so the quarters' own pixels are freed at the end.
 */
#include "gui/images/tiled_j2k.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/memory_budget.h"
#include "gui/images/image_file.h"
#include "gui/images/j2k_codec.h"

namespace {

bool sized(const ImageRecord& q) { return q.width > 0 && q.height > 0; }

// Interleaves the quarters at `channels` bytes a pixel. The whole image's size comes from quarter 0
// and the quarters beside it; a quarter without a size (nothing decoded) is left as zeros.
void joinTiles(ImageRecord* out, const ImageRecord quarters[4], int32_t channels)
{
    *out = ImageRecord{};
    const ImageRecord& q0 = quarters[0];
    if (!sized(q0))
        return;
    const int32_t w0 = q0.width, h0 = q0.height;
    // A quarter without a size takes it from the other quarter that shares its rows or columns,
    // and failing that from quarter 0. A 5 x 3 image has quarters of 3 x 2, 3 x 1, 2 x 2 and 2 x
    // 1, so w0 = 3, w2 = 2, h0 = 2 and h1 = 1.
    const int32_t h1 = sized(quarters[1]) ? quarters[1].height : sized(quarters[3]) ? quarters[3].height : h0;
    const int32_t w2 = sized(quarters[2]) ? quarters[2].width : sized(quarters[3]) ? quarters[3].width : w0;
    // Counting starts at 0, so the even rows or columns equal the odd ones in number or exceed
    // them by one.
    if (w0 - w2 < 0 || w0 - w2 > 1 || h0 - h1 < 0 || h0 - h1 > 1)
        return;
    const int32_t expectW[4] = {w0, w0, w2, w2};
    const int32_t expectH[4] = {h0, h1, h0, h1};
    for (int q = 0; q < 4; ++q)
        if (sized(quarters[q]) && (quarters[q].width != expectW[q] || quarters[q].height != expectH[q]))
            return;
    const int64_t width = int64_t(w0) + w2, height = int64_t(h0) + h1;
    // The whole image keeps the readers' pixel limit (each quarter already kept it).
    if (width * height > J2K_MAX_PIXELS || !memoryBudgetHolds(uint64_t(width * height) * uint64_t(channels)))
        return;
    auto* pixels = static_cast<uint8_t*>(std::calloc(size_t(width * height) * size_t(channels) + 1, 1));
    if (pixels == nullptr)
        return;
    const bool grey = channels == 1;
    for (int q = 0; q < 4; ++q) {
        const ImageRecord& src = quarters[q];
        if (src.pixels == nullptr || !sized(src) || (src.isGrey != 0) != grey)
            continue;
        const int32_t oy = q & 1, ox = q >> 1;
        const size_t rowBytes = size_t(src.width) * size_t(channels);
        for (int32_t y = 0; y < src.height; ++y) {
            const uint8_t* s = src.pixels + size_t(y) * rowBytes;
            // Pixel (x, y) of a quarter goes to (2x + ox, 2y + oy): in an image 5 wide, quarter
            // 2's pixel (0, 1) goes to column 1 of row 2, which is pixel 11.
            uint8_t* d = pixels + (size_t(2 * y + oy) * size_t(width) + size_t(ox)) * size_t(channels);
            for (int32_t x = 0; x < src.width; ++x, s += channels, d += 2 * channels)
                std::memcpy(d, s, size_t(channels));
        }
    }
    out->pixels = pixels;
    out->width = int32_t(width);
    out->height = int32_t(height);
    out->hasAlpha = q0.hasAlpha;
    out->isGrey = q0.isGrey;
}

int32_t readLe32(const uint8_t* p)
{
    // The shifts are unsigned; a top byte of 0x80 or more comes out negative, which decodeTiled
    // refuses.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void decodeTiled(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t fixedAlpha,
                 bool useFixed)
{
    auto plain = [&](const uint8_t* bytes, size_t n, ImageRecord* out) {
        if (useFixed)
            imgDecodeJ2kMemoryFixedAlpha(bytes, n, out, alphaMode, fixedAlpha);
        else
            imgDecodeJ2kMemory(bytes, n, out, alphaMode);
    };
    if (data == nullptr || length < sizeof TILED_MAGIC || std::memcmp(data, TILED_MAGIC, sizeof TILED_MAGIC) != 0) {
        plain(data, data == nullptr ? 0 : length, record);
        return;
    }
    *record = ImageRecord{};
    // Every length is checked before any copy is made or any thread started.
    size_t offsets[4], lengths[4];
    size_t pos = TILED_HEADER_SIZE;
    for (int q = 0; q < 4; ++q) {
        // The order of the tests keeps the subtractions from wrapping below zero and the prefix
        // from being read past the end. With length 20 and pos 9, 11 bytes remain, 4 of them hold
        // the prefix, and the quarter may have at most 7.
        if (pos > length || length - pos < 4 || readLe32(data + pos) < 0 ||
            size_t(readLe32(data + pos)) > length - pos - 4) {
            // Appended in steps: g++ 12 misreads "literal" + std::string as an overlapping copy.
            std::string why = "has a quarter ";
            why += std::to_string(q);
            why += " whose length runs past its data";
            imageRefuse(why);
            return;
        }
        const int32_t n = readLe32(data + pos);
        pos += 4;
        offsets[q] = pos;
        lengths[q] = size_t(n);
        pos += size_t(n);
    }

    ImageRecord quarters[4];
    TileDecodeJob jobs[3];
    std::thread workers[3];
    for (int q = 0; q < 3; ++q) {
        TileDecodeJob& job = jobs[q];
        job.out = &quarters[q];
        // The extra byte keeps the request above zero, so null means failure even for an empty
        // quarter. The worker frees this copy.
        job.data = static_cast<uint8_t*>(std::malloc(lengths[q] + 1));
        job.length = uint32_t(lengths[q]);
        job.alphaMode = alphaMode;
        job.fixedAlpha = fixedAlpha;
        if (job.data == nullptr)
            continue;  // the quarter decodes to nothing
        std::memcpy(job.data, data + offsets[q], lengths[q]);
        try {
            workers[q] = std::thread(useFixed ? tileDecodeThreadFixedAlpha : tileDecodeThread, &job);
        } catch (const std::system_error&) {
            (useFixed ? tileDecodeThreadFixedAlpha : tileDecodeThread)(&job);  // no thread: decode here
        }
    }
    {
        std::vector<uint8_t> copy(data + offsets[3], data + offsets[3] + lengths[3]);
        plain(copy.data(), copy.size(), &quarters[3]);
    }
    // Until these joins the workers may still be writing to quarters and jobs, which live in this
    // stack frame.
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
    if (quarters[0].isGrey)
        imgJoinTilesGray(record, quarters);
    else
        imgJoinTilesRgba(record, quarters);
    // A failed quarter may have left a reason behind although the join gave an image, so success
    // clears it.
    if (record->pixels != nullptr)
        imageRefusalClear();
    else if (quarters[0].pixels == nullptr)
        imageRefuse("has a first quarter that " + (jobs[0].refusal.empty() ? std::string("gives no image") : jobs[0].refusal));
    else
        imageRefuse("has quarters that do not make one image");
    for (ImageRecord& q : quarters)
        std::free(q.pixels);
}

}  // namespace

void tileDecodeThread(TileDecodeJob* job)
{
    imgDecodeJ2kMemory(job->data, job->length, job->out, job->alphaMode);
    // Copied into the job so that the caller can quote it after the join.
    job->refusal = imageRefusal();
    std::free(job->data);
    job->data = nullptr;
    job->done.store(1, std::memory_order_release);
}

void tileDecodeThreadFixedAlpha(TileDecodeJob* job)
{
    imgDecodeJ2kMemoryFixedAlpha(job->data, job->length, job->out, job->alphaMode, job->fixedAlpha);
    job->refusal = imageRefusal();
    std::free(job->data);
    job->data = nullptr;
    job->done.store(1, std::memory_order_release);
}

void imgJoinTilesGray(ImageRecord* out, const ImageRecord quarters[4]) { joinTiles(out, quarters, 1); }

void imgJoinTilesRgba(ImageRecord* out, const ImageRecord quarters[4]) { joinTiles(out, quarters, 4); }

void imgDecodeTiledJ2k(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode)
{
    // The 255 is a filler: with useFixed false it is stored in the jobs but passed to no decoder.
    decodeTiled(data, length, record, alphaMode, 255, false);
}

void imgDecodeTiledJ2kFixedAlpha(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode,
                                 int32_t fixedAlpha)
{
    decodeTiled(data, length, record, alphaMode, fixedAlpha, true);
}
