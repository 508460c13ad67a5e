/*
 * Calls the script string functions directly, with a function code and the argument text of a
 * call, in which literals, numbers and coded references are separated by commas. Results are read
 * from the return value or from the locals of LOOP, which the fixture compiles anew for each test.
 * Writes that do not fit are cut to the target and set the runtime error, which is global, so the
 * fixture clears it before and after a test. The last test compiles its own program to reach char
 * fields inside struct elements.
 */
#include <gtest/gtest.h>

#include "../compile_fixture.h"
#include "script/run/runtime_error.h"
#include "script/run/string_functions.h"

namespace {

// LOOP's locals: 0 buf (32 bytes), 1 small (4 bytes), 2 n, 3 f, 4 v (vector), 5 word (8 bytes),
// 6 none (string without a buffer).
struct StringFixture : ::testing::Test {
    StringFixture()
        : p("void OPEN() {}\nvoid CLOSE() {}\nvoid LOOP()\n{\nchar buf[32];\nchar small[4];\nint n;\nfloat f;\n"
            "vector v = {1, 2, 3};\nchar word[8];\nstring none;\n}\n"),
          f(p.function("LOOP"))
    {
        clearRuntimeError();
    }
    ~StringFixture() override { clearRuntimeError(); }

    // A reference is the letter V and one byte holding 128 plus the index, so ref(2) ends in byte
    // 130.
    static std::string ref(int i) { return std::string("V") + static_cast<char>(128 + i); }
    int32_t run(int32_t code, const std::string& args) { return runStringFunction(f, code, args.c_str()); }
    const char* text(int i) const { return f->locals[i].text; }

    // Declared before f, because members are initialised in this order and f is looked up in p.
    CompiledProgram p;
    CompiledFunction* f;
};

}  // namespace

TEST_F(StringFixture, Comparisons)
{
    EXPECT_EQ(run(STRFN_STRCMP, "\"abc\",\"abc\""), 0);
    // Unlike the C function, the result carries no order: any difference gives 1, whichever text
    // is greater.
    EXPECT_EQ(run(STRFN_STRCMP, "\"abc\",\"abd\""), 1);
    EXPECT_EQ(run(STRFN_STRCMP, "\"abd\",\"abc\""), 1);
    // 99 is the code of 'c', found at position 2 counted from 0. A missing character gives -1,
    // since 0 is a valid position.
    EXPECT_EQ(run(STRFN_STRCHAR, "\"abc\",99"), 2);
    EXPECT_EQ(run(STRFN_STRCHAR, "\"abc\",100"), -1);
    EXPECT_EQ(run(STRFN_STRMATCH, "\"hello world\",\"o w\""), 1);
    EXPECT_EQ(run(STRFN_STRMATCH, "\"hello\",\"x\""), 0);
    EXPECT_EQ(run(STRFN_STRLEN, "\"hello\""), 5);
    run(STRFN_STRCPY, ref(0) + ",\"four\"");
    EXPECT_EQ(run(STRFN_STRLEN, ref(0)), 4);
}

TEST_F(StringFixture, Copies)
{
    // Text and count come in pairs that are joined: two characters of "abc", then at most five of
    // "xyz", which ends after three.
    run(STRFN_STRNCPY, ref(0) + ",\"abc\",2,\"xyz\",5");
    EXPECT_STREQ(text(0), "abxyz");
    run(STRFN_STRCONCAT, ref(0) + ",\"hello\",3");
    EXPECT_STREQ(text(0), "hel");
    run(STRFN_STRCPYOFS, ref(0) + ",\"abcdef\",2");
    EXPECT_STREQ(text(0), "cdef");
    // An offset equal to the length leaves nothing to copy, and the target keeps its old text
    // instead of becoming empty.
    run(STRFN_STRCPYOFS, ref(0) + ",\"abc\",3");
    EXPECT_STREQ(text(0), "cdef");
    run(STRFN_STRAPOSTROPHES, ref(0) + ",\"say 'hi' now\"");
    EXPECT_STREQ(text(0), "hi");
    // Brackets are matched by depth, so the text runs to the partner of the first '[' and not to
    // the first ']'. Without brackets the target becomes empty.
    run(STRFN_STRCROCHETS, ref(0) + ",\"a[b[c]d]e\"");
    EXPECT_STREQ(text(0), "b[c]d");
    run(STRFN_STRCROCHETS, ref(0) + ",\"none\"");
    EXPECT_STREQ(text(0), "");
    run(STRFN_MEMSET, ref(0) + ",65,3");
    // Only three bytes are compared, because the fill is not expected to end the text.
    EXPECT_EQ(std::string(text(0), 3), "AAA");
    // The count of 3 takes the terminator of "xy" along, which makes the result a complete text.
    run(STRFN_MEMCPY, ref(5) + ",\"xy\",3");
    EXPECT_STREQ(text(5), "xy");
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
}

