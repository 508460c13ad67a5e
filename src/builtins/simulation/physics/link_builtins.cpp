// Links and joints: constraints between two props at a point or from a prop to a world point, sets of
// them read from constraint description texts, the link-joint merge, and the deletion of links and
// chains. Every built-in that reads or changes a world's chains first waits (bounded) for its
// environment's threaded step; a missing environment, a timed-out wait or a number that names no prop
// or chain changes nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/simulation/physics/sim_environments.h"
#include "builtins/simulation/physics/sim_links.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/physics_body.h"
#include "physics/bodies/physics_motion.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/constraints/physics_link_text.h"
#include "physics/deformables/physics_deformables.h"
#include "physics/physics_math.h"
#include "physics/physics_world.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <iterator>

namespace {

// Despite its name this is written to angleLimit, on the chain's head, when the script passes
// friction as 1.
constexpr float LINK_FRICTION = 0.19634955f;  // pi / 16
// Returned only by the setLinkJoint and setLinkFixed variants; the deletions and
// setAddedLinkCollision answer 0 even when they change nothing.
constexpr int32_t LINK_REFUSED = -1;

// Set by setLinksSkelet and read only by setLinksAdded. It stays in force across calls until a
// script changes it.
bool skeletonFlag = false;

SceneContext* linkScene() { return currentScene; }

// Added object n when it is a prop (an object with a body).
MeshObject* propObject(int32_t n) {
    SceneContext* s = linkScene();
    // The index is held to both the number of objects in use and the array's size. The test below
    // looks at the body, so an added object without one counts as no prop.
    if (n < 0 || n >= std::min(s->addedCount, SCENE_OBJECTS)) return nullptr;
    return s->propBodies[n] != nullptr ? s->addedObjects[n] : nullptr;
}

Vec3 linkVectorArg(const ScriptVariable& v) {
    // A vector argument without data gives a default Vec3 instead of reading through a null
    // pointer.
    return v.floatData != nullptr ? Vec3{v.floatData[0], v.floatData[1], v.floatData[2]} : Vec3{};
}

// The object's matrix from its rotation (Euler degrees) then its position, or the body's composed one.
Mat4 linkPlacement(int32_t n, bool fromBody) {
    Mat4 m;
    // The body's matrix is composed from its own state, so the object's rotation and position
    // fields are not read on this path.
    if (fromBody) return physicsComposeBodyMatrix(linkScene()->propBodies[n], m);
    const MeshObject* o = linkScene()->addedObjects[n];
    mat4InitIdentity(m);
    mat4RotateEulerVecDeg(m, o->rotation);
    mat4AddTranslationVec(m, o->position);
    return m;
}

// Turns a world point into the coordinates of the object whose matrix is m, so the anchor can move
// with that object. For an unrotated, unscaled object at (10, 0, 0), the world point (12, 1, 0)
// becomes (2, 1, 0).
Vec3 localPoint(const Vec3& p, const Mat4& m) {
    Mat4 inverse;
    mat4Inverse(inverse, m);
    return transformPoint(p, inverse);
}

// The chain object n heads in world, when it is still one of its chains.
PhysicsConstraint* ownChain(const PhysicsWorld* world, int32_t n) {
    // linkChain may head a chain in another world, so the pointer is looked up in this world's
    // list before use. n must already have passed propObject, because the object is dereferenced
    // without a test.
    PhysicsConstraint* head = linkScene()->addedObjects[n]->linkChain;
    return simChainIndexOf(world, head) >= 0 ? head : nullptr;
}

// Joins props a and b at world point p, stored as one local anchor per body. The chain hangs on b:
// its first joint makes a chain and records the head in b's object, and later joints are appended
// to it. FromBody selects which placement converts p.
template <bool FromBody>
int32_t YUB_MSABI setLinkJoint(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue, na = a[1].intValue, nb = a[2].intValue;
    MeshObject* objectB = propObject(nb);
    // Both props are checked before the wait, so a bad number is refused without waiting for a
    // step.
    PhysicsWorld* world = propObject(na) != nullptr && objectB != nullptr ? simQuietEnvironment(env) : nullptr;
    if (world == nullptr) return LINK_REFUSED;
    SceneContext* s = linkScene();
    const Vec3 p = linkVectorArg(a[3]);
    const Vec3 anchorA = localPoint(p, linkPlacement(na, FromBody));
    const Vec3 anchorB = localPoint(p, linkPlacement(nb, FromBody));
    PhysicsBody* bodyA = s->propBodies[na];
    PhysicsBody* bodyB = s->propBodies[nb];
    // Looked up only after the wait has succeeded, since this reads the world's chain list.
    PhysicsConstraint* chain = ownChain(world, nb);
    if (chain != nullptr) {
        if (physicsConstraintAppendDynamicLink(chain, bodyA, bodyB, anchorA, anchorB) == nullptr) return LINK_REFUSED;
    } else {
        chain = physicsConstraintNewDynamicLink(world, bodyA, bodyB, anchorA, anchorB);
        if (chain == nullptr) return LINK_REFUSED;
        objectB->linkChain = chain;
    }
    // Only the head record gets the limit, also when the joint was appended further down the
    // chain. Any value but 1 leaves the present limit alone.
    if (a[4].intValue == 1) chain->angleLimit = LINK_FRICTION;
    // The world's highest chain index in both branches: 4 when it holds five chains.
    return world->constraintChainCount - 1;
}

// Ties one prop to a fixed world point. p itself is passed on in world coordinates for the fixed
// end, while the prop's end uses p converted to local ones.
template <bool FromBody>
int32_t YUB_MSABI setLinkFixed(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue, n = a[1].intValue;
    MeshObject* object = propObject(n);
    PhysicsWorld* world = object != nullptr ? simQuietEnvironment(env) : nullptr;
    if (world == nullptr) return LINK_REFUSED;
    const Vec3 p = linkVectorArg(a[2]);
    const Vec3 anchor = localPoint(p, linkPlacement(n, FromBody));
    PhysicsBody* body = linkScene()->propBodies[n];
    if (PhysicsConstraint* chain = ownChain(world, n)) {
        if (physicsConstraintAppendStaticLink(chain, p, body, anchor) == nullptr) return LINK_REFUSED;
    } else {
        PhysicsConstraint* made = physicsConstraintNewStaticLink(world, p, body, anchor);
        if (made == nullptr) return LINK_REFUSED;
        // With the head recorded, the next call for this prop appends to the chain instead of
        // starting another.
        object->linkChain = made;
    }
    return world->constraintChainCount - 1;
}

// ---- description texts

// Added object add's property text; null when add names no object or it has none.
const char* propertyText(int32_t add) {
    SceneContext* s = linkScene();
    // There is no test for a negative add here; the callers make it before they call.
    if (add >= std::min(s->addedCount, SCENE_OBJECTS) || s->addedObjects[add] == nullptr) return nullptr;
    return s->addedObjects[add]->text;
}

int32_t parse(int32_t env, int32_t add, const char* text, float friction, int32_t mode, float k) {
    if (add < 0 || text == nullptr) return 0;
    return physicsParseLinkDescription(linkScene(), env, add, text, friction, mode, k);
}

int32_t YUB_MSABI setLinksAdded(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue, add = a[1].intValue;
    const int32_t result = parse(env, add, add >= 0 ? propertyText(add) : nullptr, 0.1f, PHYSICS_LINK_MODE_LINK, 1.0f);
    // The parser's result is returned unchanged whether or not the skeleton pass below runs.
    if (add < 0 || !skeletonFlag) return result;
    // The skeleton marks the object's whole chain merged.
    PhysicsWorld* world = simQuietEnvironment(env);
    // The number is checked again because propertyText reports a bad one only as a null text,
    // which does not end this function.
    MeshObject* object = add < std::min(linkScene()->addedCount, SCENE_OBJECTS) ? linkScene()->addedObjects[add] : nullptr;
    // Records are walked only when the head is in this world's list, so an object with no chain,
    // or with one elsewhere, is left untouched.
    if (world != nullptr && object != nullptr && simChainIndexOf(world, object->linkChain) >= 0)
        for (PhysicsConstraint* r = object->linkChain; r != nullptr; r = r->next) r->pooled = 1;
    return result;
}

int32_t YUB_MSABI setLinksBallAdded(ScriptVariable* a, int32_t*, const char*) {
    const int32_t add = a[1].intValue;
    return parse(a[0].intValue, add, add >= 0 ? propertyText(add) : nullptr, 0.1f, PHYSICS_LINK_MODE_BALL, 1.0f);
}

int32_t YUB_MSABI setLinksAddedFriction(ScriptVariable* a, int32_t*, const char*) {
    const int32_t add = a[1].intValue;
    return parse(a[0].intValue, add, add >= 0 ? propertyText(add) : nullptr, a[2].floatValue, PHYSICS_LINK_MODE_LINK,
                 1.0f);
}

int32_t YUB_MSABI setLinksSpringAdded(ScriptVariable* a, int32_t*, const char*) {
    const int32_t add = a[1].intValue;
    // The script's K goes in as the last argument, k; friction keeps the usual 0.1.
    return parse(a[0].intValue, add, add >= 0 ? propertyText(add) : nullptr, 0.1f, PHYSICS_LINK_MODE_SPRING,
                 a[2].floatValue);
}

int32_t YUB_MSABI setLinksAddedString(ScriptVariable* a, int32_t*, const char*) {
    const int32_t add = a[1].intValue;
    if (add < 0) return 0;
    // The description is the script's fourth argument rather than the object's property text, and
    // the friction is its third.
    return parse(a[0].intValue, add, a[3].text != nullptr ? a[3].text : "", a[2].floatValue, PHYSICS_LINK_MODE_LINK,
                 1.0f);
}

int32_t YUB_MSABI setLinksSkelet(ScriptVariable* a, int32_t*, const char*) {
    skeletonFlag = a[0].intValue != 0;
    return 0;
}

int32_t YUB_MSABI startLinksJointsMerge(ScriptVariable*, int32_t*, const char*) { return physicsStartLinksMerge(); }

// While a merge is open, simMoveChainHead reports every head that it replaces or removes to the
// merge code, so deletions may fall between start and end.
int32_t YUB_MSABI endLinksJointsMerge(ScriptVariable*, int32_t*, const char*) {
    return physicsEndLinksMerge(currentScene, deformableSettings.relaxLinks);
}

int32_t YUB_MSABI setAddedLinkCollision(ScriptVariable* a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (propObject(n) == nullptr) return 0;
    SceneContext* s = linkScene();
    // The environment comes from the object's own record, not from an argument. An object with no
    // environment has no step to wait for, so its flag is set directly; a timed-out wait leaves
    // the flag unchanged.
    if (simEnvironment(s->addedPhysicsEnv[n]) != nullptr && simQuietEnvironment(s->addedPhysicsEnv[n]) == nullptr)
        return 0;
    s->propBodies[n]->deformableCollision = a[1].intValue == 1 ? 1 : 0;
    return 0;
}

// ---- deletion

int32_t YUB_MSABI deleteLink(ScriptVariable* a, int32_t*, const char*) {
    const int32_t env = a[0].intValue, n = a[1].intValue, k = a[2].intValue;
    PhysicsWorld* world = simQuietEnvironment(env);
    if (world == nullptr || n < 0 || n >= world->constraintChainCount) return 0;
    if (k <= 0) {
        // Removing the head keeps the chain's index n as long as another link follows. Only when
        // the last link goes does the entry vanish and later chains move down one, and then the
        // deformables' stored indices must follow.
        if (!simFreeChainHead(linkScene(), world, n)) simLowerJointRanges(linkScene(), env, n);
        return 0;
    }
    PhysicsConstraint* before = world->constraintChains[n];
    // Finds the link in front of number k, counted from 0 at the head. In a chain A, B, C with k =
    // 2, before starts at A, moves once to B, and B's next, C, is the link cut out. With k = 1 the
    // loop does not run and B is cut.
    for (int32_t i = 1; i < k && before != nullptr; ++i) before = before->next;
    if (before == nullptr || before->next == nullptr) return 0;  // the chain is shorter
    simCutChainAt(world, before, before->next);
    return 0;
}

int32_t YUB_MSABI deleteLinkJoint(ScriptVariable* a, int32_t*, const char*) {
    const int32_t j = a[1].intValue;
    PhysicsWorld* world = simQuietEnvironment(a[0].intValue);
    // simRemoveChain indexes the list without checking j, so the range must be settled here.
    if (world == nullptr || j < 0 || j >= world->constraintChainCount) return 0;
    simRemoveChain(linkScene(), world, j);
    return 0;
}

// The plain and Prop names share one template: false places the objects by their own rotation and
// position, true by their bodies' matrices.
const BuiltinIntRow linkIntRows[] = {
    {"int setLinkJoint(int env,int a,int b,vector p,int friction)", setLinkJoint<false>},
    {"int setLinkJointProp(int env,int a,int b,vector p,int friction)", setLinkJoint<true>},
    {"int setLinkFixed(int env,int n,vector p)", setLinkFixed<false>},
    {"int setLinkFixedProp(int env,int n,vector p)", setLinkFixed<true>},
    {"int setLinksAdded(int wo,int add)", setLinksAdded},
    {"int setLinksBallAdded(int wo,int add)", setLinksBallAdded},
    {"int setLinksAddedFriction(int wo,int add,float f)", setLinksAddedFriction},
    {"int setLinksSpringAdded(int wo,int add,float K)", setLinksSpringAdded},
    {"int setLinksAddedString(int wo,int add,float friction,char *script)", setLinksAddedString},
    {"int setLinksSkelet(int onoff)", setLinksSkelet},
    {"int startLinksJointsMerge()", startLinksJointsMerge},
    {"int endLinksJointsMerge()", endLinksJointsMerge},
    {"int setAddedLinkCollision(int add,int tag)", setAddedLinkCollision},
    {"int deleteLink(int env,int n,int k)", deleteLink},
    {"int deleteLinkJoint(int env,int j)", deleteLinkJoint},
};

}  // namespace

