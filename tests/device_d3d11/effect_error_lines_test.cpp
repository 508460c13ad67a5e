// Error texts of effects that fail to translate, and the script-line searches and numbering they use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_error_lines.h"
#include "shader/effect_script.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

// A quad effect whose one [SHADER] statement (script line 15) a case replaces; a case may also put a
// block in front of [TECHNIQUE] or change the render state.
std::string script(const std::string& statement, const std::string& beforeTechnique = "",
                   const std::string& renderState = "Texture[0] Tex") {
    return "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX PROJ;\n" + beforeTechnique +
           "[TECHNIQUE]\n\t[PASS0]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n"
           "\t\t\toDiffuse = iDiffuse;\n\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n\t\t[SHADER]\n"
           "\t\t\tcol = sample(0,Tex0);\n\t\t\t" +
           statement + "\n\t\t[RENDER_STATE]\n\t\t\t" + renderState + "\n[END]\n";
}

struct Translated {
    std::unique_ptr<ShaderTranslator, void (*)(ShaderTranslator*)> t{nullptr, [](ShaderTranslator* p) {
                                                                          shtFreeTranslator(*p);
                                                                          delete p;
                                                                      }};
    bool ok = false;
};

Translated translate(const std::string& text) {
    Translated out;
    out.t.reset(new ShaderTranslator());
    shtInitTranslator(*out.t, -1);
    out.ok = shtTranslateEffectScript(*out.t, text.c_str());
    return out;
}

