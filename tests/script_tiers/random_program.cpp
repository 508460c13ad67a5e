/*
 * Builds the text of a random script program from a seed by walking a small grammar: program()
 * writes globals and functions, body() fills one function, statement() and block() call each other
 * for nested code, and the expression methods return text with a magnitude estimate. Every random
 * choice draws from the one rng_, so adding, dropping or moving a draw changes the programs of
 * existing seeds. body() and selfCalling() set the lists of visible names before generating
 * anything, because the leaf methods pick from them. Array names and sizes are repeated in several
 * methods and have to agree with the declarations written into the text.
 */
#include "random_program.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The text can be a bare sum such as a0 + g1, so whoever puts it next to *, / or %, or after a
// minus, has to wrap it in parentheses first. The bound never appears in the script; it only
// steers which form gets generated.
struct Expr {
    std::string text;
    double bound;  // a bound of the magnitude of the value
};

// A working estimate for an int variable or array element, not a limit the script enforces:
// statement() also stores ints without taking a remainder.
constexpr double INT_VAR_BOUND = 1.0e5;
constexpr double FLOAT_VAR_BOUND = 1.0e5;
// The largest estimated product still written as a multiplication of two expressions. A variable
// times a small literal, 1e5 * 20 = 2e6, passes; a variable times a variable, 1e10, does not and
// gets a constant factor instead.
constexpr double PRODUCT_LIMIT = 4.0e6;

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    std::string program();

private:
    // Gives 0 to n - 1. n must be at least 1, because the distribution requires that its lower end
    // does not exceed its upper end.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // pick(100) gives 0 to 99, so chance(30) holds for the 30 values 0 to 29.
    bool chance(int percent) { return pick(100) < percent; }
    // The list must not be empty, as pick(0) has no valid range. The result refers into the list
    // and is good only until that list changes.
    template <typename T>
    const T& choose(const std::vector<T>& items) { return items[static_cast<size_t>(pick(static_cast<int>(items.size())))]; }

    std::string index(const char* array, int size);
    std::string otherIntCell();
    std::string otherFloatCell();
    Expr intLeaf();
    std::string signedLeaf(bool intOnly);
    Expr floatLeaf();
    Expr intExpr(int depth);
    Expr floatExpr(int depth);
    std::string condition(int depth);
    std::string intTarget();
    std::string floatTarget();
    void statement(std::string& out, int depth, int loops, const std::string& pad);
    void block(std::string& out, int count, int depth, int loops, const std::string& pad);
    std::string body(bool helper, int statements);
    std::string selfCalling();
    std::string walkCall();

    std::mt19937 rng_;
    // Names visible in the body being generated.
    std::vector<std::string> ints_;
    std::vector<std::string> floats_;
    std::vector<std::string> counters_;  // loop counters in use (readable, never assigned)
    // True while mix or walk is being written. la and lb are not declared there, and a call of mix
    // inside its own body would recurse without a stopping condition, so the leaves, targets and
    // calls check this flag.
    bool inHelper_ = false;
};

const char* const INT_ARRAYS[] = {"la", "ga"};
const char* const FLOAT_ARRAYS[] = {"lb", "gb"};
constexpr int LOCAL_ARRAY_SIZE = 6;
constexpr int GLOBAL_ARRAY_SIZE = 8;

// Writes the text of an array index. It can call intExpr(), whose leaves can call index() again
// with a fresh depth, so no counter limits this nesting; it ends because only a minority of leaves
// are array elements. Raising the share of array leaves makes the texts grow quickly.
std::string Generator::index(const char* array, int size)
{
    // Now and then outside the array: reads give 0, stores are skipped.
    switch (pick(5)) {
    // For size 6 this gives 0 to 7, and 6 and 7 lie past the last element.
    case 0: return std::to_string(pick(size + 2));
    case 4:
        // An index with float parts: the float value truncated once.
        return choose(floats_) + " * 0.5 + " + std::to_string(pick(size));
    case 1:
        // Outside a loop no counter is in use, and choose() must not see an empty list, so a
        // constant within the array takes its place.
        if (!counters_.empty()) {
            return choose(counters_);
        }
        return std::to_string(pick(size));
    default: {
        const Expr e = intExpr(1);
        (void)array;
        // The divisor is one more than the size, so the index can land just past the end: with
        // size 6 a value of 13 gives 13 % 7 = 6, while the last element is 5.
        return "(" + e.text + ") % " + std::to_string(size + 1);
    }
    }
}

