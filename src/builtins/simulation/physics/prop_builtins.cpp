// Props: added objects with a rigid body of their own in an environment's world. Every handler first
// resolves the prop (an added object below the count that has a body), then waits (bounded) for its
// environment's threaded step; an unresolved prop or a timed-out wait gets the absent answer (0,
// -1.0 or 0.0, output vectors untouched).

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/effects/script_effects.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "builtins/simulation/physics/sim_links.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/physics_body.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_motion.h"
#include "physics/bodies/physics_prop_queries.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "scene/objects/clone_slots.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "scene/scene_hooks.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// 0.31830987 is 1/pi, so the product is about 57.2958 and turns radians into degrees; eulerDegrees
// multiplies by it because mat4ToEulerRad yields radians.
constexpr float DEGREES = 180.0f * 0.31830987f;
// Multiplied by a body's mass this gives a force the size of its weight: a mass of 2 gives 19.62.
// The wake-up and push handlers scale their forces by it.
constexpr float GRAVITY = 9.81f;
// The report kind in which bodyIndex and otherIndex both name bodies of the world's list. The
// tests below treat any other kind as contact with something that is not a listed body.
constexpr uint8_t PROP_REPORT_BODY = 1;

// Read again on each call, so a handler acts on whichever scene is current when the script calls
// it; object, clone and impostor numbers are meaningful only within that scene.
SceneContext* propScene() { return currentScene; }

// The count is capped at SCENE_OBJECTS, so a number that passes can index the per-object tables
// even if addedCount is larger. A count of 0 makes every number invalid.
bool validAdded(SceneContext* s, int32_t n) { return n >= 0 && n < std::min(s->addedCount, SCENE_OBJECTS); }

// The body once no threaded step of an environment listing it runs; null when it is null or the
// wait timed out.
PhysicsBody* quietBody(PhysicsBody* body) {
    // Letting null through here lets cloneBody and impostorBody pass on an entry without a body
    // and test only the one result.
    if (body == nullptr) return nullptr;
    SceneContext* s = propScene();
    // The first environment found listing the body decides the answer. A body listed in none has
    // no step to wait for and comes back at once.
    for (int32_t env = 0; env < SIM_ENVIRONMENTS; ++env) {
        const PhysicsWorld* w = s->physicsWorlds[env];
        if (w != nullptr && physicsWorldHasBody(w, body)) return simQuietEnvironment(env) != nullptr ? body : nullptr;
    }
    return body;
}

// Prop n's body once its environment is quiet; null when n names no prop or the wait timed out.
PhysicsBody* propBody(int32_t n) {
    // Unlike quietBody this does not search the worlds: it relies on the environment number that
    // addProp stored for the object.
    SceneContext* s = propScene();
    if (!validAdded(s, n) || s->propBodies[n] == nullptr) return nullptr;
    const int32_t env = s->addedPhysicsEnv[n];
    // Both tests are needed. An environment that does not resolve has no step to wait for, so the
    // body is still returned; only a resolved one that fails to become quiet turns the answer into
    // null.
    if (simEnvironment(env) != nullptr && simQuietEnvironment(env) == nullptr) return nullptr;
    return s->propBodies[n];
}

// The body of clone slot n (0 .. 16383) once the environment listing it is quiet.
PhysicsBody* cloneBody(int32_t n) {
    SceneContext* s = propScene();
    if (n < 0 || n >= SCENE_CLONE_SLOTS) return nullptr;
    return quietBody(s->cloneSlots[n].body);
}

// The body of impostor record n (0 .. 8191) once the environment listing it is quiet.
PhysicsBody* impostorBody(int32_t n) {
    SceneContext* s = propScene();
    // The entry itself may be null, so it is tested before its body is read. A record whose body
    // was taken out by delPropImpostor passes this line and then yields null from quietBody.
    if (n < 0 || n >= SCENE_OBJECTS || s->propImpostors[n] == nullptr) return nullptr;
    return quietBody(s->propImpostors[n]->body);
}

using Resolver = PhysicsBody* (*)(int32_t);

// Relaxed order is enough because only the number itself is wanted; no other data is published
// through this load.
int32_t countdown() { return physicsStaticIterations.load(std::memory_order_relaxed); }

Vec3 propScaled(const Vec3& v, float k) { return {v.x * k, v.y * k, v.z * k}; }
Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// A vector argument without data reads as (0, 0, 0), so a setter given one stores zeros instead of
// skipping the write. Otherwise three floats must be present.
Vec3 propVectorArg(const ScriptVariable& v) {
    return v.floatData != nullptr ? Vec3{v.floatData[0], v.floatData[1], v.floatData[2]} : Vec3{};
}
// A script vector without data is skipped silently, so the query handlers can pass their output
// arguments straight in.
void propWriteVector(ScriptVariable& v, const Vec3& value) {
    if (v.floatData == nullptr) return;
    v.floatData[0] = value.x;
    v.floatData[1] = value.y;
    v.floatData[2] = value.z;
}

// The point is in the same space as b->position: callers pass the position itself or the position
// plus an offset.
void applyForce(PhysicsBody* b, const Vec3& force, const Vec3& point) { simApplyForceAt(b, force, point); }

// Pushes the body up with a force the size of its weight, then clears both velocities so that no
// earlier motion survives, and ends its rest. staticCountdown is left to the caller, because
// propDynamicWait stores a different value from the others.
void makeDynamic(PhysicsBody* b) {
    applyForce(b, {0.0f, b->mass * GRAVITY, 0.0f}, b->position);
    b->velocity = {};
    b->angularVelocity = {};
    b->resting = 0;
}

// The Euler angles in degrees of a rotation matrix.
Vec3 eulerDegrees(const Mat4& m) {
    Vec3 r;
    mat4ToEulerRad(m, r.x, r.y, r.z);
    return propScaled(r, DEGREES);
}

