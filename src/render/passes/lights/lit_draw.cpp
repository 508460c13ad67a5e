/*
 * Draws one mesh object for one light, or for its three selected lights and the ambient in a
 * single call. The entry functions for world and added objects set culling and the current lit
 * effect, then hand over to renderObjectLit, which gathers the inputs, selects lights, fills the
 * sun's slot and runs groupPass once for each material group. There the effect is chosen from the
 * scene's slots and the group record's own effects, and the draw kind and lightPassMode decide
 * what is drawn. The device world matrix must be set before the call, because it is copied at the
 * start.
 */
#include "render/passes/lights/lit_draw.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/vertex_formats.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/effects/builtin_effect_table.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "scene/builtin_effects.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

const Vec3 SUN_RANGE{1000.0f, 992.4f, 0.277777f};
// The same as lightRangeVector(12): 0.7 x 12 = 8.4 and 1 / 3.6 = 0.2777.
const Vec3 START_RANGE{12.0f, 8.4f, 0.277777f};

// For each built-in effect of the morph vertex format, the slot of its plain twin: the member whose
// name lacks "_MORPH" (it differs only in the vertex stage); for the morph meshes' own members
// (MORPH_EMPTY_, MORPH_PLAIN_) the per-pixel light member with the same test (BUMPWO_), as the clone
// light draws take for objects without morph keys; for MORPH_AMB the ambient. -1: none.
const std::array<int16_t, BUILTIN_OWNED_SLOTS>& plainTwinSlots()
{
    // Built on the first call and kept. It depends only on the built-in table, so one copy serves
    // every scene.
    static const std::array<int16_t, BUILTIN_OWNED_SLOTS> twins = [] {
        std::array<int16_t, BUILTIN_OWNED_SLOTS> t{};
        t.fill(-1);
        const char* morphFormat = BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_MORPH_EMPTY_BASIC].vertexFormat;
        for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k) {
            const char* name = BUILTIN_EFFECT_TABLE[k].name;
            if (std::strcmp(BUILTIN_EFFECT_TABLE[k].vertexFormat, morphFormat) != 0) continue;
            char twin[96];
            const char* own[] = {"EFFECT_SCRIPT_MORPH_EMPTY_", "EFFECT_SCRIPT_MORPH_PLAIN_"};
            // The special names come before the general case because they contain _MORPH too:
            // cutting it out of EFFECT_SCRIPT_MORPH_AMB would give EFFECT_SCRIPT_AMB, not the
            // ambient.
            if (std::strcmp(name, "EFFECT_SCRIPT_MORPH_AMB") == 0) {
                std::snprintf(twin, sizeof twin, "EFFECT_SCRIPT_AMBIENT");
            } else if (std::strncmp(name, own[0], std::strlen(own[0])) == 0 ||
                       std::strncmp(name, own[1], std::strlen(own[1])) == 0) {
                // Both prefixes are equally long, so one offset fits either:
                // EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT becomes EFFECT_SCRIPT_BUMPWO_ONE_SOFT. A
                // prefix of another length would need its own offset.
                std::snprintf(twin, sizeof twin, "EFFECT_SCRIPT_BUMPWO_%s", name + std::strlen(own[0]));
            } else if (const char* at = std::strstr(name, "_MORPH")) {
                std::snprintf(twin, sizeof twin, "%.*s%s", int(at - name), name, at + std::strlen("_MORPH"));
            } else {
                continue;
            }
            t[size_t(k)] = int16_t(builtinEffectSlotOf(twin));
        }
        return t;
    }();
    return twins;
}

