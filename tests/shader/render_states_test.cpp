/*
 * Parses the text of a render state section into a table of numbered cells and texture bindings,
 * and checks both the stored values and the reported errors. The parse helper prepares a
 * translator with one pixel and one vertex texture name, resets the table and then runs the parser
 * from position 0. The tests inspect the table, the cursor and the translator's error fields, and
 * many use raw cell numbers, which depend on the order of the keyword table.
 */
#include "shader/render_states.h"

#include "shader/translator_lists.h"

#include "translator_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using shader_test::TranslatorPtr;

// Keeps the translator alive together with the table, because the bindings in the table point at
// names the translator holds.
struct Parsed {
    TranslatorPtr translator{new ShaderTranslator()};
    RenderStateTable table{};
    bool ok = false;
    int32_t cursor = 0;
};

std::unique_ptr<Parsed> parse(const char* text) {
    auto parsed = std::make_unique<Parsed>();
    ShaderTranslator& t = *parsed->translator;
    // The names must be in place before parsing, since binding lines are resolved against them:
    // "Tex" for pixel stages and "Height" for vertex stages.
    t.textureNames[0] = strdup("Tex");
    t.textureCount = 1;
    t.vertexTextureNames[0] = strdup("Height");
    t.vertexTextureCount = 1;
    // The reset comes before the parser. The tests below read 500 from a cell that was given no
    // value.
    shtResetSlotTable(parsed->table);
    parsed->ok = shtParseRenderState(t, text, parsed->cursor, parsed->table);
    return parsed;
}

TEST(RenderStates, KeywordTables) {
    int32_t count = 0;
    const RenderStateKeyword* keywords = shtRenderStateKeywords(count);
    // Guards the fixed indexes below, the highest of which is 122, the last row.
    ASSERT_EQ(count, 123);
    EXPECT_STREQ(keywords[0].keyword, "ALPHAOP[0]");
    EXPECT_STREQ(keywords[0].effectName, "AlphaOp[0]");
    EXPECT_STREQ(keywords[27].keyword, "TEXTURECOORDINATE[3]");
    EXPECT_EQ(keywords[27].effectName, nullptr); // not written in high-level output
    EXPECT_STREQ(keywords[107].keyword, "ADDRESSV[15]");
    EXPECT_EQ(keywords[107].cell, 107);
    EXPECT_STREQ(keywords[122].keyword, "STENCIL");
    // Only the count is of interest here, so the returned table is ignored.
    shtRenderStateValues(count);
    EXPECT_EQ(count, 73);
}

TEST(RenderStates, Values) {
    struct Case {
        const char* text;
        int32_t cell;
        int32_t value;
    };
    // Hex values are read as two digits, so "0x7" is 7 * 16 + 0 = 112, and 2.5 loses its fraction.
    // Keywords match in any letter case. "Stencil Stencil" shows that one word can be both a state
    // and a value.
    const Case cases[] = {
        {"AlphaRef 0x0F", RS_ALPHAREF, 15},
        {"AlphaRef 0x7", RS_ALPHAREF, 112}, // the missing fourth character counts 0
        {"AlphaRef 128", RS_ALPHAREF, 128},
        {"AlphaRef 2.5", RS_ALPHAREF, 2},
        {"Cull Var", 120, SHT_STATE_VARIABLE},
        {"cull VARIABLE_X", 120, SHT_STATE_VARIABLE},
        {"Mip[0] Point", RS_MIP, 572},
        {"MAG[15] linear", 59, 566},
        {"ZFunc LessEqual", 115, 500}, // "LESSEQUAL" is no value keyword: the cell stays unset
        {"ZFunc LEqual", 115, 560},
        {"Stencil Stencil", 122, 530},
    };
    for (const Case& c : cases) {
        auto parsed = parse(c.text);
        EXPECT_EQ(parsed->table.cells[c.cell], c.value) << c.text;
    }
}

