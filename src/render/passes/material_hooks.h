#pragma once

// The material hooks of the scene's draw hook tables: per face group they bind the group's colour
// texture (material + hookTextureBase of the device's current store) to the effect's sampler slot 1
// and its bump texture (material + 448) to slot 5, and the light variants draw only the groups whose
// light mask holds their light's bit. Also the two light-map index hooks of the device's slot-0 draw
// callback, and the install of the six tables.

#include <cstdint>

struct EffectBuffer;
struct SceneContext;

// Added to a material number to find its colour texture; set by each whole-scene render.
extern int32_t hookTextureBase;

bool bindMaterialTextures(EffectBuffer* buffer, int32_t material, int32_t second, int32_t mask);
bool bindMaterialTexturesFlag1(EffectBuffer* buffer, int32_t material, int32_t second, int32_t mask);
bool bindMaterialTexturesFlag2(EffectBuffer* buffer, int32_t material, int32_t second, int32_t mask);
bool bindMaterialTexturesFlag4(EffectBuffer* buffer, int32_t material, int32_t second, int32_t mask);
bool bindMaterialTextureOnly(EffectBuffer* buffer, int32_t material, int32_t second, int32_t mask);
// The light-map number the draw binds for a group of light mask `mask` in the first or second light's
// pass: 0 without a light map or when the mask is that light's alone, unchanged when the mask lacks
// its bit, else shifted by the index table.
int32_t lightMapIndexFlag1(int32_t material, int32_t second, int32_t lightmap, int32_t vectors, int32_t mask);
int32_t lightMapIndexFlag2(int32_t material, int32_t second, int32_t lightmap, int32_t vectors, int32_t mask);

// The scene's tables 1-6 (light 1, 2, 3, material, texture only, material for ambient-only draws)
// reset and given their hooks; table 0 has none.
inline constexpr int32_t HOOKS_FLAG1 = 1, HOOKS_FLAG2 = 2, HOOKS_FLAG4 = 3, HOOKS_MATERIAL = 4,
                         HOOKS_TEXTURE_ONLY = 5, HOOKS_MATERIAL_ALT = 6;
void renderInstallHookTables(SceneContext* scene);
