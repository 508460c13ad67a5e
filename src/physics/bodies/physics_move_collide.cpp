/*
 * Moves one added scene object by a displacement and lets it slide along and bounce off nearby
 * geometry in a short-lived physics world. Each call merges the neighbours into one static mesh
 * and tries the whole move at once; if that collides, it goes back and runs fixed passes in which
 * the move vector acts as a force. The final pose is copied to the object, and the world and
 * merged mesh are destroyed. The mover's body outlives the call in a one-entry global cache keyed
 * by scene and object number, so calls must not overlap.
 */
#include "physics/bodies/physics_move_collide.h"

#include <algorithm>
#include <cmath>

#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "mesh/collision/collision_object.h"
#include "mesh/collision/collision_prep.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_motion.h"
#include "physics/bodies/physics_props.h"
#include "physics/collision/physics_static.h"
#include "physics/physics_math.h"
#include "physics/physics_world.h"
#include "scene/lighting/light_assignment.h"
#include "scene/scene_context.h"

MoveCollisionCache moveCollisionCache;

void physicsReleaseMoveCache()
{
    physicsReleasePropBody(moveCollisionCache.body);
    moveCollisionCache = MoveCollisionCache{};
}

// The cache knows a scene by its address, so this has to run before a scene goes away: a new scene
// at the same address would otherwise match the old entry.
void physicsReleaseMoveCacheOf(const SceneContext* scene)
{
    if (moveCollisionCache.scene == scene)
        physicsReleaseMoveCache();
}

namespace {

// Fifty passes of 0.02 make up one simulated second.
constexpr float PASS_TIME = 0.02f;
constexpr int32_t PASSES = 50;

float physicsMoveCollideDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Inclusive on all three axes: neither box lies wholly beyond the other.
bool physicsMoveCollideBoxesOverlap(const float* a, const float* b)
{
    // Bounds are stored as minimum and maximum pairs per axis. Boxes that only touch, such as 0..1
    // and 1..2, count as overlapping.
    for (int axis = 0; axis < 3; ++axis)
        if (a[2 * axis] > b[2 * axis + 1] || b[2 * axis] > a[2 * axis + 1])
            return false;
    return true;
}

// Marks every world and added object (0, or 1 when its box meets the mover's) and merges the marked
// ones in world space; null when nothing is near.
MeshObject* mergeNearby(SceneContext* scene, int32_t n, const MeshObject* o)
{
    const int32_t worlds = std::min(scene->worldCount, SCENE_OBJECTS);
    const int32_t added = std::min(scene->addedCount, SCENE_OBJECTS);
    // Summed in 64 bits and clamped below, so large scenes cannot overflow the builder's 32-bit
    // capacities.
    int64_t vertices = 0, faces = 0;
    auto mark = [&](MeshObject* m) {
        m->gatherMark = physicsMoveCollideBoxesOverlap(m->worldBounds, o->worldBounds) ? 1 : 0;
        if (m->gatherMark != 0) {
            vertices += m->vertexCount;
            faces += m->faceCount;
        }
    };
    for (int32_t i = 0; i < worlds; ++i)
        if (MeshObject* m = scene->worldObjects[i])
            mark(m);
    // The mover is skipped by its number, here and when appending, or it would collide with
    // itself.
    for (int32_t i = 0; i < added; ++i)
        if (MeshObject* m = scene->addedObjects[i]; m != nullptr && i != n)
            mark(m);

    MeshBuilder builder;
    meshBuilderInit(&builder, static_cast<int32_t>(std::min<int64_t>(vertices + 1000, INT32_MAX)),
                    static_cast<int32_t>(std::min<int64_t>(faces + 1000, INT32_MAX)));
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* m = scene->worldObjects[i];
        if (m == nullptr || m->gatherMark == 0)
            continue;
        meshUpdateWorldCoords(m);
        // A world object with meshFlags set is turned around just for the append and turned back
        // afterwards, so the scene's own mesh keeps its orientation. Added objects are appended as
        // they are.
        if (m->meshFlags != 0)
            meshInvertOrientation(m);
        meshBuilderAppendWorld(&builder, m);
        if (m->meshFlags != 0)
            meshInvertOrientation(m);
    }
    for (int32_t i = 0; i < added; ++i) {
        MeshObject* m = scene->addedObjects[i];
        if (m == nullptr || i == n || m->gatherMark == 0)
            continue;
        meshUpdateWorldCoords(m);
        meshBuilderAppendWorld(&builder, m);
    }
    MeshObject* merged = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    meshCalculateNormals(merged, -1);
    meshPrepareCollision(merged);
    return merged;
}