// Setting Blend, to true or false, without SrcBlend fills both blend factors with 519 and 520. A
// given SrcBlend turns this off completely, so DstBlend then stays at 500.
TEST(RenderStates, BlendDefault) {
    auto on = parse("blend true");
    EXPECT_TRUE(on->ok);
    EXPECT_EQ(on->table.cells[RS_BLEND], 508);
    EXPECT_EQ(on->table.cells[RS_SRCBLEND], 519);
    EXPECT_EQ(on->table.cells[RS_DSTBLEND], 520);
    // DstBlend is read after Blend and still ends as 520, so the defaults cannot be stored at the
    // moment Blend is read; the later "One" would replace them.
    auto off = parse("Blend False\nDstBlend One");
    EXPECT_EQ(off->table.cells[RS_SRCBLEND], 519);
    EXPECT_EQ(off->table.cells[RS_DSTBLEND], 520); // even when DSTBLEND was given
    auto given = parse("SrcBlend One\nBlend True");
    EXPECT_EQ(given->table.cells[RS_SRCBLEND], 518);
    EXPECT_EQ(given->table.cells[RS_DSTBLEND], 500);
}

TEST(RenderStates, StageBindings) {
    auto parsed = parse("Texture[0] Tex\nTextureVS[2] Height\nTEXTURE[15] Tex\n[PASS1]\nZBuffer True");
    EXPECT_TRUE(parsed->ok);
    // These comparisons are on pointers, not on characters: the table must hold the translator's
    // own name pointer, and a copy with equal text would fail.
    EXPECT_EQ(parsed->table.pixelStageTexture[0], parsed->translator->textureNames[0]);
    EXPECT_EQ(parsed->table.pixelStageTexture[15], parsed->translator->textureNames[0]);
    EXPECT_EQ(parsed->table.vertexStageTexture[2], parsed->translator->vertexTextureNames[0]);
    EXPECT_EQ(parsed->table.pixelStageTexture[2], nullptr);
    EXPECT_EQ(std::string("Texture[0] Tex\nTextureVS[2] Height\nTEXTURE[15] Tex\n[PASS1]").size(),
              size_t(parsed->cursor) + 7); // the cursor is left on the header's '['
    // The ZBuffer line stands after the [PASS1] header, so it belongs to another section and its
    // cell stays unset.
    EXPECT_EQ(parsed->table.cells[111], 500);
}

// Every bad word fails the section; the first is reported and reading goes on.
TEST(RenderStates, Errors) {
    struct Case {
        const char* text;
        const char* errorText;
    };
    // The reported word is the one that could not be used: the value if it is unknown, or the
    // state name if its value is missing. A header does not count as a value, so "Zbuffer" is
    // reported before [PASS1]. Stage indexes end at 15.
    const Case cases[] = {
        {"Texture[16] Tex\nZBuffer True", "Texture[16]"},
        {"Texture[0] Nothing", "Nothing"},
        {"Texture[0] tex", "tex"}, // texture names keep their case
        {"TextureVS[0] Tex", "Tex"},
        {"Texture Tex", "Texture"},
        {"ZBuffer True\nZbuffer", "Zbuffer"},
        {"Zbuffer\n[PASS1]", "Zbuffer"},
        {"Blend Maybe\nCull Wrong", "Maybe"},
        {"AlphaRef 1.0f", "1.0f"},
        {"AlphaRef -", "-"},
    };
    for (const Case& c : cases) {
        auto parsed = parse(c.text);
        EXPECT_FALSE(parsed->ok) << c.text;
        EXPECT_STREQ(parsed->translator->renderStateErrorText, c.errorText) << c.text;
        // An unknown word leaves the syntax flag alone and is recorded in renderStateErrorText
        // instead.
        EXPECT_EQ(parsed->translator->errorFlags[errorSyntax], 0) << c.text;
    }
    auto later = parse("Blend Maybe\nZBuffer True");
    EXPECT_EQ(later->table.cells[111], 508); // cells after the bad word keep their values
    auto header = parse("Zbuffer\n[PASS1]");
    // "Zbuffer" and the newline fill positions 0 to 7, so 8 is the header's '['.
    EXPECT_EQ(header->cursor, 8);

    // A word of 300 characters is too long to be read as a word and, unlike the unknown words
    // above, raises the syntax flag.
    const std::string longWord = "ZBuffer " + std::string(300, 'T');
    auto overLong = parse(longWord.c_str());
    EXPECT_FALSE(overLong->ok);
    EXPECT_EQ(overLong->translator->errorFlags[errorSyntax], 1);
}

} // namespace
