/*
 * Takes source text through translation, tree building and preparation, then compares the dumped
 * tree or the hints that preparation leaves in f. The helpers tree and condition cover the first
 * kind of check and withHints the second; each frees the nodes it built. Preparation must follow
 * building, since it fills in the leaf pointers and updates the hints. The hints are kept in f and
 * not in the tree, so they are reset before each expression. Other tests call the span, argument
 * list and tree builders directly, also with malformed text.
 */
#include "script/expressions/expr_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "../expr_fixture.h"

using namespace exprtest;

namespace {

// exprFastCallTest is a global pointer that one test replaces. It is saved before the fixture is
// set up and restored in TearDown, so even a test that ends early cannot leave its stub to the
// tests that follow.
class Trees : public ExprFixture {
protected:
    void SetUp() override
    {
        linkedFastCallTest = exprFastCallTest;
        ExprFixture::SetUp();
    }
    void TearDown() override
    {
        exprFastCallTest = linkedFastCallTest;
        ExprFixture::TearDown();
    }
    FastCallTest linkedFastCallTest = nullptr;

    // Source -> coded text -> prepared tree, as text.
    std::string tree(const char* source)
    {
        const char* coded = translateExpression(f, source);
        // The builder works on a span given by start and length, here the whole coded text.
        ExprNode* node = buildExprTree(f, coded, 0, static_cast<int32_t>(std::strlen(coded)));
        prepareExprTree(f, 0, node);
        const std::string text = dump(node);
        freeExprTree(node);
        return text;
    }

    std::string condition(const char* source)
    {
        const char* coded = translateCondition(f, source);
        // Translation may return null, which strlen must not receive; the marker text makes such a
        // row fail with a readable difference.
        if (coded == nullptr) {
            return "(no text)";
        }
        ExprNode* node = buildConditionTree(f, coded, 0, static_cast<int32_t>(std::strlen(coded)));
        prepareExprTree(f, 0, node);
        const std::string text = dump(node);
        freeExprTree(node);
        return text;
    }

    // Resets the hints as code generation does, prepares the tree of `source` and runs `check`.
    template <typename Check>
    void withHints(const char* source, Check check)
    {
        // Preparation only lowers or adjusts these values, so they have to start from the best
        // case. With callLimit at 1 a single call is still within the limit.
        f->shallowTree = 1;
        f->fastMode = 1;
        f->callCount = 0;
        f->callLimit = 1;
        f->hasStringMember = 0;
        f->hasArrayMember = 0;
        const char* coded = translateExpression(f, source);
        ExprNode* node = buildExprTree(f, coded, 0, static_cast<int32_t>(std::strlen(coded)));
        prepareExprTree(f, 0, node);
        // Runs before the nodes are freed, because the checks follow pointers into them.
        check(node);
        freeExprTree(node);
    }
};

struct TreeCase {
    const char* source;
    const char* tree;
};

}  // namespace

