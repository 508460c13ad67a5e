#include "gui/fonts/startup_fonts.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "device/state_switcher.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"
#include "gui/fonts/glyph_strip.h"
#include "gui/fonts/text3d_font.h"
#include "gui/windowing.h"
#include "gui/images/png_codec.h"
#include "platform/fonts/system_fonts.h"
#include "player/image_record.h"

void fontsAttachDevice(RenderDevice* device) {
    guiDevice = device;  // the toolkit draws where the fonts do
    for (BitmapFont* font : {&interfaceFont, &interfaceFontLight, &textFont, &spareFont}) fontSetDevice(*font, device);
    text3DFont.device = device;  // the 3D text's buffers live on the player's device
}

namespace {

struct TextFontStrip {
    uint8_t* pixels = nullptr;  // malloc'd, handed to the font
    int32_t width = 0, height = 0;
    std::vector<GlyphSpan> spans;  // where each character lies in it
};

TextFontStrip renderTextFontStrip() {
    FontAtlasBuilder builder;
    fontInitFreeType(builder);
    fontSetAtlasStyle(builder, 1, 0xFFFFFF);
    fontSetAtlasStyle(builder, 8, 0);
    fontSetAtlasStyle(builder, 2, 48);
    fontSetAtlasStyle(builder, 11, 12);
    fontSetAtlasStyle(builder, 5, 0);
    fontSetAtlasStyle(builder, 6, 0xA000A);
    fontSetAtlasStyle(builder, 13, 150);
    // A system without the file gets the best match of its family.
    const std::string path = platformFontPath("tahoma.ttf");
    fontOpenFace(builder, path.c_str());
    TextFontStrip strip;
    strip.pixels = fontRenderAtlas(builder);
    strip.width = builder.atlasWidth;
    strip.height = builder.atlasHeight;
    strip.spans = builder.glyphSpans;
    return strip;
}

// A strip begun and not taken (a start that failed before the fonts) is waited for and freed at exit.
struct PendingStrip {
    std::future<TextFontStrip> strip;
    ~PendingStrip() {
        if (strip.valid()) std::free(strip.get().pixels);
    }
} pending;

}  // namespace

void textFontPrepare() {
    if (!pending.strip.valid()) pending.strip = std::async(std::launch::async, renderTextFontStrip);
}

void textFontBuild() {
    const TextFontStrip strip = pending.strip.valid() ? pending.strip.get() : renderTextFontStrip();
    if (textFont.device) devSetState(*textFont.device, 7, 16);
    fontBuildFromStripSimple(textFont, strip.pixels, strip.width, strip.height, nullptr, TEXT_FONT_FIRST_TEXTURE,
                             strip.spans.data(), int32_t(strip.spans.size()));
    if (textFont.device) devSetState(*textFont.device, 7, 15);
    fontSetSpaceWidth(textFont, 12.0f);
    fontSetCharSpacing(textFont, 5.0f);
}

bool glyphStripDecode(ImageRecord* out) {
    imgDecodePng(glyphStrip, glyphStripSize, out, 0);
    return out->pixels != nullptr && !out->isGrey;
}

void interfaceFontBuild(int32_t light, const ImageRecord* strip) {
    BitmapFont& font = light ? interfaceFontLight : interfaceFont;
    if (!strip || !strip->pixels || strip->isGrey || strip->width <= 0 || strip->height <= 0) return;
    const size_t bytes = size_t(strip->width) * size_t(strip->height) * 4;
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes));
    if (!copy) return;
    std::memcpy(copy, strip->pixels, bytes);
    // The program's own strip comes with its spans; another strip is split into its runs.
    const bool own = strip->width == glyphStripWidth && strip->height == glyphStripHeight;
    fontBuildFromStrip(font, copy, strip->width, strip->height, nullptr,
                       light ? INTERFACE_FONT_LIGHT_FIRST_TEXTURE : INTERFACE_FONT_FIRST_TEXTURE,
                       own ? glyphStripSpans : nullptr, own ? glyphStripSpanCount : 0);
    fontSetSpaceWidth(font, 2.0f);
    fontSetCharSpacing(font, 0.0f);
}
