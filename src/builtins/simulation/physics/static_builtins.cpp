// The static contents of environments: collision copies of world objects, added objects, impostor
// sources, clones and water meshes, planes, the built-ins that move static geometry, and the feed of
// added objects into the fixed objects. A copy replaced in its table entry stays alive while a world
// lists it (it moves to that environment's retired meshes); a 129th static mesh or plane is not added
// and its copy is freed. An environment number outside 0 .. 8191 is an absent environment (0); object
// and clone numbers outside their tables, or naming no object, are refused with -1.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/simulation/physics/sim_environments.h"
#include "foundation/maths/mat4.h"
#include "mesh/collision/collision_prep.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "physics/physics_environment.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

// Answers a wait that timed out and an object or clone number that names nothing. An absent
// environment answers 0, the same as success.
constexpr int32_t STATIC_REFUSED = -1;
// The one clone kind whose source is an added object; a clone of another kind adds nothing and
// answers 0.
constexpr int32_t ADDED_CLONE_KIND = 2;

// The callers use the result without a null test, so a current scene must be set before these
// built-ins run.
SceneContext* staticScene() { return currentScene; }

MeshObject* staticAddedAt(SceneContext* s, int32_t n) {
    // The count is limited to the table size. An empty entry gives null as well, so a single null
    // test covers a bad number and a missing object.
    return n >= 0 && n < std::min(s->addedCount, SCENE_OBJECTS) ? s->addedObjects[n] : nullptr;
}

MeshObject* staticWorldAt(SceneContext* s, int32_t n) {
    return n >= 0 && n < std::min(s->worldCount, SCENE_OBJECTS) ? s->worldObjects[n] : nullptr;
}

// An added object's copy stands where the object is drawn; a matrix-posed object gives only its
// translation.
void placeAsAdded(MeshObject* copy, const MeshObject* object) {
    // simDeliverProps puts props into mode 512 and writes only their matrix, so their position and
    // rotation cannot be relied on here.
    if (object->transformMode == 512) {
        copy->position = {object->worldMatrix.m[12], object->worldMatrix.m[13], object->worldMatrix.m[14]};
        copy->rotation = {0.0f, 0.0f, 0.0f};
    } else {
        copy->position = object->position;
        copy->rotation = object->rotation;
    }
}

// The common end of the add sequence: the copy replaces the entry's and becomes a static mesh of the
// world. A full table keeps the entry and frees the copy.
void addCopy(SceneContext* s, PhysicsWorld* world, MeshObject*& entry, MeshObject* copy, float response,
             int32_t* slotRecord) {
    // The copy belongs to this function from here on, whichever way it returns. Testing before the
    // release is what keeps the old entry when the table is full.
    if (world->staticMeshCount >= PHYSICS_MAX_STATIC_MESHES) {
        meshDelete(copy);
        return;
    }
    // Has to happen before the entry is overwritten, or the old copy would be lost. If a world
    // still lists that copy it goes on colliding, so adding the same object twice gives two static
    // meshes.
    physicsReleaseStaticEntry(s, entry);
    meshPrepareCollision(copy);
    // Starts the copy as a mesh at rest; the moving built-ins set this to 1, and markStaticMeshes
    // then takes it as moved.
    copy->renderFlags0 = 0;
    // Read before the mesh is added, while the count is still the index the mesh will take: with
    // three meshes listed, the new one is number 3.
    if (slotRecord != nullptr) *slotRecord = world->staticMeshCount;
    entry = copy;
    simAddStaticMesh(world, copy, response);
}

// The environment's world once no threaded step of it runs. `refused` when the wait timed out; null
// without refusal when the environment does not exist.
PhysicsWorld* worldFor(int32_t env, bool& refused) {
    refused = false;
    // The plain look-up comes first because simQuietEnvironment gives null for an absent world and
    // for a time-out alike; only the second is a refusal.
    if (simEnvironment(env) == nullptr) return nullptr;
    PhysicsWorld* world = simQuietEnvironment(env);
    refused = world == nullptr;
    return world;
}

