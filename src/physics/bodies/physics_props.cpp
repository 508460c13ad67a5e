/*
 * Builds rigid bodies from mesh geometry and takes them out of their worlds again. The creators
 * pick a source mesh, copy it, fit a box to it, choose a shape, measure it and pass the body
 * through finishBody before it is listed. Removal has two separate halves: dropBody clears links
 * and the world's list, and physicsReleasePropBody frees memory, so the first has to come before
 * the second. Worlds are waited on through physicsAwaitStepDone before their lists change. The
 * scene reaches the release functions through hooks filled at the end.
 */
#include "physics/bodies/physics_props.h"

#include <cmath>
#include <vector>

#include "foundation/maths/quat.h"
#include "mesh/collision/collision_prep.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_environment.h"
#include "physics/bodies/physics_move_collide.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_pool.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "player/run/run_start.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

PropSettings propSettings;

void physicsResetPropSettings()
{
    // A default-constructed copy supplies the values, so the initialisers in the struct stay the
    // one place where they are set.
    const PropSettings start;
    propSettings.response = start.response;
    propSettings.friction = start.friction;
    propSettings.massScale = start.massScale;
    propSettings.massFactor = start.massFactor;
}

namespace {

enum class PropShape { None, Compound, Sphere, Mesh, Convex };

struct ShapeChoice {
    PropShape shape;
    bool keepsCopy; // the collision copy stays as convexMesh and gets a lattice
};

// Maps an added object's shape code. The numbering differs from cloneShape's: 4 is a sphere here,
// while there a sphere is 1 and 4 is unknown. An unknown code sets no shape but still keeps the
// copy and its lattice.
ShapeChoice addedShape(uint8_t code)
{
    switch (code) {
    case 0: return {PropShape::Compound, false};
    case 1:
    case 2:
    case 3:
    case 5: return {PropShape::Mesh, true};
    case 4: return {PropShape::Sphere, false};
    case 6: return {PropShape::Convex, true};
    default: return {PropShape::None, true};
    }
}

// Unlike addedShape, an unknown kind here keeps no copy, so such a body gets neither a collision
// mesh nor a lattice.
ShapeChoice cloneShape(int32_t kind)
{
    switch (kind) {
    case 0: return {PropShape::Compound, false};
    case 1: return {PropShape::Sphere, false};
    case 2: return {PropShape::Mesh, true};
    case 3: return {PropShape::Convex, true};
    default: return {PropShape::None, false};
    }
}

void applyShape(PhysicsBody* b, PropShape shape)
{
    switch (shape) {
    case PropShape::Compound: physicsSetShapeCompound(b); break;
    case PropShape::Sphere: physicsSetShapeSphere(b); break;
    case PropShape::Mesh: physicsSetShapeMesh(b); break;
    case PropShape::Convex: physicsSetShapeConvex(b); break;
    // The body keeps whatever shape its construction gave it.
    case PropShape::None: break;
    }
}

bool validEnv(int32_t env) { return env >= 0 && env < SCENE_OBJECTS; }

// Gives null for an out-of-range number as well as for an empty entry, so link numbers such as
// cloneSource can be passed in unchecked.
MeshObject* addedAt(SceneContext* scene, int32_t n)
{
    return n >= 0 && n < SCENE_OBJECTS ? scene->addedObjects[n] : nullptr;
}

MeshObject* withLod(MeshObject* m)
{
    return propSettings.lodForPhysics != 0 && m->lodMesh != nullptr ? m->lodMesh : m;
}

// Face tags 0 and the box over them (the tree is one leaf in the mesh's own frame).
ObbTreeNode* buildBox(MeshObject* k)
{
    // The build takes the faces whose tag equals the one asked for, so zeroing them puts the whole
    // mesh in the box. The old tags are lost, which is why the mesh passed in must be one whose
    // tags may be overwritten.
    for (int32_t f = 0; f < k->faceCount; ++f)
        k->faces[f].tag = 0;
    int32_t counters[2] = {0, 0};
    return physicsBuildObbTree(counters, k, 0, 0);
}

// The copy becomes the body's collision mesh, with a lattice by the partition setting.
void keepCopy(PhysicsBody* b, MeshObject* k)
{
    // From here the body owns the copy, and physicsReleasePropBody deletes it; the caller must
    // not.
    physicsSetConvexMesh(b, k);
    const int32_t degree = propSettings.partitionDegree;
    // Automatic choice by size: a copy of 32 faces gets 3 divisions, one of 33 gets 4. A degree of
    // 0 matches neither branch and builds no lattice.
    if (degree < 0)
        b->deformLattice = meshBuildDeformLattice(k, k->faceCount <= 32 ? 3 : 4);
    else if (degree > 0)
        b->deformLattice = meshBuildDeformLattice(k, degree);
}

struct BodyFinish {
    float radius;
    float mass;
    float response;
    float friction;
    int32_t countdown;
};

// Radius, mass, motion at rest and the pose.
void finishBody(PhysicsBody* b, const BodyFinish& f, const Vec3& position, const Vec3& rotationDeg)
{
    physicsSetBodyRadius(b, f.radius);
    b->supportBody = nullptr;
    physicsSetBodyMass(b, f.mass);
    physicsSetBodyResponse(b, f.response);
    physicsResetBodyMotion(b);
    physicsComputeBodyInertia(b);
    b->position = position;
    // A new body must start without motion or history, so the previous and last values are cleared
    // together with the current ones.
    for (Vec3* v : {&b->velocity, &b->force, &b->torque, &b->previousVelocity, &b->lastVelocity, &b->push,
                    &b->pushPoint, &b->previousAngularVelocity, &b->angularVelocity, &b->lastAngularVelocity})
        *v = Vec3{};
    quatIdentity(b->previousOrientation);
    quatIdentity(b->lastOrientation);
    b->resting = 1;
    quatFromEulerDeg(b->orientation, rotationDeg.x, rotationDeg.y, rotationDeg.z);
    // Clone and impostor bodies come in with 10 here, the other two creators with 0.
    b->staticCountdown = f.countdown;
    b->friction = f.friction;
}

// Mass grows with the square root of volume: at the default settings a volume of 4 gives 1 * 10 *
// 2 = 20, and a volume of 16 gives 40, so four times the volume only doubles the mass.
float propMass(float volume) { return propSettings.massScale * propSettings.massFactor * std::sqrt(volume); }

// An old body leaves the world (with its links) and is released.
void dropBody(PhysicsWorld* world, PhysicsBody* body)
{
    if (world == nullptr)
        return;
    // Links are cut even when the body is not listed, since the constraint chains are a separate
    // table. The memory stays: callers that want it freed call physicsReleasePropBody afterwards.
    physicsDetachBodyLinks(world, body);
    if (physicsWorldHasBody(world, body))
        physicsRemoveBodyFromWorld(world, body);
}

void listOnce(PhysicsWorld* world, PhysicsBody* b)
{
    if (world != nullptr && !physicsWorldHasBody(world, b))
        physicsAddBodyToWorld(world, b);
}

Vec3 vec3Of(const float* v) { return Vec3{v[0], v[1], v[2]}; }

// Shared by clones and impostor instances. The record supplies the pose and holds the body; the
// added object it names supplies the geometry.
bool makeCloneBody(SceneContext* scene, int32_t env, CloneSlot* record, int32_t kind)
{
    if (!validEnv(env) || record == nullptr)
        return false;
    PhysicsWorld* w = scene->physicsWorlds[env];
    MeshObject* o = addedAt(scene, record->source);
    if (w == nullptr || o == nullptr)
        return false;
    // The wait comes before the first change, so on failure the record still has its old body.
    if (!physicsAwaitStepDone(w))
        return false;
    MeshObject* s = o;
    // If the object is itself a clone, the mesh is taken from the object it was cloned from.
    if (MeshObject* c = addedAt(scene, o->cloneSource))
        s = c;
    s = withLod(s);
    meshWakeIfSwapped(s);

    if (record->body != nullptr) {
        dropBody(w, record->body);
        // Freed only after dropBody has removed the world's references to it.
        physicsReleasePropBody(record->body);
        record->body = nullptr;
    }
    PhysicsBody* b = new PhysicsBody;
    record->body = b;
    o->linkChain = nullptr;

    // The box is built on a copy: the source's face tags belong to the scene (static slots, selections).
    MeshObject* k = meshClone(s);
    b->obbTree = buildBox(k);
    const ShapeChoice choice = cloneShape(kind);
    applyShape(b, choice.shape);
    // The bounds are written to the mesh that was measured: the kept copy, or the source when the
    // copy is deleted below and can no longer be read.
    MeshObject* measured = s;
    if (choice.keepsCopy) {
        keepCopy(b, k);
        measured = k;
    } else {
        meshDelete(k);
    }
    const float r = meshGetRadius(measured), volume = meshBoundsVolume(measured);
    measured->boundingRadius = r;
    measured->boundingVolume = volume;
    finishBody(b, {r, propMass(volume), propSettings.response, propSettings.friction, 10}, vec3Of(record->position),
               vec3Of(record->rotation));
    listOnce(w, b);
    return true;
}

} // namespace

