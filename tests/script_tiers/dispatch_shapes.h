#pragma once

// Seeded dispatch loops, each as a script program and as the same work in Lua: a nest of one to
// three while and for loops whose innermost body calls helpers that branch inside (a float helper
// with an if, an int helper with an if / else), updates counters with %, chooses through an if /
// else-if chain whose last arm holds a switch with breaks, or through a switch alone, and ends on a
// conditional break. They are the shapes of a game's update loop: a dispatch on a state, counters
// kept in range by %, small helpers. Values stay exact small ints and multiples of 0.125 below 2048,
// and every operand of % is non-negative, so the Lua twin prints what the script prints. `scale`
// multiplies the outermost loop's rounds (1 for the tests, more for the benchmark).

#include <cstdint>
#include <string>

namespace dispatch_shapes {

inline constexpr int32_t PROGRAM_COUNT = 16;

struct ShapeProgram {
    std::string script;
    std::string lua;
};

class DispatchWriter {
public:
    DispatchWriter(uint32_t seed, int32_t scale) : state_(seed * 2246822519u + 977u), scale_(scale) {}

    ShapeProgram write()
    {
        script_ = "float wrap(float x, int k)\n{\n    if (k > 2) {\n        return x * 0.5 + 1.0;\n    }\n"
                  "    return x + 0.25;\n}\n"
                  "int pick(int x)\n{\n    if (x > 3) {\n        return x - 3;\n    } else {\n        return x + 1;\n    }\n}\n"
                  "void OPEN()\n{\n"
                  "    int i1;\n    int i2;\n    int i3;\n    int w1 = 0;\n    int w2 = 0;\n    int w3 = 0;\n"
                  "    int s = 1;\n    int a = 0;\n    int b = 0;\n    int c = 0;\n    int d = 0;\n"
                  "    float f = 0.0;\n    float g = 0.0;\n";
        lua_ = "local function wrap(x, k)\n    if k > 2 then return x * 0.5 + 1.0 end\n    return x + 0.25\nend\n"
               "local function pick(x)\n    if x > 3 then return x - 3 else return x + 1 end\nend\n"
               "local w1, w2, w3 = 0, 0, 0\n"
               "local s, a, b, c, d = 1, 0, 0, 0, 0\n"
               "local f, g = 0.0, 0.0\n";
        depth_ = 1 + static_cast<int32_t>(next(3));
        loop(1, 1);
        script_ += "    printInt(s);\n    printInt(a);\n    printInt(b);\n    printInt(c);\n    printInt(d);\n"
                   "    printInt(f * 8.0);\n    printInt(g * 8.0);\n}\n"
                   "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        lua_ += "print(s)\nprint(a)\nprint(b)\nprint(c)\nprint(d)\nprint(math.floor(f * 8.0))\n"
                "print(math.floor(g * 8.0))\n";
        return {script_, lua_};
    }

private:
    uint32_t next(uint32_t n)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % n;
    }

    static std::string pad(int32_t indent) { return std::string(static_cast<size_t>(4 * indent), ' '); }

    void both(int32_t indent, const std::string& script, const std::string& lua)
    {
        script_ += pad(indent) + script + "\n";
        lua_ += pad(indent) + lua + "\n";
    }

    // Loop `level` of the nest (the innermost is `depth_`): a for or a while loop, its rounds such
    // that every program does about the same work.
    void loop(int32_t level, int32_t indent)
    {
        static const int32_t ROUNDS[3][3] = {{3000, 0, 0}, {60, 50, 0}, {12, 10, 25}};
        const int32_t rounds = level == 1 ? ROUNDS[depth_ - 1][0] * scale_ : ROUNDS[depth_ - 1][level - 1];
        const std::string l = std::to_string(level);
        const std::string n = std::to_string(rounds);
        const bool isFor = next(2) == 0;
        const std::string v = (isFor ? "i" : "w") + l;
        if (isFor) {
            both(indent, "for (" + v + " = 0; " + v + " < " + n + "; " + v + "++) {",
                 "for " + v + " = 0, " + std::to_string(rounds - 1) + " do");
        } else {
            both(indent, v + " = 0;", v + " = 0");
            both(indent, "while (" + v + " < " + n + ") {", "while " + v + " < " + n + " do");
            both(indent + 1, v + "++;", v + " = " + v + " + 1");
        }
        if (level < depth_) {
            both(indent + 1, "s = (s + " + v + " * 3 + 1) % 10007;", "s = (s + " + v + " * 3 + 1) % 10007");
            loop(level + 1, indent + 1);
        } else {
            body(indent + 1, v);
        }
        both(indent, "}", "end");
    }

