// One assignment line run by the tree evaluator and as generated code (memory and register-stack
// forms): a float expression over variables and array elements, and an int index expression. After
// the runs the program prints the generated code's time as a ratio of the tree evaluator's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/abi.h"
#include "platform/exec/exec_memory.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_line.h"
#include "script/machine/jit_templates.h"
#include "script/script_records.h"
#include "script/run/tree_eval.h"
#include "ratio_reporter.h"

namespace {

// Runs one fixed assignment through the tree evaluator and through generated machine code, and
// compares the times. Line holds the variables, arrays and expression trees; SealedLine turns
// those trees into code in executable memory. The trees carry the addresses of Line's own members,
// so a Line must stay where it was built and outlive the code made from it. The inputs do not
// change between runs, so each evaluation yields the same y.
constexpr int32_t LINES_PER_ITERATION = 1000;

ExprNode* node(uint8_t kind, ExprNode* left = nullptr, ExprNode* right = nullptr)
{
    ExprNode* n = createExprNode();
    n->kind = kind;
    n->left = left;
    n->right = right;
    return n;
}

// The leaf only borrows the cell. Freeing the tree leaves the variable alone, and the variable
// must live as long as the tree.
ExprNode* intLeaf(int32_t* cell)
{
    ExprNode* n = node(EXPR_INT_LOCAL);
    n->intLeaf = cell;
    return n;
}

ExprNode* floatLeaf(float* cell)
{
    ExprNode* n = node(EXPR_FLOAT_LOCAL);
    n->floatLeaf = cell;
    return n;
}

// The function, its variables and the line's trees: y = (a * x + e[i + 1]) * (b - x) / (f[i] + 2.5).
struct Line {
    // The locals and the leaves point into this object, so copying or moving a Line would leave
    // them aimed at the old one.
    CompiledFunction function{};
    ScriptVariable locals[2]{};
    int32_t ints[4] = {1, 2, 3, 4};
    float floats[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    // With these values a * x = 3.75, e[2] = 3, b - x = 6.25 and f[1] = 2.5, so y = 6.75 * 6.25 /
    // 5 = 8.4375.
    int32_t i = 1;
    int32_t a = 3;
    float x = 1.25f;
    float b = 7.5f;
    float y = 0;
    ExprNode* value = nullptr;
    ExprNode* target = nullptr;

    Line()
    {
        createCompiledFunction(&function);
        for (ScriptVariable& v : locals) {
            initScriptVariable(&v);
        }
        locals[0].kind = VAR_INT_ARRAY;
        locals[0].intData = ints;
        locals[0].count = 4;
        locals[0].count2 = 1;
        locals[1].kind = VAR_FLOAT_ARRAY;
        locals[1].floatData = floats;
        locals[1].count = 4;
        locals[1].count2 = 1;
        function.locals = locals;
        function.localCount = 2;
        ExprNode* index = node(EXPR_ADD, intLeaf(&i), node(EXPR_INT_CONST));
        index->right->index = 1;
        // A constant is read through its leaf pointer, which here refers to the node's own index
        // field, set to 1 just above.
        index->right->intLeaf = &index->right->index;
        ExprNode* e = node(EXPR_INT_ELEMENT_LOCAL);
        // Selects locals[0], the int array; the float array below is reached as 1. The element's
        // index expression goes on next.
        e->index = 0;
        e->next = index;
        ExprNode* f = node(EXPR_FLOAT_ELEMENT_LOCAL);
        f->index = 1;
        f->next = intLeaf(&i);
        ExprNode* constant = node(EXPR_FLOAT_CONST);
        constant->floatConst = 2.5f;
        constant->floatLeaf = &constant->floatConst;
        ExprNode* sum = node(EXPR_ADD, node(EXPR_MUL, intLeaf(&a), floatLeaf(&x)), e);
        ExprNode* difference = node(EXPR_SUB, floatLeaf(&b), floatLeaf(&x));
        value = node(EXPR_DIV, node(EXPR_MUL, sum, difference), node(EXPR_ADD, f, constant));
        target = floatLeaf(&y);
    }

    ~Line()
    {
        // These two roots reach every node built above. The variable i has a separate leaf in each
        // index expression, so nothing is freed twice.
        freeExprTree(value);
        freeExprTree(target);
        // std::free accepts null, so a buffer that was not allocated needs no test.
        std::free(function.conditionTemps);
        std::free(function.intTemps);
        std::free(function.floatTemps);
        std::free(function.spareTemps);
    }
};

using LineCode = int32_t(YUB_MSABI*)();

// The line's code, wrapped as the generator does, in a sealed block.
struct SealedLine {
    uint8_t* block = nullptr;
    size_t size = 0;

    // The shallow flag picks the form of the code: false for the memory form, true for the
    // register-stack form.
    SealedLine(Line& line, bool shallow)
    {
        // The body is generated into this stack buffer first, because its length must be known
        // before the executable block can be sized.
        uint8_t code[JIT_WORK_BUFFER];
        const int32_t length = jitAssignmentCode(&line.function, line.target, JIT_ASSIGN_SET, line.value, shallow, code,
                                                 sizeof code);
        // The wrapper adds a fixed number of bytes, so the block is the body plus that constant.
        size = static_cast<size_t>(length + JIT_WRAPPER_BYTES);
        block = execMemoryAlloc(size);
        jitWrapLineCode(code, length, block);
        // Sealing comes after the last write to the block and before the first call into it.
        execMemorySeal(block, size);
    }

    // Needs the same size as the allocation, which is why size is kept beside the block.
    ~SealedLine() { execMemoryFree(block, size); }
};

void treeEvaluator(benchmark::State& state)
{
    Line line;
    for (auto _ : state) {
        for (int32_t k = 0; k < LINES_PER_ITERATION; ++k) {
            // Only the value tree is evaluated here and C++ does the store to y; the generated
            // code performs the store itself.
            line.y = evalTreeFloat(&line.function, line.value);
        }
        benchmark::DoNotOptimize(line.y);
    }
    state.SetItemsProcessed(state.iterations() * LINES_PER_ITERATION);
}
BENCHMARK(treeEvaluator)->Unit(benchmark::kMicrosecond);

void generatedCode(benchmark::State& state, bool shallow)
{
    Line line;
    // Declared after line, so it is destroyed first and the code is gone before the variables it
    // works on.
    SealedLine sealed(line, shallow);
    const LineCode code = reinterpret_cast<LineCode>(sealed.block);
    for (auto _ : state) {
        for (int32_t k = 0; k < LINES_PER_ITERATION; ++k) {
            // The code takes no arguments: where to read and write was fixed when it was generated
            // from this line's trees.
            code();
        }
        benchmark::DoNotOptimize(line.y);
    }
    state.SetItemsProcessed(state.iterations() * LINES_PER_ITERATION);
}

// BENCHMARK registers a function taking only the state, so each form gets a small function that
// fixes the flag.
void memoryForm(benchmark::State& state)
{
    generatedCode(state, false);
}
BENCHMARK(memoryForm)->Unit(benchmark::kMicrosecond);

void registerStackForm(benchmark::State& state)
{
    generatedCode(state, true);
}
BENCHMARK(registerStackForm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both ratios divide by the same tree evaluator run, so the two forms can be compared with
    // each other as well.
    reporter.printRatio("memoryForm", "generated / treeEvaluator", "memoryForm", "treeEvaluator", 3);
    reporter.printRatio("registerStackForm", "generated / treeEvaluator", "registerStackForm", "treeEvaluator", 3);
    benchmark::Shutdown();
    return 0;
}
