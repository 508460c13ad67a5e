// Script calls that the generated tiers run through call plans give the tree tier's results: each
// program below runs in every tier, the tree tier's output is pinned where it can be worked out by
// hand, and the generated tiers must show it exactly while planning the functions they call.

#include <atomic>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "script/compile/code_generation.h"
#include "script/run/run_stop.h"
#include "tier_runner.h"

namespace {

struct CallCase {
    const char* name;
    const char* program;
    const char* expected;  // the tree tier's output; null where only the tiers are compared
    int32_t planned;       // functions of the program with a plan in the generated tiers
    int32_t loops = 0;     // loops the machine-code tier runs as one routine each
    const char* reports = nullptr;  // the tree tier's run-time error reports, where they are pinned
    // Functions with loops the machine-code tier plans besides (their plans' code runs each loop
    // as its routine).
    int32_t loopPlans = 0;
};

const CallCase CASES[] = {
    {"self_recursion_int",
     R"(
int fib(int n)
{
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
int fact(int n)
{
    if (n <= 1) { return 1; }
    return n * fact(n - 1);
}
void OPEN()
{
    printInt(fib(15));
    printInt(fact(10));
    printInt(fact(13));
}
)",
     "610\n3628800\n1932053504\n", 2},
    // Two functions calling each other share no frames: each call overwrites the callee's
    // parameter records, so a parameter read after the nested call sees the nested value.
    {"mutual_calls",
     R"(
int isEven(int n)
{
    if (n == 0) { return 1; }
    return isOdd(n - 1);
}
int isOdd(int n)
{
    if (n == 0) { return 0; }
    return isEven(n - 1);
}
int ping(int n)
{
    if (n <= 0) { return 0; }
    return pong(n - 1) * 10 + n;
}
int pong(int n)
{
    if (n <= 0) { return 0; }
    return ping(n - 1) + n;
}
void OPEN()
{
    printInt(isEven(10));
    printInt(isEven(7));
    printInt(isOdd(9));
    printInt(ping(5));
}
)",
     nullptr, 4},
    {"float_and_mixed_parameters",
     R"(
float blend(float a, int k, float b)
{
    if (k <= 0) {
        return a;
    }
    return blend(a * 0.5 + b, k - 1, b * 1.5) + k * 0.125;
}
int truncated(float x)
{
    return x * 3;
}
float ratio(int a, int b)
{
    return a / b + a * 0.5;
}
int mixed(int n, float f)
{
    if (n <= 0) { return f; }
    return mixed(n - 1, f + 0.75) + ratio(n, 2) + truncated(f);
}
void OPEN()
{
    printFloat(blend(1.0, 6, 0.3));
    printInt(truncated(2.9));
    printInt(truncated(-2.9));
    printFloat(ratio(7, 2));
    printFloat(ratio(7, 0));
    printInt(mixed(4, 0.6));
    printFloat(mixed(3, 1.5) + blend(2, 2, 1));
    printInt(ratio(9, 4) * 2);
}
)",
     nullptr, 4},
    {"early_returns",
     R"(
int grade(int score)
{
    if (score >= 90) {
        return 4;
    } else {
        if (score >= 75) {
            return 3;
        }
        if (score >= 50) {
            return 2;
        }
    }
    return score / 25;
}
float clampTo(float x, float low, float high)
{
    if (x < low) { return low; }
    if (x > high) { return high; }
    return x;
}
int order(int a, int b)
{
    if (a != b) {
        if (a < b) { return -1; }
        return 1;
    }
    return 0;
}
int collatz(int n, int steps)
{
    if (n == 1) { return steps; }
    if (n % 2 == 0) { return collatz(n / 2, steps + 1); }
    return collatz(3 * n + 1, steps + 1);
}
void OPEN()
{
    printInt(grade(95));
    printInt(grade(80));
    printInt(grade(60));
    printInt(grade(49));
    printFloat(clampTo(-1.5, 0.0, 1.0));
    printFloat(clampTo(0.25, 0.0, 1.0));
    printFloat(clampTo(7, 0, 2.5));
    printInt(collatz(27, 0));
    printInt(order(2, 3) * 100 + order(3, 2) * 10 + order(4, 4));
}
)",
     "4\n3\n2\n1\n0\n0.25\n2.5\n111\n-90\n", 4},
    // Calls with side effects keep their order: left operand first, arguments first to last.
    {"side_effects",
     R"(
int counter;
float trail;
int tick(int by)
{
    counter = counter * 10 + by;
    return counter;
}
void note(float v)
{
    trail = trail * 2 + v;
}
void walkDown(int n)
{
    if (n > 0) {
        note(n);
        walkDown(n - 1);
        trail = trail + n * 0.5;
    }
}
int pair(int a, int b)
{
    return a * 1000 + b;
}
float scaled(float x)
{
    trail = trail + x;
    return trail;
}
void twoTicks(int a)
{
    tick(a);
    scaled(a * 0.25);
    tick(a + 1);
}
void OPEN()
{
    printInt(tick(1) + tick(2) * 0);
    printInt(counter);
    counter = 0;
    printInt(pair(tick(3), tick(4)));
    walkDown(4);
    printFloat(trail);
    counter = 0;
    twoTicks(5);
    printInt(counter);
    printFloat(trail);
}
)",
     "1\n12\n3034\n54\n56\n55.25\n", 6},
    // A self call with locals saves them around the nested level; scalars start again each call.
    {"locals_around_self_calls",
     R"(
int sumDown(int n)
{
    int twice = 0;
    float part;
    twice = n * 2;
    part = n * 0.5;
    if (n <= 0) { return 0; }
    return sumDown(n - 1) + twice + part;
}
void OPEN()
{
    printInt(sumDown(5));
    printInt(sumDown(40));
}
)",
     nullptr, 1},
    // Self calls in the arguments of self calls: a call's frame is saved before its arguments run
    // and each value is read before any is stored. A self call without parameters saves nothing.
    {"self_calls_in_arguments",
     R"(
int ack(int m, int n)
{
    if (m == 0) { return n + 1; }
    if (n == 0) { return ack(m - 1, 1); }
    return ack(m - 1, ack(m, n - 1));
}
int left;
int spin()
{
    if (left <= 0) { return 0; }
    left = left - 1;
    return spin() * 2 + 1;
}
float halves(float x, int k)
{
    if (k <= 0) { return x; }
    return halves(halves(x, k - 1) * 0.5, k - 1);
}
void OPEN()
{
    printInt(ack(2, 3));
    printInt(ack(3, 3));
    left = 10;
    printInt(spin());
    printFloat(halves(1000, 4));
}
)",
     "9\n61\n1023\n0.0305175781\n", 3},
    // Self calls stop at the saved-frame limit and give 0 there; chains of other calls stop at
    // the run-nesting limit. Every tier stops at the same depth.
    {"recursion_limits",
     R"(
int depth(int n)
{
    if (n <= 0) { return 0; }
    return depth(n - 1) + 1;
}
int deepLocal(int n)
{
    int k = n * 2;
    if (n <= 0) { return 0; }
    return deepLocal(n - 1) + k - n * 2 + 1;
}
int down1(int n)
{
    if (n <= 0) { return 0; }
    return down2(n - 1) + 1;
}
int down2(int n)
{
    if (n <= 0) { return 0; }
    return down1(n - 1) + 1;
}
void OPEN()
{
    printInt(depth(100));
    printInt(depth(1000));
    printInt(deepLocal(100));
    printInt(deepLocal(1000));
    printInt(down1(300));
    printInt(down1(5000));
}
)",
     nullptr, 4},
    // A stop asked for inside a planned function ends its run before the next line, and every
    // run it was called from returns at once; built-ins are no longer called.
    {"stop_inside_recursion",
     R"(
int down(int n)
{
    printInt(n);
    if (n == 3) {
        stopRuns(0);
    }
    printInt(n + 100);
    return down(n - 1) + 1;
}
void OPEN()
{
    printInt(down(5));
    printInt(77);
}
)",
     "5\n105\n4\n104\n3\n", 1},
    // Int division and remainder by 0 and by -1, wrapping products and sums; a float function's
    // division of ints is a float division.
    {"int_division_edges",
     R"(
int quo(int a, int b)
{
    return a / b;
}
int rem(int a, int b)
{
    return a % b;
}
int wrap(int a, int b)
{
    return a * b + a - b;
}
float mixedQuo(int a, int b)
{
    return a / b * 2;
}
void OPEN()
{
    printInt(quo(7, 0));
    printInt(quo(-7, 2));
    printInt(quo(-2147483647 - 1, -1));
    printInt(quo(9, -1));
    printInt(rem(7, 0));
    printInt(rem(-7, 3));
    printInt(rem(-2147483647 - 1, -1));
    printInt(wrap(65536, 65536));
    printInt(wrap(2147483647, 1));
    printFloat(mixedQuo(7, 2));
    printFloat(mixedQuo(7, 0));
}
)",
     "999999\n-3\n-2147483648\n-9\n999999\n-1\n0\n0\n-3\n7\ninf\n", 4},
    // Quick float tests: a comparison with NaN is false, but `!=`.
    {"float_tests_with_nan",
     R"(
int lt(float a, float b) { if (a < b) { return 1; } return 0; }
int le(float a, float b) { if (a <= b) { return 1; } return 0; }
int gt(float a, float b) { if (a > b) { return 1; } return 0; }
int ge(float a, float b) { if (a >= b) { return 1; } return 0; }
int eq(float a, float b) { if (a == b) { return 1; } return 0; }
int ne(float a, float b) { if (a != b) { return 1; } return 0; }
int all(float a, float b)
{
    return lt(a, b) * 100000 + le(a, b) * 10000 + gt(a, b) * 1000 + ge(a, b) * 100 + eq(a, b) * 10 + ne(a, b);
}
void OPEN()
{
    float z = 0.0;
    printInt(all(1, 2));
    printInt(all(2, 2));
    printInt(all(3, 2.5));
    printInt(all(z / z, 1));
    printInt(all(1, z / z));
}
)",
     "110001\n10110\n1101\n1\n1\n", 7},
    // A run-time error inside a called function reports that function and the line it ran,
    // whichever caller reached it; the runs go on.
    {"error_lines_in_callees",
     R"(
int cells[4];
int poke(int i, int v)
{
    cells[i] = v;
    return v;
}
int twice(int i)
{
    return poke(i, i * 2) + poke(i + 1, 1);
}
int deep(int n)
{
    if (n <= 0) {
        return twice(n + 3);
    }
    return deep(n - 1) + 1;
}
void OPEN()
{
    printInt(twice(1));
    printInt(deep(2));
    cells[5] = 1;
    printInt(cells[2] + cells[3]);
}
)",
     nullptr, 3},
    // Calls from loops reach planned functions; a function with loops has no plan, and its loops,
    // calls and all, run as generated code.
    {"loops_over_calls",
     R"(
int square(int x)
{
    return x * x;
}
float half(float x)
{
    return x * 0.5;
}
int sumSquares(int n)
{
    int i;
    int s = 0;
    for (i = 0; i < n; i++) {
        s = s + square(i);
    }
    return s;
}
void OPEN()
{
    int i;
    float f = 0.0;
    printInt(sumSquares(10));
    for (i = 0; i < 8; i++) {
        f = f + half(i) + square(i) * 0.25;
    }
    printFloat(f);
}
)",
     "285\n49\n", 2, 2, nullptr, 1},
    // Functions with loops called in loops: their quick for and while loops (a nested loop, a
    // break) run as the loops' routines from the function's plan, the for counter keeps its last
    // value after the loop, a parameter changed in the loop is the caller's no more, and a write past
