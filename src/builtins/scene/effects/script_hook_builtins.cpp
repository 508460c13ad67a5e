// Script functions hooked into drawing, each found by its exact name among the own functions of the
// program that calls the built-in: the whole frame's pre- and post-render functions, the scene's pre- and after-shaders, the
// immediate draws' function and effect, and the methods the scene runs per object.

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_handlers.h"

#include "host/running_program.h"
#include "host/runtime_code.h"
#include "player/frame/frame_drive.h"
#include "render/frame/whole_frame.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_program.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// A function of the running program's own (the rows of built-ins are no hooks); null when none.
CompiledFunction* ownFunction(CompiledFunction* f) {
    return f && !f->intHandler && !f->floatHandler && !f->contextHandler ? f : nullptr;
}

// The program whose code called the built-in: the calling function's, else the one marked running.
ScriptProgram* callingProgram() {
    const CompiledFunction* caller = currentFunction();
    return caller && caller->program ? caller->program : runningProgram;
}

CompiledFunction* named(const ScriptVariable& a) {
    const char* name = a.kind == VAR_TEXT ? a.text : nullptr;
    ScriptProgram* program = callingProgram();
    if (!name || !program) return nullptr;
    return ownFunction(programFunctionAt(program, programFunctionIndex(program, name)));
}

// The process-wide hooks: a name no function has clears them.
template <CompiledFunction** Hook>
int32_t YUB_MSABI setProcessHook(Args a, int32_t*, const char*) {
    *Hook = named(a[0]);
    return 0;
}

// The current scene's pre- and after-shaders: a name no function has leaves them as they were.
template <CompiledFunction* SceneContext::*Hook>
int32_t YUB_MSABI setSceneHook(Args a, int32_t*, const char*) {
    if (CompiledFunction* f = named(a[0])) currentScene->*Hook = f;
    return 0;
}

int32_t YUB_MSABI resetDrawFunctions(Args, int32_t*, const char*) {
    glowSettings.function = nullptr;
    preRenderFunction = postRenderFunction = nullptr;
    currentScene->interiorReflectionFunction = nullptr;
    return 0;
}

// The dynamic after-shader stays.
int32_t YUB_MSABI resetPreShader(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    s->scriptPreShaderExterior = s->scriptPreShaderLighting = s->scriptPreShaderDynamic = nullptr;
    s->scriptPreShaderAfterTime = s->afterClonesFunction = nullptr;
    s->scriptAfterShaderExterior = s->scriptAfterShaderLighting = nullptr;
    return 0;
}

int32_t YUB_MSABI resetAfterShader(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    s->scriptAfterShaderExterior = s->scriptAfterShaderLighting = s->scriptAfterShaderDynamic = nullptr;
    return 0;
}

template <int32_t SceneContext::*Field>
int32_t YUB_MSABI preShaderInfo(Args, int32_t*, const char*) {
    return currentScene->*Field;
}

// -1 for a slot outside 0 to 63, false for an empty one (the row answers 0, nothing changed).
int32_t drawSlot(int32_t ns, bool& usable) {
    usable = false;
    if (ns < 0 || ns >= SCENE_REGISTERED_EFFECTS) return -1;
    usable = scriptEffectAt(currentScene, ns) != nullptr;
    return 0;
}

int32_t YUB_MSABI drawSetShader(Args a, int32_t*, const char*) {
    bool usable = false;
    const int32_t result = drawSlot(a[0].intValue, usable);
    if (usable) {
        immediateDrawState.effectCallback = named(a[1]);
        immediateDrawState.effectIndex = a[0].intValue;
    }
    return result;
}

// fn is a function handle; a smaller number, or one naming no function, changes nothing.
int32_t YUB_MSABI drawSetShaderPtr(Args a, int32_t*, const char*) {
    bool usable = false;
    const int32_t result = drawSlot(a[0].intValue, usable);
    if (!usable || a[1].intValue < FUNCTION_HANDLE_BASE) return result;
    if (CompiledFunction* f = ownFunction(programFunctionByHandle(callingProgram(), a[1].intValue))) {
        immediateDrawState.effectCallback = f;
        immediateDrawState.effectIndex = a[0].intValue;
    }
    return result;
}