PhysicsWorld* temporaryWorld(MeshObject* merged)
{
    PhysicsWorld* w = physicsCreateWorld();
    physicsClearWorld(w);
    physicsAddStaticMesh(w, merged, 0.5f, 0.1f, 9);
    physicsSetWorldIterations(w, 10);
    physicsSetWorldGravity(w, 9.81f);
    physicsSetWorldApproximation(w, 0);
    physicsInitWorldModeFlags(w);
    physicsDisableWorldTimeScaling(w);
    physicsSetWorldTimeScale(w, 1.0f);
    physicsEnableWorldContactRecording(w);
    physicsSetWorldStaticIterations(w, 1);
    w->sphereTreeDepth = 0;
    physicsResetWorldBodies(w);
    return w;
}

void refresh(PhysicsBody* b)
{
    physicsUpdateBodyTensors(b);
    physicsUpdateBodyCollisionFrame(b);
}

// One pass of the fixed-step integrator.
void integrate(PhysicsWorld* w, PhysicsBody* b, const Vec3& move)
{
    const float h = PASS_TIME;
    // The previous pass may have put the pose back, so the tensors and the collision copy are
    // rebuilt before the torque step reads invInertiaWorld.
    refresh(b);
    b->previousPosition = b->position;
    b->previousVelocity = b->velocity;
    b->previousAngularVelocity = b->angularVelocity;
    b->previousOrientation = b->orientation;
    b->resting = 0;
    b->position += h * b->velocity;
    b->velocity += (h * b->invMass) * b->force;
    b->sweptPosition = b->position;
    Quat spin;
    physicsSpinQuaternion(spin, b->angularVelocity, b->orientation);
    const float half = 0.5f * h;
    b->orientation.w += half * spin.w;
    b->orientation.x += half * spin.x;
    b->orientation.y += half * spin.y;
    b->orientation.z += half * spin.z;
    quatNormalize(b->orientation);
    b->angularAcceleration = transformPoint(b->torque, b->invInertiaWorld);
    b->angularVelocity += h * b->angularAcceleration;
    b->lastVelocity = b->velocity;
    b->lastOrientation = b->orientation;
    b->lastAngularVelocity = b->angularVelocity;
    b->stepDisplacement = b->position - b->previousPosition;
    // The mover is the only body of the temporary world, hence index 0 here and in the collision
    // calls.
    w->bodyStepVelocities[0] = b->velocity;
    b->torque = Vec3{};
    // The contact forces of the previous pass have been used up by now. The force starts again
    // from the bare move, and physicsMoveCollideRespond adds this pass's contacts to it.
    b->force = move;
    b->push = Vec3{};
    b->moving = 0;
}

// The pass's contacts: the displacement loses its part toward each obstacle, each contact's impulse
// (restitution 0.5) acts as a force in the next pass, and the pose is put back along the kept part.
void physicsMoveCollideRespond(PhysicsWorld* w, PhysicsBody* b)
{
    PhysicsContactList& contacts = w->threadContacts[0];
    const int32_t c = contacts.count;
    Vec3 d = b->stepDisplacement;
    for (ListNode<PhysicsContact>* node = contacts.first; node != nullptr; node = node->next) {
        const Vec3 nn = node->value.normal;
        // Only motion into the obstacle is removed: a displacement of (1, -1, 0) against the
        // normal (0, 1, 0) becomes (1, 0, 0), a slide along the floor.
        const float dn = physicsMoveCollideDot(d, nn);
        if (dn < 0.0f)
            d = d - dn * nn;
        const Vec3 r = node->value.point - b->position;
        // Speed of the contact point along the normal, spin included. Zero or more means it is not
        // approaching, so no impulse is due.
        const float vn = physicsMoveCollideDot(b->velocity + cross(b->angularVelocity, r), nn);
        if (vn >= 0.0f)
            continue;
        const Vec3 u = transformDirection(cross(r, nn), b->invInertiaWorld);
        // The effective inverse mass at the contact point: the linear part plus what the body
        // yields by turning.
        const float k = b->invMass * vec3Length(nn) + physicsMoveCollideDot(cross(u, r), nn);
        // The factor is 1 + restitution. An approach speed of -2 with k = 0.5 gives an impulse of
        // 6.
        const float j = -1.5f * vn / k;
        // An impulse without a positive finite denominator would spread infinities.
        if (!(k > 0.0f) || !std::isfinite(j))
            continue;
        // Dividing by the pass time (times 50) turns the impulse into a force, shared among the c
        // contacts: an impulse of 6 with 3 contacts gives 100 from each.
        const Vec3 f = (j * (50.0f / static_cast<float>(c))) * normalized(nn);
        b->force += f;
        b->torque += cross(r, f);
    }
    const float length = vec3Length(b->sweptPosition - b->previousPosition);
    // A step shorter than the tolerance counts as fully kept, which avoids a division by zero.
    const float fraction = length >= tolFine() ? vec3Length(d) / length : 1.0f;
    // Maps the kept fraction 0..1 to 4/7..1, so half kept gives about 0.786. When nothing is kept,
    // the position returns to the start of the pass but the orientation still takes 4/7 of its
    // turn.
    const float s = std::min(fraction, 1.0f) * 0.42857146f + 0.5714286f;
    b->position = b->previousPosition + s * d;
    quatSlerp(b->orientation, b->previousOrientation, b->lastOrientation, s);
    listFreeAllNodes(contacts);
}

} // namespace

