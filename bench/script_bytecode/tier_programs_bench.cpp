// Whole script programs compiled once as trees and once as bytecode (through the compile seam), each
// run of OPEN() timed. After the runs the program prints each bytecode figure as a ratio of the
// tree figure of the same program from the same run (processor time, steadier on a shared machine).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/abi.h"
#include "script/builtin_row.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/code_generation.h"
#include "script/compile/compile_errors.h"
#include "script/run/executor.h"
#include "script/compile/program_completion.h"
#include "script/script_records.h"
#include "script/script_program.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "ratio_reporter.h"

namespace {

// Compiles small script programs at a chosen tier and times their OPEN() function. TierProgram
// does the whole compile in its constructor, and runProgram then calls run() in the timed loop, so
// compile time is not measured. The tier lives in global state, one setting for the compiler and
// the bytecodeTier switch for the executor, so two programs of different tiers must not be in use
// at once. This function is the native side of halve(), which the conditions program calls with
// one float argument.
float YUB_MSABI halveRow(ScriptVariable* args, int32_t*, const char*)
{
    return args[0].floatValue * 0.5f;
}

// The text in the middle row is the declaration scripts see. halveRow reads args[0].floatValue, so
// the declared parameter and the callback have to change together.
BuiltinRow rows[] = {
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "float halve(float v)", nullptr, nullptr, nullptr, halveRow, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Appended to each program text, so a text defines only OPEN() and must not define LOOP() or
// CLOSE() itself.
const char* const ENTRY_POINTS = "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

// Int and float arithmetic in a loop: every line of the body is one joined bytecode run.
const char* const ARITHMETIC = R"(
void OPEN()
{
    int i;
    int s = 0;
    float f = 0.5;
    float g = 1.5;
    for (i = 0; i < 2000; i++) {
        s = s + i * 3 - 7;
        f = f * 0.999 + g * 0.25 - 1.0;
        g = g + f * 0.5;
        s = s % 100000;
    }
}
)";

// Element reads and stores with computed indexes.
const char* const ARRAYS = R"(
void OPEN()
{
    int i;
    int a[64];
    float b[64];
    for (i = 0; i < 2000; i++) {
        a[i % 64] = a[(i + 1) % 64] + i;
        b[(i * 7) % 64] += a[i % 64] * 0.5;
    }
}
)";

// Conditions that are not two plain leaves, and a built-in call in a value.
const char* const CONDITIONS = R"(
void OPEN()
{
    int i;
    int n = 0;
    float x = 0.0;
    for (i = 0; i < 2000; i++) {
        x = x + 0.37;
        if (i % 3 == 1 && x * 2.0 > 5.0) {
            n = n + 1;
            x = halve(x);
        }
    }
}
)";

// Owns one program and the raw memory it is constructed in. The constructor reports failure
// through ok() and does not throw for script errors.
class TierProgram {
public:
    TierProgram(const char* text, ScriptTier tier)
        : storage_(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram)))),
          program_(createScriptProgram(storage_))
    {
        // Both switches have to be set before compileTopLevel, because they decide which form the
        // compile produces.
        setCompileTierForTest(tier);
        bytecodeTier.store(tier == SCRIPT_TIER_BYTECODE ? 1 : 0);
        // Errors are collected in a list for the check below; clearing it first keeps messages
        // from an earlier program out of this one's result.
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        clearCompileErrors();
        SourceStream stream{};
        // The outer braces enclose the functions of the script as one block. The string must stay
        // alive while the stream reads from it.
        const std::string wrapped = "{\n" + std::string(text) + ENTRY_POINTS + "\n}\n";
        sourceStreamFromText(&stream, wrapped.c_str());
        compileTopLevel(program_, &stream);
        releaseSourceStream(&stream);
        compileScriptUnit(program_, rows, nullptr);
        // Success needs both an empty error list and an OPEN() function, since run() passes openFn
        // on without a test.
        ok_ = compileErrorList().messages.empty() && program_->openFn != nullptr;
        setCompileErrorMode(COMPILE_ERRORS_DROPPED);
        // Takes back the compile override only. The bytecodeTier switch stays as set until the
        // destructor stores 0.
        setCompileTierForTest(-1);
    }
    ~TierProgram()
    {
        bytecodeTier.store(0);
        // Contents first, then the program object, then the memory. The storage came from a plain
        // operator new, so it goes back through operator delete and not a delete expression.
        clearScriptProgram(program_);
        destroyScriptProgram(program_);
        ::operator delete(storage_);
    }
    // A copy would destroy the same program and release the same storage a second time.
    TierProgram(const TierProgram&) = delete;
    TierProgram& operator=(const TierProgram&) = delete;

    bool ok() const { return ok_; }
    // Call only when ok() is true.
    int32_t run() { return runScriptFunction(program_->openFn, program_->hostValues, nullptr); }

private:
    ScriptProgram* storage_;
    ScriptProgram* program_;
    bool ok_ = false;
};

void runProgram(benchmark::State& state, const char* text, ScriptTier tier)
{
    TierProgram program(text, tier);
    if (!program.ok()) {
        state.SkipWithError("the program does not compile");
        return;
    }
    // The executor reads the tier switch at run time.
    bytecodeTier.store(tier == SCRIPT_TIER_BYTECODE ? 1 : 0);
    for (auto _ : state) {
        // One iteration is one full OPEN(), which is 2000 passes of the script's own loop.
        benchmark::DoNotOptimize(program.run());
    }
}

// The two functions of a pair differ only in the tier, so their ratio compares the same source
// text.
void treeArithmetic(benchmark::State& state) { runProgram(state, ARITHMETIC, SCRIPT_TIER_TREE); }
void bytecodeArithmetic(benchmark::State& state) { runProgram(state, ARITHMETIC, SCRIPT_TIER_BYTECODE); }
void treeArrays(benchmark::State& state) { runProgram(state, ARRAYS, SCRIPT_TIER_TREE); }
void bytecodeArrays(benchmark::State& state) { runProgram(state, ARRAYS, SCRIPT_TIER_BYTECODE); }
void treeConditions(benchmark::State& state) { runProgram(state, CONDITIONS, SCRIPT_TIER_TREE); }
void bytecodeConditions(benchmark::State& state) { runProgram(state, CONDITIONS, SCRIPT_TIER_BYTECODE); }
BENCHMARK(treeArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(bytecodeArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(treeArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(bytecodeArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(treeConditions)->Unit(benchmark::kMicrosecond);
BENCHMARK(bytecodeConditions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A figure below 1 means bytecode is faster; 0.5 would be half the tree's time.
    reporter.printRatio("arithmetic", "bytecode / tree", "bytecodeArithmetic", "treeArithmetic");
    reporter.printRatio("arrays", "bytecode / tree", "bytecodeArrays", "treeArrays");
    reporter.printRatio("conditions", "bytecode / tree", "bytecodeConditions", "treeConditions");
    benchmark::Shutdown();
    return 0;
}
