/*
 * Turns a GIF held in memory into full-canvas RGBA pictures, with giflib parsing and unpacking the
 * data. imgDecodeGif opens the bytes through a read callback, checks the claimed canvas size
 * before anything that large is allocated, and passes a zeroed record to decodeFrames. That loop
 * walks the records, draws each image onto one running canvas, copies the canvas out, then applies
 * the frame's disposal to ready it for the next. Reasons for refusing a file go to imageRefuse,
 * and a failed decode frees its partial record.
 */
#include "gui/images/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/memory_budget.h"
#include "gui/images/image_file.h"

namespace {

constexpr int32_t GIF_MAX_ROWS = 16384;
constexpr int64_t GIF_MAX_PIXELS = int64_t{1} << 28;
// LZW codes of at least 9 bits each stand for at most 4,096 pixels: a canvas larger than the file's
// bytes times this could never be filled by its frames.
constexpr uint64_t GIF_PIXELS_PER_BYTE = 4096;

struct GifCodecReadCursor {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// giflib's reads stay inside the bytes given: a short count is its end-of-data error.
int readInput(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* c = static_cast<GifCodecReadCursor*>(gif->UserData);
    if (count <= 0)
        return 0;
    // The subtraction cannot wrap, since pos never passes size: with 10 bytes left and 256 asked
    // for, 10 are copied and returned.
    const size_t n = size_t(count) < c->size - c->pos ? size_t(count) : c->size - c->pos;
    std::memcpy(buffer, c->data + c->pos, n);
    c->pos += n;
    return int(n);
}

// The frame's settings from the graphics control block that precedes it.
struct FrameControl {
    int32_t delay = 0;
    // This is -1 in giflib, which no pixel index equals, so a frame without a control block has no
    // see-through pixels.
    int32_t transparent = NO_TRANSPARENT_COLOR;
    int32_t disposal = DISPOSAL_UNSPECIFIED;
};

// Reads one frame's rows into the canvas, clipped to it. Interlaced frames store rows 0, 8, 16 ...;
// 4, 12 ...; 2, 6 ...; 1, 3 ...: each is put at its place. False when the frame's data is damaged.
bool drawFrame(GifFileType* gif, const FrameControl& control, uint8_t* canvas, int32_t canvasW, int32_t canvasH)
{
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    if (d.Width <= 0 || d.Height <= 0)
        return true;
    std::vector<GifPixelType> line(size_t(d.Width));
    // An interlaced frame of 10 rows arrives as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so
    // each row comes exactly once.
    static const int passStart[4] = {0, 4, 2, 1};
    static const int passStep[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = d.Interlace ? passStart[pass] : 0;
        const int step = d.Interlace ? passStep[pass] : 1;
        for (int row = start; row < d.Height; row += step) {
            if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK)
                return false;
            // The row is already unpacked here: giflib hands rows over in stream order, so one
            // outside the canvas must still be read before it is skipped.
            const int64_t y = int64_t(d.Top) + row;
            if (y < 0 || y >= canvasH)
                continue;
            for (int x = 0; x < d.Width; ++x) {
                const int64_t cx = int64_t(d.Left) + x;
                if (cx >= canvasW)
                    break;
                const int index = line[size_t(x)];
                if (index == control.transparent)
                    continue;
                uint8_t* p = canvas + (size_t(y) * size_t(canvasW) + size_t(cx)) * 4;
                // An index outside the colour map (or no map at all) reads black.
                if (map != nullptr && index < map->ColorCount) {
                    p[0] = map->Colors[index].Red;
                    p[1] = map->Colors[index].Green;
                    p[2] = map->Colors[index].Blue;
                } else {
                    p[0] = p[1] = p[2] = 0;
                }
                p[3] = 255;
            }
        }
    }
    return true;
}

// Clears the frame's rectangle, clipped to the canvas, to transparent black.
void clearRect(const GifImageDesc& d, uint8_t* canvas, int32_t canvasW, int32_t canvasH)
{
    const int64_t x0 = d.Left < 0 ? 0 : d.Left, y0 = d.Top < 0 ? 0 : d.Top;
    const int64_t x1 = std::min<int64_t>(int64_t(d.Left) + d.Width, canvasW);
    const int64_t y1 = std::min<int64_t>(int64_t(d.Top) + d.Height, canvasH);
    for (int64_t y = y0; y < y1; ++y)
        if (x1 > x0)
            std::memset(canvas + (size_t(y) * size_t(canvasW) + size_t(x0)) * 4, 0, size_t(x1 - x0) * 4);
}

// The canvas is made when the first frame arrives, not when the screen descriptor announces it; the
// copies of the composed canvas stop at 512 MiB or the memory budget. False (with the reason) when the
// file gives no frame or is damaged inside one.
bool decodeFrames(GifFileType* gif, GifAnimation* a)
{
    const int32_t w = int32_t(a->width), h = a->height;
    const size_t canvasBytes = size_t(w) * size_t(h) * 4;
    const uint64_t copyLimit = std::min<uint64_t>(GIF_MAX_FRAME_BYTES, scenePackMemoryBudget());
    std::vector<uint8_t> canvas, saved;
    FrameControl control;
    uint64_t copied = 0;
    // The number is that of the frame being read, counted from 1; returning false makes
    // imgDecodeGif drop the frames already kept too.
    auto damaged = [&](const char* where) {
        imageRefuse(std::string("is damaged ") + where + " " + std::to_string(a->frameCount + 1));
        return false;
    };
    auto ended = [&] {
        if (a->frameCount == 0)
            imageRefuse("holds no frame");
        return a->frameCount > 0;
    };
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        // Data that ends between frames (a missing trailer) keeps the frames read so far.
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return ended();
        if (type == TERMINATE_RECORD_TYPE)
            return ended();
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return ended();
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                    control.delay = gcb.DelayTime;
                    control.transparent = gcb.TransparentColor;
                    control.disposal = gcb.DisposalMode;
                }
            }
            // The remaining sub-blocks are read until giflib answers null; the next record type
            // could not be found from the middle of an extension.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return ended();
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return damaged("before frame");
        if (DGifGetImageDesc(gif) != GIF_OK)
            return damaged("in the descriptor of frame");
        if (canvas.empty()) {
            if (canvasBytes > copyLimit) {
                imageRefuse("has a canvas of " + std::to_string(w) + " x " + std::to_string(h) + " pixels: it " +
                            imageBudgetRefusal(canvasBytes));
                return false;
            }
            canvas.assign(canvasBytes, 0);
        }
        // Taken before drawing, so the swap below brings back the canvas as it was without this
        // frame.
        if (control.disposal == DISPOSE_PREVIOUS)
            saved = canvas;
        if (!drawFrame(gif, control, canvas.data(), w, h))
            return damaged("inside frame");
        // The first frame always fits, because canvasBytes was held against copyLimit above. A
        // 1000 x 1000 canvas takes 4,000,000 bytes a copy, so under the 512 MiB limit 134 copies
        // are kept and the 135th ends the decode with success.
        if (copied + canvasBytes > copyLimit)
            return ended();
        auto* frame = static_cast<uint8_t*>(std::malloc(canvasBytes + 1));
        if (frame == nullptr)
            return ended();
        // Copied before disposal: the stored picture shows this frame, while clearing or restoring
        // changes just the canvas the next one starts from.
        std::memcpy(frame, canvas.data(), canvasBytes);
        copied += canvasBytes;
        const int32_t i = a->frameCount++;
        a->frames[i] = frame;
        a->delays[i] = control.delay;
        if (control.delay > a->maxDelay)
            a->maxDelay = control.delay;
        if (control.disposal == DISPOSE_BACKGROUND)
            clearRect(gif->Image, canvas.data(), w, h);
        else if (control.disposal == DISPOSE_PREVIOUS)
            canvas.swap(saved);
        // A control block applies to one image; without the reset its delay, transparent index and
        // disposal would carry over to a following image that has none.
        control = FrameControl{};
        if (a->frameCount == GIF_MAX_FRAMES)
            return true;
    }
}

}  // namespace

