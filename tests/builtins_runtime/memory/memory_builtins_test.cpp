// Variable queries and the memory built-ins through compiled scripts: sizes and handles by name,
// copies and fills with their conversions and range checks, byte arithmetic, raw ints and floats in
// texts, and shared text storage.

#include "../runtime_test_support.h"

#include "builtins/runtime/text/shared_text_storage.h"
#include "script/current_function.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class MemoryBuiltins : public RuntimeScript {
protected:
    void TearDown() override {
        bufferPointerTableResetMain();
        RuntimeScript::TearDown();
    }
    std::vector<int> bytes(const char* name, int n) {
        const ScriptVariable& v = global(name);
        std::vector<int> out;
        for (int i = 0; i < n && v.text; ++i) out.push_back(uint8_t(v.text[i]));
        return out;
    }
    std::vector<int> ints(const char* name, int n) {
        const ScriptVariable& v = global(name);
        return std::vector<int>(v.intData, v.intData + n);
    }
};

// The compiler turns sizeof(name) in expressions into a struct size, so the row is called directly
// in the running function.
TEST_F(MemoryBuiltins, SizesHandlesAndIndexesByName) {
    runOpen("int gonly;\nint r[5];\nchar s[32];\nint arr[10];\nvector v;\nfloat f;\nchar* u;\n", "",
            "int loc;\nr[0] = getPtr(\"loc\");\nr[1] = getPtr(\"gonly\");\nr[2] = getPtr(\"nothing\");\n"
            "r[3] = getVariableIndex(\"gonly\");\nr[4] = getVariableGlobaleIndex(\"gonly\");\n");
    const int32_t gonly = findGlobalIndex(mainProgram->openFn, "gonly");
    EXPECT_EQ(ints("r", 5), (std::vector<int>{0, 32768 + gonly, -1, -1, gonly}));

    setCurrentFunction(mainProgram->openFn);
    const struct {
        const char* name;
        int32_t size;
    } cases[] = {{"s", 32}, {"arr", 40}, {"v", 12}, {"f", 4}, {"u", 0}, {"nothing", -1}};
    for (const auto& c : cases) {
        std::string name = c.name;
        BuiltinArgs a;
        a.text(0, name.data(), int32_t(name.size() + 1));
        EXPECT_EQ(callRuntimeInt("int sizeof(char *svar)", a), c.size) << c.name;
    }
    setCurrentFunction(nullptr);
}

TEST_F(MemoryBuiltins, CopyMemoryConvertsByKind) {
    runOpen("int arr[2];\nchar t[4];\nint back[2];\nfloat fl[2];\nint tr[2];\nfloat one;\nint untouched[2];\n", "",
            "arr[0] = 300;\narr[1] = -1;\nfl[0] = 2.9;\nfl[1] = -2.9;\n"
            "copyMemory(getPtr(\"t\"), 0, getPtr(\"arr\"), 0, 2);\n"
            "copyMemory(getPtr(\"back\"), 0, getPtr(\"t\"), 0, 2);\n"
            "copyMemory(getPtr(\"tr\"), 0, getPtr(\"fl\"), 0, 2);\n"
            // A scalar takes exactly one value; the offset addresses array elements only.
            "copyMemory(getPtr(\"one\"), 5, getPtr(\"arr\"), 1, 1);\n"
            "untouched[0] = 7;\nuntouched[1] = 7;\n"
            // Ranges past either side, a scalar given two, a negative count: nothing moves.
            "copyMemory(getPtr(\"untouched\"), 1, getPtr(\"arr\"), 0, 2);\n"
            "copyMemory(getPtr(\"untouched\"), 0, getPtr(\"arr\"), 1, 2);\n"
            "copyMemory(getPtr(\"untouched\"), 0, getPtr(\"one\"), 0, 2);\n"
            "copyMemory(getPtr(\"untouched\"), 0, getPtr(\"arr\"), -1, 1);\n"
            "copyMemory(getPtr(\"untouched\"), 0, 32767, 0, 1);\n");
    EXPECT_EQ(bytes("t", 2), (std::vector<int>{44, 255}));
    EXPECT_EQ(ints("back", 2), (std::vector<int>{44, -1}));
    EXPECT_EQ(ints("tr", 2), (std::vector<int>{2, -2}));
    EXPECT_EQ(globalFloat("one"), -1.0f);
    EXPECT_EQ(ints("untouched", 2), (std::vector<int>{7, 7}));
}