// "null" (exactly) clears the method; a name no function has changes nothing.
template <MethodRef* (SceneContext::*Methods)[SCENE_OBJECTS]>
int32_t YUB_MSABI registerObjectMethod(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    const char* name = a[1].kind == VAR_TEXT ? a[1].text : nullptr;
    if (n < 0 || n >= SCENE_OBJECTS || !name) return -1;
    MethodRef*& method = (currentScene->*Methods)[n];
    if (std::strcmp(name, "null") == 0)
        method = nullptr;
    else if (CompiledFunction* f = named(a[1]))
        method = methodRefOf(f);
    return 0;
}

int32_t YUB_MSABI toggleWorldMethods(Args a, int32_t*, const char*) {
    currentScene->worldMethodsSwitch = a[0].intValue;
    currentScene->clonesOfWorldMethods = a[1].intValue;
    return 0;
}

const BuiltinIntRow scriptHookIntRows[] = {
    {"int setPreRenderFunction(char *_function_name)", setProcessHook<&preRenderFunction>},
    {"int setPostRenderFunction(char *_function_name)", setProcessHook<&postRenderFunction>},
    {"int setVRSingleEyeDraw(char *_funcname)", setProcessHook<&vrSingleEyeDrawFunction>},
    {"int resetDrawFunctions()", resetDrawFunctions},
    {"int setPreShaderExterior(char *_sfn)", setSceneHook<&SceneContext::scriptPreShaderExterior>},
    {"int setPreShaderLighting(char *_sfn)", setSceneHook<&SceneContext::scriptPreShaderLighting>},
    {"int setPreShaderDynamic(char *_sfn)", setSceneHook<&SceneContext::scriptPreShaderDynamic>},
    {"int setPreShaderAfterTime(char *_sfn)", setSceneHook<&SceneContext::scriptPreShaderAfterTime>},
    {"int setAfterShaderExterior(char *_sfn)", setSceneHook<&SceneContext::scriptAfterShaderExterior>},
    {"int setAfterShaderLighting(char *_sfn)", setSceneHook<&SceneContext::scriptAfterShaderLighting>},
    {"int setAfterShaderDynamic(char *_sfn)", setSceneHook<&SceneContext::scriptAfterShaderDynamic>},
    {"int resetPreShader()", resetPreShader},
    {"int resetAfterShader()", resetAfterShader},
    {"int getPreShaderLightIndex()", preShaderInfo<&SceneContext::preShaderLightIndex>},
    {"int getPreShaderShadowing()", preShaderInfo<&SceneContext::preShaderShadowing>},
    {"int getPreShaderDetails()", preShaderInfo<&SceneContext::preShaderDetails>},
    {"int getPreShaderLightType()", preShaderInfo<&SceneContext::preShaderLightType>},
    {"int drawAddedSetShader(int ns,char *_function)", drawSetShader},
    {"int drawTreeSetShader(int ns,char *_function)", drawSetShader},
    {"int drawWorldSetShader(int ns,char *_function)", drawSetShader},
    {"int drawCloneSetShader(int ns,char *_function)", drawSetShader},
    {"int drawAddedSetShaderPtr(int ns,int fn)", drawSetShaderPtr},
    {"int drawTreeSetShaderPtr(int ns,int fn)", drawSetShaderPtr},
    {"int drawWorldSetShaderPtr(int ns,int fn)", drawSetShaderPtr},
    {"int registerAddedMethod(int add,char * _sfn)", registerObjectMethod<&SceneContext::addedMethods>},
    {"int registerWorldMethod(int wo,char * _sfn)", registerObjectMethod<&SceneContext::worldMethods>},
    {"int toggleWorldMethods(int scene,int clones)", toggleWorldMethods},
};

}  // namespace

BuiltinRowList scriptHookBuiltinRows() { return {scriptHookIntRows, int32_t(std::size(scriptHookIntRows)), nullptr, 0}; }

CompiledFunction* scriptFunctionNamed(const ScriptVariable& name) { return named(name); }

CompiledFunction* scriptFunctionByHandle(int32_t handle) {
    return handle < FUNCTION_HANDLE_BASE ? nullptr : ownFunction(programFunctionByHandle(callingProgram(), handle));
}
