/*
 * Brings the scene and device into the state the later stages of a render start from, and returns
 * the entry values those stages need. Scene flags come first, then the hook tables and effect
 * slots, then the view sent to the effects, and finally visibility, lights, ambient colour and the
 * flat objects. The slots are pointed before the view is sent because the broadcast lists name
 * slots as well as fixed effects. The lighting level picks both the column of the slot table and
 * the broadcast list.
 */
#include "render/renders/scene_render_setup.h"

#include <algorithm>
#include <iterator>

#include "device/device_options.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "mesh/mesh_record.h"
#include "render/pass_shared.h"
#include "render/passes/broadcasts.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/material_hooks.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"

namespace {

constexpr int32_t STATUS_SUN_ALONE = 8;

// Per active slot: the effect at levels 3, 2, 1 (NO_EFFECT: not re-pointed), and its water-bump variant.
struct ActiveSlot {
    // Index of the builtinEffects entry that is written; effect and bump are indices of entries
    // that are read.
    int32_t role;
    int32_t effect[3];
    int32_t bump;
};
constexpr ActiveSlot ACTIVE_SLOTS[] = {
    {ROLE_WATER_EFFECT, {EFFECT_SCRIPT_WATER_BASIC, EFFECT_SCRIPT_WATER_BASIC, EFFECT_SCRIPT_WATER_BASIC},
     EFFECT_SCRIPT_WATER_BUMP},
    {ROLE_WATER_DRAW_EFFECT, {EFFECT_SCRIPT_WATER_BASIC, EFFECT_SCRIPT_WATER_BASIC, EFFECT_SCRIPT_WATER_BASIC},
     EFFECT_SCRIPT_WATER_BUMP},
    {ROLE_WATER_AMBIENT_EFFECT,
     {EFFECT_SCRIPT_WATER_AMB_BASIC, EFFECT_SCRIPT_WATER_AMB_BASIC, EFFECT_SCRIPT_WATER_AMB_BASIC},
     EFFECT_SCRIPT_WATER_AMB_BUMP},
    {ROLE_WATER_ONE_EFFECT, {EFFECT_SCRIPT_WATER_ONE_BASIC, EFFECT_SCRIPT_WATER_ONE_BASIC, NO_EFFECT},
     EFFECT_SCRIPT_WATER_ONE_BUMP},
    {ROLE_WATER_SOFT_EFFECT, {EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC, NO_EFFECT, NO_EFFECT}, EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP},
    {ROLE_BUMP2_EFFECT, {EFFECT_SCRIPT_BUMP2_BASIC, EFFECT_SCRIPT_BUMP2_BASIC, EFFECT_SCRIPT_BUMP2_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_EFFECT, {EFFECT_SCRIPT_BUMPWO_BASIC, EFFECT_SCRIPT_BUMPWO_BASIC, EFFECT_SCRIPT_BUMPWO_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_MORPH_EFFECT,
     {EFFECT_SCRIPT_BUMPWO_MORPH_BASIC, EFFECT_SCRIPT_BUMPWO_MORPH_BASIC, EFFECT_SCRIPT_BUMPWO_MORPH_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_EFFECT_A,
     {EFFECT_SCRIPT_BUMPWO_A_BASIC, EFFECT_SCRIPT_BUMPWO_A_BASIC, EFFECT_SCRIPT_BUMPWO_A_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_MORPH_EFFECT_A,
     {EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC, EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC, EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_EFFECT_D,
     {EFFECT_SCRIPT_BUMPWO_D_BASIC, EFFECT_SCRIPT_BUMPWO_D_BASIC, EFFECT_SCRIPT_BUMPWO_D_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_MORPH_EFFECT_D,
     {EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC, EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC, EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC}, NO_EFFECT},
    {ROLE_LIGHT_PASS_EFFECT_D_MIX, {EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_D_MIX_ONE, NO_EFFECT}, NO_EFFECT},
    {ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX,
     {EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT, EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE, NO_EFFECT}, NO_EFFECT},
    {ROLE_ENV_MAP_EFFECT,
     {EFFECT_SCRIPT_BUMP_ENVMAP_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_BASIC}, NO_EFFECT},
    {ROLE_ENV_MAP_MORPH_EFFECT,
     {EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC},
     NO_EFFECT},
    {ROLE_LIT_MORPH_EFFECT,
     {EFFECT_SCRIPT_MORPH_EMPTY_BASIC, EFFECT_SCRIPT_MORPH_EMPTY_BASIC, EFFECT_SCRIPT_MORPH_EMPTY_BASIC}, NO_EFFECT},
    {ROLE_LIT_MORPH_EFFECT_FLIPPED,
     {EFFECT_SCRIPT_MORPH_PLAIN_BASIC, EFFECT_SCRIPT_MORPH_PLAIN_BASIC, EFFECT_SCRIPT_MORPH_PLAIN_BASIC}, NO_EFFECT},
};

// The view goes to these, in order; level 1 takes the second list.
constexpr int32_t BROADCAST_SHADOWED[] = {
    EFFECT_SCRIPT_AMBIENT,          EFFECT_SCRIPT_AMBIENT_MORPH,          EFFECT_SCRIPT_AMBIENT_ONE,
    EFFECT_SCRIPT_AMBIENT_MORPH_ONE, EFFECT_SCRIPT_AMBIENT_FOURTY,        EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY,
    EFFECT_SCRIPT_BUMPWO_D_AMB,     EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH,     ROLE_ENV_MAP_EFFECT,
    ROLE_ENV_MAP_MORPH_EFFECT,      EFFECT_SCRIPT_BUMP_ENVMAP_AMB,        EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,
    ROLE_LIGHT_PASS_EFFECT,         ROLE_LIGHT_PASS_MORPH_EFFECT,         ROLE_LIGHT_PASS_EFFECT_A,
    ROLE_LIGHT_PASS_EFFECT_D,       ROLE_LIGHT_PASS_EFFECT_D_MIX,         ROLE_LIGHT_PASS_MORPH_EFFECT_A,
    ROLE_LIGHT_PASS_MORPH_EFFECT_D, ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX,
};
// Leaves out the two D_MIX slots, which the table does not re-point at level 1, and the AMBIENT
// variants ending in ONE and FOURTY.
constexpr int32_t BROADCAST_LEVEL1[] = {
    EFFECT_SCRIPT_AMBIENT,           EFFECT_SCRIPT_AMBIENT_MORPH,   ROLE_ENV_MAP_EFFECT,
    ROLE_ENV_MAP_MORPH_EFFECT,       EFFECT_SCRIPT_BUMP_ENVMAP_AMB, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,
    EFFECT_SCRIPT_BUMPWO_D_AMB,      EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH, ROLE_LIGHT_PASS_EFFECT,
    ROLE_LIGHT_PASS_MORPH_EFFECT,    ROLE_LIGHT_PASS_EFFECT_A,      ROLE_LIGHT_PASS_EFFECT_D,
    ROLE_LIGHT_PASS_MORPH_EFFECT_A,  ROLE_LIGHT_PASS_MORPH_EFFECT_D,
};

// Column 0 serves level 3 and above, column 1 level 2, and column 2 everything lower, so level 0
// shares the effects of level 1.
int32_t levelColumn(int32_t level) { return level >= 3 ? 0 : level == 2 ? 1 : 2; }

}  // namespace

// A result of 1 means deferred. With shadows on at level 2 or above, a single added object without
// the bit settles it: flags 8 and 0 give 1 at the second object, while 8 and 12 give 0.
uint8_t renderSunDeferred(const SceneContext* s, int32_t level, bool shadowsOn)
{
    if (!shadowsOn) return s->dayLightEnabled == 0 ? 1 : 0;
    if (level <= 1) return 1;
    bool any = false;
    for (int32_t j = 0; j < std::min(s->addedCount, SCENE_OBJECTS); ++j)
        if (const MeshObject* o = s->addedObjects[j]) {
            // Null entries do not count as objects, so a list holding nothing else ends in 1, just
            // like an empty one.
            any = true;
            if ((o->renderFlags1 & STATUS_SUN_ALONE) == 0) return 1;
        }
    return any ? 0 : 1;
}

void renderPointActiveSlots(SceneContext* into, const SceneContext* from, int32_t level)
{
    const int32_t column = levelColumn(level);
    // The water setting comes from the source scene, so a secondary scene pointed from the main
    // one follows the main scene's water, not its own.
    const bool bump = from->waterEffect[1] != 0;
    for (const ActiveSlot& a : ACTIVE_SLOTS) {
        const int32_t effect = a.effect[column];
        // This test looks at the plain effect before the bump variant is considered. At level 2
        // ROLE_WATER_SOFT_EFFECT therefore keeps its entry even with water bump on, although its
        // row names a bump effect.
        if (effect == NO_EFFECT) continue;
        // With bump on at level 2, ROLE_WATER_ONE_EFFECT takes EFFECT_SCRIPT_WATER_ONE_BUMP, while
        // ROLE_BUMP2_EFFECT has no variant and takes EFFECT_SCRIPT_BUMP2_BASIC.
        into->builtinEffects[a.role] = from->builtinEffects[bump && a.bump != NO_EFFECT ? a.bump : effect];
    }
}

void renderTargetPreset(SceneContext* s)
{
    RenderDevice& d = *s->device;
    // Set before the test, so the early return leaves the device on this preset and not on
    // whatever was set earlier.
    devSetState(d, 9, 20);
    if (s->reflectionPlaneFlag == 0 || s->waterEffect[0] != 0) return;
    devSetState(d, 9, 21);
    devSetState(d, 12, 26);
}

// Reads the scene and its device without a null check, so the caller must have made sure of both.
// A negative shadowLevel is stored as 0 in the returned entry.
SceneRenderEntry renderSceneSetup(SceneContext* s, int32_t level, bool shadowsOn, int32_t shadowLevel)
{
    RenderDevice& d = *s->device;
    // Level 0 draws no shadow map: no entry target to return to, no map to mark stale.
    SceneRenderEntry entry{level == 0 ? -1 : devOption(d, OPTION_TARGET), {}, std::max(shadowLevel, 0)};
    if (level != 0) {
        std::fill(std::begin(s->shadowMapDirty), std::end(s->shadowMapDirty), 1);
        std::fill(std::begin(s->faceMapDirty), std::end(s->faceMapDirty), 1);
    }
    s->sunDeferred = renderSunDeferred(s, level, shadowsOn);
    s->multiPassLighting = s->sunDeferred;
    // Reset on each set-up, then raised by any world object whose renderFlags0 equals 2 exactly.
    // This is no bit test: a value of 3 or 6 does not raise it.
    s->sunTestDataPresent = 0;
    for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i)
        if (s->worldObjects[i] != nullptr && s->worldObjects[i]->renderFlags0 == 2) s->sunTestDataPresent = 1;
    s->lightPassMode = -1;
    renderInstallHookTables(s);
    for (auto [kind, value] : {std::pair{21, 265}, {11, 0}, {9, 20}}) devSetState(d, kind, value);
    entry.view = d.cameraView;
    renderPointActiveSlots(s, s, level);
    // Only a main scene passes its effects on to the registered scenes; a secondary scene being
    // rendered changes its own slots alone.
    if (s->isSecondary == 0) forEachRegisteredScene(s, [&](SceneContext* o) { renderPointActiveSlots(o, s, level); });
    // Level 0 has no list of its own and uses the level 1 list.
    const int32_t* first = level <= 1 ? std::begin(BROADCAST_LEVEL1) : std::begin(BROADCAST_SHADOWED);
    const int32_t* last = level <= 1 ? std::end(BROADCAST_LEVEL1) : std::end(BROADCAST_SHADOWED);
    // An entry for which the scene has no effect is skipped; the others receive the view and the
    // device's reflection matrix by parameter name.
    for (const int32_t* k = first; k != last; ++k)
        if (EffectBuffer* e = sceneBuiltinEffect(s, *k)) {
            devBufferSetViewProj(*e, "VIEWPROJ");
            devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
        }
    effectsPrepareLightPass(s);
    renderUpdateVisibility(s);
    // Turns off the slots below lightCounter, capped at LIGHT_SLOT_COUNT, so that lights left on
    // by earlier drawing do not reach the flat objects drawn below.
    for (int32_t n = 0; n < std::min(d.lightCounter, LIGHT_SLOT_COUNT); ++n) devLightDisable(d, n);
    devSetState(d, 5, 98);
    devSetState(d, 14, 98);
    devSetAmbient(d, s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]);
    devSetState(d, 1, 259);
    // Must come before the flat draws, so that in a reflected scene they too are drawn under the
    // mirror preset.
    renderTargetPreset(s);
    // The draw takes the object's index in addedObjects, not its pointer, so null entries are
    // passed over without renumbering the rest.
    for (int32_t j = 0; j < std::min(s->addedCount, SCENE_OBJECTS); ++j)
        if (const MeshObject* o = s->addedObjects[j]; o != nullptr && o->drawFlat != 0) renderObjectFlat(s, j, 0);
    return entry;
}