// ---- the chain operations the deformables share

int32_t simChainIndexOf(const PhysicsWorld* world, const PhysicsConstraint* head) {
    // A null head gives -1, so callers can pass an object's linkChain without testing it. The head
    // is only compared, not dereferenced.
    if (world == nullptr || head == nullptr) return -1;
    for (int32_t c = 0; c < std::min(world->constraintChainCount, PHYSICS_MAX_CHAINS); ++c)
        if (world->constraintChains[c] == head) return c;
    return -1;
}

void simMoveChainHead(SceneContext* linkScene, const PhysicsConstraint* old, PhysicsConstraint* now) {
    // The test on old matters: a null old would match every object that has no chain and hand them
    // all the new head.
    if (linkScene == nullptr || old == nullptr) return;
    // Several objects may hold the same head, so the whole array is searched without stopping at
    // the first match. A null now clears the pointer because the chain is gone.
    for (MeshObject* o : linkScene->addedObjects)
        if (o != nullptr && o->linkChain == old) o->linkChain = now;
    physicsLinksMergeHeadMoved(old, now);
}

namespace {
// Closes the gap and keeps the order. With five chains and j = 1, entries 2, 3 and 4 move to 1, 2
// and 3, the count becomes 4 and slot 4 is cleared. Every index above j held elsewhere is then one
// too high.
void dropEntry(PhysicsWorld* world, int32_t j) {
    for (int32_t i = j + 1; i < world->constraintChainCount; ++i) world->constraintChains[i - 1] = world->constraintChains[i];
    --world->constraintChainCount;
    world->constraintChains[world->constraintChainCount] = nullptr;
}
void releaseRecords(PhysicsConstraint* r) {
    while (r != nullptr) {
        // The next pointer is read first because the record must not be used once released.
        PhysicsConstraint* next = r->next;
        physicsConstraintRelease(r);
        r = next;
    }
}
}  // namespace

