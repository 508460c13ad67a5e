// The bytecode runner on a few expression blocks built from hand-made trees, against the same
// expression written in C++ on the same variables. After the runs the program prints each
// bytecode figure as a ratio of its C++ figure from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/bytecode/bytecode.h"
#include "script/bytecode/bytecode_builder.h"
#include "script/bytecode/bytecode_interp.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/script_records.h"
#include "ratio_reporter.h"

namespace {

// Times small expression blocks in pairs, one benchmark running a finished bytecode block and its
// partner computing the same formula in C++. A Bench supplies the function record and the variable
// cells; the trees built from it hold the addresses of those cells, so a value written through i()
// or a() is what the leaves point at. Building and finishing a block happens before the timed
// loop, which only writes inputs, runs and keeps the result alive. A block is destroyed while its
// Bench still exists. At the end main pairs the figures by benchmark name.
constexpr int ROUNDS = 1000;  // evaluations per benchmark iteration

// One function record with a few locals: ints i, j, n; floats a, b, c, d, f; an int array.
struct Bench {
    // Held by pointer and filled by createCompiledFunction in the constructor; the blocks are
    // created from this record, so it has to outlive them.
    std::unique_ptr<CompiledFunction> fn = std::make_unique<CompiledFunction>();
    std::unique_ptr<ScriptVariable[]> locals = std::make_unique<ScriptVariable[]>(SCRIPT_VARIABLE_LIMIT);
    // The array local borrows this vector's buffer, so the vector must not grow or be reassigned
    // after the constructor. Every element is 3.
    std::vector<int32_t> array = std::vector<int32_t>(64, 3);
    // Holds only the roots passed to assignment() and condition(). A node hanging below a root
    // must not be added as well, or it would be freed twice.
    std::vector<ExprNode*> trees;
    // A member and not a local of assignment(), so the address given to buildAssignment stays
    // valid after that call returns.
    SourceLine line{};

    Bench()
    {
        createCompiledFunction(fn.get());
        // The three scratch buffers come from calloc, so they start zeroed and have to be released
        // with std::free, as the destructor does.
        fn->floatTemps = static_cast<float*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(float)));
        fn->intTemps = static_cast<int32_t*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(int32_t)));
        fn->conditionTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_CONDITION_TEMPS, 1));
        for (int32_t k = 0; k < SCRIPT_VARIABLE_LIMIT; ++k) {
            initScriptVariable(&locals[k]);
        }
        fn->locals = locals.get();
        // Slots 0 to 7 are the scalars behind the accessors below and slot 8 is the array, which
        // makes nine.
        fn->localCount = 9;
        ScriptVariable& arr = locals[8];
        arr.kind = VAR_INT_ARRAY;
        arr.intData = array.data();
        arr.count = 64;
        arr.count2 = 1;
        // The vector owns the storage, so the record is marked as not owning it.
        arr.ownsData = 0;
    }

    ~Bench()
    {
        for (ExprNode* t : trees) {
            freeExprTree(t);
        }
        std::free(fn->floatTemps);
        std::free(fn->intTemps);
        std::free(fn->conditionTemps);
    }

    // The slot numbers here are the ones the trees use: floatVar(7) builds a leaf on the cell f()
    // returns. Changing a slot means changing both places.
    int32_t& i() { return locals[0].intValue; }
    int32_t& j() { return locals[1].intValue; }
    int32_t& n() { return locals[2].intValue; }
    float& a() { return locals[3].floatValue; }
    float& b() { return locals[4].floatValue; }
    float& c() { return locals[5].floatValue; }
    float& d() { return locals[6].floatValue; }
    float& f() { return locals[7].floatValue; }

    static ExprNode* node(uint8_t kind, ExprNode* l = nullptr, ExprNode* r = nullptr)
    {
        ExprNode* e = createExprNode();
        e->kind = kind;
        e->left = l;
        e->right = r;
        return e;
    }
    // Records the slot number and also the address of the cell. The locals block is allocated once
    // and never resized, so the address holds for the life of the Bench.
    ExprNode* intVar(int32_t k)
    {
        ExprNode* e = node(EXPR_INT_LOCAL);
        e->index = k;
        e->intLeaf = &locals[k].intValue;
        return e;
    }
    ExprNode* floatVar(int32_t k)
    {
        ExprNode* e = node(EXPR_FLOAT_LOCAL);
        e->index = k;
        e->floatLeaf = &locals[k].floatValue;
        return e;
    }
    static ExprNode* intConst(int32_t v)
    {
        ExprNode* e = node(EXPR_INT_CONST);
        e->index = v;
        // The constant points at its own index field, so it can be read through intLeaf just like
        // a variable: intConst(3) has index 3 and *intLeaf is 3. A bytewise copy of the node would
        // still point into the first one.
        e->intLeaf = &e->index;
        return e;
    }
    static ExprNode* floatConst(float v)
    {
        ExprNode* e = node(EXPR_FLOAT_CONST);
        e->floatConst = v;
        e->floatLeaf = &e->floatConst;
        return e;
    }

    // The finished block of "target = value".
    BytecodeBlock* assignment(ExprNode* target, ExprNode* value)
    {
        // The Bench takes over both trees here and frees them in its destructor, so a caller must
        // not free them or pass the same tree again.
        trees.push_back(target);
        trees.push_back(value);
        line = SourceLine{};
        line.tree3 = target;
        line.tree = value;
        // The field takes a non-const pointer, hence the cast; the literal must not be written
        // through it. The pointer is cleared again once the block is built.
        line.expression = const_cast<char*>("=");
        // Both markers go back to none, so a build does not start from what an earlier one left in
        // the shared record.
        fn->lastCodeLine = CODE_RUN_NONE;
        fn->mergeHead = CODE_RUN_NONE;
        BytecodeBlock* blk = createBytecodeBlock(fn.get());
        buildAssignment(blk, nullptr, 0, &line, -1);
        line.expression = nullptr;
        finishBytecodeBlock(blk);
        return blk;
    }

    BytecodeBlock* condition(ExprNode* tree)
    {
        trees.push_back(tree);
        // Empties the three temporary stacks, so the condition is built from slot 0 whatever was
        // built before on this record.
        fn->floatTop = fn->intTop = fn->conditionTop = 0;
        BytecodeBlock* blk = createBytecodeBlock(fn.get());
        buildCondition(blk, tree);
        finishBytecodeBlock(blk);
        return blk;
    }
};

