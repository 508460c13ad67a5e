// The glyph solids of "ABCDEFGHIJ" in DejaVu Sans, plain and bevelled, against FreeType decomposing
// the same outlines alone (FT_Outline_Decompose): what is left is flattening, cleaning, grouping,
// triangulating the caps and building the walls.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdlib>

#include "gui/fonts/text3d_font.h"
#include "mesh/mesh_object.h"
#include "platform/fonts/system_fonts.h"
#include "ratio_reporter.h"

namespace {

const char LETTERS[] = "ABCDEFGHIJ";

// Opens the face on the first call and hands the same font to both benchmarks, so they work on the
// same outlines. The object is initialised and reset before the face is opened, and a missing font
// file aborts the program, since neither side could be measured. main releases it after the last
// run.
Text3DFont& font()
{
    static Text3DFont* f = [] {
        auto* made = new Text3DFont;
        font3dInitFont(*made);
        font3dResetFont(*made);
        if (!font3dOpenFace(*made, platformFontPath("DejaVuSans.ttf").c_str())) std::abort();
        return made;
    }();
    return *f;
}

// One pass builds the ten letters. The benchmark argument goes through as the mode: 0 for the
// plain solids, 2 for the bevelled ones.
void glyphs(benchmark::State& state)
{
    Text3DFont& f = font();
    const int32_t mode = int32_t(state.range(0));
    for (auto _ : state)
        for (const char* c = LETTERS; *c != '\0'; ++c) {
            font3dBuildGlyphMesh(f, *c, 2, mode);
            // Meshes are stored by character code, so 'A' is entry 65. Reading the entry keeps the
            // build's result in use.
            benchmark::DoNotOptimize(f.glyphMeshes[int(*c)]);
        }
}
BENCHMARK(glyphs)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The four callbacks count segments and do no other work, so the reference carries little besides
// FreeType's own walk. The comma expression returns 0 because FT_Outline_Decompose stops at the
// first non-zero result.
int moveTo(const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }
int lineTo(const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }
int conicTo(const FT_Vector*, const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }
int cubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }

void decompose(benchmark::State& state)
{
    Text3DFont& f = font();
    // The last two zeros are the shift and delta, so coordinates reach the callbacks unscaled.
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    for (auto _ : state)
        for (const char* c = LETTERS; *c != '\0'; ++c) {
            // Loading replaces the contents of the face's single glyph slot, so the outline is
            // walked before the next letter is loaded. The load is timed with the walk, and
            // FT_LOAD_NO_BITMAP keeps an embedded bitmap from taking the outline's place.
            FT_Load_Glyph(f.face, FT_Get_Char_Index(f.face, FT_ULong(*c)), FT_LOAD_NO_BITMAP);
            int segments = 0;
            FT_Outline_Decompose(&f.face->glyph->outline, &funcs, &segments);
            benchmark::DoNotOptimize(segments);
        }
}
BENCHMARK(decompose)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both ratios divide by the same decompose run, so they can be compared directly: their
    // quotient is the cost of bevelled over plain solids.
    reporter.printRatio("font3dBuildGlyphMesh", "\"ABCDEFGHIJ\" plain / FT_Outline_Decompose of the same outlines",
                        "glyphs/0/process_time", "decompose/process_time");
    reporter.printRatio("font3dBuildGlyphMesh", "\"ABCDEFGHIJ\" bevelled / FT_Outline_Decompose of the same outlines",
                        "glyphs/2/process_time", "decompose/process_time");
    // The benchmarks share this font, so it is released after the last of them has run.
    font3dFreeFont(font());
    return 0;
}