// One script per message, in the order the checks run. The lines are those of the script (from 0).
TEST(EffectErrorText, EachFailureHasItsMessageAndScriptLine) {
    const std::string macro = "[MACROS]\ntint(a,b)\n{\nr = a * b;\n}\n";
    const std::string function = "[PSFUNCTIONS]\nShade(f)\n{\nk = f;\nk;\n}\n";
    struct Case {
        std::string text;
        std::string message;
        int32_t line;
    } cases[] = {
        {script("Out = col;", function), "Semi colon error in braces in line : 6 : \"Shade(...)\"", 6},
        {script("rep(3); Out = col;"), "Loop rep/endrep error in line : 15 : \"rep(3)\"", 15},
        {script("Out = tint(col);", macro), "Parameters error in line : 20 : \"Out=tint(col)\" col", 20},
        {script("if (col) discard; Out = col;"), "Incorrect condition error in line : 15 : if(col)", 15},
        {script("Out = col;", "", "Blend Maybe"), "Syntax error on 'Maybe' render states in line : 16", 16},
        {script("Out = max(col,foo,bar);"),
         "Problem with parameters in line : 15 : \"Out=max(col,foo,bar)\" unknown \"foo,bar\"", 15},
        {script("Out = col * foo;"), "Variable undefined in line : 15 : \"Out=col*foo\" unknown \"foo\"", 15},
        {script("Out = foo(col);"), "Undefined function in line : 15 : \"Out=foo(col)\" unknown \"foo(...)\"", 15},
        {script("Out = col; Out.w = iter(4);"), "Syntax error in line : 15 : \"Out.w=iter(4)\"", 15},
        {script("Out = col.xy + col.xyz;"), "Syntax error on modifiers in line : 15 : \"Out=col.xy+col.xyz\"", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Translated tr = translate(c.text);
        ASSERT_FALSE(tr.ok);
        EXPECT_EQ(devEffectErrorText(*tr.t, c.text.c_str()), c.message);
        EXPECT_EQ(tr.t->errorLine, c.line);
    }

    // Neither of the last two fails a translation by itself: an undefined name without the syntax
    // flag, and a value assigned and never read.
    const std::string clean = script("Out = col;");
    Translated undefined = translate(clean);
    ASSERT_TRUE(undefined.ok);
    undefined.t->errorFlags[errorUndefined] = 1;
    std::snprintf(undefined.t->errorText, sizeof undefined.t->errorText, "Out=col");
    std::snprintf(undefined.t->unknownName, sizeof undefined.t->unknownName, "col");
    EXPECT_EQ(devEffectErrorText(*undefined.t, clean.c_str()),
              "Something undefined in line : 15 : \"Out=col\" unknown \"col\"");
    const std::string unused = script("a = col; Out = col;");
    Translated deprecated = translate(unused);
    ASSERT_TRUE(deprecated.ok);
    EXPECT_EQ(devEffectErrorText(*deprecated.t, unused.c_str()),
              "Deprecated unused variable in line : 15 : \"a=col\" obsolete : \"a\"");
}

TEST(EffectErrorLines, CompilerMessageLine) {
    EXPECT_EQ(devErrorLine("(12,5): error: x"), 12);
    EXPECT_EQ(devErrorLine("name(7,1): error"), 7);
    EXPECT_EQ(devErrorLine("error: no place"), -1);
    EXPECT_EQ(devErrorLine("a, then (12)"), -1);  // the first "," before the first "("
    EXPECT_EQ(devErrorLine(nullptr), -1);
}

TEST(EffectErrorLines, NumberedTextHasFourDigitsATabAndCrLf) {
    EXPECT_EQ(devNumberedText("a\nb\n", true), "0001\ta\r\n0002\tb\r\n");
    EXPECT_EQ(devNumberedText("a\nb", false), "a\r\nb\r\n");
    EXPECT_EQ(devNumberedText("", true), "");
    std::string many;
    for (int i = 1; i <= 12345; ++i) many += "x\n";
    const std::string numbered = devNumberedText(many.c_str(), true);
    EXPECT_NE(numbered.find("0999\tx\r\n1000\tx\r\n"), std::string::npos);
    EXPECT_EQ(numbered.substr(numbered.size() - 8), "1234\tx\r\n");  // line 12345, cut to four characters
}

TEST(EffectErrorLines, ScriptSearches) {
    const char* text = "[PASS0]\n"        // 0
                       "  a += b; # note\n"  // 1
                       "  c -= d;\n"       // 2
                       "  x = long\n"      // 3
                       "\n"                // 4
                       "    + tail;\n"     // 5
                       "[PASS1]\n"         // 6
                       "  f = g;\n"        // 7
                       "[SHADER]\n";       // 8
    EXPECT_EQ(devFindStatementLine(text, "a = a + b"), 1);  // X=X+Y on X+=Y
    EXPECT_EQ(devFindStatementLine(text, "c=c-d"), 2);      // X=X-Y on X-=Y
    EXPECT_EQ(devFindStatementLine(text, "a=a*b"), -1);
    EXPECT_EQ(devFindStatementLine(text, "note"), -1);          // after "#"
    EXPECT_EQ(devFindStatementLine(text, "x=long+tail"), 3);    // split over two lines
    EXPECT_EQ(devFindPassScriptLine(text, "[PASS1]", 1), 6);
    EXPECT_EQ(devFindPassScriptLine(text, "f", 1), 7);
    EXPECT_EQ(devFindPassScriptLine(text, "g", 1), -1);         // lines are cut at "="
    EXPECT_EQ(devFindPassScriptLine(text, "[SHADER]", 0), -1);  // in pass 1
    EXPECT_EQ(devFindLineAfter(text, "a=a+b", 0), 1);
    EXPECT_EQ(devFindLineAfter(text, "a=a+b", 2), -1);
}

// A translation error leaves the buffer without effect, and the same message comes back on a second
// call (a failed translation is never compiled); freeing the buffer releases the translator.
TEST(EffectCompileErrors, TranslationErrorKeepsTheTranslatorAndNoEffect) {
    EffectBuffer buffer;
    constructEffectBuffer(&buffer);
    const std::string text = script("Out = col * foo;");
    char* error = devBufferSetEffect(buffer, text.c_str());
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "Variable undefined in line : 15 : \"Out=col*foo\" unknown \"foo\"");
    std::free(error);
    EXPECT_NE(buffer.translator, nullptr);
    EXPECT_EQ(buffer.compiledEffect, nullptr);
    EXPECT_EQ(buffer.formatFlags & FORMAT_EFFECT_READY, 0);
    error = devBufferSetEffect(buffer, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("Variable undefined"), std::string::npos);
    std::free(error);
    EXPECT_EQ(buffer.compiledEffect, nullptr);
    devBufferFree(buffer);
    EXPECT_EQ(buffer.translator, nullptr);
}

}  // namespace
