#include "script/compile/name_lookups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "../program_fixture.h"
#include "script/compile/source_stream.h"
#include "script/current_function.h"
#include "script/expressions/expr_node.h"
#include "script/run/runtime_error.h"
#include "script/script_records.h"

namespace {

char* heapText(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

std::string ref(char letter, int32_t index, const std::string& rest = "")
{
    std::string text(1, letter);
    text += static_cast<char>(128 + index);
    return text + rest;
}

std::string member(int32_t m)
{
    std::string text(1, m < 128 ? '~' : '@');
    text += static_cast<char>(m < 128 ? 128 + m : m);
    return text;
}

// A program with functions f, g, h; f has locals, parameters and struct values.
class Lookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearRuntimeError();
        f = appendScriptFunction(p, "f");
        g = appendScriptFunction(p, "g");
        h = appendScriptFunction(p, "h");
        bindFunctionsToProgram(p, nullptr, host, f);
        for (CompiledFunction* fn : {f, g, h}) {
            fn->structTypes = p->structTypes;
            fn->structTypeCount = &p->structTypeCount;
        }
        f->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
            initScriptVariable(&f->locals[i]);
        }
        addVariable(&f->locals[0], "x", VAR_INT);
        addVariable(&f->locals[1], "s", VAR_TEXT);
        // Two matrices, 64 bytes each: element e word w holds e * 100 + w.
        addVariable(&f->locals[2], "m", VAR_STRUCT);
        f->locals[2].structType = STRUCT_MATRIX;
        f->locals[2].elements = 2;
        f->locals[2].count = 128;
        f->locals[2].intData = static_cast<int32_t*>(std::malloc(128));
        f->locals[2].floatData = reinterpret_cast<float*>(f->locals[2].intData);
        for (int32_t i = 0; i < 32; ++i) {
            f->locals[2].floatData[i] = static_cast<float>((i / 16) * 100 + i % 16);
        }
        f->localCount = 3;
        addVariable(&p->globals[0], "x", VAR_FLOAT);
        addVariable(&p->globals[1], "y", VAR_INT);
        addVariable(&p->globals[2], "arr", VAR_INT_ARRAY);
        p->globalCount = 3;
        bindFunctionsToProgram(p, nullptr, host, f);
        f->paramData = heapText("y");
        f->params[0].kind = VAR_INT;
        f->params[0].name = f->paramData;
        f->paramCount = 1;
    }
    void TearDown() override { clearRuntimeError(); }

    static void addVariable(ScriptVariable* v, const char* name, int32_t kind)
    {
        v->kind = kind;
        v->name = heapText(name);
    }

    HostValueRow host[3] = {{1, "hx"}, {2, "hy"}, {-1, nullptr}};
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* f = nullptr;
    CompiledFunction* g = nullptr;
    CompiledFunction* h = nullptr;
};

}  // namespace

TEST_F(Lookups, FunctionsByNameAndPosition)
{
    EXPECT_EQ(findFunctionIndex(g, "h"), 2);
    EXPECT_EQ(findFunctionIndex(g, "f"), 0);
    EXPECT_EQ(findFunctionIndex(g, "F"), -1);
    EXPECT_EQ(findFunctionPosition(f, h), 2);
    CompiledFunction lone;
    createCompiledFunction(&lone);
    EXPECT_EQ(findFunctionIndex(&lone, "f"), -1);  // empty chain
    EXPECT_EQ(findFunctionPosition(f, &lone), -1);

    // Once the index is built a function's number is its slot, also after a removal.
    int32_t i = 0;
    for (CompiledFunction* fn = p->functions; fn != nullptr; fn = fn->next) {
        p->functionIndex[i++] = fn;
        fn->functionTable = p->functionIndex;
    }
    removeScriptFunction(p, "g");
    EXPECT_EQ(findFunctionIndex(f, "h"), 2);
    EXPECT_EQ(findFunctionPosition(f, h), 2);
    EXPECT_EQ(findFunctionIndex(f, "g"), -1);
}

TEST_F(Lookups, VariablesInOrder)
{
    EXPECT_EQ(findScriptVariable(f, "x"), &f->locals[0]);  // local before global
    EXPECT_EQ(findScriptVariable(f, "y"), &p->globals[1]);  // global before parameter
    EXPECT_EQ(findScriptVariable(g, "x"), &p->globals[0]);
    EXPECT_EQ(findScriptVariable(f, "nothing"), nullptr);
    f->globalCount = 0;
    EXPECT_EQ(findScriptVariable(f, "y"), &f->params[0]);
    EXPECT_EQ(findLocalIndex(f, "m"), 2);
    EXPECT_EQ(findLocalVariable(f, "s"), &f->locals[1]);
    EXPECT_EQ(findLocalIndex(g, "m"), -1);
    EXPECT_EQ(findGlobalIndex(g, "arr"), 2);
    EXPECT_EQ(findGlobalIndex(g, "X"), -1);
    EXPECT_EQ(findHostValueIndex(f, "hy"), 1);
    EXPECT_EQ(findHostValueIndex(f, "hz"), -1);
    EXPECT_EQ(findStructFieldIndex(&p->structTypes[STRUCT_MATRIX], "a12"), 4);
    EXPECT_EQ(findStructFieldIndex(&p->structTypes[STRUCT_VECTOR], "w"), -1);
}

