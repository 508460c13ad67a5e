// The environment built-ins: creation, deletion, stepping, the collision function and the physics
// settings. An environment number outside 0 .. 8191 is an absent environment (0, ydownEnvPhysic
// 10000000.0), except for the creators, which refuse it (-1). A built-in that reads or changes a
// world first waits for a threaded step of it to end and refuses (-1) when it does not end within
// its bound.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/simulation/physics/sim_environments.h"
#include "host/builtin_text.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

// Returned here only when the environment exists but simQuietEnvironment gives no world; an absent
// one is answered before that.
constexpr int32_t ENV_REFUSED = -1;
// ydownEnvPhysic returns this both for an absent environment and for a wait that timed out, so a
// script cannot tell the two apart.
constexpr float NO_ENVIRONMENT_TOP = 10000000.0f;

// Read afresh on every call, so a built-in acts on the scene that is current when the script calls
// it.
SceneContext* envScene() { return currentScene; }

// Arguments arrive in a[] in the order of the signature text in envIntRows. An int is read from
// intValue, a float from floatValue and a char * from text, so changing a signature means changing
// the fields read here too.
int32_t YUB_MSABI createEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    return simCreateEnvironment(envScene(), a[0].intValue);
}

int32_t YUB_MSABI createEnvPhysicParams(ScriptVariable* a, int32_t*, const char*) {
    return simCreateEnvironmentParams(envScene(), a[0].intValue, a[1].floatValue, a[2].floatValue);
}

// a[0] is the new environment's number and a[1] the world object; the two floats follow in the
// order r, f.
int32_t YUB_MSABI createEnvPhysicWOParams(ScriptVariable* a, int32_t*, const char*) {
    return simCreateEnvironmentFromWorldObject(envScene(), a[0].intValue, a[1].intValue, a[2].floatValue,
                                               a[3].floatValue);
}

int32_t YUB_MSABI createEnvPhysicVoid(ScriptVariable* a, int32_t*, const char*) {
    return simCreateEnvironmentVoid(envScene(), a[0].intValue);
}

int32_t YUB_MSABI deleteEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    return simDeleteEnvironment(envScene(), a[0].intValue);
}

int32_t YUB_MSABI calculateEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    return simCalculateEnvironment(envScene(), a[0].intValue, a[1].floatValue);
}

int32_t YUB_MSABI calculateThreadedEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    return simCalculateThreadedEnvironment(envScene(), a[0].intValue, a[1].floatValue);
}

int32_t YUB_MSABI waitThreadedEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    return simWaitThreadedEnvironment(envScene(), a[0].intValue);
}

// The slot belongs to the scene and is indexed by environment number. It holds the index found for
// the name, not the text itself. An invalid number leaves every slot as it was and still returns
// 0.
int32_t YUB_MSABI setCollisionFunctionEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue;
    if (simValidEnvironment(env)) envScene()->envCollisionFunction[env] = simMainFunctionIndex(a[1].text);
    return 0;
}

int32_t YUB_MSABI unsetCollisionFunctionEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue;
    if (simValidEnvironment(env)) envScene()->envCollisionFunction[env] = -1;
    return 0;
}

