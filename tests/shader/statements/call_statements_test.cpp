// The call statements that write fixed line sequences: FSR and gathers, interpolation, value packing,
// quarter grids, local frames, shadows and view bounds.
#include "shader/statements/statements.h"

#include "../translator_test_support.h"
#include "shader/effect_script.h"
#include "shader/statements/operands.h"
#include "shader/translator_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using shader_test::Lines;
using shader_test::linesOf;
using shader_test::TranslatorPtr;

// The text stops before "[TECHNIQUE]", so each helper appends its own technique and pass. The
// interpolation cases lean on MORPH for a second position and normal: iPos2 and iNorm2 come out as
// i.v1 and i.v4.
const char DEFINES[] = "[VERTEXFORMAT]\nMORPH\n[DEFINES]\nMATRIX WORLD;\nVECTOR Interpolant;\nVECTOR a;\nVECTOR b;\n"
                       "VECTOR c;\nPSVECTOR SIZETEX;\nPSVECTOR SIZEDEST;\nPSVECTOR RCAS;\nPSVECTOR uv;\nTEXTURE Tex;\n"
                       "TEXTURE Other;\n";

// Owns one translator and the outcome of one script. vertex() and pixel() read the main program of
// pass 0 only; functions() takes the pass, because library text is checked in later passes too.
struct Translation {
    TranslatorPtr translator{new ShaderTranslator()};
    bool ok = false;
    ShaderTranslator& t() { return *translator; }
    Lines vertex() { return linesOf(t().vertexMainLines[0]); }
    Lines pixel() { return linesOf(t().pixelMainLines[0]); }
    Lines functions(int32_t pass = 0) { return linesOf(t().pixelFunctionLines[pass]); }
    bool flag(ShaderError e) { return t().errorFlags[e] != 0; }
};

// The FSR sources are set after initialisation and before the script is read, so that the
// translation sees them. The result lives on the heap: its address stays fixed while Direct keeps
// a reference to the translator inside it.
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
    // techniqueWords and functions are pasted in as they are and must bring their own line ends,
    // as in "TILED\n"; without one, the next section head would join their last line. With no
    // functions the "[PSFUNCTIONS]" head is left out as well.
    return translate(std::string(DEFINES) + "[TECHNIQUE]\n" + techniqueWords + "[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n" +
                         (functions.empty() ? "" : "[PSFUNCTIONS]\n" + functions) + "[SHADER]\n" + body + "\n[END]\n",
                     fsr0, fsr1);
}

// The body becomes the "[POSITION]" section of the only pass. No texture is bound here, so
// statements that read a stage need pixel() instead.
std::unique_ptr<Translation> vertex(const std::string& body) {
    return translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[POSITION]\n" + body + "\n[END]\n");
}

