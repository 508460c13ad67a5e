// Loops of every shape give the tree tier's results in every tier: nested for loops, while loops
// with float and mixed tests, breaks, switches, and bodies that call built-ins and script
// functions and read struct members, elements and characters. Each program runs as written and
// with a stop asked for inside its innermost loop; each writes outside an array on the second of
// two consecutive code lines and on the first, so the lines its error reports name are checked too.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "script/compile/code_generation.h"
#include "tier_runner.h"

namespace {

struct LoopCase {
    const char* name;
    const char* program;  // "@stop@" marks a line inside the innermost loop
    int32_t loops;        // loops the machine-code tier runs as one routine each, at least
};

const LoopCase LOOP_CASES[] = {
    {"two_nested_for_with_float_work",
     R"(
int cells[4];
float acc;
void OPEN()
{
    int i;
    int j;
    float x = 0.25;
    for (i = 0; i < 20; i++) {
        for (j = 0; j < 30; j++) {
            acc = acc + x * j - i * 0.5;
            x = x * 1.001;
            cells[j - 26] = i;
@stop@
        }
        if (i % 5 == 0) {
            printFloat(acc);
        }
    }
    printInt(i);
    printInt(j);
    printFloat(x);
}
)",
     2},
    // Float assignments the loop code computes in registers, alone and in joined runs with int
    // ones: - chains, quotients, int leaves beyond 2^24 (converted as the tree converts them),
    // each step rounded to float as the tree tier computes it.
    {"float_register_assignments",
     R"(
int cells[4];
void OPEN()
{
    int i;
    int k = 16777217;
    float x = 0.0;
    float y = 1.0;
    float w = 0.0;
    for (i = 0; i < 40; i++) {
        x = x * 0.999 + i * 0.001;
        y = y - x - i * 0.25 + 1.5 / (i + 1);
        k = k + 3;
        w = k - x * 2.0;
@stop@
    }
    printFloat(x);
    printFloat(y);
    printFloat(w);
    printInt(k);
}
)",
     1},
    // Int trees with character and element reads that the loop code computes in registers, inside
    // the bounds and outside them on both sides (reads 0), in assignments and in a test.
    {"element_reads_in_registers",
     R"(
int cells[4];
char tx[8];
int vals[5];
void OPEN()
{
    int i;
    int sum = 0;
    int odd = 0;
    for (i = 0; i < 8; i++) {
        tx[i] = 65 + i * 7;
        vals[i % 5] = i * i - 3;
    }
    for (i = -3; i < 12; i++) {
        sum = (sum * 3 + tx[i] * (i + 1) + vals[i - 2]) % 1000003;
        if (tx[i + 1] - vals[i % 5] > 70) {
            odd = odd + 1;
        }
@stop@
    }
    printInt(sum);
    printInt(odd);
}
)",
     2},
    {"three_nested_for_with_int_work",
     R"(
int cells[4];
int total;
void OPEN()
{
    int i;
    int j;
    int k;
    for (i = 0; i < 6; i++) {
        for (j = i; j < 8; j += 2) {
            for (k = 0; k < 5; k++) {
                total = total * 3 + i - j * k;
                cells[k] = total % 1000;
@stop@
            }
        }
        printInt(total);
    }
    printInt(i * 100 + j * 10 + k);
}
)",
     3},
    {"while_with_float_and_mixed_tests",
     R"(
int cells[4];
void OPEN()
{
    float x = 1.0;
    float limit = 1000.0;
    int n = 0;
    while (x < limit) {
        x = x * 1.5 + 0.25;
        n++;
        cells[n] = n;
@stop@
    }
    printFloat(x);
    printInt(n);
    x = 0.5;
    n = 0;
    while (x < 100.0 && n < 50) {
        x = x + n * 0.75;
        n = n + 2;
        cells[n] = 1;
    }
    printFloat(x);
    printInt(n);
}
)",
     2},
    {"breaks_in_for_and_while",
     R"(
int cells[4];
void OPEN()
{
    int i;
    int j = 0;
    int found = -1;
    int s = 0;
    for (i = 0; i < 100; i++) {
        s = s + i;
        cells[i - 95] = s;
@stop@
        if (s > 200) {
            found = i;
            break;
        }
    }
    printInt(found);
    printInt(i);
    printInt(s);
    i = 0;
    while (i < 50) {
        for (j = 0; j < 10; j++) {
            if (j * i > 30) {
                break;
            }
            s = s + j;
        }
        i = i + 3;
        if (i > 20) {
            break;
        }
    }
    printInt(i);
    printInt(j);
    printInt(s);
}
)",
     3},
    {"switch_in_loop",
     R"(
int cells[4];
void OPEN()
{
    int i;
    int a = 0;
    int b = 0;
    int c = 0;
    float f = 0.0;
    for (i = 0; i < 40; i++) {
        switch (i % 5) {
        case 0:
            a = a + i;
            break;
        case 1:
        case 2:
            b = b + i * 2;
            break;
        case 3:
            c = c - 1;
        case 4:
            f = f + i * 0.5;
            break;
        }
        switch (f * 0.01) {
        case 1:
            c = c + 100;
            break;
        }
        b = b + 1;
        cells[i % 7] = a;
@stop@
    }
    printInt(a);
    printInt(b);
    printInt(c);
    printFloat(f);
}
)",
     1},
    // Switches the bytecode loop runner keeps: fall through (to the end too, every round),
    // negative cases, a value with float parts, a helper call between them, the loop's own break
    // after them; then ones it hands back to the line loop: a loop inside a case (with a break of
    // its own), more cases than its tables hold.
    {"switches_kept_and_handed_back",
     R"(
int cells[4];
int twice(int v)
{
    return v * 2;
}
void OPEN()
{
    int i;
    int j;
    int a = 0;
    int b = 0;
    float f = 0.5;
    for (i = 0; i < 36; i++) {
        twice(a);
        switch (i - 20) {
        case -1:
            b = b - 3;
            break;
        case -20:
            b = b + twice(b) % 7;
            break;
        case 0:
            f = f * 1.5;
        }
        switch (f + i * 0.25) {
        case 3:
            a = a + 100;
            break;
        }
        switch (i % 2) {
        case 0:
            f = f + 0.5;
        case 1:
            f = f * 0.75;
        }
        if (i == 33) {
            break;
        }
        switch (i % 3) {
        case 0:
            for (j = 0; j < 4; j++) {
                if (j == 2) {
                    break;
                }
                a = a + j;
            }
            break;
        case 1:
            a = a + 7;
        case 2:
            b = b + a % 5;
            break;
        }
        switch (i % 18) {
        case 0:
            b = b + 1;
            break;
        case 1:
            b = b + 4;
            break;
        case 2:
            b = b + 7;
            break;
        case 3:
            b = b + 10;
            break;
        case 4:
            b = b + 13;
            break;
        case 5:
            b = b + 16;
            break;
        case 6:
            b = b + 19;
            break;
        case 7:
            b = b + 22;
            break;
        case 8:
            b = b + 25;
            break;
        case 9:
            b = b + 28;
            break;
        case 10:
            b = b + 31;
            break;
        case 11:
            b = b + 34;
            break;
        case 12:
            b = b + 37;
            break;
        case 13:
            b = b + 40;
            break;
        case 14:
            b = b + 43;
            break;
        case 15:
            b = b + 46;
            break;
        case 16:
            b = b + 49;
            break;
        }
        b = b + 1;
        cells[i % 6] = b;
@stop@
    }
    printInt(a);
    printInt(b);
    printInt(i);
    printInt(j);
    printFloat(f);
}
)",
     0},
    {"calls_members_and_elements_in_loops",
     R"(
int cells[4];
struct pt
{
    int n;
    float y;
};
struct pt pts[6];
float weights[6];
int bump(int v)
{
    return v * 2 + 1;
}
float scaleOf(float y, int n)
{
    return y * 0.5 + n;
}
void update(int k)
{
    pts[k].y = pts[k].y + weights[k];
    pts[k].n = pts[k].n + 1;
}
int countBelow(int limit)
{
    int k;
    int n = 0;
    for (k = 0; k < 6; k++) {
        if (pts[k].n < limit) {
            n++;
        }
    }
    return n;
}
void OPEN()
{
    int i;
    int r;
    int below = 0;
    for (r = 0; r < 5; r++) {
        for (i = 0; i < 6; i++) {
            weights[i] = halfOf(i + r);
            update(i);
            pts[i].n = bump(pts[i].n) % 1000;
            weights[i] = scaleOf(pts[i].y, tenth(pts[i].n));
            cells[i] = pts[i].n;
@stop@
            below = below + countBelow(300);
        }
    }
    for (i = 0; i < 6; i++) {
        printInt(pts[i].n);
        printFloat(pts[i].y);
        printFloat(weights[i]);
    }
    printInt(below);
}
)",
     3},
    {"string_loop",
     R"(
int cells[4];
char tx[16];
void OPEN()
{
    int i;
    int r;
    int sum = 0;
    for (r = 0; r < 4; r++) {
        for (i = 0; i < 16; i++) {
            tx[i] = 65 + (i + r) % 26;
            sum = sum + tx[i] * (i + 1);
            cells[i] = sum;
@stop@
        }
    }
    printInt(sum);
    printInt(tx[3]);
}
)",
     2},
    {"sieve_and_recursive_calls",
     R"(
int cells[4];
int flags[200];
int fib(int n)
{
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
void OPEN()
{
    int i;
    int j;
    int count = 0;
    int s = 0;
    for (i = 0; i < 200; i++) {
        flags[i] = 1;
    }
    for (i = 2; i < 200; i++) {
        if (flags[i] == 1) {
            count++;
            j = i * i;
            while (j < 200) {
                flags[j] = 0;
                j = j + i;
                cells[j % 9] = i;
@stop@
            }
        }
    }
    printInt(count);
    for (i = 0; i < 12; i++) {
        s = s + fib(i);
    }
    printInt(s);
}
)",
     4},
    // Loops in called functions, run from an int and a float entry, with call statements of a
    // planned function in them.
    {"loops_in_called_functions",
     R"(
int cells[4];
float weights[8];
int hits;
void touch(int k, float w)
{
    weights[k] = weights[k] * 0.5 + w;
    hits = hits + 1;
}
float total(int n)
{
    int i;
    int r;
    float t = 0.0;
    for (r = 0; r < n; r++) {
        for (i = 0; i < 8; i++) {
            touch(i, r * 0.25);
            t = t + weights[i];
            cells[i] = hits;
@stop@
        }
    }
    return t;
}
int count(int n)
{
    int i;
    int c = 0;
    for (i = 0; i < n; i++) {
        touch(i % 8, 1.0);
        c = c + hits % 3;
    }
    return c;
}
void OPEN()
{
    printFloat(total(6));
    printInt(count(20));
    printInt(hits);
    printInt(total(2) + count(3));
}
)",
     3},
    // Search helpers returning from inside for loops, called per element: a return in the first
    // round, one from the inner of two nested loops, none at all, with the int and the float entry.
    {"search_helper_returns_in_for_loops",
     R"(
int cells[4];
int values[10];
int indexOf(int x)
{
    int i;
    for (i = 0; i < 10; i++) {
        if (values[i] == x) {
            return i;
        }
    }
    return -1;
}
int pairAt(int s)
{
    int i;
    int j;
    for (i = 0; i < 10; i++) {
        for (j = i + 1; j < 10; j++) {
@stop@
            if (values[i] + values[j] == s) {
                return i * 100 + j;
            }
        }
    }
    return -1;
}
void OPEN()
{
    int k;
    int total = 0;
    float f = 0.0;
    for (k = 0; k < 10; k++) {
        values[k] = (k * 7 + 3) % 11;
    }
    for (k = 0; k < 24; k++) {
        total = total * 5 % 100003 + indexOf(k) + pairAt(k);
        f = f + indexOf(k % 12) * 0.25 + pairAt(k + 1);
    }
    printInt(total);
    printFloat(f);
    printInt(indexOf(values[0]));
    printInt(indexOf(-4));
    printInt(pairAt(1000));
}
)",
     5},
    // Search helpers returning from inside while loops: a float value from a float-tested loop,
    // an int from a nested while, none at all, each called per element from a while loop.
    {"search_helper_returns_in_while_loops",
     R"(
int cells[4];
float heights[8];
float firstOver(float limit)
{
    int j = 0;
    while (j < 8) {
@stop@
        if (heights[j] > limit) {
            return heights[j] - limit * 0.5;
        }
        j++;
    }
    return -1.5;
}
int cellOf(float h)
{
    int a = 0;
    int b;
    while (a < 8) {
        b = a;
        while (b < 8) {
            if (heights[a] + heights[b] >= h) {
                return a * 8 + b;
            }
            b++;
        }
        a++;
    }
    return -1;
}
void OPEN()
{
    int k = 0;
    int n = 0;
    float f = 0.0;
    float x = 0.5;
    while (k < 8) {
        heights[k] = k * 0.75 + (k % 3) * 0.5;
        k++;
    }
    while (x < 12.0) {
        f = f + firstOver(x) + cellOf(x) * 0.125;
        n = n * 3 % 10007 + cellOf(x * 0.5) + firstOver(x * 0.5);
        x = x + 0.375;
    }
    printFloat(f);
    printInt(n);
    printFloat(firstOver(100.0));
    printInt(cellOf(0.0));
    printInt(cellOf(100.0));
}
)",
     5},
    {"remainder_and_quotient_by_constants",
     R"(
int cells[4];
int values[14];
int results[168];
int g = 1;
int bump()
{
    g = g * 3 + 1;
    return g % 1000;
}
int planned(int x)
{
    return x % -7 * 3 + x / 1000003 - x % 4;
}
void OPEN()
{
    int i;
    int v;
    int r;
    int q;
    int s = 0;
    values[0] = 0;
    values[1] = 1;
    values[2] = -1;
    values[3] = 2147483647;
    values[4] = -2147483647 - 1;
    values[5] = -2147483647;
    values[6] = 1000003;
    values[7] = -1000003;
    values[8] = 7;
    values[9] = -8;
    values[10] = 2147483646;
    values[11] = 123456789;
    values[12] = -65536;
    values[13] = 1073741824;
    for (i = 0; i < 14; i++) {
@stop@
        v = values[i];
        r = v % 1;
        q = v / 1;
        results[i * 12 + 0] = r * 7 + q;
        r = v % -1;
        q = v / -1;
        results[i * 12 + 1] = r * 7 + q;
        results[i * 12 + 2] = v % 0 + v / 0;
        r = v % 2;
        q = v / -2;
        results[i * 12 + 3] = r * 7 + q;
        r = v % 3;
        q = v / 3;
        results[i * 12 + 4] = r * 7 + q;
        r = v % -7;
        q = v / -7;
        results[i * 12 + 5] = r * 7 + q;
        r = v % 4;
        q = v / 4;
        results[i * 12 + 6] = r * 7 + q;
        r = v % 1000003;
        q = v / 1000003;
        results[i * 12 + 7] = r * 7 + q;
        r = v % 65536;
        q = v / -65536;
        results[i * 12 + 8] = r * 7 + q;
        r = v % 2147483647;
        q = v / 2147483647;
        results[i * 12 + 9] = r * 7 + q;
        r = v % -2147483647;
        q = v / -2147483647;
        results[i * 12 + 10] = r * 7 + q;
        r = v % 1073741824;
        q = v / 1073741825;
        results[i * 12 + 11] = r * 7 + q;
        s = (s + v % 641 * (v / 10)) % 1000003;
        g = g + bump() * 2;
        g = bump() % 100 + g;
        g = (g - 7) * bump() % 10007;
        g = g * 31 + planned(v);
        switch (v % 4) {
        case 0:
            s = s + 1;
            break;
        case -3:
            s = s + 20;
            break;
        case 3:
            s = s + 300;
            break;
        }
    }
    for (i = 0; i < 168; i++) {
        printInt(results[i]);
    }
    printInt(s);
    printInt(g);
}
)",
     1},
    // Each float comparison of two locals in a loop body, with NaN on either side: false but `!=`.
    {"float_tests_with_nan_in_loops",
     R"(
int cells[4];
int passed[7];
void OPEN()
{
    int i;
    int n;
    float z = 0.0;
    float a = 0.0;
    float b = 0.0;
    for (i = 0; i < 7; i++) {
        n = 0;
        a = i % 3;
        b = 1.0;
        if (i >= 3) {
            b = z / z;
        }
        if (i >= 5) {
            a = z / z;
        }
        if (i == 6) {
            b = 2.0;
        }
        if (a < b) {
            n = n + 1;
        }
        if (a <= b) {
            n = n + 10;
        }
        if (a > b) {
            n = n + 100;
        }
        if (a >= b) {
            n = n + 1000;
        }
        if (a == b) {
            n = n + 10000;
        }
        if (a != b) {
            n = n + 100000;
        }
        passed[i] = n;
@stop@
    }
    for (i = 0; i < 7; i++) {
        printInt(passed[i]);
    }
}
)",
     0},
    {"float_helpers_in_assignments",
     R"(
int cells[4];
float shared;
float blend(float x, int k)
{
    if (k > 2) {
        return x * 0.5 + 1.0;
    }
    if (k == 1) {
        cells[k + 4] = k;
    }
    return x * 0.25 - 0.5;
}
float touch(float x)
{
    shared = shared + x;
    return shared * 0.5;
}
int whole(int n)
{
    return n * 3 - 1;
}
int part(float x, int k)
{
    return x * 3.0 + k;
}
void OPEN()
{
    float s = 0.0;
    float u = 1.0;
    float w = 0.0;
    float x = 0.125;
    float y = 0.9;
    float p = 0.0;
    float q = 0.0;
    int i;
    for (i = 0; i < 300; i++) {
        s = s + blend(0.001, i % 5);
        u = u - blend(x, i / 7 % 4);
        w = blend(x, (i + 1) * 3 % 4);
        s += blend(0.5, i % 3);
        u -= whole(i % 9);
        shared = shared + touch(0.25);
        w = w + blend(i, 3);
        p += part(y, i % 3);
        q = part(y, 1);
@stop@
    }
    printFloat(s);
    printFloat(u);
    printFloat(w);
    printFloat(shared);
    printFloat(p);
    printFloat(q);
}
)",
     1},
    // Int locals take an int function's value in wrapping int arithmetic (a passes 2^31), a float
    // function's value truncated: `b = b + f(..)` in single precision (b is above 2^24, so its odd
    // unit is lost), `d += f(..)` in exact int arithmetic. A float local's `w = w + part(..)` takes
    // the int function's int value, as the tree does.
    {"int_helpers_in_assignments",
     R"(
int cells[4];
int counter;
int tally(int n, int k)
{
    if (k == 2) {
        cells[k + 4] = n;
    }
    counter = counter + 1;
    return n * 7 + k;
}
float share(float x, int k)
{
    if (k > 1) {
        return x * 0.5 + 0.25;
    }
    return x - 0.75;
}
int part(float x, int k)
{
    return x * 3.0 + k;
}
void OPEN()
{
    int a = 2147483000;
    int b = 16777217;
    int c = 0;
    int d = 16777217;
    int e = 5;
    int m = 0;
    int n = -3;
    int r = 0;
    float w = 0.5;
    float q = 0.25;
    float y = 0.9;
    float h = 0.5;
    int i;
    for (i = 0; i < 300; i++) {
        a = a + tally(i, i % 3);
        c = c - tally(i % 11, 1);
        e += tally(i % 5, 0);
        e -= tally(1, i % 4);
        m = tally(i, 3);
        b = b + share(h, i % 3);
        d += share(h, i % 3);
        d -= share(y, 2);
        n = n - share(y, i % 2);
        r = share(i, 2);
        e += part(y, i % 3);
        w = w + part(y, i % 3);
        q = q - part(y, 1);
@stop@
    }
    printInt(a);
    printInt(b);
    printInt(c);
    printInt(d);
    printInt(e);
    printInt(m);
    printInt(n);
    printInt(r);
    printInt(counter);
    printFloat(w);
    printFloat(q);
}
)",
     1},
    // A helper's argument that calls the helper again: its parameters are stored only once every
    // argument has been read, or the inner call's values would stand in for the first argument's.
    {"helper_argument_calls_the_helper",
     R"(
int cells[4];
float blend(float x, int k)
{
    if (k > 2) {
        return x * 0.5 + 1.0;
    }
    return x - k;
}
int again(int k)
{
    blend(8.0, 1);
    return k + 1;
}
void OPEN()
{
    float s = 0.0;
    float x = 0.25;
    int i;
    for (i = 0; i < 300; i++) {
        s = s + blend(x, again(i % 5));
@stop@
    }
    printFloat(s);
}
)",
     1},
    // Int helpers called inside larger int trees: the operand on a call's left is read before the
    // call, the ones on its right after it, so a helper that changes a global (or divides by a zero
    // it returns) gives the tree tier's values; one call may stand at any side of + - * / %.
    {"int_helpers_inside_int_trees",
     R"(
int cells[4];
int g;
int bump(int k)
{
    g = g + k;
    if (g > 50) {
        g = g - 50;
    } else {
        g = g + 1;
    }
    return g % 5;
}
void OPEN()
{
    int i;
    int d = 0;
    int e = 7;
    int q = 1;
    g = 3;
    for (i = 0; i < 400; i++) {
        d = (g + bump(i % 7)) * g % 1009;
        e = (e * 3 + bump(i % 3) - g) % 10007;
        q = 1000 / bump(i % 4) + q % 97 - (i / (bump(2) + 1));
@stop@
    }
    printInt(d);
    printInt(e);
    printInt(q);
    printInt(g);
}
)",
     1},
};

