/*
 * Decodes JPEG 2000 data into image records and encodes records as JP2, with OpenJPEG working on
 * memory through callback streams. The readers end in decode(), which finds where the data starts,
 * parses the SIZ segment itself, refuses sizes that cost too much, and lets the library read the
 * header and decode; j2kCodecFillRecord() then copies the planes into a malloc'd block. The writer
 * runs from imgToJ2kImage() through j2kEncode() into a growing vector, which the block writer
 * frames with its length. A cursor struct given to each stream as user data carries the position
 * between callbacks. Where decode() turns an input down it says why through imageRefuse(), and a
 * finished picture clears that message.
 */
#include "gui/images/j2k_codec.h"

#include <openjpeg.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/memory_budget.h"
#include "gui/images/image_file.h"

namespace {

// ---- Library streams over our own bytes -----------------------------------------------------------

// The decoder's input: every read, skip and seek stays inside [data, data + size).
struct J2kCodecReadCursor {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Hands over what is left, up to count, and returns OPJ_SIZE_T(-1) at the end, the value OpenJPEG
// takes as end of stream. With 10 bytes left, a request for 65536 returns 10 and the next one
// returns -1.
OPJ_SIZE_T readBytes(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* c = static_cast<J2kCodecReadCursor*>(user);
    if (c->pos >= c->size)
        return OPJ_SIZE_T(-1);
    // The test above guarantees pos < size, so the subtraction cannot wrap, and comparing with the
    // remainder avoids forming pos + count.
    const size_t n = count < c->size - c->pos ? count : c->size - c->pos;
    std::memcpy(buffer, c->data + c->pos, n);
    c->pos += n;
    return n;
}

// A backward skip past the start is refused and leaves the cursor where it was; a forward skip
// past the end parks it at the end, so the next read reports the end of the stream.
OPJ_OFF_T skipRead(OPJ_OFF_T count, void* user)
{
    auto* c = static_cast<J2kCodecReadCursor*>(user);
    if (count < 0) {
        const uint64_t back = 0 - uint64_t(count);  // no overflow for the most negative count
        if (back > c->pos)
            return -1;
        c->pos -= size_t(back);
        return count;
    }
    // With size 100 and pos 90, a skip of 10 lands on 100 and returns 10, while a skip of 20 also
    // lands on 100 but returns -1.
    if (size_t(count) > c->size - c->pos) {
        c->pos = c->size;
        return -1;
    }
    c->pos += size_t(count);
    return count;
}

OPJ_BOOL seekRead(OPJ_OFF_T to, void* user)
{
    auto* c = static_cast<J2kCodecReadCursor*>(user);
    // A seek to exactly size is accepted; the read that follows then reports the end. This keeps
    // pos <= size, which the subtractions in the other two callbacks rely on.
    if (to < 0 || uint64_t(to) > c->size)
        return OPJ_FALSE;
    c->pos = size_t(to);
    return OPJ_TRUE;
}

// The encoder's output: a buffer that grows as the library writes (it seeks back to fill box lengths).
struct WriteCursor {
    // Borrowed: this is the vector the caller of j2kEncode() passed in, and it must outlive the
    // stream.
    std::vector<uint8_t>* bytes;
    // Where the next write goes; it lies before the end of the vector after a seek back.
    size_t pos;
};

// Overwrites in place and grows the vector only when the write passes its end. With 100 bytes held
// and pos 40, writing 4 bytes replaces bytes 40..43 and leaves the size at 100, so a length filled
// in late disturbs nothing after it.
OPJ_SIZE_T writeBytes(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* c = static_cast<WriteCursor*>(user);
    if (c->pos + count > c->bytes->size())
        c->bytes->resize(c->pos + count);
    std::memcpy(c->bytes->data() + c->pos, buffer, count);
    c->pos += count;
    return count;
}

OPJ_OFF_T skipWrite(OPJ_OFF_T count, void* user)
{
    auto* c = static_cast<WriteCursor*>(user);
    // The unsigned negation gives the magnitude of the step back, even for the most negative
    // count; a step past the start is refused before pos changes.
    if (count < 0 && 0 - uint64_t(count) > c->pos)
        return -1;
    c->pos = size_t(OPJ_OFF_T(c->pos) + count);
    // Skipping past the end fills the gap with zero bytes, so the vector reaches at least to pos
    // after every callback.
    if (c->pos > c->bytes->size())
        c->bytes->resize(c->pos);
    return count;
}

// Unlike seekRead(), a target past the end is accepted: the vector grows with zeros up to it.
OPJ_BOOL seekWrite(OPJ_OFF_T to, void* user)
{
    auto* c = static_cast<WriteCursor*>(user);
    if (to < 0)
        return OPJ_FALSE;
    c->pos = size_t(to);
    if (c->pos > c->bytes->size())
        c->bytes->resize(c->pos);
    return OPJ_TRUE;
}

// Decoders report nothing: the library's messages go nowhere.
void quiet(const char*, void*) {}

// Both callers do this right after creating the codec and before its setup, so that messages from
// the setup are dropped too.
void silence(opj_codec_t* codec)
{
    opj_set_info_handler(codec, quiet, nullptr);
    opj_set_warning_handler(codec, quiet, nullptr);
    opj_set_error_handler(codec, quiet, nullptr);
}

// Buffer size given to opj_stream_create() for reading and for writing.
constexpr size_t STREAM_CHUNK = 65536;
// The least a tile takes in a codestream: its SOT segment (12 bytes) and SOD marker (2).
constexpr uint64_t J2K_TILE_PART_BYTES = 14;
// What the library holds from its main header on for each tile (its coding record, about 9.7 KB) and
// for each component of a tile (about 1 KB), measured with 65,535 tiles of 1 x 1 pixel.
constexpr uint64_t J2K_TILE_BYTES = 10240;
// Both constants lie above the measured figures, so the estimate in decode() errs towards
// refusing.
constexpr uint64_t J2K_TILE_COMPONENT_BYTES = 1152;

// ---- Decoding -------------------------------------------------------------------------------------

// Where the decodable data starts and in which form: a JP2 file from byte 0 when bytes 4..7 are the
// signature box's type, else a codestream from its first SOC + SIZ markers.
bool locate(const uint8_t* data, size_t length, OPJ_CODEC_FORMAT* format, size_t* start)
{
    if (data == nullptr)
        return false;
    // Eight bytes are needed before the type at 4..7 can be compared. On a match both outputs are
    // set; when nothing is found they keep the caller's values.
    if (length >= 8 && std::memcmp(data + 4, "jP  ", 4) == 0) {
        *format = OPJ_CODEC_JP2;
        *start = 0;
        return true;
    }
    static const uint8_t marker[4] = {0xFF, 0x4F, 0xFF, 0x51};
    // The first match at any byte offset counts, so a codestream behind other leading bytes is
    // still found. Input shorter than 4 bytes does not enter the loop.
    for (size_t i = 0; i + 4 <= length; ++i)
        if (std::memcmp(data + i, marker, 4) == 0) {
            *format = OPJ_CODEC_J2K;
            *start = i;
            return true;
        }
    return false;
}

// The upper bytes are widened to unsigned before the shift, so a first byte of 0x80 or more does
// not overflow a signed int. Bytes 00 00 01 02 give 258.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// What a codestream's SIZ segment declares. The library allocates for every tile and component it
// names as it reads the main header, before any of their data: they are read here first.
struct SizDeclared {
    // The image area with its offset taken off, not the raw extent of the reference grid.
    uint32_t width = 0, height = 0;
    // 64 bits wide because it is the product of two counts that may each need 32.
    uint64_t tiles = 0;
    uint32_t components = 0;
    size_t bytes = 0;  // of the codestream from its SOC on
};

// The codestream a JP2 file carries: the first "jp2c" box's contents, as the library takes it.
bool jp2Codestream(const uint8_t* data, size_t length, const uint8_t** start, size_t* size)
{
    size_t at = 0;
    // at stays <= length, since each box is checked against what is left before it is stepped
    // over; the subtraction therefore cannot wrap.
    while (length - at >= 8) {
        uint64_t box = be32(data + at);
        size_t head = 8;
        // A length of 1 means the real one follows the type as 64 bits, which makes the header 16
        // bytes long; a length of 0 means the box runs to the end of the data.
        if (box == 1) {
            if (length - at < 16)
                return false;
            box = uint64_t(be32(data + at + 8)) << 32 | be32(data + at + 12);
            head = 16;
        } else if (box == 0) {
            box = length - at;
        }
        // A box shorter than its own header would make the walk stand still or land inside that
        // header. With this test each step moves at least 8 bytes, so the loop ends.
        if (box < head || box > length - at)
            return false;
        if (std::memcmp(data + at + 4, "jp2c", 4) == 0) {
            *start = data + at + head;
            *size = size_t(box) - head;
            return true;
        }
        // Only top-level boxes are visited: the contents of the others are stepped over unread.
        at += size_t(box);
    }
    return false;
}

// Reads just the fixed part of the segment, 42 bytes: eight big-endian fields in bytes 8..39 and
// the component count in bytes 40 and 41. out is written only on success.
bool readSiz(const uint8_t* c, size_t n, SizDeclared* out)
{
    // SOC, SIZ, Lsiz, Rsiz, then ten 32-bit fields and Csiz.
    if (n < 42 || c[0] != 0xFF || c[1] != 0x4F || c[2] != 0xFF || c[3] != 0x51)
        return false;
    const uint32_t xsiz = be32(c + 8), ysiz = be32(c + 12), xo = be32(c + 16), yo = be32(c + 20);
    const uint32_t xt = be32(c + 24), yt = be32(c + 28), xto = be32(c + 32), yto = be32(c + 36);
    // These tests keep the subtractions below from wrapping and the divisions from dividing by
    // zero, and they guarantee an image of at least 1 x 1 and at least one tile.
    if (xsiz <= xo || ysiz <= yo || xt == 0 || yt == 0 || xsiz <= xto || ysiz <= yto)
        return false;
    out->width = xsiz - xo;
    out->height = ysiz - yo;
    // Columns times rows of tiles, each rounded up, in 64 bits so that adding xt - 1 cannot wrap.
    // A grid 1000 wide with tile origin 0 and tiles 256 wide gives (1000 + 255) / 256 = 4 columns.
    out->tiles = ((uint64_t(xsiz - xto) + xt - 1) / xt) * ((uint64_t(ysiz - yto) + yt - 1) / yt);
    out->components = uint32_t(c[40]) << 8 | c[41];
    out->bytes = n;
    return true;
}

// The components make one 8-bit picture of the image's size (1, 3 or 4 of them).
bool componentsUsable(const opj_image_t* image, uint32_t width, uint32_t height, bool decoded)
{
    // decode() asks this twice: after the header with decoded false, when there are no planes to
    // look at, and through j2kCodecFillRecord() with decoded true.
    if (image->numcomps != 1 && image->numcomps != 3 && image->numcomps != 4)
        return false;
    for (uint32_t i = 0; i < image->numcomps; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        if (c.dx != 1 || c.dy != 1 || c.prec > 8 || c.prec == 0)
            return false;
        // The conversion loops index every plane up to width * height, so a plane of another size,
        // or one without data, has to be turned away here.
        if (decoded && (c.w != width || c.h != height || c.data == nullptr))
            return false;
    }
    return true;
}

// How convertRgb() fills the fourth byte of a pixel; images with one or four components do not use
// it.
struct AlphaRule {
    int32_t mode;
    int32_t fixed;  // 0..255, or -1 to follow the mode
};

// RGBA of a three-component image with the alpha the rule gives.
void convertRgb(const opj_image_t* image, size_t count, AlphaRule rule, uint8_t* out)
{
    const OPJ_INT32* r = image->comps[0].data;
    const OPJ_INT32* g = image->comps[1].data;
    const OPJ_INT32* b = image->comps[2].data;
    uint8_t alpha = 255;  // modes that keep the previous pixel's alpha start the first pixel at 255
    for (size_t i = 0; i < count; ++i) {
        // The library keeps each sample in 32 bits; the low byte is taken.
        const uint8_t rv = uint8_t(r[i]), gv = uint8_t(g[i]), bv = uint8_t(b[i]);
        if (rule.fixed >= 0) {
            alpha = uint8_t(rule.fixed);
        } else {
            switch (rule.mode) {
            case 0:
            case 6: alpha = 255; break;
            // The sum is formed as unsigned int and so does not wrap at 256: 3 + 3 + 3 = 9 gives
            // alpha 0, 4 + 3 + 3 = 10 gives 255.
            case 1: alpha = unsigned(rv) + gv + bv < 10 ? 0 : 255; break;
            case 3: alpha = 128; break;
            case 4: alpha = 70; break;
            case 5: alpha = 150; break;
            case 7: alpha = (rv | gv | bv) == 0 ? 0 : 255; break;
            // alpha is left as it was. As the mode holds for the whole image, such an image ends
            // up with 255 throughout.
            default: break;
            }
        }
        uint8_t* p = out + i * 4;
        p[0] = rv;
        p[1] = gv;
        p[2] = bv;
        p[3] = alpha;
    }
}

// Sets the size before anything can fail, so a record whose planes are unusable or whose block
// cannot be allocated keeps its size with null pixels. decode() tells success from failure by that
// pointer.
void j2kCodecFillRecord(const opj_image_t* image, uint32_t width, uint32_t height, AlphaRule rule, ImageRecord* record)
{
    record->width = int32_t(width);
    record->height = int32_t(height);
    if (!componentsUsable(image, width, height, true))
        return;
    // The caller has limited width * height to 2^28, so four bytes per pixel stay within about
    // 2^30.
    const size_t count = size_t(width) * height;
    const uint32_t comps = image->numcomps;
    auto* pixels = static_cast<uint8_t*>(std::malloc(count * (comps == 1 ? 1 : 4) + 1));
    if (pixels == nullptr)
        return;
    if (comps == 1) {
        const OPJ_INT32* v = image->comps[0].data;
        for (size_t i = 0; i < count; ++i)
            pixels[i] = uint8_t(v[i]);
        record->isGrey = 1;
    } else if (comps == 3) {
        // hasAlpha stays 0 on this path, although byte 3 of every pixel holds the alpha the rule
        // gave.
        convertRgb(image, count, rule, pixels);
    } else {
        // The planes are interleaved in their own order, the fourth as alpha.
        for (size_t i = 0; i < count; ++i)
            for (uint32_t k = 0; k < 4; ++k)
                pixels[i * 4 + k] = uint8_t(image->comps[k].data[i]);
        record->hasAlpha = 1;
    }
    // The malloc'd block passes to the record here, once it is completely filled.
    record->pixels = pixels;
}

// The old pixels pointer is overwritten, so a caller that owns that block must deal with it before
// the call.
void decode(const uint8_t* data, size_t length, ImageRecord* record, AlphaRule rule, const char* inputName)
{
    record->pixels = nullptr;
    record->width = record->height = 0;
    record->hasAlpha = record->isGrey = 0;
    OPJ_CODEC_FORMAT format = OPJ_CODEC_JP2;
    size_t start = 0;
    if (!locate(data, length, &format, &start)) {
        imageRefuse("is neither a JP2 file nor a JPEG 2000 codestream");
        return;
    }

    // The declared tiles and components are checked before the library reads the header: every tile
    // has at least one tile-part (a 12-byte SOT and a 2-byte SOD), and what the decode holds per tile,
    // component and pixel must fit the memory budget.
    const uint8_t* codestream = data + start;
    size_t codestreamBytes = length - start;
    SizDeclared siz;
    // A raw codestream keeps the bounds set above; for a JP2 file they are narrowed to the
    // contents of its codestream box, because readSiz() expects the SOC marker at byte 0.
    if (format == OPJ_CODEC_JP2 && !jp2Codestream(data, length, &codestream, &codestreamBytes)) {
        imageRefuse("is a JP2 file without a codestream box");
        return;
    }
    if (!readSiz(codestream, codestreamBytes, &siz)) {
        imageRefuse("has no usable SIZ segment at the start of its codestream");
        return;
    }
    const std::string size = std::to_string(siz.width) + " x " + std::to_string(siz.height) + " pixels";
    // The rows are tested first, which holds the height to 2^14 and keeps the 64-bit product from
    // overflowing.
    if (siz.height > uint32_t(J2K_MAX_ROWS) || int64_t(siz.width) * siz.height > J2K_MAX_PIXELS) {
        imageRefuse("claims " + size + " (an image has at most 16,384 rows and 2^28 pixels)");
        return;
    }
    if (siz.components != 1 && siz.components != 3 && siz.components != 4) {
        // The size has passed the limits above, so both sides fit int32_t.
        record->width = int32_t(siz.width);
        record->height = int32_t(siz.height);
        imageRefuse("has " + std::to_string(siz.components) + " components (1, 3 or 4 are read)");
        return;
    }
    if (siz.tiles * J2K_TILE_PART_BYTES > siz.bytes) {
        imageRefuse("declares " + std::to_string(siz.tiles) + " tiles, more than its " + std::to_string(siz.bytes) +
                    " bytes of codestream can hold");
        return;
    }
    const uint64_t pixels = uint64_t(siz.width) * siz.height;
    // Counts eight bytes per sample of each component and four per pixel on top of the tile
    // records. One tile of 1024 x 1024 with 3 components needs 10,240 + 3 * 1,152 + 25,165,824 +
    // 4,194,304 = 29,373,824 bytes.
    const uint64_t need = siz.tiles * (J2K_TILE_BYTES + siz.components * J2K_TILE_COMPONENT_BYTES) +
                          pixels * siz.components * 8 + pixels * 4;
    if (!memoryBudgetHolds(need)) {
        imageRefuse("claims " + size + " in " + std::to_string(siz.tiles) + " tiles: it " + imageBudgetRefusal(need));
        return;
    }

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // The default parameters are zero-filled, so the last byte, which the copy leaves alone, ends
    // a name that had to be cut. The name is only a label, as the data comes through the stream.
    std::strncpy(parameters.infile, inputName, sizeof parameters.infile - 1);
    opj_codec_t* codec = opj_create_decompress(format);
    if (codec == nullptr)
        return;
    silence(codec);
    // For a JP2 file the library gets everything from byte 0, boxes included, and not just the
    // codestream measured above.
    J2kCodecReadCursor cursor{data + start, length - start, 0};
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    if (opj_setup_decoder(codec, &parameters) && (stream = opj_stream_create(STREAM_CHUNK, OPJ_TRUE)) != nullptr) {
        // The null free function leaves the cursor, a local of this function, out of the stream's
        // ownership.
        opj_stream_set_user_data(stream, &cursor, nullptr);
        // OpenJPEG tells from this length how many bytes are left, and checks lengths in the
        // codestream against it.
        opj_stream_set_user_data_length(stream, cursor.size);
        opj_stream_set_read_function(stream, readBytes);
        opj_stream_set_skip_function(stream, skipRead);
        opj_stream_set_seek_function(stream, seekRead);
        if (opj_read_header(stream, codec, &image) && image != nullptr && image->x1 > image->x0 &&
            image->y1 > image->y0) {
            // The size is taken again from the library's own reading of the header, because the
            // planes it allocates follow that one and not siz.
            const uint32_t width = image->x1 - image->x0;
            const uint32_t height = image->y1 - image->y0;
            // The header's size is checked before the library allocates for it.
            if (height <= uint32_t(J2K_MAX_ROWS) && int64_t(width) * height <= J2K_MAX_PIXELS) {
                if (!componentsUsable(image, width, height, false)) {
                    record->width = int32_t(width);
                    record->height = int32_t(height);
                    imageRefuse("has components that are subsampled or deeper than 8 bits");
                } else if (opj_decode(codec, stream, image) && opj_end_decompress(codec, stream)) {
                    // Reached only when opj_end_decompress() has succeeded as well. The planes
                    // belong to image, so they are copied before it is destroyed below.
                    j2kCodecFillRecord(image, width, height, rule, record);
                    if (record->pixels != nullptr)
                        imageRefusalClear();
                    else
                        imageRefuse("decodes to components that do not make one picture");
                } else {
                    imageRefuse("cannot be decoded");
                }
            } else {
                imageRefuse("claims " + size + " (an image has at most 16,384 rows and 2^28 pixels)");
            }
        } else {
            imageRefuse("has a main header that cannot be read");
        }
    }
    // No path returns between the creation of the codec and this point, so the library objects are
    // released in one place; stream and image may still be null.
    if (stream != nullptr)
        opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    if (image != nullptr)
        opj_image_destroy(image);
}

}  // namespace

// ---- Readers ----------------------------------------------------------------------------------------

void imgLoadJ2kFile(const char* path, ImageRecord* record, int32_t alphaMode)
{
    std::vector<uint8_t> bytes;
    // A failed read does not reach decode(), which clears the record, so the record is reset here.
    if (!imageFileRead(path, bytes)) {
        *record = ImageRecord{};
        imageRefuse("cannot be opened or read");
        return;
    }
    // The -1 leaves the alpha to the mode.
    decode(bytes.data(), bytes.size(), record, AlphaRule{alphaMode, -1}, path);
}

void imgDecodeJ2kMemory(const uint8_t* data, size_t length, ImageRecord* record, int32_t alphaMode)
{
    decode(data, length, record, AlphaRule{alphaMode, -1}, "JPEG2014");
}

// The mask keeps the value in 0..255, so it cannot become the -1 that would hand the choice to the
// mode: 256 turns into 0, and -1 into 255.
void imgDecodeJ2kMemoryFixedAlpha(const uint8_t* data, size_t length, ImageRecord* record, int32_t,
                                  int32_t fixedAlpha)
{
    decode(data, length, record, AlphaRule{0, fixedAlpha & 0xFF}, "JPEG2014");
}

// The result is 0 on every path, so a caller has to look at the record's pixels to learn whether a
// picture came out.
int32_t imgDecodeJ2kBlock(const uint8_t* block, size_t available, ImageRecord* record, int32_t alphaMode)
{
    *record = ImageRecord{};
    if (block == nullptr || available < 4)
        return 0;
    const int32_t length = int32_t(uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 |
                                   uint32_t(block[3]) << 24);
    // available is at least 4 here, so the subtraction cannot wrap. With 12 bytes available a
    // length of 8 is accepted and 9 is refused; a stored length with its top bit set is negative
    // and is refused too.
    if (length < 0 || size_t(length) > available - 4)
        return 0;
    // The data is decoded from a copy of its own, as frame video hands over blocks it may reuse.
    std::vector<uint8_t> copy(block + 4, block + 4 + length);
    imgDecodeJ2kMemory(copy.data(), copy.size(), record, alphaMode);
    return 0;
}

// ---- Writer -----------------------------------------------------------------------------------------

opj_image* imgToJ2kImage(const ImageRecord& record, opj_cparameters* parameters)
{
    if (record.pixels == nullptr || record.width <= 0 || record.height <= 0 ||
        int64_t(record.width) * record.height > J2K_MAX_PIXELS)
        return nullptr;
    // Grey takes precedence over hasAlpha, since a grey record holds one byte per pixel.
    const uint32_t comps = record.isGrey ? 1 : record.hasAlpha ? 4 : 3;
    opj_image_cmptparm_t parts[4];
    std::memset(parts, 0, sizeof parts);
    for (uint32_t k = 0; k < comps; ++k) {
        // Subsampling and offsets come from the parameters; the defaults that j2kEncode() passes
        // are 1 and 0.
        parts[k].dx = uint32_t(parameters->subsampling_dx);
        parts[k].dy = uint32_t(parameters->subsampling_dy);
        parts[k].w = uint32_t(record.width);
        parts[k].h = uint32_t(record.height);
        parts[k].x0 = uint32_t(parameters->image_offset_x0);
        parts[k].y0 = uint32_t(parameters->image_offset_y0);
        parts[k].prec = 8;
        parts[k].sgnd = 0;
    }
    // The new image belongs to the caller, who releases it with opj_image_destroy().
    opj_image_t* image = opj_image_create(comps, parts, comps == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (image == nullptr)
        return nullptr;
    image->x0 = uint32_t(parameters->image_offset_x0);
    image->y0 = uint32_t(parameters->image_offset_y0);
    image->x1 = image->x0 + uint32_t(record.width);
    image->y1 = image->y0 + uint32_t(record.height);
    const size_t count = size_t(record.width) * size_t(record.height);
    if (comps == 1) {
        for (size_t i = 0; i < count; ++i)
            image->comps[0].data[i] = record.pixels[i];
    } else {
        // Pixels of a record that is not grey lie four bytes apart even when three components are
        // written; the fourth byte is then passed over.
        for (size_t i = 0; i < count; ++i)
            for (uint32_t k = 0; k < comps; ++k)
                image->comps[k].data[i] = record.pixels[i * 4 + k];
    }
    return image;
}

bool j2kEncode(const ImageRecord& record, int32_t quality, std::vector<uint8_t>& out)
{
    out.clear();
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // cp_comment points into this string, which therefore has to live until opj_setup_encoder()
    // has read it.
    std::string comment = std::string("OpenJPEG version ") + opj_version();
    parameters.cp_comment = comment.data();
    std::strncpy(parameters.outfile, "JPEG2014", sizeof parameters.outfile - 1);
    opj_image_t* image = imgToJ2kImage(record, &parameters);
    if (image == nullptr)
        return false;
    parameters.tcp_numlayers = 1;
    // A quality below 1 would divide by zero: it is taken as 1.
    parameters.tcp_rates[0] = 100.0f / float(quality < 1 ? 1 : quality);
    // Selects allocation by rate, the mode that works from tcp_rates.
    parameters.cp_disto_alloc = 1;
    // The loop below lowers this until the shorter side keeps at least one pixel at the lowest
    // level. For 20 x 300, 20 >> 5 is 0 and 20 >> 4 is 1, so five levels remain.
    parameters.numresolution = 6;
    // Images too small for six resolution levels are refused by the library: they get as many as fit.
    while (parameters.numresolution > 1 &&
           ((uint32_t(record.width) >> (parameters.numresolution - 1)) == 0 ||
            (uint32_t(record.height) >> (parameters.numresolution - 1)) == 0))
        --parameters.numresolution;
    // The colour transform works on the first three components, so it must be off for grey.
    parameters.tcp_mct = image->numcomps >= 3 ? 1 : 0;

    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    WriteCursor cursor{&out, 0};
    opj_stream_t* stream = nullptr;
    bool ok = false;
    if (codec != nullptr) {
        silence(codec);
        if (opj_setup_encoder(codec, &parameters, image) &&
            (stream = opj_stream_create(STREAM_CHUNK, OPJ_FALSE)) != nullptr) {
            opj_stream_set_user_data(stream, &cursor, nullptr);
            opj_stream_set_write_function(stream, writeBytes);
            opj_stream_set_skip_function(stream, skipWrite);
            opj_stream_set_seek_function(stream, seekWrite);
            // The calls must run in this order, and the first failure stops the chain. The file is
            // complete only after opj_end_compress(), so its result counts as well.
            ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                 opj_end_compress(codec, stream);
        }
    }
    if (stream != nullptr)
        opj_stream_destroy(stream);
    if (codec != nullptr)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    // A failed run may have left part of a file in out.
    if (!ok)
        out.clear();
    return !out.empty();
}

int32_t imgEncodeJ2kBlock(std::FILE* stream, const ImageRecord& record, int32_t quality)
{
    std::vector<uint8_t> bytes;
    // Encoding comes before any write, so a failure here leaves the stream untouched. The size is
    // capped because imgDecodeJ2kBlock() reads the length as a signed 32-bit number.
    if (stream == nullptr || !j2kEncode(record, quality, bytes) || bytes.size() > 0x7FFFFFFF)
        return 1;
    const uint32_t n = uint32_t(bytes.size());
    // Low byte first, as imgDecodeJ2kBlock() reads it: 300 bytes give 2C 01 00 00.
    const uint8_t length[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::fwrite(length, 1, 4, stream);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    return 0;
}

int32_t imgWriteJ2kBlock(std::FILE* stream, const ImageRecord& record, int32_t quality)
{
    return imgEncodeJ2kBlock(stream, record, quality);
}
