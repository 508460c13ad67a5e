// The reflection and water built-ins: the script and built-in reflection matrices, the device
// reflection plane, the reflection pass's surfaces and settings, the interior reflection function, the
// world objects' reflection filter parameters, and the water values. Effect slots, world objects,
// entries (0 .. 5) and stages are checked (-1, nothing changed).

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/image_slots.h"

#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/plane.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "render/light_settings.h"
#include "render/scene_view.h"
#include "scene/scene_context.h"
#include "scene/scene_run_state.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

// Stores what a script asks for about mirroring and water, much of it in fields of currentScene.
// The two reflection matrices follow one path: a set or reset handler writes scriptReflection or
// builtinReflection, and a send handler later passes that matrix to an effect under a parameter
// name. The reflection plane handlers work differently: they change the device at once and record
// the plane in the scene as well. Scripts reach the handlers through the table near the end, and
// the last two functions put chosen settings back to their starting values.
Mat4 scriptReflection = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

namespace {

using Args = ScriptVariable*;

// The bound both parameter setters use on reflectionSteps and reflectionStepSizes, so it must not
// exceed the length of either array in MeshObject.
constexpr int32_t REFLECTION_ENTRIES = 6;

// The coefficients go in as given, without normalising. The identity is written first so that m is
// fully set before the reflection is put into it.
Mat4 reflectionAbout(float a, float b, float c, float d) {
    Mat4 m;
    mat4InitIdentity(m);
    mat4SetReflection(m, a, b, c, d);
    return m;
}

// The plane through P of normal N.
bool planeOf(Args a, float out[4]) {
    Vec3 p, n;
    // Both vectors are read before out is touched, so on failure the caller returns -1 and its
    // matrix keeps the old value.
    if (!argVec3(a[0], p) || !argVec3(a[1], n)) return false;
    // d is -(P . N). P (0, 2, 0) with N (0, 1, 0) gives (0, 1, 0, -2), and a point at y = 5 then
    // evaluates to 3. N keeps its length: N (0, 2, 0) gives (0, 2, 0, -4), the same plane with
    // scaled coefficients.
    out[0] = n.x, out[1] = n.y, out[2] = n.z, out[3] = -(p.x * n.x + p.y * n.y + p.z * n.z);
    return true;
}

// --- reflection matrices

template <Mat4* Target>
int32_t YUB_MSABI setReflectionPN(Args a, int32_t*, const char*) {
    float p[4];
    if (!planeOf(a, p)) return -1;
    *Target = reflectionAbout(p[0], p[1], p[2], p[3]);
    return 0;
}

// Takes the four plane coefficients directly, so there is no vector to read and no failing case.
template <Mat4* Target>
int32_t YUB_MSABI setReflectionABCD(Args a, int32_t*, const char*) {
    *Target = reflectionAbout(a[0].floatValue, a[1].floatValue, a[2].floatValue, a[3].floatValue);
    return 0;
}

// Back to the identity, which mirrors nothing. An effect parameter is not touched here; that is
// left to sendReflection.
template <Mat4* Target>
int32_t YUB_MSABI resetReflection(Args, int32_t*, const char*) {
    mat4InitIdentity(*Target);
    return 0;
}

template <Mat4* Source>
int32_t YUB_MSABI sendReflection(Args a, int32_t*, const char*) {
    EffectBuffer* e = scriptEffectAt(currentScene, a[0].intValue);
    const char* name = scriptTextOf(a[1]);
    // Both lookups are made before the test, so a bad effect number and an unreadable name end
    // alike, with no parameter set.
    if (e == nullptr || name == nullptr) return -1;
    devBufferSetMatrix(*e, name, Source->m);
    return 0;
}

// --- the reflection plane

// Draws mirror through the plane; with cull the scene draws as a reflection (flag, active bytes and
// bounds), on the target's viewport with the view-size projection and the camera's view again.
int32_t YUB_MSABI renderSetReflectionPlane(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    RenderDevice& d = drawDevice();
    Plane plane{a[0].floatValue, a[1].floatValue, a[2].floatValue, a[3].floatValue};
    // The device matrix is built from the coefficients as passed, before planeNormalize changes
    // the local plane. The scene keeps the normalised form: (0, 2, 0, -4) is stored as (0, 1, 0,
    // -2).
    devSetReflectionPlane(d, reflectionAbout(plane.a, plane.b, plane.c, plane.d));
    s->reflectingObject = 0;
    planeNormalize(plane);
    s->reflectionPlane[0] = plane.a, s->reflectionPlane[1] = plane.b;
    s->reflectionPlane[2] = plane.c, s->reflectionPlane[3] = plane.d;
    // Without cull the work ends here: the mirror matrix and the plane are in place and the flag
    // is cleared, while the active bytes, bounds, viewport and projection stay as they were.
    if (a[4].intValue == 0) {
        setReflectionPlaneFlag(s, 0);
        return 0;
    }
    setReflectionPlaneFlag(s, 1);
    // There are two active bytes, one in the scene and a global of the same name. They are set
    // together here and cleared together in renderResetReflectionPlane; a change to one needs the
    // other.
    s->reflectionPlaneActive = reflectionPlaneActive = 1;
    // The bounds are opened to a fixed cube round the origin, 200000 units a side, instead of
    // being fitted to an object.
    s->reflectionBoundsMin = {-100000.0f, -100000.0f, -100000.0f};
    s->reflectionBoundsMax = {100000.0f, 100000.0f, 100000.0f};
    devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    devSetProjection(d, viewWidth, viewHeight);
    cameraSendView();
    return 0;
}

// An identity matrix takes the place of the mirror on the device. The viewport, projection and
// view sent by renderSetReflectionPlane are not changed back here.
int32_t YUB_MSABI renderResetReflectionPlane(Args, int32_t*, const char*) {
    Mat4 identity;
    mat4InitIdentity(identity);
    devSetReflectionPlane(drawDevice(), identity);
    setReflectionPlaneFlag(currentScene, 0);
    currentScene->reflectionPlaneActive = reflectionPlaneActive = 0;
    return 0;
}

int32_t YUB_MSABI isReflection(Args, int32_t*, const char*) { return currentScene->reflectionPlaneFlag != 0 ? 1 : 0; }
// Returns the flag itself, where isReflection reduces it to 0 or 1.
int32_t YUB_MSABI isWhileDrawingReflection(Args, int32_t*, const char*) { return currentScene->reflectionPlaneFlag; }

// --- reflection pass settings

void detailPair(int32_t* pair, bool sixth) {
    // Both numbers of a pair are written together, so a pair never mixes two levels. Element 0 of
    // the reflection pair is the one setTextureReflection binds.
    pair[0] = sixth ? SCENE_DETAIL_LEVEL1_A : -8;
    pair[1] = sixth ? SCENE_DETAIL_LEVEL1_B : 50045;
}

// 0 no image; 1 and 2 mode 1, -1 and -2 mode 2, with SECONDARY6 (1) or SECONDARY8 (2).
int32_t YUB_MSABI setReflectionEffectDetails(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t v = a[0].intValue;
    // Out of range values are ignored with a result of 0, not -1.
    if (v < -2 || v > 2) return 0;
    if (v == 0) {
        // Only the mode changes; the detail pair keeps its last level and can still be bound.
        s->reflectionEffectMode = 0;
        return 0;
    }
    // The sign picks the mode and the size picks the pair: -1 gives mode 2 with the
    // SCENE_DETAIL_LEVEL1 pair, 2 gives mode 1 with -8 and 50045.
    s->reflectionEffectMode = v > 0 ? 1 : 2;
    detailPair(s->reflectionDetailPair, v == 1 || v == -1);
    return 0;
}

int32_t YUB_MSABI setTextureReflection(Args a, int32_t*, const char*) {
    const int32_t stage = a[0].intValue;
    if (stage < 0 || stage > 7) return -1;
    // Binds whatever pair is stored at the moment of the call, so a level chosen afterwards needs
    // another bind.
    devBindStage(drawDevice(), stage, currentScene->reflectionDetailPair[0]);
    return 0;
}

int32_t YUB_MSABI drawExteriorReflections(Args a, int32_t*, const char*) {
    // The field holds the opposite of the argument: 0 stores 1 (off), and any other value stores
    // 0.
    currentScene->exteriorReflectionsOff = a[0].intValue == 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI drawExteriorReflectionOcclusion(Args a, int32_t*, const char*) {
    currentScene->reflectionOcclusion = a[0].floatValue;
    return 0;
}

// One body for the plain integer switches, with the field chosen at compile time. The value is
// stored as given, not reduced to 0 or 1.
template <int32_t SceneContext::*Field>
int32_t YUB_MSABI storeInt(Args a, int32_t*, const char*) {
    currentScene->*Field = a[0].intValue;
    return 0;
}

// A name no function has keeps the function there was.
int32_t YUB_MSABI setFuncDrawReflectionInterior(Args a, int32_t*, const char*) {
    // The result is 0 whether or not the name is found, so a script cannot tell from it. Going
    // back to no function happens in reflectionRunStartReset.
    if (CompiledFunction* f = scriptFunctionNamed(a[0])) currentScene->interiorReflectionFunction = f;
    return 0;
}

int32_t YUB_MSABI setReflectionParameter(Args a, int32_t*, const char*) {
    MeshObject* o = worldAt(currentScene, a[0].intValue);
    const int32_t p = a[1].intValue;
    if (o == nullptr || p < 0 || p >= REFLECTION_ENTRIES) return -1;
    o->reflectionSteps[p] = a[2].intValue;
    o->reflectionStepSizes[p] = a[3].floatValue;
    return 0;
}

// Entries 0 .. the object's plane count - 1.
int32_t YUB_MSABI setReflectionParameterAll(Args a, int32_t*, const char*) {
    MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // Both bounds are needed: planeCount may be larger than the six entries, and entries past a
    // smaller planeCount keep their values. With 4 planes, entries 0 to 3 are written.
    for (int32_t p = 0; p < o->planeCount && p < REFLECTION_ENTRIES; ++p) {
        o->reflectionSteps[p] = a[1].intValue;
        o->reflectionStepSizes[p] = a[2].floatValue;
    }
    return 0;
}

// --- water

// 1 gives (1, 0), 2 gives (1, 1), anything else (0, 0).
int32_t YUB_MSABI setWaterEffect(Args a, int32_t*, const char*) {
    const int32_t v = a[0].intValue;
    currentScene->waterEffect[0] = v == 1 || v == 2 ? 1 : 0;
    currentScene->waterEffect[1] = v == 2 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setWaterEffectDetails(Args a, int32_t*, const char*) {
    // Exactly 1 picks the SCENE_DETAIL_LEVEL1 pair and every other value the second one. Unlike
    // the reflection setting, no mode is stored.
    detailPair(currentScene->waterDetailPair, a[0].intValue == 1);
    return 0;
}

int32_t YUB_MSABI setWaterEffectAspect(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // The script gives x and y; z is taken from the scene's aspectVector as it stands at this
    // call.
    s->waterAspect = {a[0].floatValue, a[1].floatValue, s->aspectVector.z};
    return 0;
}

int32_t YUB_MSABI setWaterEffectLOD(Args a, int32_t*, const char*) {
    currentScene->waterLod = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

// The water values: move (0, 1), wave (2, 3), speed (4 .. 6), hypnosis (7), second speed (8 .. 10),
// second hypnosis (11).
template <int First, int Count>
int32_t YUB_MSABI setWaterValues(Args a, int32_t*, const char*) {
    // Argument k lands in slot First + k, so <4, 3> fills slots 4, 5 and 6. First + Count must
    // stay within waterValues; the rows below reach slot 11.
    for (int k = 0; k < Count; ++k) currentScene->waterValues[First + k] = a[k].floatValue;
    return 0;
}

int32_t YUB_MSABI setWaterEffectLevel(Args a, int32_t*, const char*) {
    currentScene->waterLevel = a[0].floatValue;
    return 0;
}

// The second speed and hypnosis keep their values.
int32_t YUB_MSABI setWaterEffectReset(Args, int32_t*, const char*) {
    // Move 0.05 and 0.01, wave 0.03 and 0.015, speed 8, 1 and 5, hypnosis 5. The copy length comes
    // from this array, so adding entries would start to overwrite the second speed.
    static constexpr float FIRST[8] = {0.05f, 0.01f, 0.03f, 0.015f, 8.0f, 1.0f, 5.0f, 5.0f};
    std::copy(std::begin(FIRST), std::end(FIRST), currentScene->waterValues);
    return 0;
}

int32_t YUB_MSABI zfarWaterDiv(Args a, int32_t*, const char*) {
    // A global, not a field of the scene, so the value is not tied to currentScene.
    waterDistanceDivisor = a[0].floatValue;
    return 0;
}

// Setter and getter in one body: with Set false the colour goes out through the script's vector
// and the scene is left alone.
template <bool Set>
int32_t YUB_MSABI underwaterColor(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (s == nullptr) return -1;
    if (!Set) return setArgVec3(a[0], Vec3{s->underwaterColour[0], s->underwaterColour[1], s->underwaterColour[2]}) ? 0 : -1;
    Vec3 c;
    // Read into a local first, so an unreadable vector leaves the stored colour whole.
    if (!argVec3(a[0], c)) return -1;
    s->underwaterColour[0] = c.x, s->underwaterColour[1] = c.y, s->underwaterColour[2] = c.z;
    return 0;
}

// Handlers read their arguments by position, so the order and types in each text must match the
// a[k] fields its handler uses. The template arguments tell apart rows that share a body.
const BuiltinIntRow reflectionIntRows[] = {
    {"int renderSetReflection(vector P,vector N)", setReflectionPN<&scriptReflection>},
    {"int renderSetReflectionABCD(float a,float b,float c,float d)", setReflectionABCD<&scriptReflection>},
    {"int renderResetReflection()", resetReflection<&scriptReflection>},
    {"int renderSetReflectionBuiltIn(vector P,vector N)", setReflectionPN<&builtinReflection>},
    {"int renderSetReflectionBuiltInABCD(float a,float b,float c,float d)", setReflectionABCD<&builtinReflection>},
    {"int renderResetReflectionBuiltIn()", resetReflection<&builtinReflection>},
    {"int setReflection(int n,char *_name)", sendReflection<&scriptReflection>},
    {"int setProcessReflection(int n,char *_name)", sendReflection<&builtinReflection>},
    {"int renderSetReflectionPlane(float a,float b,float c,float d,int cull)", renderSetReflectionPlane},
    {"int renderResetReflectionPlane()", renderResetReflectionPlane},
    {"int isReflection()", isReflection},
    {"int isWhileDrawingReflection()", isWhileDrawingReflection},
    {"int setReflectionEffectDetails(int param)", setReflectionEffectDetails},
    {"int setTextureReflection(int stage)", setTextureReflection},
    {"int drawExteriorReflections(int onoff)", drawExteriorReflections},
    {"int drawExteriorReflectionOcclusion(float occ)", drawExteriorReflectionOcclusion},
    {"int setupDrawReflectionsDynamicLights(int onoff)", storeInt<&SceneContext::reflectionsWithDynamicLights>},
    {"int setupDrawReflectionsSecondaries(int onoff)", storeInt<&SceneContext::reflectionsWithSecondaries>},
    {"int setFuncDrawReflectionInterior(char *_fn_name)", setFuncDrawReflectionInterior},
    {"int setReflectionParameter(int wo,int p,int nb,float step)", setReflectionParameter},
    {"int setReflectionParameterAll(int wo,int nb,float step)", setReflectionParameterAll},
    {"int setWaterEffect(int onoff)", setWaterEffect},
    {"int setWaterEffectDetails(int level)", setWaterEffectDetails},
    {"int setWaterEffectAspect(float scx,float scy)", setWaterEffectAspect},
    {"int setWaterEffectScaling(int onoff)", storeInt<&SceneContext::waterScaling>},
    {"int setWaterEffectLOD(int onoff)", setWaterEffectLOD},
    {"int setWaterEffectMove(float x,float y)", setWaterValues<0, 2>},
    {"int setWaterEffectWave(float x,float y)", setWaterValues<2, 2>},
    {"int setWaterEffectSpeed(float x,float y,float z)", setWaterValues<4, 3>},
    {"int setWaterEffectHypnosis(float acc)", setWaterValues<7, 1>},
    {"int setWaterEffectSpeedSecond(float x,float y,float z)", setWaterValues<8, 3>},
    {"int setWaterEffectHypnosisSecond(float acc)", setWaterValues<11, 1>},
    {"int setWaterEffectLevel(float s)", setWaterEffectLevel},
    {"int setWaterEffectReset()", setWaterEffectReset},
    {"int zfarWaterDiv(float div)", zfarWaterDiv},
    {"int setUnderwaterColor(vector color)", underwaterColor<true>},
    {"int getUnderwaterColor(vector color)", underwaterColor<false>},
};

}  // namespace

BuiltinRowList reflectionBuiltinRows() { return {reflectionIntRows, int32_t(std::size(reflectionIntRows)), nullptr, 0}; }

// Works on the scene that is current when it is called, so that must be set beforehand.
void reflectionRunStartReset() {
    SceneContext* s = currentScene;
    s->reflectionEffectMode = 1;
    s->exteriorReflectionsOff = 0;
    s->interiorReflectionFunction = nullptr;
    s->waterScaling = 0;
}

// Exterior reflections are switched back on, as the field holds the off state.
void reflectionTeardown() { currentScene->exteriorReflectionsOff = 0; }
