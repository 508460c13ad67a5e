#pragma once

// The constraint chains of an environment as the link and deformable built-ins change them. A freed
// chain head is never left behind: every added object whose chain pointer named it, and the link
// merge, take the chain's new head or null.

#include <cstdint>

struct PhysicsBody;
struct PhysicsConstraint;
struct PhysicsWorld;
struct SceneContext;
struct Vec3;

// The position of head in the world's chain table; -1 when it heads none of its chains.
int32_t simChainIndexOf(const PhysicsWorld* world, const PhysicsConstraint* head);
// Every added object of the scene, and the merge, whose chain pointer names old takes now.
void simMoveChainHead(SceneContext* scene, const PhysicsConstraint* old, PhysicsConstraint* now);
// Chain j leaves the table with every record it holds; the later chains move down.
void simRemoveChain(SceneContext* scene, PhysicsWorld* world, int32_t j);
// Frees the head of chain j. True when its successor became the head; false when the chain left the
// table (the later chains moved down).
bool simFreeChainHead(SceneContext* scene, PhysicsWorld* world, int32_t j);
// Frees `link`, which follows `before` in its chain; the records after it become a chain of their
// own at the end of the table (freed with it when the table is full).
void simCutChainAt(PhysicsWorld* world, PhysicsConstraint* before, PhysicsConstraint* link);
// Both ends of the joint range of every deformable of environment env that starts after chain j
// are lowered by one.
void simLowerJointRanges(SceneContext* scene, int32_t env, int32_t j);

// A push of force acting at point: off the body's centre it also turns the body.
void simApplyForceAt(PhysicsBody* body, const Vec3& force, const Vec3& point);
