// The loop shapes scripts are made of, each in every run tier and as the same work in Lua 5.4
// (`lua5.4` processes, skipped when it is not installed) and, for information, under LuaJIT
// (`luajit`, installed by tools/setup/install-bench-deps.sh only). Both sides are timed in processor
// time, which a machine shared under load moves far less than wall time, and leave start-up out: a
// tier's time is its run of the compiled program, Lua's the process's time less that of an empty
// program measured in the same run. Beside the written programs, a family of loop nests generated
// from a small grammar (nested_shapes.h) and a family of dispatch loops (dispatch_shapes.h) are timed
// the same way. Each is run SAMPLES times and a ratio is of the two sides' median samples.
// Printed at the end per program: machine / lua, bytecode / lua, machine / bytecode,
// tree / machine and machine / luajit; for each generated family also the median and the worst
// (with its program) of machine / lua, bytecode / lua and machine / bytecode. Lua's arrays start at 1, so its
// loops over them count from 1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "lua_process.h"
#include "dispatch_shapes.h"
#include "nested_shapes.h"
#include "tier_program.h"

namespace {

using tier_bench::TierProgram;
using tier_bench::TIERS;
using tier_bench::Tier;

// One workload in both languages. The pointers are not owned: for the written programs they are
// string literals, for the generated ones they point into the texts that main keeps, which must
// outlive the benchmark run.
struct Program {
    const char* name;
    const char* script;
    const char* lua;
};

// The two texts of an entry must do the same work, or the ratio compares different programs, so an
// edit to one side has to be carried to the other. In while_float, for example, both sides step x
// by 0.5 up to 1000000, which is 2000000 passes. Where the Lua loop counts from 1 the value is
// shifted back: break_search fills data[i] from (i - 1) * 7919 and adds j - 1 to found. Scripts
// print whole numbers through printInt, so a twin with a float result prints it through
// math.floor. The name becomes part of the benchmark's name and must be unique.
const Program PROGRAMS[] = {
    {"for2_float", R"(
float acc;
void OPEN()
{
    int i;
    int j;
    float x = 0.0;
    float y = 0.0;
    for (i = 0; i < 2000; i++) {
        for (j = 0; j < 2000; j++) {
            x = x * 0.999 + j * 0.001;
            y = y + x * 0.5;
        }
    }
    acc = y * 0.001;
    printInt(acc);
}
)",
     R"(
local x, y = 0.0, 0.0
for i = 0, 1999 do
    for j = 0, 1999 do
        x = x * 0.999 + j * 0.001
        y = y + x * 0.5
    end
end
print(math.floor(y * 0.001))
)"},
    {"for2_int", R"(
void OPEN()
{
    int i;
    int j;
    int s = 0;
    for (i = 0; i < 2000; i++) {
        for (j = 0; j < 2000; j++) {
            s = (s + i * j) % 1000003;
        }
    }
    printInt(s);
}
)",
     R"(
local s = 0
for i = 0, 1999 do
    for j = 0, 1999 do
        s = (s + i * j) % 1000003
    end
end
print(s)
)"},
    {"for3_mixed", R"(
void OPEN()
{
    int i;
    int j;
    int k;
    int s = 0;
    float f = 0.0;
    for (i = 0; i < 40; i++) {
        for (j = 0; j < 200; j++) {
            for (k = 0; k < 250; k++) {
                s = (s + i + j * k) % 65536;
                f = f * 0.5 + k * 0.25;
            }
        }
    }
    printInt(s + f);
}
)",
     R"(
local s, f = 0, 0.0
for i = 0, 39 do
    for j = 0, 199 do
        for k = 0, 249 do
            s = (s + i + j * k) % 65536
            f = f * 0.5 + k * 0.25
        end
    end
end
print(math.floor(s + f))
)"},
    {"while_float", R"(
void OPEN()
{
    float x = 0.0;
    float y = 0.0;
    int n = 0;
    while (x < 1000000.0) {
        x = x + 0.5;
        y = y * 0.5 + x * 0.25;
        n++;
    }
    printInt(n + y * 0.000001);
}
)",
     R"(
local x, y, n = 0.0, 0.0, 0
while x < 1000000.0 do
    x = x + 0.5
    y = y * 0.5 + x * 0.25
    n = n + 1