// A buffer without morph keys cannot feed a morph vertex stage: a built-in effect of that format is
// replaced by its plain twin (when the scene has it); script-made effects stay.
EffectBuffer* plainTwin(const SceneContext* s, EffectBuffer* e)
{
    if (e == nullptr) return e;
    const auto& twins = plainTwinSlots();
    for (int32_t k = 0; k < BUILTIN_OWNED_SLOTS; ++k)
        if (s->builtinEffects[k] == e) {
            // An effect is recognised by its address. Without a twin, or with an empty twin slot,
            // it is returned unchanged.
            EffectBuffer* twin = twins[size_t(k)] >= 0 ? s->builtinEffects[twins[size_t(k)]] : nullptr;
            return twin != nullptr ? twin : e;
        }
    return e;
}

bool holds(const SceneContext* s, const EffectBuffer* e, std::initializer_list<int32_t> slots)
{
    // An empty slot yields null too, so without this test a null effect would match it.
    if (e == nullptr) return false;
    return std::any_of(slots.begin(), slots.end(), [&](int32_t k) { return sceneBuiltinEffect(s, k) == e; });
}

// What one call draws with.
struct Call {
    // Supplies the effects, the camera and the clone parameters, while lighting supplies the
    // colours, the sun, the pass mode and the shadow switches. Both are the same scene unless the
    // caller passes another one.
    SceneContext* scene;
    SceneContext* lighting;
    RenderDevice* device;
    Mat4 world;
    EffectBuffer* lit;
    EffectBuffer* shadow;
    MeshObject* object;
    int32_t objectIndex;
    Vec3 position;
    float interpolant;
    int32_t sunSlot;   // lightCounter; -1 when the sun has no slot this call
    Vec3 ambient;
    // Light numbers, -1 for an empty entry; the first may also be LIGHT_SUN.
    int32_t selected[3];
};

// The device slot and range of a light number; false for none.
bool lightSlot(const Call& c, int32_t light, int32_t* slot, Vec3* range)
{
    if (light == LIGHT_SUN) {
        // The outputs are left alone when there is no slot, so callers must test the result.
        if (c.sunSlot < 0) return false;
        *slot = c.sunSlot;
        *range = SUN_RANGE;
        return true;
    }
    if (light < 0 || light >= LIGHT_SLOT_COUNT) return false;
    *slot = light;
    *range = lightRangeVector(c.device->lights[light].range);
    return true;
}

void objectParams(const Call& c, EffectBuffer& e, const MeshObject* r)
{
    // While a clone is being drawn, the scene's clone parameters replace those of the record, for
    // every group alike.
    const bool clone = c.scene->currentClone >= 0;
    devBufferSetVector4(e, "VSParams", clone ? c.scene->cloneVSParams : &r->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? c.scene->clonePSParams : &r->psParams.x);
}

// The constant block and one draw of E for a light.
void lightDraw(const Call& c, EffectBuffer* e, const MeshObject* r, int32_t light)
{
    int32_t slot = -1;
    Vec3 range = START_RANGE;
    if (e == nullptr || !lightSlot(c, light, &slot, &range)) return;
    devSetDrawEffect(*c.device, e);
    renderLightConstants(c.scene, *e, c.world, r, slot, range, c.interpolant);
    devSetGeometry(*c.device, c.lit);
    devDrawBuffer(*c.device);
}

void ambientDraw(const Call& c, EffectBuffer* a, const MeshObject* r)
{
    // A record can switch its ambient draw off with this value in its ambient entry, even when an
    // ambient effect exists.
    if (a == nullptr || r->shaderContextLights[OBJECT_EFFECT_AMBIENT] == NO_AMBIENT_DRAW) return;
    devSetDrawEffect(*c.device, a);
    devBufferSetViewProj(*a, "VIEWPROJ");
    devBufferSetMatrix(*a, "REFLEC", c.device->reflection.m);
    devBufferSetFloat(*a, "Interpolant", c.interpolant);
    devBufferSetMatrix(*a, "WORLD", c.world.m);
    objectParams(c, *a, r);
    devBufferSetVector(*a, "Ambient", c.ambient);
    devSetGeometry(*c.device, c.lit);
    devDrawBuffer(*c.device);
}

