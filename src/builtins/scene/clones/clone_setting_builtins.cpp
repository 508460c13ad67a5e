// Clone draw settings: shadow and environment switches, the visibility mode, the shader parameters
// the clone passes hand the effects, the values scripts keep per clone, and the scene switches that
// let clones into the scene, shadow and reflection renders. Clone numbers are checked (-1 or -1.0,
// nothing changed); the consecutive-clone setters stop at the last slot.

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

using Args = ScriptVariable*;
using Field4 = float (CloneSlot::*)[4];

// As template arguments these choose which four-float array of the slot a handler works on, so one
// body serves both sets of table rows.
constexpr Field4 VS = &CloneSlot::vsParam;
constexpr Field4 PS = &CloneSlot::psParam;

void put4(float* out, float x, float y, float z, float w) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

// The index range shared by the four-float parameter arrays and the values and floatValues of a
// clone. The script's number is signed, so a negative index has to be refused as well as 4 and
// above.
bool inFour(int32_t n) { return n >= 0 && n < 4; }

// Argument 0 is the clone number and the four floats follow it in x, y, z, w order. The slot is
// left as it was when the clone is refused.
template <Field4 F>
int32_t YUB_MSABI setParam(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    put4(c->*F, a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue);
    return 0;
}

// The vector counts as one argument, so the fourth component comes from a[2]. Both the clone and
// the vector must be good before put4 runs, which keeps a bad vector from leaving a half-written
// parameter.
template <Field4 F>
int32_t YUB_MSABI setParamV(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    Vec3 v;
    if (c == nullptr || !argVec3(a[1], v)) return -1;
    put4(c->*F, v.x, v.y, v.z, a[2].floatValue);
    return 0;
}

// Writes the same four floats to nb clones in a row. Just the first number is checked, and a first
// clone that fails refuses the whole call. With first 10 and nb 3, slots 10, 11 and 12 are
// written; nb of 0 or less writes nothing and still returns 0.
template <Field4 F>
int32_t YUB_MSABI setParamVNB(Args a, int32_t*, const char*) {
    const int32_t first = a[0].intValue, nb = a[1].intValue;
    Vec3 v;
    if (cloneAt(currentScene, first) == nullptr || !argVec3(a[2], v)) return -1;
    // The sum is taken in 64 bits because first 5 with nb 2147483647 would overflow an int. Once
    // cut to SCENE_CLONE_SLOTS it fits an int again.
    const int32_t end = int32_t(std::min<int64_t>(int64_t(first) + std::max(nb, 0), SCENE_CLONE_SLOTS));
    for (int32_t n = first; n < end; ++n) put4(currentScene->cloneSlots[n].*F, v.x, v.y, v.z, a[3].floatValue);
    return 0;
}

// A refused clone answers -1.0 and a component outside 0 to 3 answers 0.0. A stored component can
// hold either number, so the result alone does not tell a script which case it met.
template <Field4 F>
float YUB_MSABI getParam(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1.0f;
    const int32_t p = a[1].intValue;
    return inFour(p) ? (c->*F)[p] : 0.0f;
}

// An index outside 0 to 3 is dropped without an error: the call still returns 0, and -1 is kept
// for a refused clone.
int32_t YUB_MSABI setCloneValue(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    if (inFour(a[1].intValue)) c->values[a[1].intValue] = a[2].intValue;
    return 0;
}

int32_t YUB_MSABI getCloneValue(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    return inFour(a[1].intValue) ? c->values[a[1].intValue] : 0;
}

// Shares its index rule with setCloneValue but writes a separate array, so value 2 and float value
// 2 of one clone do not overwrite each other.
int32_t YUB_MSABI setCloneFloatValue(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    if (inFour(a[1].intValue)) c->floatValues[a[1].intValue] = a[2].floatValue;
    return 0;
}

float YUB_MSABI getCloneFloatValue(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    if (c == nullptr) return -1.0f;
    return inFour(a[1].intValue) ? c->floatValues[a[1].intValue] : 0.0f;
}

int32_t YUB_MSABI setCloneParam(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    c->param = a[1].intValue;
    return 0;
}

// A parameter stored as -1 reads the same as a refused clone.
int32_t YUB_MSABI getCloneParam(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? int32_t(c->param) : -1;
}

// The byte each switch keeps from the script's int: the low byte for the shadow, 1 only for 1 for
// the only-shadow mark, any non-zero for the environment map.
uint8_t lowByte(int32_t v) { return uint8_t(v); }
// Stricter than nonZero: 2 or -1 clears the mark here, where nonZero would set it.
uint8_t onlyOne(int32_t v) { return v == 1 ? 1 : 0; }
// Tests the whole int before narrowing it: 256 gives 1 here but 0 through lowByte, and -1 gives 1
// here but 255 through lowByte.
uint8_t nonZero(int32_t v) { return v != 0 ? 1 : 0; }

// Field and conversion are both template arguments, so the table row decides which byte is written
// and by which rule. A new switch needs a row, not a new handler.
template <uint8_t CloneSlot::*Field, uint8_t (*Value)(int32_t)>
int32_t YUB_MSABI setSwitch(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    c->*Field = Value(a[1].intValue);
    return 0;
}

