// The tree tier against native code: one prepared expression tree (int and float variables, an
// array element, a maths routine) evaluated with evalTreeFloat, and the same expression compiled by
// the C++ compiler reading the same variable records. Printed at the end as a ratio of the two.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "script/expressions/expr_node.h"
#include "script/expressions/expr_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/compile/text_scanners.h"
#include "script/run/tree_eval.h"
#include "ratio_reporter.h"

namespace {

// With the values set below the native side works out 14 + 0.75 - 2.25 + 1.5 = 14. A change here
// must be repeated by hand in nativeEvaluation.
constexpr const char* EXPRESSION = "x*2+y/3-speed*a[i]+sqrt(y)";

// Returns a malloc copy with room for the terminating zero; it has to be released with free, not
// delete.
char* heapText(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

struct Setup {
    ScriptProgram* program = nullptr;
    CompiledFunction* function = nullptr;
    ExprNode* tree = nullptr;

    Setup()
    {
        program = createScriptProgram(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram))));
        function = appendScriptFunction(program, "f");
        function->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t k = 0; k < SCRIPT_VARIABLE_LIMIT; ++k) {
            initScriptVariable(&function->locals[k]);
        }
        // The two arrays run in parallel, and the order fixes the index of each local:
        // nativeEvaluation reads x, y, speed, a and i as locals 0 to 4.
        const char* names[] = {"x", "y", "speed", "a", "i"};
        const int32_t kinds[] = {VAR_INT, VAR_FLOAT, VAR_FLOAT, VAR_FLOAT_ARRAY, VAR_INT};
        for (int32_t k = 0; k < 5; ++k) {
            function->locals[k].kind = kinds[k];
            function->locals[k].name = heapText(names[k]);
        }
        ScriptVariable& a = function->locals[3];
        a.count = 8;
        a.count2 = 1;
        a.floatData = static_cast<float*>(std::calloc(8, sizeof(float)));
        // Both pointers name the same block of eight elements, so the array has one storage
        // whichever pointer is read.
        a.intData = reinterpret_cast<int32_t*>(a.floatData);
        for (int32_t k = 0; k < 8; ++k) {
            // Element k holds k / 2, so a[3], the one the expression reads, is 1.5.
            a.floatData[k] = 0.5f * static_cast<float>(k);
        }
        function->locals[0].intValue = 7;
        function->locals[1].floatValue = 2.25f;
        function->locals[2].floatValue = 1.5f;
        function->locals[4].intValue = 3;
        function->localCount = 5;
        bindFunctionsToProgram(program, nullptr, nullptr, function);
        function->structTypes = program->structTypes;
        function->structTypeCount = &program->structTypeCount;
        borrowScratchBuffers(&function->scratch, &program->scratch);
        // The names, kinds and localCount are filled in before this call, since the expression's
        // text names the variables and is translated against this function.
        const char* coded = translateExpression(function, EXPRESSION);
        tree = buildExprTree(function, coded, 0, static_cast<int32_t>(std::strlen(coded)));
        prepareExprTree(function, 0, tree);
    }
};

// Built on the first call and shared afterwards, so both benchmarks read the same records. Each
// calls it before its timing loop, which keeps the construction out of the figures.
Setup& setup()
{
    static Setup s;
    return s;
}

void treeEvaluation(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        benchmark::DoNotOptimize(evalTreeFloat(s.function, s.tree));
    }
}
BENCHMARK(treeEvaluation);

void nativeEvaluation(benchmark::State& state)
{
    ScriptVariable* l = setup().function->locals;
    for (auto _ : state) {
        // Tells the compiler that memory may have changed, so the records are read again on every
        // pass; otherwise the whole value could be computed once outside the loop.
        benchmark::ClobberMemory();
        const int32_t i = l[4].intValue;
        // An index outside the array gives 0, so the native side pays for a bounds check too. Here
        // i is 3 of 8 and the element is read.
        const float element = i >= 0 && i < l[3].count ? l[3].floatData[i] : 0.0f;
        const float value = static_cast<float>(l[0].intValue * 2) + l[1].floatValue / 3.0f -
                            l[2].floatValue * element + std::sqrt(l[1].floatValue);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(nativeEvaluation);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two names must match the registered functions, and the ratio can be taken only after the
    // run has filled the reporter.
    reporter.printRatio(EXPRESSION, "tree / native", "treeEvaluation", "nativeEvaluation");
    benchmark::Shutdown();
    return 0;
}