void clearDraw(const Call& c)
{
    devSetDrawEffect(*c.device, nullptr);
    devSetHookTable(*c.device, nullptr);
}

// The shadow volume from device slot `slot`; always counts as drawn.
void volumeDraw(const Call& c, int32_t slot)
{
    const Vec3 light = c.device->lights[slot].position;
    EffectBuffer* b = c.shadow;
    // The choice between sides only and the whole volume uses the object's sphere moved to its
    // drawn position.
    if (c.lighting->stencilShadowMode != 0)
        sceneVolumeSidesUnlessInside(b, light, sv::add(c.object->sphereCentre, c.position), c.object->sphereRadius,
                                     c.scene->cameraEye);
    devSetWorld(*c.device, c.world);
    sceneSetMorphLightParams(c.scene, b, c.object, &c.position, &light,
                             c.scene->lightDrawMargin + c.object->boundingRadius);
    b->indexCount = b->indexCapacity;
}

// The environment-mapped sun draw of an object lit by the sun first.
void envSunDraw(const Call& c, MeshObject* r)
{
    const SceneContext* s = c.scene;
    const MeshObject* added = c.objectIndex >= 0 && c.objectIndex < SCENE_OBJECTS ? s->addedObjects[c.objectIndex]
                                                                                  : nullptr;
    // A clone is judged by the object it was made from, where the morph keys are counted; only one
    // step is followed.
    if (added != nullptr && added->cloneSource >= 0 && added->cloneSource < SCENE_OBJECTS)
        added = s->addedObjects[added->cloneSource];
    const bool morphing = added != nullptr && added->morphKeyCount > 0;
    EffectBuffer* e = sceneBuiltinEffect(s, morphing ? ROLE_ENV_MAP_MORPH_EFFECT : ROLE_ENV_MAP_EFFECT);
    // The record's replacement depends on the effect in place: its light effect stands in for the
    // basic morph environment effect, its light-and-ambient effect for others. The null test keeps
    // an empty slot from matching.
    if (e != nullptr && e == sceneBuiltinEffect(s, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC)) {
        if (EffectBuffer* context = objectEffect(r, OBJECT_EFFECT_LIGHT)) e = context;
    } else if (EffectBuffer* context = objectEffect(r, OBJECT_EFFECT_LIGHT_AND_AMBIENT)) {
        e = context;
    }
    if (e == nullptr) return;
    c.lit->cameraVector = s->cameraEye;
    devBufferSetViewProj(*e, "VIEWPROJ");
    if (c.object->morphKeyCount > 0) devBufferSetFloat(*e, "Interpolant", c.lit->interpolant);
    devBufferSetMatrix(*e, "WORLD", c.world.m);
    devBufferSetMatrix(*e, "REFLEC", c.device->reflection.m);
    objectParams(c, *e, r);
    devBufferSetVector(*e, "CAMERA", c.lit->cameraVector);
    const SceneContext* l = c.lighting;
    // The effect gets the direction towards the sun: sunDirection (0, -1, 0) is sent as (0, 1, 0).
    devBufferSetVector(*e, "VECLIGHT", sv::scale(l->sunDirection, -1.0f));
    devBufferSetVector(*e, "Color", {l->dayLightColour[0], l->dayLightColour[1], l->dayLightColour[2]});
    devBufferSetVector(*e, "Ambient", {l->sceneColour[0], l->sceneColour[1], l->sceneColour[2]});
    devSetDrawEffect(*c.device, e);
    devSetGeometry(*c.device, c.lit);
    devDrawBuffer(*c.device);
    devSetHookTable(*c.device, nullptr);
}

