#pragma once

// Moving an added object by a vector unless it runs into the scene; when it would, a short rigid-body
// simulation in a temporary world of the geometry around it lets it slide. The object's body stays
// cached between calls while the same object is moved.

#include <cstdint>

#include "foundation/maths/vec.h"

struct PhysicsBody;
struct SceneContext;

// The body of the last moved object, owned here.
struct MoveCollisionCache {
    SceneContext* scene = nullptr;
    int32_t object = -1;
    PhysicsBody* body = nullptr;
};
extern MoveCollisionCache moveCollisionCache;

// A number outside the table or naming no object changes nothing.
void physicsMoveObjectWithCollision(SceneContext* scene, int32_t n, const Vec3& move);
// Releases the cached body (run start, teardown).
void physicsReleaseMoveCache();
// The same when the cached body belongs to an object of this scene.
void physicsReleaseMoveCacheOf(const SceneContext* scene);
