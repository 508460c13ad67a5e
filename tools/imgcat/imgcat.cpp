// imgcat [--memory] [--alpha N] [--fixed A] [--tiled | --block] IN OUT.pam
//   Decodes IN (PNG, TGA, JP2 or J2K by its extension; a tiled container or a JPEG 2000 block with
//   --tiled or --block, whatever the extension) with the player's readers, prints
//   "width height hasAlpha isGrey" and writes the record as a PAM (P7, RGB_ALPHA or GRAYSCALE).
//   --memory reads the file into memory and uses the memory readers; --alpha N gives PNG pixels
//   without alpha the alpha N (alpha mode 6) instead of 255, and is the alpha mode (0-9) of the
//   JPEG 2000 readers; --fixed A gives three-component JPEG 2000 images the alpha A.
// imgcat --frames DIR IN.gif
//   Decodes a GIF, prints "width height frameCount totalDelay maxDelay" and the delays on a second
//   line, and writes each frame as DIR/frame_NNNN.pam.
// imgcat --png FILTER | --tga | --j2k QUALITY IN.pam OUT
//   Writes a PAM (RGB_ALPHA, RGB or GRAYSCALE) through the PNG or TGA writer, or as a JPEG 2000
//   block (the int32 length, then the JP2 bytes) at quality 1-100.
// imgcat --normal-map IN.pgm OUT.pam
//   Turns an 8-bit binary PGM height map into the RGBA normal map the player makes of bump heights.
// imgcat --video FILE --frame N --resample WxH OUT.pam
//   Counts the frames of a frame-video file, decodes frame N and resamples it to W x H as the video
//   workers do (on this thread); prints "frameCount width height" (the frame's own size).
// Options may stand before or after the file names. Status 0 on success, 1 when the input is refused
// or a file cannot be read or written, 2 for a wrong command line.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/images/frame_video.h"
#include "gui/images/gif_codec.h"
#include "gui/images/image_file.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/normal_map.h"
#include "gui/images/png_codec.h"
#include "gui/images/tga_codec.h"
#include "gui/images/tiled_j2k.h"
#include "tool_args.h"