void physicsMoveObjectWithCollision(SceneContext* scene, int32_t n, const Vec3& move)
{
    if (n < 0 || n >= SCENE_OBJECTS || scene->addedObjects[n] == nullptr)
        return;
    MeshObject* o = scene->addedObjects[n];
    sceneAssignAllLights(scene);
    // A radius never computed (-1) would give an inverted box that gathers nothing.
    if (o->boundingRadius < 0.0f)
        o->boundingRadius = meshGetRadius(o);
    // A radius of 2 around x = 10 gathers objects whose boxes meet 7..13.
    const float reach = 1.5f * o->boundingRadius;
    const float* p = &o->position.x;
    for (int axis = 0; axis < 3; ++axis) {
        o->worldBounds[2 * axis] = p[axis] - reach;
        o->worldBounds[2 * axis + 1] = p[axis] + reach;
    }
    o->gatherMark = 0;
    MeshObject* merged = mergeNearby(scene, n, o);
    PhysicsWorld* w = temporaryWorld(merged);

    PhysicsBody* b;
    if (moveCollisionCache.scene == scene && moveCollisionCache.object == n && moveCollisionCache.body != nullptr) {
        b = moveCollisionCache.body;
        // The pose is reloaded because the object may have been moved since. Velocity and spin
        // stay as the previous call left them, so motion carries over between successive calls.
        b->position = o->position;
        quatFromEulerDeg(b->orientation, o->rotation.x, o->rotation.y, o->rotation.z);
        physicsAddBodyToWorld(w, b);
    } else {
        // The old body has to be released first, since the assignment below overwrites the cache's
        // pointer to it.
        physicsReleaseMoveCache();
        b = physicsCreateBodyFromMesh(w, o);
    }
    moveCollisionCache = MoveCollisionCache{scene, n, b};

    b->force = move;
    collisionObjectUpdate(w->staticMeshes[0].collision);
    const Vec3 start = b->position;
    // If the whole move is free, this pose is final and no pass runs. The refresh gives the
    // collision test the matrices of the new position.
    b->position = start + move;
    refresh(b);
    if (physicsCollideBodyStatic(w, 0, 0, 0, 0) != 0) {
        // No refresh is needed after going back, as each pass begins with one.
        b->position = start;
        for (int32_t pass = 0; pass < PASSES; ++pass) {
            integrate(w, b, move);
            if (physicsCollideBodyStatic(w, 0, 0, 1, 0) != 0)
                physicsMoveCollideRespond(w, b);
            // Contacts left in the list would be counted and answered again in the next pass.
            listFreeAllNodes(w->threadContacts[0]);
        }
    }

    // The last pass changed the pose after its refresh, and the Euler angles below are read from
    // rotationMatrix.
    physicsUpdateBodyTensors(b);
    o->position = b->position;
    float x, y, z;
    mat4ToEulerRad(b->rotationMatrix, x, y, z);
    // 0.3183099 is 1/pi, so 1.5708 radians become 90 degrees.
    const float toDegrees = 180.0f * 0.3183099f;
    o->rotation = Vec3{x * toDegrees, y * toDegrees, z * toDegrees};

    // The cached body leaves the list before the world is cleared and destroyed, because the next
    // call may use it again. The merged mesh goes last, after the world whose static mesh was made
    // from it.
    physicsRemoveBodyFromWorld(w, b);
    physicsClearWorld(w);
    physicsClearWorldAndParticles(w);
    physicsDestroyWorld(w, 1);
    meshDelete(merged);
}
