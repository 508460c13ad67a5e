/*
 * Constant expressions, conditions and numbers are read straight from script text, given as a
 * start and a length. The small helpers pass the whole string with a null first argument, and the
 * tests compare results from tables of texts. Malformed text is not reported through an error: it
 * yields 0 or false, so the tables also fix what odd input gives. Later tests cover operator
 * masks, the number parsers, the int range check and the sine approximations.
 */
#include "script/compile/const_expr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

int32_t evalInt(const char* text)
{
    return evalConstIntExpr(nullptr, text, 0, static_cast<int32_t>(std::strlen(text)));
}
float evalFloat(const char* text)
{
    return evalConstFloatExpr(nullptr, text, 0, static_cast<int32_t>(std::strlen(text)));
}
bool evalCondition(const char* text)
{
    return evalConstCondition(nullptr, text, 0, static_cast<int32_t>(std::strlen(text)));
}
bool evalBasic(const char* text)
{
    return evalConstConditionBasic(nullptr, text, 0, static_cast<int32_t>(std::strlen(text)));
}

}  // namespace

TEST(ConstExpr, IntExpressions)
{
    // Operators of equal rank group from the left: 8/4/2 is 1 and 10-2-3 is 5. Division by zero
    // gives 999999, and a space inside the expression makes the result 0. Overflow wraps in 32
    // bits, so 65536*65536 is 0 and INT_MIN divided by -1 stays INT_MIN instead of trapping.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"2+3*4", 14},     {"(2+3)*4", 20},    {"10-2-3", 5},     {"8/2*2", 8},        {"8/4/2", 1},
        {"2*3/4", 1},      {"7/0", 999999},    {"7/(1-1)", 999999}, {"2*-3", -6},      {"-5", -5},
        {"-(5)", -5},      {"2 + 3", 0},       {"", 0},           {"-", 0},            {"1+2-3", 0},
        {"10-2+3-4", 7},   {"((7))", 7},       {"5--3", 8},       {"a+1", 0},          {"(1+2)*(3+4)", 21},
        {"2147483647+1", INT_MIN},            {"(-2147483648)/(-1)", INT_MIN},            {"65536*65536", 0},
        {"-2147483648", INT_MIN},             {"-2*3+-1", -7},    {"6/-2*-1", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(evalInt(c.text), c.expected) << c.text;
    }
    // A span inside a longer text.
    EXPECT_EQ(evalConstIntExpr(nullptr, "x[2*3]", 2, 3), 6);
    // A span reaching past the text stops at its end.
    EXPECT_EQ(evalConstIntExpr(nullptr, "12", 0, 100), 12);
}

TEST(ConstExpr, FloatExpressions)
{
    // Function calls are accepted here, with atn as the arc tangent, so atn(1)*4 is pi. A bare
    // name such as x gives 0.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"1.5*2", 3.0f},   {"abs(-2.5)", 2.5f}, {"sin(0)", 0.0f},  {"1/0.5", 2.0f},       {"-.5", -0.5f},
        {"8/2*2", 8.0f},   {"1-0.25-0.25", 0.5f}, {"x", 0.0f},      {"cos(0)*sin(0)", 0.0f}, {"cos(0)+1", 2.0f},
        {"atn(1)*4", 3.14159274f}, {"(abs(-1))", 1.0f}, {"3", 3.0f}, {"2*-1.5", -3.0f}, {"1--0.5", 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(evalFloat(c.text), c.expected) << c.text;
    }
    // Float division by zero follows IEEE rules, giving a signed infinity or NaN, unlike the
    // 999999 of the int evaluator.
    EXPECT_TRUE(std::isinf(evalFloat("1/0")));
    EXPECT_GT(evalFloat("1/0"), 0.0f);
    EXPECT_TRUE(std::isnan(evalFloat("0/0.0")));
    EXPECT_TRUE(std::isinf(evalFloat("-1/0")));
}