TEST_F(Lookups, CodedReferences)
{
    EXPECT_EQ(resolveVariableCode(f, ref('V', 2).c_str()), &f->locals[2]);
    EXPECT_EQ(resolveVariableCode(f, ref('G', 1).c_str()), &p->globals[1]);
    EXPECT_EQ(resolveVariableCode(f, ref('P', 0).c_str()), &f->params[0]);
    EXPECT_EQ(resolveVariableCode(f, ref('C', 0).c_str()), nullptr);
    EXPECT_EQ(resolveVariableCode(f, "V"), nullptr);
    EXPECT_EQ(resolveVariableCode(g, ref('V', 0).c_str()), nullptr);  // g has no locals

    EXPECT_TRUE(referenceIsText(f, "\"literal\""));
    EXPECT_TRUE(referenceIsText(f, ref('V', 1).c_str()));
    EXPECT_FALSE(referenceIsText(f, ref('V', 0).c_str()));
    EXPECT_FALSE(referenceIsText(f, ref('X', 1).c_str()));
    EXPECT_TRUE(referenceIsStructValue(f, ref('V', 2).c_str()));
    EXPECT_TRUE(referenceIsStructValue(f, ref('V', 2, ":(1)").c_str()));
    EXPECT_FALSE(referenceIsStructValue(f, ref('V', 2, member(0)).c_str()));  // a float member
    EXPECT_FALSE(referenceIsStructValue(f, ref('V', 0).c_str()));
}

TEST_F(Lookups, MemberTextAndNestedStructReferences)
{
    SourceStream stream{};
    sourceStreamFromText(&stream, "{\nchar name[8];\nvector v;\n}\n");
    ASSERT_EQ(p->structTypeCount, 4);
    ASSERT_TRUE(compileStructType(nextStructTypeRecord(p), "S", &stream, p));
    releaseSourceStream(&stream);
    p->structTypeCount = 5;
    f->locals[0].kind = VAR_STRUCT;
    f->locals[0].structType = 4;
    EXPECT_TRUE(referenceIsText(f, ref('V', 0, member(0)).c_str()));
    EXPECT_FALSE(referenceIsText(f, ref('V', 0, member(2)).c_str()));
    EXPECT_TRUE(referenceIsStructValue(f, ref('V', 0, member(1)).c_str()));
    EXPECT_FALSE(referenceIsStructValue(f, ref('V', 0, member(99)).c_str()));
}

TEST_F(Lookups, ReadMemberWordsChecksTheElement)
{
    float words[4] = {-1, -1, -1, -1};
    readMemberWords(f, ref('V', 2, ":(1)" + member(4)).c_str(), words, 2);
    EXPECT_EQ(words[0], 104.0f);
    EXPECT_EQ(words[1], 105.0f);
    readMemberWords(f, ref('V', 2).c_str(), words, 1);
    EXPECT_EQ(words[0], 0.0f);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);

    setCurrentFunction(g);
    words[0] = -1;
    readMemberWords(f, ref('V', 2, ":(2)").c_str(), words, 1);  // element count is 2
    EXPECT_EQ(words[0], -1.0f);
    ASSERT_NE(runtimeErrorMessage(), nullptr);
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    EXPECT_EQ(runtimeErrorFunction(), "g");
    setCurrentFunction(h);
    readMemberWords(f, ref('V', 2, ":(0-1)").c_str(), words, 1);
    EXPECT_EQ(runtimeErrorFunction(), "h");  // the first message stays, the function is the latest
    EXPECT_TRUE(runtimeErrorFlag());
    setCurrentFunction(nullptr);

    // Words past the value buffer are refused as well.
    clearRuntimeError();
    readMemberWords(f, ref('V', 2, ":(1)" + member(15)).c_str(), words, 2);
    EXPECT_NE(runtimeErrorMessage(), nullptr);
    // Not a struct value: nothing copied, nothing reported.
    clearRuntimeError();
    readMemberWords(f, ref('V', 0).c_str(), words, 1);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
}

TEST_F(Lookups, FirstElementReference)
{
    const std::string local5 = ref('V', 5);
    EXPECT_EQ(std::string(firstElementReference(local5.c_str())), local5 + member(0));
    EXPECT_EQ(std::string(firstElementReference((local5 + member(3)).c_str())), local5 + member(4));
    EXPECT_EQ(std::string(firstElementReference((local5 + member(127)).c_str())), local5 + member(128));
    EXPECT_EQ(std::string(firstElementReference((local5 + member(130)).c_str())), local5 + member(131));
    const std::string indexed = ref('G', 0, ":(2)") + member(1) + ":(3)";
    EXPECT_EQ(std::string(firstElementReference(indexed.c_str())), ref('G', 0, ":(2)") + member(2) + ":(3)");
}

