/*
 * Routes a pair of bodies to the narrow-phase routine for their two shape kinds, and manages the
 * contact lists those routines append to. physicsCollideBodyPair checks its arguments, handles
 * sphere and mesh pairs through the helpers here and hands the rest to the tree routines. Clearing
 * a list moves its nodes onto a stack private to the calling thread, and appending pops from that
 * stack before it allocates.
 */
#include "physics/collision/physics_contact.h"

#include "mesh/physics_body.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/physics_box_box.h"
#include "physics/collision/physics_convex.h"
#include "physics/physics_math.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_settings.h"
#include "physics/collision/physics_tree_sphere.h"
#include "physics/physics_world.h"
#include "foundation/maths/scalar_math.h"

namespace {

// Nodes of emptied contact lists, kept by the thread that emptied them for its next contacts: the
// passes empty and refill their list for every body of every sub-step.
struct SpareContacts {
    // A stack linked through next alone; prev keeps whatever the node's former list left in it.
    ListNode<PhysicsContact>* first = nullptr;
    int32_t count = 0;
    ~SpareContacts()
    {
        while (first != nullptr) {
            ListNode<PhysicsContact>* next = first->next;
            delete first;
            first = next;
        }
    }
};
thread_local SpareContacts spareContacts;
// Bounds the memory a thread holds on to. With 4090 nodes spare, clearing a list of 10 keeps 6 and
// deletes 4.
constexpr int32_t MAX_SPARE_CONTACTS = 4096;

} // namespace

void physicsClearContacts(PhysicsContactList& list)
{
    SpareContacts& spare = spareContacts;
    ListNode<PhysicsContact>* node = list.first;
    while (node != nullptr) {
        // Read before the node is pushed or deleted, as both destroy its link to the rest of the
        // list.
        ListNode<PhysicsContact>* next = node->next;
        if (spare.count < MAX_SPARE_CONTACTS) {
            node->next = spare.first;
            spare.first = node;
            ++spare.count;
        } else {
            delete node;
        }
        node = next;
    }
    // Every pointer into the list has to go, since the nodes may soon belong to another list.
    list.first = list.last = list.walk = list.cursorNode = nullptr;
    list.count = 0;
    list.cursorIndex = -1;
}

PhysicsContact& physicsAppendContact(PhysicsContactList& list)
{
    // The payload is left for the writer to fill: every writer sets the fields it defines.
    SpareContacts& spare = spareContacts;
    ListNode<PhysicsContact>* node = spare.first;
    if (node != nullptr) {
        spare.first = node->next;
        --spare.count;
    } else {
        node = new ListNode<PhysicsContact>;
    }
    // A reused node still carries links from its earlier use, so both are set here.
    node->next = nullptr;
    node->prev = list.last;
    if (list.last != nullptr)
        list.last->next = node;
    else
        list.first = node;
    list.last = node;
    ++list.count;
    list.cursorIndex = -1;
    return node->value;
}

ListNode<PhysicsContact>* physicsContactAt(PhysicsContactList& list, int32_t i)
{
    ListNode<PhysicsContact>* node = listNodeAt(list, i);
    list.walk = node;
    return node;
}

void physicsFlipAppendedContacts(PhysicsContactList& list, int32_t countBefore, int32_t second)
{
    // Nothing was appended, so countBefore would index one past the end.
    if (list.count == countBefore)
        return;
    // Appends go to the end, so countBefore is the index of the first new node: with 3 before and
    // 5 now, nodes 3 and 4 are flipped.
    ListNode<PhysicsContact>* node = countBefore == 0 ? list.first : physicsContactAt(list, countBefore);
    for (; node != nullptr; node = node->next) {
        vec3Negate(node->value.normal);
        node->value.otherIndex = second;
    }
}