// Does not look at any world, so the body must already be out of the lists and constraint chains
// that could name it. The freed fields are nulled before physicsBodyRelease runs, so it finds no
// stale pointers in them.
void physicsReleasePropBody(PhysicsBody* body)
{
    if (body == nullptr)
        return;
    if (body->obbTree != nullptr) {
        physicsFreeObbTree(body->obbTree);
        body->obbTree = nullptr;
    }
    delete body->deformLattice;
    body->deformLattice = nullptr;
    if (body->convexMesh != nullptr) {
        meshDelete(body->convexMesh);
        body->convexMesh = nullptr;
    }
    physicsBodyRelease(body);
    delete body;
}

// Walks each chain to the first record naming the body and cuts there. In a chain P, Q, R, S where
// Q names the body, P stays as the chain, Q is released, and R, S become a new chain that is
// searched when the loop gets to it.
void physicsDetachBodyLinks(PhysicsWorld* world, const PhysicsBody* body)
{
    // Splitting appends chains at the end of the table; the loop reaches them too.
    for (int32_t c = 0; c < world->constraintChainCount;) {
        PhysicsConstraint* prev = nullptr;
        PhysicsConstraint* r = world->constraintChains[c];
        while (r != nullptr && r->bodyA != body && r->bodyB != body) {
            prev = r;
            r = r->next;
        }
        if (r == nullptr) {
            ++c;
            continue;
        }
        // Read before the release, after which the record may no longer be used.
        PhysicsConstraint* rest = r->next;
        physicsConstraintRelease(r);
        if (prev != nullptr) {
            prev->next = nullptr;
            ++c; // the head keeps the records before the cut; the rest is looked at as its own chain
        } else {
            // The head itself was cut, so later chains move down one place. The index stays put
            // because the next chain now sits at c. Closing the gap first also frees a table entry
            // for the split below.
            for (int32_t i = c + 1; i < world->constraintChainCount; ++i)
                world->constraintChains[i - 1] = world->constraintChains[i];
            --world->constraintChainCount;
            world->constraintChains[world->constraintChainCount] = nullptr;
        }
        if (rest != nullptr && physicsSplitConstraintChain(world, rest) == nullptr) {
            // No room for the rest as a chain of its own: its records go too.
            while (rest != nullptr) {
                PhysicsConstraint* next = rest->next;
                physicsConstraintRelease(rest);
                rest = next;
            }
        }
    }
}

