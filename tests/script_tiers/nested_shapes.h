#pragma once

// Seeded loop nests from a small grammar, each as a script program and as the same work in Lua: for,
// while and do-while loops (the language has no do-while: a while loop whose body ends in a test and
// a break) with int and float conditions, nested to depth 3, holding ifs (with and without else),
// switches whose cases end in breaks, calls of a two-parameter float helper that has an if of its
// own, call statements, breaks of the loop from inside a nested block and continues (the language
// has none: the rest of the body inside an if). Every value stays an exact small int or a multiple
// of 0.125 below 2048 and every int operand of % is non-negative, so float and double arithmetic,
// and C's and Lua's remainders, agree: the Lua twin prints what the script prints. `scale`
// multiplies the outermost loop's rounds (1 for the tests, more for the benchmark).

#include <cstdint>
#include <string>

namespace nested_shapes {

inline constexpr int32_t PROGRAM_COUNT = 30;

struct ShapeProgram {
    std::string script;
    std::string lua;
};

class ShapeWriter {
public:
    ShapeWriter(uint32_t seed, int32_t scale) : state_(seed * 2654435761u + 12345u), scale_(scale) {}

    ShapeProgram write()
    {
        script_ = "int hist[8];\n"
                  "float mix(float x, int k)\n{\n    if (k > 2) {\n        return x * 0.5 + 1.0;\n    }\n"
                  "    return x + 0.25;\n}\n"
                  "void bump(int k)\n{\n    hist[k] = hist[k] + 1;\n}\n"
                  "void OPEN()\n{\n"
                  "    int i1;\n    int i2;\n    int i3;\n    int w1 = 0;\n    int w2 = 0;\n    int w3 = 0;\n"
                  "    int d1 = 0;\n    int d2 = 0;\n    int d3 = 0;\n"
                  "    int s = 1;\n    int a = 0;\n    int b = 0;\n    int c = 0;\n    int k;\n"
                  "    float t1 = 0.0;\n    float t2 = 0.0;\n    float t3 = 0.0;\n    float f = 0.0;\n    float g = 0.0;\n"
                  "    for (k = 0; k < 8; k++) {\n        hist[k] = 0;\n    }\n";
        lua_ = "local hist = {0, 0, 0, 0, 0, 0, 0, 0}\n"
               "local function mix(x, k)\n    if k > 2 then return x * 0.5 + 1.0 end\n    return x + 0.25\nend\n"
               "local function bump(k)\n    hist[k + 1] = hist[k + 1] + 1\nend\n"
               "local w1, w2, w3, d1, d2, d3 = 0, 0, 0, 0, 0, 0\n"
               "local s, a, b, c = 1, 0, 0, 0\n"
               "local t1, t2, t3, f, g = 0.0, 0.0, 0.0, 0.0, 0.0\n";
        loop(1, 1);
        script_ += "    printInt(s);\n    printInt(a + b + c);\n    printInt(f * 8.0);\n    printInt(g * 8.0);\n"
                   "    for (k = 0; k < 8; k++) {\n        printInt(hist[k]);\n    }\n}\n"
                   "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        lua_ += "print(s)\nprint(a + b + c)\nprint(math.floor(f * 8.0))\nprint(math.floor(g * 8.0))\n"
                "for k = 1, 8 do print(hist[k]) end\n";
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

    // A loop of nesting `depth` (1 to 3) at `indent`: its kind picked, its rounds fewer the deeper it is.
    void loop(int32_t depth, int32_t indent)
    {
        const std::string d = std::to_string(depth);
        const int32_t rounds = depth == 1 ? 12 * scale_ : depth == 2 ? 7 : 5;
        const std::string n = std::to_string(rounds);
        switch (next(4)) {
        case 0:
            both(indent, "for (i" + d + " = 0; i" + d + " < " + n + "; i" + d + "++) {",
                 "for i" + d + " = 0, " + std::to_string(rounds - 1) + " do");
            body(depth, indent + 1, "i" + d, false);
            both(indent, "}", "end");
            break;
        case 1:
            both(indent, "w" + d + " = 0;", "w" + d + " = 0");
            both(indent, "while (w" + d + " < " + n + ") {", "while w" + d + " < " + n + " do");
            both(indent + 1, "w" + d + "++;", "w" + d + " = w" + d + " + 1");
            body(depth, indent + 1, "w" + d, false);
            both(indent, "}", "end");
            break;
        case 2:
            both(indent, "t" + d + " = 0.0;", "t" + d + " = 0.0");
            both(indent, "while (t" + d + " < " + n + ".0) {", "while t" + d + " < " + n + ".0 do");
            both(indent + 1, "t" + d + " = t" + d + " + 1.0;", "t" + d + " = t" + d + " + 1.0");
            body(depth, indent + 1, "t" + d, true);
            both(indent, "}", "end");
            break;
        default:
            // do { ... } while (d < rounds): the test after the body, as a break.
            both(indent, "d" + d + " = 0;", "d" + d + " = 0");
            both(indent, "while (d" + d + " < 1000000) {", "while d" + d + " < 1000000 do");
            both(indent + 1, "d" + d + "++;", "d" + d + " = d" + d + " + 1");
            body(depth, indent + 1, "d" + d, false);
            both(indent + 1, "if (d" + d + " >= " + n + ") {", "if d" + d + " >= " + n + " then");
            both(indent + 2, "break;", "break");
            both(indent + 1, "}", "end");
            both(indent, "}", "end");
            break;
        }
    }

    // The statements of a loop body: the loop variable `v` (a float one when `floatVar`) feeds them.
    void body(int32_t depth, int32_t indent, const std::string& v, bool floatVar)
    {
        const std::string vi = floatVar ? "s % 17" : v;  // an int the body may use
        const int32_t count = 2 + static_cast<int32_t>(next(3));
        bool nested = depth >= 3;
        // The int the conditions test changes every round.
        both(indent, "s = (s + " + vi + " * 3 + 1) % 10007;", "s = (s + " + vi + " * 3 + 1) % 10007");
        outermost_ = depth == 1;
        for (int32_t n = 0; n < count; ++n) {
            outermost_ = depth == 1;
            // At most one nested loop a body, and one at depth 1 always (so every program nests).
            if (!nested && (depth == 1 || next(2) == 0)) {
                nested = true;
                loop(depth + 1, indent);
                continue;
            }
            statement(indent, vi, 2, false);
        }
        outermost_ = depth == 1;
        // A continue: the rest of the body only on some rounds.
        if (next(3) == 0) {
            both(indent, "if (s % 5 != 1) {", "if s % 5 ~= 1 then");
            statement(indent + 1, vi, 1, false);
            both(indent, "}", "end");
        }
        // A break of the loop after the nested blocks (the outermost loop runs all its rounds, so
        // `scale` sets the work).
        if (depth > 1 && next(3) == 0) {
            both(indent, "if (s % 13 == 5) {", "if s % 13 == 5 then");
            both(indent + 1, "break;", "break");
            both(indent, "}", "end");
        }
    }

    // One statement; `room` more levels of ifs and switches may nest in it. `inSwitch`: a break
    // here would leave the switch, so none is made.
    void statement(int32_t indent, const std::string& vi, int32_t room, bool inSwitch)
    {
        switch (next(room > 0 ? 8 : 5)) {
        case 0:
            both(indent, "s = (s + " + vi + " * 3 + 1) % 10007;", "s = (s + " + vi + " * 3 + 1) % 10007");
            break;
        case 1:
            both(indent, "f = f + 0.5;", "f = f + 0.5");
            both(indent, "if (f > 500.0) {", "if f > 500.0 then");
            both(indent + 1, "f = f - 500.0;", "f = f - 500.0");
            both(indent, "}", "end");
            break;
        case 2:
            both(indent, "g = g + mix(f, s % 5);", "g = g + mix(f, s % 5)");
            both(indent, "if (g > 1000.0) {", "if g > 1000.0 then");
            both(indent + 1, "g = g - 1000.0;", "g = g - 1000.0");
            both(indent, "}", "end");
            break;
        case 3:
            both(indent, "bump(s % 8);", "bump(s % 8)");
            break;
        case 4:
            both(indent, "a = a + s % 7;", "a = a + s % 7");
            break;
        case 5:
            // An if on an int or a float condition, with or without an else.
            if (next(2) == 0) {
                both(indent, "if (s % 3 == 1) {", "if s % 3 == 1 then");
            } else {
                both(indent, "if (f < g) {", "if f < g then");
            }
            statement(indent + 1, vi, room - 1, inSwitch);
            statement(indent + 1, vi, room - 1, inSwitch);
            if (next(2) == 0) {
                both(indent, "} else {", "else");
                statement(indent + 1, vi, room - 1, inSwitch);
            }
            both(indent, "}", "end");
            break;
        case 6: {
            both(indent, "switch (s % 4) {", "do local v = s % 4");
            const char* const lua[] = {"if v == 0 then", "elseif v == 1 then", "elseif v == 2 then", "elseif v == 3 then"};
            for (int32_t k = 0; k < 4; ++k) {
                script_ += pad(indent) + "case " + std::to_string(k) + ":\n";
                lua_ += pad(indent) + lua[k] + "\n";
                if (k == 1 && room > 1) {
                    statement(indent + 1, vi, room - 1, true);
                } else {
                    both(indent + 1, std::string(1, static_cast<char>('a' + k % 3)) + " = " +
                                         std::string(1, static_cast<char>('a' + k % 3)) + " + " + std::to_string(k + 1) + ";",
                         std::string(1, static_cast<char>('a' + k % 3)) + " = " +
                             std::string(1, static_cast<char>('a' + k % 3)) + " + " + std::to_string(k + 1));
                }
                script_ += pad(indent + 1) + "break;\n";
            }
            script_ += pad(indent) + "}\n";
            lua_ += pad(indent) + "end end\n";
            break;
        }
        default:
            if (inSwitch || outermost_) {
                both(indent, "b = b + 1;", "b = b + 1");
                break;
            }
            // A break of the loop from inside an if.
            both(indent, "if (s % 11 == 3) {", "if s % 11 == 3 then");
            both(indent + 1, "c = c + 1;", "c = c + 1");
            both(indent + 1, "break;", "break");
            both(indent, "}", "end");
            break;
        }
    }

    uint32_t state_;
    int32_t scale_;
    bool outermost_ = false;  // the statements being written are the outermost loop's
    std::string script_;
    std::string lua_;
};

// Program `index` (0 to PROGRAM_COUNT - 1) of the family.
inline ShapeProgram nestedShapeProgram(int32_t index, int32_t scale)
{
    return ShapeWriter(static_cast<uint32_t>(index) + 1u, scale).write();
}

}  // namespace nested_shapes