namespace {

// Runs one picture conversion per call: main turns the command line into an Options value,
// readOptions rejects combinations that do not belong together, and one mode function does the
// work. Pixels travel between readers and writers in an ImageRecord whose buffer comes from the C
// heap, so whichever function holds the record last must free it. The decoding and normal-map
// modes end in finish, which prints, writes and frees; the GIF and video modes print their own
// lines and call writePam themselves. Mode functions return the process status directly, with fail
// supplying both the message and status 1.
const char USAGE[] =
    "usage: imgcat [--memory] [--alpha N] [--fixed A] [--tiled | --block] IN OUT.pam\n"
    "       imgcat --frames DIR IN.gif\n"
    "       imgcat --png FILTER | --tga | --j2k QUALITY IN.pam OUT\n"
    "       imgcat --normal-map IN.pgm OUT.pam\n"
    "       imgcat --video FILE --frame N --resample WxH OUT.pam\n"
    "Decodes a PNG, TGA, JP2 or J2K file (by its extension), prints \"width height hasAlpha isGrey\"\n"
    "and writes the pixels as a PAM; or writes a PAM through the PNG writer (row filter 0-3), the TGA\n"
    "writer or the JPEG 2000 block writer.\n"
    "  --memory    decode from memory rather than from the file\n"
    "  --alpha N   PNG: alpha 0-255 for pixels without alpha (default 255); JPEG 2000: alpha mode 0-9\n"
    "  --fixed A   JPEG 2000: alpha 0-255 for every pixel of a three-component image\n"
    "  --tiled     IN is a tiled container (or a plain JPEG 2000 image), whatever its extension\n"
    "  --block     IN is a JPEG 2000 block (int32 length, then the data), whatever its extension\n"
    "  --frames D  decode a GIF: print its size, frame count and delays, write each frame to D\n"
    "  --png F     write IN.pam as PNG with row filter F (RGBA and grey always use 0)\n"
    "  --tga       write IN.pam as TGA\n"
    "  --j2k Q     write IN.pam as a JPEG 2000 block at quality Q (1-100)\n"
    "  --normal-map  write the normal map of an 8-bit PGM height map\n"
    "  --video F   a frame-video file: decode frame N (--frame) and resample it to --resample WxH\n"
    "  --help      this text\n";

// What the command line asks for.
struct Options {
    bool memory = false;
    // Holds either a PNG alpha value or a JPEG 2000 alpha mode; which one is known only after the
    // input's kind has been determined in decode.
    int alpha = -1;      // -1: not given
    // 0 is a valid filter, so tests for PNG writing must be >= 0 and not a truth test.
    int pngFilter = -1;  // -1: not writing PNG
    bool tga = false;
    int fixed = -1;      // -1: not given
    bool tiled = false;
    bool block = false;
    // Empty means the option was not given, both here and for video; main picks the mode by that
    // test.
    std::string framesDir;
    int j2kQuality = -1;  // -1: not writing JPEG 2000
    bool normalMap = false;
    std::string video;
    int frame = -1;
    // Meaningful only in video mode, where readOptions has checked both sides to be 1 to 16384.
    int resampleWidth = 0, resampleHeight = 0;
    std::vector<std::string> files;
};

// Accepts a decimal number only if it fills the whole text and lies in low..high; on refusal *out
// is left untouched. "64" gives 64, while "64x" stops at the x and is refused.
bool parseInt(const char* text, int low, int high, int* out)
{
    // Without this test an empty text would pass as 0, because strtol converts nothing and leaves
    // end on the terminator.
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    *out = int(v);
    return true;
}

// Reads the options the shared reader took in; false, with the usage error reported, when a value
// is out of range or the options do not go together.
bool readOptions(ToolArgs& args, Options& o)
{
    o.memory = args.has("--memory");
    o.tga = args.has("--tga");
    o.tiled = args.has("--tiled");
    o.block = args.has("--block");
    // The -1 values stand for "not given" and must survive when an option is absent, since every
    // later test asks for >= 0.
    long fixed = -1, quality = -1, alpha = -1, filter = -1;
    // --alpha is let through up to 255 here because the file kind is not looked at yet; decodeJ2k
    // narrows it to 0-9.
    if (!args.number("--fixed", 0, 255, &fixed) || !args.number("--j2k", 1, 100, &quality) ||
        !args.number("--alpha", 0, 255, &alpha) || !args.number("--png", 0, 3, &filter))
        return false;
    o.fixed = int(fixed);
    o.j2kQuality = int(quality);
    o.alpha = int(alpha);
    o.pngFilter = int(filter);
    if (const char* dir = args.value("--frames")) {
        // An empty folder name would look the same as no --frames at all in the later tests, so it
        // is refused here.
        if (*dir == '\0') {
            args.usageError("--frames needs a folder");
            return false;
        }
        o.framesDir = dir;
    }
    for (const char* file : args.files())
        o.files.push_back(file);

    // Returns false so that a check can report its message and leave readOptions in one statement.
    auto refuse = [&](const char* message) {
        args.usageError(message);
        return false;
    };
    // Counts the writer options given: more than one is a conflict, and exactly one selects
    // encoding.
    const int writers = int(o.tga) + int(o.pngFilter >= 0) + int(o.j2kQuality >= 0);
    o.normalMap = args.has("--normal-map");
    long frame = -1;
    // The upper limit is the largest 32-bit int, so the conversion to int below cannot change the
    // value.
    if (!args.number("--frame", 0, 0x7FFFFFFF, &frame))
        return false;
    o.frame = int(frame);
    if (const char* video = args.value("--video"))
        o.video = video;
    const char* size = args.value("--resample");
    // Any one of the three video options switches this mode on, so a lone --frame or --resample is
    // refused below for lacking its partners and not silently ignored.
    const bool videoMode = !o.video.empty() || o.frame >= 0 || size != nullptr;
    // These two modes are settled completely inside this block, each with its own file count; the
    // checks further down only see decoding, encoding and GIF runs.
    if (o.normalMap || videoMode) {
        if (writers != 0 || !o.framesDir.empty() || o.memory || o.alpha >= 0 || o.fixed >= 0 || o.tiled || o.block ||
            (o.normalMap && videoMode))
            return refuse("--normal-map and --video take no other option");
        if (o.normalMap)
            return o.files.size() == 2 ? true : refuse("--normal-map takes two file names");
        // The trailing %c detects leftover text. "640x480" converts three items and passes,
        // "640x480p" converts four and "640" only one, so both of those are refused.
        char x = 0;
        char tail = 0;
        if (o.video.empty() || o.frame < 0 || size == nullptr ||
            std::sscanf(size, "%d%c%d%c", &o.resampleWidth, &x, &o.resampleHeight, &tail) != 3 || x != 'x' ||
            o.resampleWidth < 1 || o.resampleHeight < 1 || o.resampleWidth > 16384 || o.resampleHeight > 16384)
            return refuse("--video needs --frame N and --resample WxH (1 to 16384)");
        return o.files.size() == 1 ? true : refuse("--video takes one output file name");
    }
    if (writers > 1)
        return refuse("--png, --tga and --j2k exclude each other");
    // Gathers the options that only affect decoding; both the writer modes and --frames refuse
    // them.
    const bool decodeOptions = o.memory || o.alpha >= 0 || o.fixed >= 0 || o.tiled || o.block;
    if (writers == 1 && (decodeOptions || !o.framesDir.empty()))
        return refuse("--memory, --alpha, --fixed, --tiled, --block and --frames are for decoding");
    if (o.tiled && o.block)
        return refuse("--tiled and --block exclude each other");
    if (!o.framesDir.empty()) {
        if (decodeOptions)
            return refuse("--frames takes no other decoding option");
        if (o.files.size() != 1)
            return refuse("--frames takes one file name");
        return true;
    }
    if (o.files.size() != 2)
        return refuse("two file names are needed");
    return true;
}

// Returns the text after the last dot in lower case, or "" when there is none. "a/Photo.JP2" gives
// "jp2"; in "dir.v2/photo" the dot stands before the last slash, belongs to the folder, and the
// result is "".
std::string lowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, which a plain char may hold for
    // non-ASCII bytes, hence the cast.
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Always returns 1, so callers can report and leave with "return fail(...)". Buffers have to be
// freed before that call.
int fail(const std::string& message)
{
    std::fprintf(stderr, "imgcat: %s\n", message.c_str());
    return 1;
}

// Expects width * height bytes for a grey record and four times that for any other. hasAlpha is
// not consulted: a colour record is written with its fourth channel either way. The pixels stay
// the caller's.
bool writePam(const char* path, const ImageRecord& r)
{
    const int depth = r.isGrey ? 1 : 4;
    const std::string header = "P7\nWIDTH " + std::to_string(r.width) + "\nHEIGHT " + std::to_string(r.height) +
                               "\nDEPTH " + std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " +
                               (r.isGrey ? "GRAYSCALE" : "RGB_ALPHA") + "\nENDHDR\n";
    std::vector<uint8_t> file(header.begin(), header.end());
    // The sides are widened to size_t before multiplying, so large pictures do not overflow int. A
    // 2 x 2 colour record adds 16 bytes after the header.
    file.insert(file.end(), r.pixels, r.pixels + size_t(r.width) * size_t(r.height) * size_t(depth));
    return imageFileWrite(path, file.data(), file.size());
}

// A PAM of RGB_ALPHA, RGB or GRAYSCALE tuples at MAXVAL 255 into a record (RGB gets alpha 255 and
// hasAlpha 0). Empty error on success.
std::string readPam(const std::vector<uint8_t>& bytes, ImageRecord& r)
{
    size_t pos = 0;
    // Reads up to the next newline and steps over it. Text that ends without a newline counts as a
    // failure, so after ENDHDR pos is known to be at the first pixel byte and never beyond the end
    // of the data.
    auto line = [&](std::string& out) {
        out.clear();
        while (pos < bytes.size() && bytes[pos] != '\n')
            out += char(bytes[pos++]);
        if (pos >= bytes.size())
            return false;
        ++pos;
        return true;
    };
    std::string text;
    if (!line(text) || text != "P7")
        return "not a PAM (P7) file";
    // Fields missing from the header keep -1 and fail the checks after the loop, so no separate
    // test for presence is needed.
    long width = -1, height = -1, depth = -1, maxval = -1;
    std::string tuple;
    for (;;) {
        if (!line(text))
            return "PAM header without ENDHDR";
        if (text.empty() || text[0] == '#')
            continue;
        if (text == "ENDHDR")
            break;
        // Splits at the first space. A key without a space gets an empty value, which parseInt
        // refuses, so a bare "WIDTH" ends as a line not understood.
        const size_t space = text.find(' ');
        const std::string key = text.substr(0, space);
        const std::string value = space == std::string::npos ? "" : text.substr(space + 1);
        int number = 0;
        const bool isNumber = parseInt(value.c_str(), 0, 1 << 30, &number);
        if (key == "WIDTH" && isNumber)
            width = number;
        else if (key == "HEIGHT" && isNumber)
            height = number;
        else if (key == "DEPTH" && isNumber)
            depth = number;
        else if (key == "MAXVAL" && isNumber)
            maxval = number;
        else if (key == "TUPLTYPE")
            tuple = value;
        else
            return "PAM header line not understood: " + text;
    }
    if (maxval != 255)
        return "only MAXVAL 255 is read";
    // The tuple name and the depth must agree: RGB_ALPHA with DEPTH 3 matches none of the three
    // and is refused.
    const bool rgba = tuple == "RGB_ALPHA" && depth == 4, rgb = tuple == "RGB" && depth == 3,
               grey = tuple == "GRAYSCALE" && depth == 1;
    if (!rgba && !rgb && !grey)
        return "only RGB_ALPHA, RGB and GRAYSCALE tuples are read";
    // With sides up to 32767 the largest colour buffer is 32767 * 32767 * 4 = 4294705156 bytes,
    // which still fits in 32 bits, so the size products below cannot wrap.
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return "PAM sides must be 1 to 32767";
    const size_t pixels = size_t(width) * size_t(height);
    // Only too little data is refused; bytes after the last pixel are ignored.
    if (bytes.size() - pos < pixels * size_t(depth))
        return "PAM data cut short";
    r.width = int32_t(width);
    r.height = int32_t(height);
    r.hasAlpha = rgba ? 1 : 0;
    r.isGrey = grey ? 1 : 0;
    // Must be malloc, because encode releases the record with std::free. Grey keeps one byte per
    // pixel; RGB input is given room for four.
    r.pixels = static_cast<uint8_t*>(std::malloc(grey ? pixels : pixels * 4));
    if (r.pixels == nullptr)
        return "out of memory";
    const uint8_t* in = bytes.data() + pos;
    // Grey and RGB_ALPHA data already have the record's layout, so one copy is enough.
    if (grey || rgba) {
        std::memcpy(r.pixels, in, pixels * size_t(depth));
    } else {
        // Widens three bytes to four: pixel 2 is read from bytes 6 to 8 and stored at 8 to 10,
        // with its alpha at 11.
        for (size_t i = 0; i < pixels; ++i) {
            std::memcpy(r.pixels + i * 4, in + i * 3, 3);
            r.pixels[i * 4 + 3] = 255;
        }
    }
    return "";
}

// The record as PAM, its description printed first; frees the pixels.
int finish(const Options& o, ImageRecord& r)
{
    // The description goes out before the write, so it appears even when the output file then
    // fails.
    std::printf("%d %d %d %d\n", r.width, r.height, r.hasAlpha, r.isGrey);
    const bool written = writePam(o.files[1].c_str(), r);
    std::free(r.pixels);
    return written ? 0 : fail(o.files[1] + ": cannot write");
}

// Picks the reader by the options and treats null pixels as failure, since the readers' return
// values are not used. Also reached for any extension when --tiled or --block is given.
int decodeJ2k(const Options& o)
{
    const std::string& in = o.files[0];
    // The limit depends on the kind of input, so this is reported as a command line error (status
    // 2) even though readOptions accepted the value.
    if (o.alpha > 9) {
        std::fprintf(stderr, "imgcat: --alpha is an alpha mode 0-9 for JPEG 2000\n%s", USAGE);
        return 2;
    }
    const int mode = o.alpha >= 0 ? o.alpha : 0;
    std::vector<uint8_t> bytes;
    // Only a plain image without --memory or --fixed goes through the file reader; the other
    // readers called here work on bytes and need the file loaded first.
    const bool fromFile = !o.memory && !o.tiled && !o.block && o.fixed < 0;
    if (!fromFile && !imageFileRead(in.c_str(), bytes))
        return fail(in + ": cannot read");
    ImageRecord r;
    // The order matters: --block is tested before the rest, and the combined case of --tiled with
    // --fixed must come before --tiled alone, or the fixed alpha would never be used.
    if (fromFile)
        imgLoadJ2kFile(in.c_str(), &r, mode);
    else if (o.block)
        imgDecodeJ2kBlock(bytes.data(), bytes.size(), &r, mode);
    else if (o.tiled && o.fixed >= 0)
        imgDecodeTiledJ2kFixedAlpha(bytes.data(), bytes.size(), &r, mode, o.fixed);
    else if (o.tiled)
        imgDecodeTiledJ2k(bytes.data(), bytes.size(), &r, mode);
    else if (o.fixed >= 0)
        imgDecodeJ2kMemoryFixedAlpha(bytes.data(), bytes.size(), &r, 0, o.fixed);
    else
        imgDecodeJ2kMemory(bytes.data(), bytes.size(), &r, mode);
    if (r.pixels == nullptr) {
        // The file reader leaves the same null pixels for a missing file and for bad data, so the
        // file is opened once more just to choose the right message. In the memory cases reading
        // has already succeeded.
        if (fromFile) {
            std::FILE* f = std::fopen(in.c_str(), "rb");
            if (f == nullptr)
                return fail(in + ": cannot read");
            std::fclose(f);
        }
        return fail(in + ": no image decoded (" + std::to_string(r.width) + " x " + std::to_string(r.height) + ")");
    }
    return finish(o, r);
}

int decodeGif(const Options& o)
{
    const std::string& in = o.files[0];
    std::vector<uint8_t> bytes;
    if (!imageFileRead(in.c_str(), bytes))
        return fail(in + ": cannot read");
    GifAnimation* a = imgDecodeGif(bytes.data(), bytes.size());
    if (a == nullptr)
        return fail(in + ": not a GIF or damaged");
    std::printf("%u %d %d %d %d\n", a->width, a->height, a->frameCount, a->totalDelay, a->maxDelay);
    // The separator is part of the format of every delay but the last, so the line has no trailing
    // space; delays 10, 20 print as "10 20".
    for (int32_t i = 0; i < a->frameCount; ++i)
        std::printf(i + 1 < a->frameCount ? "%d " : "%d", a->delays[i]);
    std::printf("\n");
    int status = 0;
    // Stops at the first frame that cannot be written, yet still reaches the release of the
    // animation below.
    for (int32_t i = 0; i < a->frameCount && status == 0; ++i) {
        // 32 bytes are enough for any index: 7 characters before the number, at most 10 digits, 4
        // after it and the terminator make 22.
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%04d.pam", int(i));
        // Borrows the animation's frame buffer, so it must not be passed to finish, which would
        // free pixels the animation still owns.
        const ImageRecord frame{a->frames[i], int32_t(a->width), a->height, 1, 0};
        if (!writePam((o.framesDir + name).c_str(), frame))
            status = fail(o.framesDir + name + ": cannot write");
    }
    gifAnimationFree(a);
    return status;
}

// Sends an input to its reader by extension, unless --tiled or --block has already made it JPEG
// 2000. Wrong options for the file kind return 2 with the usage text; unreadable or refused files
// return 1.
int decode(const Options& o)
{
    const std::string& in = o.files[0];
    const std::string ext = lowerExtension(in);
    const bool j2k = o.tiled || o.block || ext == "jp2" || ext == "j2k";
    if (!j2k && ext != "png" && ext != "tga") {
        std::fprintf(stderr, "imgcat: %s: the extension must be .png, .tga, .jp2 or .j2k\n%s", in.c_str(), USAGE);
        return 2;
    }
    if (j2k)
        return decodeJ2k(o);
    if (o.fixed >= 0) {
        std::fprintf(stderr, "imgcat: --fixed is for JPEG 2000 files\n%s", USAGE);
        return 2;
    }
    // Stays empty unless --memory is given; otherwise the readers below open the file by name.
    std::vector<uint8_t> bytes;
    if (o.memory && !imageFileRead(in.c_str(), bytes))
        return fail(in + ": cannot read");
    ImageRecord r;
    if (ext == "png") {
        // Mode and alpha go together: without --alpha the reader gets mode 0 and 255, and with
        // --alpha 128 it gets mode 6 and 128.
        const int mode = o.alpha >= 0 ? 6 : 0;
        const int alpha = o.alpha >= 0 ? o.alpha : 255;
        const bool decoded = o.memory ? pngDecodeMemory(bytes.data(), bytes.size(), &r, mode, alpha)
                                      : pngLoadFile(in.c_str(), &r, mode, alpha);
        if (!decoded) {
            // A refusal can still come with pixels. Their presence separates undecodable data from
            // a file that could not be read, so it is noted before they are freed; width and
            // height remain usable for the message.
            const bool opened = r.pixels != nullptr;
            std::free(r.pixels);
            return fail(in + (opened ? ": no image decoded (the reader gave its " + std::to_string(r.width) + " x " +
                                           std::to_string(r.height) + " stand-in)"
                                     : ": cannot read"));
        }
    } else {
        // Only "tga" can arrive here, as other extensions were turned away above. The result code
        // distinguishes a missing file from a refused one.
        const int32_t code = o.memory ? tgaDecodeMemory(bytes.data(), bytes.size(), &r) : tgaDecodeFile(in.c_str(), &r);
        if (code != TGA_OK)
            return fail(in + (code == TGA_NO_FILE ? std::string(": cannot read")
                                                  : ": refused (result " + std::to_string(code) + ")"));
    }
    return finish(o, r);
}

// Reads the whole PAM before touching the output, then uses the one writer readOptions allowed.
// The pixels are freed on every path, including refusals.
int encode(const Options& o)
{
    std::vector<uint8_t> bytes;
    if (!imageFileRead(o.files[0].c_str(), bytes))
        return fail(o.files[0] + ": cannot read");
    ImageRecord r;
    const std::string error = readPam(bytes, r);
    if (!error.empty()) {
        // Relies on a fresh ImageRecord starting with null pixels: readPam assigns them only after
        // the header and length checks, and freeing null does nothing.
        std::free(r.pixels);
        return fail(o.files[0] + ": " + error);
    }
    const char* out = o.files[1].c_str();
    // An output left from an earlier run would pass the presence test at the end even if the PNG
    // or TGA writer had failed, so it is removed first. The input is already in memory, so naming
    // the same file twice does not lose it.
    std::remove(out);
    if (o.j2kQuality >= 0) {
        std::FILE* f = std::fopen(out, "wb");
        if (f == nullptr) {
            std::free(r.pixels);
            return fail(o.files[1] + ": cannot write");
        }
        const int32_t result = imgEncodeJ2kBlock(f, r, o.j2kQuality);
        // Closing comes before the result is examined, so the handle is released either way. Its
        // own status counts too, because buffered data may fail to reach the disk only at this
        // point.
        const bool closed = std::fclose(f) == 0;
        std::free(r.pixels);
        if (result != 0)
            return fail(o.files[0] + ": the encoder produced nothing");
        return closed ? 0 : fail(o.files[1] + ": cannot write");
    }
    if (o.tga)
        imgSaveTga(out, r);
    else
        imgSavePng(out, r, o.pngFilter);
    std::free(r.pixels);
    // The writers report nothing: the file's presence tells.
    if (std::FILE* f = std::fopen(out, "rb")) {
        std::fclose(f);
        return 0;
    }
    return fail(o.files[1] + ": cannot write");
}

// An 8-bit binary PGM (P5, MAXVAL 255) as a grey record. Empty error on success.
std::string readPgm(const std::vector<uint8_t>& bytes, ImageRecord& r)
{
    size_t pos = 0;
    // Reads one header number, skipping white space and # comments before it. Nine digits at most
    // are taken, so the value stays within 999999999 and fits a 32-bit long; no digit at all is a
    // failure.
    auto number = [&](long* out) {
        for (;;) {
            while (pos < bytes.size() && std::isspace(bytes[pos]))
                ++pos;
            if (pos < bytes.size() && bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
                // After a comment the skipping starts over, since more white space or another
                // comment may follow.
                continue;
            }
            break;
        }
        long v = 0;
        size_t digits = 0;
        while (pos < bytes.size() && std::isdigit(bytes[pos]) && digits < 9) {
            v = v * 10 + (bytes[pos++] - '0');
            ++digits;
        }
        *out = v;
        return digits > 0;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5')
        return "not a binary PGM (P5) file";
    pos = 2;
    long w = 0, h = 0, maxval = 0;
    // The numbers are read in the order width, height, maxval, and a white space byte must follow
    // the last one.
    if (!number(&w) || !number(&h) || !number(&maxval) || pos >= bytes.size() || !std::isspace(bytes[pos]))
        return "PGM header not understood";
    // Exactly one separator is skipped: the next byte is already a height, even if its value
    // happens to equal a space or newline.
    ++pos;
    if (maxval != 255)
        return "only MAXVAL 255 is read";
    if (w < 1 || h < 1 || w > 32767 || h > 32767)
        return "PGM sides must be 1 to 32767";
    const size_t n = size_t(w) * size_t(h);
    // pos cannot exceed the size here, because a byte at pos was checked before stepping over it,
    // so the subtraction does not wrap.
    if (bytes.size() - pos < n)
        return "PGM data cut short";
    r.width = int32_t(w);
    r.height = int32_t(h);
    r.isGrey = 1;
    r.pixels = static_cast<uint8_t*>(std::malloc(n));
    if (r.pixels == nullptr)
        return "out of memory";
    std::memcpy(r.pixels, bytes.data() + pos, n);
    return "";
}

// Owns two buffers in turn: the grey heights, freed as soon as the map has been computed, and the
// map, which finish frees after writing.
int normalMapOf(const Options& o)
{
    std::vector<uint8_t> bytes;
    if (!imageFileRead(o.files[0].c_str(), bytes))
        return fail(o.files[0] + ": cannot read");
    ImageRecord heights;
    const std::string error = readPgm(bytes, heights);
    if (!error.empty()) {
        std::free(heights.pixels);
        return fail(o.files[0] + ": " + error);
    }
    // The map keeps the size of the height map but is marked as colour with alpha, so it takes
    // four bytes per pixel.
    ImageRecord map{imgNormalMapFromHeights(heights.pixels, heights.width, heights.height), heights.width,
                    heights.height, 1, 0};
    std::free(heights.pixels);
    if (map.pixels == nullptr)
        return fail(o.files[0] + ": no normal map made");
    return finish(o, map);
}

// Finds the frame's offset in the file, decodes the block there and scales it to the requested
// size. files[0] is the output here, since the input is named by --video.
int videoFrame(const Options& o)
{
    std::vector<uint8_t> bytes;
    if (!imageFileRead(o.video.c_str(), bytes))
        return fail(o.video + ": cannot read");
    const int32_t frames = imgVideoCountFrames(bytes.data(), bytes.size());
    // A negative offset means there is no such frame; the count fetched above is then used in the
    // message.
    const int64_t at = imgVideoFrameOffset(bytes.data(), bytes.size(), o.frame);
    if (at < 0)
        return fail(o.video + ": " + std::to_string(frames) + " frames, no frame " + std::to_string(o.frame));
    ImageRecord frame;
    // The block is handed everything from its offset to the end of the file, not only its own
    // bytes.
    imgDecodeJ2kBlock(bytes.data() + at, bytes.size() - size_t(at), &frame, 0);
    ImageRecord out{imgResampleFrame(frame, o.resampleWidth, o.resampleHeight), o.resampleWidth, o.resampleHeight,
                    1, 0};
    // Prints the frame's size before scaling, not that of the output, and does so before the
    // result is checked, so the line appears even when the frame is then refused.
    std::printf("%d %d %d\n", frames, frame.width, frame.height);
    std::free(frame.pixels);
    if (out.pixels == nullptr)
        return fail(o.video + ": frame " + std::to_string(o.frame) + " is no colour image");
    const bool written = writePam(o.files[0].c_str(), out);
    std::free(out.pixels);
    return written ? 0 : fail(o.files[0] + ": cannot write");
}

}  // namespace

int main(int argc, char** argv)
{
    // The flag beside each name tells whether the option takes a value; it has to match how
    // readOptions asks for it, with has for false and with value or number for true.
    ToolArgs args("imgcat", USAGE,
                  {{"--memory", false}, {"--alpha", true}, {"--fixed", true}, {"--tiled", false}, {"--block", false},
                   {"--frames", true}, {"--png", true}, {"--tga", false}, {"--j2k", true},
                   {"--normal-map", false}, {"--video", true}, {"--frame", true}, {"--resample", true}});
    Options options;
    // File names are not limited to a fixed count here because it differs by mode: readOptions
    // requires one for --frames and --video and two otherwise.
    if (!args.read(argc, argv, 0, -1))
        return args.status();
    if (!readOptions(args, options))
        return TOOL_USAGE;
    // The order of these tests is free, because readOptions has already refused any mix of the
    // modes. Whatever is left is encoding if a writer was named, and decoding if not.
    if (!options.framesDir.empty())
        return decodeGif(options);
    if (options.normalMap)
        return normalMapOf(options);
    if (!options.video.empty())
        return videoFrame(options);
    return options.tga || options.pngFilter >= 0 || options.j2kQuality >= 0 ? encode(options) : decode(options);
}
