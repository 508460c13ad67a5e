#pragma once

// The one record of the last collision hit, shared by every caller in the process (the collision,
// contact, placement and height queries write it; the result readers hand it to scripts), the probe
// settings beside it, and the line-and-sphere test of the pick built-ins.

#include "foundation/maths/vec.h"

#include <cstdint>

struct CollisionResults {
    int32_t face = -1;    // hit face of the tested mesh
    int32_t added = -1;   // added object hit (-1 when the hit is no added object; -666 the voxel object)
    int32_t world = -1;   // world object hit (-1 when the hit is no world object)
    Vec3 point{};         // hit point, world space
    Vec3 normal{};        // hit normal
    Vec3 result{};        // the vector resultI hands out; reflexion and some probes write it
    float distance = 0.0f;  // the hit's distance as its query measured it
};
extern CollisionResults collisionResults;

// The probe segment runs testUp behind the point and testDown ahead of it; collideMargin widens the
// face proximity test. The script constants TEST_UP and TEST_DOWN are testUp and testDown, so a script
// reads and assigns them in place; run start puts those two back to 1.0 and 100.0 (the margin keeps
// its value across runs).
struct CollisionSettings {
    float testUp = 1.0f;
    float testDown = 100.0f;
    float collideMargin = 3.0f;
};
extern CollisionSettings collisionSettings;

// The mean point of the last successful per-object contact query; (0, 0, 0) at load.
extern Vec3 lastContactPoint;

// Moves the constant rows TEST_UP and TEST_DOWN onto testUp and testDown (static set-up, before any
// compile). False when a row could not be bound.
bool collisionSettingsBindCells();
// TEST_UP and TEST_DOWN back to their run-start values.
void collisionSettingsRunStartReset();

// Whether the infinite line through a and b meets or touches the sphere: the discriminant
// (2 D.(A - C))^2 - 4 (D.D)((A - C).(A - C) - r^2) >= 0 with D = b - a. Two equal points make D zero and
// the discriminant 0, so they meet every sphere.
bool testLineHitsSphere(const Vec3& a, const Vec3& b, float cx, float cy, float cz, float radius);
