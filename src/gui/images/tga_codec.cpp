/*
 * Reads TGA images into an ImageRecord and writes records as uncompressed true-colour TGA.
 * Decoding has two stages: parse checks the header and unpacks the pixels into a TgaImage, then
 * tgaCodecFillRecord turns them into the record's layout and releases the TgaImage. Between the
 * stages rows run bottom to top, and true-colour pixels and palette entries are already in RGB
 * order. The input bytes are borrowed only while parse runs. A failed decode leaves the record
 * empty and reports a reason through imageRefuse.
 */
#include "gui/images/tga_codec.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "gui/images/image_file.h"

namespace {

uint16_t readLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Nulling the pointer lets tgaRelease run repeatedly on one image, as it does when
// tgaCodecFillRecord and then the destructor call it.
void freeBlock(uint8_t*& p)
{
    std::free(p);
    p = nullptr;
}

// Run-length packets from `start` until `length` bytes are produced; false when a packet runs past
// the bytes held.
bool readRunLength(const TgaImage& image, size_t start)
{
    // parse has already limited the depth to 8, 24 or 32, so this is never 0 and image.length is a
    // whole number of pixels.
    const size_t pixelBytes = size_t(image.bitsPerPixel / 8);
    const uint8_t* in = image.fileBytes;
    const size_t size = image.fileSize;
    size_t at = start, out = 0;
    while (out < image.length) {
        if (at >= size)
            return false;
        const uint8_t header = in[at++];
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is
        // followed by 4 separate pixels.
        const size_t count = size_t(header & 0x7F) + 1;
        if (header & 0x80) {
            if (size - at < pixelBytes)
                return false;
            // A run longer than the room left is cut at the image's end; runs may cross from one
            // row into the next.
            for (size_t k = 0; k < count && out < image.length; ++k, out += pixelBytes)
                std::memcpy(image.data + out, in + at, pixelBytes);
            at += pixelBytes;
        } else {
            const size_t n = std::min<size_t>(count * pixelBytes, image.length - out);
            // Comparing with size - at can't wrap, because at never passes size.
            if (size - at < n)
                return false;
            std::memcpy(image.data + out, in + at, n);
            at += n;
            out += n;
        }
    }
    return true;
}

// Checks everything it can before allocating. A failure after that leaves data or palette
// allocated, for tgaRelease to free.
int32_t parse(TgaImage& image)
{
    const int32_t header = tgaReadHeader(image);
    if (header != TGA_OK)
        return header;
    const uint8_t* h = image.fileBytes;
    const size_t idLength = h[0];
    const uint8_t mapType = h[1];
    const int32_t depth = image.bitsPerPixel;
    const uint8_t type = image.imageType;
    const bool rle = type == 9 || type == 10;
    const bool mapped = type == 1 || type == 9;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10)
        return TGA_UNSUPPORTED;
    // 15- and 16-bit pixels and 8-bit true colour have no conversion.
    if ((depth != 8 && depth != 24 && depth != 32) || (depth == 8 && (type == 2 || type == 10)))
        return TGA_UNSUPPORTED;
    if (mapType != (mapped ? 1 : 0))
        return TGA_BAD_FORMAT;
    // The id bytes come right after the header, then the palette if there is one, then the pixels.
    const size_t paletteAt = TGA_HEADER_SIZE + idLength;
    const size_t start = paletteAt + (mapped ? TGA_PALETTE_SIZE : 0);
    // Must come before the subtraction below, which would wrap to a huge size for a short file.
    if (image.fileSize < start)
        return TGA_BAD_FORMAT;
    const size_t available = image.fileSize - start;
    // A packet yields at most 128 pixels from 1 + pixel bytes, so a shorter block cannot fill the image.
    if (rle ? uint64_t(image.length) > uint64_t(available) * 128 : image.length > available)
        return TGA_BAD_FORMAT;

