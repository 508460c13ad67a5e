/*
 * Checks the int and the float value that the tree evaluators give for the same expression. The
 * fixture fills variables with known values, turns source text into a prepared tree, evaluates it
 * and frees it; other tests build nodes by hand to reach shapes and unprepared leaves directly.
 * Calls, string functions and pixel reads go through global hook pointers, which the fixture saves
 * before a test and puts back after it. Failures are reported through a message that stays set
 * until it is cleared, so tests clear it between checks.
 */
#include "script/run/tree_eval.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "../expr_fixture.h"
#include "script/compile/const_expr.h"
#include "script/expressions/expr_tree.h"

using namespace exprtest;

namespace {

// Expected numbers across the tests depend on the values stored in SetUp, so changing one of them
// changes the results of several table rows.
class TreeValues : public ExprFixture {
protected:
    void SetUp() override
    {
        ExprFixture::SetUp();
        clearTreeEvalFailure();
        linkedInt = treeCallIntHook;
        linkedFloat = treeCallFloatHook;
        linkedString = treeStringFunctionHook;
        ScriptVariable* l = f->locals;
        l[X].intValue = 7;
        l[Y].floatValue = 2.5f;
        l[SPEED].floatValue = 7.9f;
        f->params[0].intValue = -7;
        f->params[1].floatValue = 0.4f;
        p->globals[G].intValue = INT_MIN;
        l[A].intData[1] = 42;
        l[FA].floatData[3] = 1.25f;
        // Stored through char, which may be signed; the table expects s[0] to read as 200, so
        // characters must be widened as unsigned bytes.
        l[S].text[0] = static_cast<char>(200);
        l[S].text[1] = 'A';
        // Rows of gm have 4 elements, so [2][3] is word 2 * 4 + 3 = 11.
        p->globals[GM].intData[11] = 5;  // gm[2][3]
        // b: i, f, arr[3], name, pos.
        l[B].intData[0] = 9;
        l[B].floatData[1] = -1.5f;
        l[B].floatData[4] = 6.5f;  // arr[2]
        // i, f and arr[3] take 5 words, so name starts at byte 20 and name[1] is byte 21. Its 8
        // bytes fill words 5 and 6, which puts pos at word 7 and pos.z at word 9.
        reinterpret_cast<char*>(l[B].intData)[5 * 4 + 1] = 'z';  // name[1]
        l[B].floatData[9] = 3.0f;  // pos.z
        l[VS].floatData[2 * 3 + 1] = 4.5f;  // vs[2].y
        // One element has 1 + 1 + 3 + 2 + 3 = 10 words, so the second one starts at word 10 with
        // its i.
        l[BS].intData[10] = 8;  // bs[1].i
        // Gives constant rows their length: 4 for int arrays, 1 for other kinds. This is why
        // TABLE[3] reads 40 while TABLE[4] and PI[1] read 0.
        builtinRowElements = [](const BuiltinRow* row) { return row->kind == BUILTIN_INT_ARRAY ? 4 : 1; };
    }
    void TearDown() override
    {
        treeCallIntHook = linkedInt;
        treeCallFloatHook = linkedFloat;
        treeStringFunctionHook = linkedString;
        // PixelRead installs its own hook, which must not stay in place for later tests.
        treePixelHook = nullptr;
        builtinRowElements = nullptr;
        clearTreeEvalFailure();
        ExprFixture::TearDown();
    }
    // The hooks the program links at start-up, put back after each test.
    TreeCallIntHook linkedInt = nullptr;
    TreeCallFloatHook linkedFloat = nullptr;
    TreeStringFunctionHook linkedString = nullptr;

    // Runs source text through the whole path: translate to coded text, build over its full
    // length, prepare. The caller owns the returned tree and must free it.
    ExprNode* prepared(const char* source)
    {
        const char* coded = translateExpression(f, source);
        ExprNode* node = buildExprTree(f, coded, 0, static_cast<int32_t>(std::strlen(coded)));
        prepareExprTree(f, 0, node);
        return node;
    }

