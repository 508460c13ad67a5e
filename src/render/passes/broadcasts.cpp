/*
 * Sends the constants of the light and shadow passes (matrices, light position, bias, fall-off,
 * radius, ambient colour) to the effects that need them. Built-in effects are reached through
 * ordered slot tables chosen by lighting level, script effects through their receivesLights mark.
 * effectsPrepareLightPass sets those marks, so it has to run before the broadcasts that rely on
 * them. Most script-effect work on a main scene is repeated on its registered secondary scenes,
 * while the built-in tables are sent for the given scene. The shared multiVector is updated by
 * effectsUpdateMulti and read by the later broadcasts.
 */
#include "render/passes/broadcasts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

// The two ambient effects must stay first: effectsBroadcastMultiRadius skips them with
// from(FOURTY, 2) after sending them their MULTI separately.
constexpr int32_t FOURTY[] = {
    EFFECT_SCRIPT_AMBIENT_FOURTY,          EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY,     EFFECT_SCRIPT_BUMP2_FOURTY,
    EFFECT_SCRIPT_BUMPWO_FOURTY,           EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY,      EFFECT_SCRIPT_BUMPWO_A_FOURTY,
    EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY,   EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY,       EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY,
    EFFECT_SCRIPT_MORPH_EMPTY_FOURTY,      EFFECT_SCRIPT_MORPH_PLAIN_FOURTY,
};
// Starts with the same two ambient effects as FOURTY, not soft versions, so the matrix copy taken
// from the ambient effect works at level 2 and level 3 alike.
constexpr int32_t FOURTY_SOFT[] = {
    EFFECT_SCRIPT_AMBIENT_FOURTY,
    EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY,
    EFFECT_SCRIPT_BUMP2_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY_SOFT,
    EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT,
    EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT,
};
// Order matters: two water effects, two ambient effects, then the rest. Callers split the table at
// 2 and at 4, so a new entry belongs at the end.
constexpr int32_t ONE[] = {
    EFFECT_SCRIPT_WATER_ONE_BASIC,    EFFECT_SCRIPT_WATER_ONE_BUMP,         EFFECT_SCRIPT_AMBIENT_ONE,
    EFFECT_SCRIPT_AMBIENT_MORPH_ONE,  EFFECT_SCRIPT_BUMP2_ONE,              EFFECT_SCRIPT_BUMPWO_ONE,
    EFFECT_SCRIPT_BUMPWO_MORPH_ONE,   EFFECT_SCRIPT_BUMPWO_A_ONE,           EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE,
    EFFECT_SCRIPT_BUMPWO_D_ONE,       EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE,     EFFECT_SCRIPT_BUMPWO_D_MIX_ONE,
    EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE, EFFECT_SCRIPT_BUMP_ENVMAP_ONE,    EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE,
    EFFECT_SCRIPT_MORPH_EMPTY_ONE,    EFFECT_SCRIPT_MORPH_PLAIN_ONE,
};
// Unlike ONE, the ambient pair comes first and the water pair second, so the split here is at 2.
constexpr int32_t ONE_SOFT[] = {
    EFFECT_SCRIPT_AMBIENT_ONE,
    EFFECT_SCRIPT_AMBIENT_MORPH_ONE,
    EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC,
    EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP,
    EFFECT_SCRIPT_BUMP2_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_MORPH_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_A_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_D_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT,
    EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT,
    EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT,
    EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT,
    EFFECT_SCRIPT_MORPH_EMPTY_ONE_SOFT,
    EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT,
};
// The spot tables may be reordered freely as far as this code goes, since they are walked whole
// and the copied matrix is found by slot number, not by position.
constexpr int32_t SPOT[] = {EFFECT_SCRIPT_MORPH_EMPTY_SPOT, EFFECT_SCRIPT_MORPH_PLAIN_SPOT, EFFECT_SCRIPT_BUMP2_SPOT,
                            EFFECT_SCRIPT_BUMPWO_SPOT, EFFECT_SCRIPT_BUMPWO_MORPH_SPOT};