end
print(math.floor(n + y * 0.000001))
)"},
    {"break_search", R"(
int data[1000];
void OPEN()
{
    int i;
    int j;
    int r;
    int found = 0;
    for (i = 0; i < 1000; i++) {
        data[i] = (i * 7919) % 1000;
    }
    for (r = 0; r < 4000; r++) {
        for (j = 0; j < 1000; j++) {
            if (data[j] == r % 1000) {
                found = found + j;
                break;
            }
        }
    }
    printInt(found);
}
)",
     R"(
local data = {}
for i = 1, 1000 do data[i] = ((i - 1) * 7919) % 1000 end
local found = 0
for r = 0, 3999 do
    for j = 1, 1000 do
        if data[j] == r % 1000 then
            found = found + j - 1
            break
        end
    end
end
print(found)
)"},
    {"switch_loop", R"(
void OPEN()
{
    int i;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    for (i = 0; i < 1000000; i++) {
        switch (i % 4) {
        case 0:
            a = a + 1;
            break;
        case 1:
            b = b + i % 7;
            break;
        case 2:
            c = c + 2;
            break;
        case 3:
            d = d + 3;
            break;
        }
    }
    printInt(a + b + c + d);
}
)",
     R"(
local a, b, c, d = 0, 0, 0, 0
for i = 0, 999999 do
    local v = i % 4
    if v == 0 then a = a + 1
    elseif v == 1 then b = b + i % 7
    elseif v == 2 then c = c + 2
    elseif v == 3 then d = d + 3 end
end
print(a + b + c + d)
)"},
    {"array_sweep", R"(
float a[10000];
float b[10000];
void OPEN()
{
    int i;
    int r;
    float s = 0.0;
    for (i = 0; i < 10000; i++) {
        a[i] = i * 0.001;
        b[i] = 1.0 - i * 0.0001;
    }
    for (r = 0; r < 300; r++) {
        for (i = 0; i < 10000; i++) {
            a[i] = a[i] * 0.5 + b[i];
        }
    }
    for (i = 0; i < 10000; i++) {
        s = s + a[i];
    }
    printInt(s);
}
)",
     R"(
local a, b = {}, {}
for i = 1, 10000 do
    a[i] = (i - 1) * 0.001
    b[i] = 1.0 - (i - 1) * 0.0001
end
for r = 1, 300 do
    for i = 1, 10000 do
        a[i] = a[i] * 0.5 + b[i]
    end
end
local s = 0.0
for i = 1, 10000 do s = s + a[i] end
print(math.floor(s))
)"},
    {"struct_sweep", R"(
struct particle
{
    float x;
    float v;
};
struct particle ps[2000];
void OPEN()
{
    int i;
    int f;
    float s = 0.0;
    for (i = 0; i < 2000; i++) {
        ps[i].x = i * 0.5;
        ps[i].v = 1.0 - i * 0.001;
    }
    for (f = 0; f < 1000; f++) {
        for (i = 0; i < 2000; i++) {
            ps[i].x = ps[i].x + ps[i].v * 0.016;
            ps[i].v = ps[i].v * 0.999;
        }
    }
    for (i = 0; i < 2000; i++) {
        s = s + ps[i].x;
    }
    printInt(s);
}
)",
     R"(
local ps = {}
for i = 1, 2000 do ps[i] = {x = (i - 1) * 0.5, v = 1.0 - (i - 1) * 0.001} end
for f = 1, 1000 do
    for i = 1, 2000 do
        local p = ps[i]
        p.x = p.x + p.v * 0.016
        p.v = p.v * 0.999
    end
end
local s = 0.0
for i = 1, 2000 do s = s + ps[i].x end
print(math.floor(s))
)"},
    {"helper_per_element", R"(
float xs[1000];
float vs[1000];
void step(int k, float dt)
{
    xs[k] = xs[k] + vs[k] * dt;
    vs[k] = vs[k] * 0.99 + 0.01;
}
void OPEN()
{
    int i;
    int f;
    float s = 0.0;
    for (i = 0; i < 1000; i++) {
        xs[i] = 0.0;
        vs[i] = 0.0;
    }
    for (f = 0; f < 500; f++) {
        for (i = 0; i < 1000; i++) {
            step(i, 0.016);
        }
    }
    for (i = 0; i < 1000; i++) {
        s = s + xs[i];
    }
    printInt(s);
}
)",
     R"(
local xs, vs = {}, {}
for i = 1, 1000 do xs[i] = 0.0; vs[i] = 0.0 end
local function step(k, dt)
    xs[k] = xs[k] + vs[k] * dt
    vs[k] = vs[k] * 0.99 + 0.01