TEST_F(MemoryBuiltins, IndexedCopiesAndFills) {
    runOpen("int gi[4];\nint gj[4];\nfloat gf[3];\nchar t[6];\nint n;\nfloat x;\nint r[4];\n", "",
            "int li[4];\nfloat lf[3];\n"
            "setMemi(0, 1, 5, 3);\nsetMemf(1, 0, 1.5, 3);\nsetMemi(0, 2, 9, 3);\n"  // the last runs past li
            "copyMemi(0, 0, 0, 1, 3);\n"
            "r[0] = li[0];\nr[1] = li[2];\nr[2] = li[3];\nr[3] = lf[2] * 2;\n"
            "setgMemi(getVariableGlobaleIndex(\"gi\"), 0, 4, 4);\n"
            "copygMemi(getVariableGlobaleIndex(\"gj\"), 2, getVariableGlobaleIndex(\"gi\"), 0, 2);\n"
            "setgMemf(getVariableGlobaleIndex(\"gf\"), 1, -2.5, 2);\n"
            "setMemoryi(getPtr(\"t\"), 2, 321, 3);\n"
            "setMemoryf(getPtr(\"gf\"), 0, 7.9, 1);\n"
            "setMemoryf(getPtr(\"n\"), 0, -7.9, 1);\n"
            "setMemoryi(getPtr(\"x\"), 0, 3, 1);\n"
            "setMemoryi(getPtr(\"t\"), 4, 1, 3);\n"   // past the text
            "setMemoryi(getPtr(\"n\"), 0, 1, 2);\n");  // a scalar takes one
    EXPECT_EQ(ints("r", 4), (std::vector<int>{5, 5, 5, 3}));  // the fill past li left li[2..3] 5
    EXPECT_EQ(ints("gj", 4), (std::vector<int>{0, 0, 4, 4}));
    const ScriptVariable& gf = global("gf");
    EXPECT_EQ(std::vector<float>(gf.floatData, gf.floatData + 3), (std::vector<float>{7.9f, -2.5f, -2.5f}));
    EXPECT_EQ(bytes("t", 6), (std::vector<int>{0, 0, 65, 65, 65, 0}));
    EXPECT_EQ(globalInt("n"), -7);
    EXPECT_EQ(globalFloat("x"), 3.0f);
}

