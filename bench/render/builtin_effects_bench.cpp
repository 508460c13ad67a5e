// The 44 built-in effect scripts of the start and base groups: translating them against translating
// and compiling them (program texts, the bridge and the shader objects of the recording device), in
// the same run, as a ratio: how much of a creation batch the compile workers take off the thread that
// translates.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "device/d3d11/effect_compile.h"
#include "device/d3d11/effect_storage.h"
#include "platform/d3d11/d3d11_device.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/builtin_effect_table.h"
#include "shader/effect_script.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

std::vector<const char*> scripts()
{
    std::vector<const char*> texts;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot)
        if (const char* text = builtinEffectText(slot))
            texts.push_back(text);
    return texts;
}

void translateOnly(benchmark::State& state)
{
    const std::vector<const char*> texts = scripts();
    for (auto _ : state)
        for (const char* text : texts) {
            ShaderTranslator* t = new ShaderTranslator();
            shtInitTranslator(*t, -1);
            benchmark::DoNotOptimize(shtTranslateEffectScript(*t, text));
            shtFreeTranslator(*t);
            delete t;
        }
}
BENCHMARK(translateOnly)->Unit(benchmark::kMillisecond);

void translateAndCompile(benchmark::State& state)
{
    const std::vector<const char*> texts = scripts();
    for (auto _ : state)
        for (const char* text : texts) {
            EffectBuffer buffer;
            constructEffectBuffer(&buffer);
            buffer.d3dDevice = recordingDevice();
            char* error = devBufferSetEffect(buffer, text);
            if (error)
                std::fprintf(stderr, "%s\n", error);
            std::free(error);
            devBufferFree(buffer);
        }
}
BENCHMARK(translateAndCompile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("44 built-in effect scripts", "translate and compile / translate", "translateAndCompile",
                        "translateOnly");
    benchmark::Shutdown();
    return 0;
}
