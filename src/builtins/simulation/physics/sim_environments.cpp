/*
 * Creates, steps and deletes the physics world each environment slot of a scene can hold, and
 * finds the main program's script functions by number. The per-environment arrays of SceneContext
 * are the shared state: world, collision mesh, followed object, key time and step accumulator. A
 * synchronous step waits for an earlier one to end, sorts the static meshes into still and moving,
 * runs its sub-steps with the collision function after each, and copies the body matrices to the
 * props. The threaded step packs the same inputs and a set of hooks into a job and returns; the
 * waiting call later collects the result. Whatever steps a world has to get past a running step
 * first.
 */
#include "builtins/simulation/physics/sim_environments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "host/main_program.h"
#include "mesh/collision/collision_prep.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "physics/physics_environment.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "physics/physics_math.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_settings.h"
#include "physics/collision/physics_static.h"
#include "physics/physics_step.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "player/frame/keyframe_store.h"
#include "scene/scene_context.h"
#include "script/run/executor.h"
#include "script/run/run_stop.h"
#include "script/compile/name_lookups.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// One call of full processing runs at most this many unit sub-steps; a larger accumulator is cut
// to it (a huge or endless time step would otherwise never return).
constexpr float MAX_SUB_STEPS = 1000.0f;

// Lives for one synchronous call and uses the same index as the world's static mesh table. An
// entry that markStaticMeshes does not fill stays zeroed with moving false, so the sub-steps leave
// that mesh alone.
struct SlotPose {
    Vec3 oldPosition, oldRotation; // A, B
    Vec3 newPosition, newRotation; // C, D
    bool moving;                   // a moving static mesh: blended between them in sub-steps
};

// A function of the main program through which its function numbers are looked up; null when it
// has none.
CompiledFunction* programReference()
{
    if (mainProgram == nullptr)
        return nullptr;
    // The first non-null one is enough, so a program that has only a close function can still have
    // its numbers looked up.
    for (CompiledFunction* f : {mainProgram->functions, mainProgram->loopFn, mainProgram->openFn, mainProgram->closeFn})
        if (f != nullptr)
            return f;
    return nullptr;
}

// The script function a number names in the main program (null when none or not a script function).
CompiledFunction* programFunction(int32_t index)
{
    CompiledFunction* reference = programReference();
    // The test for a negative index comes before the table look-up, because -1 is what a slot
    // without a collision function holds. The upper bound is left to functionTableEntry.
    CompiledFunction* found = reference != nullptr && index >= 0 ? functionTableEntry(reference, index) : nullptr;
    return found != nullptr && found->nativeMode == NATIVE_SCRIPT ? found : nullptr;
}

// Keys of the scene's key-frame store that world object o's path holds; 0 when it holds none.
int32_t pathKeyCount(const SceneContext* scene, int32_t o)
{
    const KeyframeStore* store = scene->keyframes;
    if (store == nullptr || o < 0 || o >= KEYFRAME_SLOTS || o >= SCENE_OBJECTS || store->lastKey < 0)
        return 0;
    // lastKey is the index of the last key, so 4 stands for five keys.
    const size_t keys = size_t(store->lastKey) + 1;
    const KeyframeKeyArrays& a = store->keyArrays;
    // Both arrays must hold the full number of keys. Callers rely on this and index any key below
    // the returned count without a further test.
    if (a.worldPosition[o].size() < keys || a.worldRotation[o].size() < keys)
        return 0;
    return int32_t(keys);
}

// SIM_FOLLOW_BY_HAND is not negative, so it has to be excluded by name: it counts as following for
// the pose blending but has no path.
bool followsPath(const SceneContext* scene, int32_t env)
{
    const int32_t o = scene->envFollowObject[env];
    return o >= 0 && o != SIM_FOLLOW_BY_HAND && scene->worldAnimMode[env] != 0;
}

