#pragma once

// Constraint description texts: the link, pivot, ball and spring lines of an added object's property
// text (or a script's string) turned into constraint records of one environment, and the link-joint
// merge that gathers the records of several texts into one chain.
//
// The text is outside input: every object number, vertex index and environment is checked against its
// table, and a line that names something that does not exist is skipped whole.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct KeyframeStore;
struct PhysicsConstraint;
struct SceneContext;

enum PhysicsLinkMode : int32_t {
    PHYSICS_LINK_MODE_LINK = 0,
    PHYSICS_LINK_MODE_BALL = 1,
    PHYSICS_LINK_MODE_SPRING = 2,
};

// Reads text for added object `added` of environment env and makes its constraints. Returns the
// environment's chain count on entry; -1 having read nothing when env has no world or a running
// threaded step of it did not end within its bound. A negative or unknown own object reads nothing.
int32_t physicsParseLinkDescription(SceneContext* scene, int32_t env, int32_t added, const char* text,
                                    float friction, int32_t mode, float springK);

// point relative to the start position of added object `added` in `store`, turned back by rotation.
Vec3 physicsLinkAnchorToLocal(const KeyframeStore& store, int32_t added, const Vec3& point, const Mat4& rotation);

// Opens a merge: every constraint made until it closes joins one chain, registered in the
// environment of the first of them. Returns 0.
int32_t physicsStartLinksMerge();
// The merge's chain head was freed: it takes `now` (null when the chain is gone).
void physicsLinksMergeHeadMoved(const PhysicsConstraint* old, PhysicsConstraint* now);
// Closes the merge; the records of its chain are marked pooled, and free of integration when relax
// is not 0 (the deformables' relax setting). The chain stays in its environment. Returns 0.
int32_t physicsEndLinksMerge(SceneContext* scene, int32_t relax);
