// The executor's line loop against a plain C++ loop doing the same sums: for (i = 0; i < N; i++)
// sum += i * 2 + 1, once with the quick for form and once with the general form (condition tree
// evaluated on every pass). After the runs the program prints each executor figure as a ratio of
// the C++ loop's figure from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "script/run/assign_handlers.h"
#include "script/run/executor.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "ratio_reporter.h"

namespace {

// The loop adds the odd numbers 1, 3, 5 and so on, so the sum after N passes is N squared. For
// 10000 that is 100,000,000, well inside int32_t; a count above 46340 would overflow it.
constexpr int32_t LOOP_COUNT = 10000;

// A program with one function holding the loop; the trees come from coded text.
class LoopProgram {
public:
    // Builds the program record by hand in raw storage, with no script text compiled. The quick
    // flag changes just the types of the first and last lines, so both forms run the same trees
    // and the same body.
    explicit LoopProgram(bool quick)
        : storage_(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram)))),
          program_(createScriptProgram(storage_))
    {
        function_ = appendScriptFunction(program_, "loop");
        function_->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t k = 0; k < SCRIPT_VARIABLE_LIMIT; ++k) {
            initScriptVariable(&function_->locals[k]);
        }
        // Local 0 is the loop counter and local 1 the sum. The coded texts below and run() refer
        // to them by these positions.
        function_->localCount = 2;
        function_->locals[0].kind = VAR_INT;
        function_->locals[1].kind = VAR_INT;
        function_->program = program_;
        function_->functionTable = program_->functionIndex;
        function_->globals = program_->globals;
        function_->structTypes = program_->structTypes;
        function_->structTypeCount = &program_->structTypeCount;
        program_->functionIndex[0] = function_;

        const std::string i = variable(0);
        // The lines are filled in a zeroed local array, so a field not set here is zero or null,
        // and are then copied to the heap array that the function keeps.
        SourceLine lines[3] = {};
        lines[0].type = quick ? TYPE_FORFAST : TYPE_FOR;
        lines[0].tree = tree(i);
        lines[0].tree2 = tree("0");
        lines[0].tree3 = condition(i + "e" + std::to_string(LOOP_COUNT));
        lines[0].step = 1;
        // Index 3 is one past the closing line and equals lineCount, so the loop's exit lies at
        // the end of the function.
        lines[0].jumpTarget = 3;
        lines[1].type = TYPE_OPERATION;
        lines[1].tree3 = tree(variable(1));
        lines[1].tree = tree(i + "*2+1");
        lines[1].handler = statementHandlerTable[3];
        lines[1].ownerFunction = function_;
        // The closing line must be of the same form as the opening one: FORFAST pairs with
        // NEXTFAST, FOR with NEXT.
        lines[2].type = quick ? TYPE_NEXTFAST : TYPE_NEXT;
        function_->lines = new SourceLine[3];
        for (int32_t k = 0; k < 3; ++k) {
            function_->lines[k] = lines[k];
        }
        function_->lineCount = 3;
    }
    // The storage came from a plain operator new, so the program is cleared and destroyed in place
    // first and the raw memory is released last.
    ~LoopProgram()
    {
        clearScriptProgram(program_);
        destroyScriptProgram(program_);
        ::operator delete(storage_);
    }
    // A copy would release the same storage a second time.
    LoopProgram(const LoopProgram&) = delete;
    LoopProgram& operator=(const LoopProgram&) = delete;

    int32_t run()
    {
        runScriptFunction(function_, nullptr, nullptr);
        return function_->locals[1].intValue;
    }

private:
    // A variable in coded text is two bytes, V and then 128 plus its index, so local 0 is V
    // followed by byte 128.
    static std::string variable(int32_t k)
    {
        std::string text(1, 'V');
        text += static_cast<char>(128 + k);
        return text;
    }
    // Each tree is built from the whole text and then prepared, once, before any timing.
    ExprNode* tree(const std::string& text)
    {
        ExprNode* node = buildExprTree(function_, text.c_str(), 0, static_cast<int32_t>(text.size()));
        prepareExprTree(function_, 0, node);
        return node;
    }
    ExprNode* condition(const std::string& text)
    {
        ExprNode* node = buildConditionTree(function_, text.c_str(), 0, static_cast<int32_t>(text.size()));
        prepareExprTree(function_, 0, node);
        return node;
    }

    // Must stay declared before program_: members are initialised in declaration order, and
    // program_ is created inside this storage.
    ScriptProgram* storage_;
    ScriptProgram* program_;
    CompiledFunction* function_ = nullptr;
};

void executorQuickLoop(benchmark::State& state)
{
    LoopProgram program(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(program.run());
    }
    // Items are loop passes, so the rate printed is per pass and can be compared across the three
    // benchmarks.
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(executorQuickLoop)->Unit(benchmark::kMicrosecond);

void executorGeneralLoop(benchmark::State& state)
{
    LoopProgram program(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(program.run());
    }
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(executorGeneralLoop)->Unit(benchmark::kMicrosecond);

void nativeLoop(benchmark::State& state)
{
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t i = 0; i < LOOP_COUNT; ++i) {
            // Makes the compiler produce every value of i; without it the loop could be folded
            // into a closed formula and there would be nothing to time.
            benchmark::DoNotOptimize(i);
            sum += i * 2 + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(nativeLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("quick for loop", "executor / C++ loop", "executorQuickLoop", "nativeLoop", 1);
    reporter.printRatio("general for loop", "executor / C++ loop", "executorGeneralLoop", "nativeLoop", 1);
    benchmark::Shutdown();
    return 0;
}