    image.data = static_cast<uint8_t*>(std::malloc(image.length));
    if (image.data == nullptr)
        return TGA_OUT_OF_MEMORY;
    if (rle) {
        if (!readRunLength(image, start))
            return TGA_BAD_FORMAT;
    } else {
        std::memcpy(image.data, image.fileBytes + start, image.length);
    }
    if (mapped) {
        image.palette = static_cast<uint8_t*>(std::malloc(TGA_PALETTE_SIZE));
        if (image.palette == nullptr)
            return TGA_OUT_OF_MEMORY;
        std::memcpy(image.palette, image.fileBytes + paletteAt, TGA_PALETTE_SIZE);
        // Palette entries are stored blue first; swapping the outer bytes gives RGB.
        for (size_t i = 0; i < TGA_PALETTE_SIZE; i += 3)
            std::swap(image.palette[i], image.palette[i + 2]);
    }
    const size_t pixelBytes = size_t(depth / 8);
    if (type == 2 || type == 10) {
        uint8_t* data = image.data;
        const size_t length = image.length;
        // Pixels here have 3 or 4 bytes, since 8-bit true colour was refused above, so i + 2 stays
        // inside the block.
        for (size_t i = 0; i < length; i += pixelBytes)
            std::swap(data[i], data[i + 2]);
    }
    // This bit marks rows stored top to bottom. They are reversed so that tgaCodecFillRecord can
    // assume one order; with 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    if (h[17] & 0x20) {
        const size_t rowBytes = size_t(image.width) * pixelBytes;
        std::vector<uint8_t> row(rowBytes);
        for (size_t top = 0, bottom = size_t(image.height) - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = image.data + top * rowBytes;
            uint8_t* b = image.data + bottom * rowBytes;
            std::memcpy(row.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, row.data(), rowBytes);
        }
    }
    return TGA_OK;
}

// Drops the old pixel pointer without freeing it, so a caller that still owns those pixels must
// free them before decoding into the record again.
void clearRecord(ImageRecord* r)
{
    r->pixels = nullptr;
    r->width = r->height = 0;
    r->hasAlpha = r->isGrey = 0;
}

const char* refusalOf(int32_t result)
{
    switch (result) {
    case TGA_NO_FILE: return "cannot be opened or read";
    case TGA_OUT_OF_MEMORY: return "needs more memory than there is for its pixels";
    case TGA_UNSUPPORTED: return "is a kind of TGA image that is not read (15- or 16-bit pixels, 8-bit true colour or another image type)";
    default: return "is damaged or cut short";
    }
}

// Bottom-to-top rows of the loaded image into top-to-bottom pixels of the record.
int32_t tgaCodecFillRecord(TgaImage& image, int32_t result, ImageRecord* r)
{
    // The record was emptied before loading and stays so on both failure paths.
    if (result != TGA_OK) {
        imageRefuse(refusalOf(result));
        tgaRelease(image);
        return result;
    }
    const size_t w = size_t(image.width), h = size_t(image.height);
    const size_t pixelBytes = size_t(image.bitsPerPixel / 8);
    const bool grey = image.bitsPerPixel == 8 && image.imageType == 3;
    // Grey pixels take one byte each, all others four, so readers of the record must check isGrey
    // before indexing.
    auto* pixels = static_cast<uint8_t*>(std::malloc(grey ? w * h : w * h * 4));
    if (pixels == nullptr) {
        imageRefuse(refusalOf(TGA_OUT_OF_MEMORY));
        tgaRelease(image);
        return TGA_OUT_OF_MEMORY;
    }
    for (size_t y = 0; y < h; ++y) {
        // Reverses the row order: with h = 3, output row 0 comes from stored row 2.
        const uint8_t* s = image.data + (h - 1 - y) * w * pixelBytes;
        if (grey) {
            std::memcpy(pixels + y * w, s, w);
            continue;
        }
        uint8_t* o = pixels + y * w * 4;
        for (size_t x = 0; x < w; ++x, o += 4, s += pixelBytes) {
            // One-byte pixels that aren't grey are palette indexes, and parse has loaded a palette
            // for them.
            if (pixelBytes == 1) {
                const uint8_t* e = image.palette + size_t(s[0]) * 3;
                o[0] = e[0], o[1] = e[1], o[2] = e[2], o[3] = 255;
            } else {
                o[0] = s[0], o[1] = s[1], o[2] = s[2];
                o[3] = pixelBytes == 4 ? s[3] : 255;
            }
        }
    }
    // Ownership of the malloc'd block passes to the record here.
    r->pixels = pixels;
    r->width = int32_t(w);
    r->height = int32_t(h);
    r->hasAlpha = image.bitsPerPixel == 32 ? 1 : 0;
    r->isGrey = grey ? 1 : 0;
    tgaRelease(image);
    imageRefusalClear();
    return TGA_OK;
}

}  // namespace

TgaImage::~TgaImage() { tgaRelease(*this); }

// Frees the two blocks the image owns and only forgets fileBytes, which belongs to the caller.
// Width, height and the other header values stay.
void tgaRelease(TgaImage& image)
{
    freeBlock(image.data);
    freeBlock(image.palette);
    image.fileBytes = nullptr;
    image.fileSize = 0;
}

