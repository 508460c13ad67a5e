// Deformables: skinned world objects and clones turned into linked bone props. Their creation, the
// settings the makers read, the queries, pushes and bone poses, and their deletion. Deformable numbers
// are checked against the count, a clone's number is read only while the clone is deformable, and
// every built-in that reads or changes a world waits (bounded) for its environment's threaded step;
// a refused call gets the absent answer and changes nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/simulation/physics/sim_environments.h"
#include "builtins/simulation/physics/sim_links.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/physics_body.h"
#include "physics/bodies/physics_props.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/deformables/physics_deformables.h"
#include "physics/physics_settings.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32_t DELETED_MARKER = 0xFFFFFF;  // a tree whose deformable was deleted
// Bounds the clone loop in deleteDeformable.
constexpr int32_t RENUMBERED_CLONES = 4096;   // deletion renumbers only the first clone slots
constexpr int32_t NO_ENVIRONMENT = -666;
// Limit for both linear and angular speed; isStaticDeformableParam scales it.
constexpr float STILL_SPEED = 0.25f;

SceneContext* deformableScene() { return currentScene; }

// The count is capped at the table size, so a number that passes can index every per-deformable
// table.
bool validDeformable(int32_t d) { return d >= 0 && d < std::min(deformableScene()->deformableCount, SCENE_DEFORMABLES); }

// The deformable a clone slot carries; -1 when the clone is not deformable or its number is stale.
int32_t cloneDeformable(int32_t clone) {
    // The range is checked before the slot is touched, so callers may pass a script's number
    // directly and, on a result of 0 or more, use it as a slot index.
    if (clone < 0 || clone >= SCENE_CLONE_SLOTS) return -1;
    const CloneSlot& slot = deformableScene()->cloneSlots[clone];
    return slot.deformable == 1 && validDeformable(slot.deformableNumber) ? slot.deformableNumber : -1;
}

// World object n's bone tree when n names an object that has one.
BoneTree* worldTree(int32_t n) {
    SceneContext* s = deformableScene();
    // The object pointer is tested as well as the number, because a place below worldCount may be
    // empty. Null therefore covers a bad number, an empty place and an object without bones alike.
    if (n < 0 || n >= std::min(s->worldCount, SCENE_OBJECTS) || s->worldObjects[n] == nullptr) return nullptr;
    return s->worldBoneTrees[n];
}

// False when a threaded step of env is running and did not end within its bound.
bool deformableQuiet(int32_t env) { return simEnvironment(env) == nullptr || simQuietEnvironment(env) != nullptr; }
// A negative d asks about environment -1 instead of reading before the table. Any other d must
// have passed validDeformable first.
bool quietDeformable(int32_t d) { return deformableQuiet(d >= 0 ? deformableScene()->deformableEnvironment[d] : -1); }

// ---- creation

int32_t makeWorld(int32_t env, int32_t n, float k, bool fixedUp, int32_t mode) {
    // All refusals come before the settings are written, so a refused call leaves
    // deformableSettings as it was. The answer is then 0, where makeClone gives -1.
    if (worldTree(n) == nullptr || !deformableQuiet(env)) return 0;
    // Spring strength and fixed-up are handed to the maker through the shared settings and
    // rewritten on each call, so a value from an earlier spring call does not carry over.
    deformableSettings.springStrength = k;
    deformableSettings.fixedUp = fixedUp ? 1 : 0;
    return physicsMakeWorldObjectDeformable(deformableScene(), env, n, mode);
}

// The world object comes before the environment here, the reverse of makeWorld. The bone tree
// checked is that of world object wo, not one belonging to the clone.
int32_t makeClone(int32_t clone, int32_t wo, int32_t env, float k, bool fixedUp, int32_t mode) {
    if (clone < 0 || clone >= SCENE_CLONE_SLOTS || worldTree(wo) == nullptr || !deformableQuiet(env)) return -1;
    deformableSettings.springStrength = k;
    deformableSettings.fixedUp = fixedUp ? 1 : 0;
    return physicsMakeCloneDeformable(deformableScene(), clone, wo, env, mode);
}

// The plain makers pass a spring strength of -1. Mode is fixed by the table row: 1 for the plain
// world maker and 0 for its fixed-up form.
template <bool FixedUp, int32_t Mode>
int32_t YUB_MSABI setWOtoDeformable(ScriptVariable* a, int32_t*, const char*) {
    return makeWorld(a[0].intValue, a[1].intValue, -1.0f, FixedUp, Mode);
}

