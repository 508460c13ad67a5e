// Object methods: script functions the scene calls for each added object (and its clones) every
// frame, and the wait for the object workers.

#include "builtins/runtime/runtime_handlers.h"

#include "host/runtime_code.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_jobs.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_program.h"
#include "script/current_function.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

// Binds a function of the calling script's program to added object `add`. The result is 0 on every
// path, so a script cannot tell a refused call from a stored one.
int32_t YUB_MSABI registerMethod(ScriptVariable* args, int32_t*, const char*) {
    const int32_t add = args[0].intValue;
    const char* name = args[1].kind == VAR_TEXT ? args[1].text : nullptr;
    SceneContext* scene = currentScene;
    CompiledFunction* current = currentFunction();
    if (!scene || !name || add < 0 || add >= SCENE_OBJECTS) return 0;
    // The word "null" is tested before the function lookup, so it clears the slot even when no
    // script function is running, and a function with that name cannot be bound here.
    if (std::strcmp(name, "null") == 0) {
        scene->addedMethods[add] = nullptr;
        return 0;
    }
    ScriptProgram* program = current ? current->program : nullptr;
    // An unknown name stores nothing: the object keeps the method it had before.
    if (CompiledFunction* f = programFunctionAt(program, programFunctionIndex(program, name)))
        scene->addedMethods[add] = methodRefOf(f);
    return 0;
}

// Clears the methods of world objects, added objects and clones together with their switches, so
// methods registered later stay off until a switch is set again.
int32_t YUB_MSABI resetMethods(ScriptVariable*, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (!s) return 0;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->worldMethods[i] = nullptr;
        s->addedMethods[i] = nullptr;
    }
    // made() stands in the loop condition so that the clone slots are not indexed before they
    // exist; without them the loop ends at once.
    for (int32_t n = 0; s->cloneSlots.made() && n < SCENE_CLONE_SLOTS; ++n) s->cloneSlots[n].registeredMethod = nullptr;
    s->addedMethodsSwitch = s->worldMethodsSwitch = 0;
    s->clonesOfAddedMethods = s->clonesOfWorldMethods = 0;
    s->cloneMethodsOn = 0;
    return 0;
}

// Sets the two switches for added objects and their clones and leaves the world-object switches as
// they are. The values are stored unchanged, not reduced to 0 or 1.
int32_t YUB_MSABI toggleMethods(ScriptVariable* args, int32_t*, const char*) {
    if (SceneContext* s = currentScene) {
        s->addedMethodsSwitch = args[0].intValue;
        s->clonesOfAddedMethods = args[1].intValue;
    }
    return 0;
}

int32_t YUB_MSABI objectTypeMethod(ScriptVariable*, int32_t*, const char*) { return methodKind; }

int32_t YUB_MSABI waitWorks(ScriptVariable*, int32_t*, const char*) {
    waitObjectWorkers(scriptStopRequested);  // a stop request ends the wait: the run is ending
    return 0;
}

const RuntimeIntRow methodIntRows[] = {
    {"int registerMethod(int add,char * _sfn)", registerMethod},
    {"int resetMethods()", resetMethods},
    {"int toggleMethods(int scene,int clones)", toggleMethods},
    {"int objectTypeMethod()", objectTypeMethod},
    {"int waitWorks()", waitWorks},
};

}  // namespace

RuntimeRowList methodBuiltinRows() { return {methodIntRows, int32_t(std::size(methodIntRows)), nullptr, 0}; }
