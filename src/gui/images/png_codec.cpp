/*
 * Writes image records as 8-bit PNG streams and reads PNG data back into records, with zlib doing
 * the packing. Writing goes through encodeStream(), which filters the rows, compresses them and
 * frames the chunks for a file or a caller's buffer. Reading goes through pngCodecDecodeBlock(),
 * which checks the header, gathers palette and image data, inflates, undoes the filters and
 * converts to RGBA or grey. Data it refuses still gives the record a small placeholder picture,
 * with false as the result and the reason passed to imageRefuse(). Checksums share one table,
 * built on first use.
 */
#include "gui/images/png_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "foundation/memory_budget.h"
#include "foundation/packing/packed_section.h"
#include "foundation/packing/zlib_uncompress.h"
#include "gui/images/image_file.h"

// The alpha that imgLoadPngFile() and imgDecodePng() pass on; the reader uses it only in mode 6
// and for images without alpha or palette. It is loaded relaxed, as no other data depends on it.
std::atomic<int32_t> imageDefaultAlpha{255};

namespace {

// ---- CRC ----------------------------------------------------------------------------------------

uint32_t crcTable[256];
// Guards crcTable: whichever thread asks for a checksum first builds it, and the others wait.
std::once_flag crcTableOnce;

// Each entry is the effect of one byte on the reflected CRC-32, worked out bit by bit.
void buildCrcTable()
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

// The start value and the final complement are left to imgPngChunkCrc(), so type and data can be
// fed in separate calls. The table must be built by then.
uint32_t crcUpdate(uint32_t crc, const uint8_t* data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t readBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void putBe32(std::vector<uint8_t>& out, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// ---- Writing ------------------------------------------------------------------------------------

enum class PngKind { Rgb, Rgba, Grey };

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Four bytes of RGBA per pixel at most: beyond this a record cannot be held in memory anyway.
constexpr int64_t WRITER_MAX_PIXELS = int64_t{1} << 30;

int32_t channelsOf(PngKind kind) { return kind == PngKind::Rgba ? 4 : kind == PngKind::Rgb ? 3 : 1; }

bool writable(const ImageRecord& r)
{
    return r.pixels != nullptr && r.width > 0 && r.height > 0 && int64_t(r.width) * r.height <= WRITER_MAX_PIXELS;
}

// One row's samples, unfiltered, from the record's pixels (a grey record gives its byte as R, G, B).
void rowSamples(const ImageRecord& r, PngKind kind, int32_t y, uint8_t* out)
{
    const size_t w = size_t(r.width);
    // A grey record holds one byte per pixel and the others four, so the row offset differs
    // between the two branches.
    if (r.isGrey) {
        const uint8_t* g = r.pixels + size_t(y) * w;
        if (kind == PngKind::Grey) {
            std::memcpy(out, g, w);
            return;
        }
        const int32_t ch = channelsOf(kind);
        for (size_t x = 0; x < w; ++x) {
            out[x * ch] = out[x * ch + 1] = out[x * ch + 2] = g[x];
            if (ch == 4)
                out[x * 4 + 3] = 255;
        }
        return;
    }
    const uint8_t* p = r.pixels + size_t(y) * w * 4;
    switch (kind) {
    case PngKind::Rgba:
        std::memcpy(out, p, w * 4);
        break;
    case PngKind::Rgb:
        for (size_t x = 0; x < w; ++x) {
            out[x * 3] = p[x * 4];
            out[x * 3 + 1] = p[x * 4 + 1];
            out[x * 3 + 2] = p[x * 4 + 2];
        }
        break;
    case PngKind::Grey:
        // Grey from an RGBA record is its first byte alone, not a mix of the three colours.
        for (size_t x = 0; x < w; ++x)
            out[x] = p[x * 4];
        break;
    }
}

// Filter byte then the filtered samples of every row, with one filter throughout.
std::vector<uint8_t> filteredRows(const ImageRecord& r, PngKind kind, int32_t filter)
{
    const size_t bpp = size_t(channelsOf(kind));
    const size_t stride = bpp * size_t(r.width);
    std::vector<uint8_t> out((stride + 1) * size_t(r.height));
    // The row above the first counts as zeros, which unfilter() assumes as well.
    std::vector<uint8_t> above(stride, 0), current(stride);
    for (int32_t y = 0; y < r.height; ++y) {
        rowSamples(r, kind, y, current.data());
        uint8_t* row = out.data() + size_t(y) * (stride + 1);
        row[0] = uint8_t(filter);
        uint8_t* f = row + 1;
        const uint8_t* c = current.data();
        const uint8_t* a = above.data();
        switch (filter) {
        case 1:
            // The first pixel has no left neighbour and is stored as it is. Differences wrap
            // modulo 256: 10 after 250 is stored as 16.
            for (size_t i = 0; i < stride; ++i)
                f[i] = uint8_t(c[i] - (i >= bpp ? c[i - bpp] : 0));
            break;
        case 2:
            for (size_t i = 0; i < stride; ++i)
                f[i] = uint8_t(c[i] - a[i]);
            break;
        case 3:
            // The sum is formed as unsigned int, so two bytes adding up to as much as 510 do not
            // wrap before the halving.
            for (size_t i = 0; i < stride; ++i)
                f[i] = uint8_t(c[i] - ((unsigned(i >= bpp ? c[i - bpp] : 0) + a[i]) >> 1));
            break;
        default:
            std::memcpy(f, c, stride);
            break;
        }
        // The unfiltered row becomes the one above, since the reader undoes a filter against
        // rebuilt samples; the old buffer is overwritten in the next round.
        above.swap(current);
    }
    return out;
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length)
{
    putBe32(out, uint32_t(length));
    // The checksum covers type and data but not the length. The place is kept as an index because
    // the inserts may move the buffer.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (length > 0)
        out.insert(out.end(), data, data + length);
    putBe32(out, imgPngChunkCrc(out.data() + typeAt, out.data() + typeAt + 4, length));
}

// The whole stream; empty when the record cannot be written or zlib fails.
std::vector<uint8_t> encodeStream(const ImageRecord& r, PngKind kind, int32_t filter)
{
    std::vector<uint8_t> out;
    if (!writable(r))
        return out;
    // RGB takes filters 0 to 3, RGBA 0 to 2 and grey only 0. Anything else falls back to 0, so
    // filter 3 on an RGBA image is written unfiltered.
    const int32_t maxFilter = kind == PngKind::Rgb ? 3 : kind == PngKind::Rgba ? 2 : 0;
    if (filter < 0 || filter > maxFilter)
        filter = 0;
    const std::vector<uint8_t> rows = filteredRows(r, kind, filter);
    // Goes into compress2() as the room available and comes back as the length used, so the lines
    // after the call work with the real size.
    uLongf packedSize = std::max(uLong(double(rows.size()) * 1.2), compressBound(uLong(rows.size())));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 2) != Z_OK)
        return out;
    uint8_t ihdr[13] = {};
    const uint32_t w = uint32_t(r.width), h = uint32_t(r.height);
    const uint8_t sizes[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                              uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
    std::memcpy(ihdr, sizes, 8);
    // Eight bits per sample, then the colour type: 2 for RGB, 6 for RGBA, 0 for grey. The three
    // zero bytes after them stand for the standard compression and filter methods and no
    // interlacing.
    ihdr[8] = 8;
    ihdr[9] = kind == PngKind::Rgb ? 2 : kind == PngKind::Rgba ? 6 : 0;
    out.reserve(PNG_STREAM_OVERHEAD + packedSize);
    out.insert(out.end(), SIGNATURE, SIGNATURE + 8);
    putChunk(out, "IHDR", ihdr, 13);
    putChunk(out, "IDAT", packed.data(), packedSize);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

void saveStream(const char* path, const ImageRecord& r, PngKind kind, int32_t filter)
{
    const std::vector<uint8_t> stream = encodeStream(r, kind, filter);
    // An empty stream is not written, so a record that cannot be encoded leaves a file already at
    // path as it was.
    if (!stream.empty())
        imageFileWrite(path, stream.data(), stream.size());
}

// ---- Reading ------------------------------------------------------------------------------------

enum class Source { File, Memory };

// With null pixels every field becomes 0, so a failed allocation of a placeholder gives a
// consistent empty record. A block the record held before is not freed.
void setRecord(ImageRecord* r, uint8_t* pixels, int32_t w, int32_t h, uint8_t hasAlpha, uint8_t isGrey)
{
    r->pixels = pixels;
    r->width = pixels ? w : 0;
    r->height = pixels ? h : 0;
    r->hasAlpha = pixels ? hasAlpha : 0;
    r->isGrey = pixels ? isGrey : 0;
}

// No image data: 16 x 16 transparent black.
bool noImage(ImageRecord* r, std::string why)
{
    imageRefuse(std::move(why));
    // 1024 is 16 * 16 pixels of four bytes. hasAlpha is 0 although the alpha bytes are 0 too.
    setRecord(r, static_cast<uint8_t*>(std::calloc(1024, 1)), 16, 16, 0, 0);
    return false;
}

// A refused size in memory: 8 x 8 opaque white.
bool oversized(ImageRecord* r, uint32_t width, uint32_t height)
{
    imageRefuse("claims " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, a side past the 1,048,576 an image in memory may have");
    auto* p = static_cast<uint8_t*>(std::malloc(256));
    if (p)
        std::memset(p, 255, 256);
    setRecord(r, p, 8, 8, 1, 0);
    return false;
}

// Position of the first "PLTE" or "IDAT" at or after `from`, any alignment; `size` when none.
size_t findImageChunk(const uint8_t* d, size_t size, size_t from)
{
    for (size_t i = from; i + 4 <= size; ++i) {
        if ((d[i] == 'P' && std::memcmp(d + i, "PLTE", 4) == 0) || (d[i] == 'I' && std::memcmp(d + i, "IDAT", 4) == 0))
            return i;
    }
    return size;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 12 the distances are 8, 2 and 6, so the result is 20.
uint8_t paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Rebuilds every row in place from the row above (zeros above the first); filter bytes above 3 are
// Paeth.
void unfilter(uint8_t* buffer, size_t stride, size_t rows, size_t bpp)
{
    // Rows must be rebuilt from top to bottom and each row from left to right, because both
    // neighbours have to be final samples when they are added.
    std::vector<uint8_t> zeros(stride, 0);
    const uint8_t* above = zeros.data();
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* row = buffer + y * (stride + 1);
        const uint8_t filter = row[0];
        uint8_t* p = row + 1;
        switch (filter) {
        case 0:
            break;
        case 1:
            // Starts at the second pixel, as the first has nothing to its left and is already
            // final.
            for (size_t i = bpp; i < stride; ++i)
                p[i] = uint8_t(p[i] + p[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < stride; ++i)
                p[i] = uint8_t(p[i] + above[i]);
            break;
        case 3:
            for (size_t i = 0; i < bpp && i < stride; ++i)
                p[i] = uint8_t(p[i] + (above[i] >> 1));
            for (size_t i = bpp; i < stride; ++i)
                p[i] = uint8_t(p[i] + ((unsigned(p[i - bpp]) + above[i]) >> 1));
            break;
        default:
            // With left and upper-left at zero the predictor comes out as the byte above.
            for (size_t i = 0; i < bpp && i < stride; ++i)
                p[i] = uint8_t(p[i] + paeth(0, above[i], 0));
            for (size_t i = bpp; i < stride; ++i)
                p[i] = uint8_t(p[i] + paeth(p[i - bpp], above[i], above[i - bpp]));
            break;
        }
        // Points past the filter byte, so both rows are indexed by sample.
        above = p;
    }
}

enum class Layout { Rgba, Rgb, Grey, Palette };

bool pngCodecDecodeBlock(const uint8_t* d, size_t n, Source source, ImageRecord* r, int32_t alphaMode, int32_t alpha)
{
    // Signature, IHDR's length, type, 13 data bytes and CRC.
    if (d == nullptr || n < 33)
        return noImage(r, "is too short for a PNG header");
    // Fixed places in a PNG header: the width at byte 16, the height at 20 and the colour type at
    // 25.
    const uint32_t width = readBe32(d + 16), height = readBe32(d + 20);
    const uint8_t colourType = d[25];
    // The limit on a side holds for memory only, and the header's checksum is compared for files
    // only. This test comes first, so an oversized image in memory gets the white placeholder and
    // not the transparent one.
    if (source == Source::Memory && (width > PNG_MEMORY_MAX_SIDE || height > PNG_MEMORY_MAX_SIDE))
        return oversized(r, width, height);
    if (source == Source::File && imgPngChunkCrc(d + 12, d + 16, 13) != readBe32(d + 29))
        return noImage(r, "has a damaged header (its checksum does not match)");
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0 || height > uint32_t(PNG_MAX_ROWS) || int64_t(width) * height > PNG_MAX_PIXELS)
        return noImage(r, "claims " + size + " (an image has 1 to 16,384 rows and at most 2^28 pixels)");
    const Layout layout = colourType == 6   ? Layout::Rgba
                          : colourType == 0 ? Layout::Grey
                          : colourType == 3 ? Layout::Palette
                                            : Layout::Rgb;
    const size_t channels = layout == Layout::Rgba ? 4 : layout == Layout::Rgb ? 3 : 1;

    // Whatever lies between IHDR and the first PLTE or IDAT is skipped unread.
    const size_t found = findImageChunk(d, n, 33);
    if (found == n)
        return noImage(r, "holds no image data");
    // A chunk starts with its length, four bytes before the type. The search began at 33, so this
    // cannot go below 0.
    size_t pos = found - 4;
    uint8_t palette[256 * 3] = {};
    size_t paletteEntries = 0;
    std::vector<uint8_t> packed;
    bool sawData = false;
    for (;;) {
        // The first test keeps the subtraction in the second from wrapping and the length field
        // inside the data. As each chunk moves pos by at least 12, the loop ends; data that stops
        // without an IEND chunk is refused here too.
        if (n - pos < 12 || readBe32(d + pos) > n - pos - 12)
            return noImage(r, "has a chunk that runs past its end at offset " + std::to_string(pos));
        const size_t length = readBe32(d + pos);
        const uint8_t* type = d + pos + 4;
        const uint8_t* body = d + pos + 8;
        if (std::memcmp(type, "PLTE", 4) == 0) {
            // Counts whole entries only and at most 256, the room in palette: a length of 10 gives
            // 3 entries.
            paletteEntries = std::min<size_t>(length / 3, 256);
            std::memcpy(palette, body, paletteEntries * 3);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split between chunks at any byte, so the pieces are
            // joined before inflating.
            packed.insert(packed.end(), body, body + length);
            sawData = true;
        }
        // The 12 are length, type and checksum; type still points at the chunk just handled.
        pos += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    if (!sawData)
        return noImage(r, "holds no image data");

    const size_t w = width, h = height;
    const size_t stride = channels * w;
    // Each row carries its filter byte. For 100 x 50 in RGB the stride is 300, the rows take 301 *
    // 50 = 15,050 bytes and the pixels 20,000.
    const size_t rowBytes = (stride + 1) * h;
    const size_t outBytes = layout == Layout::Grey ? w * h : w * h * 4;
    if (!memoryBudgetHolds(uint64_t(rowBytes) + outBytes))
        return noImage(r, "claims " + size + ": it " + imageBudgetRefusal(uint64_t(rowBytes) + outBytes));
    // The rows grow with the inflated data. A stream that ends early keeps its rows and zeros after
    // them, but only for a size its bytes could have given: a short file claiming a large image is
    // refused before any of it is allocated.
    std::vector<uint8_t> rows;
    zlibInflateGrowing(packed.data(), packed.size(), rowBytes, rows);
    if (rows.size() < rowBytes) {
        if (uint64_t(rowBytes) > uint64_t(packed.size()) * DEFLATE_MAX_EXPANSION)
            return noImage(r, "claims " + size + ", more than its " + std::to_string(packed.size()) +
                                  " bytes of image data can give");
        // A zero filter byte means unfiltered, so the missing rows come out as zero samples: black
        // in RGB and grey, transparent black in RGBA, entry 0 with a palette.
        rows.resize(rowBytes, 0);
    }
    // Swapping with an empty vector gives the memory back before the pixels are allocated; clear()
    // would keep the capacity.
    std::vector<uint8_t>().swap(packed);
    unfilter(rows.data(), stride, h, channels);

    auto* pixels = static_cast<uint8_t*>(std::malloc(outBytes));
    if (pixels == nullptr)
        return noImage(r, "claims " + size + ": no memory for them");
    // Reaches the record only in the RGB branch, as palette pixels always get 255.
    const uint8_t fill = alphaMode == 6 ? uint8_t(std::clamp(alpha, 0, 255)) : 255;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* s = rows.data() + y * (stride + 1) + 1;
        switch (layout) {
        case Layout::Rgba:
        case Layout::Grey:
            // For these two layouts the stride equals the row size of the record: 4 * w or w.
            std::memcpy(pixels + y * stride, s, stride);
            break;
        case Layout::Rgb: {
            uint8_t* o = pixels + y * w * 4;
            for (size_t x = 0; x < w; ++x) {
                o[x * 4] = s[x * 3];
                o[x * 4 + 1] = s[x * 3 + 1];
                o[x * 4 + 2] = s[x * 3 + 2];
                o[x * 4 + 3] = fill;
            }
            break;
        }
        case Layout::Palette: {
            uint8_t* o = pixels + y * w * 4;
            for (size_t x = 0; x < w; ++x) {
                const size_t i = s[x];
                // An index past the palette, or any index when there was no palette chunk, gives
                // opaque black.
                const uint8_t* e = i < paletteEntries ? palette + i * 3 : nullptr;
                o[x * 4] = e ? e[0] : 0;
                o[x * 4 + 1] = e ? e[1] : 0;
                o[x * 4 + 2] = e ? e[2] : 0;
                o[x * 4 + 3] = 255;
            }
            break;
        }
        }
    }
    // hasAlpha tells whether the file had an alpha channel, so an RGB image filled in mode 6 still
    // has 0.
    setRecord(r, pixels, int32_t(width), int32_t(height), layout == Layout::Rgba ? 1 : 0,
              layout == Layout::Grey ? 1 : 0);
    imageRefusalClear();
    return true;
}

}  // namespace

uint32_t imgPngChunkCrc(const uint8_t type[4], const uint8_t* data, size_t length)
{
    // Must come before crcUpdate(), which reads the table without checking it.
    std::call_once(crcTableOnce, buildCrcTable);
    uint32_t crc = crcUpdate(0xFFFFFFFFu, type, 4);
    if (length > 0)
        crc = crcUpdate(crc, data, length);
    return ~crc;
}

bool pngLoadFile(const char* path, ImageRecord* record, int32_t alphaMode, int32_t alpha)
{
    std::vector<uint8_t> bytes;
    // A file that cannot be read leaves the record untouched, while undecodable data replaces it
    // with a placeholder.
    if (!imageFileRead(path, bytes)) {
        imageRefuse("cannot be opened or read");
        return false;
    }
    return pngDecodeFileBytes(bytes.data(), bytes.size(), record, alphaMode, alpha);
}

bool pngDecodeFileBytes(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t alpha)
{
    return pngCodecDecodeBlock(data, length, Source::File, record, alphaMode, alpha);
}

// Here a side past PNG_MEMORY_MAX_SIDE is refused, and the header's checksum is not looked at.
bool pngDecodeMemory(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t alpha)
{
    return pngCodecDecodeBlock(data, length, Source::Memory, record, alphaMode, alpha);
}

void imgLoadPngFile(const char* path, ImageRecord* record, int32_t alphaMode)
{
    // The result is dropped, so callers of this form see a placeholder like any other picture.
    pngLoadFile(path, record, alphaMode, imageDefaultAlpha.load(std::memory_order_relaxed));
}

void imgDecodePng(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode)
{
    pngDecodeMemory(data, length, record, alphaMode, imageDefaultAlpha.load(std::memory_order_relaxed));
}

void imgDecodePngAlpha(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode, int32_t alpha)
{
    pngDecodeMemory(data, length, record, alphaMode, alpha);
}

void imgSavePng(const char* path, const ImageRecord& record, int32_t filter)
{
    // Alpha is asked about first, and the filter argument counts only when the image is written as
    // RGB.
    if (record.hasAlpha == 1)
        saveStream(path, record, PngKind::Rgba, 0);
    else if (record.isGrey == 1)
        saveStream(path, record, PngKind::Grey, 0);
    else
        saveStream(path, record, PngKind::Rgb, filter);
}

void imgSavePngRgb(const char* path, const ImageRecord& record, int32_t filter)
{
    // A record's alpha is dropped, and a grey record is spread over three equal samples.
    saveStream(path, record, PngKind::Rgb, filter);
}

void imgEncodePngRgbMemory(const ImageRecord& record, int32_t filter, uint8_t* out, size_t capacity, size_t* size)
{
    const std::vector<uint8_t> stream = encodeStream(record, PngKind::Rgb, filter);
    // Either the whole stream is copied or nothing is: when it does not fit, out stays as it was
    // and the size is 0.
    const bool fits = !stream.empty() && out != nullptr && stream.size() <= capacity;
    if (fits)
        std::memcpy(out, stream.data(), stream.size());
    *size = fits ? stream.size() : 0;
}

void imgEncodePngRgbaMemory(const ImageRecord& record, int32_t filter, uint8_t* out, size_t capacity, int32_t* size)
{
    const std::vector<uint8_t> stream = encodeStream(record, PngKind::Rgba, filter);
    // The size is returned as an int32_t, hence the additional limit.
    const bool fits = !stream.empty() && out != nullptr && stream.size() <= capacity && stream.size() <= size_t(INT32_MAX);
    if (fits)
        std::memcpy(out, stream.data(), stream.size());
    *size = fits ? int32_t(stream.size()) : 0;
}

size_t pngRgbaStreamBound(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || int64_t(width) * height > WRITER_MAX_PIXELS)
        return 0;
    // Must follow the sizing in encodeStream(): four bytes per pixel and one filter byte per row.
    // For 100 x 50 that is 401 * 50 = 20,050 bytes before the allowance for compression.
    const uLong filtered = uLong((size_t(width) * 4 + 1) * size_t(height));
    return PNG_STREAM_OVERHEAD + std::max(uLong(double(filtered) * 1.2), compressBound(filtered));
}