bool physicsCreatePropBody(SceneContext* scene, int32_t env, int32_t n)
{
    MeshObject* o = addedAt(scene, n);
    if (!validEnv(env) || o == nullptr)
        return false;
    PhysicsWorld* w = scene->physicsWorlds[env];
    if (w == nullptr)
        return false;
    const int32_t oldEnv = scene->propEnvironments[n];
    // Stays null when there is no earlier body or its environment number is out of range; the
    // later steps accept that.
    PhysicsWorld* old = scene->propBodies[n] != nullptr && validEnv(oldEnv) ? scene->physicsWorlds[oldEnv] : nullptr;
    // Both worlds must be quiet, because the old body may leave one while the new one joins the
    // other. Nothing has changed yet, so a refusal leaves the old body in place.
    if (!physicsAwaitStepDone(w) || (old != nullptr && old != w && !physicsAwaitStepDone(old)))
        return false;

    MeshObject* s = nullptr;
    MeshObject* c = addedAt(scene, o->cloneSource);
    // Order of preference for the geometry: the object's own navObject, then that of its clone
    // source, then the clone source, then the object itself. The lodMesh setting applies just to
    // the last two.
    if (MeshObject* nav = addedAt(scene, o->navObject))
        s = nav;
    else if (c != nullptr && addedAt(scene, c->navObject) != nullptr)
        s = addedAt(scene, c->navObject);
    else
        s = withLod(c != nullptr ? c : o);
    // A sleeping source is woken first: its copy would have no faces.
    meshWakeIfSwapped(s);
    MeshObject* k = meshClone(s);
    meshWakeIfSwapped(k);
    // The copy may come from another object, so it takes the pose of the object being given a
    // body.
    k->position = o->position;
    k->rotation = o->rotation;

    if (PhysicsBody* previous = scene->propBodies[n]) {
        dropBody(old, previous);
        // Also covers the case where no old world was found but the body is still listed in the
        // new one.
        if (w != old)
            dropBody(w, previous);
        physicsReleasePropBody(previous);
        scene->propBodies[n] = nullptr;
    }
    PhysicsBody* b = new PhysicsBody;
    scene->propBodies[n] = b;
    o->linkChain = nullptr;
    scene->propEnvironments[n] = env;

    b->obbTree = buildBox(k);
    const uint8_t code = scene->propShapes[n];
    const ShapeChoice choice = addedShape(code);
    applyShape(b, choice.shape);
    if (choice.keepsCopy)
        keepCopy(b, k);
    const float r = meshGetRadius(k), volume = meshBoundsVolume(k);
    // The object's own bounds are overwritten too, so they describe the collision geometry even
    // when that came from a different mesh.
    k->boundingRadius = o->boundingRadius = r;
    k->boundingVolume = o->boundingVolume = volume;
    // An unkept copy has no owner and goes here, after its last use for the measurements.
    if (!choice.keepsCopy)
        meshDelete(k);
    finishBody(b, {r, propMass(volume), propSettings.response, propSettings.friction, 0}, o->position, o->rotation);
    listOnce(w, b);
    return true;
}

