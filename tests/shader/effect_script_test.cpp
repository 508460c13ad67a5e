/*
 * Feeds short effect scripts to shtTranslateEffectScript and checks what is left in the
 * ShaderTranslator: passes, names, constants, generated lines, error flags and error text.
 * translate makes a new translator for each script, sets it up, runs it and returns it together
 * with the statement sections it kept, so tests share no state. Several tests walk a table of
 * scripts with the expected values beside them. The VertexInputs tests skip the script and call
 * shtWriteVertexFormatDeclarations on a translator they fill by hand.
 */
#include "shader/effect_script.h"

#include "shader/declarations.h"
#include "shader/render_states.h"
#include "shader/translator_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// shtFreeTranslator has to run first, while the object it works on still exists; delete then
// releases the object itself.
struct TranslatorDeleter {
    void operator()(ShaderTranslator* translator) const {
        shtFreeTranslator(*translator);
        delete translator;
    }
};
using TranslatorPtr = std::unique_ptr<ShaderTranslator, TranslatorDeleter>;

// One translation with its kept sections.
struct Translation {
    // The destructor body frees the sections before the members go, so the translator is still
    // alive at that point. The unique_ptr member also makes the struct impossible to copy, which
    // keeps the sections from being freed twice.
    TranslatorPtr translator{new ShaderTranslator()};
    EffectSections sections;
    bool ok = false;
    ~Translation() { shtFreeEffectSections(sections); }
    ShaderTranslator& t() { return *translator; }
};

// The result is returned whether or not the translation succeeded, since the error tests read
// flags and text from a failed one. The FSR sources are set after shtInitTranslator so that it
// cannot overwrite them.
std::unique_ptr<Translation> translate(const std::string& text, int32_t fsr0 = 0, int32_t fsr1 = 0,
                                       int32_t kind = -1) {
    auto result = std::make_unique<Translation>();
    shtInitTranslator(result->t(), kind);
    result->t().fsrSource0 = fsr0;
    result->t().fsrSource1 = fsr1;
    result->ok = shtTranslateEffectScript(result->t(), text.c_str(), &result->sections);
    return result;
}

// Walks the linked list from first and copies each text into a string, so the result stays valid
// after the translator is freed. An empty list gives an empty vector.
std::vector<std::string> linesOf(const LineList& list) {
    std::vector<std::string> lines;
    for (const LineListNode* node = list.first; node != nullptr; node = node->next)
        lines.emplace_back(node->value.text);
    return lines;
}

// Index of the pixel vector called name, or -1 when there is none; tests use the -1 to show that a
// built-in was not added.
int32_t pixelVector(const ShaderTranslator& t, const std::string& name) {
    for (int32_t i = 0; i < t.pixelVectorCount; ++i)
        if (name == t.pixelVectorNames[i])
            return i;
    return -1;
}

// Indentation, blank lines and spaces inside statements are deliberate input here: SimpleEffect
// checks that the kept statements come out without them.
const char SIMPLE[] = R"(
[VERTEXFORMAT]
  XYZ NORMAL TEX0
[DEFINES]
  TEXTURE Tex;
  MATRIX WORLD;
  VECTOR LIGHTPOS;
  PSVECTOR PSParams;
[TECHNIQUE]
  Model3
[PASS0]
[POSITION]
  tPos = iPos *4 WORLD;
  oPos = tPos;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[SHADER]
  Out = Tex0 * PSParams;
[RENDER_STATE]
  Texture[0] Tex
  ZBuffer True
[END]
)";

TEST(EffectScript, SimpleEffect) {
    auto r = translate(SIMPLE);
    ShaderTranslator& t = r->t();
    ASSERT_TRUE(r->ok) << t.errorText;
    EXPECT_EQ(t.passCount, 1);
    // Each output section written adds a bit to its pass's mask: here 0x4 for "[POSITION]" and
    // 0x40 for "[MAPPING0]".
    EXPECT_EQ(t.passOutputMask[0], 0x4 | 0x40);
    // Statements are kept in a compact form: spaces are dropped and each semicolon becomes a
    // newline, so "iPos *4 WORLD" is stored as "iPos*4WORLD".
    EXPECT_STREQ(r->sections.statements[SECTION_POSITION][0], "tPos=iPos*4WORLD\noPos=tPos\n");
    EXPECT_STREQ(r->sections.statements[SECTION_SHADER][0], "Out=Tex0*PSParams\n");
    EXPECT_EQ(t.passRenderStates[0].cells[111], 508);
    // Compares pointers, not characters: the stage must refer to the very name stored in
    // textureNames, not to a copy of it.
    EXPECT_EQ(t.passRenderStates[0].pixelStageTexture[0], t.textureNames[0]);
    EXPECT_STREQ(t.discardText, "discard");
    EXPECT_STREQ(t.scratchRegisterNames[0], "r31");
    EXPECT_EQ(t.vertexFormat, 0x4c | 0x10002);
    EXPECT_EQ(t.outputRenameCount, 22);
    EXPECT_EQ(t.inputRenameCount, 8); // the vertex-format pairs replaced "Address"
    // PSParams is absent because pixel vectors are kept in a table of their own, which the last
    // check of this test reads.
    EXPECT_EQ(linesOf(t.effectDeclarationLines),
              (std::vector<std::string>{"Texture2D Tex;", "float4x4 WORLD;", "float4 LIGHTPOS;"}));
    // Register numbers belong to the component and are not packed: with no weights or colours in
    // the format, the members are still v0, v3 and v7.
    EXPECT_EQ(linesOf(t.effectInputLines),
              (std::vector<std::string>{"struct VS_INPUT", "{", "float4 v0 : POSITION;", "float3 v3 : NORMAL;",
                                        "float2 v7 : TEXCOORD0;", "};"}));
    // The script declares no pixel constant, so the one counted is built in.
    ASSERT_EQ(t.pixelConstantCount, 1);
    EXPECT_STREQ(t.pixelConstantNames[0], "zerocinq");
    EXPECT_STREQ(t.pixelConstantDefaults[0], "0.5f,0.5f,0.5f,0.0f");
    EXPECT_EQ(pixelVector(t, "PSParams"), 0);
}

