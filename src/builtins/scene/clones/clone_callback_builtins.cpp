// Clone callbacks: the script functions the clone walks run for a clone (pre-shaders, polling and
// shader functions, generate functions, methods), and the rows that read and steer the clone a walk
// is handling (its place, the draw veto, the cull mode, the object drawn, its world matrix).
// Functions are found by exact name, or by handle from 65536 on, among the calling program's own;
// a name or handle that names none changes nothing.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/clones/clone_callbacks.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "foundation/maths/quat.h"
#include "host/running_program.h"
#include "device/render_device.h"
#include "render/drawing/draw_device.h"
#include "render/passes/clone_passes.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

using Args = ScriptVariable*;
using FunctionField = void* CloneSlot::*;

// Stored in a clone's shader field where an effect slot number would otherwise stand. Polling and
// shader functions share shaderFunction, so whichever setter ran last decides both fields.
constexpr int16_t POLLING = -666;


// The text argument is exactly `word` (its terminator included: a longer name is a function name).
bool textIs(const ScriptVariable& a, const char* word) {
    return a.kind == VAR_TEXT && a.text != nullptr && std::strcmp(a.text, word) == 0;
}

// A null function is skipped here, so callers can pass a clone's field unchecked. With no running
// program the function still runs, with null host values.
void run(void* function) {
    if (function == nullptr) return;
    runScriptFunction(static_cast<CompiledFunction*>(function), runningProgram ? runningProgram->hostValues : nullptr,
                      nullptr);
}

// Shader setters: with ns the clone's effect slot as well (the walk checks it).
template <FunctionField F, int16_t CloneSlot::*Slot>
int32_t YUB_MSABI setShaderNamed(Args a, int32_t*, const char*) {
    // A clone argument that gives no slot returns -1 before anything is read or written.
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // Function and slot number are written as a pair, and only once the function is found. An
    // unknown name therefore leaves the earlier pair whole, yet the row still returns 0, so a
    // script cannot tell a miss from the return value.
    if (CompiledFunction* f = scriptFunctionNamed(a[2])) {
        c->*F = f;
        c->*Slot = int16_t(a[1].intValue);
    }
    return 0;
}

// The counterpart of setShaderNamed for a numeric handle in a[2]. It keeps the same rule: both
// fields change or neither does.
template <FunctionField F, int16_t CloneSlot::*Slot>
int32_t YUB_MSABI setShaderHandle(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    if (CompiledFunction* f = scriptFunctionByHandle(a[2].intValue)) {
        c->*F = f;
        c->*Slot = int16_t(a[1].intValue);
    }
    return 0;
}

// The field is a template argument, so one body serves several rows. setCloneGenerate and
// setCloneGenerateFBX both instantiate it with generateFunction, so the later call of the two
// replaces the earlier one's function.
template <FunctionField F>
int32_t YUB_MSABI setFunctionNamed(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    if (CompiledFunction* f = scriptFunctionNamed(a[1])) c->*F = f;
    return 0;
}

template <FunctionField F>
int32_t YUB_MSABI setFunctionHandle(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    if (CompiledFunction* f = scriptFunctionByHandle(a[1].intValue)) c->*F = f;
    return 0;
}

int32_t YUB_MSABI setClonePreShaderPtrParam(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    if (CompiledFunction* f = scriptFunctionByHandle(a[1].intValue)) c->preShaderFunction = f;
    // Stored whether or not the handle found a function: a miss keeps the old pre-shader but gives
    // it the new param.
    c->param = a[2].intValue;
    return 0;
}

// Polling shares the shader function: -666 marks it; "VOID" (or handle -1) clears both.
void setPolling(CloneSlot* c, CompiledFunction* f, bool clear) {
    // Because the fields are shared, clearing also removes a function that setCloneShader put
    // there. With clear false and f null neither branch runs, so an unknown name keeps the present
    // function and slot.
    if (clear) {
        c->shaderFunction = nullptr;
        c->shader = -1;
    } else if (f != nullptr) {
        c->shaderFunction = f;
        c->shader = POLLING;
    }
}