// Takes out a whole chain. The list entry and the objects' pointers are cleared before the records
// are released, so neither still refers to them. j must be a valid index.
void simRemoveChain(SceneContext* linkScene, PhysicsWorld* world, int32_t j) {
    PhysicsConstraint* head = world->constraintChains[j];
    dropEntry(world, j);
    simMoveChainHead(linkScene, head, nullptr);
    releaseRecords(head);
}

// Removes only the first link. True means the chain lives on at index j under its new head; false
// means the entry was dropped and higher indices moved down, which the caller has to allow for.
bool simFreeChainHead(SceneContext* linkScene, PhysicsWorld* world, int32_t j) {
    PhysicsConstraint* head = world->constraintChains[j];
    PhysicsConstraint* next = head->next;
    if (next != nullptr)
        world->constraintChains[j] = next;
    else
        dropEntry(world, j);
    // Done before the release, so objects and an open merge already point to the new head, or to
    // null, when the old record goes.
    simMoveChainHead(linkScene, head, next);
    physicsConstraintRelease(head);
    return next != nullptr;
}

void simCutChainAt(PhysicsWorld* world, PhysicsConstraint* before, PhysicsConstraint* link) {
    // Saved before link is released; otherwise the links behind it could no longer be reached.
    PhysicsConstraint* rest = link->next;
    before->next = nullptr;
    physicsConstraintRelease(link);
    // The part behind the cut becomes a chain of its own. If the split yields no chain, nothing
    // would hold these records any more, so they are released instead.
    if (rest != nullptr && physicsSplitConstraintChain(world, rest) == nullptr) releaseRecords(rest);
}

