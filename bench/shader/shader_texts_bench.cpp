// Translating the fixture effects and building their texts, against compiling the same texts with the
// HLSL bridge: the translator's share of what attaching an effect costs.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "shader/effect_script.h"
#include "shader/effect_source.h"
#include "shader/program_texts.h"
#include "shader/translator_lists.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures how long translating a set of effect scripts and building their program texts takes,
// against compiling those texts. Both benchmarks go through translateAndBuild: the first times it
// and drops the texts, the second calls it once beforehand to collect the programs and times only
// hlslCompile. One iteration of either covers the whole fixture list, so the two times can be
// divided directly.
struct Fixture {
    const char* name;
    int32_t kind;
};
// The name is a file name without its extension, and the kind is handed to shtInitTranslator.
// translateFixtures pairs scripts with this table by position, so both must keep the same order.
constexpr Fixture FIXTURES[] = {{"skinning", EFFECT_SKINNED},
                                {"depth_functions", EFFECT_BUILT_IN},
                                {"two_pass_combiner", EFFECT_BUILT_IN},
                                {"macros_loops", EFFECT_BUILT_IN}};

std::string readScript(const char* name) {
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened gives
    // an empty string, not an error.
    std::ifstream in(std::string(YUB_TEST_DATA) + "/shader/" + name + ".fx", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The vertex flag selects the compile target and the flags; entry must name a function inside
// text.
struct Program {
    std::string text;
    std::string entry;
    bool vertex;
};

// Translates one script and builds its texts in the device's order; the programs are appended.
bool translateAndBuild(ShaderTranslator& t, const std::string& script, int32_t kind, std::vector<Program>* programs) {
    // Initialised for every script, which lets one translator be used for many scripts in turn.
    shtInitTranslator(t, kind);
    if (!shtTranslateEffectScript(t, script.c_str()))
        return false;
    benchmark::DoNotOptimize(shtBuildEffectText(t));
    for (int32_t p = 0; p < shtPassCount(t); ++p) {
        // Both texts are built even when nobody collects them, so the timed run without a list
        // does the same building work.
        std::string vertex = shtBuildVertexProgramText(t, p);
        std::string pixel = shtBuildPixelProgramText(t, p);
        if (programs != nullptr) {
            // The entry name ends in the pass number: pass 1 gives RenderPassVS1 and
            // RenderPassPS1.
            programs->push_back({std::move(vertex), "RenderPassVS" + std::to_string(p), true});
            programs->push_back({std::move(pixel), "RenderPassPS" + std::to_string(p), false});
        }
    }
    return true;
}

struct TranslatorDeleter {
    void operator()(ShaderTranslator* t) const {
        // Releases what the translator holds while the object still exists; the delete after it
        // frees the object itself.
        shtFreeTranslator(*t);
        delete t;
    }
};

void translateFixtures(benchmark::State& state) {
    // Scripts are read before the loop, so file access stays out of the measured time.
    std::vector<std::string> scripts;
    for (const Fixture& f : FIXTURES)
        scripts.push_back(readScript(f.name));
    std::unique_ptr<ShaderTranslator, TranslatorDeleter> t(new ShaderTranslator());
    for (auto _ : state)
        for (size_t i = 0; i < scripts.size(); ++i)
            if (!translateAndBuild(*t, scripts[i], FIXTURES[i].kind, nullptr)) {
                // After SkipWithError the benchmark has to leave the loop, hence the return.
                state.SkipWithError("translation failed");
                return;
            }
}

void compileFixtures(benchmark::State& state) {
    std::vector<Program> programs;
    {
        // The translator is freed at the end of this block, before timing starts; the programs own
        // their strings and remain valid.
        std::unique_ptr<ShaderTranslator, TranslatorDeleter> t(new ShaderTranslator());
        for (const Fixture& f : FIXTURES)
            translateAndBuild(*t, readScript(f.name), f.kind, &programs);
    }
    for (auto _ : state)
        for (const Program& p : programs) {
            // New blobs for each program, released at the end of the pass, so releasing the
            // results is part of the measured time.
            HlslBlobPtr code;
            HlslBlobPtr errors;
            if (hlslCompile(p.text.data(), p.text.size(), nullptr, p.entry.c_str(), p.vertex ? "vs_5_0" : "ps_5_0",
                            p.vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                                     : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION,
                            0, &code, &errors) != HLSL_OK) {
                state.SkipWithError("compile failed");
                return;
            }
        }
}

} // namespace

BENCHMARK(translateFixtures)->Unit(benchmark::kMillisecond);
BENCHMARK(compileFixtures)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A figure of 0.1 would mean that translating and building take a tenth of the compile time.
    reporter.printRatio("fixture effects", "translate and build / compile", "translateFixtures", "compileFixtures");
    benchmark::Shutdown();
    return 0;
}