// The followed world object and the collision mesh take the pose of the path at the key time.
void followPath(SceneContext* scene, int32_t env)
{
    const int32_t o = scene->envFollowObject[env];
    const int32_t keys = pathKeyCount(scene, o);
    // Only the upper bound is tested, as the callers ask followsPath first and it rejects negative
    // numbers.
    MeshObject* object = o < SCENE_OBJECTS ? scene->worldObjects[o] : nullptr;
    if (keys <= 0 || object == nullptr)
        return;
    const float t = scene->envKeyTime[env];
    const float whole = std::floor(t);
    // An infinite or NaN key time has no key index, and converting it to an integer would be
    // undefined; the object then keeps its pose.
    if (!std::isfinite(whole))
        return;
    // The remainder is taken in double before the conversion, so a large key time cannot overflow
    // the integer. With 5 keys, t = 4.25 gives k0 = 4, k1 = 0 and u = 0.25, a quarter of the way
    // from the last key back to the first. t = -0.5 gives whole = -1, k0 = 4 and u = 0.5.
    const int32_t k0 = int32_t(std::fmod(double(whole), double(keys)) + keys) % keys;
    const int32_t k1 = (k0 + 1) % keys;
    const float u = t - whole;
    const KeyframeKeyArrays& a = scene->keyframes->keyArrays;
    const Vec3 p0 = a.worldPosition[o][size_t(k0)], p1 = a.worldPosition[o][size_t(k1)];
    const Vec3 r0 = a.worldRotation[o][size_t(k0)], r1 = a.worldRotation[o][size_t(k1)];
    object->position = p0 + (p1 - p0) * u;
    // Angles are blended component by component as plain numbers, without looking for the shorter
    // way round: from 6 to 0 the blend passes 3.
    object->rotation = r0 + (r1 - r0) * u;
    if (MeshObject* mesh = scene->envCollisionMesh[env]) {
        mesh->position = object->position;
        mesh->rotation = object->rotation;
    }
}

// Runs once per sub-step while anything is followed, even with the path switched off or an object
// moved by hand. A speed of 10 adds 0.01, so one key lasts 100 sub-steps.
void advanceKeyTime(SceneContext* scene, int32_t env)
{
    if (scene->envFollowObject[env] < 0)
        return;
    const KeyframeStore* store = scene->keyframes;
    const float speed = store != nullptr ? float(store->speed) : 10.0f;
    float& t = scene->envKeyTime[env];
    t += speed * 0.001f;
    const float keys = store != nullptr ? float(store->lastKey + 1) : 0.0f;
    // One subtraction keeps the time near the key range. A time equal to the key count stays as it
    // is, and followPath maps it to key 0. Without keys the count is 0 and the time just grows.
    if (t > keys)
        t -= keys;
}

// Step 2 of the synchronous step: which static meshes move, and their poses before and after.
void markStaticMeshes(SceneContext* scene, int32_t env, PhysicsWorld* world, std::array<SlotPose, PHYSICS_MAX_STATIC_MESHES>& poses)
{
    // The cases are tested in order: a morphing mesh, then nothing followed, then a mesh flagged
    // as moved. An unflagged mesh in an environment that follows something matches none and keeps
    // its slot state.
    const int32_t follow = scene->envFollowObject[env];
    for (int32_t j = 0; j < world->staticMeshCount; ++j) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[j];
        MeshObject* m = slot.mesh;
        if (m == nullptr)
            continue;
        SlotPose& pose = poses[size_t(j)];
        if (m->morphKeyCount > 0) {
            // A morphing mesh changes shape even where it stands, so it is marked changed on every
            // call. Its SlotPose stays empty and it is not blended.
            slot.poseFixed = 0;
            m->changed = 1;
        } else if (follow < 0) {
            // With nothing followed the mesh counts as standing still, even when its renderFlags0
            // is set; both end poses are the current one.
            slot.poseFixed = 1;
            m->changed = 0;
            pose = {m->position, m->rotation, m->position, m->rotation, false};
        } else if (m->renderFlags0 != 0) {
            slot.poseFixed = 0;
            // The blend starts at the pose kept in the slot and ends at the one the mesh has now,
            // which is where the moving built-ins put it.
            pose = {slot.previousPosition, slot.previousRotation, m->position, m->rotation, true};
            // The mesh is marked changed only past the tolerance, so a flagged mesh that did not
            // really move is not. The mark is not cleared here.
            if (vec3Length(pose.oldPosition - pose.newPosition) > tolCoarse() ||
                vec3Length(pose.oldRotation - pose.newRotation) > tolCoarse())
                m->changed = 1;
        }
    }
}

void stepOnce(PhysicsWorld* world, float timeValue)
{
    physicsSetWorldTimeValue(world, timeValue);
    physicsStepWorld(world);
}