// Where run stands in lines as consecutive lines; -1 when it does not.
long find(const Lines& lines, const Lines& run) {
    // The run must match whole lines without a gap: {"b", "c"} in {"a", "b", "c"} gives 1, while
    // {"a", "c"} gives -1. Tests compare with 0 or more, since declarations and other statements
    // may come before the run.
    const auto at = std::search(lines.begin(), lines.end(), run.begin(), run.end());
    return at == lines.end() ? -1 : long(at - lines.begin());
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
long countOf(const Lines& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Used for failure messages, so that a failed find() shows the whole program.
std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A translator after a script was read, for statements translated one by one: the registers they take
// and the lines they write.
struct Direct {
    // Must stay declared before t: members are initialised in order of declaration, and t is bound
    // to the translator that r owns.
    std::unique_ptr<Translation> r;
    ShaderTranslator& t;
    LineList out{};
    char dest[SHT_POOL_SLOT_SIZE] = "";
    explicit Direct(bool pixelProgram = false)
        : r(pixelProgram ? pixel("Out = uv;") : vertex("oPos = a;")), t(r->t()) {
        // The translator keeps the address of out, a member of this object. Direct therefore has
        // to stay where it was built; its unique_ptr and its destructor already rule out copies
        // and moves.
        t.currentLines = &out;
        t.currentPass = 0;
        t.countInstructions = pixelProgram ? 1 : 0; // statements run as the chosen program's code
        // Starting the count again at 0 puts "s" in the first slot and makes it the only declared
        // scalar, whatever the script left behind. The cases use it as a destination that has one
        // component without any swizzle.
        t.scalarVariableCount = 0;
        std::snprintf(t.scalarVariables[t.scalarVariableCount++], SHT_NAME_SIZE, "s");
        reset();
    }
    // The lines in out are released here, while the translator still exists; r is destroyed after
    // this body.
    ~Direct() { shtClearLineList(out); }
    // Every register free, no flag set, no line written.
    void reset() {
        // The loop's r is a register number and hides the member r. All three tables have to be
        // cleared, because a register marked in just one of them can still be passed over when the
        // next temporary is chosen.
        for (int32_t r = 0; r < SHT_TEMP_REGISTERS; ++r)
            t.usedRegisters[r] = t.heldRegisters[r] = t.statementRegisters[r] = 0;
        for (uint8_t& flag : t.errorFlags)
            flag = 0;
        // Emptied so that a later comparison sees the text of the current statement and not that
        // of an earlier failure.
        t.parameterErrorText[0] = '\0';
        shtClearLineList(out);
    }
    // The statement's lines into dest after a reset; its result text.
    std::string run(const char* statement, const char* destination = "r9") {
        // Resetting first lets one Direct serve a whole table of cases: temporaries are handed out
        // from r0 again, which is why the expected lines can name r0 outright.
        reset();
        // The pool has a fixed number of slots, so each statement starts with all of them. Texts
        // from an earlier run may be overwritten from here on; run() returns a std::string so that
        // its callers hold a copy.
        shtResetPool();
        // The default r9 lies above the operands and temporaries of the cases, so a line that
        // writes it cannot be mistaken for an intermediate step.
        std::snprintf(dest, sizeof dest, "%s", destination);
        std::snprintf(t.statementText, sizeof t.statementText, "%s", statement);
        const char* result = shtTranslateStatement(t, statement, dest, out);
        // A null result becomes an empty string, since building a std::string from null is
        // undefined. The tests consequently treat null and empty results alike.
        return result != nullptr ? result : "";
    }
    bool flag(ShaderError e) const { return t.errorFlags[e] != 0; }
    // Counts entries equal to 1 in usedRegisters. Registers named as operands are marked there
    // too, not only temporaries.
    int32_t registersTaken() const { return int32_t(std::count(std::begin(t.usedRegisters), std::end(t.usedRegisters), 1)); }
    Lines lines() const { return linesOf(out); }
};

// One user function for each of the red, green and blue channels, all reading stage 0. They are
// passed as the "[PSFUNCTIONS]" text in front of the upscaling block.
const char GATHER_FUNCTIONS[] =
    "float4 FSRGatherRed(float2 m)\n{\n c=gatherRed(0,m.xy);\n c;\n};\n"
    "float4 FSRGatherGreen(float2 m)\n{\n c=gatherGreen(0,m.xy);\n c;\n};\n"
    "float4 FSRGatherBlue(float2 m)\n{\n c=gatherBlue(0,m.xy);\n c;\n};\n";
const char SAMPLE_FUNCTION[] = "float4 FSRSample(float2 m)\n{\n c=sample(0,m.xy);\n c;\n};\n";

// Follows each FSR statement from script to HLSL. Apart from its lines, a statement leaves a mode
// in the translator, 1 for fsrEASU and 2 for fsrRCAS, and the FsrLibrary tests below show which
// library block goes with which statement.
TEST(FsrStatements, UpscalingAndSharpeningLines) {
    auto easu = pixel("Out = fsrEASU(Tex0);");
    ASSERT_TRUE(easu->ok) << easu->t().errorText;
    EXPECT_EQ(easu->t().fsrStatementMode, 1);
    // The coordinate times SIZEDEST.xy gives a position on the destination: with SIZEDEST.x at
    // 1920, a coordinate of 0.5 becomes 960. The result has three components, so the fourth is
    // filled with 1.0f.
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
    // The second statement assigns gxy and col without their types. HLSL refuses a second
    // declaration of a name in the same block, so a repeated "AU2 gxy" would break the shader.
    EXPECT_GE(find(both->pixel(), {"gxy = AU2(i.t0.xy * SIZEDEST.xy);", "col = FsrRcasF(gxy);"}), 0);

    // Sharpening without its comma: the mode is set, nothing written.
    auto noComma = pixel("Out = fsrRCAS(Tex0);");
    EXPECT_TRUE(noComma->flag(errorSyntax));
    EXPECT_EQ(noComma->t().fsrStatementMode, 2);
    EXPECT_EQ(countOf(noComma->pixel(), "Fsr"), 0);

    // A three-component coordinate is refused with the modifiers flag, not the syntax flag.
    EXPECT_TRUE(pixel("Out = fsrEASU(uv.xyz);")->flag(errorModifiers));
}

// Each gather is written as four single reads, one for each component of the result.
TEST(FsrStatements, GathersReadTheirChannelAtFourTexelCentres) {
    auto r = pixel("Out = uv;", "float4 FSRGatherGreen(float2 m)\n{\n c=gatherGreen(0,m.xy);\n c;\n};\n");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    // With SIZETEX.x at 4, SIZETEX.z at 0.25 and m.x at 0.5, floor gives 2; the offsets lead to
    // 1.5 and 2.5, and so to 0.375 and 0.625, the centres of the two texels around the edge. The
    // offsets run lower left, lower right, upper right, upper left for x, y, z, w, the order of
    // HLSL's own Gather. The doubled "m.xy.xy" is the argument as written plus the appended
    // swizzle.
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
    // Only the reads of the blue gather end in ").b;", so four means one read per component and
    // none taken over by the red gather.
    EXPECT_EQ(countOf(two->functions(), ").b;"), 4);
    auto looped = pixel("rep(2);\nc = gatherRed(0,uv.xy);\nendrep;\nOut = c;", "", "");
    // The body of rep is written once inside the loop, hence four reads and not eight for two
    // rounds.
    EXPECT_EQ(countOf(looped->pixel(), ".Sample(smp, gth.xy * SIZETEX.zw).r;"), 4) << joined(looped->pixel());
    EXPECT_EQ(countOf(looped->pixel(), "SampleLevel"), 0);
}

TEST(FsrStatements, GatherErrors) {
    // A stage outside 0 to 15 or not a number reads stage 0; an unbound stage or a missing comma reads
    // nothing. Each sets the syntax flag.
    struct Case {
        const char* statement;
        // Number of lines that sample Tex: 4 when the gather fell back to stage 0, 0 when it was
        // dropped.
        long reads;
    };
    // Stage 1 is a valid number, but pixel() binds stage 0 only, so that case tests a missing
    // texture and not a bad index.
    for (const Case& c : {Case{"Out = gatherRed(16,uv.xy);", 4}, Case{"Out = gatherRed(x,uv.xy);", 4},
                          Case{"Out = gatherRed(1,uv.xy);", 0}, Case{"Out = gatherRed(uv.xy);", 0}}) {
        auto r = pixel(c.statement);
        EXPECT_TRUE(r->flag(errorSyntax)) << c.statement;
        EXPECT_EQ(countOf(r->pixel(), "Tex.Sample"), c.reads) << c.statement;
    }
}

// Index of the first line that begins with text; -1 when none does.
long lineStarting(const Lines& lines, const std::string& text) {
    // rfind with start position 0 can match at the beginning of the line only, which makes it a
    // prefix test. An indented line is therefore found only if the text includes its tab.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(text, 0) == 0)
            return long(i);
    return -1;
}

// HLSL wants a function declared before it is called, so the order matters: the user's functions
// first, then the macro layer, then the function built on it.
TEST(FsrLibrary, UpscalingAndSharpeningBlocksFollowTheUserFunctions) {
    auto easu = pixel("Out = fsrEASU(Tex0);", GATHER_FUNCTIONS);
    ASSERT_TRUE(easu->ok) << easu->t().errorText;
    const Lines lines = easu->functions();
    const long layer = lineStarting(lines, "#define AF1 float");
    // Has to stop the test on failure: the lines below use layer - 1 as an index and begin() +
    // layer as a start, and both need a layer above 0.
    ASSERT_GT(layer, 0);
    EXPECT_EQ(lines[size_t(layer) - 1], "");
    EXPECT_LT(lineStarting(lines, "float4 FSRGatherBlue("), layer);
    EXPECT_GT(lineStarting(lines, "AF3 FsrEasuF(AU2 ip)"), layer);
    // From the macro layer to the end no line is empty, so the single blank line checked above is
    // the separator.
    EXPECT_EQ(std::count(lines.begin() + layer, lines.end(), ""), 0);
    // Only the block of the statement in use is written; the sharpening function stays out of an
    // upscaling shader.
    EXPECT_EQ(lineStarting(lines, "AF3 FsrRcasF("), -1);
    EXPECT_EQ(lineStarting(lines, "#define AU1 float"), -1); // not the float layer
    EXPECT_GE(lineStarting(lines, "\tAF2 fp = floor(pp);"), 0); // indentation kept

    auto rcas = pixel("Out = fsrRCAS(RCAS.x,Tex0);", SAMPLE_FUNCTION);
    ASSERT_TRUE(rcas->ok) << rcas->t().errorText;
    const Lines sharpened = rcas->functions();
    // The user function opens the list, with nothing placed ahead of it.
    EXPECT_EQ(sharpened[0], "float4 FSRSample(float2 m)");
    EXPECT_LT(lineStarting(sharpened, "#define AF1 float"), lineStarting(sharpened, "AF3 FsrRcasF(AU2 ip)"));
    EXPECT_EQ(lineStarting(sharpened, "AF3 FsrEasuF("), -1);

    // No FSR statement, no source: nothing.
    EXPECT_EQ(pixel("Out = uv;", SAMPLE_FUNCTION)->functions().size(), 7u);
}

// The blocks tested here come from the source settings passed as the last arguments, not from an
// FSR statement: the script only samples. Source n needs a texture on stage n, and the tile
// sampler needs the TILED word as well.
TEST(FsrLibrary, SourceBlocksNeedTheirBoundTexture) {
    const std::string sharpenedRead = "Out = sample(0,uv);";
    auto tiled = pixel(sharpenedRead, "", "TILED\n", 1);
    ASSERT_TRUE(tiled->ok) << tiled->t().errorText;
    const Lines lines = tiled->functions();
    const long layer = lineStarting(lines, "#define AU1 float");
    // Index 0 is allowed here, unlike in the previous test, because there are no user functions
    // that would have to come first.
    ASSERT_GE(layer, 0);
    EXPECT_GT(lineStarting(lines, "AF4 FsrRcasF0(AU2 ip, AF1 sharpness)"), layer);
    // The tile sampler turns its coordinate into a position with SIZEDEST0 and hands it to the
    // sharpening function of source 0. The sharpness is written into the call as text, 0.0025f, so
    // the shader needs no constant for it.
    EXPECT_GE(find(lines, {"AF4 TiledSample0(AF2 m)", "{", "\tAU2 gxy = AU2(m.xy * SIZEDEST0.xy);",
                           "\tAF4 col = FsrRcasF0(AF2(gxy),0.0025f);", "\treturn col;", "}"}),
              0)
        << joined(lines);
    // Source 1 was left at 0, so its function is absent even though source 0 has one.
    EXPECT_EQ(lineStarting(lines, "AF4 FsrRcasF1("), -1);

    // Without TILED no tile sampler; source 1 bound gives its own block.
    auto second = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n"
                                                   "Texture[1] Other\n[SHADER]\nOut = sample(1,uv);\n[END]\n",
                            1, 1);
    ASSERT_TRUE(second->ok) << second->t().errorText;
    // Source 0 is on and its stage is bound here too; only the missing TILED word keeps the tile
    // sampler out.
    EXPECT_EQ(lineStarting(second->functions(), "AF4 TiledSample0("), -1);
    EXPECT_GE(lineStarting(second->functions(), "AF4 FsrRcasF1(AU2 ip, AF1 sharpness)"), 0);

    // No texture on stage 0 in the first pass: the float layer only.
    auto unbound = translate(std::string(DEFINES) + "[TECHNIQUE]\nTILED\n[PASS0]\n[RENDER_STATE]\nTexture[1] Other\n"
                                                    "[SHADER]\nOut = uv;\n[END]\n",
                             1);
    ASSERT_TRUE(unbound->ok) << unbound->t().errorText;
    // The layer depends on the source setting alone. The two checks below show that the functions
    // needing the texture are dropped.
    EXPECT_GE(lineStarting(unbound->functions(), "#define AU1 float"), 0);
    EXPECT_EQ(lineStarting(unbound->functions(), "AF4 FsrRcasF0("), -1);
    EXPECT_EQ(lineStarting(unbound->functions(), "AF4 TiledSample0("), -1);

    // Every pass that meets the conditions carries the text.
    auto passes = translate(std::string(DEFINES) + "[TECHNIQUE]\n[PASS0]\n[RENDER_STATE]\nTexture[0] Tex\n[SHADER]\n"
                                                   "Out = fsrRCAS(RCAS.x,Tex0);\n[PASS1]\n[SHADER]\nOut = uv;\n[END]\n");
    EXPECT_GE(lineStarting(passes->functions(0), "AF3 FsrRcasF(AU2 ip)"), 0);
    // The second pass holds no FSR statement and still gets the block: the mode belongs to the
    // translator, not to a pass.
    EXPECT_GE(lineStarting(passes->functions(1), "AF3 FsrRcasF(AU2 ip)"), 0);
}

// A statement into a destination and the lines it writes.
struct LinesCase {
    const char* statement;
    // Serves twice, as the destination given to the statement and as the result text expected
    // back.
    const char* dest;
    Lines lines;
};

// Compares the complete output, spaces included, so a changed blank in a generated line fails the
// case. The result must be the destination itself, which tells the caller that the value is
// already in place.
void expectLines(Direct& d, const LinesCase& c) {
    const std::string result = d.run(c.statement, c.dest);
    EXPECT_EQ(d.lines(), c.lines) << c.statement;
    EXPECT_EQ(result, c.dest) << c.statement;
    EXPECT_FALSE(d.flag(errorSyntax)) << c.statement;
}

// Statements that fail with the parameters error: nothing written, no register taken, empty result.
void expectParameterErrors(Direct& d, std::initializer_list<const char*> statements) {
    for (const char* statement : statements) {
        EXPECT_EQ(d.run(statement), "") << statement;
        EXPECT_TRUE(d.flag(errorParameters)) << statement;
        EXPECT_TRUE(d.flag(errorSyntax)) << statement;
        // The recorded text is the failing statement in full, so a message can quote it.
        EXPECT_STREQ(d.t.parameterErrorText, statement);
        EXPECT_EQ(d.registersTaken(), 0) << statement;
        EXPECT_TRUE(d.lines().empty()) << statement;
    }
}

// Blending two values takes the difference, scales it and adds the first: with 2 and 6 and an
// Interpolant of 0.25, 4 * 0.25 + 2 gives 3. The interpolation forms take a weight for each value
// instead and add the two products.
TEST(Interpolation, HlslLines) {
    Direct d;
    // Positions get w = 1.0f and normals w = 0.0f before the matrix is applied, so that a
    // translation moves positions and leaves normals alone. The base forms take no matrix and
    // write straight into the destination.
    const LinesCase cases[] = {
        {"interpolate(iPos,iPos2,Interpolant,WORLD)", "r9",
         {"r0.xyz = i.v1.xyz - i.v0.xyz;", "r0.xyz = Interpolant.xyz * r0.xyz + i.v0.xyz;", "r0.w = 1.0f;",
          "r9 = mul( r0 , WORLD );"}},
        {"normal_interpolate(iNorm,iNorm2,Interpolant,WORLD)", "r9",
         {"r0.xyz = i.v4.xyz - i.v3.xyz;", "r0.xyz = r0.xyz * Interpolant.xyz + i.v3.xyz;", "r0.w = 0.0f;",
          "r9 = mul( r0 , WORLD);"}},
        {"interpolation(iPos,iPos2,a,b,WORLD)", "r9",
         {"r0.xyz = i.v0.xyz * a.xyz;", "r0.xyz = i.v1.xyz * b.xyz + r0.xyz;", "r0.w = 1.0f;",
          "r9 = mul( r0 ,  WORLD );"}},
        {"normal_interpolation(iNorm,iNorm2,a,b,WORLD)", "r9",
         {"r0.xyz = i.v3.xyz * a.xyz;", "r0.xyz = i.v4.xyz * b.xyz + r0.xyz;", "r0.w = 0.0f;",
          "r9 = mul( r0 , WORLD );"}},
        {"interpolate_base(iPos,iPos2,Interpolant)", "r9",
         {"r0.xyz = i.v1.xyz - i.v0.xyz;", "r9.xyz = Interpolant.xyz * r0.xyz + i.v0.xyz;", "r9.w = 1.0f;"}},
        {"normal_interpolate_base(iNorm,iNorm2,Interpolant)", "r9",
         {"r0.xyz = i.v4.xyz - i.v3.xyz;", "r9.xyz = r0.xyz * Interpolant.xyz + i.v3.xyz;", "r9.w = 0.0f;"}},
    };
    for (const LinesCase& c : cases)
        expectLines(d, c);
    // These cover a missing matrix, an empty list, a compound first argument, nine arguments and a
    // matrix too many. A compound argument is refused here, whereas RGBToValue computes it first.
    expectParameterErrors(d, {"interpolate(iPos,iPos2,Interpolant)", "interpolate()", "interpolate(a+b,iPos2,Interpolant,WORLD)",
                              "interpolation(a,b,c,a,b,c,a,b,c)", "normal_interpolate_base(iNorm,iNorm2,Interpolant,WORLD)"});
}

TEST(Interpolation, Impostors) {
    // The impostor inputs need their own vertex format, so this script does not use DEFINES. The
    // argument of getImpostorPosition leaves no trace in the lines expected below.
    auto r = translate("[VERTEXFORMAT]\nIMPOSTOR\n[DEFINES]\nVECTOR a;\n[TECHNIQUE]\n[PASS0]\n[POSITION]\n"
                       "p = getImpostorPosition(ignored);\nq = getImpostorRadius();\noPos = p + q;\n[END]\n");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    EXPECT_GE(find(r->vertex(), {"r0.xy = i.v8.xy;", "r0.z = i.v9.x;", "r0.w = 1.0f;", "r1 = float4(i.v9.y,0.0f,0.0f,0.0f);"}), 0)
        << joined(r->vertex());
    auto component = translate("[VERTEXFORMAT]\nIMPOSTOR\n[TECHNIQUE]\n[PASS0]\n[POSITION]\n"
                               "q.x = getImpostorRadius();\noPos = q;\n[END]\n");
    // The radius is written as a whole float4, so a destination with a single component is refused
    // and no line is produced for it.
    EXPECT_TRUE(component->flag(errorSyntax));
    EXPECT_EQ(countOf(component->vertex(), "float4(i.v9.y"), 0);
}

TEST(ValuePacking, HlslLines) {
    Direct d(true);
    // Packing 0.501953125 (0.5 + 1/512) multiplies by 256 to 128.5, whose fraction 0.5 goes to z,
    // while w keeps the value itself; x and y come to 0. Unpacking weighs each component by the
    // reciprocal of its factor and adds them up.
    const std::string base256 = "float4(256.0f*256.0f*256.0f, 256.0f*256.0f, 256.0f, 1.0f)";
    const std::string inverse256 = "float4(1.0f/(256.0f*256.0f*256.0f), 1.0f/(256.0f*256.0f), 1.0f/256.0f, 1.0f)";
    // Takes out of each component what the finer one before it already holds. In the example w
    // drops by 0.5/256 to 0.5, and unpacking then gives 0.5/256 + 0.5 = 0.501953125 again. Without
    // this step the finer parts would be counted twice.
    const std::string subtract = "r9.yzw -= r9.xyz * float3(1.0f/256.0f, 1.0f/256.0f, 1.0f/256.0f);";
    // For 16 bits, 0.5 times 255 is 127.5: x takes 0.5, y takes 127/255, and (127 + 0.5)/255
    // restores 0.5. Signed forms map -1..1 to 0..1 first, so -0.5 travels as 0.25. In
    // TwoValue16ToRGB, y has to be written before x, and z before w, because x and w hold the
    // scaled inputs until their own turn.
    const LinesCase cases[] = {
        {"RGBToValue(r9)", "r9", {"r9.x = dot(r9 , " + inverse256 + ");", "r9 = r9.xxxx;"}},
        {"RGBToSignedValue(r5)", "r9",
         {"r9.x = dot(r5 , " + inverse256 + ");", "r9.x = 2.0f * r9.x - 1.0f;", "r9 = r9.xxxx;"}},
        {"ValueToRGB(r5.z)", "r9", {"r9 = frac(r5.z * " + base256 + ");", subtract}},
        {"ValueToRGB(s)", "r9", {"r9 = frac(s.x * " + base256 + ");", subtract}},
        {"SignedValueToRGB(r5.x)", "r9",
         {"r0.x =  0.5f * (1.0f + r5.x);", "r9 = frac(r0.x * " + base256 + ");", subtract}},
        {"Value16ToRGB(r5.x)", "r9",
         {"r9.x = frac( 255.0f * r5.x );", "r9.y = floor( 255.0f * r5.x) / 255.0f;", "r9.zw = float2(0.0f,0.0f);"}},
        {"Value16ToRGB.zw(r5.x)", "r9", {"r9.z = frac( 255.0f * r5.x );", "r9.w = floor( 255.0f * r5.x) / 255.0f;"}},
        {"SignedValue16ToRGB(r5.x)", "r9",
         {"r0.x =  0.5f * (1.0f + r5.x);", "r9.x = frac( 255.0f * r0.x );", "r9.y = floor( 255.0f * r0.x) / 255.0f;",
          "r9.zw = float2(0.0f,0.0f);"}},
        {"RGBToValue16(r5)", "r9", {"r9.x = (255.0f * r5.g + r5.r)/255.0f;", "r9 = r9.xxxx;"}},
        {"RGBToValue16.ba(r5)", "r9", {"r9.x = (255.0f * r5.a + r5.b)/255.0f;", "r9 = r9.xxxx;"}},
        {"RGBToSignedValue16(r5)", "r9",
         {"r9.x = (255.0f * r5.g + r5.r)/255.0f;", "r9.x = 2.0f * r9.x - 1.0f;", "r9 = r9.xxxx;"}},
        {"RGBToTwoValue16(r5)", "r9",
         {"r9.x = (255.0f * r5.g + r5.r)/255.0f;", "r9.x = 2.0f * r9.x - 1.0f;", "r9.y = (255.0f * r5.a + r5.b)/255.0f;",
          "r9.y = 2.0f * r9.y - 1.0f;", "r9.zw = float2(0.0f,0.0f);"}},
        {"TwoValue16ToRGB(r5.x,r6.y)", "r9",
         {"r9.x = 0.5f + 0.5f * (r5.x);", "r9.w = 0.5f + 0.5f * (r6.y);", "r9.y = floor( 255.0f * r9.x ) / 255.0f;",
          "r9.x = frac( 255.0f * r9.x );", "r9.z = frac( 255.0f * r9.w );", "r9.w = floor( 255.0f * r9.w ) / 255.0f;"}},
        {"halfValue16ToRGB(-1.0,r5.x)", "r9",
         {"r9.x = 0.5f + 0.5f * (-1.0f);", "r9.w = 0.5f + 0.5f * (r5.x);", "r9.y = frac( 255.0f * r9.w );",
          "r9.z = floor( 255.0f * r9.w ) / 255.0f;", "r9.w = 1.0f;"}},
        {"RGBToIntensity(r5)", "r9", {"r9.x = 0.3f * r5.r + 0.6f * r5.g + 0.1f * r5.b;"}},
        {"RGBToIntensity(r5)", "r9.y", {"r9.y = 0.3f * r5.r + 0.6f * r5.g + 0.1f * r5.b;"}},
        {"ConvertClipZ(r5.z)", "r9", {"r9 = r5.z;"}},
    };
    for (const LinesCase& c : cases)
        expectLines(d, c);

    // A compound argument is computed into a temporary first.
    d.run("RGBToValue(r5+r6)", "r9");
    // The sum takes r0, the first free register, and the statement then reads r0 in place of its
    // argument. An operand used several times is thus computed once.
    EXPECT_EQ(d.lines().front(), "r0 = r5 + r6;");
    EXPECT_EQ(d.lines()[1], "r9.x = dot(r0 , " + inverse256 + ");");

    // With one value missing, the statement is dropped whole; no half of the pair is written.
    EXPECT_EQ(d.run("TwoValue16ToRGB(r5.x)"), "");
    EXPECT_TRUE(d.flag(errorSyntax));
    EXPECT_TRUE(d.lines().empty());
}

// The four registers form a 4 by 4 grid: the second parameter picks the rows and the first picks
// the components. The interpolating forms blend between neighbours in three bands each way, while
// Quarter picks one of sixteen cells.
TEST(QuarterInterpolation, Cascades) {
    Direct d;
    d.run("QuarterInterpolate(r1.x,r1.y,r2,r3,r4,r5)", "r9.x");
    const Lines lines = d.lines();
    // Each of the three row bands has 3 opening lines, three inner blocks of 7 and a closing
    // brace: 3 + 21 + 1 = 25, and 3 * 25 = 75.
    EXPECT_EQ(lines.size(), 75u);
    // A parameter of 0.1665 becomes 0.5 within the first band, halfway between two grid values.
    // The last band is 0.334 wide so that a parameter of 1 reaches exactly 1: (1 - 0.666)/0.334.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 11),
              (Lines{"if (r1.y < 0.333f)", "{", "r0.y = (r1.y)/0.333f;", "if (r1.x < 0.333f)", "{", "r0.x = (r1.x)/0.333f;",
                     "r0.z = r2.x + r0.y*(r3.x - r2.x);", "r0.w = r2.y + r0.y*(r3.y - r2.y);",
                     "r9.x = r0.z + r0.x*(r0.w - r0.z);", "}", "if ((r1.x >= 0.333f)&&(r1.x < 0.666f))"}));
    // The last block: the upper bands of both parameters, rows 2 and 3, components z and w.
    EXPECT_EQ(Lines(lines.end() - 8, lines.end()),
              (Lines{"if (r1.x >= 0.666f)", "{", "r0.x = (r1.x-0.666f)/0.334f;", "r0.z = r4.z + r0.y*(r5.z - r4.z);",
                     "r0.w = r4.w + r0.y*(r5.w - r4.w);", "r9.x = r0.z + r0.x*(r0.w - r0.z);", "}", "}"}));

    d.run("QuarterInterpolateSin(r1.x,r1.y,0.2,r2,r3,r4,r5)", "r9.x");
    // One more line for each fraction: 3 for the rows and 9 for the components, so 75 + 12.
    EXPECT_EQ(d.lines().size(), 87u);
    // The sine is 0 at fractions 0 and 1, so neighbouring bands still meet. In between it bends
    // the line: 0.25 becomes 0.25 - 0.2 = 0.05.
    EXPECT_EQ(d.lines()[3], "r0.y = r0.y - 0.2f*sin(r0.y * 6.2831853f);");

    d.run("Quarter(r1.x,r1.y,r2,r3,r4,r5)", "r9.x");
    const Lines quarters = d.lines();
    // Four row bands, each with 2 opening lines, four blocks of 4 lines and a closing brace, make
    // 4 * 19 = 76.
    EXPECT_EQ(quarters.size(), 76u);
    EXPECT_EQ(Lines(quarters.begin(), quarters.begin() + 12),
              (Lines{"if (r1.y < 0.25f)", "{", "if (r1.x < 0.25f)", "{", "r9.x = r2.x;", "}",
                     "if ((r1.x >= 0.25f)&&(r1.x < 0.5f))", "{", "r9.x = r2.y;", "}",
                     "if ((r1.x >= 0.5f)&&(r1.x < 0.75f))", "{"}));
    EXPECT_EQ(d.registersTaken(), 5); // the operands' registers, no temporary

    // A declared scalar variable is written like a component; a whole register is refused.
    EXPECT_EQ(d.run("Quarter(r1.x,r1.y,r2,r3,r4,r5)", "s"), "s");
    EXPECT_EQ(countOf(d.lines(), "s = r5.w;"), 1);
    EXPECT_FALSE(d.flag(errorModifiers));
    EXPECT_EQ(d.run("QuarterInterpolate(r1.x,r1.y,r2,r3,r4,r5)", "r9"), "r9");
    // The lines assign a single value, so a whole register is no valid destination. The result
    // still names the destination, which means that only the flag reveals the failure.
    EXPECT_TRUE(d.flag(errorModifiers));
    EXPECT_TRUE(d.lines().empty());
    EXPECT_EQ(d.t.usedRegisters[0], 1); // the temporary is still taken

    expectParameterErrors(d, {"Quarter(r1.x,r1.y,r2,r3,r4)", "QuarterInterpolate(r1.x,r1.y,r0.x,r2,r3,r4,r5)",
                              "Quarter()", "QuarterInterpolateSin(r1.x+r1.y,r1.y,0.2,r2,r3,r4,r5)"});
}