// Steps of one material group: the effect choice and the draws of the draw kind. True when a shadow
// volume was drawn.
bool groupPass(const Call& c, MeshObject* r, int32_t light, int32_t drawKind)
{
    SceneContext* s = c.scene;
    EffectBuffer* const litEffect = sceneBuiltinEffect(s, ROLE_LIT_EFFECT);
    EffectBuffer* h = litEffect;
    EffectBuffer* oneContext = objectEffect(r, OBJECT_EFFECT_LIGHT_SHADOW_ONE);
    EffectBuffer* fourtyContext = objectEffect(r, OBJECT_EFFECT_LIGHT_SHADOW_FOURTY);
    // A record's shadow effect counts only while the scene's lit effect belongs to the same shadow
    // family. Otherwise h stays at the lit effect and the next step may replace it by the record's
    // light or daylight effect.
    if (oneContext != nullptr && holds(s, h, {EFFECT_SCRIPT_MORPH_EMPTY_ONE, EFFECT_SCRIPT_MORPH_PLAIN_ONE,
                                              EFFECT_SCRIPT_MORPH_EMPTY_ONE_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT}))
        h = oneContext;
    else if (fourtyContext != nullptr &&
             holds(s, h, {EFFECT_SCRIPT_MORPH_EMPTY_FOURTY, EFFECT_SCRIPT_MORPH_PLAIN_FOURTY,
                          EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT}))
        h = fourtyContext;
    if (h == litEffect) {
        if (EffectBuffer* e = objectEffect(r, OBJECT_EFFECT_LIGHT)) h = e;
        if (light == LIGHT_SUN)
            if (EffectBuffer* e = objectEffect(r, OBJECT_EFFECT_DAYLIGHT)) h = e;
    }
    EffectBuffer* a = objectEffect(r, OBJECT_EFFECT_AMBIENT);
    if (a == nullptr) a = sceneBuiltinEffect(s, EFFECT_SCRIPT_MORPH_AMB);
    const bool plainBuffer = (c.lit->formatFlags & FORMAT_KEYS) == 0;
    // Done after all the choices, so that a record's effect that is itself a built-in morph effect
    // is swapped as well.
    if (plainBuffer) {
        h = plainTwin(s, h);
        a = plainTwin(s, a);
    }

    if ((drawKind == LIT_VOLUME_OWN_LIGHT || drawKind == LIT_VOLUME_GIVEN_LIGHT) && c.shadow != nullptr) {
        int32_t slot = -1;
        Vec3 range;
        if (drawKind == LIT_VOLUME_OWN_LIGHT) {
            devSetState(*c.device, 1, 1);
            // With selected lights 4, 7 and none, light 4 casts a volume, and 7 only when
            // multiLightShadows is set. The light >= 0 test keeps -1 from matching an empty entry.
            const int32_t* l = c.selected;
            const bool used = light == LIGHT_SUN ? l[0] == LIGHT_SUN
                                                 : light >= 0 && (light == l[0] || (c.lighting->multiLightShadows != 0 &&
                                                                                    (light == l[1] || light == l[2])));
            if (!used) return false;
        }
        if (!lightSlot(c, light, &slot, &range)) return false;
        volumeDraw(c, slot);
        return true;
    }
    if (drawKind == LIT_LIGHT_PASS) {
        EffectBuffer* p = renderLightPassEffect(s, r, true);
        if (plainBuffer) p = plainTwin(s, p);
        devSetHookTable(*c.device, nullptr);
        lightDraw(c, p, r, light);
        clearDraw(c);
        return false;
    }
    devSetHookTable(*c.device, nullptr);
    // Environment-mapped objects leave here and do not reach the lightPassMode choice below. The
    // environment draw includes the ambient colour itself.
    if (c.object->envMapped != 0) {
        if (objectStatusSunLit(c.object) && light < 0) envSunDraw(c, r);
        else lightDraw(c, h, r, light);
        clearDraw(c);
        return false;
    }
    const int32_t* l = c.selected;
    // Mode -1 draws everything in one call; 0 to 3 split it, ambient first and then one selected
    // light each. With lights 4, 7 and none, light 7 draws in mode 2 and nothing in 1 or 3.
    switch (c.lighting->lightPassMode) {
    case -1:
        ambientDraw(c, a, r);
        // Only the first entry may stand for the sun; other negative entries are empty.
        for (int32_t k = 0; k < 3; ++k)
            if (l[k] >= 0 || (k == 0 && l[k] == LIGHT_SUN)) lightDraw(c, h, r, l[k]);
        break;
    case 0: ambientDraw(c, a, r); break;
    case 1:
        if (light == LIGHT_SUN || (light >= 0 && light == l[0])) lightDraw(c, h, r, light);
        break;
    case 2:
        if (light >= 0 && light == l[1]) lightDraw(c, h, r, light);
        break;
    case 3:
        if (light >= 0 && light == l[2]) lightDraw(c, h, r, light);
        break;
    default: break;
    }
    clearDraw(c);
    return false;
}

