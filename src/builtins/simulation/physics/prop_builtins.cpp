// Props: added objects with a rigid body of their own in an environment's world. Every handler first
// resolves the prop (an added object below the count that has a body), then waits (bounded) for its
// environment's threaded step; an unresolved prop or a timed-out wait gets the absent answer (0,
// -1.0 or 0.0, output vectors untouched).

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/simulation/physics/sim_environments.h"
#include "foundation/linked_list.h"
#include "foundation/mat4.h"
#include "foundation/quat.h"
#include "mesh/mesh_object.h"
#include "mesh/physics_body.h"
#include "physics/physics_bodies.h"
#include "physics/physics_motion.h"
#include "physics/physics_prop_queries.h"
#include "physics/physics_props.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

constexpr float DEGREES = 180.0f * 0.31830987f;
constexpr float GRAVITY = 9.81f;
constexpr uint8_t REPORT_BODY = 1;

SceneContext* scene() { return currentScene; }

bool validAdded(SceneContext* s, int32_t n) { return n >= 0 && n < std::min(s->addedCount, SCENE_OBJECTS); }

// Prop n's body once its environment is quiet; null when n names no prop or the wait timed out.
PhysicsBody* propBody(int32_t n) {
    SceneContext* s = scene();
    if (!validAdded(s, n) || s->propBodies[n] == nullptr) return nullptr;
    const int32_t env = s->addedPhysicsEnv[n];
    if (simEnvironment(env) != nullptr && simQuietEnvironment(env) == nullptr) return nullptr;
    return s->propBodies[n];
}

int32_t countdown() { return physicsStaticIterations.load(std::memory_order_relaxed); }

Vec3 scaled(const Vec3& v, float k) { return {v.x * k, v.y * k, v.z * k}; }
Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 vectorArg(const ScriptVariable& v) {
    return v.floatData != nullptr ? Vec3{v.floatData[0], v.floatData[1], v.floatData[2]} : Vec3{};
}
void writeVector(ScriptVariable& v, const Vec3& value) {
    if (v.floatData == nullptr) return;
    v.floatData[0] = value.x;
    v.floatData[1] = value.y;
    v.floatData[2] = value.z;
}

// The force acts at `point`: off the centre it also turns the body.
void applyForce(PhysicsBody* b, const Vec3& force, const Vec3& point) {
    const Vec3 r{point.x - b->position.x, point.y - b->position.y, point.z - b->position.z};
    b->force = force;
    b->torque = {r.y * force.z - r.z * force.y, r.z * force.x - r.x * force.z, r.x * force.y - r.y * force.x};
}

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
    return scaled(r, DEGREES);
}

// Script matrices are the transpose of ours: the translation lands in 3, 7 and 11.
void writeTransposed(ScriptVariable& v, const Mat4& m) {
    if (v.floatData == nullptr) return;
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j) v.floatData[4 * i + j] = m.m[4 * j + i];
}

// ---- creation and removal

int32_t YUB_MSABI addProp(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = scene();
    const int32_t env = a[0].intValue, n = a[1].intValue;
    if (!validAdded(s, n)) return 0;
    if (physicsCreatePropBody(s, env, n)) s->addedPhysicsEnv[n] = env;
    return 0;
}

int32_t YUB_MSABI delProp(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = scene();
    const int32_t env = a[0].intValue, n = a[1].intValue;
    if (!validAdded(s, n)) return 0;
    PhysicsWorld* world = simQuietEnvironment(env);
    PhysicsBody* body = s->propBodies[n];
    if (world == nullptr || body == nullptr || !physicsWorldHasBody(world, body)) return 0;
    Mat4 m;
    physicsComposeBodyMatrix(body, m);
    physicsRemoveBodyFromWorld(world, body);
    if (MeshObject* object = s->addedObjects[n]; object != nullptr && object->transformMode != 0) {
        object->position = {m.m[12], m.m[13], m.m[14]};
        object->rotation = eulerDegrees(m);
        object->transformMode = 0;
    }
    return 0;
}

// ---- switches

int32_t YUB_MSABI propDynamic(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        makeDynamic(b);
        b->staticCountdown = countdown();
    }
    return 0;
}

int32_t YUB_MSABI propDynamicNoGravity(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        b->resting = 0;
        b->staticCountdown = countdown();
        b->velocity = {};
        b->angularVelocity = {};
    }
    return 0;
}

int32_t YUB_MSABI propDynamicWait(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        makeDynamic(b);
        b->staticCountdown = a[1].intValue;
    }
    return 0;
}

