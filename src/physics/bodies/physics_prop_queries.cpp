/*
 * Each of the three queries first gets the environment's world through quietWorld and turns prop
 * numbers into positions in its body list through propPosition. A null world or a position of -1
 * ends the query with 0. World frames are then refreshed and the bodies go to the shared collision
 * routines by list position.
 */
#include "physics/bodies/physics_prop_queries.h"

#include <algorithm>

#include "physics/bodies/physics_motion.h"
#include "physics/collision/physics_contact.h"
#include "physics/collision/physics_static.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "scene/scene_context.h"

namespace {

// The environment's world once no step runs on it; null otherwise.
PhysicsWorld* quietWorld(SceneContext* scene, int32_t env)
{
    if (env < 0 || env >= SCENE_OBJECTS)
        return nullptr;
    PhysicsWorld* w = scene->physicsWorlds[env];
    return w != nullptr && physicsAwaitStepDone(w) ? w : nullptr;
}

// First list position of prop n's body among the positions a step and the pair tests use; -1 when it
// is not listed.
int32_t propPosition(SceneContext* scene, const PhysicsWorld* w, int32_t n)
{
    if (n < 0 || n >= SCENE_OBJECTS || scene->propBodies[n] == nullptr)
        return -1;
    // Bodies listed past PHYSICS_MAX_STEP_BODIES count as unlisted, so a prop there answers 0 even
    // though it is in the world.
    const int32_t count = std::min(w->bodyCount, PHYSICS_MAX_STEP_BODIES);
    for (int32_t i = 0; i < count; ++i)
        if (w->bodies[i] == scene->propBodies[n])
            return i;
    return -1;
}

} // namespace

int32_t physicsPropCollidingEnv(SceneContext* scene, int32_t env, int32_t n)
{
    PhysicsWorld* w = quietWorld(scene, env);
    const int32_t at = w != nullptr ? propPosition(scene, w, n) : -1;
    if (at < 0)
        return 0;
    physicsUpdateBodyWorldFrame(w->bodies[at]);
    for (int32_t slot = 0; slot < w->staticMeshCount; ++slot)
        if (physicsCollideBodyStatic(w, at, slot, 0, 0) != 0)
            return 1;
    return 0;
}

int32_t physicsPropCollidingObjs(SceneContext* scene, int32_t env, int32_t n)
{
    PhysicsWorld* w = quietWorld(scene, env);
    const int32_t at = w != nullptr ? propPosition(scene, w, n) : -1;
    if (at < 0)
        return 0;
    physicsUpdateBodyWorldFrame(w->bodies[at]);
    const int32_t count = std::min(w->bodyCount, PHYSICS_MAX_STEP_BODIES);
    for (int32_t k = 0; k < count; ++k) {
        // The prop is skipped at its own position, or it would be tested against itself.
        if (k == at || w->bodies[k] == nullptr)
            continue;
        // Refreshed just before its test, so after an early hit the bodies further down the list
        // keep their earlier world frames.
        physicsUpdateBodyWorldFrame(w->bodies[k]);
        if (physicsCollideBodyPair(w, at, k, 0, 0) != 0)
            return 1;
    }
    return 0;
}

int32_t physicsPropCollidingProp(SceneContext* scene, int32_t env, int32_t a, int32_t c)
{
    PhysicsWorld* w = quietWorld(scene, env);
    if (w == nullptr)
        return 0;
    const int32_t first = propPosition(scene, w, a), second = propPosition(scene, w, c);
    if (first < 0 || second < 0)
        return 0;
    physicsUpdateBodyWorldFrame(w->bodies[first]);
    physicsUpdateBodyWorldFrame(w->bodies[second]);
    // This hands back the pair routine's own result, while the other two queries reduce theirs to
    // 0 or 1.
    return physicsCollideBodyPair(w, first, second, 0, 0);
}
