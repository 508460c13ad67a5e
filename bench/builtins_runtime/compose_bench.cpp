// The sound built-ins' own cost: composeSound of 60 s from segments of a wave slot against copying
// the same samples with memcpy, and createSampleMusicInterval of 10 s of an embedded module against
// sndRenderModuleToPcm called directly. The sound device is the clocked fake.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include "../../tests/audio/module_fixtures.h"
#include "../../tests/host/builtin_call_args.h"
#include "audio/tracker/music_player.h"
#include "apps/player_setup.h"
#include "builtins/runtime/sound/sound_builtins.h"
#include "host/main_program.h"
#include "platform/sound/sound_device.h"
#include "scene/pack/embedded_files.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "script/current_function.h"
#include "script/compile/name_lookups.h"
#include "script/script_program.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Times two sound built-ins through their handler rows, without running a script, against the
// plain work underneath them. Both built-in benchmarks depend on ready(), which sets up the
// player, the program, the wave slot and the scene once for the whole process. The two baselines
// need none of that: one copies a constant segment, the other renders the same module bytes that
// the scene holds.
constexpr int32_t SEGMENT = 44100;  // one second
constexpr int32_t SEGMENTS = 60;
constexpr int32_t RENDER_SECONDS = 10;

std::vector<uint8_t>& moduleBytes() {
    // Static, so the pointer that ready() hands to the scene stays valid for the whole process.
    static std::vector<uint8_t> bytes = [] {
        fixtures::ModSpec spec;
        fixtures::ModSampleSpec sample;
        sample.lengthWords = 16;
        sample.loopLengthWords = 16;
        // One square wave: 16 bytes at 90 and 16 at -90, looped over its full 16 words.
        for (int i = 0; i < 32; ++i) sample.data.push_back(int8_t(i < 16 ? 90 : -90));
        spec.samples.push_back(sample);
        // One note per channel on row 0, at periods 428, 408, 388 and 368. MOD effect 0xC sets the
        // volume, here 48 of 64.
        for (int c = 0; c < 4; ++c) spec.cells.push_back({0, 0, c, fixtures::modCell(1, 428 - 20 * c, 0xC, 48)});
        return fixtures::buildMod(spec);
    }();
    return bytes;
}

// Sound on, a compiled program holding the code list, slot 0 with one 1-second segment and the
// module embedded in a scene of its own.
bool ready() {
    // The lambda runs on the first call only and its result is kept, so a failed setup is not
    // tried again and both built-in benchmarks are then skipped.
    static const bool done = [] {
        if (!playerStaticSetup()) return false;
        soundUseFakeOutput();
        // The array needs SEGMENTS + 1 entries, 60 codes and the closing -1. Its size is written
        // out in the text, so it must change together with SEGMENTS.
        mainProgramText = "int codes[61];\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) return false;
        // No script is running when the handlers are called, so the current function is set by
        // hand. It is OPEN of the program that declares codes.
        setCurrentFunction(mainProgram->openFn);
        ScriptVariable& codes = mainProgram->globals[findGlobalIndex(mainProgram->openFn, "codes")];
        // Every code is 0, so the one segment is repeated 60 times, and -1 closes the list.
        for (int32_t i = 0; i < SEGMENTS; ++i) codes.intData[i] = 0;
        codes.intData[SEGMENTS] = -1;
        BuiltinArgs none;
        if (builtinRowOf("int initSound()")->intHandler(none.v, nullptr, nullptr) != 1) return false;
        WaveMemorySlot& slot = waveMemorySlots[0];
        slot.samples = static_cast<int16_t*>(std::malloc(SEGMENT * sizeof(int16_t)));
        for (int32_t i = 0; i < SEGMENT; ++i) slot.samples[i] = int16_t((i * 37) % 20000 - 10000);
        slot.sampleCount = SEGMENT;
        // Entries 2 and 3 are the start and end of the single segment, 0 and 44,100.
        slot.boundaries[2] = 0;
        slot.boundaries[3] = SEGMENT;
        slot.segmentCount = 1;
        SceneContext* scene = sceneConstruct(sceneAllocate());
        // The benchmark asks for the module by this name, so both spellings must agree.
        sceneAddEmbeddedFile(scene, "song.mod", moduleBytes().data(), int32_t(moduleBytes().size()));
        currentScene = scene;
        return true;
    }();
    return done;
}

// The row is used at once, so the declaration must be that of an existing built-in. Looking it up
// happens on every call and is part of the measured time.
int32_t callInt(const char* declaration, BuiltinArgs& a) { return builtinRowOf(declaration)->intHandler(a.v, nullptr, nullptr); }

void composeSixtySeconds(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sound");
    char stab[] = "codes";
    BuiltinArgs a;
    a.i(0, 1).i(1, 0).i(2, 0).text(3, stab, sizeof stab);
    for (auto _ : state) {
        // A result other than 0 counts as a refusal and ends the benchmark, so that a failed call
        // is not timed as a fast one.
        if (callInt("int composeSound(int n,int c,int silent,char * stab)", a) != 0) return state.SkipWithError("refused");
    }
    // Items are samples, 60 * 44,100 = 2,646,000 a pass, the same count as in the memcpy
    // benchmark.
    state.SetItemsProcessed(state.iterations() * SEGMENTS * SEGMENT);
}

void memcpySixtySeconds(benchmark::State& state) {
    std::vector<int16_t> segment(SEGMENT, 3);
    for (auto _ : state) {
        // Allocated inside the loop, so the baseline also pays for a new 60-second buffer and for
        // zeroing it, not for the copy alone.
        std::vector<int16_t> out(size_t(SEGMENTS) * SEGMENT);
        for (int32_t i = 0; i < SEGMENTS; ++i)
            std::memcpy(out.data() + size_t(i) * SEGMENT, segment.data(), SEGMENT * sizeof(int16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SEGMENTS * SEGMENT);
}

void createSampleMusicTenSeconds(benchmark::State& state) {
    if (!ready()) return state.SkipWithError("no sound");
    char name[] = "song.mod";
    BuiltinArgs a;
    // Pattern 0 and 10 seconds, the same choice as in the direct render below.
    a.i(0, 2).text(1, name, sizeof name).i(2, 0).i(3, RENDER_SECONDS);
    for (auto _ : state) {
        callInt("int createSampleMusicInterval(int n,char *fname,int pattern,int seconds)", a);
    }
}

void renderTenSeconds(benchmark::State& state) {
    // Ten seconds of stereo are 882,000 samples. The buffer is made once, outside the timing.
    std::vector<int16_t> out(size_t(RENDER_SECONDS) * 44100 * 2);
    const std::vector<uint8_t>& data = moduleBytes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            sndRenderModuleToPcm(data.data(), int32_t(data.size()), 0, out.data(), RENDER_SECONDS, 1));
    }
}

BENCHMARK(composeSixtySeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(memcpySixtySeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(createSampleMusicTenSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(renderTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true,
                              {{"60 s composed from 1-second segments", "composeSound / memcpy", "composeSixtySeconds",
                                "memcpySixtySeconds"},
                               {"10 s of a module into a sound", "createSampleMusicInterval / sndRenderModuleToPcm",
                                "createSampleMusicTenSeconds", "renderTenSeconds"}});
}
