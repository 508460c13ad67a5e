// Arbitrary bytes as a list file, read by fileReadLinkedLists from a memory slot holding them into
// the script's 128 list arrays. A read must stay inside the file and the 128 arrays, and a file
// that fails must leave the arrays as they were.
#include "apps/player_setup.h"
#include "builtins/runtime/files/file_slots.h"
#include "builtins/runtime/memory/list_array_builtins.h"
#include "foundation/lists/linked_list.h"
#include "foundation/lists/list_array.h"
#include "host/builtin_table.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = playerStaticSetup();
    static const BuiltinRow* read = rowOf("int fileReadLinkedLists(int file)");
    if (!registered) std::abort();
    currentScene = &mainScene;
    scriptListArraysRelease();
    listArrayAlloc(scriptListArray(0), 1);
    intListAppend(scriptListArray(0).lists[0], 99);
    sceneAddEmbeddedFile(&mainScene, "lists.bin", data, int32_t(size));
    ScriptVariable handle;
    initScriptVariable(&handle);
    handle.kind = VAR_INT;
    handle.intValue = fileSlotOpen("lists.bin", "lists.bin", fileModeRead());
    if (handle.intValue < 0) std::abort();
    const int32_t result = read->intHandler(&handle, nullptr, nullptr);
    if (result != 0 && result != -1) std::abort();
    if (result == -1 && (scriptListArray(0).count != 1 || scriptListArray(0).lists[0].first->value != 99)) std::abort();
    fileSlotsCloseAll();
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    scriptListArraysRelease();
    return 0;
}
