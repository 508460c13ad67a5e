// imgcat [--memory] [--alpha N] IN OUT.pam
//   Decodes IN (PNG or TGA by its extension) with the player's readers, prints
//   "width height hasAlpha isGrey" and writes the record as a PAM (P7, RGB_ALPHA or GRAYSCALE).
//   --memory reads the file into memory and uses the memory readers; --alpha N gives PNG pixels
//   without alpha the alpha N (alpha mode 6) instead of 255.
// imgcat --png FILTER | --tga IN.pam OUT
//   Writes a PAM (RGB_ALPHA, RGB or GRAYSCALE) through the PNG or TGA writer.
// Options may stand before or after the file names. Status 0 on success, 1 when the input is refused
// or a file cannot be read or written, 2 for a wrong command line.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/images/image_file.h"
#include "gui/images/png_codec.h"
#include "gui/images/tga_codec.h"

namespace {

const char USAGE[] =
    "usage: imgcat [--memory] [--alpha N] IN OUT.pam\n"
    "       imgcat --png FILTER | --tga IN.pam OUT\n"
    "Decodes a PNG or TGA file (by its extension), prints \"width height hasAlpha isGrey\" and writes\n"
    "the pixels as a PAM; or writes a PAM through the PNG writer (row filter 0-3) or the TGA writer.\n"
    "  --memory    decode from memory rather than from the file\n"
    "  --alpha N   alpha 0-255 for PNG pixels without alpha (default 255)\n"
    "  --png F     write IN.pam as PNG with row filter F (RGBA and grey always use 0)\n"
    "  --tga       write IN.pam as TGA\n"
    "  --help      this text\n";

// The command line, read on its own so that it can move onto a shared reader unchanged in meaning.
struct Options {
    bool help = false;
    bool memory = false;
    int alpha = -1;      // -1: not given
    int pngFilter = -1;  // -1: not writing PNG
    bool tga = false;
    std::vector<std::string> files;
};

bool parseInt(const char* text, int low, int high, int* out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high)
        return false;
    *out = int(v);
    return true;
}

// Empty error when the line is well formed.
std::string parseOptions(int argc, char** argv, Options& o)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            o.files.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        bool hasValue = false;
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() -> const char* {
            if (hasValue)
                return value.c_str();
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        if (name == "--") {
            optionsEnded = true;
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--memory" && !hasValue) {
            o.memory = true;
        } else if (name == "--tga" && !hasValue) {
            o.tga = true;
        } else if (name == "--alpha") {
            if (!parseInt(takeValue(), 0, 255, &o.alpha))
                return "--alpha needs a number from 0 to 255";
        } else if (name == "--png") {
            if (!parseInt(takeValue(), 0, 3, &o.pngFilter))
                return "--png needs a row filter from 0 to 3";
        } else {
            return "unknown option " + arg;
        }
    }
    if (o.help)
        return "";
    const bool writing = o.tga || o.pngFilter >= 0;
    if (o.tga && o.pngFilter >= 0)
        return "--png and --tga exclude each other";
    if (writing && (o.memory || o.alpha >= 0))
        return "--memory and --alpha are for decoding";
    if (o.files.size() != 2)
        return "two file names are needed";
    return "";
}

std::string lowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "imgcat: %s\n", message.c_str());
    return 1;
}

bool writePam(const char* path, const ImageRecord& r)
{
    const int depth = r.isGrey ? 1 : 4;
    const std::string header = "P7\nWIDTH " + std::to_string(r.width) + "\nHEIGHT " + std::to_string(r.height) +
                               "\nDEPTH " + std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " +
                               (r.isGrey ? "GRAYSCALE" : "RGB_ALPHA") + "\nENDHDR\n";
    std::vector<uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), r.pixels, r.pixels + size_t(r.width) * size_t(r.height) * size_t(depth));
    return imageFileWrite(path, file.data(), file.size());
}

