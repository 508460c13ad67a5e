// Compiling the device's 16 at-start effects from their scripts (translation, program texts, the bridge
// and the shader objects of the recording device), on one thread and on four, as ratios to the bridge
// compiling the same program texts alone on one thread, in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/scripts/device_effect_scripts.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "shader/effect_script.h"
#include "shader/program_texts.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

std::vector<const char*> atStartScripts() {
    std::vector<const char*> scripts;
    for (const DeviceEffectScript& row : DEVICE_EFFECT_SCRIPTS)
        if (row.compileAtStart) scripts.push_back(row.script);
    return scripts;
}

// Compiles scripts [first, first + count) into fresh buffers and frees them.
void compileRange(const std::vector<const char*>& scripts, size_t first, size_t count) {
    for (size_t i = first; i < first + count && i < scripts.size(); ++i) {
        EffectBuffer buffer;
        constructEffectBuffer(&buffer);
        devBufferBackend(buffer).d3dDevice = recordingDevice();
        char* error = devBufferSetEffect(buffer, scripts[i]);
        if (error) std::fprintf(stderr, "%s\n", error);
        std::free(error);
        devBufferFree(buffer);
    }
}

void compileOnOneThread(benchmark::State& state) {
    const std::vector<const char*> scripts = atStartScripts();
    for (auto _ : state) compileRange(scripts, 0, scripts.size());
}
BENCHMARK(compileOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void compileOnFourThreads(benchmark::State& state) {
    const std::vector<const char*> scripts = atStartScripts();
    const size_t share = (scripts.size() + 3) / 4;
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (size_t w = 0; w < 4; ++w) workers.emplace_back(compileRange, std::cref(scripts), w * share, share);
        for (std::thread& worker : workers) worker.join();
    }
}
BENCHMARK(compileOnFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the program texts of the same effects, translated beforehand, through the bridge.
void bridgeAlone(benchmark::State& state) {
    struct Program {
        std::string text, entry;
        bool vertex;
    };
    std::vector<Program> programs;
    for (const char* script : atStartScripts()) {
        ShaderTranslator* t = new ShaderTranslator();
        shtInitTranslator(*t, -1);
        if (shtTranslateEffectScript(*t, script))
            for (int32_t p = 0; p < shtPassCount(*t); ++p) {
                programs.push_back({shtBuildVertexProgramText(*t, p), "RenderPassVS" + std::to_string(p), true});
                programs.push_back({shtBuildPixelProgramText(*t, p), "RenderPassPS" + std::to_string(p), false});
            }
        shtFreeTranslator(*t);
        delete t;
    }
    for (auto _ : state)
        for (const Program& program : programs) {
            HlslBlobPtr code, errors;
            hlslCompile(program.text.data(), program.text.size(), nullptr, program.entry.c_str(),
                        program.vertex ? "vs_5_0" : "ps_5_0",
                        program.vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                                       : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION,
                        0, &code, &errors);
            benchmark::DoNotOptimize(code);
        }
}
BENCHMARK(bridgeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // wall time: the four-thread case is about elapsed time
    return runRatioBenchmarks(argc, argv, false, {
        {"16 at-start device effects, one thread", "whole compile / bridge alone",
         "compileOnOneThread", "bridgeAlone"},
        {"16 at-start device effects, four threads", "whole compile / bridge alone",
         "compileOnFourThreads", "bridgeAlone"},
    });
}