static int32_t collideSpheres(PhysicsWorld* world, int32_t first, int32_t second, int32_t mode, int32_t thread)
{
    const PhysicsBody* a = world->bodies[first];
    const PhysicsBody* b = world->bodies[second];
    const Vec3 d = b->position - a->position;
    const float s = vec3LengthSq(d);
    const float reach = a->radius + b->radius;
    // Written as "not closer" so that a NaN distance counts as apart.
    if (!(s < reach * reach))
        return 0;
    // Any mode but 1 answers here, before a list is touched.
    if (mode != 1)
        return 1;
    PhysicsContact& c = physicsAppendContact(world->threadContacts[thread]);
    Vec3 towardSecond{0.0f, 1.0f, 0.0f}; // concentric spheres part along y
    if (s > 0.0f)
        towardSecond = fastInvSqrt(s) * d;
    // For a unit sphere at the origin and another at (1.5, 0, 0), the normal is about (-1, 0, 0)
    // and the point about (1, 0, 0), on the first sphere's surface.
    c.normal = -towardSecond;
    c.point = a->position + a->radius * towardSecond;
    c.otherKind = PHYSICS_CONTACT_BODY;
    c.otherIndex = second;
    return 1;
}

static int32_t collideMeshes(PhysicsWorld* world, int32_t first, int32_t second, int32_t mode, int32_t thread)
{
    const PhysicsBody* a = world->bodies[first];
    const PhysicsBody* b = world->bodies[second];
    if (a->convex && b->convex) {
        // Mode 0 makes this a cheap rejection that appends nothing; the contacts come from the
        // triangle test.
        if (physicsCollideObbObb(world, first, second, a->obbTree, b->obbTree, 0, thread) == 0)
            return 0;
        return physicsCollideConvexConvex(world, first, second, mode, thread);
    }
    // Only the root boxes meet here; the trees are not descended.
    return physicsCollideObbObb(world, first, second, a->obbTree, b->obbTree, mode, thread);
}

static bool isTreeKind(int16_t kind) { return kind == PHYSICS_SHAPE_COMPOUND || kind == PHYSICS_SHAPE_MESH; }

bool physicsPairArgumentsValid(const PhysicsWorld* world, int32_t first, int32_t second, int32_t thread)
{
    return first >= 0 && second >= 0 && first < world->bodyCount && second < world->bodyCount && thread >= 0 &&
           thread < PHYSICS_MAX_WORKERS;
}

int32_t physicsCollideBodyPair(PhysicsWorld* world, int32_t first, int32_t second, int32_t mode, int32_t thread)
{
    if (!physicsPairArgumentsValid(world, first, second, thread))
        return 0;
    const PhysicsBody* a = world->bodies[first];
    const PhysicsBody* b = world->bodies[second];
    const int16_t ka = a->shapeKind, kb = b->shapeKind;
    if (ka == PHYSICS_SHAPE_SPHERE && kb == PHYSICS_SHAPE_SPHERE)
        return collideSpheres(world, first, second, mode, thread);
    if (ka == PHYSICS_SHAPE_SPHERE && isTreeKind(kb))
        return b->obbTree ? physicsCollideSphereTree(world, first, second, b->obbTree, mode, thread) : 0;
    if (isTreeKind(ka) && kb == PHYSICS_SHAPE_SPHERE)
        return a->obbTree ? physicsCollideTreeSphere(world, first, second, a->obbTree, mode, thread) : 0;
    // Pairs with a sphere and a tree shape have returned by now, so both bodies must be tree kinds
    // with a tree.
    if (!isTreeKind(ka) || !isTreeKind(kb) || a->obbTree == nullptr || b->obbTree == nullptr)
        return 0;
    if (ka == PHYSICS_SHAPE_MESH && kb == PHYSICS_SHAPE_MESH)
        return collideMeshes(world, first, second, mode, thread);
    // At least one body is a compound. Depth 0 splits the first body's node first, unless it is a
    // leaf.
    return physicsCollideTreeTree(world, first, second, a->obbTree, b->obbTree, mode, thread, 0);
}
