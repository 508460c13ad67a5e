/*
 * Draws the shadow maps of one light and readies the device and the effect slots for the object
 * passes that read them. The setup sends the light's "MULTI" vector, then takes the sun's one-map
 * path or a device light's four-map path. Above level 1, unless the sun's maps are skipped, the
 * path puts back the entry target and view, binds the maps and re-points the lit slots; the view
 * then goes to the effects in those slots. The slots stay re-pointed until the restore call puts
 * the opaque effects back.
 */
#include "render/renders/light_shadow_setup.h"

#include <cmath>

#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "render/light_settings.h"
#include "render/pass_shared.h"
#include "render/passes/broadcasts.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/light_pass_steps.h"
#include "render/passes/shadows/scene_shadow_maps.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "render/renders/scene_render_setup.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

namespace {

// Face angle and aspect used in place of fourtyFaceAngle and 1.0 while the four maps are drawn for
// a probe target.
constexpr float PROBE_ANGLE = 120.0f, PROBE_ASPECT = 0.8f;

// The slots a light re-points, and per column (sun at level 3, sun at level 2, device light with the
// non-soft maps, device light with the soft ones) the effect each takes (NO_EFFECT: emptied).
constexpr int32_t LIT_ROLES[13] = {
    ROLE_BUMP2_EFFECT,           ROLE_LIGHT_PASS_EFFECT,           ROLE_LIGHT_PASS_MORPH_EFFECT,
    ROLE_LIGHT_PASS_EFFECT_A,    ROLE_LIGHT_PASS_MORPH_EFFECT_A,   ROLE_LIGHT_PASS_EFFECT_D,
    ROLE_LIGHT_PASS_EFFECT_D_MIX, ROLE_LIGHT_PASS_MORPH_EFFECT_D,  ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX,
    ROLE_ENV_MAP_EFFECT,         ROLE_ENV_MAP_MORPH_EFFECT,        ROLE_LIT_MORPH_EFFECT,
    ROLE_LIT_MORPH_EFFECT_FLIPPED,
};
// Rows follow LitColumn and entries follow LIT_ROLES, so the three must change together. For
// example, entry 5 of the LIGHT_HARD row is NO_EFFECT, which empties ROLE_LIGHT_PASS_EFFECT_D
// while a device light is drawn.
constexpr int32_t LIT_COLUMNS[4][13] = {
    {EFFECT_SCRIPT_BUMP2_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_MORPH_ONE_SOFT,
     EFFECT_SCRIPT_BUMPWO_A_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_D_ONE_SOFT,
     EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE_SOFT,
     EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT, EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT,
     EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_ONE_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT},
    {EFFECT_SCRIPT_BUMP2_ONE, EFFECT_SCRIPT_BUMPWO_ONE, EFFECT_SCRIPT_BUMPWO_MORPH_ONE, EFFECT_SCRIPT_BUMPWO_A_ONE,
     EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE, EFFECT_SCRIPT_BUMPWO_D_ONE, EFFECT_SCRIPT_BUMPWO_D_MIX_ONE,
     EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE, EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE, EFFECT_SCRIPT_BUMP_ENVMAP_ONE,
     EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE, EFFECT_SCRIPT_MORPH_EMPTY_ONE, EFFECT_SCRIPT_MORPH_PLAIN_ONE},
    {EFFECT_SCRIPT_BUMP2_FOURTY, EFFECT_SCRIPT_BUMPWO_FOURTY, EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY,
     EFFECT_SCRIPT_BUMPWO_A_FOURTY, EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY, NO_EFFECT, NO_EFFECT, NO_EFFECT, NO_EFFECT,
     EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY, EFFECT_SCRIPT_MORPH_EMPTY_FOURTY,
     EFFECT_SCRIPT_MORPH_PLAIN_FOURTY},
    {EFFECT_SCRIPT_BUMP2_FOURTY_SOFT, EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT, EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT,
     EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT, EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT, NO_EFFECT, NO_EFFECT, NO_EFFECT, NO_EFFECT,
     EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY_SOFT,
     EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT, EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT},
};
enum LitColumn { SUN_SOFT, SUN, LIGHT_HARD, LIGHT_SOFT };

// The soft four-map effects that take a device light's falloff, in their order.
constexpr int32_t SOFT_FALLOFF[] = {
    EFFECT_SCRIPT_BUMP2_FOURTY_SOFT,           EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT,    EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT,  EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT,
    EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY_SOFT, EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT,
    EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT,
};

// The lit effects that take the view after the maps: (slot, the D slots that may be empty).
struct ViewTarget {
    int32_t slot;
    // Whether the effect also takes the device's reflection matrix, as "REFLEC".
    bool reflection;
    bool mayBeEmpty;
};
// Roles and effect numbers index the same table. The four ambient effects are named directly
// because no column re-points a role to them.
constexpr ViewTarget VIEW_TARGETS[] = {
    {ROLE_LIGHT_PASS_EFFECT, true, false},          {ROLE_ENV_MAP_EFFECT, false, false},
    {ROLE_ENV_MAP_MORPH_EFFECT, false, false},      {ROLE_LIGHT_PASS_MORPH_EFFECT, true, false},
    {ROLE_LIGHT_PASS_EFFECT_A, true, false},        {ROLE_LIGHT_PASS_EFFECT_D, true, true},
    {ROLE_LIGHT_PASS_EFFECT_D_MIX, true, true},     {ROLE_LIGHT_PASS_MORPH_EFFECT_A, true, false},
    {ROLE_LIGHT_PASS_MORPH_EFFECT_D, true, true},   {ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX, true, true},
    {EFFECT_SCRIPT_AMBIENT_ONE, true, false},       {EFFECT_SCRIPT_AMBIENT_MORPH_ONE, true, false},
    {EFFECT_SCRIPT_AMBIENT_FOURTY, true, false},    {EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY, true, false},
};

// The slots of the column in `into`, taking the effects of `from` (the main scene); the water draw
// slot takes the main scene's shadowed water effect for the sun.
void pointColumn(SceneContext* into, const SceneContext* from, LitColumn column)
{
    for (int32_t k = 0; k < 13; ++k) {
        const int32_t effect = LIT_COLUMNS[column][k];
        // Only the pointer is copied, so a registered scene shares the main scene's effect and a
        // parameter set on it shows in both.
        into->builtinEffects[LIT_ROLES[k]] = effect == NO_EFFECT ? nullptr : from->builtinEffects[effect];
    }
    if (column == SUN_SOFT) into->builtinEffects[ROLE_WATER_DRAW_EFFECT] = from->builtinEffects[ROLE_WATER_SOFT_EFFECT];
    if (column == SUN) into->builtinEffects[ROLE_WATER_DRAW_EFFECT] = from->builtinEffects[ROLE_WATER_ONE_EFFECT];
}

void pointLitSlots(SceneContext* s, LitColumn column)
{
    pointColumn(s, s, column);
    // The main scene re-points the registered scenes along with itself, giving them its own
    // effects; a secondary scene changes only its own slots.
    if (s->isSecondary == 0) forEachRegisteredScene(s, [&](SceneContext* o) { pointColumn(o, s, column); });
}

void sendView(SceneContext* s)
{
    RenderDevice& d = *s->device;
    for (const ViewTarget& t : VIEW_TARGETS) {
        EffectBuffer* e = sceneBuiltinEffect(s, t.slot);
        // The D slots are empty after a device light's column, so an absent effect is passed over.
        if (e == nullptr) continue;
        devBufferSetViewProj(*e, "VIEWPROJ");
        if (t.reflection) devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
    }
}

Vec3 faceDirection(int32_t face) { return sv::unit(FACE_MAP_DIRECTIONS[face]); }

// The four maps of device light L; true when any drew a caster. Every face is drawn.
bool drawFaces(SceneContext* s, int32_t rank, const FrameLight* f, const Mat4& view)
{
    bool cast = false;
    // There is no early exit at the first caster: the four maps are used together afterwards, so
    // each must be drawn for this light.
    for (int32_t face = 0; face < 4; ++face)
        if (renderSceneFaceMapPass(s, face, rank, view, &f->objects, f->light, faceDirection(face)) != 0) cast = true;
    return cast;
}

bool sunMaps(SceneContext* s, int32_t level, int32_t rank, const FrameLight* f, const LightStepView& entry)
{
    RenderDevice& d = *s->device;
    // Leaves before anything is drawn or re-pointed; the false result counts as a light that cast
    // nothing.
    if (s->skipSunShadowMaps == 1) return false;
    renderSelectReceivers(s, RECEIVERS_ONE);
    const bool cast = renderShadowMapPass(s, rank, entry.view, &f->objects, LIGHT_SUN, s->sunDirection, entry.target) != 0;
    if (level <= 1) return cast;
    pointLitSlots(s, level >= 3 ? SUN_SOFT : SUN);
    // The map pass draws into another target, so the entry target and view come back before the
    // map is bound for reading.
    sceneSetRenderTarget(s, entry.target);
    devSetView(d, entry.view);
    devSetHookTable(d, nullptr);
    devBindStage0(d, s->shadowMapTarget);
    return cast;
}

bool deviceLightMaps(SceneContext* s, int32_t level, int32_t rank, const FrameLight* f, const LightStepView& entry)
{
    RenderDevice& d = *s->device;
    const int32_t light = f->light;
    renderSelectReceivers(s, RECEIVERS_FOUR);
    // Up to level 1 the slots are left alone. The receivers are drawn here instead, once for all
    // four faces and with the direction of the last, and only if something cast.
    if (level <= 1) {
        const bool cast = drawFaces(s, rank, f, entry.view);
        sceneSetRenderTarget(s, entry.target);
        devSetView(d, entry.view);
        if (cast) renderSceneFaceMapReceivers(s, rank, entry.view, &f->objects, light, faceDirection(3));
        renderSelectReceivers(s, RECEIVERS_ONE);
        return cast;
    }
    s->shadowRefMode = 2;
    const int32_t probe = s->fourtyProbeTarget;
    if (probe != 0) {
        s->fourtyAngle = PROBE_ANGLE;
        s->fourtyAspect = PROBE_ASPECT;
    }
    const bool cast = drawFaces(s, rank, f, entry.view);
    // Set back even when no probe changed them, so later map passes start from the usual face
    // angle and a square aspect.
    s->fourtyAngle = fourtyFaceAngle;
    s->fourtyAspect = 1.0f;
    // Needs all four faces drawn first, as it builds the single probe image that is bound to stage
    // 0 below.
    if (probe != 0) lightpass::composeProbe(s, probe);
    s->shadowRefMode = 0;
    // The range test guards the lightFalloff index. The one falloff number is repeated in all
    // three components, so 0.5 is sent as {0.5, 0.5, 0.5}.
    if (level >= 3 && cast && light >= 0 && light < SCENE_LIGHTS) {
        const float x = s->lightFalloff[light];
        const Vec3 falloff{x, x, x};
        for (int32_t slot : SOFT_FALLOFF)
            if (EffectBuffer* e = sceneBuiltinEffect(s, slot)) devBufferSetVector(*e, "FALLOFF", falloff);
        effectsBroadcastFalloff(s, &falloff);
    }
    sceneSetRenderTarget(s, entry.target);
    devSetView(d, entry.view);
    devSetHookTable(d, nullptr);
    if (probe == 0) {
        // The maps lie in consecutive targets counted downwards: with shadowMapTarget 12, stages 0
        // to 3 get targets 12, 11, 10 and 9.
        devBindStage0(d, s->shadowMapTarget);
        devBindStage1(d, s->shadowMapTarget - 1);
        devBindStage2(d, s->shadowMapTarget - 2);
        devBindStage3(d, s->shadowMapTarget - 3);
    } else {
        devBindStage0(d, devSecondaryIndex(probe));
    }
    // The choice rests on lightingLevelCopyA, not on level: 2 takes the hard column and any other
    // value the soft one.
    pointLitSlots(s, s->lightingLevelCopyA == 2 ? LIGHT_HARD : LIGHT_SOFT);
    renderSelectReceivers(s, RECEIVERS_ONE);
    return cast;
}

void restoreSlots(SceneContext* into, const SceneContext* from, int32_t level)
{
    renderPointActiveSlots(into, from, level);
    // The two D mix slots are written after the shared call, so these values hold whatever that
    // call put there. Both take the basic D effects.
    into->builtinEffects[ROLE_LIGHT_PASS_EFFECT_D_MIX] = from->builtinEffects[EFFECT_SCRIPT_BUMPWO_D_BASIC];
    into->builtinEffects[ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX] = from->builtinEffects[EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC];
}

}  // namespace

