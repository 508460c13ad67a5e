// frameVideo cache hits into a 512 x 512 slot, called as the executor calls it, over memcpy of the same
// bytes: what is left is the row's own work (checks, the cache look-up, the request). And frameGIF of
// a 256 x 256 frame into a 512 x 512 slot over the table resample alone: the price of the alpha pass
// and the pixel hand-over.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/player_setup.h"
#include "builtins/scene/textures/frame_rows.h"
#include "device/textures/texture_slots.h"
#include "gui/images/frame_video.h"
#include "gui/images/gif_codec.h"
#include "gui/images/j2k_codec.h"
#include "host/builtin_table.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

constexpr int32_t SIDE = 512, GIF_SIDE = 256;

struct Fixture {
    std::vector<uint8_t> gifFrame;
    Fixture() {
        playerStaticSetup();
        RenderDevice& device = recordingRenderDevice();
        mainScene.device = &device;
        drawDeviceUse(&device);
        currentScene = &mainScene;
        for (int32_t nt : {1, 2}) {
            TextureSlot& slot = mainScene.textureSlots[nt];
            slot.inUse = 1;
            slot.width = slot.height = SIDE;
            slot.pixels = static_cast<uint8_t*>(std::calloc(size_t(SIDE) * SIDE * 4, 1));
            devTextureSet(device, nt, SIDE, SIDE, slot.pixels, SIDE, SIDE, 1);
        }
        // A one-frame video: its first request decodes and caches the frame at the slot's size.
        std::vector<uint8_t> rgba(8 * 8 * 4, 120);
        ImageRecord r;
        r.pixels = rgba.data();
        r.width = r.height = 8;
        r.hasAlpha = 1;
        std::vector<uint8_t> block, file = {'V', 'I', 'D', 'E', 'O', 1, 0, 0, 0};
        if (!j2kEncode(r, 100, block)) std::abort();
        for (int k = 0; k < 4; ++k) file.push_back(uint8_t(block.size() >> (8 * k)));
        file.insert(file.end(), block.begin(), block.end());
        if (!imgVideoLoadMemory(0, file.data(), file.size())) std::abort();
        // A 256 x 256 GIF frame of smooth colour.
        auto* gif = static_cast<GifAnimation*>(std::calloc(1, sizeof(GifAnimation)));
        gif->frameCount = 1;
        gif->width = GIF_SIDE;
        gif->height = GIF_SIDE;
        gif->delays[0] = gif->totalDelay = gif->maxDelay = 10;
        gif->frames[0] = static_cast<uint8_t*>(std::malloc(size_t(GIF_SIDE) * GIF_SIDE * 4));
        for (size_t i = 0; i < size_t(GIF_SIDE) * GIF_SIDE * 4; ++i) gif->frames[0][i] = uint8_t(i * 7 / 5);
        gifSlots[0] = gif;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

IntHandler rowHandler(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row->intHandler;
    }
    std::abort();
}

void intArgs(ScriptVariable* args, std::initializer_list<int32_t> values) {
    int k = 0;
    for (int32_t v : values) {
        initScriptVariable(&args[k]);
        args[k].kind = VAR_INT;
        args[k++].intValue = v;
    }
}

void frameVideoHit(benchmark::State& state) {
    fixture();
    IntHandler volatile handler = rowHandler("int frameVideo(int nv,int ntex,int n)");
    ScriptVariable args[3];
    intArgs(args, {0, 1, 0});
    handler(args, nullptr, nullptr);  // the first request: decoded and cached
    for (auto _ : state) benchmark::DoNotOptimize(handler(args, nullptr, nullptr));
}
BENCHMARK(frameVideoHit)->MeasureProcessCPUTime();

void slotMemcpy(benchmark::State& state) {
    fixture();
    std::vector<uint8_t> frame(size_t(SIDE) * SIDE * 4, 7);
    for (auto _ : state) {
        std::memcpy(mainScene.textureSlots[1].pixels, frame.data(), frame.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(slotMemcpy)->MeasureProcessCPUTime();

void frameGifFitted(benchmark::State& state) {
    fixture();
    IntHandler volatile handler = rowHandler("int frameGIF(int nv,int ntex,int n)");
    ScriptVariable args[3];
    intArgs(args, {0, 2, 0});
    for (auto _ : state) benchmark::DoNotOptimize(handler(args, nullptr, nullptr));
}
BENCHMARK(frameGifFitted)->MeasureProcessCPUTime();

void tableResample(benchmark::State& state) {
    const GifAnimation& gif = *gifSlots[(fixture(), 0)];
    ImageRecord frame;
    frame.pixels = gif.frames[0];
    frame.width = GIF_SIDE;
    frame.height = GIF_SIDE;
    for (auto _ : state) {
        uint8_t* out = imgResampleFrame(frame, SIDE, SIDE);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(tableResample)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    const int result = runRatioBenchmarks(argc, argv, true, {
        {"frameVideo", "cache hit into 512x512 / memcpy of its bytes", "frameVideoHit/process_time",
         "slotMemcpy/process_time"},
        {"frameGIF", "256x256 frame into 512x512 / the table resample alone", "frameGifFitted/process_time",
         "tableResample/process_time"},
    });
    frameRowsRelease();
    return result;
}