// Int cells of other shapes: text characters, int members of struct array elements, elements of a
// two-dimensional array.
std::string Generator::otherIntCell()
{
    // The sizes passed to index() repeat the declarations in program(): tx[8], pts[4] and
    // igrid[2][3]. Change both together.
    switch (pick(3)) {
    case 0: return "tx[" + index("tx", 8) + "]";
    case 1: return "pts[" + index("pts", 4) + "].n";
    default: return "igrid[" + index("igrid", 2) + "][" + index("igrid", 3) + "]";
    }
}

// Float cells of other shapes: vector members, float members of struct array elements, elements of
// a two-dimensional array.
std::string Generator::otherFloatCell()
{
    static const std::vector<std::string> members = {"gv.x", "gv.y", "gv.z"};
    // As for the int cells, the sizes here follow program(): pts[4] and grid[3][4].
    switch (pick(3)) {
    case 0: return choose(members);
    case 1: return "pts[" + index("pts", 4) + "].y";
    default: return "grid[" + index("grid", 3) + "][" + index("grid", 4) + "]";
    }
}

Expr Generator::intLeaf()
{
    if (chance(10)) {
        return {otherIntCell(), INT_VAR_BOUND};
    }
    if (chance(4)) {
        // Ints a float cannot hold exactly, and the int extremes.
        static const std::vector<std::string> large = {"16777217", "2000000001", "-2147483648", "2147483647",
                                                        "33554435", "-16777219"};
        // The bound is 2 to the 31st, the magnitude of the lowest int. It makes intExpr() avoid
        // multiplying such a value by anything but a small constant in its ordinary product case.
        return {choose(large), 2147483648.0};
    }
    switch (pick(6)) {
    case 0:
    case 1: return {choose(ints_), INT_VAR_BOUND};
    case 2: return {std::to_string(pick(20)), 20};
    case 3: {
        // la exists only in the bodies of OPEN and LOOP; a helper uses the global ga. The size has
        // to follow the chosen array.
        const bool local = !inHelper_ && chance(50);
        const char* a = INT_ARRAYS[local ? 0 : 1];
        return {std::string(a) + "[" + index(a, local ? LOCAL_ARRAY_SIZE : GLOBAL_ARRAY_SIZE) + "]", INT_VAR_BOUND};
    }
    case 4:
        if (!counters_.empty()) {
            // Inside its loop a counter is at most 4, since loop limits are 1 to 4, so 10 covers
            // both the counter and the literal 1 to 9 used outside loops.
            return {choose(counters_), 10};
        }
        return {std::to_string(pick(9) + 1), 10};
    default: return {choose(ints_), INT_VAR_BOUND};
    }
}

// What may follow a sign: a variable or a constant.
std::string Generator::signedLeaf(bool intOnly)
{
    if (chance(30)) {
        // 0 to 19 and never negative: the caller has already written a minus directly before this
        // text, and a second one would form "--".
        return std::to_string(pick(20));
    }
    return intOnly || chance(50) ? choose(ints_) : choose(floats_);
}

Expr Generator::floatLeaf()
{
    static const std::vector<std::string> constants = {"0.5", "1.25", "2.0", "3.5", "0.1", "10.75", "0.0"};
    if (chance(10)) {
        return {otherFloatCell(), FLOAT_VAR_BOUND};
    }
    switch (pick(6)) {
    case 0:
    case 1: return {choose(floats_), FLOAT_VAR_BOUND};
    case 2: return {choose(constants), 11};
    case 3: {
        const bool local = !inHelper_ && chance(50);
        const char* a = FLOAT_ARRAYS[local ? 0 : 1];
        return {std::string(a) + "[" + index(a, local ? LOCAL_ARRAY_SIZE : GLOBAL_ARRAY_SIZE) + "]", FLOAT_VAR_BOUND};
    }
    // Puts int operands among the floats, so float expressions come out with mixed types.
    case 4: return intLeaf();
    default: return {choose(floats_), FLOAT_VAR_BOUND};
    }
}

