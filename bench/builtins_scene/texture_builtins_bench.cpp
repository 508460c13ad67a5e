// The raw slot copies as scripts call them: getDataTexture and setDataTexture of a 1024 x 1024
// texture slot (4 MiB) through the built-in table's rows, each over memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "ratio_reporter.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

constexpr int32_t SIDE = 1024;
constexpr size_t BYTES = size_t(SIDE) * SIDE * 4;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

// Texture slot 0 of the main scene in use at 1024 x 1024, and a script array of the same size.
struct Fixture {
    ScriptVariable args[4];
    std::vector<char> array = std::vector<char>(BYTES, 3);
    Fixture() {
        playerStaticSetup();
        TextureSlot& slot = mainScene.textureSlots[0];
        slot.inUse = 1;
        slot.width = slot.height = SIDE;
        slot.pixels = static_cast<uint8_t*>(std::calloc(BYTES, 1));
        for (ScriptVariable& a : args) initScriptVariable(&a);
        args[0].kind = args[2].kind = args[3].kind = VAR_INT;
        args[2].intValue = args[3].intValue = SIDE;
        args[1].kind = VAR_TEXT;
        args[1].text = array.data();
        args[1].count = int32_t(BYTES);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void rowCopy(benchmark::State& state, const char* declaration) {
    Fixture& f = fixture();
    IntHandler volatile handler = rowOf(declaration)->intHandler;
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler(f.args, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
}

void getDataTexture(benchmark::State& state) { rowCopy(state, "int getDataTexture(int nt,char * ptr,int w,int h)"); }
void setDataTexture(benchmark::State& state) { rowCopy(state, "int setDataTexture(int nt,char * ptr,int w,int h)"); }
BENCHMARK(getDataTexture)->MeasureProcessCPUTime();
BENCHMARK(setDataTexture)->MeasureProcessCPUTime();

void plainMemcpy(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::memcpy(f.array.data(), mainScene.textureSlots[0].pixels, BYTES);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainMemcpy)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"getDataTexture", "time / memcpy", "getDataTexture/process_time", "plainMemcpy/process_time"},
        {"setDataTexture", "time / memcpy", "setDataTexture/process_time", "plainMemcpy/process_time"},
    });
}