int32_t YUB_MSABI propDynamicPush(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        const Vec3 d{a[1].floatValue, a[2].floatValue, a[3].floatValue};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const Vec3 unit = length > 0.0f ? scaled(d, 1.0f / length) : Vec3{};  // a zero push stays zero
        applyForce(b, scaled(d, b->mass * GRAVITY), plus(b->position, scaled(unit, -b->radius)));
        b->resting = 0;
        b->staticCountdown = countdown();
    }
    return 0;
}

int32_t YUB_MSABI propSetForce(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        b->resting = 0;
        applyForce(b, scaled({a[1].floatValue, a[2].floatValue, a[3].floatValue}, b->mass), b->position);
        b->staticCountdown = countdown();
    }
    return 0;
}

int32_t YUB_MSABI setPropForce(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        b->resting = 0;
        applyForce(b, scaled(vectorArg(a[2]), b->mass), plus(b->position, vectorArg(a[1])));
        b->staticCountdown = countdown();
    }
    return 0;
}

int32_t YUB_MSABI propStatique(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        b->resting = 1;
        b->velocity = {};
        b->angularVelocity = {};
    }
    return 0;
}

// The world's report list, walked from its head.
template <class F>
void eachReport(PhysicsWorld* world, F&& f) {
    for (ListNode<PhysicsContactReport>* node = world->contactReports.first; node != nullptr; node = node->next)
        f(node->value);
}

int32_t YUB_MSABI propDynamicCollidingObjs(ScriptVariable* a, int32_t*, const char*) {
    const int32_t n = a[1].intValue;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    if (world == nullptr || world->contactReports.first == nullptr) return 1;
    std::vector<uint8_t> flagged(size_t(std::clamp(world->bodyCount, 0, PHYSICS_MAX_LISTED_BODIES)), 0);
    auto flag = [&](int32_t i) {
        if (i >= 0 && i < int32_t(flagged.size())) flagged[size_t(i)] = 1;
    };
    eachReport(world, [&](const PhysicsContactReport& r) {
        if (r.reportKind == REPORT_BODY && (r.bodyIndex == n || r.otherIndex == n)) {
            flag(r.bodyIndex);
            flag(r.otherIndex);
        }
    });
    for (int32_t i = 0; i < int32_t(flagged.size()); ++i) {
        if (i == n || flagged[size_t(i)] == 0) continue;
        if (PhysicsBody* b = propBody(i)) {
            makeDynamic(b);
            b->staticCountdown = countdown();
        }
    }
    return 1;
}

// ---- properties

int32_t YUB_MSABI propSetMass(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        physicsSetBodyMass(b, a[1].floatValue * propSettings.massScale);
        physicsSetBodyResponse(b, propSettings.response);
        physicsResetBodyMotion(b);
        physicsComputeBodyInertia(b);
    }
    return 0;
}

int32_t YUB_MSABI propSetRestitution(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        physicsSetBodyResponse(b, a[1].floatValue);
        physicsResetBodyMotion(b);
        physicsComputeBodyInertia(b);
    }
    return 0;
}

int32_t YUB_MSABI propFluid(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        b->thermal = 1;
        b->viscosity = a[1].floatValue;
        b->temperature = a[2].floatValue;
    }
    return 0;
}

int32_t YUB_MSABI propColliding(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) b->bodyCollisionOff = int16_t(a[1].intValue != 1);
    return 0;
}

int32_t YUB_MSABI setPropPosition(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) b->position = vectorArg(a[1]);
    return 0;
}

int32_t YUB_MSABI setPropVelocity(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) b->velocity = vectorArg(a[1]);
    return 0;
}

int32_t YUB_MSABI setPropAngularVelocity(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) b->angularVelocity = vectorArg(a[1]);
    return 0;
}

int32_t YUB_MSABI setPropOrientation(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        const Vec3 e = vectorArg(a[1]);
        quatIdentity(b->orientation);
        quatFromEulerDeg(b->orientation, e.x, e.y, e.z);
    }
    return 0;
}

// ---- queries

int32_t YUB_MSABI propGet(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = propBody(a[0].intValue);
    if (b == nullptr) return 0;
    Mat4 m, r;
    physicsComposeBodyMatrix(b, m);
    physicsComposeBodyRotation(b, r);
    writeVector(a[1], {m.m[12], m.m[13], m.m[14]});
    writeVector(a[2], eulerDegrees(r));
    return b->resting != 0 ? 1 : 0;
}

