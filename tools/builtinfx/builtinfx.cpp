// The built-in effect scripts: list their names, print one, check that each translates, compiles and
// draws, or draw one on a quad facing the viewer off screen and capture the picture.
//   builtinfx --list
//   builtinfx --print NAME
//   builtinfx --check
//   builtinfx --draw NAME [--size WxH] [--set NAME=x,y,z,w]... [--texture SAMPLER=FILE.ppm]...
//             --capture OUT.ppm
// --check prints one line per script (name, then "ok" or the stage that failed and why) and ends
// with status 1 when any failed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "platform/d3d11/d3d11_device.h"
#include "platform/window/window_system.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "tool_args.h"

namespace {

const char* const USAGE =
    "usage: builtinfx --list | --print NAME | --check |\n"
    "       --draw NAME [--size WxH] [--set NAME=x,y,z,w]... [--texture SAMPLER=FILE.ppm]... --capture OUT.ppm\n"
    "--list prints the built-in effect names in creation order, --print one effect's script. --check\n"
    "translates, compiles and draws every script on a 16 x 16 quad and prints a line per script; status 1\n"
    "when any failed. --draw draws one effect on a quad filling a WxH picture (64x64 unless given) with\n"
    "the given parameters and textures (binary PPM) and writes the picture as a binary PPM.\n";

// The first line of a message.
std::string firstLine(const char* text)
{
    // A null message counts as empty text. Without a newline, find gives npos and substr keeps the
    // whole string, so "a\nb" gives "a" and "a" stays "a".
    const std::string s = text != nullptr ? text : "";
    return s.substr(0, s.find('\n'));
}

// Standard error of the GL layer while f runs (it reports refused programs there).
template <class Fn>
std::string stderrDuring(Fn f)
{
    // Text already buffered belongs to the caller, so it is flushed to the real standard error
    // before descriptor 2 is redirected. The second flush, after f, likewise pushes what f wrote
    // into the file before descriptor 2 is put back.
    std::fflush(stderr);
    char path[] = "/tmp/builtinfx_XXXXXX";
    const int file = mkstemp(path);
    // Without a temporary file f still runs, since the caller relies on its effects; its messages
    // then go to the usual standard error and the answer is empty.
    if (file < 0) {
        f();
        return "";
    }
    // Keeps a duplicate of the real standard error, the only way back to it once dup2 has pointed
    // descriptor 2 at the file.
    const int saved = dup(2);
    dup2(file, 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // Opening by path gives a new descriptor that starts at offset 0, whereas file shares its
    // offset with the redirected writes and stands at their end.
    if (std::FILE* in = std::fopen(path, "rb")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
        std::fclose(in);
    }
    close(file);
    std::remove(path);
    return text;
}

// Off screen, as the window is null. The tool shares one device, the one renderDevice() answers,
// so callers fetch it again instead of getting it from here. Only a result of 1 counts as created.
bool createDevice(int32_t width, int32_t height)
{
    RenderDevice& device = renderDevice();
    devSetWindow(device, nullptr);
    if (devCreateOrResize(device, width, height) != 1) {
        std::fprintf(stderr, "builtinfx: the graphics device could not be created: %s\n", devCreateErrorText().c_str());
        return false;
    }
    devViewportFull(device);
    return true;
}

// "translate: ...", "compile: ...", "draw: ..." or "ok".
std::string checkOne(RenderDevice& device, int32_t slot)
{
    const char* text = builtinEffectText(slot);
    EffectBuffer effect;
    EffectBuffer quad;
    devBufferAttach(effect, device);
    // With the flag up, setting the text stops after translation, which lets a failure be put down
    // to the right stage. It is lowered again at once, because the second devBufferSetEffect, with
    // a null text, is the one that must compile.
    device.deferEffectCompile = 1;
    char* error = devBufferSetEffect(effect, text);
    device.deferEffectCompile = 0;
    std::string result;
    if (error != nullptr) {
        result = "translate: " + firstLine(error);
    } else if ((error = devBufferSetEffect(effect, nullptr)) != nullptr || effect.compiledEffect == nullptr) {
        // Reached with an error text or with no error but no compiled effect either; the latter
        // reads "compile: no effect".
        result = "compile: " + firstLine(error != nullptr ? error : "no effect");
    } else if (!builtinQuadBuild(device, quad, BUILTIN_EFFECT_TABLE[slot].vertexFormat)) {
        // BUILTIN_EFFECT_TABLE is indexed by the same slot as the texts, so the quad gets the
        // vertex layout that this script's row names.
        result = "draw: no quad in this vertex format";
    } else {
        builtinQuadParameters(effect);
        // The pixels are not judged: a draw passes when nothing at all was written to standard
        // error while it ran. The flush and the read-back stay inside the lambda so that messages
        // arriving only when the work is carried out are still caught.
        const std::string report = stderrDuring([&] {
            devViewportFull(device);
            devSetViewport(device, 0, 0, 16, 16);
            devClearRgba(device, 0, 0, 0, 1);
            devClearDepth(device);
            builtinQuadDraw(device, effect, quad);
            devFrameEndFlush(device);
            int32_t w = 0, h = 0;
            std::free(devReadBackBuffer(device, &w, &h));  // waits for the draw
        });
        result = report.empty() ? "ok" : "draw: " + firstLine(report.c_str());
    }
    // Holds the translate error, the compile error or null, as the second call is made only when
    // the first gave null. result has its own copy of the line, and free accepts null.
    std::free(error);
    devBufferFree(quad);
    devBufferFree(effect);
    return result;
}

// Needs one device for the whole run, larger than the 16 x 16 viewport checkOne draws in. A failed
// script doesn't stop the loop; it only turns the final status into TOOL_REFUSED.
int check()
{
    if (!createDevice(64, 64))
        return TOOL_REFUSED;
    RenderDevice& device = renderDevice();
    int failed = 0, checked = 0;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        // Slots without a script are passed over and appear in neither count.
        if (builtinEffectText(slot) == nullptr)
            continue;
        const std::string result = checkOne(device, slot);
        ++checked;
        if (result != "ok")
            ++failed;
        std::printf("%-44s %s\n", BUILTIN_EFFECT_TABLE[slot].name, result.c_str());
    }
    std::printf("%d checked, %d failed\n", checked, failed);
    return failed == 0 ? TOOL_OK : TOOL_REFUSED;
}

// A binary PPM (P6, maxval 255) as RGBA rows.
bool readPpm(const char* path, std::vector<uint8_t>* rgba, int32_t* width, int32_t* height)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    int w = 0, h = 0, maxval = 0;
    // The fgetc takes the single whitespace byte that separates the header from the pixels; left
    // unread, it would shift every colour by one byte. The limit of 4096 a side keeps the buffer
    // at 4096 * 4096 * 3 = 50331648 bytes at most.
    bool ok = std::fscanf(file, "P6 %d %d %d", &w, &h, &maxval) == 3 && w > 0 && h > 0 && w <= 4096 && h <= 4096 &&
              maxval == 255 && std::fgetc(file) != EOF;
    // A refused header gets an empty buffer, so unchecked sizes never reach the allocation.
    std::vector<uint8_t> rgb(ok ? size_t(w) * size_t(h) * 3 : 0);
    ok = ok && std::fread(rgb.data(), 1, rgb.size(), file) == rgb.size();
    std::fclose(file);
    if (!ok)
        return false;
    // The outputs are touched only from here on, once the whole picture has been read. Pixel i
    // moves from byte i * 3 to byte i * 4, with opaque alpha in the fourth byte: pixel 2 goes from
    // 6 to 8.
    rgba->resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        std::memcpy(&(*rgba)[i * 4], &rgb[i * 3], 3);
        (*rgba)[i * 4 + 3] = 255;
    }
    *width = w;
    *height = h;
    return true;
}

