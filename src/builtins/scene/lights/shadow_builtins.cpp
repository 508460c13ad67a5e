// The shadow built-ins: the frame's shadow switch and the shadow settings the passes read, the lighting
// level and its two copies, the view, shadow and level-of-detail distances, the shadow-map queries and
// bindings, per-object shadow switches and tags, immediate shadow passes for one light and the planar
// shadow matrix. Light, object, mark, stage and effect numbers are checked (-1, nothing changed).

#include "foundation/wrap_int.h"
#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/lights/light_shadow.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"

#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/plane.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/effects/effect_creation.h"
#include "render/light_settings.h"
#include "render/lighting_level.h"
#include "render/passes/broadcasts.h"
#include "render/scene_view.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_tables.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "scene/scene_player_hooks.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

// Turns script calls into shadow state, queries and draws. Many handlers just store a value in a
// global or in currentScene; others bind shadow maps, tag objects or rebuild their buffers. The
// immediate passes restore the camera, pick or fill a light and draw through lightPassHooks; a
// hook that is not set means nothing is drawn and the result is 0. Temporary changes to
// shadowMode, multiVector.y and the device's light counter are undone before the handler returns.
// zfar has to come before zfarLOD, which scales the current distance and whose result zfar
// discards.
int32_t treeStencilShadows = 0;