GifAnimation* imgDecodeGif(const uint8_t* data, size_t length)
{
    if (data == nullptr) {
        imageRefuse("holds no data");
        return nullptr;
    }
    // giflib keeps the address of this local as UserData, so the GIF must be closed before the
    // function returns.
    GifCodecReadCursor cursor{data, length, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&cursor, readInput, &error);
    if (gif == nullptr) {
        imageRefuse("is not a GIF file");
        return nullptr;
    }
    GifAnimation* a = nullptr;
    const int64_t pixels = int64_t(gif->SWidth) * gif->SHeight;
    const std::string size = std::to_string(gif->SWidth) + " x " + std::to_string(gif->SHeight) + " pixels";
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SHeight > GIF_MAX_ROWS || pixels > GIF_MAX_PIXELS) {
        imageRefuse("claims a canvas of " + size + " (1 to 16,384 rows and at most 2^28 pixels)");
    } else if (uint64_t(pixels) > uint64_t(length) * GIF_PIXELS_PER_BYTE) {
        // A 100-byte file may claim 409,600 pixels, such as 640 x 640; one claiming 641 x 640 ends
        // here.
        imageRefuse("claims a canvas of " + size + ", more than its " + std::to_string(length) + " bytes can fill");
    } else {
        // Zeroed, so the frame pointers start as null and gifAnimationFree works on a record given
        // up at any point.
        a = static_cast<GifAnimation*>(std::calloc(1, sizeof(GifAnimation)));
        if (a != nullptr) {
            a->width = uint32_t(gif->SWidth);
            a->height = gif->SHeight;
            bool ok = false;
            // A failed vector allocation is caught here so that it still reaches the freeing of
            // the record and the closing of the GIF below.
            try {
                ok = decodeFrames(gif, a);
            } catch (const std::bad_alloc&) {
                imageRefuse("has a canvas of " + size + ": no memory for it");
            }
            if (!ok) {
                gifAnimationFree(a);
                a = nullptr;
            }
        }
    }
    DGifCloseFile(gif, &error);
    if (a == nullptr)
        return nullptr;
    imageRefusalClear();
    if (a->maxDelay == 0) {
        // All 1,024 entries are filled, but the sum below runs over frameCount alone: 3 frames
        // give a totalDelay of 30.
        for (int32_t& delay : a->delays)
            delay = 10;
        a->maxDelay = 10;
    }
    int64_t total = 0;
    for (int32_t i = 0; i < a->frameCount; ++i)
        total += a->delays[i];
    // GIF delays are 16-bit, so 1,024 of them add up to at most 67,107,840 and the narrowing loses
    // nothing.
    a->totalDelay = int32_t(total);
    return a;
}

void gifAnimationFree(GifAnimation* animation)
{
    if (animation == nullptr)
        return;
    // Walks the whole array rather than frameCount entries; free does nothing for the null ones.
    for (uint8_t* frame : animation->frames)
        std::free(frame);
    std::free(animation);
}
