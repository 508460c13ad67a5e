#pragma once

// The settings through which render passes and 2D code steer the object draw: the effect that draws
// the next geometry, the face-group filter, the per-group test and texture callbacks, level of detail,
// the effect of the 2D quads, and DrawHookTables, whose draw callback decides per face group whether
// it is drawn and binds its textures. Callers restore the overrides after their draws.

#include <cstdint>

struct RenderDevice;
struct EffectBuffer;

// Called with a face group's texture, secondTexture, lightmap, vectors and extra numbers: the group
// test answers non-zero when the group is drawn, a texture callback the texture slot to bind.
using DrawGroupCallback = int32_t (*)(int32_t texture, int32_t secondTexture, int32_t lightmap, int32_t vectors,
                                      int32_t extra);
inline constexpr int32_t DRAW_TEXTURE_CALLBACKS = 6;

// Called for each item of a hook table with the buffer, the item and a texture number.
using HookItemCallback = void (*)(EffectBuffer* buffer, uint64_t item, int32_t texture);
// Whether a face group is drawn; binds its textures on the buffer's effect.
using HookDrawCallback = bool (*)(EffectBuffer* buffer, int32_t texture, int32_t secondTexture, int32_t extra);

inline constexpr int32_t HOOK_TABLE_ITEMS = 128;

// One per use, owned by its caller.
struct DrawHookTable {
    int32_t marks[2];
    HookItemCallback itemCallbacks[4];
    HookDrawCallback drawCallback;
    uint64_t items[HOOK_TABLE_ITEMS];
    int32_t itemCount;
};

void devSetDrawEffect(RenderDevice& device, EffectBuffer* buffer);  // null clears
// Slot -1 sets the group test, 0 to 5 the texture callbacks; other slots are ignored. Null clears.
void devSetDrawCallback(RenderDevice& device, int32_t slot, DrawGroupCallback callback);
void devSetGroupFilter(RenderDevice& device, int32_t n);
void devEnableLod(RenderDevice& device, uint8_t on);
// Draws the pending 2D batches first, since they were queued for the previous quad effect.
void devSetQuadEffect(RenderDevice& device, EffectBuffer* buffer);

// Marks -1, no callbacks, no items.
void devHookTableInit(DrawHookTable& table);
void devHookTableSetDraw(DrawHookTable& table, HookDrawCallback callback);
// Item callbacks 1 to 4 for every item (with texture, secondTexture, texture, secondTexture), then the
// draw callback's answer, or true without one.
bool devHookTableRun(const DrawHookTable& table, EffectBuffer* buffer, int32_t texture, int32_t secondTexture,
                     int32_t extra);