bool validIndex(int32_t i) { return i >= 0 && i < SCENE_OBJECTS; }

// Cull 5 (4 for flipped world objects), the other way round while a mirror image is drawn.
void setCull(SceneContext* s, bool flipped)
{
    // Two reversals cancel out: a flipped object seen in a mirror gets 5 again, either one alone
    // gives 4.
    const bool reversed = flipped != (s->reflectionPlaneFlag != 0);
    devSetState(*s->device, 4, reversed ? 4 : 5);
}

}  // namespace

EffectGroupNumbers::EffectGroupNumbers(SceneContext* scene, EffectBuffer* buffer)
{
    // The groups are read from the level-of-detail alternate while that is drawn: room for the larger.
    int32_t groupCount = buffer->groups.count;
    if (buffer->lodAlternate != nullptr) groupCount = std::max(groupCount, buffer->lodAlternate->groups.count);
    entries = local_;
    if (groupCount + 1 > int32_t(std::size(local_))) entries = wide_ = new int32_t[size_t(groupCount) + 1];
    count = sceneCollectEffectGroups(scene, buffer, entries);
}

EffectGroupNumbers::~EffectGroupNumbers() { delete[] wide_; }

// Gives the range, 70 % of it, and one over the distance between the two: 10 becomes (10, 7,
// 0.333). r must not be 0, or the last value has no finite result.
Vec3 lightRangeVector(float r) { return {r, 0.7f * r, 1.0f / (r - 0.7f * r)}; }

EffectBuffer* renderLightContextEffect(SceneContext* s, const MeshObject* record, bool morph, int32_t baseSlot,
                                       int32_t baseContext, int32_t shadowContext)
{
    EffectBuffer* p = sceneBuiltinEffect(s, morph ? ROLE_LIGHT_PASS_MORPH_EFFECT : ROLE_LIGHT_PASS_EFFECT);
    const bool base = sceneBuiltinEffect(s, ROLE_LIGHT_PASS_EFFECT) == sceneBuiltinEffect(s, baseSlot);
    if (EffectBuffer* e = objectEffect(record, ObjectEffectSlot(base ? baseContext : shadowContext))) p = e;
    return p;
}

EffectBuffer* renderLightPassEffect(SceneContext* s, const MeshObject* record, bool morph)
{
    EffectBuffer* p = sceneBuiltinEffect(s, morph ? ROLE_LIGHT_PASS_MORPH_EFFECT : ROLE_LIGHT_PASS_EFFECT);
    const bool basic = p != nullptr && p == sceneBuiltinEffect(s, morph ? EFFECT_SCRIPT_BUMPWO_MORPH_BASIC : EFFECT_SCRIPT_BUMPWO_BASIC);
    ObjectEffectSlot context = OBJECT_EFFECT_SLOTS;
    switch (s->spotPassKind) {
    case 0: context = basic ? OBJECT_EFFECT_LIGHT : OBJECT_EFFECT_LIGHT_SHADOW_FOURTY; break;
    case 1: context = basic ? OBJECT_EFFECT_LIGHT : OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT; break;
    case 2: context = basic ? OBJECT_EFFECT_LIGHT_SPOT_MAPPING : OBJECT_EFFECT_LIGHT_SHADOW_SPOT; break;
    default: break;
    }
    if (EffectBuffer* e = objectEffect(record, context)) p = e;
    return p;
}