    // The innermost body: helpers, counters, the dispatch and the conditional break. The outermost
    // loop runs all its rounds (the scale sets the work).
    void body(int32_t indent, const std::string& v)
    {
        both(indent, "s = (s * 3 + " + v + " + 1) % 10007;", "s = (s * 3 + " + v + " + 1) % 10007");
        helperCall(indent, v);
        both(indent, "a = (a + s % 7) % 1000;", "a = (a + s % 7) % 1000");
        if (next(2) == 0) {
            chain(indent, v);
        } else {
            dispatch(indent, "s % 4", 4);
        }
        if (next(2) == 0) {
            helperCall(indent, v);
        }
        // A single loop's test can never hold (s stays below 10007); an inner loop's ends its run now and then.
        const std::string m = std::to_string(depth_ == 1 ? 20011 : 89 + next(20));
        const std::string hit = depth_ == 1 ? "10009" : "13";
        both(indent, "if (s % " + m + " == " + hit + ") {", "if s % " + m + " == " + hit + " then");
        both(indent + 1, "break;", "break");
        both(indent, "}", "end");
    }

    void helperCall(int32_t indent, const std::string& v)
    {
        if (next(2) == 0) {
            both(indent, "g = g + wrap(f, s % 5);", "g = g + wrap(f, s % 5)");
            both(indent, "if (g > 1000.0) {", "if g > 1000.0 then");
            both(indent + 1, "g = g - 1000.0;", "g = g - 1000.0");
            both(indent, "}", "end");
            both(indent, "f = f + 0.5;", "f = f + 0.5");
            both(indent, "if (f > 500.0) {", "if f > 500.0 then");
            both(indent + 1, "f = f - 500.0;", "f = f - 500.0");
            both(indent, "}", "end");
        } else {
            both(indent, "d = (d + pick(" + v + " % 7)) % 1009;", "d = (d + pick(" + v + " % 7)) % 1009");
        }
    }

    // An if / else-if chain on s % 3 whose last arm holds the switch.
    void chain(int32_t indent, const std::string& v)
    {
        both(indent, "if (s % 3 == 0) {", "if s % 3 == 0 then");
        both(indent + 1, "b = b + 1;", "b = b + 1");
        both(indent, "} else if (s % 3 == 1) {", "elseif s % 3 == 1 then");
        both(indent + 1, "c = (c + " + v + " % 4) % 1000;", "c = (c + " + v + " % 4) % 1000");
        both(indent, "} else {", "else");
        dispatch(indent + 1, v + " % 5", 3 + static_cast<int32_t>(next(3)));
        both(indent, "}", "end");
    }

    // A switch of `cases` cases on `on`, each ending in a break.
    void dispatch(int32_t indent, const std::string& on, int32_t cases)
    {
        both(indent, "switch (" + on + ") {", "do local v = " + on);
        for (int32_t k = 0; k < cases; ++k) {
            script_ += pad(indent) + "case " + std::to_string(k) + ":\n";
            lua_ += pad(indent) + (k == 0 ? "if" : "elseif") + " v == " + std::to_string(k) + " then\n";
            switch ((k + static_cast<int32_t>(next(3))) % 4) {
            case 0:
                both(indent + 1, "b = b + " + std::to_string(k + 1) + ";", "b = b + " + std::to_string(k + 1));
                break;
            case 1:
                both(indent + 1, "c = (c + s % 5) % 1000;", "c = (c + s % 5) % 1000");
                break;
            case 2:
                both(indent + 1, "d = (d + pick(s % 6)) % 1009;", "d = (d + pick(s % 6)) % 1009");
                break;
            default:
                both(indent + 1, "f = f + 0.125;", "f = f + 0.125");
                both(indent + 1, "if (f > 500.0) {", "if f > 500.0 then");
                both(indent + 2, "f = f - 500.0;", "f = f - 500.0");
                both(indent + 1, "}", "end");
                break;
            }
            script_ += pad(indent + 1) + "break;\n";
        }
        script_ += pad(indent) + "}\n";
        lua_ += pad(indent) + "end end\n";
    }

    uint32_t state_;
    int32_t scale_;
    int32_t depth_ = 1;
    std::string script_;
    std::string lua_;
};

// Program `index` (0 to PROGRAM_COUNT - 1) of the family.
inline ShapeProgram dispatchShapeProgram(int32_t index, int32_t scale)
{
    return DispatchWriter(static_cast<uint32_t>(index) + 1u, scale).write();
}

}  // namespace dispatch_shapes