// an array's end inside a loop is reported on its own line.
    {"planned_functions_with_loops",
     R"(
int seen[4];
int sumTo(int n)
{
    int i;
    int s = 0;
    for (i = 0; i < n; i++) {
        s = s + i;
        seen[i] = s;
    }
    return s + i;
}
float settle(float x, int rounds)
{
    int j;
    while (x > 1.0) {
        x = x * 0.5;
        for (j = 0; j < rounds; j++) {
            if (j == 3) {
                break;
            }
            x = x + 0.125;
        }
    }
    return x;
}
void OPEN()
{
    int k;
    int total = 0;
    float f = 0.0;
    for (k = 0; k < 6; k++) {
        total = total + sumTo(k);
        f = f + settle(k * 3.0, k);
    }
    printInt(total);
    printFloat(f);
    printInt(sumTo(0));
}
)",
     nullptr, 0, 4, "In line 9, In function sumTo: Indices are overpassing array boundary.\n", 2},
    // A stop asked for inside the loop of a planned function, on the third call's second round,
    // ends the whole run there: the caller prints nothing more and the write past the array's end
    // the next round would make is never reported.
    {"stop_inside_planned_function_loop",
     R"(
int total;
int cells[4];
int fill(int calls)
{
    int i;
    for (i = 0; i < 3; i++) {
        total = total + i;
        if (calls == 2 && i == 1) {
            total = total + stopRuns(i);
        }
        cells[calls + i] = total;
    }
    return total;
}
void OPEN()
{
    int c;
    for (c = 0; c < 5; c++) {
        printInt(fill(c));
    }
    printInt(total);
}
)",
     "3\n6\n", 0, 2, nullptr, 1},
    // Loops whose lines all have machine code run as one routine each in the machine-code tier:
    // code-only bodies, bodies with conditions, else jumps and nested while loops; a quick for
    // counter keeps its last body value; a bound changed in the body leaves the rounds as they were.
    {"generated_loops",
     R"(
int flags[50];
void OPEN()
{
    int i;
    int j;
    int k = 0;
    int n = 50;
    int count = 0;
    int low = 0;
    int high = 0;
    for (i = 0; i < n; i++) {
        flags[i] = 1;
    }
    for (i = 2; i < n; i++) {
        if (flags[i] == 1) {
            count++;
            j = i + i;
            while (j < n) {
                flags[j] = 0;
                j = j + i;
            }
        }
    }
    printInt(count);
    printInt(i);
    i = 0;
    while (i < 10) {
        if (i < 5) {
            low = low + i;
        } else {
            high = high + i;
        }
        j = 0;
        while (j < i) {
            k = k + 1;
            j++;
        }
        i++;
    }
    printInt(low);
    printInt(high);
    printInt(k);
    count = 0;
    for (i = 0; i < n; i++) {
        n = n - 1;
        count = count + 1;
    }
    printInt(count);
    printInt(n);
}
)",
     "15\n49\n10\n35\n45\n50\n0\n", 0, 6},
    // A run-time error on a line inside a generated loop reports that line, round after round.
    {"error_lines_in_generated_loops",
     R"(
int cells[4];
void OPEN()
{
    int i;
    int s = 0;
    for (i = 0; i < 6; i++) {
        cells[i] = s;
        s = s + i;
    }
    printInt(s);
    while (i > 0) {
        cells[i - 3] = i;
        i = i - 1;
    }
    printInt(cells[3]);
}
)",
     "15\n3\n", 0, 2},
    // A run-time error on the second or third of consecutive code lines (which the generated tiers
    // join into one piece) reports its own line, outside loops, inside generated loops and inside
    // planned functions.
    {"error_lines_in_joined_pieces",
     R"(
int cells[4];
int store(int i, int v)
{
    int w = v + 1;
    cells[i] = w;
    return w;
}
void OPEN()
{
    int i;
    int s = 1;
    s = s + 1;
    cells[5] = s;
    s = s * 3;
    cells[6] = s;
    printInt(s);
    for (i = 0; i < 6; i++) {
        s = s + i;
        cells[i] = s;
    }
    i = 0;
    while (i < 6) {
        s = s - 1;
        i++;
        cells[i] = i;
    }
    printInt(s + store(9, 2));
}
)",
     "6\n18\n", 1, 2,
     "In line 14, In function OPEN: Indices are overpassing array boundary.\n"
     "In line 16, In function OPEN: Indices are overpassing array boundary.\n"
     "In line 20, In function OPEN: Indices are overpassing array boundary.\n"
     "In line 26, In function OPEN: Indices are overpassing array boundary.\n"
     "In line 6, In function store: Indices are overpassing array boundary.\n"},
    // Search helpers that return from inside their loops, called per element: an int index from a
    // for loop, a float from a while loop, a pair from two nested for loops, a return in the first
    // round and none at all; each taken with the int and the float entry; a recursive one, and one
    // with a loop the code does not take (no plan: the line loop takes the value). Every other
    // helper is planned and its loops run as routines; a write past an array's end on the second
    // of two joined lines just before a return inside the nested loop reports its own line, and
    // one in the caller after the calls names the caller.
    {"search_helpers_return_from_loops",
     R"(
int values[8];
float weights[6];
int cells[4];
int calls;
int indexOf(int x)
{
    int i;
    for (i = 0; i < 8; i++) {
        if (values[i] == x) {
            return i;
        }
    }
    return -1;
}
float firstAbove(float t)
{
    int j = 0;
    while (j < 6) {
        if (weights[j] > t) {
            return weights[j] * 2.0 + j;
        }
        j++;
    }
    return -0.5;
}
int pairAt(int s)
{
    int i;
    int j;
    for (i = 0; i < 8; i++) {
        for (j = i + 1; j < 8; j++) {
            if (values[i] + values[j] == s) {
                cells[0] = i;
                cells[j - 2] = j;
                return i * 10 + j;
            }
        }
    }
    return -1;
}
int lastBelow(int x)
{
    int i;
    int c = 0;
    for (i = 7; i > 0; i--) {
        c = c + values[i] % 3;
    }
    for (i = 0; i < 8; i++) {
        if (values[i] < x) {
            return i * 100 + c;
        }
    }
    return c - 100;
}
int deep(int d)
{
    int i;
    for (i = 0; i < 8; i++) {
        if (i == 3 && d > 0) {
            calls = calls * 3 + deep(d - 1);
        }
        if (values[i] == d + 2) {
            return i + d * 10;
        }
    }
    return -d;
}
void mark(int x)
{
    int i;
    for (i = 0; i < 8; i++) {
        if (values[i] == x) {
            calls = calls + i;
            return;
        }
    }
    calls = calls - 1;
}
void OPEN()
{
    int k;
    int hits = 0;
    int n = 0;
    float f = 0.0;
    values[0] = 5;
    values[1] = 3;
    values[2] = 9;
    values[3] = 3;
    values[4] = 12;
    values[5] = 7;
    values[6] = 1;
    values[7] = 20;
    weights[0] = 0.5;
    weights[1] = 1.25;
    weights[2] = 2.0;
    weights[3] = 0.75;
    weights[4] = 3.5;
    weights[5] = 1.0;
    for (k = 0; k < 12; k++) {
        hits = hits * 3 + indexOf(values[k % 8]) + indexOf(k);
        f = f + firstAbove(k * 0.5) + indexOf(k + 1) * 0.5;
        n = n + firstAbove(k * 0.25) + pairAt(k * 2);
        mark(values[k % 8] + k % 2);
        cells[k - 8] = n;
    }
    printInt(hits);
    printFloat(f);
    printInt(n);
    printInt(indexOf(5));
    printInt(indexOf(100));
    printFloat(firstAbove(10.0));
    printInt(pairAt(27));
    printInt(pairAt(100));
    n = 0;
    for (k = 0; k < 7; k++) {
        n = n * 7 + lastBelow(k * 3) + deep(k);
    }
    printInt(n);
    printInt(calls);
}
)",
     "281397\n50.5\n138\n0\n-1\n-0.5\n57\n-1\n-941124\n1258\n", 0, 9,
     "In line 105, In function OPEN: Indices are overpassing array boundary.\n"
     "In line 35, In function pairAt: Indices are overpassing array boundary.\n", 5},
    // A stop asked for on the line before a return inside a planned function's loop is found at
    // the return line: the call gives no value (0), so the caller's store that follows lands
    // inside the array, and its next line ends the run.
    {"stop_before_return_inside_loop",
     R"(
int cells[4];
int find(int x)
{
    int i;
    for (i = 0; i < 8; i++) {
        if (i == x) {
            cells[1] = stopRuns(i);
            return i + 100;
        }
    }
    return -1;
}
void OPEN()
{
    printInt(find(-5));
    cells[find(3)] = 7;
    printInt(cells[0]);
}
)",
     "-1\n", 0, 1, "", 1},
    // A stop asked for on a line inside a generated loop (its fourth round) ends the run before
    // the next line: nothing is printed, and the write past the array's end that round would make
    // is never reported.
    {"stop_inside_generated_loop",
     R"(
int total;
int cells[5];
void OPEN()
{
    int i;
    for (i = 0; i < 10; i++) {
        total = total + i;
        if (i == 3) {
            total = total + stopRuns(i);
        }
        cells[i + 2] = total;
    }
    printInt(total);
}
)",
     "", 0, 1},
};

