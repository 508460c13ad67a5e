// Seeded random programs compiled through the compile seam as trees, as bytecode and as machine
// code: every run must print the trees' values bit for bit (YUB_RANDOM_PROGRAMS sets how many
// programs, for long local runs). Covers the tier choice line by line,
// run joining, int values kept in int arithmetic, element stores with computed indexes, conditions,
// built-in calls in statements and expressions, and the index error record.

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "../script/compile_fixture.h"
#include "foundation/abi.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/code_generation.h"
#include "script/run/executor.h"
#include "script/run/runtime_error.h"

namespace {

std::string printed;

void printIntValue(int32_t v)
{
    printed += std::to_string(v);
    printed += '\n';
}

// Exact bits, so that a float differing in its last place shows.
void printFloatValue(float v)
{
    if (std::isnan(v)) {
        printed += "nan\n";
        return;
    }
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    char text[32];
    std::snprintf(text, sizeof text, "%g/%08" PRIx32 "\n", static_cast<double>(v), bits);
    printed += text;
}

int32_t YUB_MSABI printIntRow(ScriptVariable* args, int32_t*, const char*)
{
    printIntValue(args[0].intValue);
    return 0;
}

int32_t YUB_MSABI printFloatRow(ScriptVariable* args, int32_t*, const char*)
{
    printFloatValue(args[0].floatValue);
    return 0;
}

int32_t YUB_MSABI sinkRow(ScriptVariable* args, int32_t*, const char*)
{
    printed += "sink ";
    printIntValue(args[0].intValue);
    printFloatValue(args[1].floatValue);
    return 0;
}

int32_t YUB_MSABI twiceRow(ScriptVariable* args, int32_t*, const char*)
{
    return static_cast<int32_t>(static_cast<uint32_t>(args[0].intValue) * 2u);
}

float YUB_MSABI halveRow(ScriptVariable* args, int32_t*, const char*)
{
    return args[0].floatValue * 0.5f;
}

// No constant rows: the end of the constant rows, then the function rows.
BuiltinRow rows[] = {
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printInt(int v)", nullptr, nullptr, printIntRow, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printFloat(float v)", nullptr, nullptr, printFloatRow, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int sink(int a, float b)", nullptr, nullptr, sinkRow, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int twice(int v)", nullptr, nullptr, twiceRow, nullptr, nullptr},
    {BUILTIN_FUNCTION, "float halve(float v)", nullptr, nullptr, nullptr, halveRow, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr int32_t INTS = 4;
constexpr int32_t FLOATS = 4;
constexpr int32_t ELEMENTS = 6;
constexpr size_t LINE_TEXT_LIMIT = 200;

// Random program text: int and float arithmetic with int quotients (zero divisors included), signs
// right after an operator, ints beyond 2^24 and the int extremes, stores into elements and members.
class ProgramGenerator {
public:
    explicit ProgramGenerator(uint32_t seed) : rng_(seed) {}

    std::string program()
    {
        std::string text = "struct point\n{\n    int x;\n    float y;\n};\nstruct point ps[4];\nstruct point one;\n";
        text += "int g0 = 7;\nfloat g1 = 1.25;\nint ga[6];\nchar tx[6];\n";
        text += "int helper(int a, float b)\n{\n    a = a * 3 + 1;\n    b = b - 0.5;\n    sink(a, b);\n"
                "    return(a);\n}\n";
        // Characters of a text parameter and members of a struct parameter, read and written.
        text += "int poke(char* t, int k)\n{\n    t[k % 4] = k + 65;\n    t[(k + 1) % 4] += 1.5;\n"
                "    k = t[k % 4] + t[1] * 2;\n    return(k);\n}\n";
        text += "float mag(struct point q, float s)\n{\n    s = q.y * 2.0 + q.x * s;\n    q.x = q.x + 1;\n"
                "    q.y = q.y - s;\n    return(s);\n}\n";
        text += "void OPEN()\n{\n";
        for (int32_t k = 0; k < INTS; ++k) {
            text += "    int i" + std::to_string(k) + " = " + std::to_string(pick(-20, 20)) + ";\n";
        }
        for (int32_t k = 0; k < FLOATS; ++k) {
            text += "    float f" + std::to_string(k) + " = " + floatConstant() + ";\n";
        }
        text += "    int ia[6];\n    float fa[6];\n    int c = 0;\n    int big;\n";
        // One counter per loop level, so that a nested loop cannot restart the loop around it.
        for (int32_t k = 1; k <= 3; ++k) {
            text += "    int c" + std::to_string(k) + ";\n    int w" + std::to_string(k) + ";\n";
        }
        const int32_t statements = pick(25, 40);
        for (int32_t k = 0; k < statements; ++k) {
            statement(text, 1, 1);
        }
        for (int32_t k = 0; k < INTS; ++k) {
            text += "    printInt(i" + std::to_string(k) + ");\n";
        }
        for (int32_t k = 0; k < FLOATS; ++k) {
            text += "    printFloat(f" + std::to_string(k) + ");\n";
        }
        for (int32_t k = 0; k < ELEMENTS; ++k) {
            const std::string e = std::to_string(k);
            text += "    printInt(ia[" + e + "]);\n    printFloat(fa[" + e + "]);\n    printInt(ga[" + e + "]);\n";
            text += "    printInt(tx[" + e + "]);\n";
        }
        for (int32_t k = 0; k < 4; ++k) {
            const std::string e = std::to_string(k);
            text += "    printInt(ps[" + e + "].x);\n    printFloat(ps[" + e + "].y);\n";
        }
        text += "    printInt(one.x);\n    printFloat(one.y);\n";
        text += "    printInt(g0);\n    printFloat(g1);\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        return text;
    }

private:
    int32_t pick(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(rng_);
    }

    bool chance(int32_t percent) { return pick(0, 99) < percent; }

    std::string floatConstant()
    {
        static const char* const values[] = {"0.5", "2.5", "1.25", "0.1", "3.0", "0.0", "7.75", "100.5", "0.333"};
        return values[pick(0, 8)];
    }

    std::string intVariable()
    {
        if (chance(15)) {
            return "g0";
        }
        return "i" + std::to_string(pick(0, INTS - 1));
    }

    std::string floatVariable()
    {
        if (chance(15)) {
            return "g1";
        }
        return "f" + std::to_string(pick(0, FLOATS - 1));
    }

    // An index: mostly inside the arrays, sometimes outside (a read gives 0, a store is skipped).
    std::string index()
    {
        switch (pick(0, 4)) {
        case 0: return std::to_string(pick(0, ELEMENTS));
        case 1: return "c";
        case 2: return "(" + intVariable() + " % 6 + 5) % 6";
        case 3: return "(c + " + std::to_string(pick(0, 3)) + ") % 6";
        default: return floatVariable() + " * 0.0 + " + std::to_string(pick(0, 5));
        }
    }

    // What may follow a sign: a variable or a constant.
    std::string signedLeaf() { return chance(30) ? std::to_string(pick(0, 40)) : intVariable(); }

    std::string intLeaf()
    {
        if (chance(4)) {
            static const char* const large[] = {"16777217", "2000000001", "-2147483648", "2147483647", "-16777219"};
            return large[pick(0, 4)];
        }
        switch (pick(0, 8)) {
        case 0:
        case 1: return intVariable();
        case 2: return std::to_string(pick(0, 40));
        case 3: return "ia[" + index() + "]";
        case 4: return "ga[" + index() + "]";
        case 5: return "tx[" + index() + "]";
        case 6: return "ps[" + index() + "].x";
        case 7: return "one.x";
        default: return "c";
        }
    }

    std::string floatLeaf()
    {
        switch (pick(0, 5)) {
        case 0:
        case 1: return floatVariable();
        case 2: return floatConstant();
        case 3: return "ps[" + index() + "].y";
        case 4: return "one.y";
        default: return "fa[" + index() + "]";
        }
    }

    // An int-valued expression: "+", "-", "*", "%" of int operands and calls.
    std::string intExpression(int32_t depth)
    {
        if (depth <= 0 || chance(30)) {
            return intLeaf();
        }
        switch (pick(0, 9)) {
        case 7: return "(" + intExpression(depth - 1) + ") / (" + intExpression(depth - 1) + ")";
        case 8: return "(" + intExpression(depth - 1) + ") * -" + signedLeaf();
        case 9: return intExpression(depth - 1) + " - -" + signedLeaf();
        case 0: return intExpression(depth - 1) + " + " + intExpression(depth - 1);
        case 1: return intExpression(depth - 1) + " - " + intExpression(depth - 1);
        case 2: return "(" + intExpression(depth - 1) + ") * " + intLeaf();
        case 3: return "(" + intExpression(depth - 1) + ") % " + std::to_string(pick(1, 9));
        case 4: return "(" + intExpression(depth - 1) + " - " + intExpression(depth - 1) + " + " + intLeaf() + ")";
        case 5: return "twice(" + anyExpression(depth - 1) + ")";
        default: return "(-" + intLeaf() + " + " + intExpression(depth - 1) + ")";
        }
    }

    // A float-valued expression (at least one float operand or a float operation).
    std::string floatExpression(int32_t depth)
    {
        if (depth <= 0 || chance(25)) {
            return floatLeaf();
        }
        switch (pick(0, 10)) {
        case 0: return floatExpression(depth - 1) + " + " + anyExpression(depth - 1);
        case 1: return anyExpression(depth - 1) + " - " + floatExpression(depth - 1);
        case 2: return "(" + floatExpression(depth - 1) + ") * (" + anyExpression(depth - 1) + ")";
        case 3: return "(" + anyExpression(depth - 1) + ") / " + floatLeaf();
        case 4: return "halve(" + anyExpression(depth - 1) + ")";
        case 5: {
            static const char* const maths[] = {"sin", "cos", "sinq", "cosq", "sinp", "cosp", "abs", "tan"};
            return std::string(maths[pick(0, 7)]) + "(" + anyExpression(depth - 1) + ")";
        }
        case 6: return "sqrt(abs(" + anyExpression(depth - 1) + "))";
        case 7: return "(" + floatExpression(depth - 1) + ") % " + std::to_string(pick(2, 7));
        case 8: return floatExpression(depth - 1) + " - " + anyExpression(depth - 1) + " - " + floatLeaf();
        case 9: return intLeaf() + " * " + floatLeaf();
        default: return "(" + floatExpression(depth - 1) + ") * 0.5 + " + intLeaf();
        }
    }

    std::string anyExpression(int32_t depth)
    {
        return chance(50) ? intExpression(depth) : floatExpression(depth);
    }

    std::string comparison()
    {
        static const char* const ops[] = {" < ", " > ", " <= ", " >= ", " == ", " != "};
        const std::string op = ops[pick(0, 5)];
        const int32_t depth = pick(0, 2);
        return anyExpression(depth) + op + anyExpression(depth);
    }

    // Source lines hold at most 256 characters: long conditions are drawn again.
    std::string condition()
    {
        for (int32_t attempt = 0; attempt < 20; ++attempt) {
            std::string c = drawCondition();
            if (c.size() < LINE_TEXT_LIMIT - 40) {
                return c;
            }
        }
        return "c < 1";
    }

    std::string drawCondition()
    {
        std::string c = comparison();
        if (chance(40)) {
            c += chance(50) ? " && " : " || ";
            c += comparison();
        }
        return c;
    }

    // A simple statement of at most LINE_TEXT_LIMIT characters.
    void statement(std::string& text, int32_t indent, int32_t nesting)
    {
        const std::string pad(static_cast<size_t>(indent) * 4, ' ');
        for (int32_t attempt = 0; attempt < 20; ++attempt) {
            std::string piece;
            drawStatement(piece, indent, nesting);
            if (piece.find('{') != std::string::npos || piece.size() < LINE_TEXT_LIMIT) {
                text += piece;
                return;
            }
        }
        text += pad + "c = c;\n";
    }

    void drawStatement(std::string& text, int32_t indent, int32_t nesting)
    {
        const std::string pad(static_cast<size_t>(indent) * 4, ' ');
        const int32_t depth = pick(0, 3);
        switch (pick(0, 19)) {
        case 18:
            text += pad + (chance(50) ? intVariable() + " = " : std::string()) + "poke(tx, " + intExpression(depth) +
                    ");\n";
            break;
        case 19:
            text += pad + (chance(50) ? floatVariable() + " = " : std::string()) + "mag(one, " +
                    floatExpression(depth) + ");\n";
            break;
        case 17:
            // Wrapping int arithmetic; the result is only printed, so that no compound store of
            // a large int meets it.
            text += pad + "big = " + intExpression(1) + " * " + std::to_string(pick(100000, 2000000000)) + " - " +
                    intExpression(1) + " * " + std::to_string(pick(100000, 2000000000)) + ";\n";
            text += pad + "printInt(big);\n";
            break;
        case 14: {
            static const char* const ops[] = {" = ", " += ", " -= "};
            const bool intMember = chance(50);
            text += pad + "ps[" + index() + "]." + (intMember ? "x" : "y") + ops[pick(0, 2)] +
                    (intMember ? anyExpression(depth) : floatExpression(depth)) + ";\n";
            break;
        }
        case 15:
            text += pad + "tx[" + index() + "] = " + intExpression(depth) + ";\n";
            break;
        case 16:
            text += pad + (chance(50) ? "one.x = " : "one.y = ") + anyExpression(depth) + ";\n";
            break;
        case 0:
        case 1:
            text += pad + intVariable() + " = " + (chance(50) ? intExpression(depth) : floatExpression(depth));
            text += chance(30) ? " % 1000;\n" : ";\n";
            break;
        case 2:
        case 3:
            text += pad + floatVariable() + " = " + anyExpression(depth) + ";\n";
            break;
        case 4: {
            static const char* const ops[] = {" += ", " -= ", " *= "};
            const std::string target = chance(50) ? intVariable() : floatVariable();
            text += pad + target + ops[pick(0, 2)] + anyExpression(depth) + ";\n";
            break;
        }
        case 5:
            text += pad + (chance(50) ? intVariable() : floatVariable()) + (chance(50) ? "++;\n" : "--;\n");
            break;
        case 6:
            text += pad + (chance(50) ? "ia[" : "ga[") + index() + "] = " + anyExpression(depth) + ";\n";
            break;
        case 7: {
            static const char* const ops[] = {" = ", " += ", " -= "};
            text += pad + "fa[" + index() + "]" + ops[pick(0, 2)] + anyExpression(depth) + ";\n";
            break;
        }
        case 8:
            text += pad + (chance(50) ? "ia[" : "tx[") + index() + "]" + (chance(50) ? " += " : " -= ") +
                    anyExpression(depth) + ";\n";
            break;
        case 9:
            text += pad + "sink(" + intExpression(depth) + ", " + anyExpression(depth) + ");\n";
            break;
        case 10:
            text += pad + (chance(50) ? intVariable() + " = " : std::string()) + "helper(" + intExpression(depth) +
                    ", " + floatExpression(depth) + ");\n";
            break;
        case 11:
            if (nesting < 3) {
                text += pad + "if (" + condition() + ") {\n";
                block(text, indent + 1, nesting + 1);
                if (chance(50)) {
                    text += pad + "} else {\n";
                    block(text, indent + 1, nesting + 1);
                }
                text += pad + "}\n";
            }
            break;
        case 12:
            if (nesting <= 3) {
                const std::string v = "c" + std::to_string(nesting);
                text += pad + "for (" + v + " = 0; " + v + " < " + std::to_string(pick(1, 4)) + "; " + v + "++) {\n";
                text += pad + "    c = " + v + ";\n";
                block(text, indent + 1, nesting + 1);
                text += pad + "}\n";
            }
            break;
        default:
            if (nesting <= 3) {
                const std::string v = "w" + std::to_string(nesting);
                text += pad + v + " = 0;\n" + pad + "while (" + v + " < " + std::to_string(pick(1, 3)) + " && (" +
                        condition() + ")) {\n";
                text += pad + "    " + v + "++;\n";
                block(text, indent + 1, nesting + 1);
                text += pad + "}\n";
            }
            break;
        }
    }

    void block(std::string& text, int32_t indent, int32_t nesting)
    {
        const int32_t n = pick(1, 4);
        for (int32_t k = 0; k < n; ++k) {
            statement(text, indent, nesting);
        }
    }

    std::mt19937 rng_;
};

int32_t bytecodeLines = 0;

void countBytecodeLines(const CompiledFunction* f)
{
    for (int32_t i = 0; f != nullptr && i < f->lineCount; ++i) {
        bytecodeLines += f->lines[i].bytecode != nullptr ? 1 : 0;
    }
}

// Compiles and runs OPEN() in one tier; the printed values, then the index error record.
std::string runInTier(const std::string& text, ScriptTier tier)
{
    setCompileTierForTest(tier);
    bytecodeTier.store(tier == SCRIPT_TIER_BYTECODE ? 1 : 0);
    clearRuntimeError();
    printed.clear();
    std::string out;
    {
        CompiledProgram compiled(text, rows, true, true);
        if (!compiled.errors.empty()) {
            out = "compile error: " + compiled.errors.front();
        } else if (compiled.program()->openFn != nullptr) {
            countBytecodeLines(compiled.program()->openFn);
            countBytecodeLines(compiled.function("helper"));
            countBytecodeLines(compiled.function("poke"));
            countBytecodeLines(compiled.function("mag"));
            runScriptFunction(compiled.program()->openFn, nullptr, nullptr);
            out = printed;
            out += runtimeErrorMessage() != nullptr ? runtimeErrorMessage() : "no index error";
        }
    }
    setCompileTierForTest(-1);
    bytecodeTier.store(0);
    clearRuntimeError();
    return out;
}

// The statement codes of OPEN() compiled with the tier switch set, and which lines hold a block.
TEST(BytecodePrograms, LinesGetTheirTierLineByLine)
{
    const std::string text = R"(struct point
{
    int x;
    float y;
};
struct point ps[4];
int helper(int a, float b)
{
    return(a);
}
int tick()
{
    return(1);
}
void OPEN()
{
    int a = 1;
    int b;
    float f = 2.5;
    int arr[4];
    char s[8];
    a = a + 2;
    b = a * 3 + 1;
    if (a + 1 > b) {
        a += b;
    }
    f += 0.5;
    sink(a, f);
    helper(a, f);
    tick();
    ps[a].x = b + 1;
    ps[a].y = f * 2.0;
    a = strlen(s);
}
void LOOP()
{
}
void CLOSE()
{
}
)";
    // The product's way in: the tier switch alone, no test seam.
    bytecodeTier.store(1);
    CompiledProgram compiled(text, rows, true, true);
    bytecodeTier.store(0);
    ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front();
    const CompiledFunction* open = compiled.function("OPEN");
    std::vector<std::string> lines;
    for (int32_t i = 0; i < open->lineCount; ++i) {
        const SourceLine& l = open->lines[i];
        lines.push_back(std::string(StatementCodeNames[l.type] + 5) + (l.bytecode != nullptr ? " block" : ""));
    }
    const std::vector<std::string> expected = {
        "OPGENERATED block",  // a = a + 2 heads a run ...
        "MERGED",             // ... that b = a * 3 + 1 joins
        "CONDITIONCODE block",
        "OPGENERATED block",  // a += b of an int value: int arithmetic, no handler needed
        "FINCONDITION",
        "OPERATION block",    // f += 0.5: the handler adds the value the block leaves
        "OPGENERATED block",  // sink(a, f) heads a new run (the line before only left a value)
        "ACTIONCODE block",   // helper(a, f): arguments stored, then the executor calls
        "ACTIONCODEVOID",     // tick(): nothing to store
        "OPERATION",          // an int value into a struct member stays with the trees
        "OPGENERATED block",  // a float value into a struct member
        "OPERATION",          // a string function stays with the trees
    };
    ASSERT_GE(lines.size(), expected.size());
    const std::vector<std::string> tail(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end());
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(open->lines[open->lineCount - static_cast<int32_t>(expected.size())].jumpTarget,
              open->lineCount - static_cast<int32_t>(expected.size()) + 2);  // past the merged line
}

// Both generated tiers against the trees, bit for bit.
TEST(BytecodePrograms, RandomProgramsPrintWhatTheTreesPrint)
{
    const uint32_t programs = std::getenv("YUB_RANDOM_PROGRAMS") != nullptr
                                  ? static_cast<uint32_t>(std::atoi(std::getenv("YUB_RANDOM_PROGRAMS")))
                                  : 40;  // about 2,000 statements, a third of them in nested blocks
    int32_t mismatches = 0;
    bytecodeLines = 0;
    for (uint32_t seed = 1; seed <= programs && mismatches < 3; ++seed) {
        const std::string text = ProgramGenerator(seed).program();
        const std::string trees = runInTier(text, SCRIPT_TIER_TREE);
        ASSERT_EQ(trees.rfind("compile error", 0), std::string::npos) << trees << "\n" << text;
        for (const ScriptTier tier : {SCRIPT_TIER_BYTECODE, SCRIPT_TIER_MACHINE}) {
            const std::string other = runInTier(text, tier);
            if (trees != other) {
                ++mismatches;
                ADD_FAILURE() << "seed " << seed << "\n" << text << "\n--- trees\n" << trees << "\n--- "
                              << (tier == SCRIPT_TIER_BYTECODE ? "bytecode" : "machine") << "\n" << other;
            }
        }
    }
    EXPECT_GT(bytecodeLines, 1000);  // the bytecode runs did run bytecode
}

}  // namespace
