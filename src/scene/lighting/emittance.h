#pragma once

// Emittance: the light of emitter objects (world objects of kind 55) baked into a lit copy of every
// other world object, the slots' emittance textures (colour shaded by the sun through the bump), and
// the light box of a plant.

#include <cstdint>

struct SceneContext;

inline constexpr int32_t EMITTER_KIND = 55;
inline constexpr int32_t EMITTANCE_TEXTURE_BASE = 2944;

// Sets the coarse or the fine geometry tolerances (and finePrecision to match).
void sceneSetGeometryPrecision(SceneContext* scene, int32_t fine);

void sceneBuildEmittance(SceneContext* scene);
// Device texture slot + 2944 from colour slot `slot` and the bump heights (w x h bytes). Nothing in a
// scene without plants or with emittance off; a slot without pixels or heights is skipped.
void sceneBuildSlotEmittance(SceneContext* scene, int32_t slot, const uint8_t* heights, int32_t width, int32_t height);
void scenePlantLightBox(SceneContext* scene, int32_t plant);
