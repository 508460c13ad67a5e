#include "script/compile/struct_type.h"

#include <gtest/gtest.h>

#include <string>

#include "../program_fixture.h"
#include "script/compile/compile_errors.h"
#include "script/compile/source_stream.h"

namespace {

// Compiles a body into the program's next record and counts it on success.
bool compileType(ScriptProgram* p, const char* name, const char* body)
{
    SourceStream stream{};
    sourceStreamFromText(&stream, body);
    StructType* type = nextStructTypeRecord(p);
    const bool ok = compileStructType(type, name, &stream, p);
    releaseSourceStream(&stream);
    if (ok) {
        ++p->structTypeCount;
    }
    return ok;
}

struct Field {
    const char* name;
    int32_t kind;
    int32_t elements;
    int32_t offset;
};

void expectFields(const StructType& t, std::initializer_list<Field> fields, int32_t size)
{
    ASSERT_EQ(t.count, static_cast<int32_t>(fields.size()));
    int32_t i = 0;
    for (const Field& f : fields) {
        EXPECT_STREQ(t.fieldName[i], f.name) << i;
        EXPECT_EQ(t.fieldKind[i], f.kind) << f.name;
        EXPECT_EQ(t.elements[i], f.elements) << f.name;
        EXPECT_EQ(t.offsetWords[i], f.offset) << f.name;
        ++i;
    }
    EXPECT_EQ(t.sizeBytes, size);
}

class StructTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        clearCompileErrors();
        setCompileErrorFunction(nullptr);
    }
    void TearDown() override { setCompileErrorMode(COMPILE_ERRORS_DROPPED); }

    std::string onlyError()
    {
        const auto& messages = compileErrorList().messages;
        if (messages.size() == 1) {
            return messages[0];
        }
        std::string count = std::to_string(messages.size());
        count += " messages";
        return count;
    }

    ProgramHolder holder;
    ScriptProgram* p = holder.program;
};

}  // namespace

TEST_F(StructTypes, ScalarArrayAndCharFields)
{
    ASSERT_TRUE(compileType(p, "S", "{\nint a;\nfloat b[3];\nchar t[5];\n}\n"));
    expectFields(p->structTypes[4], {{"a", 1, 1, 0}, {"b", 6, 3, 1}, {"t", 3, 8, 4}}, 24);
    EXPECT_STREQ(p->structTypes[4].name, "S");
    EXPECT_TRUE(compileErrorList().messages.empty());
}

TEST_F(StructTypes, NameListsWithAndWithoutBlanks)
{
    ASSERT_TRUE(compileType(p, "L", "{\nfloat a, b, c;\nint d,e;  // comment d\n# x\n}"));
    expectFields(p->structTypes[4], {{"a", 2, 1, 0}, {"b", 2, 1, 1}, {"c", 2, 1, 2}, {"d", 1, 1, 3}, {"e", 1, 1, 4}},
                 20);
}

TEST_F(StructTypes, SeveralDeclarationsOnALineInSourceOrder)
{
    ASSERT_TRUE(compileType(p, "M", "{\nint a; float b; vector v;\n}\n"));
    expectFields(p->structTypes[4],
                 {{"a", 1, 1, 0}, {"b", 2, 1, 1}, {"v", 128, 3, 2}, {"v.x", 2, 1, 2}, {"v.y", 2, 1, 3}, {"v.z", 2, 1, 4}},
                 20);
}

TEST_F(StructTypes, TypeWordsAreWholeWords)
{
    ASSERT_TRUE(compileType(p, "point", "{\nfloat x;\n}\n"));
    ASSERT_TRUE(compileType(p, "T", "{\npoint p;\nfloat printf_x;\n}\n"));
    expectFields(p->structTypes[5], {{"p", 132, 1, 0}, {"p.x", 2, 1, 0}, {"printf_x", 2, 1, 1}}, 8);
}