template <bool FixedUp>
int32_t YUB_MSABI setWOtoDeformableSpring(ScriptVariable* a, int32_t*, const char*) {
    return makeWorld(a[0].intValue, a[1].intValue, a[2].floatValue, FixedUp, 0);
}

// Mode is 1 for the ordinary clone rows and 0 for the smooth ones, with or without fixed-up.
template <bool FixedUp, int32_t Mode>
int32_t YUB_MSABI setCloneDeformable(ScriptVariable* a, int32_t*, const char*) {
    return makeClone(a[0].intValue, a[1].intValue, a[2].intValue, -1.0f, FixedUp, Mode);
}

// Spring clones use mode 1, whereas the spring makers for world objects use mode 0.
template <bool FixedUp>
int32_t YUB_MSABI setCloneDeformableSpring(ScriptVariable* a, int32_t*, const char*) {
    return makeClone(a[0].intValue, a[1].intValue, a[2].intValue, a[3].floatValue, FixedUp, 1);
}

// ---- settings

int32_t YUB_MSABI setDeformableCollision(ScriptVariable* a, int32_t*, const char*) {
    // Only 1 switches collision on; any other number, 2 for instance, stores 0.
    deformableSettings.collision = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setDeformableFriction(ScriptVariable* a, int32_t*, const char*) {
    // Each coefficient is judged by itself: the pair (-1, 0.5) keeps the old normal friction and
    // sets the fixed one. The comparison refuses negatives and NaN, isfinite refuses infinity.
    if (a[0].floatValue >= 0.0f && std::isfinite(a[0].floatValue)) deformableSettings.normalFriction = a[0].floatValue;
    if (a[1].floatValue >= 0.0f && std::isfinite(a[1].floatValue)) deformableSettings.fixedFriction = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI setDeformablesProp(ScriptVariable* a, int32_t*, const char*) {
    // Stored as passed, without the reduction to 0 or 1 that the collision switch gets.
    deformableSettings.propShape = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setDeformablesParams(ScriptVariable* a, int32_t*, const char*) {
    deformableSettings.realLinks = a[0].intValue;
    deformableSettings.relaxLinks = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI setDeformableRelaxation(ScriptVariable* a, int32_t*, const char*) {
    deformableSettings.relaxation = a[0].intValue;
    return 0;
}

int32_t YUB_MSABI setSizeDeformable(ScriptVariable* a, int32_t*, const char*) {
    // NaN or infinity leaves the earlier size in place.
    if (std::isfinite(a[0].floatValue)) deformableSettings.boneSize = a[0].floatValue;
    return 0;
}

// ---- queries

int32_t YUB_MSABI numberDeformable(ScriptVariable*, int32_t*, const char*) { return deformableScene()->deformableCount; }

// Which selects the answer at compile time, so five near-identical queries share one body. Ends
// are exclusive: props 10 to 14 answer first 10, end 14 and number 4.
template <int32_t Which>
int32_t YUB_MSABI deformableRange(ScriptVariable* a, int32_t*, const char*) {
    const int32_t d = a[0].intValue;
    if (!validDeformable(d)) return -1;
    const DeformableRange& props = deformableScene()->deformableProps[d];
    const DeformableRange& joints = deformableScene()->deformableChains[d];
    switch (Which) {
    case 0: return props.first;
    case 1: return props.end;
    case 2: return props.end - props.first;
    case 3: return joints.first;
    default: return joints.end;
    }
}

int32_t YUB_MSABI getCloneDeformablePivot(ScriptVariable* a, int32_t*, const char*) {
    const int32_t clone = a[0].intValue;
    if (cloneDeformable(clone) < 0) return -1;
    // The node is an offset from the clone's first bone prop: a first prop of 20 and node 3 give
    // added object 23.
    return deformableScene()->cloneSlots[clone].firstBoneProp + a[1].intValue;
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Answers 1 only when no body is found moving. A bad number or a threaded step that does not end
// in time also answers 0, so 0 does not prove movement, while a deformable without bodies counts
// as still.
int32_t isStill(int32_t d, float threshold) {
    if (!validDeformable(d) || !quietDeformable(d)) return 0;
    const DeformableRange& r = deformableScene()->deformableProps[d];
    // The range is clamped to the body table, so the loop cannot index outside propBodies whatever
    // the stored range holds.
    for (int32_t j = std::max(r.first, 0); j < std::min(r.end, SCENE_OBJECTS); ++j) {
        const PhysicsBody* b = deformableScene()->propBodies[j];
        // A resting body counts as still without a look at its velocities.
        if (b == nullptr || b->resting != 0) continue;
        // Written as a negated comparison so that a NaN speed counts as moving.
        if (!(length(b->velocity) <= threshold && length(b->angularVelocity) <= threshold)) return 0;
    }
    return 1;
}

int32_t YUB_MSABI isStaticDeformable(ScriptVariable* a, int32_t*, const char*) {
    return isStill(a[0].intValue, STILL_SPEED);
}

int32_t YUB_MSABI isStaticDeformableParam(ScriptVariable* a, int32_t*, const char*) {
    // The script's number is a factor, not a speed: 2 gives a threshold of 0.5.
    return isStill(a[0].intValue, a[1].floatValue * STILL_SPEED);
}

// ---- pushes

enum class At { OwnPosition, Point, FirstProp };

// Every prop body of d starts moving under mass x (x, y, z) acting at the chosen point.
void push(int32_t d, const ScriptVariable* a, At at, const Vec3& point) {
    // This check also absorbs the -1 that cloneDeformable returns, which is why the clone
    // built-ins can pass its result on unchecked.
    if (!validDeformable(d) || !quietDeformable(d)) return;
    SceneContext* s = deformableScene();
    const DeformableRange& r = s->deformableProps[d];
    Vec3 p = point;
    // All bodies are pushed at the first prop's position, read before the loop. Without that first
    // body there is no point to use and nothing is pushed.
    if (at == At::FirstProp) {
        const PhysicsBody* first = r.first >= 0 && r.first < SCENE_OBJECTS ? s->propBodies[r.first] : nullptr;
        if (first == nullptr) return;
        p = first->position;
    }
    // Loaded once, so every body of the deformable gets the same countdown even if the setting
    // changes meanwhile.
    const int32_t countdown = physicsStaticIterations.load(std::memory_order_relaxed);
    for (int32_t j = std::max(r.first, 0); j < std::min(r.end, SCENE_OBJECTS); ++j) {
        PhysicsBody* b = s->propBodies[j];
        if (b == nullptr) continue;
        // The resting flag is cleared on every body, including those asleep, since isStill skips
        // resting bodies and would otherwise report a pushed deformable as still.
        b->resting = 0;
        // Arguments 1 to 3 are multiplied by the mass, so light and heavy bones get the same
        // acceleration: mass 2 with x = 3 gives a force of 6. Argument 0 is the deformable or
        // clone number.
        const Vec3 f{b->mass * a[1].floatValue, b->mass * a[2].floatValue, b->mass * a[3].floatValue};
        simApplyForceAt(b, f, at == At::OwnPosition ? b->position : p);
        b->staticCountdown = countdown;
    }
}

// A vector argument without data becomes the zero vector.
Vec3 deformableVectorArg(const ScriptVariable& v) {
    return v.floatData != nullptr ? Vec3{v.floatData[0], v.floatData[1], v.floatData[2]} : Vec3{};
}

int32_t YUB_MSABI setDeformableForce(ScriptVariable* a, int32_t*, const char*) {
    push(a[0].intValue, a, At::OwnPosition, {});
    return 0;
}

int32_t YUB_MSABI setCloneDeformableForce(ScriptVariable* a, int32_t*, const char*) {
    push(cloneDeformable(a[0].intValue), a, At::OwnPosition, {});
    return 0;
}

int32_t YUB_MSABI setCloneDeformableForceLocal(ScriptVariable* a, int32_t*, const char*) {
    // The point is passed on untransformed, so it must be in the same space as the body positions.
    push(cloneDeformable(a[0].intValue), a, At::Point, deformableVectorArg(a[4]));
    return 0;
}

int32_t YUB_MSABI setDeformableCouple(ScriptVariable* a, int32_t*, const char*) {
    // Unlike the clone version, which pushes at the clone's position, this one takes the first
    // prop as the common point.
    push(a[0].intValue, a, At::FirstProp, {});
    return 0;
}

int32_t YUB_MSABI setCloneDeformableCouple(ScriptVariable* a, int32_t*, const char*) {
    // Checked before the slot is read: a result of 0 or more proves that the clone number is a
    // valid index.
    const int32_t d = cloneDeformable(a[0].intValue);
    if (d < 0) return 0;
    const float* p = deformableScene()->cloneSlots[a[0].intValue].position;
    push(d, a, At::Point, {p[0], p[1], p[2]});
    return 0;
}

// ---- poses

int32_t YUB_MSABI setDeformableMatrices(ScriptVariable* a, int32_t*, const char*) {
    const int32_t wo = a[0].intValue;
    BoneTree* tree = worldTree(wo);
    // deleteDeformable leaves this marker in the tree; a marked tree has no props to take a pose
    // from.
    if (tree == nullptr || tree->deformableIndex == DELETED_MARKER) return 0;
    const int32_t d = deformableScene()->worldObjectDeformable[wo];
    if (!validDeformable(d) || !quietDeformable(d)) return 0;
    Mat4 identity;
    // The walk starts at the root with the identity as the parent matrix.
    physicsPoseWorldBonesFromProps(deformableScene(), wo, tree, tree->root, mat4InitIdentity(identity));
    return 0;
}

int32_t YUB_MSABI setCloneDeformableMatrix(ScriptVariable* a, int32_t*, const char*) {
    const int32_t clone = a[0].intValue;
    const int32_t d = cloneDeformable(clone);
    if (d < 0) return 0;
    CloneSlot& slot = deformableScene()->cloneSlots[clone];
    // The tree belongs to the world object the clone was made from, so only a clone of source kind
    // 0 can be posed.
    BoneTree* tree = slot.sourceKind == 0 ? worldTree(slot.source) : nullptr;
    if (tree == nullptr || slot.pivots == nullptr || !quietDeformable(d)) return 0;
    // The clone's own matrices: one per bone prop the maker made.
    const DeformableRange& r = deformableScene()->deformableProps[d];
    // The matrix count is taken from the prop range, so the clone's matrix array and that range
    // must stay the same length.
    const DeformableCloneBones bones{static_cast<Mat4*>(slot.pivots), r.end - r.first,
                                     {slot.rotation[0], slot.rotation[1], slot.rotation[2]}, slot.firstBoneProp};
    Mat4 identity;
    physicsPoseCloneBonesFromProps(deformableScene(), bones, tree, tree->root, mat4InitIdentity(identity));
    return 0;
}

// ---- deletion

// Added object `at` leaves the deformableScene: its buffers, mesh and prop body are freed and every later
// object moves down one place with its buffers, body and flags.
void removeAddedObject(SceneContext* s, int32_t at) {
    const int32_t count = std::min(s->addedCount, SCENE_OBJECTS);
    // Out-of-range numbers, including any removal from an empty scene, change nothing.
    if (at < 0 || at >= count) return;
    sceneFreeAddedBuffers(s, at);
    // The scene forgets the body while the pointer is still valid; after the release the entry is
    // cleared so that no table refers to freed memory.
    if (PhysicsBody* body = s->propBodies[at]) {
        physicsForgetSceneBody(s, body);
        physicsReleasePropBody(body);
        s->propBodies[at] = nullptr;
    }
    sceneReleaseMesh(s->addedObjects[at]);
    // These tables run in parallel, so a new per-object table has to be shifted here and cleared
    // below too. Going upwards matters, as each place is read before it is overwritten. Removing 2
    // of 5 moves 3 to 2 and 4 to 3, then clears 4.
    for (int32_t k = at + 1; k < count; ++k) {
        s->addedObjects[k - 1] = s->addedObjects[k];
        s->addedBuffers[k - 1] = s->addedBuffers[k];
        s->addedEdgeBuffers[k - 1] = s->addedEdgeBuffers[k];
        s->addedMorphBuffers[k - 1] = s->addedMorphBuffers[k];
        s->addedDiffuseBuffers[k - 1] = s->addedDiffuseBuffers[k];
        s->propBodies[k - 1] = s->propBodies[k];
        s->propEnvironments[k - 1] = s->propEnvironments[k];
        s->addedPhysicsEnv[k - 1] = s->addedPhysicsEnv[k];
        s->propShapes[k - 1] = s->propShapes[k];
        s->objectFlagsA[k - 1] = s->objectFlagsA[k];
        s->objectFlagsB[k - 1] = s->objectFlagsB[k];
        s->objectFlagsC[k - 1] = s->objectFlagsC[k];
        s->objectFlagsD[k - 1] = s->objectFlagsD[k];
        s->addedAnimMode[k - 1] = s->addedAnimMode[k];
        // A body names the added object its links group under (the first bone prop for a deformable).
        if (PhysicsBody* b = s->propBodies[k - 1]; b != nullptr && b->addedIndex > at) --b->addedIndex;
    }
    // After the shift the last place still holds a second copy of the pointers, which must go or
    // the same buffers and body would have two owners. When the last object itself is removed,
    // this is the only step that runs.
    const int32_t last = count - 1;
    s->addedObjects[last] = nullptr;
    s->addedBuffers[last] = s->addedEdgeBuffers[last] = s->addedMorphBuffers[last] = s->addedDiffuseBuffers[last] =
        nullptr;
    s->propBodies[last] = nullptr;
    s->propEnvironments[last] = 0;
    s->addedPhysicsEnv[last] = NO_ENVIRONMENT;
    s->propShapes[last] = 0;
    s->objectFlagsA[last] = s->objectFlagsB[last] = s->objectFlagsC[last] = s->objectFlagsD[last] = 0;
    s->addedAnimMode[last] = 0;
    s->addedCount = last;
}

int32_t YUB_MSABI deleteDeformable(ScriptVariable* a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (!validDeformable(n) || !quietDeformable(n)) return 0;
    SceneContext* s = deformableScene();
    // Copies, not references: the shift further down overwrites entry n with the next deformable,
    // while these ranges are still needed to remove the chains and props.
    const DeformableRange props = s->deformableProps[n];
    const DeformableRange joints = s->deformableChains[n];
    const int32_t env = s->deformableEnvironment[n];
    const int32_t wo = s->deformableWorldObject[n];
    const int32_t propCount = props.end - props.first, jointCount = joints.end - joints.first;
    if (wo >= 0 && wo < SCENE_OBJECTS) {
        // The marker and the -1 make the world object's pose calls return early from now on.
        if (BoneTree* tree = s->worldBoneTrees[wo]) tree->deformableIndex = DELETED_MARKER;
        s->worldObjectDeformable[wo] = -1;
    }

    for (int32_t c = 0; c < RENUMBERED_CLONES; ++c) {
        CloneSlot& slot = s->cloneSlots[c];
        // Only clones of an existing world object are renumbered, so the source number is checked
        // before it is used as an index.
        const bool worldSource = slot.source >= 0 && slot.source < std::min(s->worldCount, SCENE_OBJECTS) &&
                                 s->worldObjects[slot.source] != nullptr;
        if (slot.visible == 0 || slot.sourceKind != 0 || !worldSource || slot.deformable != 1)
            continue;
        if (slot.deformableNumber == n) {
            // The deformable flag stays 1, but the -1 makes cloneDeformable answer that the clone
            // carries none.
            slot.deformableNumber = -1;
        } else if (slot.deformableNumber > n) {
            // Deleting number 1 with 6 props turns a clone with number 3 and first prop 20 into
            // number 2 and first prop 14.
            --slot.deformableNumber;
            slot.firstBoneProp = int16_t(slot.firstBoneProp - propCount);
        }
    }
    // World objects of later deformables keep naming theirs, and their trees their first prop.
    for (int32_t o = 0; o < SCENE_OBJECTS; ++o) {
        // Skips objects without a deformable, whose entry is -1, as well as those naming an
        // earlier one.
        if (s->worldObjectDeformable[o] <= n) continue;
        --s->worldObjectDeformable[o];
        BoneTree* tree = s->worldBoneTrees[o];
        // The marker is larger than any real prop number, so without its own test it would be
        // lowered too and stop being recognised.
        if (tree != nullptr && tree->deformableIndex >= props.end && tree->deformableIndex != DELETED_MARKER)
            tree->deformableIndex -= propCount;
    }

    // Runs upwards because each entry is copied into the place before it.
    for (int32_t d = n + 1; d < s->deformableCount; ++d) {
        // Every later range drops by the full prop count, which relies on the props lying in the
        // order of the deformables.
        s->deformableProps[d - 1] = {s->deformableProps[d].first - propCount, s->deformableProps[d].end - propCount};
        DeformableRange chains = s->deformableChains[d];
        // Joint ranges count chains of one world: only those of the same environment move.
        if (s->deformableEnvironment[d] == env && chains.first >= joints.end) {
            // With joints 4 to 10 removed, a later range 10 to 15 of the same environment becomes
            // 4 to 9, and one of another environment keeps its numbers.
            chains.first -= jointCount;
            chains.end -= jointCount;
        }
        s->deformableChains[d - 1] = chains;
        s->deformableEnvironment[d - 1] = s->deformableEnvironment[d];
        s->deformableWorldObject[d - 1] = s->deformableWorldObject[d];
        s->deformableRotation[d - 1] = s->deformableRotation[d];
        s->deformableMode[d - 1] = s->deformableMode[d];
    }
    --s->deformableCount;

    // The chains go before the bodies they name are freed.
    if (PhysicsWorld* world = simEnvironment(env); world != nullptr)
        for (int32_t k = 0; k < jointCount && joints.first >= 0 && joints.first < world->constraintChainCount; ++k)
            simRemoveChain(s, world, joints.first);
    // The index stays the same because each removal moves the next prop into that place: props 8
    // to 11 take three removals at 8. The bookkeeping above has already been lowered by the whole
    // count.
    for (int32_t k = 0; k < propCount; ++k) removeAddedObject(s, props.first);
    return 0;
}

// Goes through the deformable's constraint chains and detaches the body of added object add,
// cutting each chain where that body is bodyA. A bad deformable number answers -1; an environment
// that is absent or still busy, or an object without a body, answers 0.
int32_t YUB_MSABI deleteJointDeformable(ScriptVariable* a, int32_t*, const char*) {
    const int32_t n = a[0].intValue, add = a[1].intValue;
    if (!validDeformable(n)) return -1;
    SceneContext* s = deformableScene();
    const int32_t env = s->deformableEnvironment[n];
    PhysicsWorld* world = simQuietEnvironment(env);
    PhysicsBody* p = add >= 0 && add < std::min(s->addedCount, SCENE_OBJECTS) ? s->propBodies[add] : nullptr;
    if (world == nullptr || p == nullptr) return 0;
    // A reference, since the loop condition must see the end shrink as chains disappear.
    DeformableRange& joints = s->deformableChains[n];
    // There is no increment in the header: j advances only when the chain at j keeps its place.
    for (int32_t j = joints.first; j >= 0 && j < joints.end && j < world->constraintChainCount;) {
        PhysicsConstraint* before = nullptr;
        PhysicsConstraint* found = world->constraintChains[j];
        // Keeps the predecessor, because a cut inside the chain needs the link before the match. A
        // constraint that has the body only on its other side does not match.
        while (found != nullptr && found->bodyA != p) {
            before = found;
            found = found->next;
        }
        if (found == nullptr) {
            const bool marked = p->linked != 0;
            // Clearing the flag before going on stops one mark from taking the head of chain after
            // chain.
            p->linked = 0;
            if (!marked) {
                ++j;
                continue;
            }
            before = nullptr;  // a marked body takes the chain's head
            found = world->constraintChains[j];
        }
        if (before != nullptr) {
            // A match inside the chain leaves its front part standing, so the chain keeps its
            // number and the walk moves on.
            simCutChainAt(world, before, found);
            ++j;
        } else if (simFreeChainHead(s, world, j)) {
            ++j;
        } else {
            // The chain is gone and later ones move down, so j stays to examine the newcomer. With
            // chains 4 to 7 and j = 5, the end becomes 6 and the former chain 6 is visited at 5.
            simLowerJointRanges(s, env, j);
            --joints.end;
        }
    }
    return 0;
}

// Handlers read their arguments by position, so a signature and its handler's indices must change
// together. The parameter called clone in setDeformableForce and setDeformableCouple is read as a
// deformable number. Two names, getAddedDeformable and getStartJointAddedDeformable, share one
// query and both answer the first prop.
const BuiltinIntRow deformableIntRows[] = {
    {"int setWOtoDeformable(int env,int n)", setWOtoDeformable<false, 1>},
    {"int setWOtoDeformableFixedUp(int env,int n)", setWOtoDeformable<true, 0>},
    {"int setWOtoDeformableSpring(int env,int n,float k)", setWOtoDeformableSpring<false>},
    {"int setWOtoDeformableSpringFixedUp(int env,int n,float k)", setWOtoDeformableSpring<true>},
    {"int setCloneDeformable(int clone,int wo,int env)", setCloneDeformable<false, 1>},
    {"int setCloneDeformableFixedUp(int clone,int wo,int env)", setCloneDeformable<true, 1>},
    {"int setCloneDeformableSpring(int clone,int wo,int env,float k)", setCloneDeformableSpring<false>},
    {"int setCloneDeformableSpringFixedUp(int clone,int wo,int env,float k)", setCloneDeformableSpring<true>},
    {"int setCloneDeformableSmooth(int clone,int wo,int env)", setCloneDeformable<false, 0>},
    {"int setCloneDeformableSmoothFixedUp(int clone,int wo,int env)", setCloneDeformable<true, 0>},
    {"int setDeformableCollision(int onoff)", setDeformableCollision},
    {"int setDeformableFriction(float normal,float fixed)", setDeformableFriction},
    {"int setDeformablesProp(int prp)", setDeformablesProp},
    {"int setDeformablesParams(int reallink,int relax)", setDeformablesParams},
    {"int setDeformableRelaxation(int toggle)", setDeformableRelaxation},
    {"int setSizeDeformable(float sz)", setSizeDeformable},
    {"int numberDeformable()", numberDeformable},
    {"int getAddedDeformable(int n)", deformableRange<0>},
    {"int getStartJointAddedDeformable(int n)", deformableRange<0>},
    {"int getEndJointAddedDeformable(int n)", deformableRange<1>},
    {"int getNbAddedDeformable(int n)", deformableRange<2>},
    {"int getStartJointDeformable(int n)", deformableRange<3>},
    {"int getEndJointDeformable(int n)", deformableRange<4>},
    {"int getCloneDeformablePivot(int clone,int node)", getCloneDeformablePivot},
    {"int isStaticDeformable(int n)", isStaticDeformable},
    {"int isStaticDeformableParam(int n,float seuil)", isStaticDeformableParam},
    {"int setDeformableForce(int clone,float x,float y,float z)", setDeformableForce},
    {"int setCloneDeformableForce(int clone,float x,float y,float z)", setCloneDeformableForce},
    {"int setCloneDeformableForceLocal(int clone,float x,float y,float z,vector G)", setCloneDeformableForceLocal},
    {"int setDeformableCouple(int clone,float x,float y,float z)", setDeformableCouple},
    {"int setCloneDeformableCouple(int clone,float x,float y,float z)", setCloneDeformableCouple},
    {"int setDeformableMatrices(int wo)", setDeformableMatrices},
    {"int setCloneDeformableMatrix(int clone)", setCloneDeformableMatrix},
    {"int deleteDeformable(int n)", deleteDeformable},
    {"int deleteJointDeformable(int n,int add)", deleteJointDeformable},
};

}  // namespace

BuiltinRowList deformableBuiltinRows() { return {deformableIntRows, int32_t(std::size(deformableIntRows)), nullptr, 0}; }

void deformablePoseForRender(int32_t, SceneContext* s, int32_t worldIndex) {
    // Works on the scene handed in, not on currentScene, so the checks are written out here
    // instead of calling validDeformable and worldTree.
    if (s == nullptr || worldIndex < 0 || worldIndex >= SCENE_OBJECTS) return;
    BoneTree* tree = s->worldBoneTrees[worldIndex];
    if (tree == nullptr || tree->deformableIndex == DELETED_MARKER) return;
    // The bodies are read once no threaded step of the deformable's environment moves them.
    const int32_t d = s->worldObjectDeformable[worldIndex];
    if (d < 0 || d >= std::min(s->deformableCount, SCENE_DEFORMABLES)) return;
    const int32_t env = s->deformableEnvironment[d];
    PhysicsWorld* world = env >= 0 && env < SIM_ENVIRONMENTS ? s->physicsWorlds[env] : nullptr;
    // If the step does not end in time, the bones keep their previous pose for this call. Without
    // a world there is no step to wait for, and posing goes ahead.
    if (world != nullptr && !physicsAwaitStepDone(world)) return;
    Mat4 identity;
    physicsPoseWorldBonesFromProps(s, worldIndex, tree, tree->root, mat4InitIdentity(identity));
}
