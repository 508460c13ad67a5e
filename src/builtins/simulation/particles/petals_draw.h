#pragma once

// Drawing particle systems: baked systems in one effect draw of their quads, the others as one
// screen-space quad per particle with its own depth, queued in the device's quad batches. The draw
// waits while a step of the system is in flight.

#include "foundation/maths/vec.h"

#include <cstdint>

struct PetalsSystem;

// Draws the system on a target of width x height pixels seen from eye; particles farther than far
// from the eye on x or z are skipped. Leaves the world matrix at identity and no quad effect.
void petalsRenderSystem(PetalsSystem* system, float width, float height, const Vec3& eye, float far);
// Draws the system of slot n of the current bank alone (petalsDraw), with the current scene's eye
// and particle draw distance; the states are set and the batches flushed also for an empty slot.
void petalsDrawSystem(int32_t n);

// The whole-scene renders' view of slot k: -1 when it is not drawn (toggled off, empty or
// inactive), else 0 for the alpha-blended pass and 1 for the additive one; and its draw.
int32_t petalsRenderPass(int32_t k);
void petalsRenderSlot(int32_t k, float width, float height, const Vec3& eye, float far);

// Start-up: the current bank's slots emptied, every draw flag 1, the shared effects made.
void particleReset();
