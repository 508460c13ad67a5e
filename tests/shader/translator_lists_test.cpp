/*
 * Checks the list, macro, alias, register and reset helpers of a shader translator by driving them
 * directly and comparing the state they leave. Tests build their input by hand and then read back
 * list contents, counts, register marks and error fields. Most work on a translator from
 * newTranslator, whose mode fields such as terminateLines must be set before the call that reads
 * them. The reset tests share fill, which dirties a translator, so that a field missed by
 * shtInitTranslator would keep a visible value. Ownership is exercised too, since released memory
 * includes texts handed over by the tests.
 */
#include "shader/translator_lists.h"

#include "translator_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using shader_test::TranslatorPtr;
using shader_test::newTranslator;
using shader_test::linesOf;
using shader_test::owned;

TEST(TranslatorLines, EmittersTerminateOnlyWhileAsked) {
    TranslatorPtr t = newTranslator();
    LineList& list = t->vertexMainLines[0];
    // The mode is read at each emit call and is not stored with the list, so one list can mix both
    // kinds of line. While it is 1, shtEmitLine adds a semicolon to whatever it gets, even a flow
    // line, and shtEmitRawLine adds none.
    t->terminateLines = 1;
    shtEmitLine(*t, list, "r0 = r1");
    shtEmitLine(*t, list, "if (r0.x>0)"); // flow lines go through shtEmitRawLine instead
    shtEmitRawLine(*t, list, "{");
    t->terminateLines = 0;
    shtEmitLine(*t, list, "}");
    shtEmitRawLine(*t, list, "x = y");
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"r0 = r1;", "if (r0.x>0);", "{", "}", "x = y"}));
    EXPECT_EQ(t->errorFlags[errorSyntax], 0);
}

// No line of a list exceeds 255 characters: a text that would is refused with the syntax error.
TEST(TranslatorLines, OverLongLinesFailTheTranslation) {
    struct Case {
        size_t length;
        uint8_t terminate;
        bool raw;
        bool appended;
    };
    // The limit applies to the finished line, including the semicolon. 254 characters plus the
    // semicolon make 255 and fit; 255 plus the semicolon make 256 and are refused. Without
    // termination, or through the raw emitter, which ignores the flag, 255 fits exactly and 256
    // does not.
    const Case cases[] = {
        {254, 1, false, true}, {255, 1, false, false}, {255, 0, false, true},
        {255, 1, true, true},  {256, 0, true, false},
    };
    for (const Case& c : cases) {
        TranslatorPtr t = newTranslator();
        t->terminateLines = c.terminate;
        const std::string text(c.length, 'a');
        if (c.raw)
            shtEmitRawLine(*t, t->effectLines, text.c_str());
        else
            shtEmitLine(*t, t->effectLines, text.c_str());
        EXPECT_EQ(t->effectLines.count, c.appended ? 1 : 0) << c.length;
        EXPECT_EQ(t->errorFlags[errorSyntax], c.appended ? 0 : 1) << c.length;
        // The error text keeps the first 255 characters of the refused line, so the 255 and 256
        // character cases expect the same string.
        EXPECT_EQ(std::string(t->errorText), c.appended ? "" : std::string(255, 'a')) << c.length;
        // A refused line leaves the list empty, so there is no first node to look at.
        if (c.appended) {
            EXPECT_LE(std::strlen(t->effectLines.first->value.text), 255u);
        }
    }
}

TEST(TranslatorLines, PrependAppendWalkAndClear) {
    LineList list;
    shtAppendLine(list, "b");
    shtPrependLine(list, "a");
    shtAppendLine(list, "c");
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_STREQ(shtListFirst(list)->value.text, "a");
    // Asking for the first node leaves the cursor at -1, the same value a cleared list has.
    EXPECT_EQ(list.cursorIndex, -1);
    shtClearLineList(list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.cursorIndex, -1);
    EXPECT_EQ(shtListFirst(list), nullptr);
}