void PrintTo(const CallCase& c, std::ostream* out)
{
    *out << c.name;
}

class CallPlans : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallPlans, EveryTierGivesTheTreeTiersResults)
{
    const CallCase& c = GetParam();
    const std::string program = std::string(c.program) + "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    const std::vector<TierEntry>& tiers = scriptTiers();
    const TierRun reference = runProgramInTier(program, tiers[0]);
    ASSERT_TRUE(reference.errors.empty()) << reference.errors[0];
    EXPECT_EQ(reference.plannedFunctions, 0) << "the tree tier is the reference and keeps no plans";
    if (c.expected != nullptr) {
        EXPECT_EQ(reference.output, c.expected);
    }
    if (c.reports != nullptr) {
        EXPECT_EQ(reference.errorReports, c.reports);
    }
    for (size_t t = 1; t < tiers.size(); ++t) {
        if (!tierLinked(tiers[t])) {
            continue;
        }
        const TierRun run = runProgramInTier(program, tiers[t]);
        ASSERT_TRUE(run.errors.empty()) << tiers[t].name << ": " << run.errors[0];
        EXPECT_EQ(run.output, reference.output) << tiers[t].name;
        EXPECT_EQ(run.runtimeError, reference.runtimeError) << tiers[t].name;
        EXPECT_EQ(run.errorReports, reference.errorReports) << tiers[t].name;
        // The machine-code tier runs every plan as machine code where the build makes plan code (x64);
        // elsewhere it plans what the bytecode tier plans and runs the plans with their lines' code.
        const bool planCode = JIT_PLAN_MACHINE_CODE && tiers[t].tier == SCRIPT_TIER_MACHINE;
        const int32_t machinePlans = planCode ? c.planned + c.loopPlans : 0;
        EXPECT_EQ(run.plannedFunctions, planCode ? machinePlans : c.planned) << tiers[t].name;
        EXPECT_EQ(run.machineCodePlans, machinePlans) << tiers[t].name;
        EXPECT_EQ(run.machineCodeLoops, planCode ? c.loops : 0) << tiers[t].name;
    }
}