TEST(ConstExpr, Conditions)
{
    // Both sides compare as floats, so 3==3.7 is false although the int parts agree. && binds
    // tighter than ||: 1<2||1<0&&1<0 is true, while strict left-to-right reading would make it
    // false. A number or sum without a comparison counts as true, even 0, but an empty text is
    // false.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"1<2", true},        {"2<1", false},        {"3==3.7", false},   {"3==3", true},      {"2.5!=2.0", true},
        {"0", true},          {"1<2&&2<1", false},   {"2<1||1<2", true},  {"5>=3", true},      {"1>=3", false},
        {"3<=3", true},       {"4<=3", false},       {"1<0&&1<0||1<2", true}, {"1<2||1<0&&1<0", true},
        {"(1<0||1<2)&&1<0", false}, {"", false},     {"a<b", false},      {"(2*3)>5", true},   {"1+1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(evalCondition(c.text), c.expected) << c.text;
    }
    // The basic form takes single =, & and | for equality, and and or, and still accepts ==.
    const struct {
        const char* text;
        bool expected;
    } basic[] = {{"3=3", true}, {"3=4", false}, {"1<2&2<1", false}, {"2<1|1<2", true}, {"1<0&1<0|1<2", true},
                 {"3!=3", false}, {"1>=3", false}, {"3==3", true}};
    for (const auto& c : basic) {
        EXPECT_EQ(evalBasic(c.text), c.expected) << c.text;
    }
}

TEST(ConstExpr, DeepNestingIsBoundedNotFatal)
{
    // Script strings reach these evaluators: too deep a text gives 0 (false), never a crash.
    const std::string fine = std::string(150, '(') + "1+1" + std::string(150, ')');
    // 150 levels of parentheses must still evaluate, so a lower nesting limit would break this
    // line.
    EXPECT_EQ(evalInt(fine.c_str()), 2);
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(evalInt(deep.c_str()), 0);
    EXPECT_EQ(evalFloat(deep.c_str()), 0.0f);
    std::string chain;
    // Here operators nest as well as parentheses. Fully evaluated, the chain would be 5001, so the
    // 0 shows that it was refused.
    for (int32_t i = 0; i < 5000; ++i) {
        chain += "(1+";
    }
    chain += "1" + std::string(5000, ')');
    EXPECT_EQ(evalInt(chain.c_str()), 0);
    EXPECT_EQ(evalFloat(chain.c_str()), 0.0f);
    // If the refused chain simply counted as 0, then 0<1 would be true. The expected false means
    // that excessive depth fails the whole condition.
    EXPECT_FALSE(evalCondition((chain + "<1").c_str()));
    EXPECT_FALSE(evalCondition(deep.c_str()));
}

TEST(ConstExpr, OperatorMasks)
{
    int32_t start = 0;
    int32_t length = 7;
    // The span is passed by address and narrowed to the inside of enclosing parentheses: start 0
    // and length 7 become 2 and 3, which is a+b. Both must therefore be set again before the next
    // call.
    EXPECT_EQ(arithmeticOperatorMask(nullptr, "((a+b))", &start, &length), 1 | 2);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 3);
    start = 0;
    length = 9;
    // The first parenthesis closes before the end, so nothing is stripped, and the minus inside
    // the second pair adds no bit.
    EXPECT_EQ(arithmeticOperatorMask(nullptr, "(a)*(b-c)", &start, &length), 8);
    start = 0;
    length = 11;
    EXPECT_EQ(conditionOperatorMask(nullptr, "a<=b&&c!=d", &start, &length), (1 << 5) | (1 << 7) | (1 << 8) | (1 << 9));
    // In coded text the byte after `T` is never an operator; `(` after it does not count either.
    const char coded[] = "(T+#V\x81)";
    start = 0;
    length = 7;
    EXPECT_EQ(codedOperatorMask(nullptr, coded, &start, &length), 1 | (1 << 5));
    EXPECT_TRUE(parenBalanced(nullptr, "(a)(b)", 0, 6));
    EXPECT_FALSE(parenBalanced(nullptr, "((a)", 0, 4));
    // The byte after T is data, so the first ) is not counted and the last one closes the pair.
    EXPECT_TRUE(parenBalanced(nullptr, "(T))", 0, 4));
}