TEST(EffectScript, EmptyAndCommentOnlyTexts) {
    // Without a technique there is nothing to translate, which counts as success with zero passes,
    // even when declarations were read.
    for (const char* text : {"", "// nothing here\n# nor here\n", "[DEFINES]\nMATRIX M;\n"}) {
        auto r = translate(text);
        EXPECT_TRUE(r->ok) << text;
        EXPECT_EQ(r->t().passCount, 0) << text;
    }
}

TEST(EffectScript, HeadersPassesAndTechniques) {
    struct Case {
        const char* text;
        bool ok;
        int32_t passes;
    };
    // passCount follows the highest pass number, not the number of headers: "[PASS1]" alone before
    // "[END]" gives 2. Headers match in either case, passes run from 0 to 3, four techniques are
    // the limit, and text after "[END]" is ignored.
    const Case cases[] = {
        {"[technique]\n[pass0]\n[Position]\noPos=iPos;\n[Pass1]\n[Position]\noDiffuse=iPos;\n[END]", true, 2},
        {"[TECHNIQUE]\n[PASS1]", true, 1},          // a last "[PASS1]" raises nothing
        {"[TECHNIQUE]\n[PASS1]\n[END]", true, 2},
        {"[TECHNIQUE]\n[POSITION]\noPos=iPos;", true, 1}, // no pass header: one pass
        {"[TECHNIQUE]\n[PASS4]\n", false, 0},
        {"[TECHNIQUE]\n[PASS0]\n[BOGUS]\n", false, 0},
        {"[TECHNIQUE]\n[TECHNIQUE]\n[TECHNIQUE]\n[TECHNIQUE]\n[TECHNIQUE]\n", false, 0},
        {"[POSITION]\noPos=iPos;\n[TECHNIQUE]\n[END] stray words after the end", true, 1},
    };
    for (const Case& c : cases) {
        auto r = translate(c.text);
        EXPECT_EQ(r->ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(r->t().passCount, c.passes) << c.text;
        else
            EXPECT_EQ(r->t().errorFlags[errorSyntax], 1) << c.text;
    }
    // The error text keeps the refused header with its brackets. For techniques it is the fifth
    // header that is refused.
    auto pass4 = translate("[TECHNIQUE]\n[PASS4]\n");
    EXPECT_STREQ(pass4->t().errorText, "[PASS4]");
    auto fifth = translate("[TECHNIQUE]\n[TECHNIQUE]\n[TECHNIQUE]\n[TECHNIQUE]\n[TECHNIQUE]\n");
    EXPECT_STREQ(fifth->t().errorText, "[TECHNIQUE]");

    // Sections before the first technique belong to it; later techniques are read but not translated.
    auto two = translate("[POSITION]\noPos=iPos;\n[TECHNIQUE]\nPoints\n[TECHNIQUE]\ntiled\n[PASS0]\n[POSITION]\noDiffuse=iPos;\n");
    ASSERT_TRUE(two->ok);
    EXPECT_STREQ(two->sections.statements[SECTION_POSITION][0], "oPos=iPos\n");
    // The second index is technique * 4 + pass, so pass 0 of the second technique is at 4.
    EXPECT_STREQ(two->sections.statements[SECTION_POSITION][4], "oDiffuse=iPos\n");
    // The words of both techniques take effect: Points comes from the first and tiled, in lower
    // case, from the second, although the second is not translated.
    EXPECT_EQ(two->t().pointsMode, 1);
    EXPECT_EQ(two->t().tiledMode, 1);
    auto later = translate("[TECHNIQUE]\n[TECHNIQUE]\n[PASS0]\n[BOGUS]");
    EXPECT_FALSE(later->ok); // later techniques are validated
}

TEST(EffectScript, TechniqueAndFormatWords) {
    // DEPTH counts as a word of the technique section. In the next script the same word begins a
    // statement in "[POSITION]" and must not set writesDepth.
    auto depth = translate("[POSITION]\noPos=iPos;\n[TECHNIQUE]\nMODEL3 depth\n");
    EXPECT_EQ(depth->t().writesDepth, 1);
    auto none = translate("[TECHNIQUE]\nMODEL3\n[POSITION]\nDEPTH=b;\n");
    EXPECT_EQ(none->t().writesDepth, 0);

    struct Case {
        const char* text;
        int32_t format;
        int32_t inputRenames;
        uint8_t blend;
    };
    // With no "[VERTEXFORMAT]" the format is 0x4c, the same as for XYZ NORMAL TEX0. Unknown words
    // such as bogus are skipped without an error, and IMPOSTOR gives the same bits as TEX1 TEX2.
    // BLEND adds two input renames to the usual eight, while MORPH has its own set of five.
    const Case cases[] = {
        {"[TECHNIQUE]\n", 0x4c, 8, 0},
        {"[DEFINES]\nMATRIX M;\n[VERTEXFORMAT]\nXYZ DIFFUSE\n[TECHNIQUE]\n", 0x14, 8, 0},
        {"[VERTEXFORMAT]\nXYZ IMPOSTOR\n[TECHNIQUE]\n", 0x4 | 0x180, 8, 0},
        {"[VERTEXFORMAT]\nxyz tex1 tex2 bogus\n[TECHNIQUE]\n", 0x4 | 0x180, 8, 0},
        {"[VERTEXFORMAT]\nXYZ NORMAL BLEND TEX0\n[TECHNIQUE]\n", 0x804c, 10, 1},
        {"[VERTEXFORMAT]\nMORPH TEX0\n[TECHNIQUE]\n", 0x20040, 5, 0},
    };
    for (const Case& c : cases) {
        auto r = translate(c.text);
        ASSERT_TRUE(r->ok) << c.text;
        // The bits 0x10002 are present whatever words the script gives, so the table leaves them
        // out.
        EXPECT_EQ(r->t().vertexFormat, c.format | 0x10002) << c.text;
        EXPECT_EQ(r->t().inputRenameCount, c.inputRenames) << c.text;
        EXPECT_EQ(r->t().hasBlend, c.blend) << c.text;
    }
}

TEST(EffectScript, OutputMaskAndRenderStateSlots) {
    auto r = translate("[TECHNIQUE]\n[PASS0]\n[POSITION]\noPos=iPos;\n[DIFFUSE]\noDiffuse=iPos;\n[MAPPING5]\noTexture5=iPos;\n"
                       "[PASS1]\n[SPECULAR]\noSpecular=iPos;\n[RENDER_STATE]\nCull Var\n");
    ASSERT_TRUE(r->ok);
    // Three sections give three bits. Pass 1 writes "[SPECULAR]" alone and has 0x20 alone, so
    // masks do not carry over from one pass to the next.
    EXPECT_EQ(r->t().passOutputMask[0], 0x100014);
    EXPECT_EQ(r->t().passOutputMask[1], 0x20);
    EXPECT_EQ(r->t().passRenderStates[1].cells[120], SHT_STATE_VARIABLE);
    // Pass 0 has no "[RENDER_STATE]" section, so its cell keeps the starting value 500: "Cull Var"
    // in pass 1 changes that pass alone.
    EXPECT_EQ(r->t().passRenderStates[0].cells[120], 500);
}

TEST(EffectScript, Declarations) {
    auto r = translate("[DEFINES]\nMATRIX A;\nMATRIX B;\nVECTOR V;\nDWORD D;\nMATRIX PALETTE[192];\n"
                       "MATRIX BIG[300];\nVECTOR L[3];\nCONST one=1.0,1.0,1.0,1.0;\nCONST half=0.5;\n"
                       "PSCONST k=1,2;\nPSMATRIX pm=1,0,0,0,0,1;\nPSVECTOR arr[4];\nTEXTUREVS H;\n"
                       "[TECHNIQUE]\n");
    ShaderTranslator& t = *r->translator;
    ASSERT_TRUE(r->ok) << t.errorText;
    EXPECT_STREQ(t.vertexConstantNames[0], "A");
    // Registers are handed out in declaration order, four for a matrix and one for a VECTOR or
    // DWORD: A takes 0 to 3, B takes 4 to 7, V is 8, D is 9 and PALETTE starts at 10.
    EXPECT_STREQ(t.vertexConstantNames[4], "B");
    EXPECT_STREQ(t.vertexConstantNames[8], "V");
    EXPECT_STREQ(t.vertexConstantNames[9], "D");
    EXPECT_EQ(t.vertexConstantCodes[9], 3);
    EXPECT_STREQ(t.vertexConstantNames[10], "PALETTE");
    // The low 16 bits hold the kind (1 matrix, 2 vector, 3 DWORD) and the bits above them the
    // array length.
    EXPECT_EQ(t.vertexConstantCodes[10], 1 | (192 << 16));
    EXPECT_STREQ(t.vertexConstantNames[10 + 768], "BIG"); // 192 matrices: 768 registers
    // BIG asks for 300 matrices but is cut to 192 without an error, so it also takes 768 registers
    // and L starts at 778 + 768 = 1546.
    EXPECT_EQ(t.vertexConstantCodes[778], 1 | (192 << 16));
    EXPECT_STREQ(t.vertexConstantNames[778 + 768], "L");
    EXPECT_EQ(t.vertexConstantCodes[1546], 2 | (3 << 16));
    // L fills 1546 to 1548, which puts the two CONST entries at 1549 and 1550. Components left
    // out, as in half, become zero.
    EXPECT_STREQ(t.vertexConstantDefaults[1549], "1.00000000f,1.00000000f,1.00000000f,1.00000000f");
    EXPECT_STREQ(t.vertexConstantDefaults[1550], "0.50000000f,0.00000000f,0.00000000f,0.00000000f");
    EXPECT_STREQ(t.vertexConstantNames[1551], "trigo_mod");
    // The defaults are single-precision values printed with eight decimals, which is why pi ends
    // in 274 here and not in 265.
    EXPECT_STREQ(t.vertexConstantDefaults[1551], "3.14159274f,0.15915494f,6.28318548f,4.71238899f");
    EXPECT_STREQ(t.vertexConstantDefaults[1552], "0.00000000f,1.57079637f,1.00000000f,3.14159274f");
    EXPECT_STREQ(t.vertexConstantDefaults[1553], "0.16666667f,0.00833333f,0.00019841f,0.50000000f");
    EXPECT_STREQ(t.vertexConstantDefaults[1554], "0.33333334f,0.13333334f,0.05396825f,0.10000000f");
    EXPECT_STREQ(t.vertexConstantDefaults[1555], "-0.33333334f,0.20000000f,-0.14285715f,0.25000000f");
    // The five built-in rows, 1551 to 1555, are part of the count.
    EXPECT_EQ(t.vertexRegisterCount, 1556);
    // The effect's own k and pm come first; the third entry is the built-in constant that every
    // effect here receives after its own.
    ASSERT_EQ(t.pixelConstantCount, 3);
    EXPECT_STREQ(t.pixelConstantDefaults[0], "1.00000000f,2.00000000f,0.00000000f,0.00000000f");
    EXPECT_EQ(t.pixelConstantKinds[1], 4);
    EXPECT_EQ(std::string(t.pixelConstantDefaults[1]).substr(0, 36), "1.00000000f,0.00000000f,0.00000000f,");
    // Each of the 16 numbers takes 11 characters and a comma, and the last has no comma: 16 * 12 -
    // 1 = 191. The script gives six numbers, so the remaining ten are filled with zeros.
    EXPECT_EQ(std::string(t.pixelConstantDefaults[1]).size(), 16u * 12 - 1);
    EXPECT_EQ(t.pixelVectorCount, 0); // a PSVECTOR with brackets declares nothing
    EXPECT_STREQ(t.vertexTextureNames[0], "H");

    // Effect-text lines: arrays with their length, defaults written, the trigonometric ones skipped.
    const std::vector<std::string> lines = linesOf(t.effectDeclarationLines);
    // One texture and nine vertex constants. H comes first although it is declared last, since
    // textures are written before constants; the pixel constants are not among these lines.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Texture2D H;");
    EXPECT_EQ(lines[5], "float4x4 PALETTE[192];");
    EXPECT_EQ(lines[7], "float4 L[3];");
    EXPECT_EQ(lines[8], "float4 one = { 1.00000000f,1.00000000f,1.00000000f,1.00000000f };");
}

TEST(EffectScript, BuiltInsFollowTheEffectsOwn) {
    auto r = translate("[DEFINES]\nMATRIX M;\n[TECHNIQUE]\n");
    // M fills registers 0 to 3, so the five built-in rows take 4 to 8, the last being trigo_cst4.
    EXPECT_STREQ(r->t().vertexConstantNames[4], "trigo_mod");
    EXPECT_STREQ(r->t().vertexConstantNames[8], "trigo_cst4");
    auto shared = translate("[DEFINES]\nVECTOR V;\nCONST V=1;\nPSCONST p=1;\nPSCONST p=2;\n[TECHNIQUE]\n");
    ShaderTranslator& t = shared->t();
    // CONST V gives its default to the register VECTOR V already holds, and register 1 has none.
    // Pixel constants behave differently: two called p keep two entries, each with its own
    // default.
    EXPECT_STREQ(t.vertexConstantDefaults[0], "1.00000000f,0.00000000f,0.00000000f,0.00000000f");
    EXPECT_EQ(t.vertexConstantDefaults[1], nullptr);
    EXPECT_STREQ(t.pixelConstantDefaults[0], "1.00000000f,0.00000000f,0.00000000f,0.00000000f");
    EXPECT_STREQ(t.pixelConstantDefaults[1], "2.00000000f,0.00000000f,0.00000000f,0.00000000f");
}

TEST(EffectScript, RefusedDeclarations) {
    struct Case {
        std::string defines;
        const char* errorText;
    };
    const std::string longName(240, 'n');
    // Printed with eight decimals, each number takes 21 characters, so sixteen of them with their
    // commas come to 351.
    std::string bigMatrix = "PSMATRIX m=11111111111";
    for (int32_t i = 1; i < 16; ++i)
        bigMatrix += ",11111111111";
    bigMatrix += ';';
    // The error text is the piece that was refused: the whole declaration, the bare name, or the
    // unknown type word. "MATRIX M" has no semicolon, so its piece runs on and takes in the
    // "[TECHNIQUE]" header that the loop appends.
    const Case cases[] = {
        {"CONST one=1.0f,1.0,1.0,1.0;", "one=1.0f,1.0,1.0,1.0"},
        {"CONST a-b=1;", "a-b=1"},
        {"PSCONST k=x;", "k=x"},
        {"VECTOR V[5000];", "V[5000]"},
        {"VECTOR V[0];", "V[0]"},
        {"MATRIX M[-2];", "M[-2]"},
        {"MATRIX M[x];", "M[x]"},
        {"MATRIX 2M;", "2M"},
        {"TEXTURE T.x;", "T.x"},
        {"FLOAT x;", "FLOAT"},
        {"MATRIX M", "MATRIX M\n[TECHNIQUE]\n"},
        {"CONST " + longName + "=1;", nullptr},
        {bigMatrix, nullptr}, // its generated line would exceed 255 characters
    };
    for (const Case& c : cases) {
        auto r = translate("[DEFINES]\n" + c.defines + "\n[TECHNIQUE]\n");
        EXPECT_FALSE(r->ok) << c.defines;
        EXPECT_EQ(r->t().errorFlags[errorSyntax], 1) << c.defines;
        // A null text marks a case whose message is not compared. It cannot be passed on, because
        // EXPECT_STREQ would then demand a null errorText.
        if (c.errorText != nullptr) {
            EXPECT_STREQ(r->t().errorText, c.errorText) << c.defines;
        }
    }
    std::string textures;
    // T0 to T15 fill the 16 texture places, so the seventeenth, T16, is the one refused.
    for (int32_t i = 0; i < 17; ++i)
        textures += "TEXTURE T" + std::to_string(i) + ";\n";
    auto tooMany = translate("[DEFINES]\n" + textures + "[TECHNIQUE]\n");
    EXPECT_EQ(tooMany->t().errorFlags[errorSyntax], 1);
    EXPECT_STREQ(tooMany->t().errorText, "T16");
}

// Stops inside the render states of pass 0, with no "[END]", so that a test can append a second
// pass. Both stages are bound, which gives each FSR source a texture to read.
const char FIRST_PASS_STATES[] = "[DEFINES]\nTEXTURE A;\nTEXTURE B;\n[TECHNIQUE]\nTILED\n[PASS0]\n"
                                 "[RENDER_STATE]\nTexture[0] A\nTexture[1] B\nAlphaRef Var\n";

TEST(EffectScript, BuiltInGroupOfASinglePassEffect) {
    // The built-in functions sample their stage; reading leaves the records whatever their statements give.
    auto tiled = translate(FIRST_PASS_STATES);
    EXPECT_EQ(tiled->t().errorFlags[errorRenderState], 0);
    EXPECT_EQ(tiled->t().errorFlags[errorBraces], 0);
    EXPECT_GE(pixelVector(tiled->t(), "REFALPHA"), 0);
    EXPECT_GE(pixelVector(tiled->t(), "SIZEDESTZ"), 0);
    // TILED with no FSR source adds one function. With both sources set, as below, there is one
    // FSRSample function per source instead.
    ASSERT_EQ(tiled->t().pixelFunctionCount, 1);
    EXPECT_STREQ(tiled->t().pixelFunctions[0].head, "TiledSample0");
    EXPECT_STREQ(tiled->t().pixelFunctions[0].body, "c=sample(0,m.xy)\nc\n");

    auto fsr = translate(FIRST_PASS_STATES, 1, 1);
    EXPECT_EQ(fsr->t().errorFlags[errorRenderState], 0);
    EXPECT_GE(pixelVector(fsr->t(), "SIZEDEST0"), 0);
    EXPECT_GE(pixelVector(fsr->t(), "SIZEDEST1"), 0);
    ASSERT_EQ(fsr->t().pixelFunctionCount, 2); // no TiledSample0 with an upscaling source 0
    EXPECT_STREQ(fsr->t().pixelFunctions[0].head, "FSRSample0");
    EXPECT_STREQ(fsr->t().pixelFunctions[1].head, "FSRSample1");

    // Their bodies sample a bound stage, so the effects translate.
    EXPECT_TRUE(tiled->ok) << tiled->t().errorText;
    EXPECT_TRUE(fsr->ok) << fsr->t().errorText;
}

TEST(EffectScript, TwoPassEffectGetsNoBuiltInGroup) {
    // The states and sources are the same as in the test above; the added "[PASS1]" alone makes
    // the built-in vectors and functions disappear.
    auto r = translate(std::string(FIRST_PASS_STATES) + "[PASS1]\n[SHADER]\nOut=Diffuse;\n", 1, 1);
    ASSERT_TRUE(r->ok);
    EXPECT_EQ(r->t().passCount, 2);
    for (const char* name : {"REFALPHA", "SIZEDESTZ", "SIZEDEST0", "SIZEDEST1"})
        EXPECT_EQ(pixelVector(r->t(), name), -1) << name;
    EXPECT_EQ(r->t().pixelFunctionCount, 0);
}

TEST(EffectScript, ReadingErrors) {
    struct Case {
        const char* text;
        ShaderError flag;
        const char* errorText;
    };
    // The text kept is the part that failed, without what follows it: "if(a)" and not its braces,
    // "f(a)" and not its body. "y=2" fails because its semicolon is missing, while the finished
    // "x=1;" before it is accepted.
    const Case cases[] = {
        {"[POSITION]\nGetPositionMatrix(p);\n", errorSyntax, "Illegal call of function."},
        {"[TECHNIQUE]\n[SHADER]\nif(a){x=1;}\n", errorCondition, "if(a)"},
        {"[TECHNIQUE]\n[PSFUNCTIONS]\nf(a)\n{\nx=1;\n}\n[END]", errorBraces, "f(a)"},
        {"[TECHNIQUE]\n[RENDER_STATE]\nZBuffer Maybe\n", errorRenderState, ""},
        {"[TECHNIQUE]\n[SHADER]\nx=1;\ny=2\n", errorSyntax, "y=2"},
        {"[MACROS]\nm(a)\n{\nif(a){a=1;}\n};\n", errorCondition, "if(a)"},
    };
    for (const Case& c : cases) {
        auto r = translate(c.text, 0, 0, 0);
        EXPECT_FALSE(r->ok) << c.text;
        EXPECT_EQ(r->t().errorFlags[c.flag], 1) << c.text;
        // A bad render state reports through renderStateErrorText, so the empty string in its row
        // is never compared; the check after the loop reads "Maybe" from the right field.
        if (c.flag != errorRenderState) {
            EXPECT_STREQ(r->t().errorText, c.errorText) << c.text;
        }
    }
    auto states = translate("[TECHNIQUE]\n[RENDER_STATE]\nZBuffer Maybe\n");
    EXPECT_STREQ(states->t().renderStateErrorText, "Maybe");
}

TEST(EffectScript, MacrosAndFunctionsOfPasses) {
    auto r = translate("[MACROS]\nadd(a, b)\n{\n c = a + b;\n c;\n};\n[TECHNIQUE]\n[PASS0]\n"
                       "[FUNCTIONS]\nfloat3 f(float3 n)\n{\n n = n * 2;\n n;\n};\n[PASS1]\n"
                       "[FUNCTIONS]\nfloat g(float x)\n{\n x;\n};\n[END]\n");
    ASSERT_TRUE(r->ok) << r->t().errorText;
    ASSERT_EQ(r->t().macros.count, 1);
    EXPECT_STREQ(r->t().macros.first->value.name, "add");
    // Parameters lose their spaces just as statements do, so "a, b" is kept as "a,b".
    EXPECT_STREQ(r->t().macros.first->value.parameters, "a,b");
    EXPECT_STREQ(r->t().macros.first->value.body, "c=a+b\nc\n");
    ASSERT_EQ(r->t().vertexFunctionCount, 2); // the bank grows over the passes
    EXPECT_STREQ(r->t().vertexFunctions[0].head, "f");
    // g is declared in PASS1 but sits at index 1, behind the f of PASS0, so an index into this
    // bank does not start again with each pass.
    EXPECT_STREQ(r->t().vertexFunctions[1].head, "g");
    EXPECT_EQ(r->t().vertexFunctions[1].resultType, 1);
}

// Conditions and loops are counted per generated program, its functions included, and bounded in
// number and nesting; the first statement past a bound is kept with how many equal ones precede it.
TEST(EffectScript, ConditionsAndLoopsAreBoundedPerProgram) {
    auto repeated = [](const std::string& line, int32_t count) {
        std::string text;
        for (int32_t i = 0; i < count; ++i)
            text += line;
        return text;
    };
    const std::string condition = "if (Diffuse.a > 0.5) Out = Diffuse;\n";
    // Its text always opens "[PASS0]", so a second pass has to be written out by the caller.
    // functions stands between the vertex sections and "[SHADER]" and brings its own header.
    auto pass = [](const std::string& shader, const std::string& functions = "") {
        return "[PASS0]\n[POSITION]\noPos = iPos;\n[DIFFUSE]\noDiffuse = iPos;\n" + functions +
               "[SHADER]\nOut = Diffuse;\n" + shader;
    };
    auto effect = [](const std::string& passes) { return "[TECHNIQUE]\n" + passes + "[END]\n"; };
    const int32_t MAX = SHT_MAX_FLOW_STATEMENTS;
    std::string nested;
    // Runs one step past the bound, so nested opens one block too many. Each condition has a
    // different number, which lets the test tell which one was refused; the accepted case cuts the
    // last one off with rfind.
    for (int32_t i = 0; i <= SHT_MAX_FLOW_NESTING; ++i)
        nested += "if (Diffuse.a > 0." + std::to_string(i) + ") { Out = Diffuse;\n";
    // 200 lines of 26 characters are 5200 bytes, which fits in one function body.
    const int32_t inFunction = 200; // a function body holds some 8 KB
    const std::string function = "[PSFUNCTIONS]\nF(x)\n{\n" + repeated("if (x.a > 0.5) x = x * 2;\n", inFunction) +
                                 "x;\n};\n";
    // The rows sit in pairs around the bound. MAX - 1 conditions and one rep fill it, so the
    // second rep is refused with one equal statement before it. MAX - 200 + 1 conditions in the
    // shader and 200 in F make MAX + 1; the shader's count first, so F's last condition is refused
    // with 199 equal ones before it. A macro expanded MAX + 1 times reports occurrence 0, as its
    // statement stands once in the script.
    struct Case {
        std::string text;
        std::string refused; // the statement kept, or empty when the effect translates
        int32_t occurrence;
        // 1 when the depth of nesting was exceeded, 0 when it was the number of statements.
        uint8_t nesting;
    } const cases[] = {
        {effect(pass(repeated(condition, MAX))), "", 0, 0},
        {effect(pass(repeated(condition, MAX + 1))), "if(Diffuse.a>0.5)", MAX, 0},
        // Each pass's program has its own count.
        {effect(pass(repeated(condition, MAX)) + "[PASS1]\n[POSITION]\noPos = iPos;\n[SHADER]\n" +
                repeated(condition, MAX)),
         "", 0, 0},
        // Loops count as conditions do.
        {effect(pass(repeated(condition, MAX - 1) + "rep(2);\nOut = Out * 0.5;\nendrep;\nrep(2);\nendrep;\n")),
         "rep(2)", 1, 0},
        // A function's conditions belong to the program that holds the function.
        {effect(pass(repeated(condition, MAX - inFunction) + "Out = F(Diffuse);\n", function)), "", 0, 0},
        {effect(pass(repeated(condition, MAX - inFunction + 1) + "Out = F(Diffuse);\n", function)), "if(x.a>0.5)",
         inFunction - 1, 0},
        // Inside a macro's expansions the macro's statement is kept, which the script holds once.
        {"[MACROS]\nm(a)\n{\nif (a.a > 0.5) a = a * 2;\na;\n};\n" +
             effect(pass(repeated("Out = m(Out);\n", MAX + 1))),
         "if(a.a>0.5)", 0, 0},
        {effect(pass(nested.substr(0, nested.rfind("if (")) + repeated("}\n", SHT_MAX_FLOW_NESTING))), "", 0, 0},
        {effect(pass(nested + repeated("}\n", SHT_MAX_FLOW_NESTING + 1))),
         "if(Diffuse.a>0." + std::to_string(SHT_MAX_FLOW_NESTING) + ")", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused.empty() ? "accepted" : c.refused);
        auto r = translate(c.text);
        if (c.refused.empty()) {
            EXPECT_TRUE(r->ok) << r->t().errorText << r->t().flowLimitText;
            // An accepted script has no refused statement, so the checks below do not apply to it.
            continue;
        }
        EXPECT_FALSE(r->ok);
        EXPECT_EQ(r->t().errorFlags[errorFlowLimit], 1);
        EXPECT_EQ(r->t().flowLimitText, c.refused);
        EXPECT_EQ(r->t().flowLimitOccurrence, c.occurrence);
        EXPECT_EQ(r->t().flowLimitNesting, c.nesting);
    }
    // No script is needed here: the message is chosen by flowLimitNesting, which is set by hand to
    // get both wordings.
    ShaderTranslator* t = new ShaderTranslator();
    t->flowLimitNesting = 0;
    EXPECT_EQ(std::string(shtFlowLimitMessage(*t)),
              "more than " + std::to_string(MAX) + " conditions and loops in one program");
    t->flowLimitNesting = 1;
    EXPECT_EQ(std::string(shtFlowLimitMessage(*t)),
              "conditions and loops nested deeper than " + std::to_string(SHT_MAX_FLOW_NESTING));
    delete t;
}

// The two translations are alive at the same time, each with its own translator, so equal results
// also show that the first leaves nothing behind that changes the second.
TEST(EffectScript, SameTextSameTranslation) {
    auto a = translate(SIMPLE);
    auto b = translate(SIMPLE);
    EXPECT_EQ(linesOf(a->t().effectDeclarationLines), linesOf(b->t().effectDeclarationLines));
    EXPECT_EQ(a->t().vertexRegisterCount, b->t().vertexRegisterCount);
    EXPECT_EQ(a->t().passOutputMask[0], b->t().passOutputMask[0]);
}

} // namespace