float response() { return envResponse.load(std::memory_order_relaxed); }

int32_t addAdded(int32_t env, int32_t add, float responseValue) {
    SceneContext* s = staticScene();
    bool refused;
    PhysicsWorld* world = worldFor(env, refused);
    MeshObject* object = staticAddedAt(s, add);
    // The object is tested before the world, so a bad object number answers -1 even when the
    // environment does not exist.
    if (refused || object == nullptr) return STATIC_REFUSED;
    if (world == nullptr) return 0;
    MeshObject* copy = meshClone(object);
    placeAsAdded(copy, object);
    // The entry and the slot record are both kept under the added object's number.
    addCopy(s, world, s->addedEnvPhysics[add], copy, responseValue, &s->addedCollisionSlot[add]);
    return 0;
}

int32_t YUB_MSABI addAddedToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    return addAdded(a[0].intValue, a[1].intValue, response());
}

int32_t YUB_MSABI addWaterAddedToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    // Water uses the same path as a solid mesh and differs only by the negated response.
    return addAdded(a[0].intValue, a[1].intValue, -a[2].floatValue);
}

// The added object serving as `object`'s navigation mesh, or null.
MeshObject* navigationProxy(SceneContext* s, const MeshObject* object) {
    // A number outside the added objects also gives null and is treated as having no proxy.
    return object->navObject >= 0 ? staticAddedAt(s, object->navObject) : nullptr;
}

// The geometry an impostor source stands for: its navigation proxy, else its clone source (or that
// source's proxy); null when it has neither.
MeshObject* impostorGeometry(SceneContext* s, const MeshObject* object) {
    // Looks one step back and no further. If object 7 has clone source 3, and 3 has navigation
    // object 9, the result is 9; if 3 has none, the result is 3 itself.
    if (MeshObject* proxy = navigationProxy(s, object)) return proxy;
    MeshObject* source = object->cloneSource >= 0 ? staticAddedAt(s, object->cloneSource) : nullptr;
    if (source == nullptr) return nullptr;
    MeshObject* proxy = navigationProxy(s, source);
    return proxy != nullptr ? proxy : source;
}

int32_t YUB_MSABI addAddedImpostorsToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = staticScene();
    const int32_t add = a[1].intValue;
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    MeshObject* object = staticAddedAt(s, add);
    if (refused || object == nullptr) return STATIC_REFUSED;
    // Null here means either an absent environment or an object with nothing to stand for it; both
    // answer 0.
    MeshObject* geometry = world != nullptr ? impostorGeometry(s, object) : nullptr;
    if (geometry == nullptr) return 0;
    MeshObject* copy = meshClone(geometry);
    // The shape comes from the proxy or source, but the place is that of the object named in the
    // call.
    placeAsAdded(copy, object);
    addCopy(s, world, s->addedEnvPhysics[add], copy, response(), &s->addedCollisionSlot[add]);
    return 0;
}

int32_t YUB_MSABI addObjToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = staticScene();
    const int32_t n = a[1].intValue;
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    MeshObject* object = staticWorldAt(s, n);
    if (refused || object == nullptr) return STATIC_REFUSED;
    if (world == nullptr) return 0;
    // A world object wound the other way collides by its reversed faces.
    MeshObject* copy = object->renderFlags0 != 0 ? meshCloneInverted(object) : meshClone(object);
    copy->position = object->position;
    copy->rotation = object->rotation;
    // World objects have a table of their own and no slot record, hence the null.
    addCopy(s, world, s->worldObjPhysics[n], copy, response(), nullptr);
    return 0;
}

