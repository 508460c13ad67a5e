/*
 * Lets scripts swap a scene's built-in effects and get them back. An entry of builtinEffectRefs
 * holds the address of a slot, savedBuiltinEffects the pointer that slot goes back to, and
 * builtinEffectsCreated, indexed by slot rather than number, the effects the scene owns. A refresh
 * copies slots to the saved table and a store copies them back; a replacement writes the slot
 * alone. Deletion works from the created table, so a script's effect sitting in a slot is not
 * released with the set.
 */
#include "render/effects/effect_registry.h"

#include <algorithm>
#include <iterator>

#include "device/buffers/effect_storage.h"
#include "device/lights/light_map_atlas.h"
#include "render/effects/builtin_effect_table.h"
#include "scene/render_hooks.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_scene.h"

namespace {

constexpr int32_t LAST_NUMBER = 122;

// The slot entry `ref` designates, null for a number outside 0..122 or an empty entry.
EffectBuffer** designated(SceneContext* scene, int32_t ref)
{
    if (scene == nullptr || ref < 0 || ref > LAST_NUMBER)
        return nullptr;
    return scene->builtinEffectRefs[ref];
}

void clearSlots(SceneContext* scene)
{
    if (sceneHooks.effectsClearSlots != nullptr)
        sceneHooks.effectsClearSlots(scene);
    else
        std::fill(std::begin(scene->builtinEffects), std::end(scene->builtinEffects), nullptr);
}

// Null would match the empty entries of the created table, so forgetCopies tests for it before
// both calls.
bool isCreated(const SceneContext* scene, const EffectBuffer* effect)
{
    return std::find(std::begin(scene->builtinEffectsCreated), std::end(scene->builtinEffectsCreated), effect) !=
           std::end(scene->builtinEffectsCreated);
}

// A registered secondary scene keeps copies of the main scene's pointers: those of freed effects go.
void forgetCopies(SceneContext* secondary, const SceneContext* owner)
{
    for (EffectBuffer*& slot : secondary->builtinEffects)
        if (slot != nullptr && isCreated(owner, slot))
            slot = nullptr;
    // A freed pointer left here would return to the slot with the next effectsStoreSlotTable.
    for (EffectBuffer*& saved : secondary->savedBuiltinEffects)
        if (saved != nullptr && isCreated(owner, saved))
            saved = nullptr;
}

}  // namespace

void effectsBuildSlotRefs(SceneContext* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t slot = 0; slot < BUILTIN_OWNED_SLOTS; ++slot) {
        const int32_t n = BUILTIN_EFFECT_NUMBERS[slot];
        if (n >= 0 && n <= LAST_NUMBER)
            scene->builtinEffectRefs[n] = &scene->builtinEffects[slot];
    }
    effectsRefreshSlotTable(scene);
}

void effectsRefreshSlotTable(SceneContext* scene)
{
    if (scene == nullptr)
        return;
    for (int32_t n = 0; n < BUILTIN_EFFECT_REFS; ++n)
        if (EffectBuffer** cell = scene->builtinEffectRefs[n])
            scene->savedBuiltinEffects[n] = *cell;
    std::fill(std::begin(scene->effectReplacements), std::end(scene->effectReplacements), -1);
}

void effectsStoreSlotTable(SceneContext* scene)
{
    if (scene == nullptr)
        return;
    // A replacement made since the last refresh drops out of its slot but is not freed; entries
    // without a slot address are skipped.
    for (int32_t n = 0; n < BUILTIN_EFFECT_REFS; ++n)
        if (EffectBuffer** cell = scene->builtinEffectRefs[n])
            *cell = scene->savedBuiltinEffects[n];
}

void effectsTakeBuiltIn(SceneContext* scene, int32_t slot, EffectBuffer* effect)
{
    if (scene == nullptr || slot < 0 || slot >= BUILTIN_OWNED_SLOTS)
        return;
    // Nothing is released here, so the slot must not still own an effect. effectsReplaceSlot later
    // changes the first table but not the second.
    scene->builtinEffects[slot] = effect;
    scene->builtinEffectsCreated[slot] = effect;
}

void effectsDeleteBuiltIns(SceneContext* scene)
{
    if (scene == nullptr)
        return;
    effectsStoreSlotTable(scene);
    // Copies first, while the created table still tells which pointers are about to go.
    forEachRegisteredScene(scene, [scene](SceneContext* secondary) {
        if (secondary != scene)
            forgetCopies(secondary, scene);
    });
    for (EffectBuffer*& created : scene->builtinEffectsCreated) {
        // The copy is needed because std::replace takes the sought value by reference and also
        // nulls `created` itself. An effect in entries 4 and 9 is released at 4, and 9 is then
        // found empty.
        EffectBuffer* effect = created;
        if (effect == nullptr)
            continue;
        // Role slots and aliases point at the same record: clear every later copy so it goes once.
        std::replace(std::begin(scene->builtinEffectsCreated), std::end(scene->builtinEffectsCreated), effect,
                     static_cast<EffectBuffer*>(nullptr));
        devDeferRelease(effect);
    }
    clearSlots(scene);
    scene->builtinEffectsComplete = 0;
    if (scene->device != nullptr)
        devAtlasFree(*scene->device);
    // With no entries left, replacing or restoring a slot does nothing until creation or
    // effectsBuildSlotRefs fills them again.
    std::fill(std::begin(scene->builtinEffectRefs), std::end(scene->builtinEffectRefs), nullptr);
    std::fill(std::begin(scene->savedBuiltinEffects), std::end(scene->savedBuiltinEffects), nullptr);
}

void effectsReplaceSlot(SceneContext* scene, int32_t ref, EffectBuffer* effect)
{
    EffectBuffer** cell = designated(scene, ref);
    if (cell == nullptr)
        return;
    *cell = effect;
    if (sceneRenderHooks.effectsBroadcastMultiRadius != nullptr)
        sceneRenderHooks.effectsBroadcastMultiRadius(scene);
}

void effectsRestoreSlot(SceneContext* scene, int32_t ref)
{
    if (EffectBuffer** cell = designated(scene, ref))
        *cell = scene->savedBuiltinEffects[ref];
}

void effectsForgetEffect(SceneContext* scene, const EffectBuffer* effect)
{
    if (scene == nullptr || effect == nullptr)
        return;
    for (int32_t n = 0; n <= LAST_NUMBER; ++n) {
        EffectBuffer** cell = scene->builtinEffectRefs[n];
        if (cell == nullptr)
            continue;
        const int32_t slot = builtinEffectSlotOfNumber(n);
        EffectBuffer* own = slot >= 0 ? scene->builtinEffectsCreated[slot] : nullptr;
        // Saved pointer first, as the slot is then filled from it. If a refresh ran after the
        // replacement, both hold the dying effect: the saved pointer becomes the created effect,
        // then the slot takes that. If only the slot holds it, the saved pointer goes in
        // unchanged.
        if (scene->savedBuiltinEffects[n] == effect)
            scene->savedBuiltinEffects[n] = own;
        if (*cell == effect)
            *cell = scene->savedBuiltinEffects[n];
    }
}
