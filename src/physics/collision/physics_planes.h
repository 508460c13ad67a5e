#pragma once

// A body against one plane of its world. Planes are one-sided: the positive side is free space.
// Mode 1 appends contacts (normal = the plane's, depth > 0 = penetration) to the worker's list; any
// other mode only tests. A body or plane index out of range gives 0.

#include <cstdint>

struct ObbTreeNode;
struct PhysicsWorld;

int32_t physicsCollideBodyPlanes(PhysicsWorld* world, int32_t bodyIndex, int32_t p, int32_t mode, int32_t worker);
int32_t physicsCollideObbTreePlane(PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node, int32_t p,
                                   int32_t mode, int32_t worker);
// One node's eight corners (no envelope on the box): a corner counts below mode 1's envelope, or
// below the plane in a test.
int32_t physicsCollideObbPlane(PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node, int32_t p,
                               int32_t mode, int32_t worker);