TEST_F(Trees, CodedTextToFoldedTree)
{
    // A k2 node with an empty right side keeps the rest of the sum in brackets: x-y+speed is x,
    // then the chain y+speed. As an ordinary right operand that chain would mean x-(y+speed). Int
    // folding does not pass through float: 2*16777217 gives 33554434, where a float would first
    // round the factor to 16777216. In -7%2 the remainder folds to 1 first and the sign becomes
    // the subtraction 0-1, which stays unfolded. Maths functions are not folded either, so
    // sqrt(16) remains a call node.
    const TreeCase cases[] = {
        // Folding: int sums, products and exact quotients become int constants (wrapping, every
        // digit kept); a float side makes a float constant.
        {"3+4", "7"},
        {"2.5*2", "5f"},
        {"8/4", "2"},
        {"2147483647+1", "-2147483648"},
        {"65536*65536", "0"},
        {"2*16777217", "33554434"},
        {"7%2", "1"},
        {"-7%2", "k2(0,1)"},
        // An inexact or zero-divisor int quotient and a zero remainder divisor stay for the evaluators.
        {"7/2", "k4(7,2)"},
        {"5/0", "k4(5,0)"},
        {"5.0/0", "k4(5f,0)"},
        {"7%0", "k5(7,0)"},
        // Numbers.
        {"3.", "3f"},
        {"-5", "-5"},
        {"-2.5", "-2.5f"},
        {"12345678901", "0"},  // beyond the int range: a compile error and a 0 in its place
        // Grouping: the first "-" splits first; "*", "/", "#" group from the left.
        {"x-y-speed", "k2(k6#0,_)[k2(k15#1,k15#2)]"},
        {"x-y+speed", "k2(k6#0,_)[k1(k15#1,k15#2)]"},
        {"x+y-speed", "k2(k1(k6#0,k15#1),k15#2)"},
        {"x-y-speed+pn-pf", "k2(k6#0,_)[k2(k15#1,_)[k1(k15#2,k2(k9#0,k18#1))]]"},
        {"x/y*speed", "k3(k4(k6#0,k15#1),k15#2)"},
        {"8/4/2", "1"},
        {"x*y+speed", "k1(k3(k6#0,k15#1),k15#2)"},
        // Signs.
        {"-x", "k2(0,k6#0)"},
        {"x*-y", "k3(k6#0,k2(0,k15#1))"},
        {"x*(-y)", "k3(k6#0,k2(0,k15#1))"},
        {"x--y", "k2(k6#0,k2(0,k15#1))"},
        {"-x*y", "k2(0,k3(k6#0,k15#1))"},
        // Leaves.
        {"pn+pf", "k1(k9#0,k18#1)"},
        {"g", "k7#0"},
        {"a[x]", "k20#3[k6#0]"},
        {"fa[1]", "k38#4[1]"},
        {"gm[1][2]", "k21#1[6]"},
        {"PI", "k17#1"},
        {"MAXI", "k8#2"},
        {"TABLE[1]", "k22#3[1]"},
        {"s[1]", "k25#5[1]"},
        {"ps", "k28#2"},
        {"v.y", "k49#7.1"},
        {"v", "k49#7"},
        {"b.i", "k48#11"},
        {"b.arr[x]", "k51#11.2{k6#0}"},
        {"b.name[1]", "k59#11.3{1}"},
        {"b.pos.z", "k49#11.7"},
        {"vs[2].x", "k49#8[2]"},
        {"gv.z", "k45#2.2"},
        {"bs[1].i", "k48#13[1]"},
        {"a", "0"},  // reported and translated to nothing: the empty span is 0
        // Maths, string functions, calls, pixel reads.
        {"sqrt(16)", "k14'Y'[16]"},
        {"sin(cos(x))", "k14'W'[k14'Z'[k6#0]]"},
        {"strlen(s)", "k57#8'(V\\x85)'"},
        {"p.Peek(3,4)", "k14'H\\x81:V\\x89(3,4)'"},
        {"add3(1,x,2)", "k11#1'1,V\\x80,2'[k255#0(_,1)[k255#0(_,k6#0)[k255#0(_,2)]]]"},
        {"printv(1,2)", "k11#4'1,2'"},
        {"noargs()", "k11#6''"},
    };
    for (const TreeCase& c : cases) {
        EXPECT_EQ(tree(c.source), c.tree) << c.source;
    }
}

TEST_F(Trees, ConditionTrees)
{
    // Kinds 32 to 37 are the comparisons, 30 is && and 31 is ||. A lone x becomes a test against
    // zero with kind 37, the same as x!=0. Enclosing parentheses leave no node of their own; they
    // only decide the grouping.
    const TreeCase cases[] = {
        {"x==y", "k32(k6#0,k15#1)"},
        {"x", "k37(k6#0,0)"},
        {"x<=1", "k34(k6#0,1)"},
        {"x>=1", "k33(k6#0,1)"},
        {"x<1", "k36(k6#0,1)"},
        {"x>1", "k35(k6#0,1)"},
        // "&&" binds tighter than "||", whichever stands first.
        {"x>1&&y<2||pn!=3", "k31(k30(k35(k6#0,1),k36(k15#1,2)),k37(k9#0,3))"},
        {"x==1||y==2&&pn==3", "k31(k32(k6#0,1),k30(k32(k15#1,2),k32(k9#0,3)))"},
        {"(x>1||y<2)&&pn==3", "k30(k31(k35(k6#0,1),k36(k15#1,2)),k32(k9#0,3))"},
        {"((x>1))", "k35(k6#0,1)"},
        // A "|" inside a call's text is no join.
        {"strcmp(s,\"a|b\")==0", "k32(k57#4'(V\\x85,\"a|b\")',0)"},
    };
    for (const TreeCase& c : cases) {
        EXPECT_EQ(condition(c.source), c.tree) << c.source;
    }
    const char raw[] = "V\x80";
    ExprNode* none = buildConditionTree(f, raw, 0, 2);
    EXPECT_EQ(dump(none), "k255#0");  // no comparison letter
    freeExprTree(none);
    // The a is the row byte of T and the b stands inside parentheses, so the first real comparison
    // letter is the c at offset 8. The literal is split because the b directly after \x80 would be
    // read as a further hex digit.
    EXPECT_EQ(findComparisonLetter("T" "a" "(V\x80" "b" "1)" "c" "2", 0, 9), 8);
}