float YUB_MSABI propGetMass(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = propBody(a[0].intValue);
    return b != nullptr ? b->mass : 0.0f;
}

template <Vec3 PhysicsBody::*Field>
int32_t YUB_MSABI getPropVector(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) writeVector(a[1], b->*Field);
    return 0;
}

float YUB_MSABI getPropVitesseNorm(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = propBody(a[0].intValue);
    if (b == nullptr) return -1.0f;
    const Vec3& v = b->velocity;
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

int32_t YUB_MSABI getPropMatrix(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        Mat4 m;
        writeTransposed(a[1], physicsComposeBodyMatrix(b, m));
    }
    return 0;
}

int32_t YUB_MSABI getPropMatrixOrientation(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        Mat4 m;
        writeTransposed(a[1], physicsComposeBodyRotation(b, m));
    }
    return 0;
}

int32_t YUB_MSABI getPropOrientation(ScriptVariable* a, int32_t*, const char*) {
    if (PhysicsBody* b = propBody(a[0].intValue)) {
        Mat4 m;
        writeVector(a[1], eulerDegrees(physicsComposeBodyRotation(b, m)));
    }
    return 0;
}

int32_t YUB_MSABI testStaticProp(ScriptVariable* a, int32_t*, const char*) {
    PhysicsBody* b = propBody(a[0].intValue);
    return b != nullptr && b->resting != 0 ? 1 : 0;
}

// ---- collision queries

int32_t YUB_MSABI isPropCollidingEnv(ScriptVariable* a, int32_t*, const char*) {
    return physicsPropCollidingEnv(scene(), a[0].intValue, a[1].intValue);
}

int32_t YUB_MSABI isPropCollidingObjs(ScriptVariable* a, int32_t*, const char*) {
    return physicsPropCollidingObjs(scene(), a[0].intValue, a[1].intValue);
}

int32_t YUB_MSABI isPropCollidingProp(ScriptVariable* a, int32_t*, const char*) {
    return physicsPropCollidingProp(scene(), a[0].intValue, a[1].intValue, a[2].intValue);
}

// The index of prop n's body in the world's list; -1 when it is not listed.
int32_t bodyIndexOf(const PhysicsWorld* world, int32_t n) {
    SceneContext* s = scene();
    if (!validAdded(s, n) || s->propBodies[n] == nullptr) return -1;
    const int32_t count = std::clamp(world->bodyCount, 0, PHYSICS_MAX_LISTED_BODIES);
    for (int32_t i = 0; i < count; ++i)
        if (world->bodies[i] == s->propBodies[n]) return i;
    return -1;
}

bool isBodyPair(const PhysicsContactReport& r, int32_t a, int32_t b) {
    return r.reportKind == REPORT_BODY &&
           ((r.bodyIndex == a && r.otherIndex == b) || (r.bodyIndex == b && r.otherIndex == a));
}
bool isBodyOf(const PhysicsContactReport& r, int32_t a) {
    return r.reportKind == REPORT_BODY && (r.bodyIndex == a || r.otherIndex == a);
}
bool isStaticOf(const PhysicsContactReport& r, int32_t a) {
    return r.reportKind != REPORT_BODY && r.bodyIndex == a;
}

template <class Match>
int32_t anyReport(int32_t env, Match&& match) {
    PhysicsWorld* world = simQuietEnvironment(env);
    if (world == nullptr) return 0;
    bool found = false;
    eachReport(world, [&](const PhysicsContactReport& r) { found = found || match(world, r); });
    return found ? 1 : 0;
}

int32_t YUB_MSABI testCollisionPropProp(ScriptVariable* a, int32_t*, const char*) {
    return anyReport(a[0].intValue, [&](const PhysicsWorld* w, const PhysicsContactReport& r) {
        const int32_t x = bodyIndexOf(w, a[1].intValue), y = bodyIndexOf(w, a[2].intValue);
        return x >= 0 && y >= 0 && isBodyPair(r, x, y);
    });
}

int32_t YUB_MSABI testCollisionPropEnv(ScriptVariable* a, int32_t*, const char*) {
    return anyReport(a[0].intValue, [&](const PhysicsWorld* w, const PhysicsContactReport& r) {
        const int32_t x = bodyIndexOf(w, a[1].intValue);
        return x >= 0 && isStaticOf(r, x);
    });
}

