#pragma once

// Baked particle systems: the live particles sorted by texture into one buffer of camera-facing quads
// in texture groups, drawn with the shared particle effect; and the two builders of whole baked
// systems, clouds over a density image and grass or fur over the faces of a world object. Callers
// wait for the system's steps first.

#include <cstdint>

struct PetalsSystem;
struct SceneContext;

// Bakes the live particles (nothing below one particle), reordering them by texture; an earlier
// baked buffer of the system is released first.
void petalsGenerateCore(PetalsSystem* system);
// The shared particle effect, its samplers cleared and sampler 1 named "tex", as the system's.
void petalsUseStaticEffect(PetalsSystem* system);
// The baked buffer released: the system draws dynamically again.
void petalsReleaseStatic(PetalsSystem* system);

// The number of draws after which a cloud placement stops with what it placed.
inline constexpr int64_t PETALS_CLOUD_DRAWS = 16777216;
// 4096 clouds from the density image's bright bytes, baked. Null (nothing made) for an image that
// does not load, holds fewer than 65,536 bytes or none above 230.
PetalsSystem* petalsBuildClouds(const char* fileName, int32_t texture, float dim, float high);
// Grass or fur impostors over the faces of world object n with texture nt, baked. Null for a world
// object that does not exist or a capacity past the largest system.
PetalsSystem* petalsBuildFurOrGrass(SceneContext* scene, int32_t n, int32_t nt, int32_t grassTexture);