// slot indexes the device lights unchecked, so it must already be known to be valid. record is
// read only while no clone is drawn.
void renderLightConstants(SceneContext* s, EffectBuffer& e, const Mat4& world, const MeshObject* record, int32_t slot,
                          const Vec3& range, float interpolant)
{
    RenderDevice& d = *s->device;
    const bool clone = s->currentClone >= 0;
    devBufferSetViewProj(e, "VIEWPROJ");
    devBufferSetMatrix(e, "WORLD", world.m);
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &record->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &record->psParams.x);
    devBufferSetMatrix(e, "REFLEC", d.reflection.m);
    devBufferSetFloat(e, "Interpolant", interpolant);
    renderSendLightBlock(e, d.lights[slot], range);
}

void renderSendLightBlock(EffectBuffer& e, const LightSlot& l, const Vec3& range)
{
    devBufferSetVector(e, "Light", l.position);
    devBufferSetVector(e, "Color", {l.colour[0], l.colour[1], l.colour[2]});
    // The effect gets the reciprocal: the sun's 0.0001 is sent as 10000. An attenuation of 0 must
    // not get here; carried::collect takes only lights above it.
    devBufferSetFloat(e, "Attenuation", 1.0f / l.attenuation);
    devBufferSetVector(e, e.usesValueCoef ? "value_coef" : "Range", range);
}

int32_t renderObjectLit(SceneContext* scene, int32_t light, int32_t objectIndex, int32_t lightOwnerIndex,
                        const Vec3& position, int32_t key1, int32_t key2, float interpolant, int32_t drawKind,
                        EffectBuffer* litBuffer, EffectBuffer* shadowBuffer, MeshObject* object,
                        SceneContext* lightingScene)
{
    if (scene == nullptr || scene->device == nullptr || object == nullptr) return 0;
    if (lightingScene == nullptr) lightingScene = scene;
    RenderDevice& d = *scene->device;
    // The world matrix is copied from the device now, so the draws of all groups share it.
    Call c{scene, lightingScene, &d, d.world, litBuffer, shadowBuffer, object, objectIndex, position, interpolant,
           -1, {}, {-1, -1, -1}};
    if (litBuffer == nullptr) return 0;
    const int32_t keys = object->morphKeyCount;
    // Both keys must lie in the object's range, otherwise the buffers keep the keys they had. An
    // object without keys fails the test for any input.
    if (key1 >= 0 && key1 < keys && key2 >= 0 && key2 < keys) {
        for (EffectBuffer* b : {litBuffer, shadowBuffer})
            if (b != nullptr) {
                b->interpolant = interpolant;
                b->keyFrom = key1;
                b->keyTo = key2;
            }
    }
    const SceneContext* l = lightingScene;
    c.ambient = {l->sceneColour[0], l->sceneColour[1], l->sceneColour[2]};
    sceneSelectObjectLights(scene, nullptr, position, lightOwnerIndex, &c.selected[0], &c.selected[1], &c.selected[2],
                            lightingScene);
    // The sun takes the slot past the lights in use, while one is left.
    if (d.lightCounter >= 0 && d.lightCounter < LIGHT_SLOT_COUNT) c.sunSlot = d.lightCounter;
    if (light == LIGHT_SUN) {
        // With every slot in use the sun has nowhere to go and nothing is drawn.
        if (c.sunSlot < 0) return 0;
        // The sun becomes a light 100 units from the object, against its direction: position (5,
        // 0, 5) and direction (0, -2, 0) give (5, 100, 5). lightCounter is not raised here, so the
        // next sun draw can overwrite the slot.
        const Vec3 sun = sv::sub(position, sv::scale(sv::unit(l->sunDirection), 100.0f));
        devSetLight(d, c.sunSlot, sun, l->dayLightColour[0], l->dayLightColour[1], l->dayLightColour[2], 0.0001f,
                    100.0f);
    } else if (light >= 0) {
        // A pass for a numbered light uses the second scene colour as its ambient; the sun and
        // other negative values keep the first.
        c.ambient = {l->sceneColour2[0], l->sceneColour2[1], l->sceneColour2[2]};
    }

    const EffectGroupNumbers groups(scene, litBuffer);
    int32_t result = 0;
    for (int32_t k = 0; k < groups.count; ++k) {
        // Group 0 draws with filter -1 and the object itself as record; later groups filter by
        // number and look up the record of their texture.
        devSetGroupFilter(d, k == 0 ? -1 : k);
        MeshObject* r = k == 0 ? object : sceneEffectForTexture(scene, object, groups.entries[k]);
        if (groupPass(c, r, light, drawKind)) result = 1;
    }
    // The filter is device state and would otherwise limit later draws to the last group.
    devSetGroupFilter(d, -1);
    sceneClearEffectGroupMarks(scene, litBuffer);
    return result;
}