// Builds the left operand first and then picks what to do with it. A call ends in a leaf at depth
// 0 or, before that, with a chance of 30 percent. Some branches drop an operand they have already
// generated; its draws are spent all the same and belong to the sequence of the seed.
Expr Generator::intExpr(int depth)
{
    if (depth <= 0 || chance(30)) {
        return intLeaf();
    }
    const Expr l = intExpr(depth - 1);
    if (chance(15)) {
        // Int quotients (a zero divisor gives 999999) and a sign right after an operator.
        const Expr r = intExpr(depth - 1);
        switch (pick(4)) {
        case 0: return {"(" + l.text + ") / (" + r.text + ")", std::max(l.bound, 999999.0)};
        case 1: return {"(" + l.text + ") % (" + r.text + ")", std::max(r.bound, 999999.0)};
        case 2: return {"(" + l.text + ") * -" + signedLeaf(true), l.bound * INT_VAR_BOUND};
        // The space keeps the two minus signs apart; without it they would read as a decrement.
        default: return {l.text + " - -" + signedLeaf(true), l.bound + INT_VAR_BOUND};
        }
    }
    switch (pick(7)) {
    case 0:
    case 1: {
        const Expr r = intExpr(depth - 1);
        return {l.text + " + " + r.text, l.bound + r.bound};
    }
    case 2: {
        const Expr r = intExpr(depth - 1);
        // The right side may itself be a sum, so it needs the parentheses: a - (b + c) is not a -
        // b + c.
        return {l.text + " - (" + r.text + ")", l.bound + r.bound};
    }
    case 3: {
        const Expr r = intExpr(depth - 1);
        // Two variables give 1e5 * 1e5 = 1e10 and fail this test. r is then dropped and l gets a
        // factor of 1 to 9, so the bound is at most 9e5.
        if (l.bound * r.bound <= PRODUCT_LIMIT) {
            return {"(" + l.text + ") * (" + r.text + ")", l.bound * r.bound};
        }
        const int k = pick(9) + 1;
        return {"(" + l.text + ") * " + std::to_string(k), l.bound * k};
    }
    case 4: {
        const int m = pick(12) + 2;
        return {"(" + l.text + ") % " + std::to_string(m), static_cast<double>(m)};
    }
    case 5:
        if (!inHelper_ && chance(30)) {
            if (chance(30)) {
                // An int parameter of a built-in taking a value with float parts.
                const Expr f = floatExpr(1);
                // tenth() divides an int by ten, so its result cannot exceed 2147483648 / 10 =
                // 214748364 in magnitude, whatever the float was. The cap is one more than that.
                return {"tenth(" + f.text + ")", f.bound < 2.0e9 ? f.bound / 10 + 1 : 214748365};
            }
            return {"tenth(" + l.text + ")", l.bound / 10 + 1};
        }
        if (chance(20)) {
            return {"abs(" + l.text + ")", l.bound};
        }
        return {"(" + l.text + ")", l.bound};
    default: return {"(" + l.text + ")", l.bound};
    }
}

