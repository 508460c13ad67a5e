// Setting a matrix parameter of an effect buffer through its first-initial table, as a ratio to the
// same set found by name search (devFxFindParam) in the same run. The effect is a typical scene
// effect's declarations: eight textures, thirty vectors and the camera matrices, eight pixel vectors.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/effects/compiled_effect.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/d3d11/device_d3d11.h"
#include "ratio_reporter.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

char* copy(const char* text) {
    char* out = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(out, text);
    return out;
}

// A buffer whose effect holds the declarations only: without passes nothing is compiled.
struct BenchEffect {
    BenchEffect() {
        shtInitTranslator(*translator, -1);
        char name[16];
        for (int i = 0; i < 8; ++i) {
            std::snprintf(name, sizeof name, "Tex%d", i);
            translator->textureNames[i] = copy(name);
            std::snprintf(name, sizeof name, "Pix%d", i);
            translator->pixelVectorNames[translator->pixelVectorCount++] = copy(name);
        }
        auto declare = [&](const char* n, int32_t kind) {
            const int32_t reg = translator->vertexRegisterCount;
            translator->vertexConstantNames[reg] = copy(n);
            translator->vertexConstantCodes[reg] = kind;
            translator->vertexRegisterCount += kind == 1 ? 4 : 1;
        };
        for (int i = 0; i < 30; ++i) {
            std::snprintf(name, sizeof name, "Vec%02d", i);
            declare(name, 2);
        }
        declare("WORLD", 1);
        declare("VIEWPROJ", 1);
        buffer.translator = translator;
        CompiledEffect* effect = nullptr;
        if (devFxCompilePrograms(*translator, nullptr, nullptr, nullptr, &effect, nullptr) == 0)
            devBufferTakeEffect(buffer, effect);
    }
    ~BenchEffect() { devBufferFree(buffer); }

    ShaderTranslator* translator = new ShaderTranslator();
    EffectBuffer buffer;
};

const float MATRIX[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};

void setByInitial(benchmark::State& state) {
    BenchEffect fx;
    for (auto _ : state) {
        devBufferSetMatrix(fx.buffer, "WORLD", MATRIX);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(setByInitial);

void setByName(benchmark::State& state) {
    BenchEffect fx;
    for (auto _ : state) {
        devFxSetMatrix(devFxFindParam(fx.buffer.compiledEffect, "WORLD"), MATRIX);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(setByName);

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"devBufferSetMatrix \"WORLD\", 40 parameters", "first-initial table / name search",
         "setByInitial", "setByName"},
    });
}