constexpr int32_t SPOT_SOFT[] = {EFFECT_SCRIPT_MORPH_EMPTY_SPOT_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_SPOT_SOFT,
                                 EFFECT_SCRIPT_BUMP2_SPOT_SOFT, EFFECT_SCRIPT_BUMPWO_SPOT_SOFT,
                                 EFFECT_SCRIPT_BUMPWO_MORPH_SPOT_SOFT};
constexpr int32_t SPM[] = {EFFECT_SCRIPT_MORPH_EMPTY_SPM, EFFECT_SCRIPT_MORPH_PLAIN_SPM, EFFECT_SCRIPT_BUMP2_SPM,
                           EFFECT_SCRIPT_BUMPWO_SPM, EFFECT_SCRIPT_BUMPWO_MORPH_SPM};
constexpr int32_t SPOTM[] = {EFFECT_SCRIPT_MORPH_EMPTY_SPOTM, EFFECT_SCRIPT_MORPH_PLAIN_SPOTM, EFFECT_SCRIPT_BUMP2_SPOTM,
                             EFFECT_SCRIPT_BUMPWO_SPOTM, EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM};
constexpr int32_t SPOTM_SOFT[] = {EFFECT_SCRIPT_MORPH_EMPTY_SPOTM_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT,
                                  EFFECT_SCRIPT_BUMP2_SPOTM_SOFT, EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT,
                                  EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM_SOFT};

// The soft fall-off's order of kinds: bump2, bump, bump morph, empty, plain.
constexpr int32_t SPOTM_SOFT_FALLOFF[] = {EFFECT_SCRIPT_BUMP2_SPOTM_SOFT, EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT,
                                          EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_SPOTM_SOFT,
                                          EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT};
constexpr int32_t SPOT_SOFT_FALLOFF[] = {EFFECT_SCRIPT_BUMP2_SPOT_SOFT, EFFECT_SCRIPT_BUMPWO_SPOT_SOFT,
                                         EFFECT_SCRIPT_BUMPWO_MORPH_SPOT_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_SPOT_SOFT,
                                         EFFECT_SCRIPT_MORPH_PLAIN_SPOT_SOFT};
// FOURTY_SOFT without its two ambient and two environment-map effects.
constexpr int32_t FOURTY_SOFT_LIT[] = {EFFECT_SCRIPT_BUMP2_FOURTY_SOFT,         EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT,
                                       EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT,  EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT,
                                       EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT,
                                       EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT};
// The radius order of SPM.
constexpr int32_t SPM_RADIUS[] = {EFFECT_SCRIPT_BUMP2_SPM, EFFECT_SCRIPT_BUMPWO_SPM, EFFECT_SCRIPT_BUMPWO_MORPH_SPM,
                                  EFFECT_SCRIPT_MORPH_EMPTY_SPM, EFFECT_SCRIPT_MORPH_PLAIN_SPM};

constexpr int32_t SCRIPT_CONTEXT_NO_LIGHTS = 77;  // edges and depth contexts
// Negative, so it equals no light slot index once effectsPrepareLightPass has written it to
// lastLight.
constexpr int32_t LAST_LIGHT_SCRIPT_NONE = -1234567;
// The first nine object effect slots, 0 to 8, are the ones whose effects get marked as receiving
// lights.
constexpr int32_t LIT_CONTEXTS = 9;

// A half-open run of slot numbers inside one of the static tables; last is one past the end, so
// equal pointers mean an empty run.
struct Range {
    const int32_t* first;
    const int32_t* last;
};
template <size_t N>
constexpr Range all(const int32_t (&a)[N]) { return {a, a + N}; }
// Skips the first k entries; k must not exceed the table's length, as nothing checks it.
template <size_t N>
constexpr Range from(const int32_t (&a)[N], size_t k) { return {a + k, a + N}; }
template <size_t N>
constexpr Range upTo(const int32_t (&a)[N], size_t k) { return {a, a + k}; }