end
for f = 1, 500 do
    for i = 1, 1000 do step(i, 0.016) end
end
local s = 0.0
for i = 1, 1000 do s = s + xs[i] end
print(math.floor(s))
)"},
    {"helper_search", R"(
int keys[64];
int wanted[100];
int found[100];
int find(int key)
{
    int i;
    for (i = 0; i < 64; i++) {
        if (keys[i] == key) {
            return i;
        }
    }
    return -1;
}
void OPEN()
{
    int i;
    int f;
    int s = 0;
    for (i = 0; i < 64; i++) {
        keys[i] = (i * 37 + 11) % 101;
    }
    for (i = 0; i < 100; i++) {
        wanted[i] = (i * 7 + 3) % 101;
    }
    for (f = 0; f < 400; f++) {
        for (i = 0; i < 100; i++) {
            found[i] = find(wanted[i]);
        }
    }
    for (i = 0; i < 100; i++) {
        s = s + found[i];
    }
    printInt(s);
}
)",
     R"(
local keys, wanted, found = {}, {}, {}
for i = 0, 63 do keys[i + 1] = (i * 37 + 11) % 101 end
for i = 0, 99 do wanted[i + 1] = (i * 7 + 3) % 101 end
local function find(key)
    for i = 1, 64 do
        if keys[i] == key then return i - 1 end
    end
    return -1
end
for f = 1, 400 do
    for i = 1, 100 do found[i] = find(wanted[i]) end
end
local s = 0
for i = 1, 100 do s = s + found[i] end
print(s)
)"},
    {"string_loop", R"(
char tx[64];
void OPEN()
{
    int i;
    int r;
    int sum = 0;
    for (r = 0; r < 20000; r++) {
        for (i = 0; i < 64; i++) {
            tx[i] = 65 + (i + r) % 26;
        }
        for (i = 0; i < 64; i++) {
            sum = (sum + tx[i] * (i + 1)) % 1000003;
        }
    }
    printInt(sum);
}
)",
     R"(
local tx = {}
local sum = 0
for r = 0, 19999 do
    for i = 1, 64 do tx[i] = 65 + (i - 1 + r) % 26 end
    for i = 1, 64 do sum = (sum + tx[i] * i) % 1000003 end
end
print(sum)
)"},
    {"sieve", R"(
int flags[200000];
void OPEN()
{
    int i;
    int j;
    int k;
    int n = 200000;
    int count = 0;
    for (k = 0; k < 10; k++) {
        count = 0;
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
    }
    printInt(count);
}
)",
     R"(
local flags = {}
local n = 200000
local count = 0
for k = 1, 10 do
    count = 0
    for i = 1, n - 1 do flags[i] = 1 end
    for i = 2, n - 1 do
        if flags[i] == 1 then
            count = count + 1
            local j = i + i
            while j < n do
                flags[j] = 0
                j = j + i
            end
        end
    end
end
print(count)
)"},
    {"recursive_fib", R"(
int fib(int n)
{
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
void OPEN()
{
    printInt(fib(27));
}
)",
     R"(
local function fib(n)
    if n < 2 then return n end
    return fib(n - 1) + fib(n - 2)
end
print(fib(27))
)"},
    // A float-tested while loop whose body holds a helper call inside an if, a switch of four
    // cases ending in breaks and a break after them.
    {"while_mixed", R"(
float blend(float x, int k)
{
    if (k > 2) {
        return x * 0.5 + 1.0;
    }
    return x * 0.25 - 0.5;
}
void OPEN()
{
    float t = 0.0;
    float s = 0.0;
    int i = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    while (t < 400000.0) {
        t = t + 1.0;
        i++;
        if (i % 7 != 0) {
            s = s + blend(0.001, i % 5);
        }
        switch (i % 4) {
        case 0:
            a = a + 1;
            break;
        case 1:
            b = b + 2;
            break;
        case 2:
            c = c + 3;
            break;
        case 3:
            d = d + 4;
            break;
        }
        if (s > 1000000000.0) break;
    }
    printInt(a + b + c + d + s);
}
)",
     R"(
local function blend(x, k)
    if k > 2 then return x * 0.5 + 1.0 end
    return x * 0.25 - 0.5
