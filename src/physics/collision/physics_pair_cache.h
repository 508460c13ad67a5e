#pragma once

// Box pairs tested once a sub-step. A pair of bodies whose trees are single boxes gives, tested from
// either body, the same contacts (two groups swapped, normals negated): the pair's lower-numbered body
// tests it before the collision passes and keeps the contacts, and both bodies' passes take them from
// there. Only with the sweep's candidate lists; every other pair is tested as before.

#include <cstdint>

struct PhysicsBody;
struct PhysicsWorld;

// Whether the pair's test is one box against one box.
bool physicsPairCacheable(const PhysicsBody* a, const PhysicsBody* b);
// Poses the box of every single-box body for the pair tests (with the collision passes' envelope of
// 0) and notes which bodies' passes test pairs, before the jobs below.
void physicsPosePairBoxes(PhysicsWorld* world, int32_t count);
// The same in two parts: the stores sized for `count` bodies (once), then body i (any order).
void physicsSizePairPoses(PhysicsWorld* world, int32_t count);
void physicsPosePairBox(PhysicsWorld* world, int32_t i);
// The job before the collision passes: body bi tests and keeps its pairs with higher-numbered bodies
// that either body's pass will test.
void physicsKeepBodyPairs(PhysicsWorld* world, int32_t bi, int32_t thread);
// For bi's candidate entry e (naming i): -1 when the pair was not kept, else 1 or 0 as its test.
int32_t physicsKeptPairFound(const PhysicsWorld* world, int32_t bi, int32_t e, int32_t i);
// Appends the kept contacts of that entry to the thread's list as bi's own test would.
void physicsAppendKeptPairContacts(PhysicsWorld* world, int32_t bi, int32_t e, int32_t i, int32_t thread);