// Reads and checks every option and picture file before creating the device, so a mistyped
// argument is reported without any graphics work.
int draw(ToolArgs& args, int32_t slot)
{
    int32_t width = 64, height = 64;
    if (!toolSizeOption(args, 4096, &width, &height))
        return TOOL_USAGE;
    const char* capture = args.value("--capture");
    if (capture == nullptr)
        return args.usageError("--draw needs --capture OUT.ppm");
    struct Setting {
        std::string name;
        float v[4];
    };
    std::vector<Setting> settings;
    for (const char* set : args.values("--set")) {
        const char* equals = std::strchr(set, '=');
        // Without an equals sign the name is left empty, and the test below refuses both cases
        // together. That test looks at equals first, so equals + 1 is never formed from null.
        Setting s{std::string(set, equals != nullptr ? size_t(equals - set) : 0), {0, 0, 0, 0}};
        // Catches trailing text: "1,2,3,4" converts 4 items, "1,2,3,4x" converts 5 and "1,2,3"
        // only 3, and just 4 is accepted.
        char end = 0;
        if (equals == nullptr || s.name.empty() ||
            std::sscanf(equals + 1, "%f,%f,%f,%f%c", &s.v[0], &s.v[1], &s.v[2], &s.v[3], &end) != 4)
            return args.usageError(std::string("--set takes NAME=x,y,z,w, not \"") + set + "\"");
        settings.push_back(s);
    }
    struct Picture {
        std::string sampler;
        std::vector<uint8_t> rgba;
        int32_t w = 0, h = 0;
    };
    std::vector<Picture> pictures;
    for (const char* texture : args.values("--texture")) {
        const char* equals = std::strchr(texture, '=');
        // equals == texture means that nothing stands before the sign, an empty sampler name. The
        // split is at the first equals sign, so the file name may contain more of them.
        if (equals == nullptr || equals == texture)
            return args.usageError(std::string("--texture takes SAMPLER=FILE.ppm, not \"") + texture + "\"");
        Picture p;
        p.sampler.assign(texture, size_t(equals - texture));
        if (!readPpm(equals + 1, &p.rgba, &p.w, &p.h))
            return args.refuse(std::string(equals + 1) + ": not a binary PPM picture");
        pictures.push_back(std::move(p));
    }
    if (!createDevice(width, height))
        return TOOL_REFUSED;
    RenderDevice& device = renderDevice();
    EffectBuffer effect;
    EffectBuffer quad;
    devBufferAttach(effect, device);
    char* error = devBufferSetEffect(effect, builtinEffectText(slot));
    if (error != nullptr) {
        // The message copies the error's first line, so it has to be built before the error is
        // freed.
        const int status = args.refuse(std::string(BUILTIN_EFFECT_TABLE[slot].name) + ": " + firstLine(error));
        std::free(error);
        devBufferFree(effect);
        return status;
    }
    builtinQuadBuild(device, quad, BUILTIN_EFFECT_TABLE[slot].vertexFormat);
    // The standard parameters go in first so that the --set values after them win for the same
    // name.
    builtinQuadParameters(effect);
    for (const Setting& s : settings)
        devBufferSetVector4f(effect, s.name.c_str(), s.v[0], s.v[1], s.v[2], s.v[3]);
    // Textures take device slots 1, 2, 3 and so on in command-line order, and each sampler is
    // bound to the slot just filled.
    int32_t textureSlot = 1;
    for (const Picture& p : pictures) {
        devTextureSet(device, textureSlot, p.w, p.h, p.rgba.data(), p.w, p.h, 0);
        devBufferSetTexture(effect, p.sampler.c_str(), textureSlot);
        ++textureSlot;
    }
    devFrameBegin(device);
    devViewportFull(device);
    devClearRgba(device, 0, 0, 0, 1);
    devClearDepth(device);
    builtinQuadDraw(device, effect, quad);
    devFrameEndFlush(device);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(device, &w, &h);
    // With no pixels the && stops before toolWritePpm, so the capture file isn't created.
    const bool written = pixels != nullptr && toolWritePpm(capture, pixels, w, h);
    std::free(pixels);
    devBufferFree(quad);
    devBufferFree(effect);
    if (!written)
        return args.refuse(std::string(capture) + ": the picture could not be written");
    return TOOL_OK;
}

