#pragma once

// The three per-body passes of a sub-step: waking resting bodies that are touched, contact impulses
// turned into forces (with reports, thermal and water forces), and settling on supports and planes.
// Each changes only its own body (the wake pass also sets other bodies' touchedStatic to 1) and reads
// other bodies' motion from the sub-step's snapshot. `thread` selects the contact and report lists.

#include <cstdint>

struct PhysicsWorld;

void physicsWakeBodyPass(PhysicsWorld* world, int32_t bodyIndex, int32_t thread);
void physicsCollideBodyPass(PhysicsWorld* world, int32_t bodyIndex, int32_t thread);
void physicsSettleBodyPass(PhysicsWorld* world, int32_t bodyIndex, int32_t thread);