// Calls fn with the effect and its slot number. Slots whose effect does not exist in this scene
// are passed over, so a table may name effects the current level never created.
template <class Fn>
void each(SceneContext* s, Range r, Fn fn)
{
    for (const int32_t* p = r.first; p != r.last; ++p)
        if (EffectBuffer* e = sceneBuiltinEffect(s, *p)) fn(*e, *p);
}

void vectorOn(SceneContext* s, Range r, const char* name, const Vec3& v)
{
    each(s, r, [&](EffectBuffer& e, int32_t) { devBufferSetVector(e, name, v); });
}

// The map's origin with its texel width (shadowMapTexelWidth) on the receivers of range r.
void lightPosOn(SceneContext* s, Range r, const Vec3& light)
{
    // The width comes from the device's present target and projection, so the shadow map and its
    // light projection must still be set when this is called.
    const float texel = shadowMapTexelWidth(*s->device);
    each(s, r, [&](EffectBuffer& e, int32_t) { devBufferSetVector4f(e, "LIGHTPOS", light.x, light.y, light.z, texel); });
}

// The named view x projection on each effect; the viewProj of `copied` goes to `into` right after
// that effect received it.
void viewProjOn(SceneContext* s, Range r, const char* name, int32_t copied = -1, Mat4* into = nullptr)
{
    each(s, r, [&](EffectBuffer& e, int32_t slot) {
        devBufferSetViewProj(e, name);
        // If the effect in slot `copied` does not exist, `into` keeps the matrix it had before.
        if (slot == copied && into != nullptr) std::memcpy(into->m, e.viewProj, sizeof e.viewProj);
    });
}

// Runs fn on the scene itself first, then on its registered scenes if it is a main scene. A
// secondary scene handles itself alone, so a call on one never spreads to its siblings.
template <class Fn>
void withSecondaries(SceneContext* s, Fn fn)
{
    fn(s);
    if (!s->isSecondary) forEachRegisteredScene(s, fn);
}

// Visits the registered effects whose receivesLights mark is set. The marks come from
// effectsPrepareLightPass; an unmarked effect silently gets nothing.
template <class Fn>
void markedScriptEffects(SceneContext* s, Fn fn)
{
    for (EffectBuffer* e : s->registeredEffects)
        if (e != nullptr && e->receivesLights != 0) fn(*e);
}

void reflectionOn(SceneContext* s, EffectBuffer& e)
{
    if (s->device != nullptr) devBufferSetMatrix(e, "REFLEC", s->device->reflection.m);
}

// The script-effect step of the shadow-matrix operations.
void scriptShadowStep(SceneContext* s, const char* name, const Vec3& light)
{
    effectsBroadcastLightMatrix(s, name, light);
}

}  // namespace

// The exported groups point straight at the tables above and take their counts from them, so
// adding an entry to a table extends its group with no other change.
const EffectGroup EFFECT_GROUP_FOURTY{FOURTY, int32_t(std::size(FOURTY))};
const EffectGroup EFFECT_GROUP_FOURTY_SOFT{FOURTY_SOFT, int32_t(std::size(FOURTY_SOFT))};
const EffectGroup EFFECT_GROUP_ONE{ONE, int32_t(std::size(ONE))};
const EffectGroup EFFECT_GROUP_ONE_SOFT{ONE_SOFT, int32_t(std::size(ONE_SOFT))};
const EffectGroup EFFECT_GROUP_SPOT{SPOT, int32_t(std::size(SPOT))};
const EffectGroup EFFECT_GROUP_SPOT_SOFT{SPOT_SOFT, int32_t(std::size(SPOT_SOFT))};
const EffectGroup EFFECT_GROUP_SPM{SPM, int32_t(std::size(SPM))};
const EffectGroup EFFECT_GROUP_SPOTM{SPOTM, int32_t(std::size(SPOTM))};
const EffectGroup EFFECT_GROUP_SPOTM_SOFT{SPOTM_SOFT, int32_t(std::size(SPOTM_SOFT))};