TEST_F(StringFixture, WritesNeverPassTheTarget)
{
    run(STRFN_STRCPY, ref(1) + ",\"much too long\"");
    // The target has 4 bytes: three characters and the terminator.
    EXPECT_STREQ(text(1), "muc");
    ASSERT_NE(runtimeErrorMessage(), nullptr);
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    clearRuntimeError();
    run(STRFN_MEMSET, ref(1) + ",66,100");
    // A fill may use all 4 bytes and leaves no terminator, so the check passes a length instead of
    // reading to the end of the text.
    EXPECT_EQ(std::string(text(1), 4), "BBBB");
    EXPECT_NE(runtimeErrorMessage(), nullptr);
    clearRuntimeError();
    run(STRFN_SPRINTF, ref(1) + ",\"%d%d\",12345,6");
    EXPECT_STREQ(text(1), "123");
    EXPECT_NE(runtimeErrorMessage(), nullptr);
    // A destination without a buffer is a no-op.
    EXPECT_EQ(run(STRFN_STRCPY, ref(6) + ",\"x\""), 0);
    EXPECT_EQ(text(6), nullptr);
    // Too many or too long arguments refuse the call.
    std::string many = ref(0) + ",\"%d\"";
    // With the format this makes 17 arguments after the destination. The call is refused as a
    // whole, so "keep" must survive.
    for (int i = 0; i < 16; ++i) {
        many += ",1";
    }
    run(STRFN_STRCPY, ref(0) + ",\"keep\"");
    run(STRFN_SPRINTF, many);
    EXPECT_STREQ(text(0), "keep");
    // A copy that was merely cut would leave a row of 'a' in the 32-byte buffer. The unchanged
    // text shows that the call was refused.
    run(STRFN_STRCPY, ref(0) + ",\"" + std::string(130, 'a') + "\"");
    EXPECT_STREQ(text(0), "keep");
}

TEST_F(StringFixture, Sprintf)
{
    f->locals[2].intValue = 3;
    f->locals[3].floatValue = 2.5f;
    run(STRFN_SPRINTF, ref(0) + ",\"%d-%.1f\"," + ref(2) + "," + ref(3));
    EXPECT_STREQ(text(0), "3-2.5");
    // A vector is printed in parentheses with four decimals for each part.
    run(STRFN_SPRINTF, ref(0) + ",\"%v\"," + ref(4));
    EXPECT_STREQ(text(0), "(1.0000,2.0000,3.0000)");
    run(STRFN_SPRINTF, ref(0) + ",\"%c%s|%l\",65,\"bc\",7");
    EXPECT_STREQ(text(0), "Abc|7");
    // The escaped quote belongs to the argument and does not end it. The whole number 1 is
    // converted for the float format.
    run(STRFN_SPRINTF, ref(0) + ",\"q\\\"x%.3f\",1");
    EXPECT_STREQ(text(0), "q\"x1.000");
    // Conversions outside the allowed set refuse the call.
    run(STRFN_STRCPY, ref(0) + ",\"keep\"");
    // The text stored above is the marker: a refused format must leave it whole, with no part
    // written before the bad conversion was met.
    for (const char* format : {"%n", "%x", "%5s", "%.f", "%%", "%e", "%"}) {
        run(STRFN_SPRINTF, ref(0) + ",\"" + format + "\",1");
        EXPECT_STREQ(text(0), "keep") << format;
    }
}