// f = a * b + c * d - a / 2.0
void bytecodeFloatExpression(benchmark::State& state)
{
    Bench s;
    BytecodeBlock* blk = s.assignment(
        s.floatVar(7), Bench::node(EXPR_SUB,
                                   Bench::node(EXPR_ADD, Bench::node(EXPR_MUL, s.floatVar(3), s.floatVar(4)),
                                               Bench::node(EXPR_MUL, s.floatVar(5), s.floatVar(6))),
                                   Bench::node(EXPR_DIV, s.floatVar(3), Bench::floatConst(2.0f))));
    // With these inputs round r = 2 gives 2 * 1.5 + 0.25 * 4 - 2 / 2 = 3.
    s.b() = 1.5f;
    s.c() = 0.25f;
    s.d() = 4.0f;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.a() = static_cast<float>(r);
            runBytecode(blk);
        }
        benchmark::DoNotOptimize(s.f());
    }
    // One item is one evaluation, so the item rate does not depend on how many rounds an iteration
    // holds.
    state.SetItemsProcessed(state.iterations() * ROUNDS);
    // Must come before the end of the scope, where the Bench frees the trees and the record this
    // block was built from.
    destroyBytecodeBlock(blk);
}
BENCHMARK(bytecodeFloatExpression);

void nativeFloatExpression(benchmark::State& state)
{
    Bench s;
    s.b() = 1.5f;
    s.c() = 0.25f;
    s.d() = 4.0f;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.a() = static_cast<float>(r);
            // Makes the compiler assume memory was read and changed, so the inputs are really
            // stored and loaded again in each round, as the bytecode runner finds them in memory.
            benchmark::ClobberMemory();
            s.f() = s.a() * s.b() + s.c() * s.d() - s.a() / 2.0f;
            // Without this barrier the stores to f from earlier rounds could be dropped, since
            // only the last one is read.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(s.f());
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
}
BENCHMARK(nativeFloatExpression);

// n = i * 3 + j
void bytecodeIntExpression(benchmark::State& state)
{
    Bench s;
    BytecodeBlock* blk = s.assignment(
        s.intVar(2), Bench::node(EXPR_ADD, Bench::node(EXPR_MUL, s.intVar(0), Bench::intConst(3)), s.intVar(1)));
    // With j at 7, round r = 10 gives 10 * 3 + 7 = 37.
    s.j() = 7;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.i() = r;
            runBytecode(blk);
        }
        benchmark::DoNotOptimize(s.n());
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
    destroyBytecodeBlock(blk);
}
BENCHMARK(bytecodeIntExpression);