void PrintTo(const LoopCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string loopProgramWith(const char* program, const char* text)
{
    std::string s = program;
    const size_t at = s.find("@stop@\n");
    if (at != std::string::npos) {
        s.replace(at, 7, text);
    }
    return s + "int ticks;\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
}

class LoopShapes : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopShapes, EveryTierGivesTheTreeTiersResultsAndErrorLines)
{
    const LoopCase& c = GetParam();
    // The marked line gets a write outside the cells on the first line of a run of code lines.
    const std::string program =
        loopProgramWith(c.program, "if (ticks < 0) {\nticks = 0;\n}\ncells[4 + ticks % 2] = ticks;\nticks = ticks + 1;\n");
    const std::vector<TierEntry>& tiers = scriptTiers();
    const TierRun reference = runProgramInTier(program, tiers[0]);
    ASSERT_TRUE(reference.errors.empty()) << reference.errors[0];
    ASSERT_FALSE(reference.output.empty());
    ASSERT_FALSE(reference.errorReports.empty()) << "every program writes outside its cells";
    for (size_t t = 1; t < tiers.size(); ++t) {
        if (!tierLinked(tiers[t])) {
            continue;
        }
        const TierRun run = runProgramInTier(program, tiers[t]);
        ASSERT_TRUE(run.errors.empty()) << tiers[t].name << ": " << run.errors[0];
        EXPECT_EQ(run.output, reference.output) << tiers[t].name;
        EXPECT_EQ(run.runtimeError, reference.runtimeError) << tiers[t].name;
        EXPECT_EQ(run.errorReports, reference.errorReports) << tiers[t].name;
        if (tiers[t].tier == SCRIPT_TIER_MACHINE) {
            // Loops run as generated code where the build makes loop code (x64).
            EXPECT_GE(run.machineCodeLoops, JIT_PLAN_MACHINE_CODE ? c.loops : 0) << "the loops run as generated code";
            EXPECT_TRUE(JIT_PLAN_MACHINE_CODE || run.machineCodeLoops == 0);
        }
    }
}

