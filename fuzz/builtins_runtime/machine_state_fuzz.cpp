// Arbitrary bytes as a saved script state: as the local text memReadMachineStateZlib reads, and as
// an embedded file of the main scene read through a memory slot by fileReadMachineState, into a
// program of ten globals of every kind. A read must stay inside the state and every variable.
#include "apps/player_setup.h"
#include "builtins/runtime/files/file_slots.h"
#include "builtins/runtime/text/shared_text_storage.h"
#include "host/builtin_table.h"
#include "host/main_program.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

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

struct Program {
    const BuiltinRow* memRead = rowOf("int memReadMachineStateZlib(char *_svar)");
    const BuiltinRow* fileRead = rowOf("int fileReadMachineState(int file)");
    ScriptVariable* state = nullptr;

    Program() {
        if (!playerStaticSetup()) std::abort();
        mainProgramText =
            "int i;\nfloat f;\nchar t[16];\nchar* u;\nint a[4];\nfloat b[3];\nvector v;\nint m[2][3];\n"
            "char big[300];\nfloat g;\n"
            "void OPEN()\n{\n    char s[4];\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) std::abort();
        setCurrentFunction(mainProgram->openFn);
        state = findLocalVariable(mainProgram->openFn, "s");
        if (!state) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program program;
    currentScene = &mainScene;
    ScriptVariable name;
    initScriptVariable(&name);
    char stateName[] = "s";
    name.kind = VAR_TEXT;
    name.text = stateName;
    name.count = 2;
    // The local holds exactly the input (an empty input leaves it without storage).
    char* copy = static_cast<char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    runtimeReplaceTextStorage(program.state, copy, int32_t(size));
    const int32_t fromMemory = program.memRead->intHandler(&name, nullptr, nullptr);
    if (fromMemory != 0 && fromMemory != -1 && fromMemory != 666) std::abort();

    sceneAddEmbeddedFile(&mainScene, "state.bin", data, int32_t(size));
    ScriptVariable handle;
    initScriptVariable(&handle);
    handle.kind = VAR_INT;
    handle.intValue = fileSlotOpen("state.bin", "state.bin", fileModeRead());
    if (handle.intValue < 0) std::abort();
    const int32_t fromSlot = program.fileRead->intHandler(&handle, nullptr, nullptr);
    if (fromSlot != 0 && fromSlot != -1 && fromSlot != 666) std::abort();
    fileSlotsCloseAll();
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    return 0;
}
