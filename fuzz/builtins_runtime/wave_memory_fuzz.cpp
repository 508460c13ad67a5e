// Fuzzed bytes as a recording in wave memory. Byte 0 holds the number of composition codes (0 to
// 15) and bytes 1 and 2 the silence threshold and minimum length; the codes follow as 16-bit values
// (an odd one is taken as 555 or 666), the rest is the WAV file, embedded in the scene and loaded
// with loadWavMemory (silent 1), then composed with and without a factor. The sound device is the
// clocked fake.
#include "../../tests/host/builtin_call_args.h"
#include "audio/sound_objects.h"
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

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int32_t call(const char* declaration, BuiltinArgs& a) {
    const BuiltinRow* row = builtinRowOf(declaration);
    return row && row->intHandler ? row->intHandler(a.v, nullptr, nullptr) : 0;
}

// The codes live in a global of a compiled main program, as a script's do.
ScriptVariable* codesVariable() {
    static ScriptVariable* codes = [] {
        if (!playerStaticSetup()) std::abort();
        soundUseFakeOutput();
        mainProgramText = "int codes[16];\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) std::abort();
        setCurrentFunction(mainProgram->openFn);
        BuiltinArgs none;
        if (call("int initSound()", none) != 1) std::abort();
        return &mainProgram->globals[findGlobalIndex(mainProgram->openFn, "codes")];
    }();
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptVariable* codes = codesVariable();
    if (size < 3) return 0;
    const size_t count = data[0] % 16;
    if (size < 3 + 2 * count) return 0;
    for (size_t i = 0; i < 16; ++i) codes->intData[i] = -1;
    for (size_t i = 0; i < count; ++i) {
        int32_t code = int32_t(data[3 + 2 * i]) | (int32_t(data[4 + 2 * i]) << 8);
        if (code >= 0x8000) code = code & 1 ? 555 : 666;
        codes->intData[i] = code % 600;
    }
    SceneContext* scene = sceneConstruct(sceneAllocate());
    SceneContext* previous = currentScene;
    currentScene = scene;
    const size_t wav = 3 + 2 * count;
    sceneAddEmbeddedFile(scene, "f.wav", data + wav, int32_t(size - wav));

    BuiltinArgs settings;
    settings.f(0, float(data[1])).f(1, float(data[2]) * 8.0f);
    call("int setSilencePlages(float seuil,float plage)", settings);
    char name[] = "f.wav";
    BuiltinArgs load;
    load.i(0, 0).text(1, name, sizeof name).i(2, 1);
    const int32_t samples = call("int loadWavMemory(int c,char * filename,int silent)", load);
    const WaveMemorySlot& slot = waveMemorySlots[0];
    if (samples >= 0 && slot.segmentCount > WAVE_SILENCE_LIMIT) std::abort();

    char stab[] = "codes";
    BuiltinArgs compose;
    compose.i(0, 1).i(1, 0).i(2, data[1]).text(3, stab, sizeof stab).f(4, float(data[2]) - 100.0f);
    call("int composeSound(int n,int c,int silent,char * stab)", compose);
    call("int composeSoundFactor(int n,int c,int silent,char * stab,float mul)", compose);

    BuiltinArgs freeSlot;
    freeSlot.i(0, 0);
    call("int freeWavMemory(int c)", freeSlot);
    BuiltinArgs freeAll;
    call("int freeAllSounds()", freeAll);
    currentScene = previous;
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    return 0;
}