// A stop asked for in the innermost loop's fifth round ends the run before the next line in every
// tier: nothing after it is printed and no later write is reported.
TEST_P(LoopShapes, AStopInsideTheInnermostLoopEndsTheRunThere)
{
    const LoopCase& c = GetParam();
    const std::string program =
        loopProgramWith(c.program, "ticks = ticks + 1;\nif (ticks == 5) {\nstopRuns(0);\n}\nprintInt(ticks);\n");
    const std::vector<TierEntry>& tiers = scriptTiers();
    const TierRun reference = runProgramInTier(program, tiers[0]);
    ASSERT_TRUE(reference.errors.empty()) << reference.errors[0];
    ASSERT_GE(reference.output.size(), 2u);
    EXPECT_EQ(reference.output.substr(reference.output.size() - 2), "4\n") << "nothing is printed after the stop";
    for (size_t t = 1; t < tiers.size(); ++t) {
        if (!tierLinked(tiers[t])) {
            continue;
        }
        const TierRun run = runProgramInTier(program, tiers[t]);
        ASSERT_TRUE(run.errors.empty()) << tiers[t].name << ": " << run.errors[0];
        EXPECT_EQ(run.output, reference.output) << tiers[t].name;
        EXPECT_EQ(run.errorReports, reference.errorReports) << tiers[t].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoopShapes, ::testing::ValuesIn(LOOP_CASES),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// A stop asked for in a mixed loop's body (a switch, helper assignments, code lines), inside a
// helper the line before calls, ends the run before the next line in every tier: that line would
// write outside the cells in the stop's round only, itself or in the helper it calls.
// Runs `program` in every linked tier and expects each to give the tree tier's output and error
// reports; returns the tree tier's run.
TierRun expectTiersRunAsTheTreeTier(const std::string& program, const std::string& label)
{
    const std::vector<TierEntry>& tiers = scriptTiers();
    const TierRun reference = runProgramInTier(program, tiers[0]);
    EXPECT_TRUE(reference.errors.empty()) << (reference.errors.empty() ? "" : reference.errors[0]);
    for (size_t t = 1; t < tiers.size(); ++t) {
        if (!tierLinked(tiers[t])) {
            continue;
        }
        const TierRun run = runProgramInTier(program, tiers[t]);
        EXPECT_TRUE(run.errors.empty()) << tiers[t].name << ": " << (run.errors.empty() ? "" : run.errors[0]);
        EXPECT_EQ(run.output, reference.output) << tiers[t].name << ", " << label;
        EXPECT_EQ(run.errorReports, reference.errorReports) << tiers[t].name << ", " << label;
    }
    return reference;
}

TEST(LoopStops, AStopInAMixedLoopEndsTheRunBeforeTheNextLine)
{
    const char* const after[] = {
        "cells[3 + ticks / 5] = ticks;",  // a code line
        "w = w + mark(ticks);",           // a planned helper assignment
        "w = mark(ticks);",
        "unmark(ticks);",                 // a call statement
    };
    for (const char* line : after) {
        const std::string program = std::string(R"(
int cells[4];
int ticks;
float part(int k, int v)
{
    return k * 0.5 + v;
}
float mark(int t)
{
    cells[3 + t / 5] = t;
    return t * 0.5;
}
void unmark(int t)
{
    cells[3 + t / 5] = 0;
}
int stopAt(int t)
{
    if (t == 5) {
        stopRuns(0);
    }
    return t;
}
void OPEN()
{
    int i;
    int k;
    float w = 0.0;
    for (i = 0; i < 20; i++) {
        switch (i % 3) {
        case 0:
            w = w + part(i, 1);
            break;
        case 1:
            w = w - 1.0;
            break;
        }
        ticks = ticks + 1;
        k = stopAt(ticks);
        )") + line + R"(
        printInt(ticks);
        printFloat(w);
    }
}
void LOOP()
{
}
void CLOSE()
{
}
)";
        const TierRun reference = expectTiersRunAsTheTreeTier(program, line);
        EXPECT_EQ(reference.errorReports, "") << line;
        ASSERT_GE(reference.output.size(), 2u);
    }
}

// A chain of calls from loop steps (a planned helper assignment, a call statement) that runs into
// the nesting bound: the calls past it return nothing, every run marks its caller running again
// when it ends (the error report names the function of the line), and the output is the tree
// tier's.
TEST(LoopCalls, AChainOfCallsFromLoopStepsMeetsTheNestingBound)
{
    const TierRun reference = expectTiersRunAsTheTreeTier(R"(
int cells[2];
int depth;
int most;
int leaves;
float last;
float leaf(int d)
{
    leaves = leaves + 1;
    return d * 0.25;
}
void touch(int d)
{
    leaves = leaves + 1000;
}
void up(int n)
{
    int i;
    depth = depth + 1;
    if (depth > most) {
        most = depth;
    }
    for (i = 0; i < 2; i++) {
        if (i == 0) {
            down(n + 1);
        }
        last = leaf(depth);
        if (depth >= 396) {
            cells[depth] = n;
        }
    }
    depth = depth - 1;
}
void down(int n)
{
    int i;
    depth = depth + 1;
    for (i = 0; i < 1; i++) {
        up(n + 1);
        touch(depth);
        if (depth >= 396) {
            cells[depth] = n;
        }
    }
    depth = depth - 1;
}
void OPEN()
{
    int i;
    for (i = 0; i < 2; i++) {
        down(0);
        printInt(depth);
        printInt(most);
        printInt(leaves);
        printFloat(last);
    }
}
void LOOP()
{
}
void CLOSE()
{
}
)", "the nesting bound");
    // Each error line once, named by its own function: the helpers it called have ended.
    EXPECT_EQ(reference.errorReports.find("leaf"), std::string::npos) << reference.errorReports;
    EXPECT_EQ(reference.errorReports.find("touch"), std::string::npos) << reference.errorReports;
    EXPECT_NE(reference.errorReports.find("function up"), std::string::npos) << reference.errorReports;
    EXPECT_NE(reference.errorReports.find("function down"), std::string::npos) << reference.errorReports;
}

}  // namespace

// Two functions with loops that call each other: a deeper run of `up` sets again the locals the
// outer run of `up` shares with it, and changes the globals. A planned assignment of the tree form
// (`v = v + f(..)`) reads its target before the call, the compound form after it, in every tier as
// in the tree tier; the cases take each kind of target and call.
TEST(LoopCalls, MutuallyRecursiveLoopsReadTheTargetAsTheTreeTierDoes)
{
    struct Case {
        const char* downType;
        const char* upLine;
        const char* downLine;
    };
    const Case cases[] = {
        {"float", "w = w + down(n + 1);", "last = up(n + 1);"},
        {"int", "w = w - down(n + 1);", "last = up(n + 1);"},
        {"int", "k = k + down(n + 1);", "last = up(n + 1);"},
        {"float", "k = k - down(n + 1);", "last = up(n + 1);"},
        {"float", "w += down(n + 1);", "last = up(n + 1);"},
        {"int", "k -= down(n + 1);", "last = up(n + 1);"},
        {"float", "w = w + down(n + 1);", "total = total + up(n + 1);"},
    };
    for (const Case& c : cases) {
        const std::string program = std::string(R"(
int depth;
float last;
float total;
float leaf(int d)
{
    return d * 0.25;
}
float up(int n)
{
    int i;
    int k = 3;
    float w = 0.5;
    depth = depth + 1;
    total = total + 1.0;
    for (i = 0; i < 2; i++) {
        if (i == 0) {
            if (depth < 6) {
                )") + c.upLine + R"(
            }
        }
        w = w + leaf(depth);
        k = k + depth;
    }
    depth = depth - 1;
    return w + k;
}
)" + c.downType + R"( down(int n)
{
    int i;
    depth = depth + 1;
    for (i = 0; i < 1; i++) {
        )" + c.downLine + R"(
    }
    depth = depth - 1;
    return n;
}
void OPEN()
{
    down(0);
    printFloat(last);
    printFloat(total);
}
void LOOP()
{
}
void CLOSE()
{
}
)";
        const TierRun reference = expectTiersRunAsTheTreeTier(program, c.upLine);
        EXPECT_EQ(reference.errorReports, "") << c.upLine;
    }
}
