// Fonts against the work under them, in the same run: fontDrawString of 1,000 characters over 1,000
// devQuad calls of the same sizes (what is left is the glyph look-up and the advance), and
// fontRenderAtlas at size 48 in the player's text-font style over FreeType rendering the same 223
// glyphs alone (what is left is measuring, bold, mask, shadow, colour and halving).

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"
#include "platform/d3d11/d3d11_device.h"
#include "platform/fonts/system_fonts.h"
#include "ratio_reporter.h"

namespace {

// Both text benchmarks use this count, so their times can be divided without scaling.
constexpr int32_t TEXT_LENGTH = 1000;

RenderDevice& device() {
    static std::unique_ptr<RenderDevice> d = [] {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 1024, 768) != 1) std::abort();
        return made;
    }();
    return *d;
}

const std::string& fontPath() {
    // Looked up once and kept for the whole run, so the c_str() pointers passed on from here stay
    // valid.
    static const std::string path = platformFontPath("DejaVuSans.ttf");
    return path;
}

// Both font() and renderAtlas start from this style, so the drawn font and the measured atlas
// agree. FreeType is initialised first, and a face can be opened once this returns.
void textStyle(FontAtlasBuilder& b) {
    fontInitFreeType(b);
    for (const auto& [code, value] : {std::pair{1, 0xFFFFFF}, {8, 0}, {2, 48}, {11, 12}, {5, 0}, {6, 0xA000A}, {13, 150}})
        fontSetAtlasStyle(b, code, value);
}

// The text font as start-up makes it, on the recording device.
BitmapFont& font() {
    static std::unique_ptr<BitmapFont> f = [] {
        auto made = std::make_unique<BitmapFont>();
        FontAtlasBuilder b;
        textStyle(b);
        fontOpenFace(b, fontPath().c_str());
        // The strip is rendered before the build call reads atlasWidth and atlasHeight, so those
        // describe this strip. The builder itself is local and is gone once the font is made.
        uint8_t* strip = fontRenderAtlas(b);
        fontSetDevice(*made, &device());
        fontBuildFromStripSimple(*made, strip, b.atlasWidth, b.atlasHeight, nullptr, TEXT_FONT_FIRST_TEXTURE);
        return made;
    }();
    return *f;
}

std::string text() {
    std::string t;
    // The alphabet repeats without spaces, so every character is a visible capital letter. The
    // last one, i = 999, gives 999 % 26 = 11, an 'L'.
    for (int32_t i = 0; i < TEXT_LENGTH; ++i) t += char('A' + i % 26);
    return t;
}

void drawString(benchmark::State& state) {
    BitmapFont& f = font();
    RenderDevice& d = device();
    const std::string t = text();
    for (auto _ : state) {
        // Setting the count to zero drops the quads of the previous iteration, so each pass starts
        // with an empty batch instead of adding to a growing one.
        d.quadCount = 0;  // the batch's draw is the device's, not measured here
        fontDrawString(f, 0, 100, t.c_str(), 0.1f, 1, 1, 1);
    }
    d.quadCount = 0;
}
BENCHMARK(drawString)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void quads(benchmark::State& state) {
    BitmapFont& f = font();
    RenderDevice& d = device();
    // One cell, that of 'M', stands for the whole string, so its look-up happens once outside the
    // loop and is not timed.
    const GlyphCell& g = f.glyphs[fontGlyphIndex(f, 'M')];
    for (auto _ : state) {
        d.quadCount = 0;
        float x = 0;
        for (int32_t i = 0; i < TEXT_LENGTH; ++i) {
            // The bind is repeated before every quad although the texture stays the same, so its
            // cost is part of the reference.
            devBindStage0(d, g.texture);
            devQuad(d, x, 100, float(g.width) * 0.1f, float(f.stripHeight) * 0.1f, 0, 0, 0.01f, 0.01f, 1, 1, 1, 1);
            x += 0.5f;
        }
    }
    // Leaves the shared device with an empty batch, so whatever uses it next does not inherit
    // these quads.
    d.quadCount = 0;
}
BENCHMARK(quads)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void renderAtlas(benchmark::State& state) {
    FontAtlasBuilder b;
    textStyle(b);
    // No return is needed here: after SkipWithError the loop over state runs no iterations.
    if (!fontOpenFace(b, fontPath().c_str())) state.SkipWithError("no font");
    for (auto _ : state) {
        uint8_t* strip = fontRenderAtlas(b);
        benchmark::DoNotOptimize(strip);
        // The strip comes from malloc and belongs to the caller, so it is released in every
        // iteration. That release is part of the measured time.
        std::free(strip);
    }
}
BENCHMARK(renderAtlas)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void freetypeGlyphs(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The || opens the face only when the library has been initialised, because FT_New_Face needs
    // a valid library.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath().c_str(), 0, &face)) {
        state.SkipWithError("no font");
        return;
    }
    // FreeType takes this size in 1/64 point, so 48 * 128 = 6,144 means 96 points. A height of 0
    // copies the width and a resolution of 0 means 72 dpi, which gives 96 pixels per em: twice 48,
    // to match an atlas that is drawn large and then halved.
    FT_Set_Char_Size(face, 48 * 128, 0, 0, 0);
    for (auto _ : state)
        for (FT_ULong c = 33; c <= 255; ++c) {
            // Codes 33 to 255 make 223 glyphs. A code the face lacks maps to index 0, the
            // missing-glyph shape, and is still rendered, so the count holds for any font.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    // The face goes before its library, since FT_Done_FreeType also destroys the faces still open
    // in it and would leave this pointer dangling.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(freetypeGlyphs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The timings depend on the font file, so its path is printed with them.
    std::printf("font: %s\n", fontPath().c_str());
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("fontDrawString", "1,000 characters / 1,000 devQuad calls", "drawString/process_time",
                        "quads/process_time");
    reporter.printRatio("fontRenderAtlas", "at 48 / FreeType rendering the same 223 glyphs alone",
                        "renderAtlas/process_time", "freetypeGlyphs/process_time");
    benchmark::Shutdown();
    return 0;
}