namespace {

using Args = ScriptVariable*;

// One bit of MeshObject::flags. It is set and cleared by mask, so the other bits of the word
// survive.
constexpr int32_t NO_SHADOW_TAG = 8;

// --- switches and settings

int32_t YUB_MSABI setShadows(Args a, int32_t*, const char*) {
    // Stored as given in a global, which renderDrawSceneShadows also swaps for the length of one
    // draw.
    shadowMode = a[0].intValue;
    return 0;
}

// The switch is shd for one scene draw, then put back.
int32_t YUB_MSABI renderDrawSceneShadows(Args a, int32_t*, const char*) {
    const int32_t kept = shadowMode;
    shadowMode = a[1].intValue;
    // Only an argument of exactly 1 passes true to the hook. The switch has to be in place before
    // this call and is put back after it, whether or not a hook is set.
    if (lightPassHooks.renderCurrentScene) lightPassHooks.renderCurrentScene(a[0].intValue == 1);
    shadowMode = kept;
    return 0;
}

int32_t YUB_MSABI setShadowsLength(Args a, int32_t*, const char*) {
    shadowLengthSetting = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI setShadowsPenumbra(Args a, int32_t*, const char*) {
    // Goes to mainScene even while a secondary scene is current, unlike the interior penumbra
    // below.
    effectsSetShadowsPenumbra(&mainScene, a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI setShadowsInteriorPenumbra(Args a, int32_t*, const char*) {
    // The number is checked first because it indexes lightFalloff directly.
    if (!lightNumber(a[0].intValue)) return -1;
    currentScene->lightFalloff[a[0].intValue] = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI setShadowsGlow(Args a, int32_t*, const char*) {
    // Only 1 switches this on; 2 or -1 switch it off. The soft shadow setting below keeps its
    // number as given.
    glowSettings.shadows = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setSoftShadowsInGlow(Args a, int32_t*, const char*) {
    softShadowsInGlow = a[0].intValue;
    return 0;
}

// Interior picks the field for lights, otherwise the one for the sun. The conditional yields a
// reference, so the assignment writes into the chosen field.
template <bool Interior>
int32_t YUB_MSABI shadowsLod(Args a, int32_t*, const char*) {
    (Interior ? currentScene->shadowsLodForLights : currentScene->shadowsLodForSun) = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setShadowMappingDegrade(Args a, int32_t*, const char*) {
    // Here any non-zero value counts as on, where the tree and level-of-detail switches accept
    // only 1.
    shadowMapDegrade = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

// 1 gives mode 0 (SECONDARY9), 0 gives 1 and -1 gives 2 (SECONDARY14); others change nothing.
int32_t YUB_MSABI setShadowMappingPrecision(Args a, int32_t*, const char*) {
    const int32_t v = a[0].intValue;
    if (v >= -1 && v <= 1) currentScene->shadowMapPrecision = 1 - v;
    return 0;
}

int32_t YUB_MSABI shadowMappingWide(Args a, int32_t*, const char*) {
    shadowMapWidthBound = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI forceShadowMapDistance(Args a, int32_t*, const char*) {
    currentScene->forcedShadowMapDistance = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI forceTreeStencilShadows(Args a, int32_t*, const char*) {
    treeStencilShadows = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI calculateExteriorShadows(Args a, int32_t*, const char*) {
    // The argument says calculate and the field says frozen, so 0 stores 1 and any other value
    // stores 0.
    currentScene->exteriorShadowsFrozen = a[0].intValue == 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setShadowMapSizeVarName(Args a, int32_t*, const char*) {
    const char* name = scriptTextOf(a[0]);
    if (name == nullptr) return -1;
    char* field = currentScene->shadowMapSizeName;
    // The name is cut to the field's size less one, which leaves room for the closing zero written
    // after the copy. A longer name is shortened without an error.
    const size_t n = std::min(std::strlen(name), sizeof currentScene->shadowMapSizeName - 1);
    std::memcpy(field, name, n);
    field[n] = 0;
    return 0;
}

int32_t YUB_MSABI activateFourtyProbe(Args a, int32_t*, const char*) {
    // Negative numbers become 0, the same value the teardown stores.
    currentScene->fourtyProbeTarget = a[0].intValue < 0 ? 0 : a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setFourtyAngle(Args a, int32_t*, const char*) {
    // Zero is accepted as an angle. A negative value, or one that is not a number, fails the
    // comparison and brings back FOURTY_ANGLE_START.
    fourtyFaceAngle = a[0].floatValue >= 0.0f ? a[0].floatValue : FOURTY_ANGLE_START;
    return 0;
}

void markBuilt(SceneContext* s, int32_t level) {
    // Levels outside 0 .. 3 have no entry in this record and are skipped here; the set call made
    // before has already received the number as given.
    if (level >= 0 && level < 4) s->lightingLevelsBuilt[level] = 1;
}

int32_t YUB_MSABI setShadersMethod(Args a, int32_t*, const char*) {
    sceneSetLightingLevel(currentScene, a[0].intValue);
    markBuilt(currentScene, a[0].intValue);
    return 0;
}

// The dynamic and interior copies of the level go through their own setters but share the record
// of built levels with setShadersMethod.
template <bool Dynamic>
int32_t YUB_MSABI setLevelCopy(Args a, int32_t*, const char*) {
    if (Dynamic)
        sceneSetDynamicLightingLevel(currentScene, a[0].intValue);
    else
        sceneSetInteriorLightingLevel(currentScene, a[0].intValue);
    markBuilt(currentScene, a[0].intValue);
    return 0;
}

// --- distances

int32_t YUB_MSABI zfar(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // One call sets the view, shadow and third distances alike, so a separate shadow distance must
    // be given with zfarShadows after zfar, not before.
    s->zfarDistance = s->zfarShadowDistance = s->zfarThirdDistance = a[0].floatValue;
    s->particleDrawFar = a[0].floatValue;  // particles are drawn as far as the view reaches
    // Drops an earlier zfarLOD result, which was worked out from the old view distance.
    s->lodDistance = -1.0f;
    glowDistance = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI zfarShadows(Args a, int32_t*, const char*) {
    currentScene->zfarShadowDistance = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI zfarLOD(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // The argument is a fraction of the view distance at this moment: with zfar 10000, 0.25 stores
    // 2500. Any negative argument stores -1.
    s->lodDistance = a[0].floatValue >= 0.0f ? a[0].floatValue * s->zfarDistance : -1.0f;
    return 0;
}

// --- queries and binding

int32_t YUB_MSABI getShadowMapOne(Args, int32_t*, const char*) { return currentScene->shadowMapOneSize; }
int32_t YUB_MSABI getShadowMapFourty(Args, int32_t*, const char*) { return currentScene->shadowMapFourtySize; }

int32_t YUB_MSABI getRenderTargetFourty(Args a, int32_t*, const char*) {
    static const Vec3 FACES[4] = {{-1.0f / 6.0f, -0.125f, 0.28867513f},
                                  {-1.0f / 6.0f, -0.125f, -0.28867513f},
                                  {1.0f / 3.0f, -0.125f, 0.0f},
                                  {0.0f, 0.375f, 0.0f}};
    const int32_t face = a[0].intValue;
    // Stays zero for a face outside 0 .. 3, so such a number writes a zero vector and is not an
    // error.
    Vec3 d{};
    if (face >= 0 && face < 4) {
        const Vec3 f = FACES[face];
        // The table entries are not unit vectors; each is about 0.356 long except the last, at
        // 0.375. Face 2 comes out as roughly (0.936, -0.351, 0) and face 3 as (0, 1, 0).
        const float length = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
        d = {f.x / length, f.y / length, f.z / length};
    }
    return setArgVec3(a[1], d) ? 0 : -1;
}

int32_t YUB_MSABI getRenderTargetFourtyCenter(Args a, int32_t*, const char*) {
    // The face number is not read; the same point is written for each.
    return setArgVec3(a[1], Vec3{0.0f, 0.125f, 0.0f}) ? 0 : -1;
}

// The shared stage check for the two binding handlers below; stages run from 0 to 7.
int32_t bindStage(int32_t stage, int32_t texture) {
    if (stage < 0 || stage > 7) return -1;
    devBindStage(drawDevice(), stage, texture);
    return 0;
}

int32_t YUB_MSABI setTextureShadowMap(Args a, int32_t*, const char*) {
    // Surface numbers count downwards from the base, so NS 2 is the base less 2. NS comes from the
    // script unchecked, and a plain signed subtraction that overflowed would be undefined.
    return bindStage(a[0].intValue, wrapSub(currentScene->shadowMapSurfaceBase, a[1].intValue));
}

int32_t YUB_MSABI setTextureFourty(Args a, int32_t*, const char*) {
    const int32_t quality = a[2].intValue;
    // Each quality has its own block of numbers, four apart. For NS 0 .. 3, quality 2 covers -10
    // to -13, quality 1 covers -14 to -17 and any other value -18 to -21.
    const int32_t base = quality == 2 ? -10 : quality == 1 ? -14 : -18;
    return bindStage(a[0].intValue, wrapSub(base, a[1].intValue));
}

int32_t YUB_MSABI setShaderTextureShadowMap(Args a, int32_t*, const char*) {
    EffectBuffer* e = scriptEffectAt(currentScene, a[0].intValue);
    const char* name = scriptTextOf(a[1]);
    if (e == nullptr || name == nullptr) return -1;
    // Precision modes 1 and 2 share one texture number and mode 0 has the other. The choice is
    // made at this call, so a later change of precision needs the texture set again.
    devBufferSetTexture(*e, name, currentScene->shadowMapPrecision != 0 ? -14 : -9);
    return 0;
}

// --- per object

template <bool Added>
int32_t YUB_MSABI setObjectShadowed(Args a, int32_t*, const char*) {
    MeshObject* o = Added ? addedAt(currentScene, a[0].intValue) : worldAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // The object's own field, not the global of the same name that setShadows writes.
    o->shadowMode = a[1].intValue;
    return 0;
}

void tagShadow(MeshObject* o, int32_t onoff) {
    if (o == nullptr) return;
    // Values other than 0 and 1 leave the tag as it is.
    if (onoff == 1) o->flags |= NO_SHADOW_TAG;
    if (onoff == 0) o->flags &= ~NO_SHADOW_TAG;
}

// On the modelling commands' selected object, of the table they address.
int32_t YUB_MSABI setTagShadow(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    // The handler returns 0 even when nothing is selected, because tagShadow ignores a null
    // object.
    tagShadow(addedSelectionMode != 0 ? addedAt(s, s->selectedObject) : worldAt(s, s->selectedObject), a[0].intValue);
    return 0;
}

// Checks the number against both the scene's count and the table size, but not whether the entry
// holds an object; callers deal with a null entry themselves.
bool addedNumber(int32_t n) { return n >= 0 && n < currentScene->addedCount && n < SCENE_OBJECTS; }

int32_t YUB_MSABI setAddedTagShadow(Args a, int32_t*, const char*) {
    if (!addedNumber(a[0].intValue)) return -1;
    tagShadow(currentScene->addedObjects[a[0].intValue], a[1].intValue);
    return 0;
}

template <bool Added>
int32_t YUB_MSABI toggleOnlyShadows(Args a, int32_t*, const char*) {
    MeshObject* o = Added ? addedAt(currentScene, a[0].intValue) : worldAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // Only the low byte is kept: 256 stores 0 and -1 stores 255.
    o->onlyShadow = int16_t(a[1].intValue & 0xFF);
    return 0;
}

// Tagged, buffers rebuilt without a shadow buffer and lights assigned again, with a secondary
// scene's own lights in force while it is current.
template <bool Blend>
int32_t YUB_MSABI vertexBufferNoShadow(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    if (!addedNumber(n)) return -1;
    // The tag goes on before the buffers are rebuilt, so the build below already finds it in the
    // flags. An empty entry is passed over.
    if (MeshObject* o = s->addedObjects[n]) o->flags |= NO_SHADOW_TAG;
    // Taken once and used for both table swaps. Nothing may return between them, or the secondary
    // scene's lights would stay in force.
    const bool secondary = s != &mainScene;
    if (secondary) sceneLightTableToBackup(s);
    // The old buffers are released before new ones are built for the same number.
    sceneFreeAddedBuffers(s, n);
    if (Blend)
        sceneBuildAddedBuffersEx(s, n, 666);
    else
        sceneBuildAddedBuffers(s, n);
    // Runs after the rebuild and before the light table is put back, so the assignment uses this
    // scene's lights.
    sceneAssignAllLights(s);
    if (secondary) sceneLightTableFromBackup();
    return 0;
}

// --- immediate shadow passes

// The scene's view from its camera, the screen viewport and projection, and the camera's view.
void restoreCamera(SceneContext* s) {
    // The view matrices are set from the stored eye and target before cameraSendView sends the
    // view.
    setSceneViewMatrices(s, s->cameraEye, s->cameraTarget);
    cameraScreenViewport();
    cameraSendView();
}

int32_t YUB_MSABI drawRenderShadows(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 p, c;
    if (!argVec3(a[0], p) || !argVec3(a[1], c)) return -1;
    const float att = a[2].floatValue, range = a[3].floatValue;
    const bool stencil = a[4].intValue != 0;
    const int32_t details = a[5].intValue;
    RenderDevice& d = drawDevice();
    // The slot at the light counter serves as a scratch light. When the counter has reached
    // LIGHT_SLOT_COUNT there is no slot left and the call fails, even for a directional pass that
    // would not use one.
    const int32_t n = d.lightCounter;
    if (n < 0 || n >= LIGHT_SLOT_COUNT) return -1;
    restoreCamera(s);
    // For a directional light p is a direction, passed where the built-in pass gives the sun
    // direction. Attenuation, range and culling play no part in it.
    if (a[6].intValue != 0)
        return lightPassHooks.renderShadowsDirectional ? lightPassHooks.renderShadowsDirectional(s, p, c, stencil, details)
                                                       : 0;
    // Tested before the slot is written, so a culled light leaves the device's lights alone. The
    // result is -1 here, while the built-in variant returns 0 for the same case.
    if (lightCulled(s, p, range)) return -1;
    devSetLight(d, n, p, c.x, c.y, c.z, att, range);
    const int32_t result =
        lightPassHooks.renderShadowsForLight ? lightPassHooks.renderShadowsForLight(s, n, stencil, details) : 0;
    // The counter goes back to its value at entry, whatever the calls above did to it, so the next
    // immediate light takes the same slot.
    d.lightCounter = n;
    return result;
}

int32_t YUB_MSABI drawRenderShadowsBuiltIn(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t light = a[0].intValue;
    const bool stencil = a[1].intValue != 0;
    const int32_t details = a[2].intValue;
    RenderDevice& d = drawDevice();
    // A number past the slots is an error, but a negative one is valid and stands for the sun.
    if (light >= LIGHT_SLOT_COUNT) return -1;
    if (d.lightCounter < 0 || d.lightCounter >= LIGHT_SLOT_COUNT) return 0;
    restoreCamera(s);
    if (light < 0) {
        // y is multiplied by 2048 for this pass and must be put back, or it would grow by that
        // factor on each call. x and z are worked out afresh from daylightDistance and need no
        // saving. A y of 2 is broadcast as 4096 and is 2 again afterwards.
        const float kept = multiVector.y;
        const float s0 = 0.015f / daylightDistance;
        multiVector = {s0, kept * 2048.0f, s0 / 256.0f};
        // The scene's copy is filled before the broadcast, which is given only the scene. It keeps
        // the scaled y after multiVector.y is restored.
        s->daylightMulti[0] = multiVector.x;
        s->daylightMulti[1] = multiVector.y;
        s->daylightMulti[2] = multiVector.z;
        effectsBroadcastMultiRadius(s);
        const Vec3 colour{s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2]};
        const int32_t result = lightPassHooks.renderShadowsDirectional
                                   ? lightPassHooks.renderShadowsDirectional(s, s->sunDirection, colour, stencil, details)
                                   : 0;
        multiVector.y = kept;
        return result;
    }
    const LightSlot& slot = d.lights[light];
    // The slot is only read: its position and range must already have been set. A culled light is
    // a normal outcome with result 0.
    if (lightCulled(s, slot.position, slot.range)) return 0;
    effectsUpdateMulti(s, light);
    return lightPassHooks.renderShadowsForLight ? lightPassHooks.renderShadowsForLight(s, light, stencil, details) : 0;
}

int32_t YUB_MSABI drawAddedDrawShadows(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t index = immediateDrawState.objectIndex;
    // The object and its matrix come from immediateDrawState, not from the arguments, so the call
    // works only while that state names an existing added object.
    if (!lightNumber(a[0].intValue) || addedAt(s, index) == nullptr) return -1;
    sceneDrawAddedObjectLight(s, index, a[0].intValue, &immediateDrawState.matrix);
    return 0;
}

// The projection onto the plane just past the near plane, facing away from the camera; flipped when
// the light lies behind it.
int32_t YUB_MSABI shadowMatrixProjection(Args a, int32_t*, const char*) {
    Vec3 base;
    if (!argVec3(a[0], base)) return -1;
    const RenderDevice& d = drawDevice();
    Mat4 inverse;
    // The inverse of the view matrix is the camera's placement in the world: elements 12 .. 14 are
    // its position and 8 .. 10 its viewing axis.
    mat4GetInverse(d.cameraView, inverse);
    const Vec3 c{inverse.m[12], inverse.m[13], inverse.m[14]};
    Vec3 dir{inverse.m[8], inverse.m[9], inverse.m[10]};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // A zero axis is left as it is, which avoids dividing by zero.
    if (length > 0.0f) dir = {dir.x / length, dir.y / length, dir.z / length};
    // The extra 0.1 puts the plane beyond the near plane, so geometry flattened onto it is not cut
    // off there.
    const float step = d.nearPlane + 0.1f;
    const Vec3 q{c.x + step * dir.x, c.y + step * dir.y, c.z + step * dir.z};
    const float dq = dir.x * q.x + dir.y * q.y + dir.z * q.z;
    Plane plane{dir.x, dir.y, dir.z, -dq};
    const Vec4 light{base.x, base.y, base.z, 1.0f};
    // Keeps the light on the positive side. With the camera at the origin looking along +z and a
    // near plane of 0.9, the plane is (0, 0, 1, -1). A light at z = 5 evaluates to 4 and it stays;
    // one at z = -5 gives -6, so it becomes (0, 0, -1, 1) and the light evaluates to 6.
    if (dir.x * base.x + dir.y * base.y + dir.z * base.z - dq < 0.0f) plane = {-dir.x, -dir.y, -dir.z, dq};
    // mat4PlanarShadow gives the transpose of M = (P . L) I - L P^T; the script receives M's element
    // [r][c] at 4c + r, which is that transpose's layout as it stands.
    Mat4 transposed, m;
    mat4PlanarShadow(transposed, light, plane);
    mat4Transpose(m, transposed);
    return setArgScriptMatrix(a[1], m) ? 0 : -1;
}

// Two texts, setShadersMethod and renderDrawShadowMapping, lead to the same handler, so a change
// to it affects both. As handlers read a[k] by position, a text and its handler must change
// together.
const BuiltinIntRow shadowIntRows[] = {
    {"int setShadows(int on)", setShadows},
    {"int renderDrawSceneShadows(int on,int shd)", renderDrawSceneShadows},
    {"int setShadowsLength(float len)", setShadowsLength},
    {"int setShadowsPenumbra(float len)", setShadowsPenumbra},
    {"int setShadowsInteriorPenumbra(int nl,float coef)", setShadowsInteriorPenumbra},
    {"int setShadowsGlow(int onoff)", setShadowsGlow},
    {"int setSoftShadowsInGlow(int onoff)", setSoftShadowsInGlow},
    {"int shadowsLOD(int onoff)", shadowsLod<false>},
    {"int shadowsInteriorLOD(int onoff)", shadowsLod<true>},
    {"int setShadowMappingDegrade(int onoff)", setShadowMappingDegrade},
    {"int setShadowMappingPrecision(int onoff)", setShadowMappingPrecision},
    {"int shadowMappingWide(float z)", shadowMappingWide},
    {"int forceShadowMapDistance(float dist)", forceShadowMapDistance},
    {"int forceTreeStencilShadows(int onoff)", forceTreeStencilShadows},
    {"int calculateExteriorShadows(int onoff)", calculateExteriorShadows},
    {"int setShadowMapSizeVarName(char * _name)", setShadowMapSizeVarName},
    {"int activateFourtyProbe(int snd)", activateFourtyProbe},
    {"int setFourtyAngle(float ang)", setFourtyAngle},
    {"int setShadersMethod(int value)", setShadersMethod},
    {"int renderDrawShadowMapping(int value)", setShadersMethod},
    {"int renderDrawShadowMappingDynamic(int value)", setLevelCopy<true>},
    {"int renderDrawShadowMappingInterior(int value)", setLevelCopy<false>},
    {"int zfar(float z)", zfar},
    {"int zfarShadows(float z)", zfarShadows},
    {"int zfarLOD(float pc)", zfarLOD},
    {"int getShadowMapOne()", getShadowMapOne},
    {"int getShadowMapFourty()", getShadowMapFourty},
    {"int getRenderTargetFourty(int fourty,vector dir)", getRenderTargetFourty},
    {"int getRenderTargetFourtyCenter(int fourty,vector O)", getRenderTargetFourtyCenter},
    {"int setTextureShadowMap(int stage,int NS)", setTextureShadowMap},
    {"int setTextureFourty(int stage,int NS,int quality)", setTextureFourty},
    {"int setShaderTextureShadowMap(int ns,char * _name)", setShaderTextureShadowMap},
    {"int setWorldShadowed(int wo,int on)", setObjectShadowed<false>},
    {"int setAddedShadow(int add,int on)", setObjectShadowed<true>},
    {"int setTagShadow(int onoff)", setTagShadow},
    {"int setAddedTagShadow(int add,int shd)", setAddedTagShadow},
    {"int toggleWorldOnlyShadows(int n,int sg)", toggleOnlyShadows<false>},
    {"int toggleAddedOnlyShadows(int n,int sh)", toggleOnlyShadows<true>},
    {"int vertexBufferNoShadow(int wo)", vertexBufferNoShadow<false>},
    {"int vertexBufferNoShadowBlend(int wo)", vertexBufferNoShadow<true>},
    {"int drawRenderShadows(vector p,vector color,float att,float range,int stencil,int details,int directionnal)",
     drawRenderShadows},
    {"int drawRenderShadowsBuiltIn(int light,int stencil,int details)", drawRenderShadowsBuiltIn},
    {"int drawAddedDrawShadows(int nlight)", drawAddedDrawShadows},
    {"int shadowMatrixProjection(vector base,matrix result)", shadowMatrixProjection},
};

}  // namespace

// The count is taken from the array itself, so a new row needs no change here.
BuiltinRowList shadowBuiltinRows() { return {shadowIntRows, int32_t(std::size(shadowIntRows)), nullptr, 0}; }

// Gives a run its starting distances and switches. The -1 in lodDistance is the value zfarLOD
// stores for a negative argument, and zfar stores it too.
void shadowBuiltinsRunStartReset() {
    shadowLengthSetting = 25.0f;
    SceneContext* s = currentScene;
    s->zfarDistance = s->zfarShadowDistance = 10000.0f;
    s->lodDistance = -1.0f;
    s->forcedShadowMapDistance = -1.0f;
    s->shadowsLodForSun = s->shadowsLodForLights = 0;
    glowSettings.shadows = 0;
    lightSettingsRunStartReset();
}

void shadowBuiltinsTeardown() {
    SceneContext* s = currentScene;
    s->fourtyProbeTarget = 0;
    s->shadowsLodForSun = s->shadowsLodForLights = 0;
    // Daylight and the light pass are switched on again, so a script that turned them off does not
    // leave the scene that way.
    s->dayLightEnabled = s->lightPassEnabled = 1;
    glowSettings.shadows = 0;
}
