#pragma once

// The emitters: each puts one particle of its kind into a system, appending while there is room and
// otherwise recycling a live record by the kind's policy (or adding nothing). Fields an emitter does
// not name keep what the reused record held. Callers wait for the system's steps first.

#include "foundation/maths/vec.h"

#include <cstdint>

struct PetalsSystem;
struct TextureSlot;

void petalsEmitParticule(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour, int32_t texture);
void petalsEmitParticuleBlend(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour,
                              int32_t texture);
void petalsEmitParticuleRandom(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour,
                               float jitter, int32_t texture);
void petalsEmitFire(PetalsSystem* system, const Vec3& position, const Vec3& colour, int32_t texture);
void petalsEmitFireLapse(PetalsSystem* system, const Vec3& position, const Vec3& colour, float dt, int32_t texture);
void petalsEmitFireChaos(PetalsSystem* system, const Vec3& position, const Vec3& colour, float dt, int32_t texture);
void petalsEmitFireBlend(PetalsSystem* system, const Vec3& position, const Vec3& colour, float dt, int32_t texture);
void petalsEmitFixed(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture);
void petalsEmitFixedBlend(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture);
void petalsEmitGroove(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture);
void petalsEmitGrooveLapse(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture);
void petalsEmitGrooveRand(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture);
// pulseMode 0 for the gentle pulse, 1 for the strong one.
void petalsEmitGrooveGravity(PetalsSystem* system, const Vec3& position, const Vec3& velocity, const Vec3& colour,
                             float size, int32_t pulseMode, int32_t texture);
void petalsEmitCloud(PetalsSystem* system, const Vec3& position, const Vec3& colour, float size, int32_t texture);
void petalsEmitImpostor(PetalsSystem* system, const Vec3& position, const Vec3& colour, int32_t texture);

// Fixed (groove false) or Groove particles from the pixels of a texture slot: per pixel, rows then
// columns, alpha x density accumulates and each whole unit emits one particle around the pixel's
// place on a grid of pitch R. Nothing for a slot without pixels.
void petalsEmitFromTexture(PetalsSystem* system, const TextureSlot& slot, float r, float r2, float density, float high,
                           int32_t texture, bool groove);