// RelativeToNormal builds two vectors perpendicular to r2 and keeps the longer. For a normal of
// (0, 1, 0) the first is all zero and could not be normalised; the second is (1, 0, 0).
TEST(LocalFrame, HlslLines) {
    Direct d;
    // EyePositionRelative switches axes near the poles: a y of 0.98 or -0.98 leaves 1 - 0.98 =
    // 0.02, below 0.025, so r3 replaces r0. A displacement alpha of 1 gives 0.04 and one of 0
    // gives -0.04. Temporaries step around the operands, so r3 or r5 follows r0.
    const LinesCase cases[] = {
        {"RelativeToNormal(r1,r2)", "r9",
         {"r3.xyz = float3( r2.z, 0.0f, -r2.x);", "r0.xyz = float3( r2.y, -r2.x, 0.0f);",
          "if ( length(r3.xyz) < length(r0.xyz) ) r3.xyz=r0.xyz;", "r3.w = 0.0f;", "r3 = normalize( r3 );",
          "r9.x = dot(r1,r3);", "r0.xyz = cross( r2.xyz , r3.xyz );", "r0.w = 0.0f;", "r9.y = dot(r1,r0);",
          "r9.z = dot(r1,r2);", "r9.w = 0.0f;"}},
        {"EyePositionRelative(r1,r2,r4)", "r9",
         {"r0 = float4(-r4.z,0.0f,r4.x,0.0f);", "r3 = float4(r4.y,-r4.x,0.0f,0.0f);", "r5.xy = float2(-r4.y,r4.y);",
          "if ( r5.x < 0.0f ) r5.x = r5.y;", "r5.x = 1.0f - r5.x;", "if ( r5.x < 0.025f ) r0 = r3;",
          "r3.xyz = cross( r4.xyz , r0.xyz );", "r5 = normalize( r1 - r2 );", "r9.z = dot(r5.xyz , r4.xyz);",
          "r9.x = dot(r5.xyz , r0.xyz);", "r9.y = dot(r5.xyz , r3.xyz);", "r9.w = 0.0f;"}},
        {"NormalReflection(r1,r2,r4)", "r9", {"r9 = normalize( r2 - r1 );", "r9 = normalize( 2.0f * r4 - r9 );"}},
        {"DisplacementOffset(r1,r2)", "r9", {"r0.a = 0.08f * (r1.a - 0.5f);", "r9.xy = r0.aa * r2.xy;"}},
        {"AddDisplacementOffset(r1,r2)", "r9",
         {"r0.a = 0.08f * (r1.a - 0.5f);", "r9.x += r0.a * r2.x;", "r9.y -= r0.a * r2.y;"}},
    };
    for (const LinesCase& c : cases)
        expectLines(d, c);
    expectParameterErrors(d, {"RelativeToNormal(r1,r2,r4)", "NormalReflection(r1,r2)", "EyePositionRelative()",
                              "DisplacementOffset(r1+r2,r3)"});
}