bool physicsCreateClonePropBody(SceneContext* scene, int32_t env, int32_t clone, int32_t kind)
{
    if (clone < 0 || clone >= SCENE_CLONE_SLOTS)
        return false;
    return makeCloneBody(scene, env, &scene->cloneSlots[clone], kind);
}

bool physicsCreateImpostorPropBody(SceneContext* scene, int32_t env, CloneSlot* instance, int32_t kind)
{
    return makeCloneBody(scene, env, instance, kind);
}

// Works on the given mesh directly and checks neither pointer, so both must be valid. It bypasses
// keepCopy, so the partition setting has no effect and no lattice is made.
PhysicsBody* physicsCreateBodyFromMesh(PhysicsWorld* world, MeshObject* mesh)
{
    PhysicsBody* b = new PhysicsBody;
    mesh->linkChain = nullptr;
    b->obbTree = buildBox(mesh);
    physicsSetShapeConvex(b);
    physicsSetConvexMesh(b, meshClone(mesh));
    const float r = meshGetRadius(mesh);
    mesh->boundingRadius = r;
    // The volume of a sphere, 4/3 pi r cubed: a radius of 2 gives about 33.5. The mass does not
    // depend on it.
    mesh->boundingVolume = 4.1887903f * r * r * r;
    finishBody(b, {r, 1.0f, 0.0f, 0.0f, 0}, mesh->position, mesh->rotation);
    // A body made a moment ago cannot be listed yet, so no check for a duplicate is needed.
    physicsAddBodyToWorld(world, b);
    return b;
}

namespace {
// The scene's environments, once no step runs on them (the wait is bounded and logged).
std::vector<PhysicsWorld*> quietWorlds(SceneContext* scene)
{
    std::vector<PhysicsWorld*> worlds;
    for (PhysicsWorld* w : scene->physicsWorlds)
        if (w != nullptr) {
            physicsAwaitStepDone(w);
            worlds.push_back(w);
        }
    return worlds;
}
} // namespace

void physicsForgetSceneBody(SceneContext* scene, PhysicsBody* body)
{
    for (PhysicsWorld* w : quietWorlds(scene))
        dropBody(w, body);
}

namespace {
// The impostor records' bodies always leave the environments; the added objects' prop bodies are
// released too when `props` is set.
void releaseProps(SceneContext* scene, const std::vector<PhysicsWorld*>& worlds, bool props)
{
    // Goes through all the collected worlds; dropBody leaves the list alone where the body is not
    // in it.
    auto unlist = [&worlds](PhysicsBody* body) {
        for (PhysicsWorld* w : worlds)
            dropBody(w, body);
    };
    for (CloneSlot* record : scene->propImpostors)
        if (record != nullptr && record->body != nullptr)
            unlist(record->body);
    if (!props)
        return;
    // Taken by reference so that the scene's own entry becomes null once its body is freed.
    for (PhysicsBody*& body : scene->propBodies) {
        if (body == nullptr)
            continue;
        unlist(body);
        physicsReleasePropBody(body);
        body = nullptr;
    }
    physicsReleaseMoveCacheOf(scene);
}
} // namespace

void physicsReleaseSceneProps(SceneContext* scene)
{
    // The added objects' bodies only when the scene cleans its added objects.
    releaseProps(scene, quietWorlds(scene), scene->cleanAdded == 1);
}

void physicsReleaseSceneWorlds(SceneContext* scene)
{
    const std::vector<PhysicsWorld*> worlds = quietWorlds(scene);
    // Must run before the environments are destroyed, since unlisting a body reads and changes
    // their worlds.
    releaseProps(scene, worlds, true);
    for (int32_t env = 0; env < SCENE_OBJECTS; ++env)
        physicsDestroyEnvironment(scene, env);
}

namespace {
void propsRunStartReset()
{
    physicsResetPropSettings();
    physicsReleaseMoveCache();
}
} // namespace

void physicsRegisterSceneHooks()
{
    sceneHooks.physicsReleaseScene = physicsReleaseSceneProps;
    sceneHooks.physicsForgetBody = physicsForgetSceneBody;
    sceneHooks.physicsReleaseSceneWorlds = physicsReleaseSceneWorlds;
    runStartAddReset(propsRunStartReset);
    // The cache is released at teardown as well as in the run-start reset, so a cached body does
    // not outlive the run.
    runTeardownAddRelease(physicsReleaseMoveCache);
}