int32_t tgaReadHeader(TgaImage& image)
{
    if (image.fileBytes == nullptr || image.fileSize == 0)
        return TGA_NO_FILE;
    if (image.fileSize < TGA_HEADER_SIZE)
        return TGA_BAD_FORMAT;
    const uint8_t* h = image.fileBytes;
    if (h[1] > 1)
        return TGA_UNSUPPORTED;
    image.imageType = h[2];
    if (int8_t(h[2]) > 11)
        return TGA_UNSUPPORTED;
    // Requires a palette of 256 three-byte entries starting at index 0, so every possible pixel
    // byte has an entry.
    if (h[1] == 1 && (readLe16(h + 3) != 0 || readLe16(h + 5) != 256 || h[7] != 24))
        return TGA_UNSUPPORTED;
    image.width = int16_t(readLe16(h + 12) - readLe16(h + 8));
    image.height = int16_t(readLe16(h + 14) - readLe16(h + 10));
    // The 16-bit casts turn 32768 and above negative: 40000 arrives as -25536 and is refused here.
    if (image.width < 1 || image.height < 1)
        return TGA_BAD_FORMAT;
    image.bitsPerPixel = h[16];
    if (h[17] > 32)
        return TGA_UNSUPPORTED;
    // Computed in 64 bits so that the limits below are tested on the true product, before it is
    // narrowed to 32 bits.
    const int64_t pixels = int64_t(image.width) * image.height;
    const int64_t length = int64_t(image.bitsPerPixel / 8) * pixels;
    if (image.height > TGA_MAX_ROWS || pixels > TGA_MAX_PIXELS || length > int64_t(UINT32_MAX))
        return TGA_BAD_FORMAT;
    image.length = uint32_t(length);
    return TGA_OK;
}

int32_t tgaLoadMemory(TgaImage& image, const uint8_t* bytes, size_t length)
{
    tgaRelease(image);
    if (bytes == nullptr || length == 0)
        return TGA_NO_FILE;
    image.fileBytes = bytes;
    image.fileSize = length;
    const int32_t result = parse(image);
    // The pointer is cleared whatever the result, as the bytes may be gone once the caller
    // returns; tgaLoadFile's buffer is.
    image.fileBytes = nullptr;
    image.fileSize = 0;
    return result;
}

int32_t tgaLoadFile(TgaImage& image, const char* path)
{
    std::vector<uint8_t> bytes;
    if (!imageFileRead(path, bytes)) {
        tgaRelease(image);
        return TGA_NO_FILE;
    }
    return tgaLoadMemory(image, bytes.data(), bytes.size());
}

int32_t tgaDecodeFile(const char* path, ImageRecord* record)
{
    clearRecord(record);
    TgaImage image;
    const int32_t result = tgaLoadFile(image, path);
    return tgaCodecFillRecord(image, result, record);
}

int32_t tgaDecodeMemory(const uint8_t* bytes, size_t length, ImageRecord* record)
{
    clearRecord(record);
    TgaImage image;
    const int32_t result = tgaLoadMemory(image, bytes, length);
    return tgaCodecFillRecord(image, result, record);
}

// The third argument has no effect; alpha comes from the file's pixel depth alone.
void imgLoadTgaFile(const char* path, ImageRecord* record, int32_t) { tgaDecodeFile(path, record); }

void imgDecodeTgaMemory(const uint8_t* bytes, size_t length, ImageRecord* record, int32_t)
{
    tgaDecodeMemory(bytes, length, record);
}

void imgSaveTga(const char* path, const ImageRecord& record)
{
    const int32_t w = record.width, h = record.height;
    // Larger sides would not fit the signed 16-bit values that tgaReadHeader takes them as.
    if (record.pixels == nullptr || w < 1 || h < 1 || w > INT16_MAX || h > INT16_MAX)
        return;
    const bool alpha = record.hasAlpha == 1;
    const size_t pixelBytes = alpha ? 4 : 3;
    // Header bytes not set below stay 0: no id, no palette, origin 0 and rows from the bottom up.
    std::vector<uint8_t> file(TGA_HEADER_SIZE + size_t(w) * size_t(h) * pixelBytes, 0);
    file[2] = 2;
    // Low byte first: a width of 320 is written as 64, 1.
    file[12] = uint8_t(w), file[13] = uint8_t(w >> 8);
    file[14] = uint8_t(h), file[15] = uint8_t(h >> 8);
    file[16] = alpha ? 32 : 24;
    uint8_t* o = file.data() + TGA_HEADER_SIZE;
    // Starts with the last row, to match the bottom-up order the header declares.
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x, o += pixelBytes) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Grey is widened to three equal colour bytes, so reading the file back gives a colour
            // record, not a grey one.
            if (record.isGrey) {
                o[0] = o[1] = o[2] = record.pixels[i];
                if (alpha)
                    o[3] = 255;
                continue;
            }
            const uint8_t* p = record.pixels + i * 4;
            o[0] = p[2], o[1] = p[1], o[2] = p[0];
            if (alpha)
                o[3] = p[3];
        }
    }
    imageFileWrite(path, file.data(), file.size());
}
