// The memory built-ins against plain C++: copyMemory of 1,000,000 floats into an int array (the
// conversion per element) against a conversion loop, and memoryCopy of 1 MB between two texts
// against memcpy. The rows are called as the executor calls them, names resolved in OPEN.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "host/main_program.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/expressions/expr_operands.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two benchmarks call built-in handlers directly from C++, and two do the same work on plain
// vectors. The built-in side looks its row up by declaration text, fills a Frame with arguments
// and calls the row's handler once a round. Both built-in benchmarks share one main program,
// compiled on first use by programReady and kept until main drops it after the last run. The
// arrays are globals of that program, so programReady must succeed before global or a handler is
// used.
constexpr int32_t FLOATS = 1000000;
constexpr int32_t BYTES = 1 << 20;

// Matches the whole declaration character by character, so the text passed must be spelled exactly
// as in the table. Rows without a text are passed over.
const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    return nullptr;
}

// The program whose globals the rows work on; compiled once.
bool programReady() {
    // The static keeps the result, so a failed compile is not tried again: each later call returns
    // the same false and the benchmark is skipped.
    static const bool ready = [] {
        playerStaticSetup();
        mainProgramText = "float src[" + std::to_string(FLOATS) + "];\nint dst[" + std::to_string(FLOATS) +
                          "];\nchar a[" + std::to_string(BYTES) + "];\nchar b[" + std::to_string(BYTES) +
                          "];\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) return false;
        // OPEN is never run here; making it the current and the running function gives the
        // handlers a function to resolve names in.
        setCurrentFunction(mainProgram->openFn);
        mainProgram->runningFn = mainProgram->openFn;
        return true;
    }();
    return ready;
}

ScriptVariable& global(const char* name) { return mainProgram->globals[findGlobalIndex(mainProgram->openFn, name)]; }

// The argument slots of one call. Each slot is initialised first, and a benchmark then fills just
// the ones its declaration has.
struct Frame {
    ScriptVariable v[16];
    Frame() {
        for (ScriptVariable& r : v) initScriptVariable(&r);
    }
    void i(int k, int32_t value) {
        v[k].kind = VAR_INT;
        v[k].intValue = value;
    }
    // The slot points into the caller's string, which must outlive the Frame and stay unchanged.
    // The count takes in the terminating zero: "a" gives 2.
    void name(int k, std::string& text) {
        v[k].kind = VAR_TEXT;
        v[k].text = text.data();
        v[k].count = int32_t(text.size() + 1);
    }
};

void copyMemoryFloatsToInts(benchmark::State& state) {
    if (!programReady()) return state.SkipWithError("the program did not compile");
    const BuiltinRow* row = rowOf("int copyMemory(int nvar1,int offset1,int nvar2,int offset2,int nb)");
    Frame f;
    // The destination pair comes before the source pair, and the last argument counts elements,
    // not bytes.
    f.i(0, 32768 + findGlobalIndex(mainProgram->openFn, "dst"));
    f.i(1, 0);
    f.i(2, 32768 + findGlobalIndex(mainProgram->openFn, "src"));
    f.i(3, 0);
    f.i(4, FLOATS);
    // Halves give every odd element a fraction to lose in the conversion: k = 3 stores 1.5. The
    // fill is done before timing starts, and conversionLoop uses the same values.
    for (int32_t k = 0; k < FLOATS; ++k) global("src").floatData[k] = float(k) * 0.5f;
    for (auto _ : state) {
        row->intHandler(f.v, nullptr, nullptr);
        benchmark::DoNotOptimize(global("dst").intData[FLOATS - 1]);
    }
    state.SetItemsProcessed(state.iterations() * FLOATS);
}

void conversionLoop(benchmark::State& state) {
    std::vector<float> src(FLOATS);
    std::vector<int32_t> dst(FLOATS);
    for (int32_t k = 0; k < FLOATS; ++k) src[size_t(k)] = float(k) * 0.5f;
    for (auto _ : state) {
        for (int32_t k = 0; k < FLOATS; ++k) dst[size_t(k)] = scriptFloatToInt(src[size_t(k)]);
        benchmark::DoNotOptimize(dst.data());
        // Makes the compiler treat the stores to dst as seen, so it can't drop or merge rounds.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FLOATS);
}

void memoryCopyOneMegabyte(benchmark::State& state) {
    if (!programReady()) return state.SkipWithError("the program did not compile");
    const BuiltinRow* row = rowOf("int memoryCopy(char *dest,char *src,int nb)");
    // These are the names of the globals a and b, not the bytes to copy; the handler gets the
    // program as well, to find them in.
    std::string dest = "a", src = "b";
    Frame f;
    f.name(0, dest);
    f.name(1, src);
    f.i(2, BYTES);
    for (auto _ : state) {
        row->contextHandler(f.v, mainProgram, nullptr);
        benchmark::DoNotOptimize(global("a").text[BYTES - 1]);
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}

void plainMemcpy(benchmark::State& state) {
    std::vector<char> a(BYTES), b(BYTES, 1);
    for (auto _ : state) {
        std::memcpy(a.data(), b.data(), BYTES);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}

BENCHMARK(copyMemoryFloatsToInts)->Unit(benchmark::kMicrosecond);
BENCHMARK(conversionLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(memoryCopyOneMegabyte)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios come from results the reporter gathered during the run, found by benchmark name,
    // so these strings must follow any renaming.
    reporter.printRatio("1,000,000 floats into an int array", "copyMemory / conversion loop", "copyMemoryFloatsToInts",
                        "conversionLoop");
    reporter.printRatio("1 MB between two texts", "memoryCopy / memcpy", "memoryCopyOneMegabyte", "plainMemcpy");
    benchmark::Shutdown();
    // The program stays null when a filter leaves out both built-in benchmarks, as nothing has
    // compiled it then.
    if (mainProgram) dropMainProgram();
    return 0;
}