TEST(Shadows, CoordinatesTestsAndBounds) {
    Direct d(true);
    const std::string inverse256 = "float4(1.0f/(256.0f*256.0f*256.0f), 1.0f/(256.0f*256.0f), 1.0f/256.0f, 1.0f)";
    // Five comparisons, each overwriting the target: an x of 0.0005 or 0.9995 counts as outside.
    // The depth z has a lower limit only.
    auto bounds = [](const std::string& s, const std::string& target, const std::string& value) {
        return Lines{"if (" + s + ".x < 0.001f) " + target + " = " + value + ";",
                     "if (" + s + ".y < 0.001f) " + target + " = " + value + ";",
                     "if (" + s + ".x > 0.999f) " + target + " = " + value + ";",
                     "if (" + s + ".y > 0.999f) " + target + " = " + value + ";",
                     "if (" + s + ".z < 0.001f) " + target + " = " + value + ";"};
    };
    // Takes the first list by value, so shadowHead can be used in several cases without growing.
    auto concat = [](Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The depth arrives packed in four channels and is unpacked with the same weights as in
    // RGBToValue before it is compared.
    const Lines shadowHead = {"r0 = Tex.Sample(smp, r1.xy);", "r0.x = dot(r0 , " + inverse256 + ");"};
    // Clip coordinates -1..1 become texture coordinates 0..1 with y turned over: (-1, 1) gives (0,
    // 0). The Integrate forms are the reverse of the others, with 0 and 1 swapped in the test and
    // in the bounds. BoundsView starts by writing 1.0f, while Affect and Integrate change a value
    // that must already be there.
    const LinesCase cases[] = {
        {"ProcessShadowCoord(r1)", "r9",
         {"r0.w = 1.0f / r1.w;", "r9.xy = r1.xy * r0.ww;", "r9.xy = float2(0.5f,0.5f) + float2(0.5f,-0.5f) * r9.xy;"}},
        {"CalculateShadowMapping(r1,r2.z,0)", "r9.x",
         concat(concat(concat(shadowHead, {"r0.x = ( r2.z >= r0.x ) ? 1.0f : 0.0f;"}), bounds("r1", "r0.x", "0.0f")),
                {"r9.x = r0.x;"})},
        {"CalculateShadowMappingIntegrate(r1,r2.z,0)", "r9",
         concat(concat(concat(shadowHead, {"r0.x = ( r2.z >= r0.x ) ? 0.0f : 1.0f;"}), bounds("r1", "r0.x", "1.0f")),
                {"r9.x = r0.x;"})},
        {"BoundsView(r1)", "r9", concat({"r9.w = 1.0f;"}, bounds("r1", "r9.w", "0.0f"))},
        {"BoundsView(r1)", "r9.y", concat({"r9.y = 1.0f;"}, bounds("r1", "r9.y", "0.0f"))},
        {"BoundsViewAffect(r1)", "s", bounds("r1", "s", "0.0f")},
        {"BoundsViewIntegrate(r1)", "r9.z", bounds("r1", "r9.z", "1.0f")},
        {"ScaleToSecondary(r1)", "r9", {"r9.xy = float2(0.5f,0.5f) + float2(0.5f,-0.5f) * r1.xy;"}},
        {"ScaleToSecondary(r1.zw)", "r9.xy", {"r9.xy = float2(0.5f,0.5f) + float2(0.5f,-0.5f) * r1.zw;"}},
    };
    for (const LinesCase& c : cases)
        expectLines(d, c);

    // Bounds into a whole register: nothing, the modifiers flag.
    EXPECT_EQ(d.run("BoundsViewAffect(r1)", "r9"), "r9");
    // BoundsView falls back to w for a whole register; this form does not and needs one component
    // or a scalar.
    EXPECT_TRUE(d.flag(errorModifiers));
    EXPECT_TRUE(d.lines().empty());

    expectParameterErrors(d, {"CalculateShadowMapping(r1,r2.z)", "CalculateShadowMappingIntegrate(r1+r3,r2.z,0)",
                              "ProcessShadowCoord(r1,r2)", "BoundsView()", "ProcessShadowCoord()"});
}

// The statement works with or without brackets. The destination's swizzle alone decides how many
// times -1.0 is written; a plain register counts as four and a declared scalar as one.
TEST(Shadows, SecondarySignFollowsTheDestinationWidth) {
    Direct d(true);
    const LinesCase cases[] = {
        {"SecondarySign", "r9.x", {"r9.x = -1.0;"}},
        {"SecondarySign()", "r9.xy", {"r9.xy = float2(-1.0,-1.0);"}},
        {"SecondarySign", "r9.xyz", {"r9.xyz = float3(-1.0,-1.0,-1.0);"}},
        {"SecondarySign", "r9", {"r9 = float4(-1.0,-1.0,-1.0,-1.0);"}},
        {"SecondarySign", "s", {"s = -1.0;"}},
    };
    for (const LinesCase& c : cases)
        expectLines(d, c);
    // An empty swizzle and one of five letters fall outside the widths 1 to 4.
    for (const char* dest : {"r9.", "r9.xyzwx"}) {
        EXPECT_EQ(d.run("SecondarySign", dest), dest);
        EXPECT_TRUE(d.flag(errorModifiers)) << dest;
        EXPECT_TRUE(d.lines().empty()) << dest;
    }
}

} // namespace