// The watch over long runs looks in from inside a planned recursion and from a generated loop's
// end (in the machine-code tier, from their generated code), and the stop its hook asks for ends
// the run there: the hook is called exactly as often in every tier, and nothing more is printed.
std::atomic<int32_t> watchCalls{0};

void stopOnThirdWatch()
{
    if (watchCalls.fetch_add(1) + 1 == 3) {
        scriptRequestStop(STOP_FOR_WAIT);
    }
}

TEST(CallPlanWatch, TheWatchStopsAPlannedRecursionAndAGeneratedLoop)
{
    const char* const programs[] = {
        "int fib(int n)\n{\n    if (n < 2) {\n        return n;\n    }\n"
        "    return fib(n - 1) + fib(n - 2);\n}\n"
        "void OPEN()\n{\n    printInt(1);\n    printInt(fib(24));\n    printInt(2);\n}\n",
        "int total;\n"
        "void OPEN()\n{\n    int i;\n    int j;\n    printInt(1);\n"
        "    for (i = 0; i < 100000; i++) {\n        j = 0;\n"
        "        while (j < 3) {\n            total = total + j;\n            j++;\n        }\n    }\n"
        "    printInt(2);\n}\n",
    };
    scriptWatchAfterMs.store(0);
    scriptWatchEveryMs.store(0);
    scriptRunWatchHook.store(stopOnThirdWatch);
    for (const char* source : programs) {
        const std::string program = std::string(source) + "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        for (const TierEntry& tier : scriptTiers()) {
            if (!tierLinked(tier)) {
                continue;
            }
            watchCalls.store(0);
            const TierRun run = runProgramInTier(program, tier);
            EXPECT_TRUE(run.errors.empty()) << tier.name;
            EXPECT_EQ(run.output, "1\n") << tier.name;
            EXPECT_EQ(watchCalls.load(), 3) << tier.name;
            EXPECT_EQ(run.machineCodeLoops,
                      JIT_PLAN_MACHINE_CODE && tier.tier == SCRIPT_TIER_MACHINE && source == programs[1] ? 2 : 0)
                << tier.name;
        }
    }
    scriptRunWatchHook.store(nullptr);
    scriptWatchAfterMs.store(1000);
    scriptWatchEveryMs.store(250);
}

// The line marks inside joined pieces reach the slot of whichever thread runs the code.
TEST(JoinedPieceLines, ASecondThreadReportsTheLinesOfItsRun)
{
    const CallCase* joined = nullptr;
    for (const CallCase& c : CASES) {
        if (std::string(c.name) == "error_lines_in_joined_pieces") {
            joined = &c;
        }
    }
    ASSERT_NE(joined, nullptr);
    const std::string program = std::string(joined->program) + "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    for (const TierEntry& tier : scriptTiers()) {
        TierRun run;
        std::thread worker([&] { run = runProgramInTier(program, tier); });
        worker.join();
        EXPECT_EQ(run.output, joined->expected) << tier.name;
        EXPECT_EQ(run.errorReports, joined->reports) << tier.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CallPlans, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

}  // namespace