TEST_F(Lookups, LineTargetsAndFastPointers)
{
    f->lines = new SourceLine[4]{};
    f->lineCount = 4;
    const struct {
        uint8_t kind;
        int32_t index;
    } targets[] = {{25, 1}, {21, 2}, {48, 2}, {9, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        f->lines[i].tree3 = createExprNode();
        f->lines[i].tree3->kind = targets[i].kind;
        f->lines[i].tree3->index = targets[i].index;
    }
    f->lines[2].tree3->member = 5;
    EXPECT_EQ(lineTargetVariable(f, 0), &f->locals[1]);
    EXPECT_EQ(lineTargetVariable(f, 1), &p->globals[2]);
    EXPECT_EQ(lineTargetVariable(f, 2), &f->locals[2]);
    EXPECT_EQ(lineTargetVariable(f, 3), nullptr);
    EXPECT_EQ(lineTargetVariable(f, 4), nullptr);

    bindLineFastPointer(f, 0, 2);
    EXPECT_EQ(f->lines[0].fastPointer, &f->locals[1].text);
    bindLineFastPointer(f, 1, 3);
    EXPECT_EQ(f->lines[1].fastPointer, &p->globals[2].intData);
    bindLineFastPointer(f, 2, 66);
    EXPECT_EQ(f->lines[2].elementWords, 16);
    EXPECT_EQ(f->lines[2].fastPointer, reinterpret_cast<char*>(f->locals[2].intData) + 20);
    bindLineFastPointer(f, 3, 3);  // a plain parameter target: unchanged
    EXPECT_EQ(f->lines[3].fastPointer, nullptr);
    bindLineFastPointer(f, 1, 4);  // an int element in float mode: unchanged
    EXPECT_EQ(f->lines[1].fastPointer, &p->globals[2].intData);
}

TEST(SourceStreamMoves, CharactersAndDelimitedTexts)
{
    SourceStream stream{};
    sourceStreamFromText(&stream, " = 5;x\ny;{a\nb}");
    char text[32];
    EXPECT_TRUE(readDelimitedText(&stream, '=', ';', text, sizeof text));
    EXPECT_STREQ(text, " 5");
    EXPECT_EQ(stream.readPos, 5);
    EXPECT_FALSE(readDelimitedText(&stream, '=', ';', text, sizeof text));  // x then `;`
    EXPECT_EQ(stream.readPos, 5);
    EXPECT_EQ(stream.lineCounter, 0);
    EXPECT_EQ(readStreamChar(&stream), 'x');
    EXPECT_EQ(readStreamChar(&stream), '\r');
    EXPECT_EQ(stream.lineCounter, 1);
    skipToChar(&stream, '{');
    EXPECT_EQ(readStreamChar(&stream), '{');
    EXPECT_FALSE(readDelimitedText(&stream, '{', '}', text, sizeof text));  // `}` comes first
    EXPECT_EQ(stream.lineCounter, 1);
    skipToChar(&stream, '}');
    EXPECT_EQ(stream.lineCounter, 2);
    EXPECT_EQ(readStreamChar(&stream), '}');
    EXPECT_TRUE(sourceStreamAtEnd(&stream));
    EXPECT_EQ(readStreamChar(&stream), 0);
    EXPECT_TRUE(readDelimitedText(&stream, '{', '}', text, sizeof text));
    releaseSourceStream(&stream);

    SourceStream braces{};
    sourceStreamFromText(&braces, "{1,\n2}");
    EXPECT_TRUE(readDelimitedText(&braces, '{', '}', text, sizeof text));
    EXPECT_STREQ(text, "1,\r\n2");
    EXPECT_EQ(braces.lineCounter, 1);
    releaseSourceStream(&braces);

    // A brace list longer than the destination is refused, not written past it.
    SourceStream longList{};
    const std::string list = "{" + std::string(100, '1') + "}";
    sourceStreamFromText(&longList, list.c_str());
    char small[16];
    EXPECT_TRUE(readDelimitedText(&longList, '{', '}', small, sizeof small));
    EXPECT_STREQ(small, "");
    releaseSourceStream(&longList);
}

TEST(RuntimeError, ReportsFromThreadsKeepOneConsistentRecord)
{
    clearRuntimeError();
    CompiledFunction first;
    createCompiledFunction(&first);
    char name[] = "worker";
    first.name = name;
    std::thread a([&] {
        setCurrentFunction(&first);
        for (int32_t i = 0; i < 1000; ++i) {
            reportIndexOutOfBounds();
        }
    });
    std::thread b([] {
        for (int32_t i = 0; i < 1000; ++i) {
            reportIndexOutOfBounds();
        }
    });
    a.join();
    b.join();
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
    const std::string recorded = runtimeErrorFunction();
    EXPECT_TRUE(recorded == "worker" || recorded.empty()) << recorded;
    clearRuntimeError();
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    EXPECT_FALSE(runtimeErrorFlag());
}