Expr Generator::floatExpr(int depth)
{
    if (depth <= 0 || chance(25)) {
        return floatLeaf();
    }
    const Expr l = floatExpr(depth - 1);
    if (chance(8)) {
        // A sign right after an operator; an int quotient inside float arithmetic.
        switch (pick(3)) {
        case 0: return {"(" + l.text + ") * -" + signedLeaf(false), l.bound * FLOAT_VAR_BOUND};
        case 1: return {l.text + " - -" + signedLeaf(false), l.bound + FLOAT_VAR_BOUND};
        default: {
            const Expr a = intExpr(1);
            // The divisor runs from -3 to 3 with zero included, and the parentheses hold its sign.
            return {l.text + " + (" + a.text + ") / (" + std::to_string(pick(7) - 3) + ")", l.bound + a.bound};
        }
        }
    }
    switch (pick(8)) {
    case 0:
    case 1: {
        const Expr r = floatExpr(depth - 1);
        return {l.text + " + " + r.text, l.bound + r.bound};
    }
    case 2: {
        const Expr r = floatExpr(depth - 1);
        return {l.text + " - (" + r.text + ")", l.bound + r.bound};
    }
    case 3: {
        const Expr r = floatExpr(depth - 1);
        // The same test as for ints, but the fallback factor 0.75 is below one, so the bound of l
        // still holds.
        if (l.bound * r.bound <= PRODUCT_LIMIT) {
            return {"(" + l.text + ") * (" + r.text + ")", l.bound * r.bound};
        }
        return {"(" + l.text + ") * 0.75", l.bound};
    }
    case 4: {
        static const std::vector<std::string> divisors = {"2.0", "4.0", "0.5", "3.0", "8.0"};
        // The smallest divisor is 0.5, which doubles the value; hence twice the bound.
        return {"(" + l.text + ") / " + choose(divisors), l.bound * 2};
    }
    case 5:
        if (chance(40)) {
            return {"halfOf(" + l.text + ")", l.bound / 2};
        }
        return {"(" + l.text + ")", l.bound};
    case 6:
        if (chance(30)) {
            // Maths routines, of float and of int arguments.
            static const std::vector<std::string> routines = {"sin", "cos", "sinq", "cosq", "sinp", "cosp",
                                                               "abs", "atan", "tan"};
            const std::string& r = choose(routines);
            const Expr a = chance(30) ? intExpr(1) : floatExpr(depth - 1);
            if (r == "tan") {
                return {"tan((" + a.text + ") * 0.001)", 2};
            }
            return {r + "(" + a.text + ")", r == "abs" ? a.bound : 2};
        }
        if (chance(15)) {
            // abs() keeps the argument from being negative. The square root of a negative number
            // is NaN, and the differential test skips programs whose output contains one.
            return {"sqrt(abs(" + l.text + "))", 1000};
        }
        if (!inHelper_ && chance(25)) {
            const Expr a = chance(30) ? floatExpr(1) : intExpr(1);
            const Expr b = floatExpr(0);
            return {"mix(" + a.text + ", " + b.text + ")", 3 * INT_VAR_BOUND};
        }
        return {"(" + l.text + ")", l.bound};
    default: return {"(" + l.text + ")", l.bound};
    }
}

std::string Generator::condition(int depth)
{
    static const std::vector<std::string> comparisons = {"<", ">", "<=", ">=", "==", "!="};
    // statement() passes 1 or 0, so at most two comparisons are joined. Half of the joins carry no
    // parentheses and depend on comparisons binding tighter than && and ||.
    if (depth > 0 && chance(30)) {
        const std::string join = chance(50) ? " && " : " || ";
        const std::string l = condition(depth - 1);
        const std::string r = condition(depth - 1);
        return chance(50) ? "(" + l + ")" + join + "(" + r + ")" : l + join + r;
    }
    const std::string op = " " + choose(comparisons) + " ";
    switch (pick(3)) {
    case 0: return intExpr(1).text + op + intExpr(1).text;
    case 1: return floatExpr(1).text + op + floatExpr(1).text;
    default: return intExpr(1).text + op + floatExpr(1).text;
    }
}

// Picks a place an int can be stored: a cell, an array element or a name from ints_. Loop counters
// are not in ints_, so no generated assignment can reach them and keep a loop running.
std::string Generator::intTarget()
{
    if (chance(15)) {
        return otherIntCell();
    }
    if (chance(30)) {
        const bool local = !inHelper_ && chance(50);
        const char* a = INT_ARRAYS[local ? 0 : 1];
        return std::string(a) + "[" + index(a, local ? LOCAL_ARRAY_SIZE : GLOBAL_ARRAY_SIZE) + "]";
    }
    return choose(ints_);
}

std::string Generator::floatTarget()
{
    if (chance(15)) {
        return otherFloatCell();
    }
    if (chance(30)) {
        const bool local = !inHelper_ && chance(50);
        const char* a = FLOAT_ARRAYS[local ? 0 : 1];
        return std::string(a) + "[" + index(a, local ? LOCAL_ARRAY_SIZE : GLOBAL_ARRAY_SIZE) + "]";
    }
    return choose(floats_);
}

