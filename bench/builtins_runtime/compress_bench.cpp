// Compress and Uncompress of 1 MB of text from a script against compress2 and uncompress called
// directly on the same bytes (level 1, the same buffer sizes).
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include "apps/player_setup.h"
#include "host/main_program.h"
#include "script/compile/name_lookups.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Measures what calling the compression built-ins from a script adds to calling zlib directly.
// Text and packed text are generated once and shared, so script and direct runs work on the same
// input. Each script benchmark builds a small program around one call, loads the input into its
// src array, times OPEN and then drops the program.
constexpr int32_t TEXT_BYTES = 1024 * 1024;
constexpr int32_t PACKED_CAPACITY = TEXT_BYTES * 3 / 2;

const std::string& text() {
    static const std::string bytes = [] {
        static const char* words[] = {"lake", "stone", "river", "north", "light", "window", "garden", "seven"};
        std::string t;
        for (uint32_t k = 0; t.size() < size_t(TEXT_BYTES); ++k) {
            // The product wraps at 32 bits, which is well defined for unsigned values, so the text
            // is the same on every run. k = 0 picks word 0 and k = 1 picks word 3, so it begins
            // "lake 0 north ".
            t += words[(k * 2654435761u >> 7) % 8];
            t += (k % 13 == 12) ? ".\r\n" : " ";
            if (k % 29 == 0) t += std::to_string(k * 7919 % 100000) + " ";
        }
        // The last word usually overshoots, so the text is cut to exactly 1,048,576 bytes.
        t.resize(size_t(TEXT_BYTES));
        return t;
    }();
    return bytes;
}

const std::string& packedText() {
    static const std::string packed = [] {
        // zlib reads n as the room available and writes back the packed size, to which the string
        // is then cut.
        uLongf n = compressBound(TEXT_BYTES);
        std::string out(n, '\0');
        compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(text().data()), TEXT_BYTES, 1);
        out.resize(n);
        return out;
    }();
    return packed;
}

// The reference belongs to the compiled program and must not be used after dropMainProgram.
ScriptVariable& globalNamed(const char* name) { return mainProgram->globals[findGlobalIndex(mainProgram->openFn, name)]; }

// Compiles OPEN around `call`, puts `input` into the global src, and times OPEN.
void scriptRounds(benchmark::State& state, const std::string& call, const std::string& input) {
    playerStaticSetup();
    // Both arrays get the larger packed capacity, 1,572,864 bytes, so one program shape serves
    // both directions.
    mainProgramText = "char src[" + std::to_string(PACKED_CAPACITY) + "];\nchar dest[" + std::to_string(PACKED_CAPACITY) +
                      "];\nint n;\nvoid OPEN()\n{\n    n = " + call + ";\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    if (!compileMainProgram(1)) {
        state.SkipWithError("the program did not compile");
        return;
    }
    // The globals exist only once the program is compiled, so the input goes in afterwards. It
    // must fit PACKED_CAPACITY and needs no terminator, as the call passes its length.
    std::memcpy(globalNamed("src").text, input.data(), input.size());
    for (auto _ : state) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    // n keeps the result of the last pass; zero or less means that the built-in refused the call.
    if (globalNamed("n").intValue <= 0) state.SkipWithError("the row refused");
    // Counts the unpacked size in both directions, as the direct versions do, so all the byte
    // rates compare.
    state.SetBytesProcessed(state.iterations() * TEXT_BYTES);
    // Each run compiles its own program, so this one is dropped before the next benchmark starts.
    dropMainProgram();
}

void compressScript(benchmark::State& state) {
    scriptRounds(state, "Compress(src, " + std::to_string(TEXT_BYTES) + ", dest)", text());
}

void uncompressScript(benchmark::State& state) {
    scriptRounds(state, "Uncompress(src, " + std::to_string(packedText().size()) + ", " + std::to_string(TEXT_BYTES) + ", dest)",
                 packedText());
}

void compressDirect(benchmark::State& state) {
    std::vector<Bytef> out(std::max<uLong>(PACKED_CAPACITY, compressBound(TEXT_BYTES)));
    for (auto _ : state) {
        // Set again on each pass, because compress2 overwrites it with the packed size, which
        // would otherwise become the next pass's capacity.
        uLongf n = out.size();
        compress2(out.data(), &n, reinterpret_cast<const Bytef*>(text().data()), TEXT_BYTES, 1);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * TEXT_BYTES);
}

void uncompressDirect(benchmark::State& state) {
    std::vector<Bytef> out(TEXT_BYTES);
    for (auto _ : state) {
        uLongf n = TEXT_BYTES;
        // The first call of packedText() does the packing; where the script benchmark has already
        // run, it only returns the stored string.
        uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(packedText().data()), uLong(packedText().size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * TEXT_BYTES);
}

BENCHMARK(compressScript)->Unit(benchmark::kMillisecond);
BENCHMARK(compressDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(uncompressScript)->Unit(benchmark::kMillisecond);
BENCHMARK(uncompressDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"1 MB of text, level 1", "Compress from a script / compress2", "compressScript", "compressDirect"},
        {"1 MB of text", "Uncompress from a script / uncompress", "uncompressScript", "uncompressDirect"},
    });
}