void nativeIntExpression(benchmark::State& state)
{
    Bench s;
    s.j() = 7;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            // The largest sum is 999 * 3 + 7 = 3004, which a float holds exactly, so the trip
            // through float in the next statement loses nothing.
            s.i() = r;
            benchmark::ClobberMemory();
            // n = i * 3 + j, with the int conversion the language gives the sum
            s.n() = static_cast<int32_t>(static_cast<float>(s.i() * 3) + static_cast<float>(s.j()));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(s.n());
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
}
BENCHMARK(nativeIntExpression);

// i < 40 && a < b
void bytecodeCondition(benchmark::State& state)
{
    Bench s;
    BytecodeBlock* blk = s.condition(Bench::node(EXPR_AND,
                                                 Bench::node(EXPR_LESS, s.intVar(0), Bench::intConst(40)),
                                                 Bench::node(EXPR_LESS, s.floatVar(3), s.floatVar(4))));
    // Over the 1000 rounds i < 40 holds 640 times, and a < 500 then fails in half of those, so 320
    // rounds count as true. Both outcomes of both tests occur.
    s.b() = 500.0f;
    int32_t count = 0;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.i() = r & 63;
            s.a() = static_cast<float>(r);
            count += runBytecodeCondition(blk);
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
    destroyBytecodeBlock(blk);
}
BENCHMARK(bytecodeCondition);

void nativeCondition(benchmark::State& state)
{
    Bench s;
    s.b() = 500.0f;
    int32_t count = 0;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.i() = r & 63;
            s.a() = static_cast<float>(r);
            benchmark::ClobberMemory();
            // The single & evaluates both comparisons without a short-circuit jump; they have no
            // side effects, so the result equals that of &&. The sum lives in a local, so no
            // second barrier is needed.
            count += (s.i() < 40) & (s.a() < s.b());
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
}
BENCHMARK(nativeCondition);

// f = v[i] * a + v[j] (element reads with the index test)
void bytecodeElementRead(benchmark::State& state)
{
    Bench s;
    // Builds a read of the array in slot 8; the index expression hangs on next, not on left or
    // right. Each call makes fresh nodes, so no node sits in the tree twice.
    auto element = [&](int32_t indexVar) {
        ExprNode* e = Bench::node(EXPR_INT_ELEMENT_LOCAL);
        e->index = 8;
        e->next = s.intVar(indexVar);
        return e;
    };
    BytecodeBlock* blk = s.assignment(
        s.floatVar(7),
        Bench::node(EXPR_ADD, Bench::node(EXPR_MUL, element(0), s.floatVar(3)), element(1)));
    s.a() = 0.5f;
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.i() = r & 63;
            // The mask keeps both indexes in 0 to 63: r = 60 gives 65 & 63 = 1. The index test is
            // therefore paid for but never fails, and f comes out as 3 * 0.5 + 3 = 4.5.
            s.j() = (r + 5) & 63;
            runBytecode(blk);
        }
        benchmark::DoNotOptimize(s.f());
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
    destroyBytecodeBlock(blk);
}
BENCHMARK(bytecodeElementRead);

void nativeElementRead(benchmark::State& state)
{
    Bench s;
    s.a() = 0.5f;
    const ScriptVariable& v = s.locals[8];
    // Tests the index against the count in the record and yields 0 outside it, so the C++ side
    // pays for a range check too.
    auto read = [&](int32_t k) {
        return k >= 0 && k < v.count ? static_cast<float>(v.intData[k]) : 0.0f;
    };
    for (auto _ : state) {
        for (int r = 0; r < ROUNDS; ++r) {
            s.i() = r & 63;
            s.j() = (r + 5) & 63;
            benchmark::ClobberMemory();
            s.f() = read(s.i()) * s.a() + read(s.j());
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(s.f());
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS);
}
BENCHMARK(nativeElementRead);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The same reporter has to see the runs and print the ratios, and the names passed below must
    // match the registered function names exactly.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("float expression", "bytecode / C++", "bytecodeFloatExpression", "nativeFloatExpression");
    reporter.printRatio("int expression", "bytecode / C++", "bytecodeIntExpression", "nativeIntExpression");
    reporter.printRatio("condition", "bytecode / C++", "bytecodeCondition", "nativeCondition");
    reporter.printRatio("element reads", "bytecode / C++", "bytecodeElementRead", "nativeElementRead");
    benchmark::Shutdown();
    return 0;
}