void Generator::statement(std::string& out, int depth, int loops, const std::string& pad)
{
    // Kinds 0 to 10 are single statements, 11 to 17 open a nested block. From depth 2 on only the
    // first group can be drawn, which ends the recursion between statement() and block().
    const int kind = pick(depth < 2 ? 18 : 11);
    switch (kind) {
    case 0:
    case 1: {
        const std::string t = intTarget();
        if (chance(30)) {
            out += pad + t + " = " + intExpr(3).text + ";\n";
        } else {
            // The remainder keeps most stored values small, below 997 in magnitude, so later
            // expressions do not all work on huge numbers.
            out += pad + t + " = (" + intExpr(3).text + ") % 997;\n";
        }
        break;
    }
    case 2: {
        const std::string t = intTarget();
        static const std::vector<std::string> ops = {" += ", " -= "};
        if (chance(40)) {
            // Int values of any size, wrapping.
            out += pad + t + choose(ops) + intExpr(2).text + ";\n";
        } else {
            out += pad + t + choose(ops) + "(" + intExpr(2).text + ") % 97;\n";
        }
        break;
    }
    case 3: {
        const std::string t = intTarget();
        out += pad + t + (chance(50) ? "++;\n" : "--;\n");
        break;
    }
    case 4: {
        // A float value into an int target: truncated; then brought back into range.
        const std::string t = choose(ints_);
        out += pad + t + " = " + floatExpr(2).text + ";\n";
        out += pad + t + " = " + t + " % 1009;\n";
        break;
    }
    case 5:
    case 6: {
        const std::string t = floatTarget();
        out += pad + t + " = " + floatExpr(3).text + ";\n";
        break;
    }
    case 7: {
        const std::string t = floatTarget();
        static const std::vector<std::string> ops = {" += ", " -= "};
        out += pad + t + choose(ops) + floatExpr(2).text + ";\n";
        break;
    }
    case 8: {
        const std::string t = floatTarget();
        static const std::vector<std::string> factors = {"0.5", "1.5", "0.25", "2.0"};
        if (chance(50)) {
            out += pad + t + " *= " + choose(factors) + ";\n";
        } else {
            out += pad + t + (chance(50) ? "++;\n" : "--;\n");
        }
        break;
    }
    case 9:
        if (chance(15)) {
            // Mixed arguments: an int parameter takes the int evaluation of a float expression.
            out += pad + "printInt(" + floatExpr(2).text + ");\n";
        } else if (chance(50)) {
            out += pad + "printInt(" + intExpr(2).text + ");\n";
        } else {
            out += pad + "printFloat(" + floatExpr(2).text + ");\n";
        }
        break;
    case 10:
        if (!inHelper_ && chance(25)) {
            // A self-calling function, also from inside loops.
            out += pad + choose(ints_) + " = " + walkCall() + " % 1009;\n";
        } else if (!inHelper_ && chance(30)) {
            // A struct passed by reference.
            out += pad + "nudge(gv, " + floatExpr(1).text + ");\n";
        } else if (!inHelper_) {
            // One call in five gives the int parameter p a float expression. The result of mix is
            // dropped; its effects on globals and its prints remain.
            const std::string first = chance(20) ? floatExpr(2).text : intExpr(2).text;
            out += pad + "mix(" + first + ", " + floatExpr(2).text + ");\n";
        } else {
            out += pad + "printInt(" + intExpr(1).text + ");\n";
        }
        break;
    case 11:
    case 12: {
        out += pad + "if (" + condition(1) + ") {\n";
        block(out, 1 + pick(3), depth + 1, loops, pad + "    ");
        if (chance(40)) {
            out += pad + "} else {\n";
            block(out, 1 + pick(3), depth + 1, loops, pad + "    ");
        }
        out += pad + "}\n";
        break;
    }
    case 13:
    case 14: {
        // body() declares just c0, c1, w0 and w1, so a loop may be opened at level 0 or 1 only. A
        // third level would need more declarations there.
        if (loops >= 2) {
            out += pad + "printInt(" + intExpr(1).text + ");\n";
            break;
        }
        // The counter is named after the loop level, so a nested loop never reuses the counter of
        // the one around it, while loops that follow each other share a name.
        const std::string c = "c" + std::to_string(loops);
        const int n = 1 + pick(4);
        const std::string step = chance(70) ? c + "++" : c + " += 2";
        // Starts at 0 or 1 with a limit of 1 to 4. Start 1 with limit 1 runs no pass at all; start
        // 0 with limit 4 runs four, or two (0 and 2) when stepping by 2.
        out += pad + "for (" + c + " = " + std::to_string(pick(2)) + "; " + c + " < " + std::to_string(n) + "; " +
               step + ") {\n";
        // Pushed only around the body, so the counter is read where it has a value. The break
        // condition below is generated before the pop and may read it too.
        counters_.push_back(c);
        block(out, 1 + pick(3), depth + 1, loops + 1, pad + "    ");
        if (chance(20)) {
            out += pad + "    if (" + condition(0) + ") {\n" + pad + "        break;\n" + pad + "    }\n";
        }
        counters_.pop_back();
        out += pad + "}\n";
        break;
    }
    case 15: {
        if (chance(25)) {
            // A switch value with float parts.
            out += pad + "switch (" + floatLeaf().text + " * 0.5 + 1.5) {\n";
        } else {
            out += pad + "switch ((" + intExpr(1).text + ") % 4) {\n";
        }
        // Each label is present with a chance of 70 percent and there is no default, so the value
        // often matches no case, and a switch can even come out empty.
        for (int c = 0; c < 4; ++c) {
            if (chance(70)) {
                out += pad + "case " + std::to_string(c) + ":\n";
                block(out, 1 + pick(2), depth + 1, loops, pad + "    ");
                out += pad + "    break;\n";
            }
        }
        out += pad + "}\n";
        break;
    }
    default: {
        if (loops >= 2) {
            out += pad + "printFloat(" + floatExpr(1).text + ");\n";
            break;
        }
        const std::string w = "w" + std::to_string(loops);
        out += pad + w + " = 0;\n";
        out += pad + "while (" + w + " < " + std::to_string(1 + pick(4)) + ") {\n";
        // The increment comes before the generated statements, so the loop ends whatever they do.
        // With a limit of 3 the body sees the values 1, 2 and 3.
        out += pad + "    " + w + "++;\n";
        counters_.push_back(w);
        block(out, 1 + pick(3), depth + 1, loops + 1, pad + "    ");
        counters_.pop_back();
        out += pad + "}\n";
        break;
    }
    }
}