// After a threaded step of the environment has ended, what it left for this thread is run.
bool handOverThreadedStep(SceneContext* scene, int32_t env)
{
    PhysicsThreadedStep* step = scene->envThreadedStep[env];
    // No step record, or one that is not running, counts as success. False means the wait failed,
    // and callers must then leave the world untouched.
    return step == nullptr || !step->running || physicsAwaitThreadedStep(step);
}

// The threaded step's hooks reach the scene and environment it was started for.
struct HookOwner {
    SceneContext* scene;
    int32_t env;
};

HookOwner* hookOwner(SceneContext* scene, int32_t env)
{
    // Nodes of a map keep their addresses; one small record per environment ever stepped on a thread.
    static std::map<std::pair<SceneContext*, int32_t>, HookOwner> owners;
    // A second start for the same scene and environment finds the record already there, so the
    // pointer given to an earlier job stays valid. The map has no lock, so threaded steps have to
    // be started from one thread.
    auto [it, added] = owners.try_emplace({scene, env}, HookOwner{scene, env});
    (void)added;
    return &it->second;
}

void hookKeyPose(void* owner, int32_t o, int32_t key, Vec3* position, Vec3* rotation)
{
    const HookOwner* h = static_cast<const HookOwner*>(owner);
    // The count is taken afresh on every call, not from the job. When the key is out of range both
    // outputs keep what the caller put there.
    const int32_t keys = pathKeyCount(h->scene, o);
    if (key < 0 || key >= keys)
        return;
    const KeyframeKeyArrays& a = h->scene->keyframes->keyArrays;
    *position = a.worldPosition[o][size_t(key)];
    *rotation = a.worldRotation[o][size_t(key)];
}

// Sets the world object alone; the collision mesh that goes with it travels in the job as envMesh.
void hookApplyFollowedPose(void* owner, int32_t o, Vec3 position, Vec3 rotation)
{
    const HookOwner* h = static_cast<const HookOwner*>(owner);
    if (o < 0 || o >= SCENE_OBJECTS)
        return;
    if (MeshObject* object = h->scene->worldObjects[o]) {
        object->position = position;
        object->rotation = rotation;
    }
}

void hookCollisionCallback(void* owner)
{
    const HookOwner* h = static_cast<const HookOwner*>(owner);
    // The function number is read when the callback runs, so one set after the step was started is
    // the one that counts.
    simRunCollisionFunction(h->scene, h->env);
}

// The same test by which markStaticMeshes recognises a moved mesh.
bool hookPathDriven(void*, const MeshObject* mesh) { return mesh->renderFlags0 != 0; }

// Steps 5 to 7 of creation: a new world holding `mesh` (when given) with the settings applied.
PhysicsWorld* newWorld(MeshObject* mesh, float response, float friction)
{
    // The settings are read once, at creation. A later change of a setting does not reach an
    // existing world through this code.
    PhysicsWorld* world = physicsCreateWorld();
    physicsClearWorld(world);
    if (mesh != nullptr)
        physicsAddStaticMesh(world, mesh, response, friction,
                             mesh->faceCount > 3 ? envDepth.load(std::memory_order_relaxed) : 1);
    physicsSetWorldIterations(world, physicsIterations.load(std::memory_order_relaxed));
    physicsSetWorldGravity(world, 9.81f);
    physicsSetWorldApproximation(world, physicsApproximation.load(std::memory_order_relaxed) != 0 ? 1 : 0);
    physicsInitWorldModeFlags(world);
    if (physicsTimeScaling.load(std::memory_order_relaxed) != 0)
        physicsEnableWorldTimeScaling(world);
    else
        physicsDisableWorldTimeScaling(world);
    physicsSetWorldTimeScale(world, float(physicsTimeScale.load(std::memory_order_relaxed)));
    physicsEnableWorldContactRecording(world);
    physicsSetWorldStaticIterations(world, physicsStaticIterations.load(std::memory_order_relaxed));
    physicsResetWorldBodies(world);
    return world;
}

// Leaves the collision function and the path switch of the slot alone, so recreating an
// environment does not reset them here.
void resetSlotWords(SceneContext* scene, int32_t env)
{
    scene->envFollowObject[env] = -1;
    scene->envStepAccumulator[env] = 0.0f;
    scene->envKeyTime[env] = 0.0f;
}