// The slot of a name given to --print or --draw, refused when no built-in effect has it.
int32_t slotOf(ToolArgs& args, const char* name, bool needsText)
{
    const int32_t slot = builtinEffectSlotOf(name);
    if (slot < 0) {
        args.refuse(std::string("no built-in effect \"") + name + "\"");
        return -1;
    }
    // A name can be in the table while its slot has no script, which is told apart from an unknown
    // name. refuse has printed the reason by the time -1 is returned, so callers only pass on the
    // status.
    if (needsText && builtinEffectText(slot) == nullptr) {
        args.refuse(std::string(name) + ": no script text yet");
        return -1;
    }
    return slot;
}

}  // namespace

int main(int argc, char** argv)
{
    // The second member is the number of values an option takes: false becomes 0 and true becomes
    // 1.
    ToolArgs args("builtinfx", USAGE,
                  {{"--list", false},
                   {"--print", true},
                   {"--check", false},
                   {"--draw", true},
                   {"--size", true},
                   {"--set", true},
                   {"--texture", true},
                   {"--capture", true}});
    // Also false after --help or --version, where status() is TOOL_OK. The two zeros allow no file
    // arguments.
    if (!args.read(argc, argv, 0, 0))
        return args.status();
    int status = TOOL_OK;
    // The first match in this chain wins: --list before --print, then --check, then --draw.
    // Listing walks the whole table, including names whose script --print would refuse.
    if (args.has("--list")) {
        for (const BuiltinEffectRow& row : BUILTIN_EFFECT_TABLE)
            std::printf("%s\n", row.name);
    } else if (const char* name = args.value("--print")) {
        const int32_t slot = slotOf(args, name, true);
        if (slot < 0)
            return TOOL_REFUSED;
        std::fputs(builtinEffectText(slot), stdout);
    } else if (args.has("--check")) {
        status = check();
    } else if (const char* drawn = args.value("--draw")) {
        const int32_t slot = slotOf(args, drawn, true);
        if (slot < 0)
            return TOOL_REFUSED;
        status = draw(args, slot);
    } else {
        return args.usageError("one of --list, --print, --check or --draw is needed");
    }
    devOptionsClear(renderDevice());
    winPlatformShutdown();
    return status;
}