namespace {

TEST(VertexInputs, StructureAndRenamesByFormat) {
    struct Case {
        int32_t format;
        std::vector<std::string> members;
        std::vector<std::string> renames;
    };
    // The members follow the format, but the renames do not: the first case has no normal, yet
    // iNorm is still listed. VF_BLEND adds iWeights and iWIndices right after iPos. VF_MORPH
    // replaces the layout with two sets of position, normal and texture coordinate, and VF_DIFFUSE
    // then adds no member.
    const Case cases[] = {
        {VF_XYZ | VF_DIFFUSE | VF_TEX0 | VF_TEX1,
         {"float4 v0 : POSITION;", "float4 v5 : COLOR0;", "float2 v7 : TEXCOORD0;", "float2 v8 : TEXCOORD1;"},
         {"iPos", "iNorm", "iDiffuse", "iSpecular", "iTexture0", "iTexture1", "iTexture2", "iTexture3"}},
        {VF_XYZ | VF_NORMAL | VF_BLEND | VF_TEX0,
         {"float4 v0 : POSITION;", "float4 v1 : BLENDWEIGHT;", "float3 v3 : NORMAL;", "float2 v7 : TEXCOORD0;"},
         {"iPos", "iWeights", "iWIndices", "iNorm", "iDiffuse", "iSpecular", "iTexture0", "iTexture1", "iTexture2",
          "iTexture3"}},
        {VF_XYZ | VF_SPECULAR | VF_TEX1 | VF_TEX2 | VF_TEX3,
         {"float4 v0 : POSITION;", "float4 v6 : COLOR1;", "float2 v8 : TEXCOORD1;", "float2 v9 : TEXCOORD2;",
          "float2 v10 : TEXCOORD3;"},
         {"iPos", "iNorm", "iDiffuse", "iSpecular", "iTexture0", "iTexture1", "iTexture2", "iTexture3"}},
        {VF_MORPH | VF_XYZ | VF_DIFFUSE,
         {"float4 v0 : POSITION0;", "float3 v3 : NORMAL0;", "float2 v7 : TEXCOORD0;", "float4 v1 : POSITION1;",
          "float3 v4 : NORMAL1;", "float2 v8 : TEXCOORD1;"},
         {"iPos", "iPos2", "iNorm", "iNorm2", "iTexture0"}},
    };
    for (const Case& c : cases) {
        TranslatorPtr t(new ShaderTranslator());
        shtWriteVertexFormatDeclarations(*t, 0, c.format | 0x10002);
        std::vector<std::string> expected = {"struct VS_INPUT", "{"};
        expected.insert(expected.end(), c.members.begin(), c.members.end());
        expected.push_back("};");
        EXPECT_EQ(linesOf(t->effectInputLines), expected) << c.format;
        std::vector<std::string> names;
        for (int32_t i = 0; i < t->inputRenameCount; ++i)
            names.emplace_back(t->inputRenames[i].name);
        EXPECT_EQ(names, c.renames) << c.format;
    }
    TranslatorPtr blend(new ShaderTranslator());
    shtWriteVertexFormatDeclarations(*blend, 0, VF_BLEND);
    // The blend inputs are renamed to plain names, unlike iTexture3, which is read from the input
    // structure as i.v10. The two extra entries move iTexture3 from index 7 to index 9.
    EXPECT_STREQ(blend->inputRenames[1].target, "Weights");
    EXPECT_STREQ(blend->inputRenames[2].target, "WInd");
    EXPECT_STREQ(blend->inputRenames[9].target, "i.v10");
}

TEST(VertexInputs, TextureAndConstantLines) {
    TranslatorPtr t(new ShaderTranslator());
    // Slots 1 and 2 stay empty to show that gaps in the table are skipped and write no line. The
    // test does not free these copies itself; it leaves them to the translator's deleter.
    t->textureNames[0] = strdup("A");
    t->textureNames[3] = strdup("B");
    t->vertexTextureNames[1] = strdup("H");
    t->vertexConstantNames[0] = strdup("PAL");
    t->vertexConstantCodes[0] = 1 | (4 << 16);
    // PAL has four matrices and so covers registers 0 to 15, which makes 16 the next free one.
    // This entry has a default, yet it must give no line because of its trigo_ name.
    t->vertexConstantNames[16] = strdup("trigo_cst");
    t->vertexConstantCodes[16] = 2;
    t->vertexConstantDefaults[16] = strdup("0.0f,1.0f,1.0f,3.0f");
    t->vertexConstantNames[17] = strdup("D");
    t->vertexConstantCodes[17] = 3;
    t->vertexConstantNames[18] = strdup("M");
    t->vertexConstantCodes[18] = 1;
    t->vertexConstantDefaults[18] = strdup("1.0f,2.0f,3.0f,4.0f");
    // Set to a non-zero value so that the zero checked below proves the call resets it.
    t->temporaryRegisterCount = 9;
    shtWriteVertexFormatDeclarations(*t, 0, VF_DEFAULT);
    EXPECT_EQ(linesOf(t->effectDeclarationLines),
              (std::vector<std::string>{"Texture2D A;", "Texture2D B;", "Texture2D H;", "float4x4 PAL[4];",
                                        "float4 D;", "float4 M = { 1.0f,2.0f,3.0f,4.0f };"}));
    EXPECT_EQ(t->temporaryRegisterCount, 0);
    EXPECT_EQ(t->vertexFormat, VF_DEFAULT);
}

} // namespace

namespace {

TEST(EffectScript, OverLongPiecesOfWordSections) {
    // 300 characters are more than one piece of text may hold; the three scripts put them in a
    // macro body, a technique word and a header.
    const std::string longLine(300, 'x');
    auto macro = translate("[MACROS]\nm(a){" + longLine + "=a;};\n[TECHNIQUE]\n");
    EXPECT_EQ(macro->t().errorFlags[errorSyntax], 1);
    auto word = translate("[TECHNIQUE]\n" + longLine + "\n");
    EXPECT_EQ(word->t().errorFlags[errorSyntax], 1);
    auto header = translate("[MACROS]\nm(a){b=a;};\n[" + longLine + "]\n");
    EXPECT_EQ(header->t().macros.count, 1); // the long header ended the section, then fails as a header
    EXPECT_EQ(header->t().errorFlags[errorSyntax], 1);
    // Compares the start alone, which leaves open how much of the over-long header is kept.
    EXPECT_EQ(std::string(header->t().errorText).substr(0, 3), "[xx");
}

} // namespace
