/*
 * Checks how the raw text of a script section becomes statements with one per line, and how bad
 * text is refused. The collectors drop blanks, expand compound assignments, put braces around if
 * and else bodies and lower the conditions to #if, #else and #endif lines; the individual steps
 * are also tested alone on text without blanks. Positions are passed in and out through a cursor.
 * A refusal shows as a null result, usually with an error flag and the offending text in the
 * translator. The last test covers the list of labels built from assignments, break and discard.
 */
#include "shader/sections.h"

#include "shader/translator_lists.h"

#include "translator_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using shader_test::TranslatorPtr;
using shader_test::newTranslator;

// A returned text taken over, or "<null>".
std::string take(char* text) {
    // A refusal becomes a visible string, which keeps it apart from an empty section, whose result
    // is "".
    if (text == nullptr)
        return "<null>";
    std::string result = text;
    // The returned text belongs to the caller and is freed here, after it has been copied.
    std::free(text);
    return result;
}

TEST(Sections, StatementSectionStopsBeforeTheNextHeader) {
    TranslatorPtr t = newTranslator();
    const char text[] = "a = b;\n  c = d;\n[PASS1]\n";
    int32_t cursor = 0;
    EXPECT_EQ(take(shtCollectSectionStatements(*t, text, cursor)), "a=b\nc=d\n");
    // The cursor stops one character before the '[', here on the newline, so that the next reader
    // still sees the whole header.
    EXPECT_EQ(cursor, int32_t(std::strchr(text, '[') - text) - 1);
    EXPECT_EQ(text[cursor], '\n');

    int32_t atEnd = 0;
    // The end of the text closes a section just as a header does, provided the last statement has
    // its ';'.
    EXPECT_EQ(take(shtCollectSectionStatements(*t, "x = y;\n", atEnd)), "x=y\n");
    // Closing braces need no ';', also right before a header.
    const char braces[] = "if (k > 0) { a = d; }\n[PASS1]";
    int32_t afterBraces = 0;
    EXPECT_EQ(take(shtCollectSectionStatements(*t, braces, afterBraces)), "#if(k>0)\na=d\n#endif\n");
    EXPECT_EQ(braces[afterBraces + 1], '[');
    int32_t empty = 0;
    // An empty section succeeds with an empty text, and the cursor does not move.
    EXPECT_EQ(take(shtCollectSectionStatements(*t, "\n[END]", empty)), "");
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(t->errorFlags[errorSyntax], 0);
}

// A missing ';' never loses a statement or swallows a header; an over-long statement is refused.
TEST(Sections, StatementSectionRefusals) {
    struct Case {
        std::string text;
        const char* errorText;
    };
    // The error text is the unfinished statement without its blanks, and a header ends the search
    // for ';' even when it is indented. The last row has no expected text because its statement is
    // longer than what errorText keeps.
    const Case cases[] = {
        {"a = b;\nc = d\n", "c=d"},
        {"a = b\n[PASS1]\nc = d;\n", "a=b"},
        {"a = b;\nc = d\n  [END]", "c=d"},
        {"x = " + std::string(300, 'y') + ";", nullptr},
    };
    for (const Case& c : cases) {
        // A new translator for each row, so that the flag and the text cannot come from an earlier
        // one.
        TranslatorPtr t = newTranslator();
        int32_t cursor = 0;
        EXPECT_EQ(take(shtCollectSectionStatements(*t, c.text.c_str(), cursor)), "<null>") << c.text;
        EXPECT_EQ(t->errorFlags[errorSyntax], 1) << c.text;
        if (c.errorText != nullptr)
            EXPECT_STREQ(t->errorText, c.errorText);
        else
            EXPECT_EQ(std::strlen(t->errorText), 255u);
    }
    // A header of any length still ends the section.
    TranslatorPtr t = newTranslator();
    // The 300 characters that are refused in a statement are accepted inside a header, and the
    // "c;" behind it is not collected.
    const std::string header = "a=b;\n[" + std::string(300, 'X') + "] c;";
    int32_t cursor = 0;
    EXPECT_EQ(take(shtCollectSectionStatements(*t, header.c_str(), cursor)), "a=b\n");
    EXPECT_EQ(t->errorFlags[errorSyntax], 0);
}

