// Arbitrary bytes as a file the pack carries, read through a memory slot by fileGetS, fileScan and
// fileRead of a text in turn (byte 0 picks the order and the text's capacity) until the data end.
// Every read must stay inside the slot's data and the text.
#include "apps/player_setup.h"
#include "builtins/runtime/files/file_slots.h"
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
    const BuiltinRow* rows[3] = {rowOf("int fileGetS(int file,char * _var)"), rowOf("int fileScan(int file,char * _var)"),
                                 rowOf("int fileRead(int file,char * _var)")};
    ScriptVariable* text = nullptr;

    Program() {
        if (!playerStaticSetup()) std::abort();
        mainProgramText = "char t[600];\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        if (!compileMainProgram(1)) std::abort();
        setCurrentFunction(mainProgram->openFn);
        const int32_t index = findGlobalIndex(mainProgram->openFn, "t");
        if (index < 0) std::abort();
        text = &mainProgram->globals[index];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program program;
    if (size < 1) return 0;
    currentScene = &mainScene;
    const int32_t choice = data[0];
    sceneAddEmbeddedFile(&mainScene, "data.txt", data + 1, int32_t(size - 1));
    ScriptVariable args[2];
    initScriptVariable(&args[0]);
    initScriptVariable(&args[1]);
    char name[] = "t";
    args[0].kind = VAR_INT;
    args[0].intValue = fileSlotOpen("data.txt", "data.txt", fileModeRead());
    args[1].kind = VAR_TEXT;
    args[1].text = name;
    args[1].count = 2;
    ScriptFileSlot* slot = fileSlotAt(args[0].intValue);
    if (!slot) std::abort();
    // The text's recorded size, 1 to 600 bytes, as a script's smaller buffer would have it.
    const int32_t saved = program.text->count;
    program.text->count = 1 + (choice * 7) % 600;
    for (int32_t step = 0; fileSlotRemaining(slot) > 0; ++step) {
        const int32_t before = slot->offset;
        program.rows[(choice + step) % 3]->intHandler(args, nullptr, nullptr);
        if (slot->offset <= before || slot->offset > slot->size) std::abort();
        if (std::memchr(program.text->text, '\0', size_t(program.text->count)) == nullptr) std::abort();
    }
    program.text->count = saved;
    fileSlotsCloseAll();
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    return 0;
}