int32_t YUB_MSABI testCollisionPropObjs(ScriptVariable* a, int32_t*, const char*) {
    return anyReport(a[0].intValue, [&](const PhysicsWorld* w, const PhysicsContactReport& r) {
        const int32_t x = bodyIndexOf(w, a[1].intValue);
        return x >= 0 && isBodyOf(r, x);
    });
}

// The mean point of the matching reports into `out`; (0, 0, 0) when none matches.
template <class Match>
int32_t meanReportPoint(int32_t env, ScriptVariable& out, Match&& match) {
    PhysicsWorld* world = simQuietEnvironment(env);
    Vec3 sum{};
    int32_t count = 0;
    if (world != nullptr)
        eachReport(world, [&](const PhysicsContactReport& r) {
            if (!match(r)) return;
            sum = plus(sum, r.point);
            ++count;
        });
    writeVector(out, count > 0 ? scaled(sum, 1.0f / float(count)) : Vec3{});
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

const BuiltinIntRow intRows[] = {
    {"int addProp(int env,int n)", addProp},
    {"int delProp(int env,int n)", delProp},
    {"int propDynamic(int n)", propDynamic},
    {"int propDynamicNoGravity(int n)", propDynamicNoGravity},
    {"int propDynamicWait(int n,int static)", propDynamicWait},
    {"int propDynamicPush(int n,float x,float y,float z)", propDynamicPush},
    {"int propSetForce(int n,float fx,float fy,float fz)", propSetForce},
    {"int setPropForce(int n,vector point,vector force)", setPropForce},
    {"int propStatique(int n)", propStatique},
    {"int propDynamicCollidingObjs(int env,int n)", propDynamicCollidingObjs},
    {"int propSetMass(int n,float m)", propSetMass},
    {"int propSetRestitution(int n,float r)", propSetRestitution},
    {"int propFluid(int n,float visco,float temp)", propFluid},
    {"int propColliding(int n,int env)", propColliding},
    {"int setPropPosition(int n,vector position)", setPropPosition},
    {"int setPropVelocity(int n,vector velocity)", setPropVelocity},
    {"int setPropVitesse(int n,vector vitesse)", setPropVelocity},
    {"int setPropAngularVelocity(int n,vector eulers)", setPropAngularVelocity},
    {"int setPropOrientation(int n,vector eulers)", setPropOrientation},
    {"int propGet(int n,vector p,vector r)", propGet},
    {"int getPropPosition(int n,vector position)", getPropVector<&PhysicsBody::position>},
    {"int getPropVelocity(int n,vector velocity)", getPropVector<&PhysicsBody::velocity>},
    {"int getPropVitesse(int n,vector vitesse)", getPropVector<&PhysicsBody::velocity>},
    {"int getPropOmega(int n,vector omega)", getPropVector<&PhysicsBody::angularVelocity>},
    {"int getPropAngularVelocity(int n,vector angular)", getPropVector<&PhysicsBody::angularVelocity>},
    {"int getPropForce(int n,vector vitesse)", getPropVector<&PhysicsBody::force>},
    {"int getPropMatrix(int n,matrix m)", getPropMatrix},
    {"int getPropMatrixOrientation(int n,matrix mo)", getPropMatrixOrientation},
    {"int getPropOrientation(int n,vector eulers)", getPropOrientation},
    {"int testStaticProp(int n)", testStaticProp},
    {"int isPropCollidingEnv(int env,int add)", isPropCollidingEnv},
    {"int isPropCollidingObjs(int env,int add)", isPropCollidingObjs},
    {"int isPropCollidingProp(int env,int a,int b)", isPropCollidingProp},
    {"int testCollisionPropProp(int n,int a,int b)", testCollisionPropProp},
    {"int testCollisionPropEnv(int n,int a)", testCollisionPropEnv},
    {"int testCollisionPropObjs(int n,int a)", testCollisionPropObjs},
    {"int getCollisionPropProp(int n,int a,int b,vector p)", getCollisionPropProp},
    {"int getCollisionPropObjs(int n,int a,vector p)", getCollisionPropObjs},
    {"int getCollisionPropEnv(int n,int a,vector p)", getCollisionPropEnv},
};

const BuiltinFloatRow floatRows[] = {
    {"float propGetMass(int n)", propGetMass},
    {"float getPropVitesseNorm(int n)", getPropVitesseNorm},
};

}  // namespace

BuiltinRowList propBuiltinRows() {
    return {intRows, int32_t(std::size(intRows)), floatRows, int32_t(std::size(floatRows))};
}
