#pragma once

// The built-in effect registry of a scene: entry n designates the owned slot of the built-in effect
// numbered n, and `savedBuiltinEffects` keeps what each designated slot held when last saved, so a
// script can put an effect of its own in place of a built-in one and take it back. Also the deletion
// of the whole built-in set. All on the main thread.

#include <cstdint>

struct EffectBuffer;
struct SceneContext;

// Entries 0..122 designate this scene's own owned slots (123..127 are left), then a refresh.
void effectsBuildSlotRefs(SceneContext* scene);
// For every set entry, ascending: the saved pointer becomes the slot's content (null included).
void effectsRefreshSlotTable(SceneContext* scene);
// For every set entry, ascending: the slot receives the saved pointer.
void effectsStoreSlotTable(SceneContext* scene);

// Puts a built-in effect the scene has just created into its owned slot and records it as the
// scene's own, so deletion frees it (and only it) whatever a script has put in the slot since.
void effectsTakeBuiltIn(SceneContext* scene, int32_t slot, EffectBuffer* effect);

// Frees the built-in effects the scene created and empties every table: saved pointers back first,
// each created effect released and deleted once, all slots null, the complete flag 0, the device's
// atlas caches freed, registry and saved table null; registered secondary scenes lose every copy of
// a freed effect.
void effectsDeleteBuiltIns(SceneContext* scene);

// The slot designated by entry `ref` holds `effect` (a script effect) from now on, then MULTI,
// Radius and FALLOFF are sent again so the new effect holds them. A number outside 0..122 or an
// empty entry changes nothing.
void effectsReplaceSlot(SceneContext* scene, int32_t ref, EffectBuffer* effect);
// The slot designated by entry `ref` gets its saved pointer back; same checks.
void effectsRestoreSlot(SceneContext* scene, int32_t ref);
// A script effect about to be freed: every registered slot and saved pointer holding it gets the
// built-in effect of its number back (null when it was never created).
void effectsForgetEffect(SceneContext* scene, const EffectBuffer* effect);