// The slot's collision mesh is replaced by `mesh`; the old one is in no world any more.
void setCollisionMesh(SceneContext* scene, int32_t env, MeshObject* mesh)
{
    // The comparison keeps a mesh that is already in the slot from being deleted just before it is
    // stored again.
    if (scene->envCollisionMesh[env] != mesh)
        meshDelete(scene->envCollisionMesh[env]);
    scene->envCollisionMesh[env] = mesh;
}

bool hasFixedFaces() { return physicsFixedObjects()->faceCount > 0; }

// The caller owns the new mesh; both users hand it to setCollisionMesh, which makes the slot its
// owner.
MeshObject* meshFromFixedObjects()
{
    MeshObject* mesh = meshBuilderToMesh(physicsFixedObjects());
    meshCalculateNormals(mesh, -1);
    meshPrepareCollision(mesh);
    return mesh;
}

// The old world goes (its threaded step ended); the collision mesh goes with it unless kept.
bool destroyWorld(SceneContext* scene, int32_t env, bool keepCollisionMesh)
{
    if (scene->physicsWorlds[env] == nullptr)
        return true;
    MeshObject* kept = keepCollisionMesh ? scene->envCollisionMesh[env] : nullptr;
    // The slot is emptied for the time of the call so that destroying the environment cannot reach
    // the mesh. It is put back afterwards even when the destruction failed.
    if (kept != nullptr)
        scene->envCollisionMesh[env] = nullptr;
    const bool destroyed = physicsDestroyEnvironment(scene, env);
    if (kept != nullptr)
        scene->envCollisionMesh[env] = kept;
    return destroyed;
}

} // namespace

int32_t simMainFunctionIndex(const char* name)
{
    CompiledFunction* reference = programReference();
    if (reference == nullptr || name == nullptr)
        return -1;
    const int32_t index = findFunctionIndex(reference, name);
    // A name can also belong to a function that is not a script function, so the number found is
    // checked once more through programFunction.
    return programFunction(index) != nullptr ? index : -1;
}

CompiledFunction* simMainFunction(int32_t index) { return programFunction(index); }

bool simValidEnvironment(int32_t n) { return n >= 0 && n < SIM_ENVIRONMENTS; }

PhysicsWorld* simEnvironment(int32_t n)
{
    return simValidEnvironment(n) && currentScene != nullptr ? currentScene->physicsWorlds[n] : nullptr;
}

// Null stands both for no world and for a wait that timed out. A caller that must tell them apart
// asks simEnvironment first.
PhysicsWorld* simQuietEnvironment(int32_t n)
{
    PhysicsWorld* world = simEnvironment(n);
    return world != nullptr && physicsAwaitStepDone(world) ? world : nullptr;
}

int32_t simAddStaticMesh(PhysicsWorld* world, MeshObject* mesh, float response)
{
    // A mesh of three faces or fewer gets depth 1, the rule newWorld uses too. The water built-ins
    // come here with a negative response.
    const int32_t depth = mesh->faceCount > 3 ? envDepth.load(std::memory_order_relaxed) : 1;
    return physicsAddStaticMesh(world, mesh, response, envFriction.load(std::memory_order_relaxed), depth);
}

int32_t simCreateEnvironment(SceneContext* scene, int32_t env)
{
    // Replaces an existing world, which is destroyed before the fixed faces are tested: without
    // faces the answer is -1 and the old world is already gone.
    if (!simValidEnvironment(env) || !destroyWorld(scene, env, false))
        return -1;
    if (!hasFixedFaces())
        return -1;
    resetSlotWords(scene, env);
    MeshObject* mesh = meshFromFixedObjects();
    setCollisionMesh(scene, env, mesh);
    scene->physicsWorlds[env] = newWorld(mesh, envResponse.load(std::memory_order_relaxed),
                                         envFriction.load(std::memory_order_relaxed));
    return 0;
}

