// The call statements that write fixed line sequences: FSR and gathers, interpolation, value packing,
// quarter grids, local frames, shadows and view bounds.
#include "shader/statements.h"

#include "shader/effect_script.h"
#include "shader/operands.h"
#include "shader/translator_lists.h"
#include "translator_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using shader_test::Lines;
using shader_test::linesOf;
using shader_test::TranslatorPtr;

// Each script built by pixel, vertex or the tests starts with this text, which declares the names
// the statements and the expected lines use. It ends inside no pass, so a caller adds
// "[TECHNIQUE]" straight after it.
const char DEFINES[] = "[VERTEXFORMAT]\nMORPH\n[DEFINES]\nMATRIX WORLD;\nVECTOR Interpolant;\nVECTOR a;\nVECTOR b;\n"
                       "VECTOR c;\nPSVECTOR SIZETEX;\nPSVECTOR SIZEDEST;\nPSVECTOR RCAS;\nPSVECTOR uv;\nTEXTURE Tex;\n"
                       "TEXTURE Other;\n";

// Owns the translator, so line lists and flags can be read after translate returns. vertex and
// pixel read pass 0; functions takes the pass number.
struct Translation {
    TranslatorPtr translator{new ShaderTranslator()};
    bool ok = false;
    ShaderTranslator& t() { return *translator; }
    Lines vertex() { return linesOf(t().vertexMainLines[0]); }
    Lines pixel() { return linesOf(t().pixelMainLines[0]); }
    Lines functions(int32_t pass = 0) { return linesOf(t().pixelFunctionLines[pass]); }
    bool flag(ShaderError e) { return t().errorFlags[e] != 0; }
};

// The FSR sources are set between initialisation and translation, so the first cannot overwrite
// them and the second sees them. The result comes back on failure too, for tests that read flags
// and error text.
std::unique_ptr<Translation> translate(const std::string& script, int32_t fsr0 = 0, int32_t fsr1 = 0) {
    auto r = std::make_unique<Translation>();
    shtInitTranslator(r->t(), -1);
    r->t().fsrSource0 = fsr0;
    r->t().fsrSource1 = fsr1;
    r->ok = shtTranslateEffectScript(r->t(), script.c_str());
    return r;
}

// body in a "[SHADER]" section of a pass binding Tex to stage 0; functions its "[PSFUNCTIONS]" text.
std::unique_ptr<Translation> pixel(const std::string& body, const std::string& functions = "",
                                   const std::string& techniqueWords = "", int32_t fsr0 = 0, int32_t fsr1 = 0) {
    // techniqueWords and functions must end with a newline, because the next header is joined
    // directly to them; body gets its own. With empty functions the "[PSFUNCTIONS]" header is left
    // out altogether.
    return translate(std::string(DEFINES) + "[TECHNIQUE]\n" + techniqueWords + "[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n" +
                         (functions.empty() ? "" : "[PSFUNCTIONS]\n" + functions) + "[SHADER]\n" + body + "\n[END]\n",
                     fsr0, fsr1);
}

// Puts body in "[POSITION]" of a pass that has no render states and so no bound texture.
std::unique_ptr<Translation> vertex(const std::string& body) {
    return translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[POSITION]\n" + body + "\n[END]\n");
}

// Where run stands in lines as consecutive lines; -1 when it does not.
long find(const Lines& lines, const Lines& run) {
    // Whole lines must be equal and adjacent: one extra line in between, or a type written in
    // front of a name, makes the search fail.
    const auto at = std::search(lines.begin(), lines.end(), run.begin(), run.end());
    return at == lines.end() ? -1 : long(at - lines.begin());
}

