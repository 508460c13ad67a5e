/*
 * Supplies the callbacks that the scene's draw hook tables run for a face group, and fills those
 * tables. renderInstallHookTables puts one callback in each of six tables; a draw selects a table,
 * and its callback binds the group's textures or returns false to leave the group out. The two
 * light-map hooks share indexFor and bind nothing. hookTextureBase is read at bind time, so a new
 * value takes effect without another install.
 */
#include "render/passes/material_hooks.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/group_binding.h"
#include "device/draw/draw_selection.h"
#include "device/effects/compiled_effect.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "scene/scene_context.h"

int32_t hookTextureBase = 0;

namespace {

constexpr int32_t BUMP_OFFSET = 448;
// Entry 0 is never read: mask - bit is 0 only when the mask equals the bit, and indexFor has
// returned by then.
constexpr int32_t INDEX_TABLE[8] = {-1, 0, 2, 3, 4, 5, 6, 7};

bool flagged(EffectBuffer* buffer, int32_t material, int32_t mask, int32_t bit)
{
    if ((mask & bit) == 0) return false;
    return bindMaterialTextures(buffer, material, 0, mask);
}

int32_t indexFor(int32_t lightmap, int32_t mask, int32_t bit)
{
    if (lightmap == 0) return 0;
    if ((mask & bit) == 0) return lightmap;
    if (mask == bit) return 0;
    if (mask < 0 || mask > 7) return lightmap;
    // Moves from the entry of the whole mask to the entry of the mask without this light. Mask 3
    // with bit 1 gives lightmap + 2 - 3, one lower; with bit 2 it gives lightmap + 0 - 3, three
    // lower.
    return lightmap + INDEX_TABLE[mask - bit] - INDEX_TABLE[mask];
}

}  // namespace

bool bindMaterialTextures(EffectBuffer* buffer, int32_t material, int32_t, int32_t)
{
    if (buffer != nullptr) devBindMaterialTextures(*buffer, material + hookTextureBase, material + BUMP_OFFSET);
    return true;
}

bool bindMaterialTexturesFlag1(EffectBuffer* b, int32_t material, int32_t, int32_t mask) { return flagged(b, material, mask, 1); }
bool bindMaterialTexturesFlag2(EffectBuffer* b, int32_t material, int32_t, int32_t mask) { return flagged(b, material, mask, 2); }
bool bindMaterialTexturesFlag4(EffectBuffer* b, int32_t material, int32_t, int32_t mask) { return flagged(b, material, mask, 4); }

bool bindMaterialTextureOnly(EffectBuffer* buffer, int32_t material, int32_t, int32_t)
{
    if (buffer != nullptr) devBindMaterialTextures(*buffer, material + hookTextureBase, -1);
    return true;
}

int32_t lightMapIndexFlag1(int32_t, int32_t, int32_t lightmap, int32_t, int32_t mask) { return indexFor(lightmap, mask, 1); }
int32_t lightMapIndexFlag2(int32_t, int32_t, int32_t lightmap, int32_t, int32_t mask) { return indexFor(lightmap, mask, 2); }

void renderInstallHookTables(SceneContext* s)
{
    if (s == nullptr) return;
    const std::pair<int32_t, HookDrawCallback> order[6] = {
        {HOOKS_MATERIAL, bindMaterialTextures},   {HOOKS_TEXTURE_ONLY, bindMaterialTextureOnly},
        {HOOKS_FLAG1, bindMaterialTexturesFlag1}, {HOOKS_FLAG2, bindMaterialTexturesFlag2},
        {HOOKS_FLAG4, bindMaterialTexturesFlag4}, {HOOKS_MATERIAL_ALT, bindMaterialTextures},
    };
    for (const auto& [k, hook] : order)
        if (DrawHookTable* t = s->drawHookTables[k]) {
            devHookTableInit(*t);
            devHookTableSetDraw(*t, hook);
        }
}
