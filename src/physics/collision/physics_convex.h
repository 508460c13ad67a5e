#pragma once

// Two convex mesh bodies triangle by triangle, through their collision copies (set with
// physicsSetConvexMesh). Candidate faces and lattice cells are marked per worker thread, so workers
// may share a body. Contacts have depth 0, name the pair's second body and point toward the first.

#include <cstdint>

struct PhysicsWorld;

int32_t physicsCollideConvexConvex(PhysicsWorld* world, int32_t first, int32_t second, int32_t mode, int32_t thread);
// Owned edges of the first body's face crossing the second body's face inside it; contacts take the
// second face's normal.
int32_t physicsConvexEdgeContacts(PhysicsWorld* world, int32_t first, int32_t firstFace, int32_t second,
                                  int32_t secondFace, int32_t mode, int32_t thread);
// Owned edges of the second body's face crossing the first body's face; contacts take the first
// face's normal negated.
int32_t physicsConvexEdgeContactsReverse(PhysicsWorld* world, int32_t first, int32_t firstFace, int32_t second,
                                         int32_t secondFace, int32_t mode, int32_t thread);