int32_t simCreateEnvironmentParams(SceneContext* scene, int32_t env, float response, float friction)
{
    if (!simValidEnvironment(env) || !hasFixedFaces())
        return -1;
    // Unlike simCreateEnvironment this one keeps an existing world and answers 0; the response and
    // friction passed are then not used.
    if (scene->physicsWorlds[env] != nullptr)
        return 0;
    resetSlotWords(scene, env);
    MeshObject* mesh = meshFromFixedObjects();
    setCollisionMesh(scene, env, mesh);
    scene->physicsWorlds[env] = newWorld(mesh, response, friction);
    return 0;
}

int32_t simCreateEnvironmentFromWorldObject(SceneContext* scene, int32_t env, int32_t n, float response,
                                            float friction)
{
    if (!simValidEnvironment(env) || n < 0 || n >= scene->worldCount || n >= SCENE_OBJECTS ||
        scene->worldObjects[n] == nullptr)
        return -1;
    if (scene->physicsWorlds[env] != nullptr)
        return 0;
    resetSlotWords(scene, env);
    // The world gets a copy of its own, so preparing it for collision and moving it later do not
    // touch the drawn world object.
    MeshObject* mesh = meshClone(scene->worldObjects[n]);
    meshPrepareCollision(mesh);
    setCollisionMesh(scene, env, mesh);
    scene->physicsWorlds[env] = newWorld(mesh, response, friction);
    return 0;
}

int32_t simCreateEnvironmentVoid(SceneContext* scene, int32_t env)
{
    if (!simValidEnvironment(env) || !destroyWorld(scene, env, true))
        return -1;
    resetSlotWords(scene, env);
    // The slot's collision mesh survives but the new world does not list it. Without a mesh the
    // two zeros are never read.
    scene->physicsWorlds[env] = newWorld(nullptr, 0.0f, 0.0f);
    return 0;
}

int32_t simDeleteEnvironment(SceneContext* scene, int32_t env)
{
    if (!simValidEnvironment(env) || scene->physicsWorlds[env] == nullptr)
        return 0;
    // Deleting an absent environment is a success; -1 means the world could not be destroyed.
    return physicsDestroyEnvironment(scene, env) ? 0 : -1;
}

void simRunCollisionFunction(SceneContext* scene, int32_t env)
{
    if (CompiledFunction* f = programFunction(scene->envCollisionFunction[env]))
        runScriptFunctionFloat(f, nullptr, nullptr);
}

void simDeliverProps(SceneContext* scene, int32_t env)
{
    const int32_t count = std::min(scene->addedCount, SCENE_OBJECTS);
    for (int32_t i = 0; i < count; ++i) {
        MeshObject* o = scene->addedObjects[i];
        const PhysicsBody* body = scene->propBodies[i];
        // Index i names both the added object and its body, so the two tables have to stay in
        // step.
        if (o == nullptr || body == nullptr || scene->addedPhysicsEnv[i] != env)
            continue;
        o->transformMode = 512;
        // In mode 512 the placement is read from worldMatrix; position and rotation are not
        // updated here and may be out of date.
        o->worldMatrix = body->worldMatrix;
    }
}