// The slope bias's width in map texels (the receivers' tangent times this many texels).
constexpr float SHADOW_TEXEL_SPAN = 1.0f;

// Width of one shadow map texel for the slope bias, with the projection kind carried in the sign:
// positive for perspective, negative for orthographic. Without a target or a usable projection it
// is 0.
float shadowMapTexelWidth(const RenderDevice& d)
{
    const int32_t side = devTargetWidth(d);
    const float* p = d.projection.m;
    // The smaller axis scale gives the wider texel, so the result covers both axes. With scale 1
    // and a side of 1024 the width is 2 / 1024, about 0.00195.
    const float scale = std::min(std::fabs(p[0]), std::fabs(p[5]));
    if (side <= 0 || scale <= 0.0f) return 0.0f;
    // One texel spans 2 / (scale x side) of the view at unit depth (perspective) or of the view itself
    // (orthographic, the projection's w row then 0 0 0 1). Taken one texel wide: twice the
    // half texel by which the read at the nearest texel's centre can miss the pixel's own point.
    const float width = SHADOW_TEXEL_SPAN * 2.0f / (scale * float(side));
    return p[15] != 0.0f ? -width : width;
}

// Pass kind 2 works at the interior copy, kind 1 at the dynamic copy, and other kinds at the main
// level. The copies can differ from the main level, so passes must ask here.
int32_t effectsLightingLevel(const SceneContext* s)
{
    if (s->passKind == 2) return s->lightingLevelCopyA;
    if (s->passKind == 1) return s->lightingLevelCopyB;
    return s->lightingLevel;
}

// Call once for each of the four faces while that face's view is set; a face outside 0 to 3 is
// ignored. Below level 2 no built-in effect takes part, but script effects still receive the
// matrix.
void effectsSetFaceMapMatrix(SceneContext* s, int32_t face, const Vec3& light)
{
    static const char* const NAMES[4] = {"REF1", "REF2", "REF3", "REF4"};
    if (face < 0 || face > 3) return;
    const int32_t level = effectsLightingLevel(s);
    if (level == 2 || level == 3) {
        const Range group = level == 2 ? all(FOURTY) : all(FOURTY_SOFT);
        // The matrix the ambient effect received is kept in the scene under this face's index, so
        // face 2 sends REF3 and fills faceMapViewProj[2].
        viewProjOn(s, group, NAMES[face], EFFECT_SCRIPT_AMBIENT_FOURTY, &s->faceMapViewProj[face]);
        lightPosOn(s, group, light);
    }
    effectsBroadcastLightMatrix(s, NAMES[face], light);
}

// Goes by the main level directly rather than by the pass kind. At levels other than 2 and 3 the
// script effects are the sole receivers and shadowViewProj keeps its old value.
void effectsSetOneShadowMatrix(SceneContext* s, const Vec3& light)
{
    if (s->lightingLevel == 2) {
        // The first four entries include the ambient effect the copy is taken from; the remaining
        // entries get the same REF without a copy.
        viewProjOn(s, upTo(ONE, 4), "REF", EFFECT_SCRIPT_AMBIENT_ONE, &s->shadowViewProj);
        viewProjOn(s, from(ONE, 4), "REF");
        lightPosOn(s, all(ONE), light);
    } else if (s->lightingLevel == 3) {
        // Here the copy comes from the morph ambient effect, which lies within the first two
        // entries of the soft table.
        viewProjOn(s, upTo(ONE_SOFT, 2), "REF", EFFECT_SCRIPT_AMBIENT_MORPH_ONE, &s->shadowViewProj);
        viewProjOn(s, from(ONE_SOFT, 2), "REF");
        lightPosOn(s, all(ONE_SOFT), light);
    }
    scriptShadowStep(s, "REF", light);
}