TEST(Sections, CompoundAssignments) {
    TranslatorPtr t = newTranslator();
    struct Case {
        const char* text;
        const char* expanded;
    };
    // The right side gets parentheses after *= and -= when it holds an operator: x*=y+z without
    // them would become x*y+z. A single operand and the right side of += stay bare. In "modif(a)"
    // the letters "if(" are part of a name and must not be taken for a condition.
    const Case cases[] = {
        {"x+=y*z;", "x=x+y*z;"},
        {"x*=y+z;", "x=x*(y+z);"},
        {"x*=y;", "x=x*y;"},
        {"x-=y+z;", "x=x-(y+z);"},
        {"x/=2;", "x=x/2;"},
        {"a=b;", "a=b;"},
        {"if(a>b)x+=1;", "if(a>b)x=x+1;"},
        {"if(a>b){x-=c*d;", "if(a>b){x=x-(c*d);"},
        {"}else{x*=2;", "}else{x=x*2;"},
        {"y=modif(a)+1;x+=1;", "y=modif(a)+1;x=x+1;"},
        {"if(a>b){x=1;}y+=2;", "if(a>b){x=1;}y=y+2;"},
        {"vec3g(a){a+=1;};", "vec3g(a){a=a+1;};"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(take(shtExpandCompoundAssign(*t, c.text)), c.expanded) << c.text;
    // Checked before the bad input below, because both use the same translator and the flag would
    // no longer show whether the rows above were accepted.
    EXPECT_EQ(t->errorFlags[errorCondition], 0);
    // The condition's parenthesis is not closed. The result is passed to take only to release it;
    // the flag is what counts.
    take(shtExpandCompoundAssign(*t, "if(a>b x+=1;"));
    EXPECT_EQ(t->errorFlags[errorCondition], 1);
}

TEST(Sections, ElseNormalisation) {
    struct Case {
        const char* text;
        const char* rewritten;
    };
    // The input has no blanks left, so "elsey=2;" means else followed by y=2. Bodies that already
    // have braces come back unchanged, so the rewrite does not add a second pair.
    const Case cases[] = {
        {"if(k)x=1;elsey=2;", "if(k){x=1;}else{y=2;}"},
        {"if(k){x=1;}else{y=2;}", "if(k){x=1;}else{y=2;}"},
        {"if(a>b)x=x+1;", "if(a>b){x=x+1;}"},
        {"if(k){x=1;}elsex=2;", "if(k){x=1;}else{x=2;}"}, // "}else" completed like "else"
        {"y=modif(a);", "y=modif(a);"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(take(shtRewriteElse(c.text)), c.rewritten) << c.text;
}

TEST(Sections, HighLevelLowering) {
    TranslatorPtr t = newTranslator();
    EXPECT_EQ(take(shtLowerConditionals(*t, "a=b;if(k>0){a=d;}else{a=e;}")),
              "a=b\n#if(k>0)\na=d\n#else\na=e\n#endif\n");
    // A '}' that closes no if is kept in front of the next statement instead of being dropped or
    // refused.
    EXPECT_EQ(take(shtLowerConditionals(*t, "a=b;}c=d;")), "a=b\n}c=d\n");
    // The caller need not run shtRewriteElse first: an else without braces is lowered correctly
    // from the raw text.
    EXPECT_EQ(take(shtLowerConditionals(*t, "if(k>1){x=1;}elsex=2;")),
              "#if(k>1)\nx=1\n#else\nx=2\n#endif\n");
    EXPECT_EQ(t->errorFlags[errorCondition], 0);

    // Through the section collector: compound forms and a brace-less body.
    int32_t cursor = 0;
    // The steps build on one another: "if(a>b)x+=1;" becomes "if(a>b)x=x+1;", then
    // "if(a>b){x=x+1;}", and only then the #if lines.
    EXPECT_EQ(take(shtCollectSectionStatements(*t, "if (a > b) x += 1;\n", cursor)), "#if(a>b)\nx=x+1\n#endif\n");
}

TEST(Sections, RefusedConditions) {
    struct Case {
        const char* text;
        const char* errorText;
    };
    // Lowering needs a comparison inside balanced parentheses, so a bare "if(a)" is refused here
    // although shtRewriteElse accepts one. There is no elseif form, and an if directly inside
    // another without braces is refused with the whole text as the error.
    const Case cases[] = {
        {"if(a){x=1;}", "if(a)"},
        {"if((a>b){x=1;}", "if((a>b)"},
        {"if(a>b){x=1;}elseif(a<b){x=2;}", "elseif(a<b)"},
        {"if(a>b){x=1;}}elseif(a<b){x=2;}", "elseif(a<b)"},
        {"if(a>b)if(c>d)x=1;", "if(a>b)if(c>d)x=1;"},
    };
    for (const Case& c : cases) {
        TranslatorPtr t = newTranslator();
        EXPECT_EQ(take(shtLowerConditionals(*t, c.text)), "<null>") << c.text;
        EXPECT_EQ(t->errorFlags[errorCondition], 1) << c.text;
        EXPECT_STREQ(t->errorText, c.errorText) << c.text;
    }
}

TEST(Sections, FunctionBodies) {
    TranslatorPtr t = newTranslator();
    const char text[] = "float4 f(float2 m)\n{\n  c = sample(0,m.xy);\n  c;\n};\nvec3 g(a) {\n a += 1;\n};\n[PASS1]";
    int32_t cursor = 0;
    // Each ';' inside a body becomes a newline, and so does the one after the closing brace.
    // Blanks go from the head as well, which joins the return type to the name, as in "float4f".
    EXPECT_EQ(take(shtCollectFunctionBodies(*t, text, cursor)),
              "float4f(float2m){c=sample(0,m.xy)\nc\n}\nvec3g(a){a=a+1\n}\n");
    EXPECT_STREQ(t->errorText, "g(a)"); // the head of the last function opened
    // Here the cursor ends on the '[' itself, not one character before it as in a statement
    // section.
    EXPECT_EQ(text[cursor], '[');
    EXPECT_EQ(t->errorFlags[errorSyntax], 0);
}

TEST(Sections, FunctionBodyRefusals) {
    {
        TranslatorPtr t = newTranslator();
        int32_t cursor = 0;
        // The body is closed by '}' without the ';' that must follow it. This gives null without
        // the syntax flag, so a caller has to test the result and not only the flag.
        EXPECT_EQ(take(shtCollectFunctionBodies(*t, "f(a)\n{\n x=1;\n}\n[PASS1]", cursor)), "<null>");
        EXPECT_EQ(t->errorFlags[errorSyntax], 0); // the caller raises the braces error
        EXPECT_STREQ(t->errorText, "f(a)");
    }
    const char* refused[] = {
        "f(a)\n{\n x=1;\n",          // never closed
        "f(a){x=1;};\ny=2\n[END]",  // a statement without ';' at the end of the section
    };
    for (const char* text : refused) {
        TranslatorPtr t = newTranslator();
        int32_t cursor = 0;
        EXPECT_EQ(take(shtCollectFunctionBodies(*t, text, cursor)), "<null>") << text;
        EXPECT_EQ(t->errorFlags[errorSyntax], 1) << text;
    }
}

// The last argument tells which branch a statement is from: 1 for the then part, 0 for the else
// part. The two assignments to x therefore share one label, with y as thenValue and z as
// elseValue.
TEST(Sections, JumpLabels) {
    LabelList labels;
    EXPECT_TRUE(shtRewriteJumpLabels("x = y", labels, 1));
    EXPECT_TRUE(shtRewriteJumpLabels("x=z", labels, 0));
    EXPECT_TRUE(shtRewriteJumpLabels("break", labels, 1));
    EXPECT_TRUE(shtRewriteJumpLabels("discard", labels, 0));
    EXPECT_TRUE(shtRewriteJumpLabels("nothing", labels, 0));
    // Five calls give three labels: x is merged, and "nothing" is accepted without adding one. The
    // numbers in bk1 and di2 match the positions of those labels in the list, counted from 0.
    ASSERT_EQ(labels.count, 3);
    const JumpLabel& x = labels.first->value;
    EXPECT_STREQ(x.name, "x");
    EXPECT_STREQ(x.thenValue, "y");
    EXPECT_STREQ(x.elseValue, "z");
    EXPECT_STREQ(labels.first->next->value.name, "bk1");
    EXPECT_EQ(labels.first->next->value.breakMark, 1);
    EXPECT_EQ(labels.first->next->value.inThenPart, 1);
    EXPECT_STREQ(labels.last->value.name, "di2");
    EXPECT_EQ(labels.last->value.discardMark, 1);
    shtClearLabelList(labels);
}

} // namespace
