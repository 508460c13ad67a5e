#include "script/run/condition_eval.h"

#include <gtest/gtest.h>

#include <string>

#include "../expr_fixture.h"
#include "script/expressions/expr_tree.h"
#include "script/run/tree_eval.h"

using namespace exprtest;

namespace {

int calls = 0;

class Conditions : public ExprFixture {
protected:
    void SetUp() override
    {
        ExprFixture::SetUp();
        calls = 0;
        linkedCallFloat = treeCallFloatHook;
        treeCallFloatHook = [](CompiledFunction*, const ExprNode*) {
            ++calls;
            return 1.0f;
        };
    }
    void TearDown() override
    {
        treeCallFloatHook = linkedCallFloat;
        ExprFixture::TearDown();
    }
    TreeCallFloatHook linkedCallFloat = nullptr;

    ExprNode* prepared(const char* source)
    {
        const char* coded = translateCondition(f, source);
        EXPECT_NE(coded, nullptr) << source;
        ExprNode* node = buildConditionTree(f, coded, 0, static_cast<int32_t>(std::strlen(coded)));
        prepareExprTree(f, 0, node);
        return node;
    }

    bool general(const char* source)
    {
        ExprNode* node = prepared(source);
        const bool result = evalCondition(f, node);
        freeExprTree(node);
        return result;
    }

    bool quickFloat(const char* source)
    {
        ExprNode* node = prepared(source);
        const bool result = quickFloatCondition(f, node);
        freeExprTree(node);
        return result;
    }

    void set(float y, float veloc)
    {
        f->locals[Y].floatValue = y;
        f->locals[VELOC].floatValue = veloc;
    }
};

}  // namespace

TEST_F(Conditions, EqualityComparesFloatsAsFloats)
{
    set(2.5f, 2.0f);
    EXPECT_FALSE(general("y==veloc"));
    EXPECT_TRUE(general("y!=veloc"));
    EXPECT_FALSE(quickFloat("y==veloc"));
    set(2.0f, 2.5f);
    EXPECT_FALSE(quickFloat("y==veloc"));
    EXPECT_TRUE(quickFloat("y!=veloc"));
    set(2.0f, 2.0f);
    EXPECT_TRUE(general("y==veloc"));
    EXPECT_TRUE(quickFloat("y>=veloc"));
    EXPECT_FALSE(quickFloat("y<veloc"));
    f->params[1].floatValue = 0.4f;
    EXPECT_TRUE(general("pf!=0"));
    EXPECT_TRUE(general("pf"));
    f->params[1].floatValue = 0.0f;
    EXPECT_FALSE(general("pf"));
}

TEST_F(Conditions, IntsCompareAsInts)
{
    f->locals[X].intValue = 16777217;
    p->globals[G].intValue = 16777216;
    EXPECT_TRUE(general("x>g"));
    EXPECT_TRUE(general("x!=g"));
    EXPECT_FALSE(general("x==g"));
    EXPECT_FALSE(general("x<=g"));
    EXPECT_TRUE(general("x-1==g"));
    ExprNode* quick = prepared("x>g");
    EXPECT_TRUE(quickIntCondition(f, quick));
    freeExprTree(quick);
    // An int quotient is a float in float evaluation: 7/2 is 3.5 there.
    f->locals[X].intValue = 7;
    EXPECT_FALSE(general("x/2==3"));
    EXPECT_TRUE(general("x/2>3"));
}

TEST_F(Conditions, OrderedComparisonsAndLetters)
{
    f->locals[X].intValue = 3;
    set(2.5f, 0.0f);
    struct Case {
        const char* source;
        bool result;
    };
    const Case cases[] = {
        {"x>2", true}, {"x>3", false}, {"x>=3", true}, {"x<3", false}, {"x<=3", true}, {"x<y", false},
        {"y<x", true}, {"x", true},    {"x-3", false}, {"y>=2.5", true}, {"(x==3)&&(y<3)", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(general(c.source), c.result) << c.source;
    }
}

TEST_F(Conditions, AndBindsTighterThanOrAndBothShortCircuit)
{
    f->locals[X].intValue = 1;
    EXPECT_TRUE(general("x==1||x==2&&x==3"));
    EXPECT_FALSE(general("(x==1||x==2)&&x==3"));

    f->locals[X].intValue = 0;
    EXPECT_FALSE(general("x>1&&noargs()<2"));
    EXPECT_EQ(calls, 0);
    f->locals[X].intValue = 5;
    EXPECT_TRUE(general("x>1&&noargs()<2"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(general("x>1||noargs()<2"));
    EXPECT_EQ(calls, 1);
    f->locals[X].intValue = 0;
    EXPECT_TRUE(general("x>1||noargs()<2"));
    EXPECT_EQ(calls, 2);
}

TEST_F(Conditions, QuickTestsOfOtherKindsAreTrue)
{
    ExprNode* node = createExprNode();
    node->kind = EXPR_AND;
    EXPECT_TRUE(quickIntCondition(f, node));
    EXPECT_TRUE(quickFloatCondition(f, node));
    EXPECT_FALSE(evalCondition(f, nullptr));
    freeExprTree(node);
}

TEST_F(Conditions, StripAllSpanParens)
{
    struct Case {
        const char* text;
        bool stripped;
        const char* span;
    };
    const Case cases[] = {
        {"((a+b))", true, "a+b"},
        {"(a)+(b)", false, "(a)+(b)"},
        {"((a)+(b))", true, "(a)+(b)"},
        {"(((x)))", true, "x"},
        {"(T)V\x80)", true, "T)V\x80"},  // the byte after a T is never a parenthesis
        {"x", false, "x"},
    };
    for (const Case& c : cases) {
        int32_t start = 0;
        auto length = static_cast<int32_t>(std::strlen(c.text));
        EXPECT_EQ(stripAllSpanParens(c.text, &start, &length), c.stripped) << c.text;
        EXPECT_EQ(std::string(c.text + start, static_cast<size_t>(length)), c.span) << c.text;
    }
}