// Counts the lines that contain text, so two hits in one line count once.
long countOf(const Lines& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A translator after a script was read, for statements translated one by one: the registers they take
// and the lines they write.
struct Direct {
    // Must stay declared before t, which is a reference into it and is bound when members are
    // initialised in declaration order.
    std::unique_ptr<Translation> r = pixel("Out = uv;");
    ShaderTranslator& t = r->t();
    LineList out{};
    char dest[SHT_POOL_SLOT_SIZE] = "r9";
    Direct() {
        // Points the translator at this object's own list, so lines go to out instead of the list
        // used while the starting script was translated.
        t.currentLines = &out;
        // Drops the marks left by translating "Out = uv;", so registersTaken starts from zero. run
        // does not clear them between statements.
        for (int32_t& mark : t.usedRegisters)
            mark = 0;
        for (uint8_t& flag : t.errorFlags)
            flag = 0;
    }
    ~Direct() { shtClearLineList(out); }
    // Translates one statement with the pool reset first. The destination is copied into dest to
    // give the translator a writable buffer; a name longer than the buffer is cut by snprintf.
    const char* run(const char* statement, const char* destination = "r9") {
        shtResetPool();
        std::snprintf(dest, sizeof dest, "%s", destination);
        return shtTranslateStatement(t, statement, dest, out);
    }
    // Counts marks equal to exactly 1; a register with another mark is not included.
    int32_t registersTaken() const { return int32_t(std::count(std::begin(t.usedRegisters), std::end(t.usedRegisters), 1)); }
    Lines lines() const { return linesOf(out); }
};

// One user function per colour channel, each gathering from stage 0, which pixel binds to Tex.
const char GATHER_FUNCTIONS[] =
    "float4 FSRGatherRed(float2 m)\n{\n c=gatherRed(0,m.xy);\n c;\n};\n"
    "float4 FSRGatherGreen(float2 m)\n{\n c=gatherGreen(0,m.xy);\n c;\n};\n"
    "float4 FSRGatherBlue(float2 m)\n{\n c=gatherBlue(0,m.xy);\n c;\n};\n";
const char SAMPLE_FUNCTION[] = "float4 FSRSample(float2 m)\n{\n c=sample(0,m.xy);\n c;\n};\n";

TEST(FsrStatements, UpscalingAndSharpeningLines) {
    auto easu = pixel("Out = fsrEASU(Tex0);");
    ASSERT_TRUE(easu->ok) << easu->t().errorText;
    // fsrStatementMode is 1 after an upscaling statement and 2 after a sharpening one.
    EXPECT_EQ(easu->t().fsrStatementMode, 1);
    EXPECT_GE(find(easu->pixel(), {"FsrEasuCon(SIZETEX.x,SIZETEX.y,SIZETEX.x,SIZETEX.y,SIZEDEST.x,SIZEDEST.y);",
                                   "AU2 gxy = AU2(i.t0.xy * SIZEDEST.xy);", "AF3 col = FsrEasuF(gxy);",
                                   "r0 = float4(col.xyz,1.0f);"}),
              0)
        << joined(easu->pixel());

    auto rcas = pixel("Out = fsrRCAS(RCAS.x,Tex0);");
    ASSERT_TRUE(rcas->ok) << rcas->t().errorText;
    EXPECT_EQ(rcas->t().fsrStatementMode, 2);
    EXPECT_GE(find(rcas->pixel(), {"FsrRcasCon(RCAS.x);", "AU2 gxy = AU2(i.t0.xy * SIZEDEST.xy);",
                                   "AF3 col = FsrRcasF(gxy);", "r0 = float4(col.xyz,1.0f);"}),
              0)
        << joined(rcas->pixel());

    // The last statement decides; the locals are declared once in a block.
    auto both = pixel("x = fsrEASU(Tex0);\nOut = fsrRCAS(RCAS.x,Tex0);\nOut = Out + x;");
    EXPECT_EQ(both->t().fsrStatementMode, 2);
    EXPECT_EQ(countOf(both->pixel(), "AU2 gxy"), 1);
    EXPECT_EQ(countOf(both->pixel(), "AF3 col"), 1);
    // find compares whole lines, so this hit must be a plain assignment with no type in front: the
    // second statement reuses the gxy and col that the first one declared.
    EXPECT_GE(find(both->pixel(), {"gxy = AU2(i.t0.xy * SIZEDEST.xy);", "col = FsrRcasF(gxy);"}), 0);

    // Sharpening without its comma: the mode is set, nothing written.
    auto noComma = pixel("Out = fsrRCAS(Tex0);");
    // The mode is already 2 when the missing comma is found, so a failed statement still leaves
    // its mark on the translator.
    EXPECT_TRUE(noComma->flag(errorSyntax));
    EXPECT_EQ(noComma->t().fsrStatementMode, 2);
    EXPECT_EQ(countOf(noComma->pixel(), "Fsr"), 0);

    // The texture coordinate must have two components; uv.xyz has three and is refused.
    EXPECT_TRUE(pixel("Out = fsrEASU(uv.xyz);")->flag(errorModifiers));
}

TEST(FsrStatements, GathersReadTheirChannelAtFourTexelCentres) {
    auto r = pixel("Out = uv;", "float4 FSRGatherGreen(float2 m)\n{\n c=gatherGreen(0,m.xy);\n c;\n};\n");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // Each read lands on a texel centre. With m.x * SIZETEX.x = 10.3, floor gives 10 and the
    // offsets give 9.5 and 10.5, the centres of texels 9 and 10. The components x, y, z, w take
    // the corners in the order HLSL's Gather returns them, so swapping two lines would change the
    // result. The second ".xy" is appended to the argument, which already ends in one.
    const Lines expected = {"float4 gth;",
                            "gth.xy = floor(m.xy.xy * SIZETEX.xy) +float2(-0.5,0.5);",
                            "r0.x = Tex.Sample(smp, gth.xy * SIZETEX.zw).g;",
                            "gth.xy = floor(m.xy.xy * SIZETEX.xy) +float2(0.5,0.5);",
                            "r0.y = Tex.Sample(smp, gth.xy * SIZETEX.zw).g;",
                            "gth.xy = floor(m.xy.xy * SIZETEX.xy) +float2(0.5,-0.5);",
                            "r0.z = Tex.Sample(smp, gth.xy * SIZETEX.zw).g;",
                            "gth.xy = floor(m.xy.xy * SIZETEX.xy) +float2(-0.5,-0.5);",
                            "r0.w = Tex.Sample(smp, gth.xy * SIZETEX.zw).g;"};
    EXPECT_GE(find(r->functions(), expected), 0) << joined(r->functions());

    // Two gathers in one body declare gth once; loops and the Mip state change nothing.
    auto two = pixel("Out = uv;", "float4 f(float2 m)\n{\n c=gatherRed(0,m.xy);\n d=gatherBlue(0,m.xy);\n c=c+d;\n c;\n};\n");
    ASSERT_TRUE(two->ok) << two->t().errorText;
    EXPECT_EQ(countOf(two->functions(), "float4 gth"), 1);
    // Four lines end in ").b;" because the red gather's reads end in ").r;" and are not counted.
    EXPECT_EQ(countOf(two->functions(), ").b;"), 4);
    auto looped = pixel("rep(2);\nc = gatherRed(0,uv.xy);\nendrep;\nOut = c;", "", "");
    // Still four reads: the loop body is written once and not repeated for each of the two rounds.
    EXPECT_EQ(countOf(looped->pixel(), ".Sample(smp, gth.xy * SIZETEX.zw).r;"), 4) << joined(looped->pixel());
    EXPECT_EQ(countOf(looped->pixel(), "SampleLevel"), 0);
}

TEST(FsrStatements, GatherErrors) {
    // A stage outside 0 to 15 or not a number reads stage 0; an unbound stage or a missing comma reads
    // nothing. Each sets the syntax flag.
    struct Case {
        const char* statement;
        // One gather writes four reads, so 4 means a complete gather from stage 0 and 0 means
        // none. Stage 1 is in range, but pixel binds stage 0 alone.
        long reads;
    };
    for (const Case& c : {Case{"Out = gatherRed(16,uv.xy);", 4}, Case{"Out = gatherRed(x,uv.xy);", 4},
                          Case{"Out = gatherRed(1,uv.xy);", 0}, Case{"Out = gatherRed(uv.xy);", 0}}) {
        auto r = pixel(c.statement);
        EXPECT_TRUE(r->flag(errorSyntax)) << c.statement;
        EXPECT_EQ(countOf(r->pixel(), "Tex.Sample"), c.reads) << c.statement;
    }
}

// Index of the first line that begins with text; -1 when none does.
long lineStarting(const Lines& lines, const std::string& text) {
    // rfind with position 0 tests the start of the line alone, so a name that appears later in a
    // line, such as in a call, is no match.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(text, 0) == 0)
            return long(i);
    return -1;
}

TEST(FsrLibrary, UpscalingAndSharpeningBlocksFollowTheUserFunctions) {
    auto easu = pixel("Out = fsrEASU(Tex0);", GATHER_FUNCTIONS);
    ASSERT_TRUE(easu->ok) << easu->t().errorText;
    const Lines lines = easu->functions();
    const long layer = lineStarting(lines, "#define AF1 float");
    // Stops the test before the next line indexes layer - 1, which needs a layer that exists and
    // is not the first line. User functions come first, so zero would be wrong here.
    ASSERT_GT(layer, 0);
    EXPECT_EQ(lines[size_t(layer) - 1], "");
    EXPECT_LT(lineStarting(lines, "float4 FSRGatherBlue("), layer);
    EXPECT_GT(lineStarting(lines, "AF3 FsrEasuF(AU2 ip)"), layer);
    // The one blank line sits just before the layer, as a separator; none may follow from there to
    // the end.
    EXPECT_EQ(std::count(lines.begin() + layer, lines.end(), ""), 0);
    EXPECT_EQ(lineStarting(lines, "AF3 FsrRcasF("), -1);
    EXPECT_EQ(lineStarting(lines, "#define AU1 float"), -1); // not the float layer
    EXPECT_GE(lineStarting(lines, "\tAF2 fp = floor(pp);"), 0); // indentation kept

    auto rcas = pixel("Out = fsrRCAS(RCAS.x,Tex0);", SAMPLE_FUNCTION);
    ASSERT_TRUE(rcas->ok) << rcas->t().errorText;
    const Lines sharpened = rcas->functions();
    EXPECT_EQ(sharpened[0], "float4 FSRSample(float2 m)");
    EXPECT_LT(lineStarting(sharpened, "#define AF1 float"), lineStarting(sharpened, "AF3 FsrRcasF(AU2 ip)"));
    EXPECT_EQ(lineStarting(sharpened, "AF3 FsrEasuF("), -1);

    // No FSR statement, no source: nothing.
    EXPECT_EQ(pixel("Out = uv;", SAMPLE_FUNCTION)->functions().size(), 7u);
}

TEST(FsrLibrary, SourceBlocksNeedTheirBoundTexture) {
    const std::string sharpenedRead = "Out = sample(0,uv);";
    auto tiled = pixel(sharpenedRead, "", "TILED\n", 1);
    ASSERT_TRUE(tiled->ok) << tiled->t().errorText;
    const Lines lines = tiled->functions();
    const long layer = lineStarting(lines, "#define AU1 float");
    // Zero is allowed here, unlike in the test above: this script has no user functions, so the
    // layer may be the first line.
    ASSERT_GE(layer, 0);
    EXPECT_GT(lineStarting(lines, "AF4 FsrRcasF0(AU2 ip, AF1 sharpness)"), layer);
    // The tile sampler turns its coordinate into a pixel position with SIZEDEST0 and calls the
    // sharpening function of source 0, so that function's block has to be present as well.
    EXPECT_GE(find(lines, {"AF4 TiledSample0(AF2 m)", "{", "\tAU2 gxy = AU2(m.xy * SIZEDEST0.xy);",
                           "\tAF4 col = FsrRcasF0(AF2(gxy),0.0025f);", "\treturn col;", "}"}),
              0)
        << joined(lines);
    EXPECT_EQ(lineStarting(lines, "AF4 FsrRcasF1("), -1);

    // Without TILED no tile sampler; source 1 bound gives its own block.
    auto second = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n"
                                                   "Texture[1] Other\n[SHADER]\nOut = sample(1,uv);\n[END]\n",
                            1, 1);
    ASSERT_TRUE(second->ok) << second->t().errorText;
    EXPECT_EQ(lineStarting(second->functions(), "AF4 TiledSample0("), -1);
    EXPECT_GE(lineStarting(second->functions(), "AF4 FsrRcasF1(AU2 ip, AF1 sharpness)"), 0);

    // No texture on stage 0 in the first pass: the float layer only.
    auto unbound = translate(std::string(DEFINES) + "[TECHNIQUE]\nTILED\n[PASS0]\n[RENDER_STATE]\nTexture[1] Other\n"
                                                    "[SHADER]\nOut = uv;\n[END]\n",
                             1);
    ASSERT_TRUE(unbound->ok) << unbound->t().errorText;
    EXPECT_GE(lineStarting(unbound->functions(), "#define AU1 float"), 0);
    EXPECT_EQ(lineStarting(unbound->functions(), "AF4 FsrRcasF0("), -1);
    EXPECT_EQ(lineStarting(unbound->functions(), "AF4 TiledSample0("), -1);

    // Every pass that meets the conditions carries the text.
    auto passes = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n[SHADER]\n"
                                                   "Out = fsrRCAS(RCAS.x,Tex0);\n[PASS1]\n[SHADER]\nOut = uv;\n[END]\n");
    EXPECT_GE(lineStarting(passes->functions(0), "AF3 FsrRcasF(AU2 ip)"), 0);
    EXPECT_GE(lineStarting(passes->functions(1), "AF3 FsrRcasF(AU2 ip)"), 0);
}

} // namespace