int32_t simCalculateEnvironment(SceneContext* scene, int32_t env, float dt)
{
    PhysicsWorld* world = simValidEnvironment(env) ? scene->physicsWorlds[env] : nullptr;
    if (world == nullptr)
        return 0;
    // Must come before anything is written: a step still running would be using the same world and
    // meshes. On failure nothing has been changed.
    if (!handOverThreadedStep(scene, env) || !physicsAwaitStepDone(world))
        return -1;
    std::array<SlotPose, PHYSICS_MAX_STATIC_MESHES> poses{};
    markStaticMeshes(scene, env, world, poses);
    world->delivered = 1;
    if (physicsFullProcessing.load(std::memory_order_relaxed) == 0) {
        if (followsPath(scene, env))
            followPath(scene, env);
        // Without full processing the whole time goes into one step: a dt of 2 makes a single step
        // of 0.07, with no blending of moved meshes.
        stepOnce(world, dt * 0.035f);
        simRunCollisionFunction(scene, env);
        advanceKeyTime(scene, env);
    } else {
        float& accumulator = scene->envStepAccumulator[env];
        // An infinite or NaN dt is ignored, as it would stay in the accumulator for all later
        // calls.
        if (std::isfinite(dt))
            accumulator += dt;
        // The loop ends at 1, not at 0, hence the extra one: a cut accumulator of 1001 gives 1000
        // sub-steps and leaves 1 for the next call.
        accumulator = std::min(accumulator, MAX_SUB_STEPS + 1.0f);
        const int32_t n = int32_t(accumulator);
        for (int32_t i = 1; accumulator > 1.0f && !scriptWorkMustStop(); ++i) {
            // For an accumulator of 2.5, n is 2: the sub-steps run with f = 0.5 and f = 1, and 0.5
            // is carried over. A stop request ends the loop early and leaves the rest in the
            // accumulator.
            const float f = float(i) / float(n);
            if (scene->envFollowObject[env] >= 0) {
                for (int32_t j = 0; j < world->staticMeshCount; ++j) {
                    MeshObject* m = world->staticMeshes[j].mesh;
                    const SlotPose& pose = poses[size_t(j)];
                    if (m == nullptr || !pose.moving)
                        continue;
                    m->position = f * pose.newPosition + (1.0f - f) * pose.oldPosition;
                    m->rotation = f * pose.newRotation + (1.0f - f) * pose.oldRotation;
                }
            }
            // Comes after the blend, so on a path the collision mesh takes the path's pose and not
            // the blended one.
            if (followsPath(scene, env))
                followPath(scene, env);
            stepOnce(world, 0.035f);
            simRunCollisionFunction(scene, env);
            // The key time moves on last, so the collision function still sees the time that
            // belongs to the pose just stepped.
            advanceKeyTime(scene, env);
            accumulator -= 1.0f;
        }
    }
    simDeliverProps(scene, env);
    // The release order makes the writes above visible to a thread that reads the flag with
    // acquire order.
    world->stepDone.store(1, std::memory_order_release);
    // A step the stop request cut short answers as a failed one; the world stays usable.
    return scriptStopRequested() ? -1 : 0;
}

int32_t simCalculateThreadedEnvironment(SceneContext* scene, int32_t env, float dt)
{
    PhysicsWorld* world = simValidEnvironment(env) ? scene->physicsWorlds[env] : nullptr;
    if (world == nullptr)
        return 0;
    PhysicsThreadedStep*& step = scene->envThreadedStep[env];
    // Created at the first threaded step of the environment and reused by later ones.
    if (step == nullptr)
        step = new PhysicsThreadedStep();
    // An earlier step is handed over (its collision function runs here) before the job is read.
    if (!handOverThreadedStep(scene, env) || !physicsAwaitStepDone(world))
        return -1;
    const int32_t follow = scene->envFollowObject[env];
    PhysicsThreadedJob job{};
    job.world = world;
    job.dt = dt;
    job.followIndex = follow;
    job.pathSwitch = scene->worldAnimMode[env] != 0 ? 1 : 0;
    // The job holds the address and not a copy, so the slot's key time belongs to the step until
    // that has been handed over.
    job.pathTime = &scene->envKeyTime[env];
    // With nothing followed the index is -1 and the count is 0.
    job.keyCount = pathKeyCount(scene, follow);
    job.keyTimeStep = scene->keyframes != nullptr ? float(scene->keyframes->speed) : 10.0f;
    job.envMesh = scene->envCollisionMesh[env];
    job.hooks = {hookOwner(scene, env), hookKeyPose, hookApplyFollowedPose, hookCollisionCallback, hookPathDriven};
    return physicsStartThreadedStep(step, job) ? 0 : -1;
}

int32_t simWaitThreadedEnvironment(SceneContext* scene, int32_t env)
{
    PhysicsWorld* world = simValidEnvironment(env) ? scene->physicsWorlds[env] : nullptr;
    if (world == nullptr)
        return 0;
    if (!handOverThreadedStep(scene, env) || !physicsAwaitStepDone(world))
        return -1;
    // The matrices have to be brought up to date before the delivery, which only copies what the
    // bodies hold.
    physicsUpdateBodyMatrices(world);
    world->delivered = 1;
    simDeliverProps(scene, env);
    return 0;
}

void simEnvironmentsRunStartReset()
{
    physicsResetSettings();
    for (int32_t env = 0; env < SCENE_OBJECTS; ++env) {
        // -1 is the number programFunction turns into null, so no collision function runs until a
        // script sets one.
        mainScene.envCollisionFunction[env] = -1;
        mainScene.envStepAccumulator[env] = 0.0f;
        mainScene.envKeyTime[env] = 0.0f;
    }
}