TEST(ConstExpr, NumberTextsAndParsers)
{
    EXPECT_TRUE(isSignedNumberText("-1.5", 0, 4));
    EXPECT_TRUE(isSignedNumberText("", 0, 0));
    EXPECT_FALSE(isSignedNumberText("1-5", 0, 3));
    EXPECT_TRUE(isIntExprText("3*(2+1)"));
    EXPECT_FALSE(isIntExprText("3.5"));
    EXPECT_TRUE(isIntExprText(""));
    // The range parsers do not validate. A minus anywhere negates and the digits simply join, so
    // 12-3 reads as -123. With two points, only the digits after the last one are decimals: 1.2.3
    // is 123 with one decimal, 12.3.
    EXPECT_EQ(parseIntRange("12-3", 0, 4), -123);
    EXPECT_EQ(parseIntRange("x42", 1, 2), 42);
    EXPECT_FLOAT_EQ(parseFloatRange("-12.5", 0, 5), -12.5f);
    EXPECT_FLOAT_EQ(parseFloatRange("0.05", 0, 4), 0.05f);
    EXPECT_FLOAT_EQ(parseFloatRange("1.2.3", 0, 5), 12.3f);
    EXPECT_FLOAT_EQ(parseFloatRange("7", 0, 1), 7.0f);
}

// Literals are read from their whole text: every float literal is the correctly rounded float of
// its digits (more than 32 bits of them too), and int literals beyond the int range are refused.
TEST(ConstExpr, NumberLiteralsAreExact)
{
    const struct {
        const char* text;
        float value;
    } floats[] = {
        {"3.14159265358979", 3.14159265358979f}, {"3000000000.0", 3000000000.0f}, {"2147483647.0", 2147483648.0f},
        {"0.1", 0.1f}, {"16777217.0", 16777216.0f}, {"-0.000001", -0.000001f},
        {"123456789012345678901234567890.5", 123456789012345678901234567890.5f},
    };
    for (const auto& c : floats) {
        // EXPECT_EQ is deliberate: the tolerance of EXPECT_FLOAT_EQ would hide an error in the
        // last bit. 16777217.0 lies halfway between two floats and rounds to the even one,
        // 16777216.
        EXPECT_EQ(parseFloatRange(c.text, 0, static_cast<int32_t>(std::strlen(c.text))), c.value) << c.text;
    }
    const struct {
        const char* text;
        // Only int literals are judged. Digits that belong to a float, a name or a quoted text
        // pass whatever their size, and the sign counts, so -2147483648 fits while 2147483648 does
        // not.
        bool fits;
    } ints[] = {
        {"2147483647", true}, {"2147483648", false}, {"-2147483648", true}, {"x=-2147483649", false},
        {"3000000000", false}, {"3000000000.0", true}, {"0.3000000000", true}, {"a3000000000", true},
        {"\"3000000000\"", true}, {"2*(1+99999999999)", false}, {"{1,2,3}", true},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(intLiteralsFit(c.text), c.fits) << c.text;
    }
}

TEST(ConstExpr, SineApproximations)
{
    const float pi = 3.14159274f;
    EXPECT_NEAR(quickSin(pi / 2), 1.0f, 0.06f);
    EXPECT_NEAR(fastSin(pi / 2), 1.0f, 0.001f);
    EXPECT_NEAR(fastCos(0.0f), 1.0f, 0.001f);
    EXPECT_NEAR(quickCos(0.0f), 1.0f, 0.06f);
    EXPECT_EQ(fastSin(0.0f), 0.0f);
    // The range covers more than three periods on both sides of zero, so bringing the angle back
    // into range is tested too. The period check allows 1e-4 because x + 2 * pi is itself rounded.
    for (float x = -10.0f; x <= 10.0f; x += 0.37f) {
        EXPECT_NEAR(fastSin(x + 2 * pi), fastSin(x), 1e-4f) << x;
        EXPECT_NEAR(fastSin(x), std::sin(x), 0.002f) << x;
        EXPECT_NEAR(quickSin(x), std::sin(x), 0.06f) << x;
        EXPECT_NEAR(fastCos(x), std::cos(x), 0.002f) << x;
        // The symmetry must hold exactly, not just within the approximation error.
        EXPECT_EQ(quickSin(-x), -quickSin(x)) << x;
    }
    EXPECT_TRUE(std::isnan(fastSin(NAN)));
}