int32_t YUB_MSABI addCloneToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = staticScene();
    const int32_t clone = a[1].intValue;
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    // The bounds must be tested before the slot is read below. The clone number is refused even
    // when the environment is absent.
    if (refused || clone < 0 || clone >= SCENE_CLONE_SLOTS) return STATIC_REFUSED;
    const CloneSlot& slot = s->cloneSlots[clone];
    MeshObject* source = slot.sourceKind == ADDED_CLONE_KIND ? staticAddedAt(s, slot.source) : nullptr;
    if (world == nullptr || source == nullptr) return 0;
    MeshObject* copy = meshClone(source);
    copy->position = {slot.position[0], slot.position[1], slot.position[2]};
    copy->rotation = {slot.rotation[0], slot.rotation[1], slot.rotation[2]};
    // The copy is filed under the source object and not under the clone. A second clone of the
    // same source takes over the entry and the slot record, while the first copy stays in the
    // world.
    addCopy(s, world, s->addedEnvPhysics[slot.source], copy, response(), &s->addedCollisionSlot[slot.source]);
    return 0;
}

// The voxel water entry lets go of what it holds; the voxel object itself is never freed here.
void releaseVoxelWater(SceneContext* s) {
    // The entry is the voxel object itself after the direct built-in has run; it is then only
    // forgotten. Otherwise it is a copy and is released like any other.
    if (s->waterVoxelPhysics == s->voxelMesh)
        s->waterVoxelPhysics = nullptr;
    else
        physicsReleaseStaticEntry(s, s->waterVoxelPhysics);
}

int32_t YUB_MSABI addWaterVoxelToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = staticScene();
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    if (refused) return STATIC_REFUSED;
    // The room in the table is tested here as well, because the old entry is let go before addCopy
    // makes its own test.
    if (world == nullptr || s->voxelMesh == nullptr || world->staticMeshCount >= PHYSICS_MAX_STATIC_MESHES) return 0;
    MeshObject* copy = meshClone(s->voxelMesh);
    copy->position = copy->rotation = {0.0f, 0.0f, 0.0f};
    // Has to run before addCopy, whose release of the entry must not be handed the voxel object.
    releaseVoxelWater(s);
    addCopy(s, world, s->waterVoxelPhysics, copy, -a[1].floatValue, nullptr);
    return 0;
}

int32_t YUB_MSABI addWaterVoxelDirectToEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = staticScene();
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    if (refused) return STATIC_REFUSED;
    MeshObject* voxel = s->voxelMesh;
    if (world == nullptr || voxel == nullptr || world->staticMeshCount >= PHYSICS_MAX_STATIC_MESHES) return 0;
    releaseVoxelWater(s);
    // No copy is made: the world lists the voxel object itself, which therefore has to outlive its
    // listing.
    s->waterVoxelPhysics = voxel;
    // This moves the live voxel object to the origin, not a copy of it.
    voxel->position = voxel->rotation = {0.0f, 0.0f, 0.0f};
    meshPrepareCollision(voxel);
    simAddStaticMesh(world, voxel, -a[1].floatValue);
    return 0;
}

// Planes and the moving built-ins need the environment (0 when it does not exist).
int32_t YUB_MSABI addPlane(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    if (refused) return STATIC_REFUSED;
    // The answer is 0 whether or not the plane table had room.
    if (world != nullptr)
        physicsAddPlane(world, a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue, response(),
                        envFriction.load(std::memory_order_relaxed));
    return 0;
}

int32_t YUB_MSABI addPlaneWater(ScriptVariable* a, int32_t*, const char*) {
    bool refused;
    PhysicsWorld* world = worldFor(a[0].intValue, refused);
    if (refused) return STATIC_REFUSED;
    // The last argument is passed on as it is, whereas the water meshes negate theirs.
    if (world != nullptr)
        physicsAddWaterPlane(world, a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue,
                             a[5].floatValue, envFriction.load(std::memory_order_relaxed));
    return 0;
}

// Reads three arguments from first on, so the built-in's row must declare that many floats there.
Vec3 vectorOf(const ScriptVariable* a, int32_t first) {
    return {a[first].floatValue, a[first + 1].floatValue, a[first + 2].floatValue};
}

