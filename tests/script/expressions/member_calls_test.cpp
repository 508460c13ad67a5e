/*
 * Checks how a method call on a struct object is translated and how expressions are tested for
 * struct operands. The object's type selects the code letter and the operations allowed, and a
 * call that does not fit gives null. The two struct tests only inspect their text and must leave
 * the error list empty.
 */
#include "script/expressions/member_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../expr_fixture.h"

using namespace exprtest;

namespace {

class MemberCalls : public ExprFixture {
protected:
    // A null result appears as (null), so refusals fit in the same table as coded text.
    std::string call(const char* statement) { return hex(translateMemberCall(f, statement)); }
};

}  // namespace

TEST_F(MemberCalls, TranslatedByObjectType)
{
    struct Case {
        const char* statement;
        const char* coded;
    };
    // A code is the letter, an operation byte, a colon, the object's code and the translated
    // arguments. Zero on v and on b.pos differs only in the object part, so a nested struct works
    // like a variable.
    const Case cases[] = {
        {"m.Rotation(0,90,0);", "M\\x81:V\\x86(0,90,0)"},
        {"m.Projection(x,y)", "M\\x92:V\\x86(V\\x80,V\\x81)"},
        {"v.Zero()", "N\\x80:V\\x87()"},
        {"v.Init(1,2,3)", "N\\x81:V\\x87(1,2,3)"},
        {"gv.Zero()", "N\\x80:G\\x82()"},
        {"vs[1].Init(x)", "N\\x81:V\\x88:(1)(V\\x80)"},
        {"p.Blt(1)", "H\\x84:V\\x89(1)"},
        {"p.Load(\"a.png\")", "H\\x80:V\\x89(\"a.png\")"},
        {"p.Init(1,2)", "L\\x81:V\\x89(1,2)"},
        {"b.pos.Zero()", "N\\x80:V\\x8b~\\x84()"},
        // Operations the object's type does not have.
        {"v.Rotation(1,2,3)", "(null)"},
        {"m.Zero()", "(null)"},
        {"v.Blt(1)", "(null)"},
        {"q.Id()", "(null)"},
        {"b.Zero()", "(null)"},
        {"b.f.Zero()", "(null)"},
        {"b.pos.Blt(1)", "(null)"},
        {"v.Foo()", "(null)"},
        {"vZero()", "(null)"},
        {"v.Zero", "(null)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.statement), c.coded) << c.statement;
    }
    // None of the refusals above may report anything. Only a number used as an object, as in the
    // next call, adds a message.
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(call("x.Zero()"), "(null)");
    EXPECT_EQ(errors(), (std::vector<std::string>{"In line 0, \"x\" -> [float/int used as structure.]"}));
}

TEST_F(MemberCalls, WholeAndOtherStructTests)
{
    struct Case {
        const char* text;
        bool whole;
        bool other;
    };
    // Reading a member such as v.x yields a number, so it does not count as a whole struct. The
    // vector and matrix rows set only the first result; q, b and bs set both.
    const Case cases[] = {
        {"v", true, false},          {"v*2", true, false},       {"(v)", true, false},
        {"b.pos", true, false},      {"v.x", false, false},      {"b.f", false, false},
        {"x+y", false, false},       {"", false, false},         {"PI", false, false},
        {"add3(1,2,3)", false, false}, {"q", true, true},        {"b", true, true},
        {"x*q", true, true},         {"b.nofield", false, true}, {"bs[x+1]", true, true},
        {"vs[x+1]", true, false},    {"vs[1].x", false, false},  {"2.5", false, false},
        {"gv", true, false},         {"m^v", true, false},       {"a[x+1]", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usesWholeStruct(f, c.text), c.whole) << c.text;
        EXPECT_EQ(usesOtherStruct(f, c.text), c.other) << c.text;
    }
    EXPECT_TRUE(errors().empty());
}