// Run after chain j has left the list of environment env. A range with first 5 and end 9 becomes 4
// and 8 when j is 3; one that starts at or before j, or belongs to another environment, stays as
// it is.
void simLowerJointRanges(SceneContext* linkScene, int32_t env, int32_t j) {
    for (int32_t d = 0; d < std::min(linkScene->deformableCount, SCENE_DEFORMABLES); ++d) {
        DeformableRange& r = linkScene->deformableChains[d];
        if (linkScene->deformableEnvironment[d] != env || r.first <= j) continue;
        --r.first;
        --r.end;
    }
}

// The torque is the cross product of the lever arm, from the body's position to the point, and the
// force. A force (0, 10, 0) applied 2 units along x gives the torque (0, 0, 20). Both fields are
// overwritten, not added to, so an earlier force on the body is lost.
void simApplyForceAt(PhysicsBody* b, const Vec3& force, const Vec3& point) {
    const Vec3 r{point.x - b->position.x, point.y - b->position.y, point.z - b->position.z};
    b->force = force;
    b->torque = {r.y * force.z - r.z * force.y, r.z * force.x - r.x * force.z, r.x * force.y - r.y * force.x};
}

// This group has no built-ins returning float, hence the null table with count 0.
BuiltinRowList linkBuiltinRows() { return {linkIntRows, int32_t(std::size(linkIntRows)), nullptr, 0}; }