TEST(TranslatorLines, RegisterAssignment) {
    TranslatorPtr t = newTranslator();
    struct Case {
        const char* line;
        bool assigns;
    };
    // Only register 1 as the target of an assignment counts. Blanks around the name and a
    // component suffix are accepted, so " r1 .x=r0" matches. A bare "r1" has no assignment, "r10"
    // merely begins with the same characters, and in "x = r1" the register is read, not written.
    const Case cases[] = {
        {" r1 .x=r0", true}, {"r1 = a", true},  {"r1.xy = a", true}, {"r1", false},
        {"r10=r0", false},   {"x = r1", false}, {"a.x = r1", false},
    };
    for (const Case& c : cases) {
        LineList list;
        // A line that doesn't match comes first, so the search has to go on past it to reach the
        // line under test.
        shtAppendLine(list, "no assignment here");
        shtAppendLine(list, c.line);
        EXPECT_EQ(shtIsRegisterAssigned(*t, 1, list), c.assigns) << c.line;
        shtClearLineList(list);
    }
    LineList empty;
    EXPECT_FALSE(shtIsRegisterAssigned(*t, 1, empty));
}

TEST(TranslatorLists, LabelsAreFoundByName) {
    LabelList labels;
    ListNode<JumpLabel>* a = shtFindOrAddName(labels, "a");
    ListNode<JumpLabel>* b = shtFindOrAddName(labels, "b");
    // Looking up a known name must return the existing node instead of adding a duplicate, which
    // is why the count stays at 2 after three calls.
    EXPECT_EQ(shtFindOrAddName(labels, "a"), a);
    EXPECT_NE(a, b);
    EXPECT_EQ(labels.count, 2);
    EXPECT_EQ(a->value.thenValue, nullptr);
    EXPECT_EQ(a->value.breakMark, 0);
    a->value.thenValue = static_cast<char*>(std::malloc(4)); // released with the list
    shtClearLabelList(labels);
    EXPECT_EQ(labels.count, 0);
}

TEST(TranslatorLists, StoreMacros) {
    TranslatorPtr t = newTranslator();
    // Each semicolon in a body becomes a line break, so "r=a+b;r=r*2;" is stored as two lines. The
    // semicolon and line break after a closing brace don't end up in the next macro's name, and
    // the text "trailing", which has no parameters or body, yields neither a macro nor an error.
    shtStoreMacros(*t, "add2(a,b){r=a+b;r=r*2;};\nneg(x){x=-x;}\ntrailing");
    // This has to be an ASSERT: the lines below dereference the nodes, and shtListFirst returns
    // null for an empty list.
    ASSERT_EQ(t->macros.count, 2);
    const MacroRecord& first = shtListFirst(t->macros)->value;
    EXPECT_STREQ(first.name, "add2");
    EXPECT_STREQ(first.parameters, "a,b");
    EXPECT_STREQ(first.body, "r=a+b\nr=r*2\n");
    const MacroRecord& second = shtMacroListNext(t->macros)->value;
    EXPECT_STREQ(second.name, "neg");
    EXPECT_STREQ(second.parameters, "x");
    EXPECT_STREQ(second.body, "x=-x\n");
    EXPECT_EQ(shtMacroListNext(t->macros), nullptr);
    EXPECT_EQ(t->errorFlags[errorSyntax], 0);

    // Nested braces stay in the body; a body over its field fails instead of being cut.
    TranslatorPtr nested = newTranslator();
    shtStoreMacros(*nested, "m(){if(a){b;}}");
    ASSERT_EQ(nested->macros.count, 1);
    // The inner closing brace is kept and only the outer one ends the macro. No line break follows
    // the inner brace because none of the text after it is a semicolon.
    EXPECT_STREQ(nested->macros.first->value.body, "if(a){b\n}");
    TranslatorPtr tooLong = newTranslator();
    shtStoreMacros(*tooLong, ("big(){" + std::string(9384, 'x') + "}").c_str());
    EXPECT_EQ(tooLong->macros.count, 0);
    EXPECT_EQ(tooLong->errorFlags[errorSyntax], 1);
    // The error text holds the first 255 characters of the source: the 6 of "big(){" and 249 of
    // the body.
    EXPECT_STREQ(tooLong->errorText, std::string("big(){" + std::string(249, 'x')).c_str());
}