end
local t, s, i = 0.0, 0.0, 0
local a, b, c, d = 0, 0, 0, 0
while t < 400000.0 do
    t = t + 1.0
    i = i + 1
    if i % 7 ~= 0 then
        s = s + blend(0.001, i % 5)
    end
    local v = i % 4
    if v == 0 then a = a + 1
    elseif v == 1 then b = b + 2
    elseif v == 2 then c = c + 3
    elseif v == 3 then d = d + 4 end
    if s > 1000000000.0 then break end
end
print(math.floor(a + b + c + d + s))
)"},
    {"float_nest", R"(
void OPEN()
{
    int i;
    int j;
    float x = 0.0;
    float y = 0.0;
    float z = 1.0;
    for (i = 0; i < 20000; i++) {
        for (j = 0; j < 1000; j++) {
            x = x * 0.999 + j * 0.001;
            y = y * 0.5 + x * z;
            z = z * 0.9999 + 0.0001;
        }
    }
    printInt(y * 0.001 + z);
}
)",
     R"(
local x, y, z = 0.0, 0.0, 1.0
for i = 0, 19999 do
    for j = 0, 999 do
        x = x * 0.999 + j * 0.001
        y = y * 0.5 + x * z
        z = z * 0.9999 + 0.0001
    end
end
print(math.floor(y * 0.001 + z))
)"},
    {"particle_sweep", R"(
float px[1000];
float py[1000];
float vx[1000];
float vy[1000];
void OPEN()
{
    int i;
    int f;
    int k;
    float s = 0.0;
    for (i = 0; i < 1000; i++) {
        px[i] = i * 0.01;
        py[i] = 10.0 + i * 0.001;
        vx[i] = 1.0 - i * 0.002;
        vy[i] = 0.0;
    }
    for (f = 0; f < 300; f++) {
        for (i = 0; i < 1000; i++) {
            for (k = 0; k < 4; k++) {
                vy[i] = vy[i] - 0.0025;
                px[i] = px[i] + vx[i] * 0.004;
                py[i] = py[i] + vy[i] * 0.004;
            }
            if (py[i] < 0.0) {
                py[i] = 0.0 - py[i];
                vy[i] = 0.0 - vy[i] * 0.9;
            }
        }
    }
    for (i = 0; i < 1000; i++) {
        s = s + px[i] + py[i];
    }
    printInt(s);
}
)",
     R"(
local px, py, vx, vy = {}, {}, {}, {}
for i = 1, 1000 do
    px[i] = (i - 1) * 0.01
    py[i] = 10.0 + (i - 1) * 0.001
    vx[i] = 1.0 - (i - 1) * 0.002
    vy[i] = 0.0
end
for f = 1, 300 do
    for i = 1, 1000 do
        for k = 1, 4 do
            vy[i] = vy[i] - 0.0025
            px[i] = px[i] + vx[i] * 0.004
            py[i] = py[i] + vy[i] * 0.004
        end
        if py[i] < 0.0 then
            py[i] = 0.0 - py[i]
            vy[i] = 0.0 - vy[i] * 0.9
        end
    end
end
local s = 0.0
for i = 1, 1000 do s = s + px[i] + py[i] end
print(math.floor(s))
)"},
    // A while loop whose body calls a float helper that branches, keeps counters in range with %,
    // dispatches through a four-way switch with breaks and ends on a conditional break.
    {"while_dispatch", R"(
float wrap(float x, int k)
{
    if (k > 2) {
        return x * 0.5 + 1.0;
    }
    return x + 0.25;
}
void OPEN()
{
    int n = 0;
    int s = 1;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    float f = 0.0;
    float g = 0.0;
    while (n < 100000000) {
        n++;
        g = g + wrap(f, s % 5);
        if (g > 1000.0) {
            g = g - 1000.0;
        }
        f = f + 0.5;
        if (f > 500.0) {
            f = f - 500.0;
        }
        s = (s * 3 + n % 13 + 1) % 10007;
        a = (a + s % 7) % 1000;
        switch (s % 4) {
        case 0:
            b = b + 1;
            break;
        case 1:
            c = (c + s % 5) % 1000;
            break;
        case 2:
            d = d + 3;
            break;
        case 3:
            b = b + c % 3;
            break;
        }
        if (n >= 1500000) {
            break;
        }
    }
    printInt(n);
    printInt(s);
    printInt(a);
    printInt(b);
    printInt(c);
    printInt(d);
    printInt(f * 8.0);
    printInt(g * 8.0);
}
)",
     R"(