int32_t YUB_MSABI setClonePolling(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // The clear word is tested before the lookup, so a script function that is itself called VOID
    // cannot be chosen by name here.
    const bool clear = textIs(a[1], "VOID");
    setPolling(c, clear ? nullptr : scriptFunctionNamed(a[1]), clear);
    return 0;
}

int32_t YUB_MSABI setClonePollingPtr(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // -1 is the handle form of "VOID". It is caught before the lookup because a handle that finds
    // nothing would otherwise leave the old polling function in place.
    const bool clear = a[1].intValue == -1;
    setPolling(c, clear ? nullptr : scriptFunctionByHandle(a[1].intValue), clear);
    return 0;
}

int32_t YUB_MSABI registerCloneMethod(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // The comparison is case-sensitive and the clear word differs between rows: "null" here,
    // "NULL" in functionClonePreGenerateFBX, "VOID" for polling. Passing "NULL" to this row looks
    // for a function of that name.
    if (textIs(a[1], "null"))
        c->registeredMethod = nullptr;
    else if (CompiledFunction* f = scriptFunctionNamed(a[1]))
        c->registeredMethod = f;
    return 0;
}

template <FunctionField F>
int32_t YUB_MSABI execFunction(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // Runs at once, before the row returns, and does not set currentClone first. A callback that
    // asks for the actual clone sees whatever number the scene already holds. A clone without a
    // function still gives 0.
    run(c->*F);
    return 0;
}

// One function for the whole current scene, not one per clone. A name that is not found keeps the
// one already set, and this row has no word that clears it.
int32_t YUB_MSABI setPreShaderAfterClones(Args a, int32_t*, const char*) {
    if (CompiledFunction* f = scriptFunctionNamed(a[0])) currentScene->afterClonesFunction = f;
    return 0;
}

// The kind-2 clones whose pre-shader is the named one take gen's function (null for "NULL" or a
// name no function has).
int32_t YUB_MSABI functionClonePreGenerateFBX(Args a, int32_t*, const char*) {
    // Unlike setCloneGenerate, a gen name that is not found gives null here and so clears the
    // generate function of the matching clones.
    CompiledFunction* g = textIs(a[1], "NULL") ? nullptr : scriptFunctionNamed(a[1]);
    CompiledFunction* p = textIs(a[0], "NULL") ? nullptr : scriptFunctionNamed(a[0]);
    // Without this return a null p would equal the empty preShaderFunction of each kind-2 clone
    // that has none, and their generate functions would be overwritten.
    if (p == nullptr) return 0;
    SceneContext* s = currentScene;
    // The count is capped at the table size so the loop cannot index past the last slot.
    const int32_t count = s->cloneCount < SCENE_CLONE_SLOTS ? s->cloneCount : SCENE_CLONE_SLOTS;
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        if (c.sourceKind == 2 && c.preShaderFunction == p) c.generateFunction = g;
    }
    return 0;
}