TEST(TranslatorLists, AliasesAndTemporaries) {
    TranslatorPtr t = newTranslator();
    ParameterAlias alias{};
    alias.kind = ALIAS_LOCAL_VARIABLE;
    shtCopyText(alias.replacement, "r4");
    shtAddParameterAlias(t->parameterAliases, "colour", alias);
    ASSERT_EQ(t->parameterAliases.count, 1);
    EXPECT_STREQ(t->parameterAliases.first->value.key, "colour");
    EXPECT_STREQ(t->parameterAliases.first->value.replacement, "r4");

    t->heldRegisters[3] = 1;
    t->statementRegisters[2] = 1;
    t->statementRegisters[6] = 1;
    t->statementRegisters[7] = SHT_STATEMENT_PINNED;
    t->savedStatementRegisterBase = 5;
    // Releasing starts at the given register and goes upwards, and that number becomes the new
    // base. From 32, register 6 lies below and keeps its mark; from 4, it is cleared while
    // register 2 stays.
    shtReleaseTempsFrom(*t, 32);
    EXPECT_EQ(t->statementRegisterBase, 32);
    EXPECT_EQ(t->statementRegisters[6], 1);
    shtReleaseTempsFrom(*t, 4);
    EXPECT_EQ(t->statementRegisterBase, 4);
    EXPECT_EQ(t->statementRegisters[2], 1);
    EXPECT_EQ(t->statementRegisters[6], 0);
    // This call returns the base to the saved value, 5, and clears ordinary marks even below it,
    // as register 2 shows. The pinned mark on register 7 survives this and both earlier releases.
    shtReleaseStatementTemps(*t);
    EXPECT_EQ(t->statementRegisterBase, 5);
    EXPECT_EQ(t->statementRegisters[2], 0);
    EXPECT_EQ(t->statementRegisters[7], SHT_STATEMENT_PINNED);

    // Clearing the aliases goes further than the releases above: held registers, pinned marks and
    // the saved base are all reset as well.
    shtClearParameterAliases(*t);
    EXPECT_EQ(t->parameterAliases.count, 0);
    EXPECT_EQ(t->heldRegisters[3], 0);
    EXPECT_EQ(t->statementRegisters[7], 0);
    EXPECT_EQ(t->savedStatementRegisterBase, 0);
}

// Fills every kind of owned storage so that a sanitizer build sees leaks and double frees.
void fill(ShaderTranslator& t) {
    t.errorFlags[errorLoop] = 1;
    shtCopyText(t.errorText, "failed");
    shtCopyText(t.unknownName, "x");
    t.textureNames[0] = owned("Tex");
    t.textureCount = 1;
    t.vertexTextureNames[1] = owned("Height");
    // This is the same pointer as textureNames[0], not a second copy, so the text may be freed
    // only once. The assignment must follow the one that sets textureNames[0].
    t.passRenderStates[3].pixelStageTexture[0] = t.textureNames[0];
    t.passRenderStates[3].cells[10] = 501;
    t.vertexConstantNames[7] = owned("WORLD");
    t.vertexConstantDefaults[7] = owned("1,0,0,0");
    t.pixelConstantNames[0] = owned("Tint");
    t.pixelConstantDefaults[0] = owned("1,1,1,1");
    t.pixelVectorNames[0] = owned("Tint");
    shtAppendLine(t.effectLines, "a");
    shtAppendLine(t.pixelMainLines[7], "b");
    shtAppendLine(t.vertexFunctionLines[2], "c");
    shtFindOrAddName(t.labels, "l")->value.elseValue = owned("else");
    shtStoreMacros(t, "m(a){a=1;}");
    shtAddParameterAlias(t.parameterAliases, "k", ParameterAlias{});
    shtAddParameterAlias(t.functionAliases, "k", ParameterAlias{});
    t.vertexFunctionCount = 3;
    shtCopyText(t.vertexFunctions[0].head, "f");
    t.heldRegisters[0] = 1;
    t.fsrSource0 = 1;
    t.fsrStatementMode = 2;
    t.scalarVariableCount = 4;
}

TEST(TranslatorReset, NewTranslatorDefaults) {
    TranslatorPtr t = newTranslator();
    EXPECT_EQ(t->effectKind, -1);
    EXPECT_EQ(t->outsidePixelFunctions, 1);
    EXPECT_EQ(t->statementComponents, 4);
    EXPECT_EQ(t->effectLines.cursorIndex, -1);
    EXPECT_EQ(t->macros.cursorIndex, -1);
    EXPECT_EQ(t->textureCount, 0);
    EXPECT_EQ(t->passRenderStates[0].cells[0], 0);
}