// Does for a clone of a secondary scene what setSwitch does in the current one, and its rows pair
// the fields with the same conversions. The lambda indexes cloneSlots with no check of its own, so
// it depends on withSecondaryScene, which is handed n, to refuse a bad number first.
template <uint8_t CloneSlot::*Field, uint8_t (*Value)(int32_t)>
int32_t YUB_MSABI setSecondarySwitch(Args a, int32_t*, const char*) {
    const int32_t n = a[1].intValue, v = a[2].intValue;
    return withSecondaryScene(a[0].intValue, n, true, -1, 0, [&](SceneContext* s) {
        s->cloneSlots[n].*Field = Value(v);
        return 0;
    });
}

// Every value the scripts use (888, 666, -666, 1 .. 10, -1) is exact in the slot's float.
int32_t YUB_MSABI setCloneForceDraw(Args a, int32_t*, const char*) {
    CloneSlot* c = argClone(a);
    if (c == nullptr) return -1;
    // A float holds whole numbers exactly up to 16777216; 16777217 would be stored as 16777216.
    c->forceDraw = float(a[1].intValue);
    return 0;
}

// The 16-bit field is widened with its sign, so a stored -1 comes out as -1, the same answer as
// for a refused clone.
template <int16_t CloneSlot::*Field>
int32_t YUB_MSABI getShader(Args a, int32_t*, const char*) {
    const CloneSlot* c = argClone(a);
    return c != nullptr ? int32_t(c->*Field) : -1;
}

// Acts on the whole current scene, so there is no clone to check and the result is 0 for every
// argument. Any non-zero argument is stored as 1.
template <uint8_t SceneContext::*Field>
int32_t YUB_MSABI toggle(Args a, int32_t*, const char*) {
    currentScene->*Field = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

// Keeps the script's int as given, unlike toggle: 2 stays 2, so code that reads these fields can
// meet values other than 0 and 1.
template <int32_t SceneContext::*Field>
int32_t YUB_MSABI storeSwitch(Args a, int32_t*, const char*) {
    currentScene->*Field = a[0].intValue;
    return 0;
}

// Handlers read their arguments by position, so the order in each prototype must match the a[n]
// indices in its handler. Changing a prototype means changing the handler with it.
const BuiltinIntRow cloneSettingIntRows[] = {
    {"int setCloneVSParam(int clone,float x,float y,float z,float w)", setParam<VS>},
    {"int setCloneVSParamV(int clone,vector v,float s)", setParamV<VS>},
    {"int setCloneVSParamVNB(int clone,int nb,vector v,float s)", setParamVNB<VS>},
    {"int setClonePSParam(int clone,float x,float y,float z,float w)", setParam<PS>},
    {"int setClonePSParamV(int clone,vector v,float s)", setParamV<PS>},
    {"int setClonePSParamVNB(int clone,int nb,vector v,float s)", setParamVNB<PS>},
    {"int setCloneValue(int clone,int n,int val)", setCloneValue},
    {"int getCloneValue(int clone,int n)", getCloneValue},
    {"int setCloneFloatValue(int clone,int n,float val)", setCloneFloatValue},
    {"int setCloneParam(int clone,int p)", setCloneParam},
    {"int getCloneParam(int clone)", getCloneParam},
    {"int setCloneShadow(int clone,int on)", setSwitch<&CloneSlot::castsShadow, lowByte>},
    {"int setCloneOnlyShadow(int clone,int shd)", setSwitch<&CloneSlot::onlyShadow, onlyOne>},
    {"int setCloneDrawEnviro(int clone,int on)", setSwitch<&CloneSlot::inEnviroPass, nonZero>},
    {"int setCloneForceDraw(int clone,int draw)", setCloneForceDraw},
    {"int getCloneShader(int clone)", getShader<&CloneSlot::shader>},
    {"int getCloneShaderShadow(int clone)", getShader<&CloneSlot::shadowShader>},
    {"int setSecondaryCloneDrawEnviro(int scn,int clone,int on)", setSecondarySwitch<&CloneSlot::inEnviroPass, nonZero>},
    {"int setSecondaryCloneShadow(int scn,int clone,int on)", setSecondarySwitch<&CloneSlot::castsShadow, lowByte>},
    {"int toggleDrawClones(int onoff)", toggle<&SceneContext::clonesEnabled>},
    {"int toggleDrawClonesInShadows(int onoff)", toggle<&SceneContext::drawClonesInShadows>},
    {"int toggleDrawClonesInShadowsFourty(int onoff)", toggle<&SceneContext::drawClonesInShadowsFourty>},
    {"int setupDrawReflectionsClones(int onoff)", storeSwitch<&SceneContext::drawClonesInReflections>},
    {"int setSelfShadowedClones(int on)", storeSwitch<&SceneContext::selfShadowedClones>},
};

// Handlers that return float have another function type and so need their own table;
// setCloneFloatValue returns an int status and stays in the table above.
const BuiltinFloatRow cloneSettingFloatRows[] = {
    {"float getCloneVSParam(int clone,int p)", getParam<VS>},
    {"float getClonePSParam(int clone,int p)", getParam<PS>},
    {"float getCloneFloatValue(int clone,int n)", getCloneFloatValue},
};

}  // namespace

// Both tables have static storage, so the list stays valid after the return, and std::size keeps
// the counts in step when rows are added.
BuiltinRowList cloneSettingBuiltinRows() {
    return {cloneSettingIntRows, int32_t(std::size(cloneSettingIntRows)), cloneSettingFloatRows, int32_t(std::size(cloneSettingFloatRows))};
}
