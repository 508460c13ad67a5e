// Arbitrary bytes as a clone file, read by fileReadClonesData from a memory slot holding them into
// a scene of the target's own whose world object 0 has a 3-bone tree, with a program of two
// functions. A read must stay inside the file, the 16384 slots and the function index, and a file
// that fails must leave the clones as they were.
#include "apps/player_setup.h"
#include "builtins/runtime/files/file_slots.h"
#include "host/builtin_table.h"
#include "host/main_program.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include "../../tests/scene/bone_fixtures.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

struct Setting {
    const BuiltinRow* read = rowOf("int fileReadClonesData(int file)");
    SceneContext* scene = nullptr;

    Setting() {
        if (!playerStaticSetup()) std::abort();
        mainProgramText = "void shadeA()\n{\n}\nvoid shadeB()\n{\n}\n"
                          "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) std::abort();
        setCurrentFunction(mainProgram->openFn);
        scene = sceneConstruct(sceneAllocate());
        scene->worldBoneTrees[0] = makeTree({-1, 0, 0}).release();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting setting;
    currentScene = setting.scene;
    setting.scene->cloneCount = 1;
    setting.scene->cloneSlots[0].position[0] = 12.5f;
    sceneAddEmbeddedFile(setting.scene, "clones.bin", data, int32_t(size));
    ScriptVariable handle;
    initScriptVariable(&handle);
    handle.kind = VAR_INT;
    handle.intValue = fileSlotOpen("clones.bin", "clones.bin", fileModeRead());
    if (handle.intValue < 0) std::abort();
    const int32_t count = setting.read->intHandler(&handle, nullptr, nullptr);
    if (count < -1 || count > SCENE_CLONE_SLOTS) std::abort();
    if (count == -1 && (setting.scene->cloneCount != 1 || setting.scene->cloneSlots[0].position[0] != 12.5f)) std::abort();
    if (count >= 0 && setting.scene->cloneCount != count) std::abort();
    fileSlotsCloseAll();
    sceneClearEmbeddedFiles(setting.scene->embeddedFiles);
    clonesResetAll(setting.scene);
    return 0;
}