// Script matrices are the transpose of ours: the translation lands in 3, 7 and 11.
void writeTransposed(ScriptVariable& v, const Mat4& m) {
    // The destination must hold 16 floats. As an example of the index swap, i = 0 and j = 3 copies
    // m.m[12], the x translation, into float 3.
    if (v.floatData == nullptr) return;
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j) v.floatData[4 * i + j] = m.m[4 * j + i];
}

// ---- creation and removal

int32_t YUB_MSABI addProp(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t env = a[0].intValue, n = a[1].intValue;
    if (!validAdded(s, n)) return 0;
    // The environment number is stored only when a body was created, since propBody later uses it
    // to choose which step to wait for. The script gets 0 either way.
    if (physicsCreatePropBody(s, env, n)) s->addedPhysicsEnv[n] = env;
    return 0;
}

// Takes the prop's body out of the world and hands its last pose to the added object, which stays
// in the scene.
int32_t YUB_MSABI delProp(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t env = a[0].intValue, n = a[1].intValue;
    if (!validAdded(s, n)) return 0;
    PhysicsWorld* world = simQuietEnvironment(env);
    PhysicsBody* body = s->propBodies[n];
    // The body must be listed in the environment the script named. With another environment's
    // number nothing is changed and the prop goes on as before.
    if (world == nullptr || body == nullptr || !physicsWorldHasBody(world, body)) return 0;
    Mat4 m;
    // The pose is taken before the removal; after that call the body is not read again and only
    // the matrix is used.
    physicsComposeBodyMatrix(body, m);
    physicsRemoveBodyFromWorld(world, body);
    // Only an object with a nonzero transformMode takes over the pose. Going back to mode 0 comes
    // together with writing position and rotation, so the object stands where the body was last.
    // An object already in mode 0 keeps its own values.
    if (MeshObject* object = s->addedObjects[n]; object != nullptr && object->transformMode != 0) {
        object->position = {m.m[12], m.m[13], m.m[14]};
        object->rotation = eulerDegrees(m);
        object->transformMode = 0;
    }
    return 0;
}

// ---- switches

template <Resolver Body>
int32_t YUB_MSABI propDynamic(ScriptVariable* a, int32_t*, const char*) {
    // Body is fixed at compile time, so one handler serves props, clones and impostors; the
    // resolver decides which table the script's number indexes and returns null if there is
    // nothing to act on.
    if (PhysicsBody* b = Body(a[0].intValue)) {
        makeDynamic(b);
        b->staticCountdown = countdown();
    }
    return 0;
}

// Differs from propDynamic only in leaving out the upward force of makeDynamic: the body starts
// from zero velocity with nothing applied to it here.
template <Resolver Body>
int32_t YUB_MSABI propDynamicNoGravity(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        b->resting = 0;
        b->staticCountdown = countdown();
        b->velocity = {};
        b->angularVelocity = {};
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI propDynamicWait(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        makeDynamic(b);
        // The script's own number takes the place of the shared physicsStaticIterations value that
        // the other wake-up handlers store.
        b->staticCountdown = a[1].intValue;
    }
    return 0;
}

// Pushes along d from the opposite side of the body. With d = (0, 0, 2), mass 3 and radius 0.5 the
// force is (0, 0, 58.86) and acts at the position plus (0, 0, -0.5). Force and offset lie on one
// line, so the push has no lever arm about b->position. Existing velocities are kept.
template <Resolver Body>
int32_t YUB_MSABI propDynamicPush(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        const Vec3 d{a[1].floatValue, a[2].floatValue, a[3].floatValue};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Without the length test a zero vector would divide by zero and send NaN into the contact
        // point.
        const Vec3 unit = length > 0.0f ? propScaled(d, 1.0f / length) : Vec3{};  // a zero push stays zero
        applyForce(b, propScaled(d, b->mass * GRAVITY), plus(b->position, propScaled(unit, -b->radius)));
        b->resting = 0;
        b->staticCountdown = countdown();
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI propSetForce(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        b->resting = 0;
        // Scaling by mass makes the script's numbers act like an acceleration: (0, 5, 0) on a mass
        // of 2 becomes a force of 10, so light and heavy bodies respond alike.
        applyForce(b, propScaled({a[1].floatValue, a[2].floatValue, a[3].floatValue}, b->mass), b->position);
        b->staticCountdown = countdown();
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI setPropForce(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        b->resting = 0;
        // The arguments come as point, then force. The point is an offset added to the body's
        // position without being turned by its orientation, so it follows the world's axes. An
        // offset off the line of the force gives it a lever arm.
        applyForce(b, propScaled(propVectorArg(a[2]), b->mass), plus(b->position, propVectorArg(a[1])));
        b->staticCountdown = countdown();
    }
    return 0;
}

// Puts the body to rest by hand. Both velocities are cleared so that old motion does not return
// when resting is later set to 0; staticCountdown keeps its value.
template <Resolver Body>
int32_t YUB_MSABI propStatique(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        b->resting = 1;
        b->velocity = {};
        b->angularVelocity = {};
    }
    return 0;
}

// The world's report list, walked from its head.
template <class F>
void eachReport(PhysicsWorld* world, F&& f) {
    // node->next is read after f returns, so a callback must not remove or free the node it is
    // given.
    for (ListNode<PhysicsContactReport>* node = world->contactReports.first; node != nullptr; node = node->next)
        f(node->value);
}