// Level 3 fills both the hard and the soft spot effects, whereas the four-map matrices go to one
// table or the other.
void effectsSetSpotShadowMatrix(SceneContext* s, const Vec3& light)
{
    const int32_t level = effectsLightingLevel(s);
    if (level == 2 || level == 3) {
        // Index 0 is shared with the first four-map face and the spot-map pass, so it holds
        // whichever of them was sent last.
        viewProjOn(s, all(SPOT), "REF", EFFECT_SCRIPT_MORPH_EMPTY_SPOT, &s->faceMapViewProj[0]);
        lightPosOn(s, all(SPOT), light);
    }
    if (level == 3) {
        viewProjOn(s, all(SPOT_SOFT), "REF");
        lightPosOn(s, all(SPOT_SOFT), light);
    }
    scriptShadowStep(s, "REF", light);
}

// The SPM group is served at every level, level 2 adds SPOTM and level 3 adds SPOTM_SOFT as well.
void effectsSetSpotMapMatrix(SceneContext* s, const Vec3& light)
{
    const int32_t level = effectsLightingLevel(s);
    viewProjOn(s, all(SPM), "REF", EFFECT_SCRIPT_MORPH_EMPTY_SPM, &s->faceMapViewProj[0]);
    // SPM effects get the bare light position, without the texel width that lightPosOn adds as a
    // fourth component for the shadow receivers.
    vectorOn(s, all(SPM), "LIGHTPOS", light);
    if (level == 2 || level == 3) {
        viewProjOn(s, all(SPOTM), "REF");
        lightPosOn(s, all(SPOTM), light);
    }
    if (level == 3) {
        viewProjOn(s, all(SPOTM_SOFT), "REF");
        lightPosOn(s, all(SPOTM_SOFT), light);
    }
    scriptShadowStep(s, "REF", light);
}

// Readies a light pass: rebuilds the receivesLights marks, sends the marked effects their view
// constants, clears the remembered light and hands out the ambient colour. The marks must come
// first, since the later sends go by them.
void effectsPrepareLightPass(SceneContext* scene)
{
    withSecondaries(scene, [](SceneContext* s) {
        // Every mark is overwritten from the effect's number here: 5 gives 1, while 77 or a
        // negative number gives 0. Marking through object slots has to follow, or its marks would
        // be lost.
        for (EffectBuffer* e : s->registeredEffects)
            if (e != nullptr) e->receivesLights = e->builtinId >= 0 && e->builtinId != SCRIPT_CONTEXT_NO_LIGHTS;
        auto markContexts = [](const MeshObject* o) {
            if (o == nullptr) return;
            for (int32_t k = 0; k < LIT_CONTEXTS; ++k)
                if (EffectBuffer* e = objectEffect(o, ObjectEffectSlot(k))) e->receivesLights = 1;
        };
        // The lit slots of added objects and material contexts mark their effects even when the
        // number test above said no. World objects take no part in this marking.
        for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) markContexts(s->addedObjects[i]);
        for (const MeshObject* m : s->materialContexts) markContexts(m);
        // Decided per scene, because a secondary scene has its own pass kind and levels.
        const bool multi = effectsLightingLevel(s) >= 2;
        markedScriptEffects(s, [&](EffectBuffer& e) {
            devBufferSetViewProj(e, "VIEWPROJ");
            reflectionOn(s, e);
            if (multi) devBufferSetVector(e, "MULTI", multiVector);
        });
        // Covers all registered effects, marked or not, so no remembered light survives into the
        // new pass.
        for (EffectBuffer* e : s->registeredEffects)
            if (e != nullptr) e->lastLight = LAST_LIGHT_SCRIPT_NONE;
        const Vec3 ambient{s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]};
        auto send = [&](const MeshObject* o, ObjectEffectSlot slot) {
            if (EffectBuffer* e = objectEffect(o, slot)) devBufferSetVector(*e, "Ambient", ambient);
        };
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = s->worldObjects[i];
            if (o == nullptr) continue;
            send(o, OBJECT_EFFECT_AMBIENT);
            // World objects are judged by the whole renderFlags0 word, so any extra bit set there
            // stops the combined light and ambient effect from getting the colour.
            if (o->renderFlags0 == 2) send(o, OBJECT_EFFECT_LIGHT_AND_AMBIENT);
        }
        auto sendLowBits = [&](const MeshObject* o) {
            if (o == nullptr) return;
            send(o, OBJECT_EFFECT_AMBIENT);
            // Added objects and material contexts are judged by the low two bits of renderFlags1:
            // 10 (2 plus the no-shadow bit 8) still counts as sun-lit, since 10 & 3 is 2.
            if (objectStatusSunLit(o)) {
                send(o, OBJECT_EFFECT_LIGHT_AND_AMBIENT);
                send(o, OBJECT_EFFECT_LIGHT_SHADOW_ONE);
            }
        };
        for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) sendLowBits(s->addedObjects[i]);
        for (const MeshObject* m : s->materialContexts) sendLowBits(m);
    });
}