// The environment's own collision mesh, once its world is quiet; null (refused or absent) otherwise.
MeshObject* envMesh(int32_t env, int32_t& result) {
    bool refused;
    PhysicsWorld* world = worldFor(env, refused);
    // The result is set on every path, so callers can return it directly. Null with result 0 also
    // covers a world whose slot has no collision mesh.
    result = refused ? STATIC_REFUSED : 0;
    return world != nullptr ? staticScene()->envCollisionMesh[env] : nullptr;
}

int32_t YUB_MSABI setEnvPosition(ScriptVariable* a, int32_t*, const char*) {
    int32_t result;
    if (MeshObject* mesh = envMesh(a[0].intValue, result)) {
        mesh->position = vectorOf(a, 1);
        // The followed object is left alone. While it is negative, markStaticMeshes takes the mesh
        // as standing still at its new place and does not blend towards it.
        mesh->renderFlags0 = 1;
    }
    return result;
}

int32_t YUB_MSABI setEnvRotation(ScriptVariable* a, int32_t*, const char*) {
    int32_t result;
    if (MeshObject* mesh = envMesh(a[0].intValue, result)) {
        mesh->rotation = vectorOf(a, 1);
        mesh->renderFlags0 = 1;
    }
    return result;
}

int32_t YUB_MSABI setEnvTransformationWO(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue, wo = a[1].intValue;
    MeshObject* object = staticWorldAt(staticScene(), wo);
    // The world object is checked first, so a bad number is refused before any wait for the world.
    if (object == nullptr) return STATIC_REFUSED;
    int32_t result;
    if (MeshObject* mesh = envMesh(env, result)) {
        mesh->position = object->position;
        mesh->rotation = object->rotation;
        mesh->renderFlags0 = 1;
        // The number is then not negative, so the next synchronous step with full processing
        // blends the mesh to the new pose; with the path switched on, the object's path takes
        // over.
        staticScene()->envFollowObject[env] = wo;
    }
    return result;
}

// An object and its collision copy moved together; the environment then follows `follow`.
int32_t moveWithCopy(int32_t env, MeshObject* object, MeshObject* copy, bool position, Vec3 value, int32_t follow) {
    bool refused;
    PhysicsWorld* world = worldFor(env, refused);
    if (refused || object == nullptr) return STATIC_REFUSED;
    // Without a collision copy the object itself is not moved either, although the answer is 0.
    if (world == nullptr || copy == nullptr) return 0;
    (position ? object->position : object->rotation) = value;
    // Both parts are copied, whichever one was set, so the copy also catches up with an earlier
    // move of the object alone.
    copy->position = object->position;
    copy->rotation = object->rotation;
    copy->renderFlags0 = 1;
    // A number that is not negative is what lets markStaticMeshes see the copy as moving.
    // SIM_FOLLOW_BY_HAND does this without naming a path.
    staticScene()->envFollowObject[env] = follow;
    return 0;
}

MeshObject* addedCopy(int32_t add) {
    // The bound is tested here because callers look up the copy as an argument, before
    // moveWithCopy has checked that the object exists.
    return add >= 0 && add < SCENE_OBJECTS ? staticScene()->addedEnvPhysics[add] : nullptr;
}

MeshObject* worldCopy(int32_t wo) { return wo >= 0 && wo < SCENE_OBJECTS ? staticScene()->worldObjPhysics[wo] : nullptr; }

int32_t YUB_MSABI setEnvAddPosition(ScriptVariable* a, int32_t*, const char*) {
    const int32_t add = a[1].intValue;
    return moveWithCopy(a[0].intValue, staticAddedAt(staticScene(), add), addedCopy(add), true, vectorOf(a, 2), SIM_FOLLOW_BY_HAND);
}