TEST(TranslatorReset, NewTranslatorIsWhatInitLeaves) {
    TranslatorPtr made(shtNewTranslator(2));
    TranslatorPtr reset = newTranslator();
    // The translator is dirtied first; otherwise the comparison would hold even if
    // shtInitTranslator did nothing to these fields.
    fill(*reset);
    shtInitTranslator(*reset, 2);
    EXPECT_EQ(made->effectKind, 2);
    // ASSERT stops at the first differing cell instead of reporting a failure for every cell of
    // every table.
    for (int32_t i = 0; i < SHT_RENDER_STATE_TABLES; ++i)
        for (int32_t c = 0; c < SHT_RENDER_STATE_CELLS; ++c)
            ASSERT_EQ(made->passRenderStates[i].cells[c], reset->passRenderStates[i].cells[c]);
    EXPECT_EQ(made->outsidePixelFunctions, reset->outsidePixelFunctions);
    EXPECT_EQ(made->statementComponents, reset->statementComponents);
    EXPECT_EQ(made->vertexFunctionCount, 0);
    // The read goes through a const reference so that the const access is used. Reading a slot
    // that was never written must give an empty text without creating the records, which the next
    // check relies on.
    EXPECT_STREQ(std::as_const(*made).pixelFunctions[SHT_MAX_USER_FUNCTIONS - 1].body, "");
    EXPECT_EQ(made->pixelFunctions.records(), nullptr);  // nothing written: no records made
    EXPECT_STREQ(made->vertexFunctions[3].head, "");
}

TEST(TranslatorReset, InitEmptiesEverythingAndKeepsTheKind) {
    TranslatorPtr t = newTranslator();
    fill(*t);
    shtInitTranslator(*t, 55);
    EXPECT_EQ(t->effectKind, 55);
    for (uint8_t flag : t->errorFlags)
        EXPECT_EQ(flag, 0);
    EXPECT_STREQ(t->errorText, "");
    EXPECT_STREQ(t->unknownName, "");
    for (const RenderStateTable& table : t->passRenderStates) {
        for (int32_t cell : table.cells)
            ASSERT_EQ(cell, SHT_STATE_UNDEFINED);
        // These entries share pointers with the texture names, so one left set after the names are
        // freed would dangle.
        for (int32_t i = 0; i < SHT_MAX_TEXTURES; ++i)
            ASSERT_EQ(table.pixelStageTexture[i], nullptr);
    }
    EXPECT_EQ(t->textureNames[0], nullptr);
    EXPECT_EQ(t->vertexConstantNames[7], nullptr);
    EXPECT_EQ(t->effectLines.count, 0);
    EXPECT_EQ(t->pixelMainLines[7].first, nullptr);
    EXPECT_EQ(t->labels.count, 0);
    EXPECT_EQ(t->macros.count, 0);
    EXPECT_EQ(t->parameterAliases.count, 0);
    EXPECT_EQ(t->functionAliases.count, 0);
    EXPECT_EQ(t->vertexFunctionCount, 0);
    EXPECT_STREQ(t->vertexFunctions[0].head, "");
    EXPECT_EQ(t->heldRegisters[0], 0);
    EXPECT_EQ(t->fsrSource0, 0);
    EXPECT_EQ(t->fsrStatementMode, 0);
    EXPECT_EQ(t->scalarVariableCount, 0);
    EXPECT_EQ(t->outsidePixelFunctions, 1);
    EXPECT_EQ(t->statementComponents, 4);

    shtInitTranslator(*t, -7); // any kind is stored
    EXPECT_EQ(t->effectKind, -7);
}

TEST(TranslatorReset, FreeingOutputLinesKeepsTheRest) {
    TranslatorPtr t = newTranslator();
    fill(*t);
    // Only the emitted lines go. Macros and names stay usable, and the translator still owns them.
    shtFreeOutputLines(*t);
    EXPECT_EQ(t->effectLines.count, 0);
    EXPECT_EQ(t->vertexFunctionLines[2].count, 0);
    EXPECT_EQ(t->macros.count, 1);
    EXPECT_STREQ(t->textureNames[0], "Tex");
    // The deleter frees the rest; the sanitizer build checks that nothing leaks.
}

} // namespace