int32_t YUB_MSABI toggleCloneMethods(Args a, int32_t*, const char*) {
    // Kept as passed, while automaticallyCloneShaders below takes only 1 as on: a 2 is stored as 2
    // here but switches that one off.
    currentScene->cloneMethodsOn = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI automaticallyCloneShaders(Args a, int32_t*, const char*) {
    drawDevice().autoCloneShaders = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

// In secondary scene scn: only an effect slot 0 .. 63 that holds an effect there, and a function
// found; the view applied and saved around it.
template <FunctionField F, int16_t CloneSlot::*Slot>
int32_t YUB_MSABI setSecondaryShader(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue, ns = a[2].intValue;
    // Checked before the scene is entered, so a bad effect slot returns -1 with no view applied or
    // saved.
    if (ns < 0 || ns >= SCRIPT_EFFECT_SLOTS) return -1;
    return withSecondaryScene(a[0].intValue, n, true, -1, 0, [&](SceneContext* s) {
        CompiledFunction* f = scriptFunctionNamed(a[3]);
        // The effect has to exist when the row is called, which setCloneShader leaves to the walk.
        // If the effect or the function is absent, the clone keeps its old pair and the body still
        // returns 0.
        if (scriptEffectAt(s, ns) != nullptr && f != nullptr) {
            s->cloneSlots[n].*F = f;
            s->cloneSlots[n].*Slot = int16_t(ns);
        }
        return 0;
    });
}

// The clone a walk is handling.

int32_t YUB_MSABI getActualCloneIndex(Args, int32_t*, const char*) { return currentScene->currentClone; }

// Reads the place held in the scene context, not the one in the clone's record. The template
// argument is a pointer to a three-float member, so position and rotation share one body.
template <float (SceneContext::*Field)[3]>
int32_t YUB_MSABI getActual(Args a, int32_t*, const char*) {
    const float* v = currentScene->*Field;
    return setArgVec3(a[0], {v[0], v[1], v[2]}) ? 0 : -1;
}

// Only lowers the scene's flag. No row in the table below raises it again.
int32_t YUB_MSABI actualCloneDoNotDraw(Args, int32_t*, const char*) {
    currentScene->draw = 0;
    return 0;
}

// The table binds 1 to CW, 2 to CCW and 3 to OFF. The mode goes to the scene context, so the
// clone's own record is not altered.
template <int32_t Mode>
int32_t YUB_MSABI cullMode(Args, int32_t*, const char*) {
    currentScene->cloneCullMode = Mode;
    return 0;
}

// Writes an object number into the scene context without checking it. The clone's source field is
// untouched, which is what keeps the substitution out of its record.
template <int32_t SceneContext::*Field>
int32_t YUB_MSABI setActualObject(Args a, int32_t*, const char*) {
    currentScene->*Field = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI isDrawingCloneShadows(Args, int32_t*, const char*) {
    return currentScene->cloneShadowsDrawing != 0 ? 1 : 0;
}

// The clone being handled; null outside a callback.
CloneSlot* actualClone() { return cloneAt(currentScene, currentScene->currentClone); }

// The offset is added to an identity matrix, so the result moves points and neither turns nor
// scales them.
Mat4 translation(const float* p) {
    Mat4 m;
    mat4Identity(m);
    mat4AddTranslation(m, p[0], p[1], p[2]);
    return m;
}

// L moved into the clone's frame: P^-1 L P with P = translation(position) x base.
Mat4 inFrame(const CloneSlot& c, const Mat4& l) {
    // Products read left to right: the result undoes P, applies L, then applies P again. A clone
    // at (10,0,0) with an identity base and L a quarter turn keeps the point (10,0,0) fixed, so
    // the turn is about the clone's position and not the world origin. The clone's own rotation
    // and scale are not part of P.
    const Mat4 p = sv::multiply(translation(c.position), cloneBaseTransform(currentScene));
    Mat4 inverse;
    mat4Inverse(inverse, p);
    return sv::multiply(sv::multiply(inverse, l), p);
}

// World yields a complete world matrix that includes the clone's scale and rotation. The two
// palette kinds yield only L carried into the clone's frame.
enum class Alter { World, Palette, PaletteInterpolated };

template <Alter Kind>
int32_t YUB_MSABI alterCloneMatrix(Args a, int32_t*, const char*) {
    CloneSlot* c = actualClone();
    Mat4 l;
    // Outside a walk there is no actual clone, so the row returns -1 and res is left as it was.
    if (c == nullptr || !argScriptMatrix(a[0], l)) return -1;
    Mat4 result;
    if (Kind == Alter::World) {
        // L sits after scale and rotation but before the position, so it acts about the clone's
        // origin and its offset is not scaled. With no rotation and an identity base, a vertex at
        // x = 1, scale 2, L a shift of 5 and position 10 goes 1, 2, 7, 17.
        Mat4 m;
        mat4Identity(m);
        mat4Scale(m, c->scale[0], c->scale[1], c->scale[2]);
        mat4RotateEulerDeg(m, c->rotation[0], c->rotation[1], c->rotation[2]);
        result = sv::multiply(sv::multiply(sv::multiply(m, l), translation(c->position)), cloneBaseTransform(currentScene));
    } else if (Kind == Alter::Palette) {
        result = inFrame(*c, l);
    } else {
        // Only the rotation in L survives the trip through a quaternion; its translation is
        // dropped. For a 90 degree turn, t = 0 gives no turn, 0.5 gives 45 degrees and 1 the full
        // turn. t is not clamped here, and a[2] is read in this branch alone because the other two
        // rows declare two parameters.
        Quat from, to, q;
        quatIdentity(from);
        quatFromMat4(to, l);
        quatSlerp(q, from, to, a[2].floatValue);
        Mat4 r;
        quatToMat4(q, r);
        result = inFrame(*c, r);
    }
    return setArgScriptMatrix(a[1], result) ? 0 : -1;
}

// Follows the pointer to read the owning program, so it has to run while the compiled functions
// still exist. The parameter is a reference to the field, so the clearing lands in the record
// itself.
void forget(void*& function, const ScriptProgram* program) {
    if (function != nullptr && static_cast<CompiledFunction*>(function)->program == program) function = nullptr;
}

// Handlers read a[0], a[1] and so on in the order of the parameters declared in these strings.
// Changing a declaration means changing the indexes in its handler as well.
const BuiltinIntRow cloneCallbackIntRows[] = {
    {"int setCloneShader(int wo,int ns,char *_func)",
     setShaderNamed<&CloneSlot::shaderFunction, &CloneSlot::shader>},
    {"int setCloneShaderPtr(int wo,int ns,int pfunc)",
     setShaderHandle<&CloneSlot::shaderFunction, &CloneSlot::shader>},
    {"int setCloneShaderShadowed(int wo,int ns,char *_func)",
     setShaderNamed<&CloneSlot::shadowShaderFunction, &CloneSlot::shadowShader>},
    {"int setCloneShaderShadowedPtr(int wo,int ns,int pfunc)",
     setShaderHandle<&CloneSlot::shadowShaderFunction, &CloneSlot::shadowShader>},
    {"int setClonePreShader(int clone,char *_func)", setFunctionNamed<&CloneSlot::preShaderFunction>},
    {"int setClonePreShaderPtr(int clone,int pfunc)", setFunctionHandle<&CloneSlot::preShaderFunction>},
    {"int setClonePreShaderPtrParam(int clone,int pfunc,int param)", setClonePreShaderPtrParam},
    {"int setClonePreShaderShadows(int clone,char *_func)", setFunctionNamed<&CloneSlot::preShaderShadowFunction>},
    {"int setClonePreShaderShadowsPtr(int clone,int pfunc)", setFunctionHandle<&CloneSlot::preShaderShadowFunction>},
    {"int setClonePolling(int wo,char *_func)", setClonePolling},
    {"int setClonePollingPtr(int wo,int pfunc)", setClonePollingPtr},
    {"int setCloneGenerate(int clone,char * _func)", setFunctionNamed<&CloneSlot::generateFunction>},
    {"int setCloneGenerateFBX(int clone,char * _func)", setFunctionNamed<&CloneSlot::generateFunction>},
    {"int registerCloneMethod(int clone,char * _sfn)", registerCloneMethod},
    {"int execCloneShaderFn(int clone)", execFunction<&CloneSlot::shaderFunction>},
    {"int execCloneShaderShadowFn(int clone)", execFunction<&CloneSlot::shadowShaderFunction>},
    {"int setPreShaderAfterClones(char *_sfn)", setPreShaderAfterClones},
    {"int functionClonePreGenerateFBX(char * preshader,char * gen)", functionClonePreGenerateFBX},
    {"int toggleCloneMethods(int clones)", toggleCloneMethods},
    {"int AutomaticallyCloneShaders(int onoff)", automaticallyCloneShaders},
    {"int setSecondaryCloneShader(int scn,int wo,int ns,char *_function_name)",
     setSecondaryShader<&CloneSlot::shaderFunction, &CloneSlot::shader>},
    {"int setSecondaryCloneShaderShadowed(int scn,int wo,int ns,char *_function_name)",
     setSecondaryShader<&CloneSlot::shadowShaderFunction, &CloneSlot::shadowShader>},
    {"int getActualCloneIndex()", getActualCloneIndex},
    {"int getActualCloneCoo(vector res)", getActual<&SceneContext::clonePosition>},
    {"int getActualCloneRot(vector res)", getActual<&SceneContext::cloneRotation>},
    {"int actualCloneDoNotDraw()", actualCloneDoNotDraw},
    {"int actualCloneCullCW()", cullMode<1>},
    {"int actualCloneCullCCW()", cullMode<2>},
    {"int actualCloneCullOFF()", cullMode<3>},
    {"int setTemporaryCloneWO(int wo)", setActualObject<&SceneContext::drawObject>},
    {"int isDrawingCloneShadows()", isDrawingCloneShadows},
    {"int mapDrawingCloneShadows(int wo)", setActualObject<&SceneContext::shadowMapObject>},
    {"int alterCloneWorldMatrix(matrix mul,matrix res)", alterCloneMatrix<Alter::World>},
    {"int alterCloneWorldPaletteMatrix(matrix mul,matrix res)", alterCloneMatrix<Alter::Palette>},
    {"int alterCloneWorldPaletteMatrixInterpole(matrix mul,matrix res,float t)",
     alterCloneMatrix<Alter::PaletteInterpolated>},
};

}  // namespace

// The null and 0 at the end say that this list has no float rows.
BuiltinRowList cloneCallbackBuiltinRows() { return {cloneCallbackIntRows, int32_t(std::size(cloneCallbackIntRows)), nullptr, 0}; }

uint8_t cloneShadersAutomatic() { return drawDevice().autoCloneShaders; }

// The switch lives on the draw device and not in a scene, so without this reset a value set by one
// run would still hold in the next.
void cloneCallbacksRunStartReset() { drawDevice().autoCloneShaders = 0; }

// A function field added to CloneSlot has to be added to this list too, or it would keep pointing
// into a released program. The slot numbers are left alone, so shader can still read -666 while
// shaderFunction is null.
void cloneForgetProgramFunctions(CloneSlot& c, const ScriptProgram* program) {
    for (void** f : {&c.shaderFunction, &c.shadowShaderFunction, &c.preShaderFunction, &c.preShaderShadowFunction,
                     &c.generateFunction, &c.registeredMethod})
        forget(*f, program);
}

void clonesForgetProgram(const ScriptProgram* program) {
    if (program == nullptr) return;
    // The list starts with the main scene and adds the current one only if it differs. Secondary
    // scenes are compared with both below, so neither is walked twice.
    std::vector<SceneContext*> scenes{&mainScene};
    if (currentScene != nullptr && currentScene != &mainScene) scenes.push_back(currentScene);
    for (SecondaryScene* r : secondarySceneTable) {
        if (r == nullptr) continue;
        if (r->scene != nullptr && r->scene != &mainScene && r->scene != currentScene) scenes.push_back(r->scene);
        // Saved clone records are copies with function pointers of their own. Entries may be null
        // one by one, hence the test inside the loop.
        if (r->savedClones != nullptr)
            for (int32_t i = 0; i < SCENE_CLONE_SLOTS; ++i)
                if (r->savedClones[i] != nullptr) cloneForgetProgramFunctions(*r->savedClones[i], program);
    }
    // A scene whose clone table has not been made is skipped by the loop condition. The whole
    // table is walked instead of stopping at cloneCount, so a record beyond the count keeps no
    // stale pointer if it is used again.
    for (SceneContext* s : scenes)
        for (int32_t n = 0; s->cloneSlots.made() && n < SCENE_CLONE_SLOTS; ++n)
            cloneForgetProgramFunctions(s->cloneSlots[n], program);
    // The banks hold further copies, which bankClonesGet would otherwise put back into live slots.
    cloneBanksForgetProgram(program);
}
