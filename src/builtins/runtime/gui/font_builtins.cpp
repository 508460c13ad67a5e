// The 16 script fonts: built from an outline font file by the atlas builder or from a glyph-strip
// image, chosen for drawing, measured and released; and the outline font of the 3D-text generator.
// Font numbers outside 0..15 do nothing; drawing with a selection outside -1..15 uses the text font.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/drawing/immediate_draw.h"
#include "builtins/scene/textures/image_slots.h"
#include "device/render_device.h"
#include "foundation/streams/file_note.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/outline_fonts.h"
#include "gui/fonts/text3d_font.h"
#include "gui/images/image_file.h"
#include "gui/images/png_codec.h"
#include "platform/fonts/system_fonts.h"
#include "player/data_folders.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

using Args = ScriptVariable*;

BitmapFont* scriptFontAt(int32_t n) { return n >= 0 && n < SCRIPT_FONT_COUNT ? &scriptFonts[n] : nullptr; }

std::string fontTextOf(ScriptVariable& a) {
    const RuntimeText t = runtimeText(&a);
    return t.readable() ? std::string(t.text, size_t(t.length())) : std::string();
}

bool fontRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A font file a script names: the exact name in a system font folder, else in the data folder,
// else the best match of its family, so a project's own font comes before the stand-in.
std::string outlineFontPath(const std::string& name) {
    if (name.find('/') == std::string::npos)
        for (const FontDirectory& dir : platformFontDirectories())
            if (std::binary_search(dir.files.begin(), dir.files.end(), name)) return dir.path + "/" + name;
    const std::string inData = std::string(dataFolders.dataFolder) + "/" + name;
    if (fontRegularFile(inData)) return inData;
    return platformFontPath(name.c_str());
}

int32_t YUB_MSABI createFont(Args a, int32_t*, const char*) {
    BitmapFont* font = scriptFontAt(a[0].intValue);
    if (!font) return 0;
    const std::string name = fontTextOf(a[1]);
    const ScriptFontLook look{a[2].intValue,  a[3].intValue, a[4].intValue, a[5].intValue,
                              a[6].intValue,  a[7].intValue, a[8].intValue, a[9].intValue,
                              a[10].intValue, a[11].intValue};
    RenderDevice& device = drawDevice();
    renderState(device, 7, 16);
    OutlineFontSource source;
    std::string path;
    if (const EmbeddedFile* file = currentScene ? sceneFindEmbeddedFile(currentScene, name.c_str()) : nullptr) {
        source.data = file->data;
        source.size = size_t(file->size);
    } else if (!name.empty()) {
        path = outlineFontPath(name);
        source.path = path.c_str();
    }
    if (!fontCreateScriptFont(*font, &device, source, look, (a[0].intValue + 100) * 16) && !name.empty())
        noteUnreadableFile("createFont", name.c_str(), "no such font, or not one the font library can open");
    renderState(device, 7, 15);
    return 0;
}

int32_t YUB_MSABI createFontFromImage(Args a, int32_t*, const char*) {
    BitmapFont* font = scriptFontAt(a[0].intValue);
    if (!font) return 0;
    const std::string name = fontTextOf(a[1]), characters = fontTextOf(a[2]);
    RenderDevice& device = drawDevice();
    ImageRecord image;
    bool decoded = false;
    if (const EmbeddedFile* file = currentScene ? sceneFindEmbeddedFile(currentScene, name.c_str()) : nullptr) {
        decoded = pngDecodeMemory(file->data, size_t(file->size), &image, 0, 255);
    } else {
        char path[1024];
        decoded = imagePath(name.c_str(), path, sizeof path) && pngLoadFile(path, &image, 0, 255);
        if (!decoded && imageRefusal().empty()) imageRefuse("is not a file name that can be used");
    }
    if (!decoded) imageNoteRefused("createFontFromImage", name.c_str());
    if (decoded && !characters.empty() && !image.isGrey) {
        fontSetDevice(*font, &device);
        const float width = float(image.width), count = float(characters.size());
        fontBuildFromStrip(*font, image.pixels, image.width, image.height, characters.c_str(), (a[0].intValue + 100) * 16);
        image.pixels = nullptr;  // the font's now
        fontSetSpaceWidth(*font, width * 0.4f / count);
        fontSetCharSpacing(*font, width * 0.08f / count);
    }
    imageRecordFree(image);
    renderState(device, 7, 15);
    return 0;
}

int32_t YUB_MSABI setFont(Args a, int32_t*, const char*) {
    currentFontSlot = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI freeFont(Args a, int32_t*, const char*) {
    if (BitmapFont* font = scriptFontAt(a[0].intValue)) fontFreeTextures(*font);
    return 0;
}

float YUB_MSABI heightFont(Args a, int32_t*, const char*) { return float(currentFont().stripHeight) * a[0].floatValue; }

int32_t YUB_MSABI setAlphaFont(Args a, int32_t*, const char*) {
    fontSetAlpha(currentFont(), a[0].floatValue);
    return 0;
}

float YUB_MSABI lenString(Args a, int32_t*, const char*) {
    const RuntimeText text = runtimeText(&a[0]);
    return text.readable() ? fontTextWidthScaled(currentFont(), text.text, a[1].floatValue) : 0.0f;
}

// The 3D-text generator's outline font: the path last chosen and whether it opened.
char font3dPath[1024] = {};
uint8_t font3dLoaded = 0;

// The system font folder holding the name, else the first one.
std::string fontsFolder(const std::string& name) {
    const std::vector<FontDirectory> dirs = platformFontDirectories();
    for (const FontDirectory& dir : dirs)
        if (std::binary_search(dir.files.begin(), dir.files.end(), name)) return dir.path;
    return dirs.empty() ? std::string("/usr/share/fonts") : dirs.front().path;
}

int32_t YUB_MSABI setFont3DText(Args a, int32_t*, const char*) {
    const std::string name = fontTextOf(a[0]);
    const std::string path = fontsFolder(name) + "/" + name;
    if (path == font3dPath) return 0;
    std::snprintf(font3dPath, sizeof font3dPath, "%s", path.c_str());
    font3dLoaded = 0;
    // The glyphs and text buffers of the old face go; the immediate draws forget the edge buffer.
    font3dFreeFont(text3DFont);
    text3DEdgeBuffer = nullptr;
    font3dResetFont(text3DFont);
    text3DFont.makeBuffers = 0;
    const bool opened = !name.empty() && fontRegularFile(path) && font3dOpenFace(text3DFont, path.c_str());
    if (!opened) {
        font3dOpenFace(text3DFont, nullptr);  // no face kept: the text makes nothing until one opens
        return 0;
    }
    font3dLoaded = 1;
    return 1;
}

const RuntimeIntRow fontIntRows[] = {
    {"int createFont(int font,char *filename,int r,int g,int b,int ro,int go,int bo,int size,int bold,int outline,int force)",
     createFont},
    {"int createFontFromImage(int font,char *fname,char *corres)", createFontFromImage},
    {"int setFont(int font)", setFont},
    {"int freeFont(int font)", freeFont},
    {"int setAlphaFont(float al)", setAlphaFont},
    {"int setFont3DText(char * namefont)", setFont3DText},
};

const RuntimeFloatRow fontFloatRows[] = {
    {"float heightFont(float scale)", heightFont},
    {"float lenString(char *_s,float scale)", lenString},
};

}  // namespace

RuntimeRowList fontBuiltinRows() {
    return {fontIntRows, int32_t(std::size(fontIntRows)), fontFloatRows, int32_t(std::size(fontFloatRows))};
}
