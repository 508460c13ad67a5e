/*
 * Answers 0 for every call without reading the world or the other arguments.
 */
#include "physics/physics_particles.h"
#include "physics/physics_world.h"

int32_t physicsSegmentCollideStaticMesh(PhysicsWorld*, Vec3, Vec3, int32_t, int32_t, int32_t) { return 0; }