TEST_F(StringFixture, Sscanf)
{
    run(STRFN_STRCPY, ref(0) + ",\"42 apples\"");
    run(STRFN_SSCANF, ref(0) + ",\"%d %s\"," + ref(2) + "," + ref(5));
    EXPECT_EQ(f->locals[2].intValue, 42);
    EXPECT_STREQ(text(5), "apples");
    // A minus sign belongs to the number when digits follow it; a literal is a source too.
    run(STRFN_STRCPY, ref(0) + ",\"-5 -2.5\"");
    f->locals[2].intValue = 9;
    run(STRFN_SSCANF, ref(0) + ",\"%d %f\"," + ref(2) + "," + ref(3));
    EXPECT_EQ(f->locals[2].intValue, -5);
    EXPECT_FLOAT_EQ(f->locals[3].floatValue, -2.5f);
    // A minus sign without digits is no number, and the variable is set to 0 rather than left at
    // -5.
    run(STRFN_SSCANF, "\"-x\",\"%d\"," + ref(2));
    EXPECT_EQ(f->locals[2].intValue, 0);
    run(STRFN_SSCANF, "\"17 apples\",\"%d\"," + ref(2));
    EXPECT_EQ(f->locals[2].intValue, 17);
    run(STRFN_STRCPY, ref(0) + ",\"1.25Z\"");
    // The number ends at the 'Z', which %c then reads. The target is an int, so it receives the
    // character code.
    run(STRFN_SSCANF, ref(0) + ",\"%f%c\"," + ref(3) + "," + ref(2));
    EXPECT_FLOAT_EQ(f->locals[3].floatValue, 1.25f);
    EXPECT_EQ(f->locals[2].intValue, 'Z');
    run(STRFN_STRCPY, ref(0) + ",\"longerword\"");
    // The word is cut to the 4-byte target, three characters and a terminator.
    run(STRFN_SSCANF, ref(0) + ",\"%s\"," + ref(1));
    EXPECT_STREQ(text(1), "lon");
}

TEST_F(StringFixture, AllocAndFree)
{
    // A string without a buffer is not given one: the pointer is still null after the call.
    run(STRFN_ALLOC, ref(6) + ",10");
    EXPECT_EQ(text(6), nullptr);
    // The text copied next has 16 characters, so it fits only because the count grew from 4 to 32.
    run(STRFN_ALLOC, ref(1) + ",32");
    EXPECT_EQ(f->locals[1].count, 32);
    run(STRFN_STRCPY, ref(1) + ",\"now it fits fine\"");
    EXPECT_STREQ(text(1), "now it fits fine");
    run(STRFN_FREE, ref(1));
    // Pointer and count are both reset, so the copy below finds no buffer and does nothing.
    EXPECT_EQ(text(1), nullptr);
    EXPECT_EQ(f->locals[1].count, 0);
    EXPECT_EQ(run(STRFN_STRCPY, ref(1) + ",\"x\""), 0);
}

// A char field of a struct element is a buffer of the field's size; an element outside the array
// reads as an empty text, and a store into it is skipped with the bounds error.
TEST(StringFunctionFields, CharFieldsOfElements)
{
    CompiledProgram p("struct named\n{\nint id;\nchar nm[8];\n};\nstruct named ps[2];\nvoid OPEN() {}\n"
                      "void CLOSE() {}\nvoid LOOP()\n{\n}\n");
    CompiledFunction* f = p.function("LOOP");
    ASSERT_TRUE(p.errors.empty());
    // Builds a reference to global 0, element e, member 1, which is nm because id is member 0.
    const auto field = [](int e) {
        return std::string("G") + static_cast<char>(128) + ":(" + std::to_string(e) + ")~" + static_cast<char>(129);
    };
    const auto run = [&](int32_t code, const std::string& args) { return runStringFunction(f, code, args.c_str()); };
    clearRuntimeError();
    run(STRFN_STRCPY, field(1) + ",\"abc\"");
    EXPECT_EQ(run(STRFN_STRLEN, field(1)), 3);
    EXPECT_EQ(run(STRFN_STRLEN, field(0)), 0);
    // The array has elements 0 and 1, so 2 is the first one outside. Reading it gives length 0 and
    // sets no error, while the store below does set one.
    EXPECT_EQ(run(STRFN_STRLEN, field(2)), 0);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    run(STRFN_STRCPY, field(2) + ",\"abc\"");
    EXPECT_NE(runtimeErrorMessage(), nullptr);
    clearRuntimeError();
    run(STRFN_STRCPY, field(0) + ",\"too long here\"");
    EXPECT_NE(runtimeErrorMessage(), nullptr);
    // The field has 8 bytes, so 7 characters and the terminator remain.
    EXPECT_EQ(run(STRFN_STRLEN, field(0)), 7);
    EXPECT_EQ(run(STRFN_STRLEN, field(1)), 3);  // the neighbour keeps its text
    clearRuntimeError();
}