// These two values take no environment number: they are shared settings, not fields of a world.
// Each store is atomic by itself, but relaxed order does not tie the pair together, so another
// thread can briefly see the new response with the old friction.
int32_t YUB_MSABI setEnvParams(ScriptVariable* a, int32_t*, const char*) {
    envResponse.store(a[0].floatValue, std::memory_order_relaxed);
    envFriction.store(a[1].floatValue, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setEnvGravity(ScriptVariable* a, int32_t*, const char*) {
    // simQuietEnvironment gives null for an absent environment as well as for a timed-out wait.
    // This earlier test separates them: absent returns 0, timed out returns -1.
    if (simEnvironment(a[0].intValue) == nullptr) return 0;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    if (world == nullptr) return ENV_REFUSED;
    physicsSetWorldGravity(world, a[1].floatValue);
    return 0;
}

int32_t YUB_MSABI setEnvParamsFluid(ScriptVariable* a, int32_t*, const char*) {
    if (simEnvironment(a[0].intValue) == nullptr) return 0;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    if (world == nullptr) return ENV_REFUSED;
    const float visco = a[1].floatValue, temp = a[2].floatValue, dist = a[3].floatValue;
    // Each value is checked separately, so a NaN or an infinity skips only its own field. With
    // visco 0.5, temp NaN and dist 2.0, fluidVisco and fluidDist change while fluidTemp keeps its
    // old value, and the call still returns 0.
    if (std::isfinite(visco)) world->fluidVisco = visco;
    if (std::isfinite(temp)) world->fluidTemp = temp;
    if (std::isfinite(dist)) world->fluidDist = dist;
    return 0;
}

int32_t YUB_MSABI setApproximation(ScriptVariable* a, int32_t*, const char*) {
    // Every nonzero argument turns this on, unlike the next two toggles, which compare with
    // exactly 1.
    physicsApproximation.store(a[0].intValue != 0 ? 1 : 0, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setFullProcessingPhysic(ScriptVariable* a, int32_t*, const char*) {
    // Only 1 switches it on; an argument of 2 stores 0.
    physicsFullProcessing.store(a[0].intValue == 1 ? 1 : 0, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setSingleThreadPhysic(ScriptVariable* a, int32_t*, const char*) {
    // The sense is inverted, because the script asks for a single thread while the setting records
    // multithreading: 1 stores 0, and 0 or 2 stores 1.
    physicsMultithreaded.store(a[0].intValue != 1 ? 1 : 0, std::memory_order_relaxed);
    return 0;
}

// Scripts call this setStatic, as its row in envIntRows shows. The iteration count is stored as
// given.
int32_t YUB_MSABI envSetStatic(ScriptVariable* a, int32_t*, const char*) {
    physicsStaticIterations.store(a[0].intValue, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setCollisionLimit(ScriptVariable* a, int32_t*, const char*) {
    physicsCollisionLimit.store(a[0].floatValue, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI setSpherePartitionDegree(ScriptVariable* a, int32_t*, const char*) {
    // This setting and the next three live in propSettings rather than in a world, so these
    // built-ins take no environment number and wait for no step.
    propSettings.partitionDegree = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI activateLODforPhysic(ScriptVariable* a, int32_t*, const char*) {
    propSettings.lodForPhysics = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setMulMass(ScriptVariable* a, int32_t*, const char*) {
    // Separate from the massFactor that setKMass writes; setting one leaves the other as it was.
    propSettings.massScale = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI setKMass(ScriptVariable* a, int32_t*, const char*) {
    propSettings.massFactor = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI getEnvInfos(ScriptVariable* a, int32_t*, const char*) {
    if (simEnvironment(a[0].intValue) == nullptr) return 0;
    const PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    if (world == nullptr) return ENV_REFUSED;
    const int32_t capacity = runtimeTextCapacity(&a[1]);
    // The capacity must be positive before the cast to size_t below, where a negative number would
    // turn into a huge size. Without a usable buffer nothing is written and the result is 0.
    if (a[1].text == nullptr || capacity <= 0) return 0;
    // snprintf cuts the text to the capacity and keeps the terminating zero within it. Twelve
    // bodies, three static meshes and gravity -9.81 give "12 props in 3 env of g(-9.810)"; the
    // number before "env" is the static mesh count, not the environment number.
    std::snprintf(a[1].text, size_t(capacity), "%d props in %d env of g(%3.3f)", world->bodyCount,
                  world->staticMeshCount, double(world->gravity));
    return 0;
}

float YUB_MSABI ydownEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    const PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    return world != nullptr ? world->topLevel : NO_ENVIRONMENT_TOP;
}

// Each row binds a script signature to its handler. The parameter called wo in setEnvGravity and
// setEnvParamsFluid is used as an environment number, just like env in other rows.
const BuiltinIntRow envIntRows[] = {
    {"int createEnvPhysic(int wo)", createEnvPhysic},
    {"int createEnvPhysicParams(int wo,float r,float f)", createEnvPhysicParams},
    {"int createEnvPhysicWOParams(int wo,int n,float r,float f)", createEnvPhysicWOParams},
    {"int createEnvPhysicVoid(int wo)", createEnvPhysicVoid},
    {"int deleteEnvPhysic(int env)", deleteEnvPhysic},
    {"int calculateEnvPhysic(int env,float DT)", calculateEnvPhysic},
    {"int calculateThreadedEnvPhysic(int env,float DT)", calculateThreadedEnvPhysic},
    {"int waitThreadedEnvPhysic(int env)", waitThreadedEnvPhysic},
    {"int setCollisionFunctionEnvPhysic(int env,char * fn)", setCollisionFunctionEnvPhysic},
    {"int unsetCollisionFunctionEnvPhysic(int env)", unsetCollisionFunctionEnvPhysic},
    {"int setEnvParams(float response,float friction)", setEnvParams},
    {"int setEnvGravity(int wo,float g)", setEnvGravity},
    {"int setEnvParamsFluid(int wo,float visco,float temp,float dist)", setEnvParamsFluid},
    {"int setApproximation(int approx)", setApproximation},
    {"int setFullProcessingPhysic(int toggle)", setFullProcessingPhysic},
    {"int setSingleThreadPhysic(int toggle)", setSingleThreadPhysic},
    {"int setStatic(int iter)", envSetStatic},
    {"int setCollisionLimit(float f)", setCollisionLimit},
    {"int setSpherePartitionDegree(int level)", setSpherePartitionDegree},
    {"int activateLODforPhysic(int onoff)", activateLODforPhysic},
    {"int setMulMass(float mul)", setMulMass},
    {"int setKMass(float m)", setKMass},
    {"int getEnvInfos(int n,char * _str)", getEnvInfos},
};

// Handlers that return float have a different function type, so they need a table of their own.
const BuiltinFloatRow envFloatRows[] = {
    {"float ydownEnvPhysic(int wo)", ydownEnvPhysic},
};

}  // namespace

// The counts come from std::size, so a new row in either table is included without another edit.
// The tables have static storage and outlive the returned list.
BuiltinRowList envBuiltinRows() {
    return {envIntRows, int32_t(std::size(envIntRows)), envFloatRows, int32_t(std::size(envFloatRows))};
}