TEST_F(MemoryBuiltins, ByteArithmeticOnTexts) {
    runOpen("char d[2];\nchar s[2];\nchar a[2];\nchar m[2];\nchar big[8];\nint r[6];\n", "",
            "d[0] = 10;\nd[1] = 200;\ns[0] = 50;\ns[1] = 100;\n"
            "r[0] = memorySub(\"d\", \"s\", 2);\n"
            "a[0] = 200;\na[1] = 1;\nr[1] = memoryAdd(\"a\", \"s\", 1);\n"
            "m[0] = 255;\nm[1] = 255;\nr[2] = memoryMul(\"m\", \"m\", 2);\n"
            "r[3] = memoryCopy(\"big\", \"s\", 3);\n"          // past s
            "r[4] = memoryCopyOffset(\"big\", 6, \"s\", 0, 2);\n"
            "r[5] = memorySet(\"r\", 1, 1);\n");               // not a text
    EXPECT_EQ(bytes("d", 2), (std::vector<int>{40, 0}));
    EXPECT_EQ(bytes("a", 2), (std::vector<int>{250, 1}));
    EXPECT_EQ(bytes("m", 2), (std::vector<int>{254, 254}));
    EXPECT_EQ(bytes("big", 8), (std::vector<int>{0, 0, 0, 0, 0, 0, 50, 100}));
    EXPECT_EQ(ints("r", 6), (std::vector<int>{0, 0, 0, -1, 0, -1}));

    runOpen("char d[4];\nint r[3];\n", "",
            "r[0] = memorySet(\"d\", 513, 4);\nr[1] = memoryZero(\"d\", 5);\nr[2] = memoryZero(\"nothing\", 1);\n");
    EXPECT_EQ(bytes("d", 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(ints("r", 3), (std::vector<int>{0, -1, -1}));
}

TEST_F(MemoryBuiltins, RawIntsAndFloatsAtAnyOffset) {
    runOpen("char buf[9];\nint n;\nint r[8];\nfloat f;\nfloat g;\n", "",
            "r[0] = bufferSetInt(\"buf\", 3, 305419896);\nr[1] = bufferGetInt(\"buf\", 3);\n"
            "r[2] = bufferSetFloat(\"buf\", 5, 2.5);\nf = bufferGetFloat(\"buf\", 5);\n"
            "r[3] = bufferSetInt(\"buf\", 6, 1);\nr[4] = bufferGetInt(\"buf\", -1);\n"
            "r[5] = bufferGetInt(\"n\", 0);\nr[6] = bufferGetInt(\"nothing\", 0);\nr[7] = bufferSetInt(\"n\", 0, 1);\n"
            "g = bufferGetFloat(\"nothing\", 0);\n");
    EXPECT_EQ(ints("r", 8), (std::vector<int>{0, 305419896, 0, -1, 0, 0, -1, 0}));
    EXPECT_EQ(globalFloat("f"), 2.5f);
    EXPECT_EQ(globalFloat("g"), -1.0f);
    EXPECT_EQ(bytes("buf", 5), (std::vector<int>{0, 0, 0, 0x78, 0x56}));  // little-endian from byte 3
}

TEST_F(MemoryBuiltins, StructCopies) {
    runOpen("vector a;\nvector b;\nmatrix m;\nchar t[12];\nchar small[8];\nint r[4];\n", "",
            "b.x = 1;\nb.y = 2;\nb.z = 3;\nr[0] = moveStruct(a, b);\nmoveStruct(m, b);\n"
            "r[1] = moveStructCharPtr(t, b);\nmoveStructCharPtr(small, a);\n"
            "a.y = 9;\nr[2] = moveStructCharPtr(a, t);\nr[3] = moveStructCharPtr(a, b);\n");
    const ScriptVariable& a = global("a");
    EXPECT_EQ(std::vector<float>(a.floatData, a.floatData + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(global("m").floatData[0], 0.0f);  // another type
    float t[3];
    std::memcpy(t, global("t").text, 12);
    EXPECT_EQ(std::vector<float>(t, t + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(bytes("small", 8), std::vector<int>(8, 0));  // 12 bytes do not fit
    EXPECT_EQ(ints("r", 4), (std::vector<int>{0, 0, 0, -1}));
}

TEST_F(MemoryBuiltins, SharedStorageIsBorrowedAndKept) {
    runOpen("char owner[8];\nchar other[4];\nint n;\nint r[6];\n", "",
            "strcpy(owner, \"shared\");\n"
            "r[0] = bufferSetCharPtr(3, \"owner\");\nr[1] = bufferGetCharPtr(3, \"other\");\n"
            "r[2] = bufferSetCharPtr(1024, \"owner\");\nr[3] = bufferGetCharPtr(2, \"n\");\n"
            "r[4] = bufferGetCharPtr(0, \"nothing\");\n");
    EXPECT_EQ(ints("r", 5), (std::vector<int>{1, 1, -1, 0, -1}));
    EXPECT_EQ(global("other").count, 8);
    EXPECT_EQ(global("other").text, global("owner").text);
    EXPECT_EQ(globalText("other"), "shared");
    EXPECT_EQ(global("other").textBorrow, TEXT_BORROWED);

    // The owner gets new storage: its old block stays for the borrower until the run ends.
    ScriptVariable& owner = global("owner");
    char* fresh = static_cast<char*>(std::calloc(4, 1));
    runtimeReplaceTextStorage(&owner, fresh, 4);
    EXPECT_EQ(globalText("other"), "shared");
    bufferPointerTableResetMain();
    EXPECT_EQ(global("other").text, nullptr);
    EXPECT_EQ(global("owner").text, fresh);

    // ndx -1 leaves the variable without storage.
    runOpen("char t[4];\nint r;\n", "", "r = bufferGetCharPtr(-1, \"t\");\n");
    EXPECT_EQ(globalInt("r"), 1);
    EXPECT_EQ(global("t").text, nullptr);
}

}  // namespace