// Works in two passes: the reports first mark the bodies that touch n, then the marked ones are
// woken. A body named in many reports is therefore woken once, and no body changes while the list
// is being walked. The answer is 1 on every path, including when there is no world or no report.
int32_t YUB_MSABI propDynamicCollidingObjs(ScriptVariable* a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    if (world == nullptr || world->contactReports.first == nullptr) return 1;
    // One mark for each listed body. The count is clamped, so a negative one gives an empty
    // vector, and the flag helper ignores indices outside it.
    std::vector<uint8_t> flagged(size_t(std::clamp(world->bodyCount, 0, PHYSICS_MAX_LISTED_BODIES)), 0);
    auto flag = [&](int32_t i) {
        if (i >= 0 && i < int32_t(flagged.size())) flagged[size_t(i)] = 1;
    };
    eachReport(world, [&](const PhysicsContactReport& r) {
        if (r.reportKind == PROP_REPORT_BODY && (r.bodyIndex == n || r.otherIndex == n)) {
            flag(r.bodyIndex);
            flag(r.otherIndex);
        }
    });
    for (int32_t i = 0; i < int32_t(flagged.size()); ++i) {
        // n is marked too, since each matching report names it, but it must not be woken by its
        // own contacts.
        if (i == n || flagged[size_t(i)] == 0) continue;
        if (PhysicsBody* b = propBody(i)) {
            makeDynamic(b);
            b->staticCountdown = countdown();
        }
    }
    return 1;
}

// ---- properties

