/*
 * Maintains a world's body list and plane table as dense arrays, with the used entries at the
 * front. Insertion also tests the new body against those already listed to choose its support, and
 * removal clears the support links that named the departed body. The list holds plain pointers:
 * nothing here frees a body.
 */
#include "physics/bodies/physics_bodies.h"

#include <algorithm>
#include <cmath>

#include "mesh/physics_body.h"
#include "physics/collision/physics_contact.h"
#include "physics/physics_world.h"

int32_t physicsAddBodyToWorld(PhysicsWorld* world, PhysicsBody* body) { return physicsInsertBody(world, body, 0); }

int32_t physicsInsertBody(PhysicsWorld* world, PhysicsBody* body, uint8_t linked)
{
    // Only the first 1024 positions take part in a step, so the list stops there.
    if (body == nullptr || world->bodyCount >= PHYSICS_MAX_STEP_BODIES)
        return 0;
    const int32_t index = world->bodyCount;
    world->bodies[index] = body;
    body->index = index;
    body->linked = linked;
    body->supportBody = nullptr;
    // The body is listed before the pair tests below, which name both bodies by index.
    world->bodyCount = index + 1;

    // The widest touching body that is not linked becomes the support. The comparison is strict,
    // so among radii 2, 5 and 5 the first 5 wins, and a body of radius 0 is never chosen.
    float best = 0.0f;
    for (int32_t i = 0; i < index; ++i) {
        PhysicsBody* other = world->bodies[i];
        if (other->linked)
            continue;
        if (physicsCollideBodyPair(world, index, i, 0, 0) == 1 && other->radius > best) {
            best = other->radius;
            body->supportBody = other;
        }
    }
    // Inserting can only raise the level: a body at y = 3 lifts it to 13 unless it is higher
    // already.
    world->topLevel = std::max(world->topLevel, body->position.y + 10.0f);
    return 1;
}

void physicsRemoveBodyFromWorld(PhysicsWorld* world, PhysicsBody* body)
{
    int32_t at = -1;
    for (int32_t i = 0; i < world->bodyCount; ++i) {
        if (world->bodies[i] == body) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return;
    // If the removed body is the last one, both writes hit the same slot and leave it null.
    world->bodies[at] = world->bodies[world->bodyCount - 1];
    world->bodies[world->bodyCount - 1] = nullptr;
    --world->bodyCount;
    for (int32_t i = 0; i < world->bodyCount; ++i) {
        if (world->bodies[i]->supportBody == body)
            world->bodies[i]->supportBody = nullptr;
    }
}

uint8_t physicsWorldHasBody(const PhysicsWorld* world, const PhysicsBody* body)
{
    for (int32_t i = 0; i < world->bodyCount; ++i) {
        if (world->bodies[i] == body)
            return 1;
    }
    return 0;
}

int32_t physicsAddPlane(PhysicsWorld* world, float a, float b, float c, float d, float response, float friction)
{
    if (world->planeCount >= PHYSICS_MAX_PLANES)
        return -1;
    // Checked before the first write, so a refused plane leaves the table as it was.
    for (float v : {a, b, c, d, response, friction}) {
        if (!std::isfinite(v))
            return -1;
    }
    const int32_t p = world->planeCount;
    world->planes[p] = Plane{a, b, c, d};
    planeNormalize(world->planes[p]);
    world->planeResponse[p] = response;
    world->planeFriction[p] = friction;
    world->planeCount = p + 1;
    return p;
}

int32_t physicsAddWaterPlane(PhysicsWorld* world, float a, float b, float c, float d, float visco, float friction)
{
    return physicsAddPlane(world, a, b, c, d, -visco, friction);
}