// Sends light slot n to the marked effects, and does nothing when n lies outside the slot table. A
// scene without a device is skipped without stopping the others.
void effectsSetLightConstants(SceneContext* scene, int32_t n)
{
    if (n < 0 || n >= LIGHT_SLOT_COUNT) return;
    withSecondaries(scene, [n](SceneContext* s) {
        if (s->device == nullptr) return;
        // The light is read from each scene's own device, so secondary scenes use what their
        // device holds in slot n.
        const LightSlot& l = s->device->lights[n];
        markedScriptEffects(s, [&](EffectBuffer& e) {
            devBufferSetViewProj(e, "VIEWPROJ");
            reflectionOn(s, e);
            devBufferSetVector(e, "MULTI", multiVector);
            renderSendLightBlock(e, l, lightRangeVector(l.range));
        });
    });
}

// Tells the marked effects the shadow map's size under the parameter name stored in the scene; an
// empty name turns the broadcast off.
void effectsBroadcastShadowMapSize(SceneContext* scene, int32_t selector)
{
    if (scene->shadowMapSizeName[0] == 0) return;
    auto body = [selector](SceneContext* s) {
        // A negative selector means the one-map size, anything else the four-map size.
        const int32_t n = selector < 0 ? s->shadowMapOneSize : s->shadowMapFourtySize;
        if (n <= 0) return;
        // Size and its reciprocal: 1024 gives (1024, 0.0009765625, 0). The check above keeps a
        // zero size out of the division.
        const Vec3 size{float(n), 1.0f / float(n), 0.0f};
        markedScriptEffects(s, [&](EffectBuffer& e) { devBufferSetVector(e, s->shadowMapSizeName, size); });
    };
    body(scene);
    if (scene->isSecondary) return;
    forEachRegisteredScene(scene, [&](SceneContext* o) {
        // Name and sizes are copied before body(o) runs, because body reads them from the scene it
        // is given.
        std::memcpy(o->shadowMapSizeName, scene->shadowMapSizeName, sizeof o->shadowMapSizeName);
        o->shadowMapSizeName[sizeof o->shadowMapSizeName - 1] = 0;
        o->shadowMapOneSize = scene->shadowMapOneSize;
        o->shadowMapFourtySize = scene->shadowMapFourtySize;
        body(o);
    });
}

// Null sends nothing and leaves the effects with their earlier fall-off.
void effectsBroadcastFalloff(SceneContext* scene, const Vec3* falloff)
{
    if (falloff == nullptr) return;
    const Vec3 f = *falloff;
    withSecondaries(scene, [&](SceneContext* s) {
        markedScriptEffects(s, [&](EffectBuffer& e) { devBufferSetVector(e, "FALLOFF", f); });
    });
}

// Sends the matrix under the given name, the light position and MULTI to marked effects at any
// lighting level; the built-in matrix functions above end with it.
void effectsBroadcastLightMatrix(SceneContext* scene, const char* name, const Vec3& light)
{
    withSecondaries(scene, [&](SceneContext* s) {
        markedScriptEffects(s, [&](EffectBuffer& e) {
            devBufferSetViewProj(e, name);
            devBufferSetVector(e, "LIGHTPOS", light);
            devBufferSetVector(e, "MULTI", multiVector);
        });
    });
}