void Generator::block(std::string& out, int count, int depth, int loops, const std::string& pad)
{
    for (int k = 0; k < count; ++k) {
        statement(out, depth, loops, pad);
    }
}

// Writes the declarations, the random statements and the ending of one function, without its
// header and braces. The name lists are replaced at the start, so nothing visible in the previous
// function leaks in; counters_ is empty by then because each loop pops its own.
std::string Generator::body(bool helper, int statements)
{
    inHelper_ = helper;
    std::string out;
    if (helper) {
        ints_ = {"p", "g0", "g1"};
        floats_ = {"q", "h0", "h1"};
        out += "    int k0 = " + std::to_string(pick(9)) + ";\n";
        out += "    float e0 = 0.5;\n";
        out += "    int c0;\n    int c1;\n    int w0;\n    int w1;\n";
        ints_.push_back("k0");
        floats_.push_back("e0");
    } else {
        ints_ = {"a0", "a1", "a2", "g0", "g1"};
        floats_ = {"b0", "b1", "b2", "h0", "h1"};
        for (int k = 0; k < 3; ++k) {
            out += "    int a" + std::to_string(k) + " = " + std::to_string(pick(30)) + ";\n";
        }
        static const std::vector<std::string> starts = {"0.5", "1.5", "-2.25", "7.0", "0.125"};
        for (int k = 0; k < 3; ++k) {
            out += "    float b" + std::to_string(k) + " = " + choose(starts) + ";\n";
        }
        // The sizes repeat LOCAL_ARRAY_SIZE, and the four counters are the ones statement() names
        // by loop level.
        out += "    int la[6];\n    float lb[6];\n    int c0;\n    int c1;\n    int w0;\n    int w1;\n";
    }
    block(out, statements, 0, 0, "    ");
    if (helper) {
        // The int function's value: an int expression, or one with float parts truncated once.
        const Expr f = floatExpr(2);
        // f is generated even when it goes unused. A lone q, with bound 1e5, may be returned as a
        // float expression; q + h0, with 2e5, may not and an int expression takes its place.
        out += "    return(" + (chance(30) && f.bound <= INT_VAR_BOUND ? f.text : intExpr(2).text) + ");\n";
    } else {
        // Prints the final state, so that a wrong store shows up even if no random statement read
        // it. The loops below can reuse c0 and c1 since the generated loops are finished.
        for (const char* v : {"a0", "a1", "a2", "g0", "g1"}) {
            out += std::string("    printInt(") + v + ");\n";
        }
        for (const char* v : {"b0", "b1", "b2", "h0", "h1"}) {
            out += std::string("    printFloat(") + v + ");\n";
        }
        // Arrays and members through loops: short programs compile fast.
        out += "    for (c0 = 0; c0 < 6; c0++) {\n        printInt(la[c0]);\n        printFloat(lb[c0]);\n    }\n";
        out += "    for (c0 = 0; c0 < 8; c0++) {\n        printInt(ga[c0]);\n        printFloat(gb[c0]);\n"
               "        printInt(tx[c0]);\n    }\n";
        out += "    printFloat(gv.x);\n    printFloat(gv.y);\n    printFloat(gv.z);\n";
        out += "    for (c0 = 0; c0 < 4; c0++) {\n        printInt(pts[c0].n);\n        printFloat(pts[c0].y);\n"
               "    }\n";
        out += "    for (c0 = 0; c0 < 3; c0++) {\n        for (c1 = 0; c1 < 4; c1++) {\n"
               "            printFloat(grid[c0][c1]);\n        }\n    }\n";
        out += "    for (c0 = 0; c0 < 2; c0++) {\n        for (c1 = 0; c1 < 3; c1++) {\n"
               "            printInt(igrid[c0][c1]);\n        }\n    }\n";
    }
    inHelper_ = false;
    return out;
}