    // Builds a new tree on each call, so the int and the float evaluation of one source text never
    // share a prepared tree.
    int32_t intValue(const char* source)
    {
        ExprNode* node = prepared(source);
        const int32_t value = evalTreeInt(f, node);
        freeExprTree(node);
        return value;
    }

    float floatValue(const char* source)
    {
        ExprNode* node = prepared(source);
        const float value = evalTreeFloat(f, node);
        freeExprTree(node);
        return value;
    }
};

// The two results are evaluated separately and one is not a cast of the other: x/2*2 with x = 7 is
// 3 * 2 = 6 in ints but 3.5 * 2 = 7 in floats.
struct Case {
    const char* source;
    int32_t intResult;
    float floatResult;
};

// Makes a bare node without preparation. Children are linked by hand, and freeing the root frees
// them too.
ExprNode* node(uint8_t kind, int32_t index = 0)
{
    ExprNode* n = createExprNode();
    n->kind = kind;
    n->index = index;
    return n;
}

}  // namespace

// A tree with float parts is computed in floats and truncated once: x-y-speed is 7 - 2.5 - 7.9 =
// -3.4, so -3, where truncating each operand first would give 7 - 2 - 7 = -2. Pure int trees wrap,
// and an int division by zero gives 999999.
TEST_F(TreeValues, TreeToValue)
{
    // x = 7, y = 2.5, speed = 7.9, pn = -7, pf = 0.4, g = INT_MIN.
    const Case cases[] = {
        {"7/2", 3, 3.5f},
        {"-7/2", -3, -3.5f},
        {"pn/2", -3, -3.5f},
        {"pn%2", -1, -1.0f},
        {"7%-2", 1, 1.0f},
        {"x%pn", 0, 0.0f},
        {"speed%y", 1, 1.0f},  // 7.9 and 2.5 truncate to 7 % 2
        {"2.9", 2, 2.9f},
        {"-2.9", -2, -2.9f},
        {"x-pn-y+speed", 19, 19.4f},
        {"x-y-speed", -3, -3.4f},  // float parts: the float value truncated once
        {"8/4/2", 1, 1.0f},
        {"x/2*2", 6, 7.0f},
        {"x*-2", -14, -14.0f},
        {"x--2", 9, 9.0f},
        {"2147483647+1", INT_MIN, -2147483648.0f},
        {"g-1", INT_MAX, -2147483648.0f},
        {"65536*65536+x", 7, 7.0f},
        // Division and remainder by zero, INT_MIN by -1.
        {"x/0", 999999, INFINITY},
        {"x%0", 999999, 999999.0f},
        {"5.0/0", INT_MIN, INFINITY},  // a float quotient: infinity has no int
        {"g/-1", INT_MIN, 2147483648.0f},
        {"g%-1", 0, 0.0f},
        // Maths routines.
        {"sqrt(16)", 4, 4.0f},
        {"abs(pn)", 7, 7.0f},
        {"abs(-2.5)", 2, 2.5f},
        {"cosp(0)", 1, 1.0f},
        {"sinp(0)", 0, 0.0f},
        {"tan(0)", 0, 0.0f},
        {"asin(1)", 1, 1.5707964f},
        {"acos(1)", 0, 0.0f},
        {"atan(1)", 0, 0.7853982f},
        {"sin(0)", 0, 0.0f},
        {"cosq(0)", static_cast<int32_t>(quickCos(0.0f)), quickCos(0.0f)},
        {"sinq(1)", 0, quickSin(1.0f)},
        {"cos(1)", 0, fastCos(1.0f)},
        // Constants, elements, characters, members; reads outside the storage give 0.
        {"MAXI+TABLE[2]", 107, 107.0f},
        {"PI", 3, 3.14159265f},
        {"TABLE[-1]", 0, 0.0f},
        {"TABLE[3]", 40, 40.0f},
        {"TABLE[4]", 0, 0.0f},
        {"PI[0]", 3, 3.14159265f},
        {"PI[1]", 0, 0.0f},
        {"a[1]", 42, 42.0f},
        {"a[3]", 0, 0.0f},
        {"a[-1]", 0, 0.0f},
        {"fa[3]", 1, 1.25f},
        {"fa[4]", 0, 0.0f},
        {"gm[2][3]", 5, 5.0f},
        {"gm[3][0]", 0, 0.0f},
        {"s[0]", 200, 200.0f},
        {"s[1]", 65, 65.0f},
        {"s[8]", 0, 0.0f},
        {"b.i", 9, 9.0f},
        {"b.f", -1, -1.5f},
        {"b.arr[2]", 6, 6.5f},
        {"b.arr[3]", 0, 0.0f},
        {"b.name[1]", 'z', 122.0f},
        {"b.name[8]", 0, 0.0f},
        {"b.pos.z", 3, 3.0f},
        {"vs[2].y", 4, 4.5f},
        {"vs[3].y", 0, 0.0f},
        {"vs[x-5].y", 4, 4.5f},
        {"bs[1].i", 8, 8.0f},
        {"bs[2].i", 0, 0.0f},
        {"pf*10", 4, 4.0f},  // not 0: the operands are not truncated first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intValue(c.source), c.intResult) << c.source;
        const float value = floatValue(c.source);
        // Infinity needs an exact comparison: the difference of two infinities is NaN, which
        // EXPECT_NEAR would reject.
        if (std::isinf(c.floatResult)) {
            EXPECT_EQ(value, c.floatResult) << c.source;
        } else {
            EXPECT_NEAR(value, c.floatResult, 1e-5f) << c.source;
        }
        // Drops the texts held in the function's scratch so that they do not pile up over the
        // table.
        freeScratchTexts(&f->scratch);
    }
    // Division by zero and reads outside the storage count as ordinary values; none of the cases
    // may set a failure.
    EXPECT_EQ(treeEvalFailure(), nullptr);
}