local function wrap(x, k)
    if k > 2 then return x * 0.5 + 1.0 end
    return x + 0.25
end
local n, s, a, b, c, d = 0, 1, 0, 0, 0, 0
local f, g = 0.0, 0.0
while n < 100000000 do
    n = n + 1
    g = g + wrap(f, s % 5)
    if g > 1000.0 then g = g - 1000.0 end
    f = f + 0.5
    if f > 500.0 then f = f - 500.0 end
    s = (s * 3 + n % 13 + 1) % 10007
    a = (a + s % 7) % 1000
    local v = s % 4
    if v == 0 then b = b + 1
    elseif v == 1 then c = (c + s % 5) % 1000
    elseif v == 2 then d = d + 3
    elseif v == 3 then b = b + c % 3 end
    if n >= 1500000 then break end
end
print(n) print(s) print(a) print(b) print(c) print(d) print(math.floor(f * 8.0)) print(math.floor(g * 8.0))
)"},
    // Nested for loops with an if / else-if chain whose else holds a helper call and a switch, and a
    // conditional break of the inner loop.
    {"for_chain_dispatch", R"(
float wrap(float x, int k)
{
    if (k > 2) {
        return x * 0.5 + 1.0;
    }
    return x + 0.25;
}
void OPEN()
{
    int i;
    int j;
    int s = 1;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    float f = 0.0;
    float g = 0.0;
    for (i = 0; i < 2400; i++) {
        for (j = 0; j < 1000; j++) {
            if (s % 3 == 0) {
                a = (a + j % 7) % 1000;
            } else if (s % 3 == 1) {
                b = b + 1;
            } else {
                g = g + wrap(f, j % 5);
                if (g > 1000.0) {
                    g = g - 1000.0;
                }
                switch (j % 4) {
                case 0:
                    c = (c + 1) % 1000;
                    break;
                case 1:
                    d = d + 2;
                    break;
                case 2:
                    f = f + 0.5;
                    break;
                case 3:
                    c = (c + s % 5) % 1000;
                    break;
                }
                if (f > 500.0) {
                    f = f - 500.0;
                }
            }
            s = (s + i * 3 + j) % 10007;
            if (s % 9973 == 17) {
                break;
            }
        }
    }
    printInt(s);
    printInt(a);
    printInt(b);
    printInt(c);
    printInt(d);
    printInt(f * 8.0);
    printInt(g * 8.0);
}
)",
     R"(
local function wrap(x, k)
    if k > 2 then return x * 0.5 + 1.0 end
    return x + 0.25
end
local s, a, b, c, d = 1, 0, 0, 0, 0
local f, g = 0.0, 0.0
for i = 0, 2399 do
    for j = 0, 999 do
        if s % 3 == 0 then
            a = (a + j % 7) % 1000
        elseif s % 3 == 1 then
            b = b + 1
        else
            g = g + wrap(f, j % 5)
            if g > 1000.0 then g = g - 1000.0 end
            local v = j % 4
            if v == 0 then c = (c + 1) % 1000
            elseif v == 1 then d = d + 2
            elseif v == 2 then f = f + 0.5
            elseif v == 3 then c = (c + s % 5) % 1000 end
            if f > 500.0 then f = f - 500.0 end
        end
        s = (s + i * 3 + j) % 10007
        if s % 9973 == 17 then break end
    end
end
print(s) print(a) print(b) print(c) print(d) print(math.floor(f * 8.0)) print(math.floor(g * 8.0))
)"},
};

// The generated families' outermost loops run this many times more rounds than in the tests.
constexpr int32_t NESTED_SHAPE_SCALE = 4000;
// Goes into the generator call that yields both the script and its Lua twin, so raising it
// lengthens both sides alike.
constexpr int32_t DISPATCH_SHAPE_SCALE = 500;

// Every sample's time by benchmark name. A ratio is taken of the two sides' medians: a sample slowed
// by the machine's load then moves neither side, as it moves a mean of three.
std::map<std::string, std::vector<double>> samples;
// Used as the fixed iteration count of every benchmark here, so one pass of a timing loop is one
// sample. Samples are appended by name, so running with three repetitions leaves 15 of them for
// the median. An odd count makes the median a real sample.
constexpr int SAMPLES = 5;