// Serves the two depth effects an object can carry: the depth one gets its matrix as VIEWPROJ, the
// mapping one under the name the selector picks. It looks them up on the objects directly, so the
// receivesLights marks play no part.
void effectsBroadcastDepthContexts(SceneContext* scene, int32_t selector, const Vec3& light)
{
    static const char* const FACES[4] = {"REF1", "REF2", "REF3", "REF4"};
    // Negative or 666 picks REF and 0 to 3 pick REF1 to REF4, so 2 gives REF3. Any other number
    // sends the mapping effects their light position and MULTI but no matrix.
    const char* matrix = selector < 0 || selector == 666 ? "REF" : selector <= 3 ? FACES[selector] : nullptr;
    withSecondaries(scene, [&](SceneContext* s) {
        auto mapping = [&](const MeshObject* o) {
            EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_ZBUFFER_MAPPING);
            if (e == nullptr) return;
            devBufferSetVector(*e, "MULTI", multiVector);
            devBufferSetVector(*e, "LIGHTPOS", light);
            if (matrix != nullptr) devBufferSetViewProj(*e, matrix);
        };
        auto depth = [&](const MeshObject* o) {
            EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_ZBUFFER);
            if (e == nullptr) return;
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetVector(*e, "LIGHTPOS", light);
            devBufferSetVector(*e, "MULTI", multiVector);
        };
        for (const MeshObject* m : s->materialContexts)
            if (m != nullptr) {
                depth(m);
                mapping(m);
            }
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (const MeshObject* o = s->worldObjects[i]) {
                depth(o);
                mapping(o);
            }
        // Added objects get the same three depth constants as the others, just in another order.
        for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = s->addedObjects[i];
            if (o == nullptr) continue;
            if (EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_ZBUFFER)) {
                devBufferSetVector(*e, "MULTI", multiVector);
                devBufferSetViewProj(*e, "VIEWPROJ");
                devBufferSetVector(*e, "LIGHTPOS", light);
            }
            mapping(o);
        }
    });
}

// Works when the dynamic copy is exactly 3; at another level even the script effects keep their
// old fall-off.
void effectsSetSoftFalloff(SceneContext* s, float falloff)
{
    if (s->lightingLevelCopyB != 3) return;
    const Vec3 f{falloff, falloff, falloff};
    vectorOn(s, all(SPOTM_SOFT_FALLOFF), "FALLOFF", f);
    vectorOn(s, all(SPOT_SOFT_FALLOFF), "FALLOFF", f);
    // The ambient and environment-map effects are left out of this table and so keep the fall-off
    // they had.
    vectorOn(s, all(FOURTY_SOFT_LIT), "FALLOFF", f);
    effectsBroadcastFalloff(s, &f);
}

// Sends the fall-off to one group instead of all three: a caster at dynamic level 3 reaches the
// spot-map or spot effects, everything else the four-map ones. Script effects are not told.
void effectsSendCarriedFalloff(SceneContext* s, float falloff, bool caster, bool spotMap)
{
    const Vec3 f{falloff, falloff, falloff};
    if (caster && s->lightingLevelCopyB == 3)
        vectorOn(s, spotMap ? all(SPOTM_SOFT_FALLOFF) : all(SPOT_SOFT_FALLOFF), "FALLOFF", f);
    else
        vectorOn(s, all(FOURTY_SOFT_LIT), "FALLOFF", f);
}

void effectsSendSpotMapRadius(SceneContext* s, float radius)
{
    // A zero radius sends zeros instead of dividing by it; a radius of 4 sends (0.25, -0.25, 0).
    const float r = radius != 0.0f ? 1.0f / radius : 0.0f;
    const Vec3 v{r, -r, 0.0f};
    const int32_t level = s->lightingLevelCopyB;
    vectorOn(s, all(SPM_RADIUS), "Radius", v);
    if (level > 1) vectorOn(s, all(SPOTM), "Radius", v);
    if (level > 2) vectorOn(s, all(SPOTM_SOFT), "Radius", v);
}

