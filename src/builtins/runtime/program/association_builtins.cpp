// Constants and sampler names of the effects a script created for the current scene (its 64
// associations). A number outside 0 .. 63 or a slot without an effect changes nothing.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/runtime/maths/script_matrix.h"
#include "device/effects/effect_params.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// The sampler numbers setAssociation accepts, both ends included.
constexpr int32_t FIRST_SAMPLER = 1;
constexpr int32_t LAST_SAMPLER = 17;
constexpr int32_t ASSOCIATION_MATRIX_BYTES = 64;

// Stored for scripts that set it; nothing reads it.
int32_t publicVariablesSwitch = 0;

// Null when no scene is current, when the number is outside the table, or when the slot itself is
// empty; callers need only the one check.
EffectBuffer* association(int32_t n) {
    SceneContext* scene = currentScene;
    if (!scene || n < 0 || n >= SCENE_REGISTERED_EFFECTS) return nullptr;
    return scene->registeredEffects[n];
}

// The association of argument 0 and the constant name of argument 1, both usable.
struct Target {
    EffectBuffer* effect = nullptr;
    const char* name = nullptr;
    // Lets a handler write `if (Target t = target(a))` and reach the effect only when both parts
    // were found.
    explicit operator bool() const { return effect && name; }
};

// The name is checked first, so an unreadable one leaves both members null and the scene is not
// looked at. Every setter below goes through here and answers 0 whether or not the constant was
// set.
Target target(Args a) {
    Target t;
    const RuntimeText name = runtimeText(&a[1]);
    if (!name.readable()) return t;
    t.effect = association(a[0].intValue);
    t.name = name.text;
    return t;
}

int32_t YUB_MSABI setFloat(Args a, int32_t*, const char*) {
    if (Target t = target(a)) devBufferSetFloat(*t.effect, t.name, a[2].floatValue);
    return 0;
}

int32_t YUB_MSABI setVector(Args a, int32_t*, const char*) {
    Vec3 v;
    // The vector is read only after the target holds, and the constant is set only if that read
    // succeeds too, so `v` never goes out half filled.
    if (Target t = target(a); t && scriptReadVec3(a[2], v)) devBufferSetVector(*t.effect, t.name, v);
    return 0;
}

// Takes three separate floats but sets a four-component constant, with w fixed at 0. Arguments 1,
// 2, 3 arrive as (1, 2, 3, 0); setVectorXYZW is the one that lets the script choose w.
int32_t YUB_MSABI setVectorXYZ(Args a, int32_t*, const char*) {
    if (Target t = target(a))
        devBufferSetVector4f(*t.effect, t.name, a[2].floatValue, a[3].floatValue, a[4].floatValue, 0.0f);
    return 0;
}

int32_t YUB_MSABI setVectorXYZW(Args a, int32_t*, const char*) {
    if (Target t = target(a))
        devBufferSetVector4f(*t.effect, t.name, a[2].floatValue, a[3].floatValue, a[4].floatValue, a[5].floatValue);
    return 0;
}

int32_t YUB_MSABI setMatrix(Args a, int32_t*, const char*) {
    // Asks for 16 floats, a full 4 by 4 matrix; a null answer leaves the constant as it was.
    const float* m = scriptStructFloats(a[2], 16);
    if (Target t = target(a); t && m) devBufferSetMatrix(*t.effect, t.name, m);
    return 0;
}

// Argument 2 is the element's index in the array, so the vector sits one place later than in
// setVector.
int32_t YUB_MSABI setArrayVector(Args a, int32_t*, const char*) {
    Vec3 v;
    if (Target t = target(a); t && scriptReadVec3(a[3], v))
        devBufferSetVectorArray(*t.effect, t.name, a[2].intValue, v);
    return 0;
}

// Declared with a vector, yet 16 floats are read: only a value that holds them is taken.
int32_t YUB_MSABI setArrayMatrix(Args a, int32_t*, const char*) {
    const ScriptVariable& m = a[3];
    // `count` is held against 64 because 16 floats of 4 bytes take that many. A three-float
    // vector, 12 bytes, is turned away here before its data could be read past the end.
    if (m.kind != VAR_STRUCT || !m.floatData || m.count < ASSOCIATION_MATRIX_BYTES) return 0;
    if (Target t = target(a)) devBufferSetMatrixArray(*t.effect, t.name, a[2].intValue, m.floatData);
    return 0;
}

int32_t YUB_MSABI setAssociation(Args a, int32_t*, const char*) {
    const int32_t affect = a[2].intValue;
    // 1 and 17 pass; 0 and 18 are ignored, still with the answer 0.
    if (affect < FIRST_SAMPLER || affect > LAST_SAMPLER) return 0;
    if (Target t = target(a)) devBufferSetSampler(*t.effect, t.name, affect);
    return 0;
}

// The one handler here that reports a bad number: -1 outside the table. A valid number with an
// empty slot, or with no current scene, answers 0 and clears nothing.
int32_t YUB_MSABI setNewAssociation(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (n < 0 || n >= SCENE_REGISTERED_EFFECTS) return -1;
    if (EffectBuffer* effect = association(n)) devBufferClearSamplers(*effect);
    return 0;
}

int32_t YUB_MSABI activatePublicVariables(Args a, int32_t*, const char*) {
    publicVariablesSwitch = a[0].intValue;
    return 0;
}

// Each declaration's parameters line up with the handler's `a[]` indices, so changing their order
// means changing the handler. A plain name and its Public twin share one handler and behave alike.
const RuntimeIntRow associationIntRows[] = {
    {"int setFloatPublic(int n,char * _name,float f)", setFloat},
    {"int setFloat(int n,char * _name,float f)", setFloat},
    {"int setVectorPublic(int n,char *_name,vector v)", setVector},
    {"int setVector(int n,char *_name,vector v)", setVector},
    {"int setVectorXYZPublic(int n,char *_name,float x,float y,float z)", setVectorXYZ},
    {"int setVectorXYZ(int n,char *_name,float x,float y,float z)", setVectorXYZ},
    {"int setVectorXYZWPublic(int n,char *_name,float x,float y,float z,float w)", setVectorXYZW},
    {"int setVectorXYZW(int n,char *_name,float x,float y,float z,float w)", setVectorXYZW},
    {"int setMatrix(int n,char *_name,matrix m)", setMatrix},
    {"int setArrayVector(int n,char *_name,int index,vector v)", setArrayVector},
    {"int setArrayMatrix(int n,char *_name,int index,vector v)", setArrayMatrix},
    {"int setAssociation(int n,char *_name,int affect)", setAssociation},
    {"int setNewAssociation(int n)", setNewAssociation},
    {"int activatePublicVariables(int onoff)", activatePublicVariables},
};

}  // namespace

RuntimeRowList associationBuiltinRows() {
    // The null and 0 stand for an empty second table: every row here answers an int.
    return {associationIntRows, int32_t(std::size(associationIntRows)), nullptr, 0};
}
