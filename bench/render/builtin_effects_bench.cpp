// The 44 built-in effect scripts of the start and base groups: translating them against translating
// and compiling them (program texts, the bridge and the shader objects of the recording device), in
// the same run, as a ratio: how much of a creation batch the compile workers take off the thread that
// translates. Then the whole set of a level-3 scene created on the recording device with up to 17
// compile workers at once against 1 and 4, in wall time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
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
            devBufferBackend(buffer).d3dDevice = recordingDevice();
            char* error = devBufferSetEffect(buffer, text);
            if (error)
                std::fprintf(stderr, "%s\n", error);
            std::free(error);
            devBufferFree(buffer);
        }
}
BENCHMARK(translateAndCompile)->Unit(benchmark::kMillisecond);

// The whole set of a level-3 scene, made with at most `workers` compile workers running at once.
void createWithWorkers(benchmark::State& state)
{
    RenderDevice& device = recordingRenderDevice();
    const int32_t kept = effectCompileUnfinishedLimit;
    effectCompileUnfinishedLimit = int32_t(state.range(0)) - 1;
    for (auto _ : state) {
        SceneContext* scene = sceneConstruct(sceneAllocate());
        scene->device = &device;
        scene->lightingLevel = 3;
        effectsCreateBuiltIns(scene);
        state.PauseTiming();
        effectsDeleteBuiltIns(scene);
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        state.ResumeTiming();
    }
    effectCompileUnfinishedLimit = kept;
}
BENCHMARK(createWithWorkers)->Arg(1)->Arg(4)->Arg(17)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    // Wall time: the workers run side by side.
    const struct {
        const char* label;
        const char* reference;
    } fewer[] = {{"17 workers / 1 worker", "createWithWorkers/1/real_time"},
                 {"17 workers / 4 workers", "createWithWorkers/4/real_time"}};
    for (const auto& f : fewer) {
        const double r = reporter.ratioOf(false, "createWithWorkers/17/real_time", f.reference);
        if (r >= 0)
            std::printf("whole built-in set at level 3: %s = %.2f\n", f.label, r);
    }
    benchmark::Shutdown();
    return 0;
}