// Without the length hook a row counts as one element, so even TABLE[1], which lies inside the
// table, reads as 0.
TEST_F(TreeValues, ConstantRowsWithoutALengthHaveOneElement)
{
    builtinRowElements = nullptr;
    EXPECT_EQ(intValue("TABLE[0]"), 10);
    EXPECT_EQ(intValue("TABLE[1]"), 0);
}

// The exact comparisons show which routine each name reaches; the loose one only shows that both
// compute a sine.
TEST_F(TreeValues, SineVersionsDifferInTheLastDigits)
{
    const float fast = floatValue("sin(1)");
    const float library = floatValue("sinp(1)");
    EXPECT_EQ(fast, fastSin(1.0f));
    EXPECT_EQ(library, std::sin(1.0f));
    EXPECT_NEAR(fast, library, 1e-2f);
}

TEST_F(TreeValues, HandBuiltNodes)
{
    // abs of INT_MIN: int negation keeps it; the bound float routine gives 2^31, which converts back
    // to INT_MIN.
    ExprNode* abs = node(EXPR_MATHS);
    abs->text = heapText("U");
    abs->next = node(EXPR_INT_CONST, INT_MIN);
    EXPECT_EQ(evalTreeInt(f, abs), INT_MIN);
    prepareExprTree(f, 0, abs);
    EXPECT_EQ(evalTreeFloat(f, abs), 2147483648.0f);
    EXPECT_EQ(evalTreeInt(f, abs), INT_MIN);
    freeExprTree(abs);

    // Shifts count with the right child's index, masked to 5 bits.
    ExprNode* shift = node(EXPR_SHIFT_LEFT);
    shift->left = node(EXPR_INT_CONST, 1);
    shift->right = node(EXPR_INT_CONST, 33);
    // 33 masked to 5 bits is 1, so 1 shifted left by it is 2.
    EXPECT_EQ(evalTreeInt(f, shift), 2);
    EXPECT_EQ(evalTreeFloat(f, shift), 2.0f);
    shift->kind = EXPR_SHIFT_RIGHT;
    shift->left->index = -8;
    // The right shift keeps the sign: -8 shifted by 1 is -4.
    EXPECT_EQ(evalTreeInt(f, shift), -4);
    freeExprTree(shift);

    // Unprepared leaves and kinds without a meaning.
    ExprNode* var = node(EXPR_FLOAT_LOCAL, Y);
    EXPECT_EQ(evalTreeInt(f, var), 2);
    EXPECT_EQ(evalTreeFloat(f, var), 2.5f);
    var->kind = EXPR_INT_LOCAL;
    var->index = 500;  // no such local
    EXPECT_EQ(evalTreeInt(f, var), 0);
    // One node is reused by changing its kind; kinds the evaluators do not know give 0 in both
    // forms.
    for (uint8_t kind : {uint8_t{0}, uint8_t{24}, uint8_t{33}, uint8_t{61}, uint8_t{255}}) {
        var->kind = kind;
        EXPECT_EQ(evalTreeInt(f, var), 0);
        EXPECT_EQ(evalTreeFloat(f, var), 0.0f);
    }
    freeExprTree(var);
    EXPECT_EQ(evalTreeInt(f, nullptr), 0);
}