// A PAM of RGB_ALPHA, RGB or GRAYSCALE tuples at MAXVAL 255 into a record (RGB gets alpha 255 and
// hasAlpha 0). Empty error on success.
std::string readPam(const std::vector<uint8_t>& bytes, ImageRecord& r)
{
    size_t pos = 0;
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
    long width = -1, height = -1, depth = -1, maxval = -1;
    std::string tuple;
    for (;;) {
        if (!line(text))
            return "PAM header without ENDHDR";
        if (text.empty() || text[0] == '#')
            continue;
        if (text == "ENDHDR")
            break;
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
    const bool rgba = tuple == "RGB_ALPHA" && depth == 4, rgb = tuple == "RGB" && depth == 3,
               grey = tuple == "GRAYSCALE" && depth == 1;
    if (!rgba && !rgb && !grey)
        return "only RGB_ALPHA, RGB and GRAYSCALE tuples are read";
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return "PAM sides must be 1 to 32767";
    const size_t pixels = size_t(width) * size_t(height);
    if (bytes.size() - pos < pixels * size_t(depth))
        return "PAM data cut short";
    r.width = int32_t(width);
    r.height = int32_t(height);
    r.hasAlpha = rgba ? 1 : 0;
    r.isGrey = grey ? 1 : 0;
    r.pixels = static_cast<uint8_t*>(std::malloc(grey ? pixels : pixels * 4));
    if (r.pixels == nullptr)
        return "out of memory";
    const uint8_t* in = bytes.data() + pos;
    if (grey || rgba) {
        std::memcpy(r.pixels, in, pixels * size_t(depth));
    } else {
        for (size_t i = 0; i < pixels; ++i) {
            std::memcpy(r.pixels + i * 4, in + i * 3, 3);
            r.pixels[i * 4 + 3] = 255;
        }
    }
    return "";
}

int decode(const Options& o)
{
    const std::string& in = o.files[0];
    const std::string ext = lowerExtension(in);
    if (ext != "png" && ext != "tga") {
        std::fprintf(stderr, "imgcat: %s: the extension must be .png or .tga\n%s", in.c_str(), USAGE);
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (o.memory && !imageFileRead(in.c_str(), bytes))
        return fail(in + ": cannot read");
    ImageRecord r;
    if (ext == "png") {
        const int mode = o.alpha >= 0 ? 6 : 0;
        const int alpha = o.alpha >= 0 ? o.alpha : 255;
        const bool decoded = o.memory ? pngDecodeMemory(bytes.data(), bytes.size(), &r, mode, alpha)
                                      : pngLoadFile(in.c_str(), &r, mode, alpha);
        if (!decoded) {
            const bool opened = r.pixels != nullptr;
            std::free(r.pixels);
            return fail(in + (opened ? ": no image decoded (the reader gave its " + std::to_string(r.width) + " x " +
                                           std::to_string(r.height) + " stand-in)"
                                     : ": cannot read"));
        }
    } else {
        const int32_t code = o.memory ? tgaDecodeMemory(bytes.data(), bytes.size(), &r) : tgaDecodeFile(in.c_str(), &r);
        if (code != TGA_OK)
            return fail(in + (code == TGA_NO_FILE ? std::string(": cannot read")
                                                  : ": refused (result " + std::to_string(code) + ")"));
    }
    std::printf("%d %d %d %d\n", r.width, r.height, r.hasAlpha, r.isGrey);
    const bool written = writePam(o.files[1].c_str(), r);
    std::free(r.pixels);
    return written ? 0 : fail(o.files[1] + ": cannot write");
}

int encode(const Options& o)
{
    std::vector<uint8_t> bytes;
    if (!imageFileRead(o.files[0].c_str(), bytes))
        return fail(o.files[0] + ": cannot read");
    ImageRecord r;
    const std::string error = readPam(bytes, r);
    if (!error.empty()) {
        std::free(r.pixels);
        return fail(o.files[0] + ": " + error);
    }
    const char* out = o.files[1].c_str();
    std::remove(out);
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

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::string error = parseOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "imgcat: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    return options.tga || options.pngFilter >= 0 ? encode(options) : decode(options);
}