// A call of the self-calling function: a small depth, values of any kind.
std::string Generator::walkCall()
{
    // The depth is at most 4, which makes five levels: 4, 3, 2, 1, 0. A remainder that comes out
    // negative stops at the first level.
    const std::string depth = chance(50) ? std::to_string(pick(5)) : "(" + intExpr(1).text + ") % 5";
    return "walk(" + depth + ", " + floatExpr(1).text + ", " + intExpr(1).text + ")";
}

// A function of three parameters that calls itself: it assigns a parameter before the self call and
// reads the parameters after it, so each level must find its own values again.
std::string Generator::selfCalling()
{
    inHelper_ = true;
    // n is left out on purpose of the lists: generated text never touches it, so it falls by one
    // at each level until n <= 0.
    ints_ = {"acc", "g0", "g1"};
    floats_ = {"f", "h0", "h1"};
    std::string out = "int walk(int n, float f, int acc)\n{\n";
    out += "    if (n <= 0) {\n        return(" + intExpr(2).text + ");\n    }\n";
    out += "    acc = (" + intExpr(2).text + ") % 1009;\n";
    if (chance(50)) {
        out += "    f = " + floatExpr(1).text + ";\n";
    }
    // Each level contains one self call, so the number of calls grows with the depth and does not
    // double.
    const std::string next = "walk(n - 1, " + floatExpr(1).text + ", " + intExpr(1).text + ")";
    out += "    return(" + (chance(50) ? next + " + " + intExpr(1).text : intExpr(1).text + " - " + next) + ");\n}\n";
    inHelper_ = false;
    return out;
}

std::string Generator::program()
{
    std::string out;
    out += "int g0 = " + std::to_string(pick(10)) + ";\n";
    out += "int g1 = 3;\n";
    out += "float h0 = 0.75;\n";
    out += "float h1 = " + std::to_string(pick(5)) + ".5;\n";
    out += "int ga[8];\nfloat gb[8];\n";
    out += "char tx[8];\nvector gv;\nfloat grid[3][4];\nint igrid[2][3];\n";
    out += "struct pt\n{\n    int n;\n    float y;\n};\nstruct pt pts[4];\n";
    // mix gets 2 to 4 statements, OPEN 6 to 13 and LOOP 3 to 7. The globals keep their values
    // between the functions, so what OPEN leaves behind feeds into each run of LOOP.
    out += "int mix(int p, float q)\n{\n" + body(true, 2 + pick(3)) + "}\n";
    out += selfCalling();
    out += "void nudge(vector v, float k)\n{\n    v.x = v.x + k;\n    v.y = v.y * 0.5 - k;\n    v.z -= k * 2;\n}\n";
    out += "void OPEN()\n{\n" + body(false, 6 + pick(8)) + "}\n";
    out += "void LOOP()\n{\n" + body(false, 3 + pick(5)) + "}\n";
    out += "void CLOSE()\n{\n}\n";
    return out;
}

}  // namespace

std::string randomScriptProgram(uint32_t seed)
{
    // A new Generator for each call: no names or random state pass from one program to the next.
    return Generator(seed).program();
}