int32_t YUB_MSABI setEnvAddRotation(ScriptVariable* a, int32_t*, const char*) {
    const int32_t add = a[1].intValue;
    return moveWithCopy(a[0].intValue, staticAddedAt(staticScene(), add), addedCopy(add), false, vectorOf(a, 2), SIM_FOLLOW_BY_HAND);
}

int32_t YUB_MSABI setEnvWOPosition(ScriptVariable* a, int32_t*, const char*) {
    const int32_t wo = a[1].intValue;
    // Passes the world object's own number to be followed, where the added-object variants pass
    // SIM_FOLLOW_BY_HAND.
    return moveWithCopy(a[0].intValue, staticWorldAt(staticScene(), wo), worldCopy(wo), true, vectorOf(a, 2), wo);
}

int32_t YUB_MSABI setEnvWORotation(ScriptVariable* a, int32_t*, const char*) {
    const int32_t wo = a[1].intValue;
    return moveWithCopy(a[0].intValue, staticWorldAt(staticScene(), wo), worldCopy(wo), false, vectorOf(a, 2), wo);
}

// The added object's collision copy once the world listing it is quiet; null when it has none.
MeshObject* quietAddedCopy(int32_t add, int32_t& result) {
    result = staticAddedAt(staticScene(), add) != nullptr ? 0 : STATIC_REFUSED;
    MeshObject* copy = result == 0 ? addedCopy(add) : nullptr;
    if (copy == nullptr) return nullptr;
    // These built-ins are given no environment, so the world is found by the copy it lists. A
    // negative number means no world lists it, and there is nothing to wait for.
    const int32_t env = physicsEnvironmentListing(staticScene(), copy);
    if (env >= 0 && simQuietEnvironment(env) == nullptr) {
        result = STATIC_REFUSED;
        return nullptr;
    }
    return copy;
}

int32_t YUB_MSABI setPositionRotationAddedEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    const float* pos = a[1].floatData;
    const float* rot = a[2].floatData;
    // Both vectors are needed, and each must hold at least three floats.
    if (pos == nullptr || rot == nullptr) return STATIC_REFUSED;
    int32_t result;
    // The first argument is the number of an added object, although the row calls it wo. Only the
    // copy moves; the object, renderFlags0 and the followed object stay as they were.
    if (MeshObject* copy = quietAddedCopy(a[0].intValue, result)) {
        copy->position = {pos[0], pos[1], pos[2]};
        copy->rotation = {rot[0], rot[1], rot[2]};
    }
    return result;
}

int32_t YUB_MSABI setKeysAddedEnvPhysic(ScriptVariable* a, int32_t*, const char*) {
    const int32_t key1 = a[1].intValue, key2 = a[2].intValue;
    int32_t result;
    MeshObject* copy = quietAddedCopy(a[0].intValue, result);
    // The result is 0 for an object without a copy and -1 for a refusal.
    if (copy == nullptr) return result;
    // The keys name morph key arrays of the copy: only existing ones are taken.
    if (key1 < 0 || key1 >= copy->morphKeyCount || key2 < 0 || key2 >= copy->morphKeyCount) return STATIC_REFUSED;
    copy->morphKeyA = key1;
    copy->morphKeyB = key2;
    // The keys were checked above; the blend value is stored as given.
    copy->morphBlend = a[3].floatValue;
    return 0;
}