// The median sample of a benchmark, or negative when it took none.
double medianSample(const std::string& name)
{
    // Looked up with find, because operator[] would add an empty entry for a benchmark that never
    // ran.
    const auto found = samples.find(name);
    if (found == samples.end() || found->second.empty()) {
        return -1.0;
    }
    // A copy is sorted, so the stored samples stay in the order they were taken. Samples of 12,
    // 10, 30, 11 and 13 ms sort to 10, 11, 12, 13, 30 and give 12, where their mean of 15.2 is
    // pulled up by the one slow run.
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // An odd count takes the middle element, index 2 of 5. An even count takes the mean of the two
    // in the middle: 10, 11, 13 and 30 give (11 + 13) / 2 = 12. The empty case has returned above,
    // so n / 2 - 1 cannot wrap round.
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

// Median of `measured` over median of `reference`; negative when either did not run.
double medianRatio(const std::string& measured, const std::string& reference)
{
    const double m = medianSample(measured);
    const double r = medianSample(reference);
    // A reference of zero is treated like a missing one, which also keeps the division away from
    // zero. A measured time of zero is still a valid ratio of 0, so callers test for a negative
    // value and not for zero.
    return m < 0 || r <= 0 ? -1.0 : m / r;
}

// Prints nothing when either side has no samples, for instance when an interpreter is not
// installed or a benchmark was left out by the command line's filter. The other ratios of the
// program still appear.
void printMedianRatio(const char* what, const char* label, const std::string& measured, const std::string& reference)
{
    const double value = medianRatio(measured, reference);
    if (value >= 0) {
        std::printf("%s: %s = %.2f\n", what, label, value);
    }
}

// The processor time this process has taken (a tier's run, and any thread it starts).
double processSeconds()
{
    // This clock adds up the time of all threads of this process but not of its child processes,
    // which is why the Lua side takes its time from runLuaProcess and not from here.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds are joined into one figure: 2 s and 500000000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Times one program in one tier. The samples go under the given name, which has to be the one
// benchName builds for the same program and tier, since main looks them up by it.
void runTier(benchmark::State& state, const Program& program, const Tier& tier, const std::string& name)
{
    // Compiled once, before the loop, so compile time is in no sample and the samples are repeated
    // runs of the same compiled program.
    TierProgram compiled(program.script, tier.tier);
    if (!compiled.ok()) {
        state.SkipWithError("the program does not compile");
        // No sample has been stored at this point, so each ratio that needs this tier comes out
        // negative and its line is left out.
        return;
    }
    int32_t result = 0;
    for (auto _ : state) {
        // Read right before the run and again right after it, so the bookkeeping below does not
        // count towards the sample.
        const double start = processSeconds();
        result = compiled.run();
        const double seconds = processSeconds() - start;
        // The benchmarks are registered with manual time, so the library counts just what is
        // handed over here, and it has to be handed over once in every pass.
        state.SetIterationTime(seconds);
        // Kept beside the library's own figure, which is an average over the passes; the median
        // needs the single values.
        samples[name].push_back(seconds);
        benchmark::DoNotOptimize(result);
    }
    // Shows the last run's result in the report, where the tiers of one program can be compared
    // with one another.
    state.counters["result"] = result;
}

// The processor time of an interpreter's process running an empty program: the least of a few runs.
double luaStartSeconds(const std::string& lua)
{
    // One empty file serves all five runs, and the object has to live until the last of them has
    // ended.
    const lua_bench::LuaProgramFile empty("empty", "");
    double least = -1.0;
    for (int k = 0; k < 5; ++k) {
        double t = 0.0;
        // A negative return marks a failed run, which is passed over. The least starts at -1, so
        // the first run that succeeds is taken whatever its time. Runs of 3 ms, 2 ms, a failure, 4
        // ms and 2.5 ms give 2 ms. The minimum is used because load on the machine tends to add
        // time to a run.
        if (lua_bench::runLuaProcess(lua, empty.path(), &t) >= 0 && (least < 0 || t < least)) {
            least = t;
        }
    }
    // Still -1 when all five runs failed; runLua takes that as a failure of the whole benchmark.
    return least;
}

// The program's Lua twin under `interpreter` (lua5.4 or luajit), net of the interpreter's start.
void runLua(benchmark::State& state, const Program& program, const char* interpreter, const std::string& name)
{
    // An empty path means the interpreter was not found. The benchmark is then skipped without
    // samples, and the ratios against this interpreter are not printed.
    const std::string lua = lua_bench::interpreterPath(interpreter);
    if (lua.empty()) {
        state.SkipWithError((std::string(interpreter) + " is not installed").c_str());
        return;
    }
    // Measured once per benchmark, ahead of the timing loop, and then taken off each sample. It is
    // measured for the interpreter in use, so lua5.4 and luajit each have their own start-up time
    // removed.
    const double start = luaStartSeconds(lua);
    const lua_bench::LuaProgramFile file(program.name, program.lua);
    // Starts out true when the start-up time could not be measured. The loop still runs, but with
    // start at -1 every sample would be a second too long, so they are all dropped after it.
    bool failed = start < 0;
    for (auto _ : state) {
        double t = 0.0;
        // The call stands first so that the process runs in every pass. With failed in front, the
        // short circuit would skip the run after a first failure and leave t at 0. Once set, the
        // flag stays set, whatever the later runs return.
        failed = lua_bench::runLuaProcess(lua, file.path(), &t) < 0 || failed;
        // The floor of one nanosecond covers a run that took no longer than the measured start-up:
        // 2.0 ms against a start of 2.1 ms would give -0.1 ms. A negative median would be read as
        // a benchmark that did not run, and a zero one could not be divided by. The stored sample
        // below uses the same floor.
        state.SetIterationTime(std::max(t - start, 1e-9));
        samples[name].push_back(std::max(t - start, 1e-9));
    }
    if (failed) {
        // One failed run discards every sample under this name, the good ones included, so no
        // ratio is built on a partial set. medianSample then reports the benchmark as not run.
        samples.erase(name);
        state.SkipWithError((std::string(interpreter) + " failed").c_str());
    }
}

// Builds the key that ties everything together: the name a benchmark is registered under, the key
// of its samples and the key main uses for the ratios. The program for2_int in the machine tier
// becomes LoopShapes/for2_int/machine. The column is a tier's name, or lua or luajit.
std::string benchName(const Program& program, const char* column)
{
    return std::string("LoopShapes/") + program.name + "/" + column;
}

// The median and the largest of the ratios that could be taken (negative ones did not run), with the
// program that gave the largest.
void printFamily(const char* family, const char* label, const std::vector<std::pair<double, std::string>>& taken)
{
    std::vector<std::pair<double, std::string>> ratios;
    for (const auto& r : taken) {
        // Negative entries have to go before the sort, as they would gather at the front, pull the
        // median down and be counted in the number of programs printed.
        if (r.first >= 0) {
            ratios.push_back(r);
        }
    }
    if (ratios.empty()) {
        return;
    }
    // Pairs are ordered by ratio first and by name on a tie, so the last entry is the largest
    // ratio together with its program.
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    // Ratios of 0.5, 0.8, 1.0 and 3.0 give a median of (0.8 + 1.0) / 2 = 0.9 and a worst of 3.0.
    // With a single program the median and the worst are the same figure.
    const double median = n % 2 == 1 ? ratios[n / 2].first : (ratios[n / 2 - 1].first + ratios[n / 2].first) / 2.0;
    std::printf("%s (%zu programs): %s median = %.2f, worst = %.2f (%s)\n", family, n, label, median,
                ratios.back().first, ratios.back().second.c_str());
}

// A generated family: its name as printed and the range of its programs.
struct Family {
    const char* name;
    // The range is half open and holds indexes into main's list of programs: first belongs to the
    // family, end does not. Indexes stay right while that list grows, which pointers into it would
    // not.
    size_t first = 0;
    size_t end = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // The list must be complete before the first benchmark is registered. The registered functions
    // hold references to its elements, and a later push_back could move them.
    std::vector<Program> programs(std::begin(PROGRAMS), std::end(PROGRAMS));
    // The generated families' texts, kept for the whole run.
    std::deque<std::string> texts;
    // Stores the three texts and appends a program that points at them. The container is a deque
    // because its push_back leaves existing elements where they are; in a vector, growth would
    // move the strings, and a short one such as a name may keep its characters inside the string
    // object, so its pointer would be left dangling.
    auto add = [&](const std::string& name, const std::string& script, const std::string& lua) {
        texts.push_back(name);
        const char* n = texts.back().c_str();
        texts.push_back(script);
        const char* s = texts.back().c_str();
        texts.push_back(lua);
        programs.push_back({n, s, texts.back().c_str()});
    };
    Family nested{"nested_shapes"};
    // The family starts where the list ends now. There are 18 written programs, so first is 18 and
    // nested_0 is the program at that index.
    nested.first = programs.size();
    for (int32_t n = 0; n < nested_shapes::PROGRAM_COUNT; ++n) {
        // One call gives both texts, so the script and its twin share the same shape and the same
        // scale. The shape is a temporary of this loop pass, and add copies its texts before it
        // goes.
        const nested_shapes::ShapeProgram shape = nested_shapes::nestedShapeProgram(n, NESTED_SHAPE_SCALE);
        add("nested_" + std::to_string(n), shape.script, shape.lua);
    }
    nested.end = programs.size();
    Family dispatch{"dispatch_shapes"};
    // Equal to nested.end, as nothing is added in between; the two families lie side by side
    // behind the written programs.
    dispatch.first = programs.size();
    for (int32_t n = 0; n < dispatch_shapes::PROGRAM_COUNT; ++n) {
        const dispatch_shapes::ShapeProgram shape = dispatch_shapes::dispatchShapeProgram(n, DISPATCH_SHAPE_SCALE);
        add("dispatch_" + std::to_string(n), shape.script, shape.lua);
    }
    dispatch.end = programs.size();
    for (const Program& program : programs) {
        for (const Tier& tier : TIERS) {
            const std::string name = benchName(program, tier.name);
            // Nothing runs yet: the function is called from RunSpecifiedBenchmarks below. The
            // program and the tier are captured by reference, as both lists last until then, while
            // name is local to this pass of the loop and has to be captured by value.
            benchmark::RegisterBenchmark(name.c_str(), [&program, &tier, name](benchmark::State& state) {
                runTier(state, program, tier, name);
            })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(SAMPLES);
        }
        for (const char* interpreter : {"lua", "luajit"}) {
            // The fourth character tells the two apart: it is the terminating zero in lua and a j
            // in luajit. The short word stays the column in the benchmark's name, while the
            // command is what is looked up and run.
            const char* command = interpreter[3] == '\0' ? "lua5.4" : "luajit";
            const std::string name = benchName(program, interpreter);
            // The command is captured as a pointer to a string literal, which stays valid for the
            // whole program.
            benchmark::RegisterBenchmark(name.c_str(), [&program, command, name](benchmark::State& state) {
                runLua(state, program, command, name);
            })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(SAMPLES);
        }
    }
    benchmark::Initialize(&argc, argv);
    // An argument the library does not know ends the program here, before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::ConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Every benchmark has finished by now, so the samples are complete. The ratios are times, so
    // machine / lua = 0.50 means that the machine tier needs half of Lua's time. In tree / machine
    // the machine tier is the reference, so there a large figure speaks for it.
    for (const Program& program : programs) {
        const std::string what = program.name;
        // The column words have to equal the tier names in TIERS and the interpreter words used at
        // registration. A word that matches none finds no samples, and its line is silently
        // missing.
        printMedianRatio(what.c_str(), "machine / lua", benchName(program, "machine"), benchName(program, "lua"));
        printMedianRatio(what.c_str(), "bytecode / lua", benchName(program, "bytecode"), benchName(program, "lua"));
        printMedianRatio(what.c_str(), "machine / bytecode", benchName(program, "machine"),
                         benchName(program, "bytecode"));
        printMedianRatio(what.c_str(), "tree / machine", benchName(program, "tree"), benchName(program, "machine"));
        printMedianRatio(what.c_str(), "machine / luajit", benchName(program, "machine"),
                         benchName(program, "luajit"));
    }
    // The braces copy both families, which is fine here because their ranges were completed before
    // registration.
    for (const Family& family : {nested, dispatch}) {
        std::vector<std::pair<double, std::string>> machine, bytecode, machineOverBytecode;
        for (size_t p = family.first; p < family.end; ++p) {
            const Program& program = programs[p];
            // A ratio that could not be taken goes in as -1 with its program's name; printFamily
            // drops it and counts just the ones that remain.
            machine.emplace_back(medianRatio(benchName(program, "machine"), benchName(program, "lua")), program.name);
            bytecode.emplace_back(medianRatio(benchName(program, "bytecode"), benchName(program, "lua")), program.name);
            machineOverBytecode.emplace_back(
                medianRatio(benchName(program, "machine"), benchName(program, "bytecode")), program.name);
        }
        printFamily(family.name, "machine / lua", machine);
        printFamily(family.name, "bytecode / lua", bytecode);
        printFamily(family.name, "machine / bytecode", machineOverBytecode);
    }
    benchmark::Shutdown();
    return 0;
}