TEST_F(TreeValues, CallsFailClearlyUntilTheExecutorLinksThem)
{
    // The executor links the call hooks at start-up; unlink them for this test.
    treeCallIntHook = nullptr;
    treeCallFloatHook = nullptr;
    treeStringFunctionHook = nullptr;
    EXPECT_EQ(intValue("add3(1,2,3)"), 0);
    EXPECT_STREQ(treeEvalFailure(), UNLINKED_CALL_MESSAGE);
    clearTreeEvalFailure();
    // A failed call counts as 0 and evaluation goes on, so the sum is still 1; only the message
    // tells that something went wrong.
    EXPECT_EQ(floatValue("1+noargs()"), 1.0f);
    EXPECT_STREQ(treeEvalFailure(), UNLINKED_CALL_MESSAGE);
    clearTreeEvalFailure();
    EXPECT_EQ(intValue("strlen(s)"), 0);
    EXPECT_STREQ(treeEvalFailure(), UNLINKED_STRING_FUNCTION_MESSAGE);
    clearTreeEvalFailure();

    treeCallIntHook = [](CompiledFunction*, const ExprNode* n) { return n->index * 100; };
    treeCallFloatHook = [](CompiledFunction*, const ExprNode* n) { return static_cast<float>(n->index) + 0.5f; };
    treeStringFunctionHook = [](CompiledFunction*, int32_t code, const char* arguments) {
        return code * 1000 + static_cast<int32_t>(std::strlen(arguments));
    };
    EXPECT_EQ(intValue("add3(1,2,3)+1"), 101);
    EXPECT_EQ(floatValue("noargs()*2"), 13.0f);
    EXPECT_EQ(intValue("strlen(s)"), 8004);  // "(V\x85)"
    EXPECT_EQ(treeEvalFailure(), nullptr);
}

TEST_F(TreeValues, PixelRead)
{
    EXPECT_EQ(intValue("p.Peek(3,4)"), -1);  // no image service: the image is absent
    // Static, because a lambda used as a plain function pointer cannot capture locals.
    static int32_t seen[7];
    static ScriptVariable* seenPixel;
    treePixelHook = [](ScriptVariable* pixel, const int32_t* values, int32_t operation) {
        std::memcpy(seen, values, sizeof seen);
        seenPixel = pixel;
        // Any operation other than 1 returns a different number, so the checks below also prove
        // which operation a read passes.
        return operation == 1 ? 99 : -2;
    };
    EXPECT_EQ(intValue("p.Peek(3,4,5,6,7,8,9,10)"), 99);
    EXPECT_EQ(floatValue("x+p.Peek(1)"), 106.0f);  // x = 7 added to the read
    EXPECT_EQ(seenPixel, &f->locals[P]);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(intValue("p.Peek(3,4,5,6,7,8,9,10)"), 99);
    // The values 3 to 9 fill the seven places and the eighth argument, 10, is dropped.
    EXPECT_EQ(seen[6], 9);  // at most seven values
}
