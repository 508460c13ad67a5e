// Services on the calling script's program: putting its variables back to their start values,
// calling the main program from a secondary scene's script, and the threaded-compile switch.

#include "builtins/runtime/runtime_handlers.h"

#include "host/main_program.h"
#include "host/runtime_code.h"
#include "host/running_program.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "script/current_function.h"
#include "script/compile/program_completion.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <iterator>

namespace {

// Null when no script function is running on this thread; the services below then change nothing
// and still return 0.
ScriptProgram* programCallingProgram() {
    CompiledFunction* current = currentFunction();
    return current ? current->program : nullptr;
}

// Puts back both the globals and the locals kept by the functions; cleanAllFuncs does the second
// half alone, so globals keep their values there.
int32_t YUB_MSABI ResetProgram(ScriptVariable*, int32_t*, const char*) {
    if (ScriptProgram* program = programCallingProgram()) {
        resetProgramGlobals(program);
        resetFunctionLocals(program);
    }
    return 0;
}

int32_t YUB_MSABI cleanAllFuncs(ScriptVariable*, int32_t*, const char*) {
    if (ScriptProgram* program = programCallingProgram()) resetFunctionLocals(program);
    return 0;
}

int32_t YUB_MSABI cleanMainFuncs(ScriptVariable*, int32_t*, const char*) {
    if (ScriptProgram* program = programCallingProgram()) resetEntryFunctionLocals(program);
    return 0;
}

// The argument holds the variable's name, not the variable itself. A record that is not text is
// ignored.
int32_t YUB_MSABI cleanVariable(ScriptVariable* args, int32_t*, const char*) {
    ScriptProgram* program = programCallingProgram();
    if (program && args[0].kind == VAR_TEXT && args[0].text) resetGlobalByName(program, args[0].text);
    return 0;
}

int32_t YUB_MSABI MultithreadCompileScripts(ScriptVariable* args, int32_t*, const char*) {
    const int32_t onoff = args[0].intValue;
    // Values other than 0 and 1 leave the switch as it was. The test also keeps the narrowing
    // exact: 256 would otherwise be stored as 0.
    if (onoff == 0 || onoff == 1) threadedCompileSwitch.store(uint8_t(onoff));
    return 0;
}

// The loaded secondary scene whose program is `program`.
SecondaryScene* secondaryOfProgram(const ScriptProgram* program) {
    // Without this test a slot record that has no program would match a null argument.
    if (!program) return nullptr;
    for (int32_t n = 0; n < SECONDARY_SCENE_SLOTS; ++n) {
        SecondaryScene* record = secondarySceneAt(n);
        if (record && record->program == program) return record;
    }
    return nullptr;
}

// The main scene is current for the call, with its stores in the device; the secondary scene, its
// stores, the running program and the running function come back on every path.
int32_t YUB_MSABI executeMainClassFunction(ScriptVariable* args, int32_t*, const char*) {
    SecondaryScene* record = secondaryOfProgram(programCallingProgram());
    ScriptProgram* main = mainProgram;
    // The call goes from a secondary scene's script to a different main program. Any other caller
    // gets 0, the same value a called function may itself return.
    if (!record || !main || main == record->program) return 0;
    const char* name = args[0].kind == VAR_TEXT ? args[0].text : nullptr;
    CompiledFunction* function = programFunctionAt(main, programFunctionIndex(main, name));
    if (!function) return 0;
    // The push comes before anything is switched, so a refused push can return with nothing to
    // restore. From here on the code must reach the pop at the end.
    if (!secondarySceneStackPush(record->slotNumber)) return 0;
    // These three values are saved before the switch, because the lines below and the called
    // function replace them.
    CompiledFunction* caller = currentFunction();
    SceneContext* previousScene = currentScene;
    ScriptProgram* previousProgram = runningProgram;
    sceneMakeCurrent(&mainScene);
    mainSceneStoresSelect();
    runningProgram = main;
    // Record 0 holds the function name, so the arguments start at record 1 and one fewer record is
    // left to pass on.
    const int32_t result = runWithArguments(function, args + 1, SCRIPT_PARAM_COUNT - 1);
    runningProgram = previousProgram;
    // The scene is made current before its stores are selected, the same order as on the way in.
    // The result is already held in a local, so restoring cannot disturb it.
    sceneMakeCurrent(previousScene);
    secondarySceneSelectStores(record);
    setCurrentFunction(caller);
    secondarySceneStackPop();
    return result;
}

const RuntimeIntRow programIntRows[] = {
    {"int ResetProgram()", ResetProgram},
    {"int cleanAllFuncs()", cleanAllFuncs},
    {"int cleanMainFuncs()", cleanMainFuncs},
    {"int cleanVariable(char * _name)", cleanVariable},
    {"int MultithreadCompileScripts(int onoff)", MultithreadCompileScripts},
    {"int executeMainClassFunction(...)", executeMainClassFunction},
};

}  // namespace

RuntimeRowList programBuiltinRows() { return {programIntRows, int32_t(std::size(programIntRows)), nullptr, 0}; }