template <Resolver Body>
int32_t YUB_MSABI propSetMass(ScriptVariable* a, int32_t*, const char*) {
    // The mass is stored before the inertia is computed, so the inertia belongs to the new mass.
    // The response also goes back to propSettings.response, which overwrites an earlier
    // propSetRestitution; a script that wants both has to set the mass first.
    if (PhysicsBody* b = Body(a[0].intValue)) {
        physicsSetBodyMass(b, a[1].floatValue * propSettings.massScale);
        physicsSetBodyResponse(b, propSettings.response);
        physicsResetBodyMotion(b);
        physicsComputeBodyInertia(b);
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI propSetRestitution(ScriptVariable* a, int32_t*, const char*) {
    // Leaves the mass alone but, like propSetMass, resets the body's motion and computes its
    // inertia again, so calling it on a moving body affects more than its bounce.
    if (PhysicsBody* b = Body(a[0].intValue)) {
        physicsSetBodyResponse(b, a[1].floatValue);
        physicsResetBodyMotion(b);
        physicsComputeBodyInertia(b);
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI propFluid(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        // Turns thermal on together with its two values. No handler here sets thermal back to 0,
        // so a later call can only change the viscosity and temperature.
        b->thermal = 1;
        b->viscosity = a[1].floatValue;
        b->temperature = a[2].floatValue;
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI propColliding(ScriptVariable* a, int32_t*, const char*) {
    // The stored flag is the reverse of the argument, and only exactly 1 enables collisions: 1
    // stores 0, while 0 and 2 both store 1.
    if (PhysicsBody* b = Body(a[0].intValue)) b->bodyCollisionOff = int16_t(a[1].intValue != 1);
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI setPropPosition(ScriptVariable* a, int32_t*, const char*) {
    // Only the position changes: velocity, resting and staticCountdown stay, so a resting body is
    // still marked as resting at its new place.
    if (PhysicsBody* b = Body(a[0].intValue)) b->position = propVectorArg(a[1]);
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI setPropVelocity(ScriptVariable* a, int32_t*, const char*) {
    // Does not clear resting, unlike setAwake, which the clone and impostor setters use; a resting
    // prop keeps its flag along with the new velocity.
    if (PhysicsBody* b = Body(a[0].intValue)) b->velocity = propVectorArg(a[1]);
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI setPropAngularVelocity(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) b->angularVelocity = propVectorArg(a[1]);
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI setPropOrientation(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        const Vec3 e = propVectorArg(a[1]);
        // Starting from identity makes the result depend on the given angles alone and not on the
        // orientation the body had before.
        quatIdentity(b->orientation);
        quatFromEulerDeg(b->orientation, e.x, e.y, e.z);
    }
    return 0;
}

// ---- queries

template <Resolver Body>
int32_t YUB_MSABI propGet(ScriptVariable* a, int32_t*, const char*) {
    // The position comes from the full matrix and the angles from the rotation matrix. The result
    // is 1 for a resting body and 0 for a moving one; 0 is also the answer when nothing resolves,
    // in which case neither vector is written.
    PhysicsBody* b = Body(a[0].intValue);
    if (b == nullptr) return 0;
    Mat4 m, r;
    physicsComposeBodyMatrix(b, m);
    physicsComposeBodyRotation(b, r);
    propWriteVector(a[1], {m.m[12], m.m[13], m.m[14]});
    propWriteVector(a[2], eulerDegrees(r));
    return b->resting != 0 ? 1 : 0;
}

template <Resolver Body>
float YUB_MSABI propGetMass(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = Body(a[0].intValue);
    // Reads the stored mass as it is; the massScale that propSetMass multiplied in is not divided
    // out.
    return b != nullptr ? b->mass : 0.0f;
}

// The member pointer is a template argument, so one body of code serves position, velocity,
// angular velocity and force, and the table rows choose the field.
template <Resolver Body, Vec3 PhysicsBody::*Field>
int32_t YUB_MSABI getPropVector(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) propWriteVector(a[1], b->*Field);
    return 0;
}

template <Resolver Body>
float YUB_MSABI getPropVitesseNorm(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = Body(a[0].intValue);
    // A length cannot be negative, so -1.0 tells a missing body from one standing still. A
    // velocity of (0, 3, 4) gives 5.0.
    if (b == nullptr) return -1.0f;
    const Vec3& v = b->velocity;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

template <Resolver Body>
int32_t YUB_MSABI getPropMatrix(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        Mat4 m;
        writeTransposed(a[1], physicsComposeBodyMatrix(b, m));
    }
    return 0;
}

// Like getPropMatrix but built from the rotation alone, for scripts that want the orientation
// without the body's place.
template <Resolver Body>
int32_t YUB_MSABI getPropMatrixOrientation(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        Mat4 m;
        writeTransposed(a[1], physicsComposeBodyRotation(b, m));
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI getPropOrientation(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        Mat4 m;
        propWriteVector(a[1], eulerDegrees(physicsComposeBodyRotation(b, m)));
    }
    return 0;
}

template <Resolver Body>
int32_t YUB_MSABI testStaticProp(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = Body(a[0].intValue);
    // 0 means either moving or absent, so this cannot be used to find out whether a prop exists.
    return b != nullptr && b->resting != 0 ? 1 : 0;
}

// One handler for the drawAdded, drawTree and drawWorld names: the immediate draw then draws at the
// prop's pose. The state keeps our layout (translation in 12 to 14), so the matrix goes in unchanged.
int32_t YUB_MSABI drawPropMatrix(ScriptVariable* a, int32_t*, const char*) {
    // Writes into the shared immediate draw state. When the number does not resolve, the matrix
    // from an earlier call stays in force for the next draw.
    if (PhysicsBody* b = propBody(a[0].intValue)) physicsComposeBodyMatrix(b, immediateDrawState.matrix);
    return 0;
}

// ---- collision queries

int32_t YUB_MSABI isPropCollidingEnv(ScriptVariable* a, int32_t*, const char*) {
    return physicsPropCollidingEnv(propScene(), a[0].intValue, a[1].intValue);
}

int32_t YUB_MSABI isPropCollidingObjs(ScriptVariable* a, int32_t*, const char*) {
    return physicsPropCollidingObjs(propScene(), a[0].intValue, a[1].intValue);
}

int32_t YUB_MSABI isPropCollidingProp(ScriptVariable* a, int32_t*, const char*) {
    return physicsPropCollidingProp(propScene(), a[0].intValue, a[1].intValue, a[2].intValue);
}

// Does not wait, unlike propBody. The testCollision handlers call it for every report from inside
// anyReport, which has already waited for the environment.
PhysicsBody* rawPropBody(int32_t n) { return validAdded(propScene(), n) ? propScene()->propBodies[n] : nullptr; }
PhysicsBody* rawCloneBody(int32_t n) {
    return n >= 0 && n < SCENE_CLONE_SLOTS ? propScene()->cloneSlots[n].body : nullptr;
}

// The index of the numbered body in the world's list; -1 when it is not listed.
template <Resolver Raw>
int32_t bodyIndexOf(const PhysicsWorld* world, int32_t n) {
    // Reports name bodies by their place in the world's list, while scripts use object or clone
    // numbers. This turns one into the other by comparing pointers, within a clamped count so that
    // the search stays inside the list.
    const PhysicsBody* body = Raw(n);
    if (body == nullptr) return -1;
    const int32_t count = std::clamp(world->bodyCount, 0, PHYSICS_MAX_LISTED_BODIES);
    for (int32_t i = 0; i < count; ++i)
        if (world->bodies[i] == body) return i;
    return -1;
}

// Either body may come first in a report, so both orders are accepted and a script gets the same
// answer for (a, b) and (b, a).
bool isBodyPair(const PhysicsContactReport& r, int32_t a, int32_t b) {
    return r.reportKind == PROP_REPORT_BODY &&
           ((r.bodyIndex == a && r.otherIndex == b) || (r.bodyIndex == b && r.otherIndex == a));
}
bool isBodyOf(const PhysicsContactReport& r, int32_t a) {
    return r.reportKind == PROP_REPORT_BODY && (r.bodyIndex == a || r.otherIndex == a);
}
// Only bodyIndex is compared here, because otherIndex is read as a body only in reports of kind
// PROP_REPORT_BODY.
bool isStaticOf(const PhysicsContactReport& r, int32_t a) {
    return r.reportKind != PROP_REPORT_BODY && r.bodyIndex == a;
}

template <class Match>
int32_t anyReport(int32_t env, Match&& match) {
    PhysicsWorld* world = simQuietEnvironment(env);
    if (world == nullptr) return 0;
    bool found = false;
    // The walk has no early exit, but once found is true the || skips match for the remaining
    // reports, which spares the searches in bodyIndexOf.
    eachReport(world, [&](const PhysicsContactReport& r) { found = found || match(world, r); });
    return found ? 1 : 0;
}

// a[0] is the environment, although the table row calls it n; a[1] and a[2] are the two object
// numbers. They are turned into list indices inside the callback, so after the wait in anyReport.
template <Resolver Raw>
int32_t YUB_MSABI testCollisionPropProp(ScriptVariable* a, int32_t*, const char*) {
    return anyReport(a[0].intValue, [&](const PhysicsWorld* w, const PhysicsContactReport& r) {
        const int32_t x = bodyIndexOf<Raw>(w, a[1].intValue), y = bodyIndexOf<Raw>(w, a[2].intValue);
        // An unlisted body has index -1. The range tests come first so that -1 is never compared
        // with an index in a report.
        return x >= 0 && y >= 0 && isBodyPair(r, x, y);
    });
}

template <Resolver Raw>
int32_t YUB_MSABI testCollisionPropEnv(ScriptVariable* a, int32_t*, const char*) {
    return anyReport(a[0].intValue, [&](const PhysicsWorld* w, const PhysicsContactReport& r) {
        const int32_t x = bodyIndexOf<Raw>(w, a[1].intValue);
        return x >= 0 && isStaticOf(r, x);
    });
}

// Any contact with another body counts, on whichever side of the report x stands; contacts of the
// other kinds are left to testCollisionPropEnv.
template <Resolver Raw>
int32_t YUB_MSABI testCollisionPropObjs(ScriptVariable* a, int32_t*, const char*) {
    return anyReport(a[0].intValue, [&](const PhysicsWorld* w, const PhysicsContactReport& r) {
        const int32_t x = bodyIndexOf<Raw>(w, a[1].intValue);
        return x >= 0 && isBodyOf(r, x);
    });
}

// The mean point of the matching reports into `out`; (0, 0, 0) when none matches.
template <class Match>
int32_t meanReportPoint(int32_t env, ScriptVariable& out, Match&& match) {
    // A null world counts as no match, so the output is set to zeros instead of keeping old
    // contents. The result is 0 in every case and does not say whether a contact was found.
    PhysicsWorld* world = simQuietEnvironment(env);
    Vec3 sum{};
    int32_t count = 0;
    if (world != nullptr)
        eachReport(world, [&](const PhysicsContactReport& r) {
            if (!match(r)) return;
            sum = plus(sum, r.point);
            ++count;
        });
    // Points (1, 0, 0) and (3, 0, 0) sum to (4, 0, 0) and give (2, 0, 0). The count test avoids
    // dividing by zero when nothing matched.
    propWriteVector(out, count > 0 ? propScaled(sum, 1.0f / float(count)) : Vec3{});
    return 0;
}

int32_t YUB_MSABI getCollisionPropProp(ScriptVariable* a, int32_t*, const char*) {
    const int32_t x = a[1].intValue, y = a[2].intValue;
    return meanReportPoint(a[0].intValue, a[3], [&](const PhysicsContactReport& r) { return isBodyPair(r, x, y); });
}

int32_t YUB_MSABI getCollisionPropObjs(ScriptVariable* a, int32_t*, const char*) {
    const int32_t x = a[1].intValue;
    return meanReportPoint(a[0].intValue, a[2], [&](const PhysicsContactReport& r) { return isBodyOf(r, x); });
}

int32_t YUB_MSABI getCollisionPropEnv(ScriptVariable* a, int32_t*, const char*) {
    const int32_t x = a[1].intValue;
    return meanReportPoint(a[0].intValue, a[2], [&](const PhysicsContactReport& r) { return isStaticOf(r, x); });
}

// ---- clone props: clone slots of type 2 with a body of their own

constexpr uint8_t CLONE_OF_ADDED = 2;

// The clone's or impostor's body leaves `world` (and any other world listing it, so none keeps a freed
// body); its record takes the body's last pose and lets it go.
void takeOut(PhysicsWorld* world, PhysicsBody*& body, CloneSlot& record) {
    Mat4 m;
    // The pose has to be read first, because the body is released further down and the record is
    // then all that remains of it.
    physicsComposeBodyMatrix(body, m);
    physicsRemoveBodyFromWorld(world, body);
    // Has to come before cloneBodyRelease, while the pointer still names a live body that the
    // other worlds can be searched for.
    physicsForgetSceneBody(propScene(), body);
    const Vec3 r = eulerDegrees(m);
    record.position[0] = m.m[12];
    record.position[1] = m.m[13];
    record.position[2] = m.m[14];
    record.rotation[0] = r.x;
    record.rotation[1] = r.y;
    record.rotation[2] = r.z;
    cloneBodyRelease(body);
    // body is a reference to the record's own field, so this clears the slot itself; cloneBody and
    // impostorBody then answer null instead of handing out a released body.
    body = nullptr;
}

// -1 means a slot number out of range or a slot that does not stand for an added object. Past that
// test the answer is 0 whatever the creation call did.
int32_t YUB_MSABI addPropClone(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t n = a[1].intValue;
    if (n < 0 || n >= SCENE_CLONE_SLOTS || s->cloneSlots[n].sourceKind != CLONE_OF_ADDED) return -1;
    physicsCreateClonePropBody(s, a[0].intValue, n, a[2].intValue);
    return 0;
}

int32_t YUB_MSABI delPropClone(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t n = a[1].intValue;
    if (n < 0 || n >= SCENE_CLONE_SLOTS) return 0;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    CloneSlot& slot = s->cloneSlots[n];
    // All three must hold before takeOut may run: it uses the world and the body without testing
    // them, and the body has to leave the world the script named. The clone slot itself stays in
    // use afterwards.
    if (world == nullptr || slot.body == nullptr || !physicsWorldHasBody(world, slot.body)) return 0;
    takeOut(world, slot.body, slot);
    return 0;
}

// Velocity or omega of a clone or impostor; it stops resting.
template <Resolver Body, Vec3 PhysicsBody::*Field>
int32_t YUB_MSABI setAwake(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = Body(a[0].intValue)) {
        // Clearing the flag is what sets this apart from setPropVelocity and
        // setPropAngularVelocity; staticCountdown is not restarted.
        b->resting = 0;
        b->*Field = propVectorArg(a[1]);
    }
    return 0;
}

// Which picks the kind of contact: 0 for a pair of clones, 1 for a clone against any body, 2 for a
// clone against anything else. Only the pair takes a second number, which moves the output vector
// from a[2] to a[3].
template <int32_t Which>
int32_t YUB_MSABI getCollisionClone(ScriptVariable* a, int32_t*, const char*) {
    PhysicsWorld* world = simEnvironment(a[0].intValue);
    const int32_t x = world != nullptr ? bodyIndexOf<rawCloneBody>(world, a[1].intValue) : -1;
    if (Which == 0) {
        const int32_t y = world != nullptr ? bodyIndexOf<rawCloneBody>(world, a[2].intValue) : -1;
        return meanReportPoint(a[0].intValue, a[3], [&](const PhysicsContactReport& r) {
            // x and y are -1 when the world or the body is missing. Testing them here makes every
            // report fail, so the output still gets its (0, 0, 0) through meanReportPoint.
            return x >= 0 && y >= 0 && isBodyPair(r, x, y);
        });
    }
    return meanReportPoint(a[0].intValue, a[2], [&](const PhysicsContactReport& r) {
        return x >= 0 && (Which == 1 ? isBodyOf(r, x) : isStaticOf(r, x));
    });
}

// ---- impostor instances: records of the clone-slot layout standing for an added object

constexpr int32_t IMPOSTORS = SCENE_OBJECTS;

// The record leaves its entry: its body leaves every world listing it first.
void freeImpostor(SceneContext* s, CloneSlot*& record) {
    // An empty entry is accepted, so addPropImpostor and impostorsClean can call this for any
    // entry without looking first.
    if (record == nullptr) return;
    if (record->body != nullptr) {
        physicsForgetSceneBody(s, record->body);
        cloneBodyRelease(record->body);
    }
    // The pivots go through std::free and the record through delete, matching the new in
    // addPropImpostor; the pivots must go first, since their pointer lives in the record. record
    // refers to the table entry, so the last line empties that entry.
    std::free(record->pivots);
    delete record;
    record = nullptr;
}

int32_t YUB_MSABI addPropImpostor(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t env = a[0].intValue, n = a[1].intValue, add = a[2].intValue;
    // The source object must exist and not merely have a number below the count, because its
    // boundingRadius is read further down.
    if (n < 0 || n >= IMPOSTORS || !validAdded(s, add) || s->addedObjects[add] == nullptr) return 0;
    // Comes before freeImpostor, so a timed-out wait leaves an existing impostor untouched. An
    // environment that does not resolve does not stop the call.
    if (PhysicsWorld* w = simEnvironment(env); w != nullptr && simQuietEnvironment(env) == nullptr) return 0;
    // Adding under a number already in use replaces the old impostor, body included.
    freeImpostor(s, s->propImpostors[n]);
    CloneSlot* record = new CloneSlot;
    propImpostorInit(record);
    record->scale[0] = record->scale[1] = record->scale[2] = 1.0f;  // as a reset clone slot
    record->castsShadow = 1;
    const Vec3 p = propVectorArg(a[3]), r = propVectorArg(a[4]);
    record->position[0] = p.x;
    record->position[1] = p.y;
    record->position[2] = p.z;
    record->rotation[0] = r.x;
    record->rotation[1] = r.y;
    record->rotation[2] = r.z;
    // Fits in 16 bits: validAdded keeps add below SCENE_OBJECTS, so at most 8191.
    record->source = int16_t(add);
    record->sourceKind = CLONE_OF_ADDED;
    record->active = 1;
    record->visible = 1;
    record->height = s->addedObjects[add]->boundingRadius;  // the record's size factor
    // The record enters the table before its body is requested and stays there without regard to
    // the outcome. If it has no body, impostorBody answers null for it and the handlers do
    // nothing.
    s->propImpostors[n] = record;
    physicsCreateImpostorPropBody(s, env, record, a[5].intValue);
    return 0;
}

int32_t YUB_MSABI delPropImpostor(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t n = a[1].intValue;
    if (n < 0 || n >= IMPOSTORS || s->propImpostors[n] == nullptr) return 0;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    CloneSlot& record = *s->propImpostors[n];
    if (world == nullptr || record.body == nullptr || !physicsWorldHasBody(world, record.body)) return 0;
    // Only the body goes: the record stays in the table with the last pose in its position and
    // rotation. The record itself is freed by impostorsClean or by a new addPropImpostor on the
    // same number.
    takeOut(world, record.body, record);
    return 0;
}

int32_t YUB_MSABI impostorDynamic(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = impostorBody(a[0].intValue)) {
        // The force acts one unit above the body's position. It points straight up through that
        // position, so the offset adds no turning. Unlike propDynamic, the velocities are not
        // cleared.
        applyForce(b, {0.0f, b->mass * GRAVITY, 0.0f}, plus(b->position, {0.0f, 1.0f, 0.0f}));
        b->resting = 0;
        b->staticCountdown = countdown();
    }
    return 0;
}

// Ends the rest and restarts the countdown but keeps both velocities, whereas propDynamicNoGravity
// sets them to zero.
int32_t YUB_MSABI impostorDynamicNoGravity(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = impostorBody(a[0].intValue)) {
        b->resting = 0;
        b->staticCountdown = countdown();
    }
    return 0;
}

int32_t YUB_MSABI impostorGet(ScriptVariable* a, int32_t*, const char*) {
    // A missing impostor gives zero vectors, where propGet on its own would leave them untouched.
    if (impostorBody(a[0].intValue) == nullptr) {
        propWriteVector(a[1], {});
        propWriteVector(a[2], {});
        return 0;
    }
    // propGet leaves its last two parameters unnamed and unused, so null can be passed for them.
    // It resolves the number a second time.
    return propGet<impostorBody>(a, nullptr, nullptr);
}

int32_t YUB_MSABI impostorGetInfos(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = impostorBody(a[0].intValue);
    ScriptVariable& out = a[1];
    if (b == nullptr || out.text == nullptr || out.count == 0) return 0;
    // A positive count is the size of the buffer; a negative one is taken as 256, so such a buffer
    // must really hold 256 characters. snprintf cuts longer text to fit and still ends it with a
    // zero. A count of 0 was turned away above.
    const size_t capacity = out.count > 0 ? size_t(out.count) : 256;
    std::snprintf(out.text, capacity, "pos: %3.3f %3.3f %3.3f v: %3.3f %3.3f %3.3f w: %3.3f %3.3f %3.3f / %d / m: %3.3f -> %s",
                  double(b->position.x), double(b->position.y), double(b->position.z), double(b->velocity.x),
                  double(b->velocity.y), double(b->velocity.z), double(b->angularVelocity.x),
                  double(b->angularVelocity.y), double(b->angularVelocity.z), b->staticCountdown, double(b->mass),
                  b->resting != 0 ? "STATIC" : "MOVING");
    return 0;
}

int32_t YUB_MSABI impostorsClean(ScriptVariable*, int32_t*, const char*) {
    SceneContext* s = propScene();
    // The loop variable is a reference to the entry, so freeImpostor can set it to null; a copy
    // would leave pointers to deleted records in the table.
    for (CloneSlot*& record : s->propImpostors) freeImpostor(s, record);
    return 0;
}

// ---- impostor added objects: added objects drawing another added object's geometry

int32_t YUB_MSABI impostorAdded(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    // The new object is appended: its number is the old count. With 5 added objects it becomes
    // number 5 and the count rises to 6.
    const int32_t add = a[0].intValue, index = s->addedCount;
    // -1 is returned when the source number is invalid or the table is full; nothing has been
    // allocated by then.
    if (!validAdded(s, add) || index < 0 || index >= SCENE_OBJECTS) return -1;
    MeshObject* object = new MeshObject;
    meshBuildBox(object, 0.5f, 0.5f, 0.5f);
    for (int32_t f = 0; f < object->faceCount; ++f) object->faces[f].texture = 1023;
    std::snprintf(object->name, sizeof object->name, "TAG");
    object->sceneId = s->sceneId;  // new objects belong to the propScene's current id group
    object->position = propVectorArg(a[1]);
    object->rotation = propVectorArg(a[2]);
    object->renderFlags0 = 0;
    // Stores the number as given. If add is itself an impostor the link points to that impostor
    // and not to the object behind it.
    object->cloneSource = add;
    // Whatever the slot beyond the count still holds is released before the pointer is replaced,
    // otherwise it would be lost.
    sceneReleaseMesh(s->addedObjects[index]);
    s->addedObjects[index] = object;
    s->objectFlagsA[index] = 1;
    s->objectFlagsB[index] = 0;
    s->propShapes[index] = 0;
    // Raised only after the slot and its flags are filled in, and before sceneRefreshAddedFrom, so
    // that the refresh from index finds the new object within the count.
    s->addedCount = index + 1;
    const bool secondary = s != &mainScene;
    // For a scene other than mainScene the refresh is enclosed by a save and a restore of the
    // light table. The two calls belong together, so a return added between them would skip the
    // restore.
    if (secondary) sceneLightTableToBackup(s);
    sceneRefreshAddedFrom(s, index);
    if (secondary) sceneLightTableFromBackup();
    return index;
}

int32_t YUB_MSABI isAddedImpostor(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t n = a[0].intValue;
    // Despite its name this answers with the source's number and not yes or no. 0 is a valid
    // source, so a script has to test for >= 0; an invalid number or an empty entry gives -1.
    return validAdded(s, n) && s->addedObjects[n] != nullptr ? s->addedObjects[n]->cloneSource : -1;
}

int32_t YUB_MSABI addedImpostor(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = propScene();
    const int32_t n = a[0].intValue;
    const int32_t source = validAdded(s, n) && s->addedObjects[n] != nullptr ? s->addedObjects[n]->cloneSource : -1;
    // Follows one link only, and returns n unchanged for an object without a source and for an
    // invalid number too.
    return source >= 0 ? source : n;
}

// Each row ties a script signature to a handler. The handler reads a[0], a[1] and so on by
// position, so a signature's parameter order must match it, whatever the parameters are called.
// Several names may share one handler, as setPropVelocity and setPropVitesse do, and the resolver
// in the template argument decides whether n is a prop, a clone or an impostor.
const BuiltinIntRow propIntRows[] = {
    {"int addProp(int env,int n)", addProp},
    {"int delProp(int env,int n)", delProp},
    {"int propDynamic(int n)", propDynamic<propBody>},
    {"int propDynamicNoGravity(int n)", propDynamicNoGravity<propBody>},
    {"int propDynamicWait(int n,int static)", propDynamicWait<propBody>},
    {"int propDynamicPush(int n,float x,float y,float z)", propDynamicPush<propBody>},
    {"int propSetForce(int n,float fx,float fy,float fz)", propSetForce<propBody>},
    {"int setPropForce(int n,vector point,vector force)", setPropForce<propBody>},
    {"int propStatique(int n)", propStatique<propBody>},
    {"int propDynamicCollidingObjs(int env,int n)", propDynamicCollidingObjs},
    {"int propSetMass(int n,float m)", propSetMass<propBody>},
    {"int propSetRestitution(int n,float r)", propSetRestitution<propBody>},
    {"int propFluid(int n,float visco,float temp)", propFluid<propBody>},
    {"int propColliding(int n,int env)", propColliding<propBody>},
    {"int setPropPosition(int n,vector position)", setPropPosition<propBody>},
    {"int setPropVelocity(int n,vector velocity)", setPropVelocity<propBody>},
    {"int setPropVitesse(int n,vector vitesse)", setPropVelocity<propBody>},
    {"int setPropAngularVelocity(int n,vector eulers)", setPropAngularVelocity<propBody>},
    {"int setPropOrientation(int n,vector eulers)", setPropOrientation<propBody>},
    {"int propGet(int n,vector p,vector r)", propGet<propBody>},
    {"int getPropPosition(int n,vector position)", getPropVector<propBody, &PhysicsBody::position>},
    {"int getPropVelocity(int n,vector velocity)", getPropVector<propBody, &PhysicsBody::velocity>},
    {"int getPropVitesse(int n,vector vitesse)", getPropVector<propBody, &PhysicsBody::velocity>},
    {"int getPropOmega(int n,vector omega)", getPropVector<propBody, &PhysicsBody::angularVelocity>},
    {"int getPropAngularVelocity(int n,vector angular)", getPropVector<propBody, &PhysicsBody::angularVelocity>},
    {"int getPropForce(int n,vector vitesse)", getPropVector<propBody, &PhysicsBody::force>},
    {"int getPropMatrix(int n,matrix m)", getPropMatrix<propBody>},
    {"int getPropMatrixOrientation(int n,matrix mo)", getPropMatrixOrientation<propBody>},
    {"int getPropOrientation(int n,vector eulers)", getPropOrientation<propBody>},
    {"int testStaticProp(int n)", testStaticProp<propBody>},
    {"int drawAddedPropMatrix(int prop)", drawPropMatrix},
    {"int drawTreePropMatrix(int prop)", drawPropMatrix},
    {"int drawWorldPropMatrix(int prop)", drawPropMatrix},
    {"int isPropCollidingEnv(int env,int add)", isPropCollidingEnv},
    {"int isPropCollidingObjs(int env,int add)", isPropCollidingObjs},
    {"int isPropCollidingProp(int env,int a,int b)", isPropCollidingProp},
    {"int testCollisionPropProp(int n,int a,int b)", testCollisionPropProp<rawPropBody>},
    {"int testCollisionPropEnv(int n,int a)", testCollisionPropEnv<rawPropBody>},
    {"int testCollisionPropObjs(int n,int a)", testCollisionPropObjs<rawPropBody>},
    {"int getCollisionPropProp(int n,int a,int b,vector p)", getCollisionPropProp},
    {"int getCollisionPropObjs(int n,int a,vector p)", getCollisionPropObjs},
    {"int getCollisionPropEnv(int n,int a,vector p)", getCollisionPropEnv},
    {"int addPropClone(int env,int n,int flag)", addPropClone},
    {"int delPropClone(int env,int n)", delPropClone},
    {"int cloneDynamic(int n)", propDynamic<cloneBody>},
    {"int cloneDynamicNoGravity(int n)", propDynamicNoGravity<cloneBody>},
    {"int cloneDynamicPush(int n,float x,float y,float z)", propDynamicPush<cloneBody>},
    {"int cloneSetForce(int n,float fx,float fy,float fz)", propSetForce<cloneBody>},
    {"int cloneSetMass(int n,float m)", propSetMass<cloneBody>},
    {"int cloneSetRestitution(int n,float r)", propSetRestitution<cloneBody>},
    {"int cloneSetVelocity(int n,vector velocity)", setAwake<cloneBody, &PhysicsBody::velocity>},
    {"int cloneSetOmega(int n,vector omega)", setAwake<cloneBody, &PhysicsBody::angularVelocity>},
    {"int cloneStatique(int n)", propStatique<cloneBody>},
    {"int cloneGetVelocity(int n,vector velocity)", getPropVector<cloneBody, &PhysicsBody::velocity>},
    {"int cloneGetOmega(int n,vector omega)", getPropVector<cloneBody, &PhysicsBody::angularVelocity>},
    {"int propCloneGet(int n,vector p,vector r)", propGet<cloneBody>},
    {"int testStaticClone(int n)", testStaticProp<cloneBody>},
    {"int testCollisionCloneClone(int n,int a,int b)", testCollisionPropProp<rawCloneBody>},
    {"int testCollisionCloneEnv(int n,int a)", testCollisionPropEnv<rawCloneBody>},
    {"int testCollisionCloneObjs(int n,int a)", testCollisionPropObjs<rawCloneBody>},
    {"int getCollisionCloneClone(int n,int a,int b,vector p)", getCollisionClone<0>},
    {"int getCollisionCloneObjs(int n,int a,vector p)", getCollisionClone<1>},
    {"int getCollisionCloneEnv(int n,int a,vector p)", getCollisionClone<2>},
    {"int addPropImpostor(int wo,int n,int add,vector p,vector r,int flags)", addPropImpostor},
    {"int delPropImpostor(int wo,int n)", delPropImpostor},
    {"int impostorDynamic(int n)", impostorDynamic},
    {"int impostorDynamicNoGravity(int n)", impostorDynamicNoGravity},
    {"int impostorStatique(int n)", propStatique<impostorBody>},
    {"int impostorSetVelocity(int imp,vector v)", setAwake<impostorBody, &PhysicsBody::velocity>},
    {"int impostorSetOmega(int imp,vector v)", setAwake<impostorBody, &PhysicsBody::angularVelocity>},
    {"int impostorGetVelocity(int imp,vector v)", getPropVector<impostorBody, &PhysicsBody::velocity>},
    {"int impostorGetOmega(int imp,vector v)", getPropVector<impostorBody, &PhysicsBody::angularVelocity>},
    {"int impostorGet(int n,vector p,vector r)", impostorGet},
    {"int impostorGetInfos(int imp,char * _str)", impostorGetInfos},
    {"int impostorsClean()", impostorsClean},
    {"int impostorAdded(int add,vector pos,vector rot)", impostorAdded},
    {"int isAddedImpostor(int add)", isAddedImpostor},
    {"int addedImpostor(int n)", addedImpostor},
};

// Kept apart from the integer rows because these handlers return float, which is a different
// function type.
const BuiltinFloatRow propFloatRows[] = {
    {"float cloneGetMass(int n)", propGetMass<cloneBody>},
    {"float propGetMass(int n)", propGetMass<propBody>},
    {"float getPropVitesseNorm(int n)", getPropVitesseNorm<propBody>},
};

}  // namespace

// The list points at the two constant tables, which live as long as the program. std::size takes
// the lengths from the arrays, so an added row is counted without another edit.
BuiltinRowList propBuiltinRows() {
    return {propIntRows, int32_t(std::size(propIntRows)), propFloatRows, int32_t(std::size(propFloatRows))};
}