int32_t YUB_MSABI addFixedObjectAddedImpostors(ScriptVariable* a, int32_t*, const char*) {
    SceneContext* s = staticScene();
    MeshObject* object = staticAddedAt(s, a[0].intValue);
    if (object == nullptr) return STATIC_REFUSED;
    // An object with a navigation mesh of its own adds nothing, and that counts as success.
    if (navigationProxy(s, object) != nullptr) return 0;
    MeshObject* source = object->cloneSource >= 0 ? staticAddedAt(s, object->cloneSource) : nullptr;
    // A negative clone source means the object has none. A number that names no object is an error
    // and is not treated as having no source.
    if (object->cloneSource >= 0 && source == nullptr) return STATIC_REFUSED;
    MeshObject* copy;
    if (source == nullptr) {
        copy = meshClone(object);
        // Without a source the object's own shape is used, at the pose its clone carries.
        meshUpdateWorldCoords(copy);
    } else {
        MeshObject* proxy = navigationProxy(s, source);
        // With a source the shape is the source's, or its proxy's, while the placement below is
        // that of the object named in the call.
        copy = meshClone(proxy != nullptr ? proxy : source);
        Mat4 placement;
        if (object->transformMode == 512)
            placement = object->worldMatrix;
        else
            meshObjectMatrix(object, placement);
        // The same matrix without its translation, for what has to turn with the object but must
        // not be shifted.
        Mat4 turn = placement;
        turn.m[12] = turn.m[13] = turn.m[14] = 0.0f;
        meshUpdateWorldCoordsFromMatrix(copy, placement, turn);
    }
    // The faces reach a world only when an environment is next created from the fixed objects;
    // existing worlds do not change.
    meshBuilderAppendWorld(physicsFixedObjects(), copy);
    // The copy served only to carry the world coordinates into the builder.
    meshDelete(copy);
    return 0;
}

// Each handler reads its arguments by position, so the parameter order and types in a row's text
// must match the indices and fields it uses. Two names may share one handler, as addObjToEnvPhysic
// and addWorldToEnvPhysic do.
const BuiltinIntRow staticIntRows[] = {
    {"int addAddedToEnvPhysic(int wo,int add)", addAddedToEnvPhysic},
    {"int addAddedImpostorsToEnvPhysic(int wo,int add)", addAddedImpostorsToEnvPhysic},
    {"int addObjToEnvPhysic(int wo,int obj)", addObjToEnvPhysic},
    {"int addWorldToEnvPhysic(int wo,int obj)", addObjToEnvPhysic},
    {"int addCloneToEnvPhysic(int wo,int clone)", addCloneToEnvPhysic},
    {"int addWaterAddedToEnvPhysic(int wo,int add,float visco)", addWaterAddedToEnvPhysic},
    {"int addWaterVoxelToEnvPhysic(int wo,float visco)", addWaterVoxelToEnvPhysic},
    {"int addWaterVoxelDirectToEnvPhysic(int wo,float visco)", addWaterVoxelDirectToEnvPhysic},
    {"int addPlane(int wo,float a,float b,float c,float d)", addPlane},
    {"int addPlaneWater(int wo,float a,float b,float c,float d,float visco)", addPlaneWater},
    {"int setEnvPosition(int env,float x,float y,float z)", setEnvPosition},
    {"int setEnvRotation(int env,float x,float y,float z)", setEnvRotation},
    {"int setEnvAddPosition(int env,int add,float x,float y,float z)", setEnvAddPosition},
    {"int setEnvAddRotation(int env,int add,float x,float y,float z)", setEnvAddRotation},
    {"int setEnvWOPosition(int env,int wo,float x,float y,float z)", setEnvWOPosition},
    {"int setEnvWORotation(int env,int wo,float x,float y,float z)", setEnvWORotation},
    {"int setEnvTransformationWO(int env,int wo)", setEnvTransformationWO},
    {"int setPositionRotationAddedEnvPhysic(int wo,vector pos,vector rot)", setPositionRotationAddedEnvPhysic},
    {"int setKeysAddedEnvPhysic(int wo,int key1,int key2,float t)", setKeysAddedEnvPhysic},
    {"int addFixedObjectAddedImpostors(int n)", addFixedObjectAddedImpostors},
};

}  // namespace

BuiltinRowList staticBuiltinRows() {
    // The list points into the static table above, so it stays valid after the return. The null
    // and 0 leave its second table empty.
    return {staticIntRows, int32_t(std::size(staticIntRows)), nullptr, 0};
}
