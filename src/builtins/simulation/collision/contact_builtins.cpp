// Contact queries over an environment's last step, the collision margin, moving an added object with
// collision, and the static-mesh slot of an added object's collision copy. A report counts only while
// its depth lies below -(collisionLimit x 3.2); the depth is the value the step records after the
// two body indices (negative while the bodies press into each other).

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/collision_results.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "foundation/lists/linked_list.h"
#include "physics/bodies/physics_move_collide.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float NONE = -666.0f;
constexpr uint8_t CONTACT_REPORT_BODY = 1;

enum class Kinds { Any, Static, Body };

bool kindMatches(const PhysicsContactReport& r, Kinds kinds) {
    switch (kinds) {
    case Kinds::Static: return r.reportKind != CONTACT_REPORT_BODY;
    case Kinds::Body: return r.reportKind == CONTACT_REPORT_BODY;
    default: return true;
    }
}

float threshold() { return -(physicsCollisionLimit.load(std::memory_order_relaxed) * 3.2f); }

// The environment's world once it is quiet; null when it is absent or a threaded step does not end.
PhysicsWorld* reportsOf(int32_t env) {
    PhysicsWorld* world = simQuietEnvironment(env);
    return world != nullptr && world->contactReports.first != nullptr ? world : nullptr;
}

int32_t anyCounted(int32_t env, Kinds kinds) {
    PhysicsWorld* world = reportsOf(env);
    if (world == nullptr) return 0;
    const float below = threshold();
    for (const ListNode<PhysicsContactReport>* node = world->contactReports.first; node != nullptr; node = node->next)
        if (node->value.normalSpeed < below && kindMatches(node->value, kinds)) return 1;
    return 0;
}

// The mean absolute depth of the counted reports whose body A is `body`; their mean point becomes the
// last contact point. -666.0 when none counts.
float meanDepth(int32_t env, int32_t body, Kinds kinds) {
    PhysicsWorld* world = reportsOf(env);
    if (world == nullptr) return NONE;
    const float below = threshold();
    Vec3 point{};
    float depth = 0.0f;
    int32_t count = 0;
    for (const ListNode<PhysicsContactReport>* node = world->contactReports.first; node != nullptr; node = node->next) {
        const PhysicsContactReport& r = node->value;
        if (!(r.normalSpeed < below) || r.bodyIndex != body || !kindMatches(r, kinds)) continue;
        point = {point.x + r.point.x, point.y + r.point.y, point.z + r.point.z};
        depth += std::fabs(r.normalSpeed);
        ++count;
    }
    if (count == 0) return NONE;
    const float k = 1.0f / float(count);
    lastContactPoint = {point.x * k, point.y * k, point.z * k};
    return depth * k;
}

int32_t YUB_MSABI testCollisionEnv(ScriptVariable* a, int32_t*, const char*) {
    return anyCounted(a[0].intValue, Kinds::Static);
}
int32_t YUB_MSABI testCollisionObjs(ScriptVariable* a, int32_t*, const char*) {
    return anyCounted(a[0].intValue, Kinds::Body);
}
float YUB_MSABI testCollisionWo(ScriptVariable* a, int32_t*, const char*) {
    return meanDepth(a[0].intValue, a[1].intValue, Kinds::Any);
}
float YUB_MSABI testCollisionEnvWo(ScriptVariable* a, int32_t*, const char*) {
    return meanDepth(a[0].intValue, a[1].intValue, Kinds::Static);
}
float YUB_MSABI testCollisionObjsWo(ScriptVariable* a, int32_t*, const char*) {
    return meanDepth(a[0].intValue, a[1].intValue, Kinds::Body);
}

int32_t YUB_MSABI minimalCollide(ScriptVariable* a, int32_t*, const char*) {
    const float r = a[0].floatValue;
    collisionSettings.collideMargin = r >= 0.0f ? r : 3.0f;
    return 0;
}

int32_t YUB_MSABI movePhysicCollision(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t add = a[0].intValue;
    const float* dep = a[1].floatData;
    if (dep == nullptr || add < 0 || add >= std::min(s->addedCount, SCENE_OBJECTS) || s->addedObjects[add] == nullptr)
        return 0;
    physicsMoveObjectWithCollision(s, add, Vec3{dep[0], dep[1], dep[2]});
    return 0;
}

int32_t YUB_MSABI getAddedIndexCollisionMesh(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t add = a[0].intValue;
    if (add < 0 || add >= SCENE_OBJECTS || s->addedEnvPhysics[add] == nullptr) return 0;
    return s->addedCollisionSlot[add];
}

const BuiltinIntRow contactIntRows[] = {
    {"int testCollisionEnv(int env)", testCollisionEnv},
    {"int testCollisionObjs(int env)", testCollisionObjs},
    {"int minimalCollide(float r)", minimalCollide},
    {"int movePhysicCollision(int add,vector dep)", movePhysicCollision},
    {"int getAddedIndexCollisionMesh(int add)", getAddedIndexCollisionMesh},
};

const BuiltinFloatRow contactFloatRows[] = {
    {"float testCollisionWo(int env,int wo)", testCollisionWo},
    {"float testCollisionEnvWo(int env,int wo)", testCollisionEnvWo},
    {"float testCollisionObjsWo(int env,int wo)", testCollisionObjsWo},
};

}  // namespace

BuiltinRowList contactBuiltinRows() {
    return {contactIntRows, int32_t(std::size(contactIntRows)), contactFloatRows, int32_t(std::size(contactFloatRows))};
}