bool renderLightShadowSetup(SceneContext* s, int32_t level, int32_t rank, FrameLight* f, const LightStepView& entry)
{
    if (s == nullptr || s->device == nullptr || f == nullptr) return false;
    RenderDevice& d = *s->device;
    if (f->light == LIGHT_SUN) {
        multiVector = {s->daylightMulti[0], s->daylightMulti[1], s->daylightMulti[2]};
        effectsBroadcastMultiRadius(s);
    } else {
        effectsUpdateMulti(s, f->light);
    }
    devSetState(d, 18, 65);
    devSetState(d, 21, 265);
    const bool cast = f->light == LIGHT_SUN ? sunMaps(s, level, rank, f, entry) : deviceLightMaps(s, level, rank, f, entry);
    // Comes after the maps because it looks effects up by slot, and the slots have just been
    // re-pointed. It runs even when nothing cast.
    if (level > 1) sendView(s);
    return cast;
}

void renderRestoreOpaqueSlots(SceneContext* s, int32_t level)
{
    // Up to level 1 the setup re-points no slot, so there is nothing to put back.
    if (s == nullptr || level <= 1) return;
    restoreSlots(s, s, level);
    // Covers the same scenes that pointLitSlots changed, again with the main scene's effects.
    if (s->isSecondary == 0) forEachRegisteredScene(s, [&](SceneContext* o) { restoreSlots(o, s, level); });
}