TEST_F(Trees, LeavesPointAtTheirValues)
{
    // The leaves hold the addresses of the variables, not copies, so a prepared tree sees later
    // changes to the values.
    withHints("x+pf", [&](ExprNode* n) {
        EXPECT_EQ(n->left->intLeaf, &f->locals[X].intValue);
        EXPECT_EQ(n->right->floatLeaf, &f->params[1].floatValue);
    });
    withHints("b.f", [&](ExprNode* n) {
        // The member f is row 1 of its struct, hence the offset of one float from the start of the
        // data.
        EXPECT_EQ(n->floatLeaf, f->locals[B].floatData + 1);
    });
    withHints("PI+MAXI", [&](ExprNode* n) {
        EXPECT_EQ(n->left->floatLeaf, &pi);
        EXPECT_EQ(n->right->intLeaf, &maxi);
    });
    // A constant has no variable to point at, so its leaf points at the node's own index field.
    // The pointer is valid only as long as the node stays where it is.
    withHints("5", [&](ExprNode* n) { EXPECT_EQ(n->intLeaf, &n->index); });
    withHints("sqrt(y)", [&](ExprNode* n) { EXPECT_NE(n->mathsRoutine, nullptr); });
}

TEST_F(Trees, PreparationHints)
{
    // Depth: a node below depth 5 clears shallowTree.
    withHints("x+(x+(x+(x+(x+x))))", [&](ExprNode*) { EXPECT_EQ(f->shallowTree, 1); });
    // The root has depth 0 and each nested sum adds one: five sums put the last operands at depth
    // 5, which is still shallow, and the sixth puts them at 6.
    withHints("x+(x+(x+(x+(x+(x+x)))))", [&](ExprNode*) { EXPECT_EQ(f->shallowTree, 0); });
    // The two hints are independent: tan clears shallowTree but keeps the fast path, whereas atan
    // below gives up the fast path.
    withHints("tan(y)", [&](ExprNode*) {
        EXPECT_EQ(f->shallowTree, 0);
        EXPECT_EQ(f->fastMode, 1);
    });
    withHints("atan(y)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    withHints("p.Peek(1,2)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    withHints("strlen(s)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    // Modes above 1 name the kind of element read that makes up the whole expression.
    withHints("a[1]", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 3); });
    withHints("s[1]", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 2); });
    withHints("fa[1]", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 4); });
    withHints("bs[1].i", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 66); });
    // The same read as one operand of a sum gets no mode of its own, and fastMode stays at 1.
    withHints("x+bs[1].i", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 1); });
    withHints("b.arr[1]", [&](ExprNode*) { EXPECT_EQ(f->hasArrayMember, 1); });
    withHints("b.name[1]", [&](ExprNode*) { EXPECT_EQ(f->hasStringMember, 1); });
    // Calls: a script function, a context handler, a variadic callee and a second call leave the fast
    // path; an int or float handler keeps it when its arguments pass the fast-call test.
    withHints("noargs()", [&](ExprNode*) {
        EXPECT_EQ(f->fastMode, 1);
        EXPECT_EQ(f->callCount, 1);
    });
    // The second call exceeds the callLimit of 1 set by withHints.
    withHints("noargs()+noargs()", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    withHints("f(1,2.5,\"t\")", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    withHints("ctx(1)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    withHints("printv(1)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    withHints("add3(1,2,3)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 1); });  // the linked test passes constants
    const FastCallTest linked = exprFastCallTest;
    // A missing test counts as a failed one and must not be called through the null pointer.
    exprFastCallTest = nullptr;
    withHints("add3(1,2,3)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });  // no fast-call test linked
    // The stubs ignore their arguments, so the two results below depend on the answer of the test
    // alone.
    exprFastCallTest = [](CompiledFunction*, CompiledFunction*, ExprNode*) { return true; };
    withHints("add3(1,2,3)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 1); });
    exprFastCallTest = [](CompiledFunction*, CompiledFunction*, ExprNode*) { return false; };
    withHints("add3(1,2,3)", [&](ExprNode*) { EXPECT_EQ(f->fastMode, 0); });
    exprFastCallTest = linked;
}

TEST_F(Trees, SelfCallOfARecursiveFunction)
{
    // The callee is f itself. With the flag set the call gets kind 56 in place of 11, while its
    // argument nodes are the same either way.
    f->recursive = 1;
    EXPECT_EQ(tree("f(1,2,\"t\")"), "k56#0'1,2,\"t\"'[k255#0(_,1)[k255#0(_,2)[k255#-666't']]]");
    f->recursive = 0;
    EXPECT_EQ(tree("f(1,2,\"t\")"), "k11#0'1,2,\"t\"'[k255#0(_,1)[k255#0(_,2)[k255#-666't']]]");
}

TEST_F(Trees, SpansAndArgumentLists)
{
    const char text[] = "((a+b))";
    int32_t start = 0;
    int32_t length = 7;
    // Only one pair is removed per call: the span moves from start 0, length 7 to start 1, length
    // 5. A caller that wants all pairs gone has to repeat the call until it returns false.
    EXPECT_TRUE(stripSpanParens(text, &start, &length));
    EXPECT_EQ(std::string(text + start, static_cast<size_t>(length)), "(a+b)");
    const char split[] = "(a)+(b)";
    start = 0;
    length = 7;
    // The first and last parentheses are not partners; removing them would leave a)+(b. Start and
    // length must therefore stay unchanged.
    EXPECT_FALSE(stripSpanParens(split, &start, &length));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 7);

    int32_t ints[4] = {};
    EXPECT_EQ(evalIntArgumentList(f, "1,(2+3),-4", ints, 4), 3);
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 5);
    EXPECT_EQ(ints[2], -4);
    EXPECT_EQ(evalIntArgumentList(f, "", ints, 4), 0);
    // Six values meet room for two, so the count returned is the number stored and not the number
    // present.
    EXPECT_EQ(evalIntArgumentList(f, "1,2,3,4,5,6", ints, 2), 2);
    float floats[2] = {};
    EXPECT_EQ(evalFloatArgumentList(f, "1.5,2/4", floats, 2), 2);
    EXPECT_FLOAT_EQ(floats[0], 1.5f);
    // 2/4 is evaluated as a float here; an int quotient would give 0.
    EXPECT_FLOAT_EQ(floats[1], 0.5f);
}

TEST_F(Trees, MalformedCodedTextNeverReadsPastIt)
{
    // Codes naming nothing, cut codes and stray bytes build trees (or report) without a crash.
    const char* texts[] = {"V", "V\xff", "G\x80:(", "F\xff\xff(", "T", "T\x7f", "X", "C\x80", "V\x80~", "@@", "(((",
                           "))", "-", "--", "#", "|^", "V\x80:(V\x80:(V\x80:(", "\"abc", "a"};
    for (const char* t : texts) {
        // The length of 1000 is far beyond each of these texts, so the builders have to stop at
        // the terminator and not trust the span. Nothing is compared: getting through the loop is
        // the result.
        ExprNode* node = buildExprTree(f, t, 0, 1000);
        prepareExprTree(f, 0, node);
        freeExprTree(node);
        ExprNode* cond = buildConditionTree(f, t, 0, 1000);
        prepareExprTree(f, 0, cond);
        freeExprTree(cond);
    }
    // A start beyond the end of the text gives null and not an empty node.
    EXPECT_EQ(buildConditionTree(f, "x", 5, 1), nullptr);
}