TEST_F(StructTypes, NestedTypes)
{
    ASSERT_TRUE(compileType(p, "A", "{\nvector v;\n}\n"));
    expectFields(p->structTypes[4], {{"v", 128, 3, 0}, {"v.x", 2, 1, 0}, {"v.y", 2, 1, 1}, {"v.z", 2, 1, 2}}, 12);

    ASSERT_TRUE(compileType(p, "B", "{\nA s;\n}\n"));
    expectFields(p->structTypes[5],
                 {{"s", 132, 4, 0}, {"s.v", 128, 3, 0}, {"s.v.x", 2, 1, 0}, {"s.v.y", 2, 1, 1}, {"s.v.z", 2, 1, 2}}, 12);

    ASSERT_TRUE(compileType(p, "C", "{\npixel q;\nint n;\n}\n"));
    ASSERT_TRUE(compileType(p, "D", "{\nC c;\n}\n"));
    expectFields(p->structTypes[7], {{"c", 134, 4, 0}, {"c.q.x", 2, 1, 0}, {"c.q.y", 2, 1, 1}, {"c.n", 1, 1, 2}}, 12);
}

// A body on the brace's line declares its fields as over several lines; what follows the type is
// not read into it.
TEST_F(StructTypes, BodyOnOneLine)
{
    ASSERT_TRUE(compileType(p, "E", "{ int a; float b; }\nint after;\n"));
    expectFields(p->structTypes[4], {{"a", 1, 1, 0}, {"b", 2, 1, 1}}, 8);
    ASSERT_TRUE(compileType(p, "G", "{ int a;\nfloat b; }\nint after;\n"));
    expectFields(p->structTypes[5], {{"a", 1, 1, 0}, {"b", 2, 1, 1}}, 8);
}

TEST_F(StructTypes, ErrorsAreReportedWithTheLine)
{
    const struct {
        const char* body;
        const char* expected;
    } cases[] = {
        {"{\nchar c;\n}", "In line 0, \"char c;\" -> [field syntax error only static chars allowed...]"},
        {"{\nint a\n}", "In line 0, \"int a\" -> [field syntax error...]"},
        {"{\nint a,;\n}", "In line 0, \"int a,;\" -> [field syntax error...]"},
        {"{\nint x;\nvector arr[4];\n}", "In line 1, \"vector arr[4];\" -> [structure arrays not allowed...]"},
        {"{\nint n[99999999999];\n}", "In line 0, \"int n[99999999999];\" -> [field syntax error...]"},
    };
    for (const auto& c : cases) {
        clearCompileErrors();
        EXPECT_FALSE(compileType(p, "F", c.body)) << c.body;
        EXPECT_EQ(onlyError(), c.expected);
        // A failed definition leaves an empty record behind.
        EXPECT_EQ(p->structTypes[4].count, 0);
        EXPECT_EQ(p->structTypes[4].name, nullptr);
    }
}

TEST_F(StructTypes, NestedCharAndArrayFieldsAreRefused)
{
    ASSERT_TRUE(compileType(p, "WithChars", "{\nchar t[4];\n}\n"));
    ASSERT_TRUE(compileType(p, "WithArray", "{\nint n[2];\n}\n"));
    EXPECT_FALSE(compileType(p, "X", "{\nWithChars w;\n}\n"));
    EXPECT_EQ(onlyError(), "In line 0, \"WithChars w;\" -> [char Strings can not be subclassed...]");
    clearCompileErrors();
    EXPECT_FALSE(compileType(p, "X", "{\nWithArray w;\n}\n"));
    EXPECT_EQ(onlyError(), "In line 0, \"WithArray w;\" -> [arrays can not be subclassed...]");
}

TEST_F(StructTypes, FieldLimit)
{
    std::string names = "a0";
    for (int32_t i = 1; i < 40; ++i) {
        names += ",a" + std::to_string(i);
    }
    std::string body = "{\n";
    for (int32_t line = 0; line < 7; ++line) {
        body += "float " + names + ";\n";  // 40 fields a line, 280 after seven lines
    }
    body += "}\n";
    EXPECT_FALSE(compileType(p, "Big", body.c_str()));
    const std::string error = onlyError();
    EXPECT_NE(error.find("In line 6, "), std::string::npos) << error;
    EXPECT_NE(error.find("[structures are limited to 256 fields and derivates...]"), std::string::npos);
}