int32_t renderWorldObjectLit(SceneContext* scene, int32_t light, int32_t index, int32_t lightOwnerIndex,
                             const Vec3& position, int32_t key1, int32_t key2, float interpolant, int32_t drawKind,
                             SceneContext* lightingScene)
{
    if (scene == nullptr || scene->device == nullptr || !validIndex(index)) return 0;
    MeshObject* o = scene->worldObjects[index];
    if (o == nullptr) return 0;
    if (lightingScene == nullptr) lightingScene = scene;
    const int32_t kept = scene->device->lightCounter;
    const bool flipped = o->renderFlags0 != 0;
    setCull(scene, flipped);
    // Lighting level 0 takes fixed basic effects, other levels whatever the role slots currently
    // point at. The flipped set is for objects with renderFlags0 other than 0.
    const int32_t lit = lightingScene->lightingLevel == 0
                            ? (flipped ? EFFECT_SCRIPT_MORPH_PLAIN_BASIC : EFFECT_SCRIPT_MORPH_EMPTY_BASIC)
                            : (flipped ? ROLE_LIT_MORPH_EFFECT_FLIPPED : ROLE_LIT_MORPH_EFFECT);
    // groupPass reads this slot, so it must be set before renderObjectLit; it is not put back
    // afterwards.
    scene->builtinEffects[ROLE_LIT_EFFECT] = scene->builtinEffects[lit];
    // Returns with culling and the lit effect already changed, so a caller cannot rely on either
    // being as before.
    if (light == LIGHT_SUN && lightOwnerIndex == -1 && o->renderFlags0 < 2) return 0;
    const int32_t result = renderObjectLit(scene, light, index, lightOwnerIndex, position, key1, key2, interpolant,
                                           drawKind, scene->worldBuffers[index], scene->worldEdgeBuffers[index], o,
                                           lightingScene);
    scene->device->lightCounter = kept;
    return result;
}

int32_t renderAddedObjectLit(SceneContext* scene, int32_t light, int32_t index, int32_t lightOwnerIndex,
                             const Vec3& position, int32_t key1, int32_t key2, float interpolant, int32_t drawKind,
                             SceneContext* lightingScene)
{
    if (scene == nullptr || scene->device == nullptr || !validIndex(index)) return 0;
    MeshObject* o = scene->addedObjects[index];
    if (o == nullptr) return 0;
    if (lightingScene == nullptr) lightingScene = scene;
    const int32_t kept = scene->device->lightCounter;
    setCull(scene, false);
    // Added objects have no flipped set, so culling changes only with the mirror.
    const int32_t lit = lightingScene->lightingLevel == 0 ? EFFECT_SCRIPT_MORPH_EMPTY_BASIC : ROLE_LIT_MORPH_EFFECT;
    scene->builtinEffects[ROLE_LIT_EFFECT] = scene->builtinEffects[lit];
    if (light == LIGHT_SUN && lightOwnerIndex == -1 && o->renderFlags1 < 2) return 0;
    const int32_t result = renderObjectLit(scene, light, index, lightOwnerIndex, position, key1, key2, interpolant,
                                           drawKind, scene->addedBuffers[index], scene->addedEdgeBuffers[index], o,
                                           lightingScene);
    scene->device->lightCounter = kept;
    return result;
}