// Sets x and z of the shared multiVector, from the scene's override if it has one, and leaves y
// alone. Later broadcasts from other functions pick up the new values too.
void effectsUpdateMulti(SceneContext* s, int32_t)
{
    multiVector.x = s->multiOverride ? s->multiOverrideX : 0.00125f;
    multiVector.z = s->multiOverride ? s->multiOverrideZ : 0.00025f;
    effectsBroadcastMultiRadius(s);
}

// Sends MULTI along with default radius and fall-off values. It overwrites what
// effectsSetSoftFalloff and effectsSendSpotMapRadius sent to the same effects, so a light's own
// values must be sent after it.
void effectsBroadcastMultiRadius(SceneContext* s)
{
    const int32_t level = s->lightingLevel;
    // The same pair a radius of 2 would give: 1 / 2 and -1 / 2.
    const Vec3 radius{0.5f, -0.5f, 0.0f};
    const Vec3 falloff{0.042f, 0.042f, 0.042f};
    if (level >= 2) {
        static constexpr int32_t AMBIENTS[] = {EFFECT_SCRIPT_AMBIENT_ONE, EFFECT_SCRIPT_AMBIENT_MORPH_ONE,
                                               EFFECT_SCRIPT_AMBIENT_FOURTY, EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY};
        // The four ambient effects appear in both the hard and soft tables, so they are served
        // once here and skipped by the split ranges below.
        vectorOn(s, all(AMBIENTS), "MULTI", multiVector);
    }
    vectorOn(s, all(SPM_RADIUS), "Radius", radius);
    if (level >= 2) {
        // The rest of ONE: its two water effects, then the members after its two ambient ones.
        vectorOn(s, upTo(ONE, 2), "MULTI", multiVector);
        vectorOn(s, from(ONE, 4), "MULTI", multiVector);
        vectorOn(s, from(FOURTY, 2), "MULTI", multiVector);
        vectorOn(s, all(SPOT), "MULTI", multiVector);
        vectorOn(s, all(SPOTM), "MULTI", multiVector);
        vectorOn(s, all(SPOTM), "Radius", radius);
    }
    // Level 3 comes on top of the level 2 sends, so both the hard and the soft groups are up to
    // date.
    if (level == 3) {
        vectorOn(s, from(ONE_SOFT, 2), "MULTI", multiVector);
        vectorOn(s, from(FOURTY_SOFT, 2), "MULTI", multiVector);
        vectorOn(s, from(FOURTY_SOFT, 2), "FALLOFF", falloff);
        vectorOn(s, all(SPOT_SOFT), "MULTI", multiVector);
        vectorOn(s, all(SPOT_SOFT), "FALLOFF", falloff);
        vectorOn(s, all(SPOTM_SOFT), "MULTI", multiVector);
        vectorOn(s, all(SPOTM_SOFT), "FALLOFF", falloff);
        vectorOn(s, all(SPOTM_SOFT), "Radius", radius);
    }
}

// A scene has point clouds when one of its world objects has no faces. A secondary scene updates
// its own flag alone; a main scene also takes on the flags of its registered scenes.
void sceneUpdatePointCloudShadowFlag(SceneContext* scene)
{
    auto compute = [](SceneContext* s) {
        s->hasPointClouds = 0;
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (s->worldObjects[i] != nullptr && s->worldObjects[i]->faceCount == 0) s->hasPointClouds = 1;
        return s->hasPointClouds != 0;
    };
    // The main scene must be scanned first: compute clears the flag, so running it after the loop
    // would lose what the secondary scenes added.
    compute(scene);
    if (scene->isSecondary) return;
    forEachRegisteredScene(scene, [&](SceneContext* o) {
        if (compute(o)) scene->hasPointClouds = 1;
    });
}