int32_t countObjectMorphKeys(const SceneContext* scene, int32_t addedIndex)
{
    if (!validIndex(addedIndex) || scene->addedObjects[addedIndex] == nullptr) return 0;
    const MeshObject* o = scene->addedObjects[addedIndex];
    if (o->cloneSource >= 0) {
        // A clone's own count is ignored, and a source that is out of range or gone counts as 0
        // keys.
        const MeshObject* source = validIndex(o->cloneSource) ? scene->addedObjects[o->cloneSource] : nullptr;
        return source != nullptr ? source->morphKeyCount : 0;
    }
    return o->morphKeyCount;
}

void renderSetMorphKeys(SceneContext* scene, int32_t addedIndex)
{
    if (!validIndex(addedIndex) || scene->addedObjects[addedIndex] == nullptr) return;
    const MeshObject* o = scene->addedObjects[addedIndex];
    // A clone goes on even with no keys of its own, since its source may have some.
    if (o->cloneSource < 0 && o->morphKeyCount <= 0) return;
    const int32_t last = countObjectMorphKeys(scene, addedIndex) - 1;
    // Keys are held within 0 and last: with 4 keys, 9 becomes 3 and -2 becomes 0. For a source
    // without keys last is -1 and both results are -1; std::clamp would be undefined there.
    const int32_t k1 = std::min(std::max(o->morphKeyA, 0), last);
    const int32_t k2 = std::min(std::max(o->morphKeyB, 0), last);
    // Surface and shadow buffer get the same keys and blend, so that the volume fits the shape
    // drawn.
    for (EffectBuffer* b : {scene->addedBuffers[addedIndex], scene->addedEdgeBuffers[addedIndex]})
        if (b != nullptr) {
            b->keyFrom = k1;
            b->keyTo = k2;
            b->interpolant = o->morphBlend;
        }
}

void renderWorldMorphSunPass(SceneContext* scene)
{
    if (scene == nullptr || scene->device == nullptr) return;
    RenderDevice& d = *scene->device;
    // Mode -1 makes each call draw the ambient and all selected lights; the caller's mode returns
    // after the loop.
    const int32_t keptMode = scene->lightPassMode;
    for (int32_t i = 0; i < std::clamp(scene->worldCount, 0, SCENE_OBJECTS); ++i) {
        MeshObject* o = scene->worldObjects[i];
        if (o == nullptr || o->morphKeyCount <= 0) continue;
        Mat4 m;
        mat4Identity(m);
        mat4RotateEulerVecDeg(m, o->rotation);
        mat4AddTranslationVec(m, o->position);
        // Must come before renderObjectLit, which copies the device's world matrix.
        devSetWorld(d, m);
        const bool flipped = o->renderFlags0 != 0;
        devSetState(d, 4, flipped ? 4 : 5);
        scene->builtinEffects[ROLE_LIT_EFFECT] =
            scene->builtinEffects[flipped ? ROLE_LIT_MORPH_EFFECT_FLIPPED : ROLE_LIT_MORPH_EFFECT];
        scene->lightPassMode = -1;
        // Keys 0 and 0 with blend 0 select the first key alone, and the null shadow buffer rules
        // out a volume.
        renderObjectLit(scene, LIGHT_SUN, i, -1, o->position, 0, 0, 0.0f, LIT_DRAW, scene->worldBuffers[i], nullptr,
                        o, scene);
    }
    scene->lightPassMode = keptMode;
}
