/*
 * Tests pairs of single-box bodies once, stores the contacts with the lower-numbered body and
 * hands them to both sides. Poses and flags are filled first, then physicsKeepBodyPairs writes a
 * start, split and end index per candidate entry, and only after that can physicsKeptPairFound and
 * physicsAppendKeptPairContacts read them. The higher-numbered body reaches the stored result
 * through candidateMirror.
 */
#include "physics/collision/physics_pair_cache.h"

#include "mesh/physics_body.h"
#include "physics/bodies/physics_motion.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/physics_box_box.h"
#include "physics/collision/physics_contact.h"
#include "physics/physics_world.h"

namespace {

bool singleBox(const PhysicsBody* b)
{
    return (b->shapeKind == PHYSICS_SHAPE_COMPOUND || b->shapeKind == PHYSICS_SHAPE_MESH) && b->obbTree != nullptr &&
           b->obbTree->kind != OBB_KIND_INNER;
}

// TESTS_PAIRS is read for the body whose pass runs, LINKED for the other body of the pair, so
// passTests can differ between the two orders.
enum : uint8_t { SINGLE_BOX = 1, TESTS_PAIRS = 2, LINKED = 4 };

// Whether x's collision pass will test its pair with y (as physicsCollideBodyPass decides; a pair
// kept in vain or not kept only costs time, the pass tests what is not kept itself). The caller has
// checked the pair's constraint mark.
bool passTests(const PhysicsWorld* world, int32_t xi, int32_t yi)
{
    const uint8_t fx = world->pairBodyFlags[xi], fy = world->pairBodyFlags[yi];
    return (fx & TESTS_PAIRS) &&
           !((fy & LINKED) && world->bodies[yi]->addedIndex == world->bodies[xi]->addedIndex);
}

} // namespace

// The poses only grow, while the flags are sized to count exactly. physicsPosePairBox writes slot
// i alone and needs this sizing done first.
void physicsSizePairPoses(PhysicsWorld* world, int32_t count)
{
    if (world->pairPoses.size() < static_cast<size_t>(count))
        world->pairPoses.resize(static_cast<size_t>(count));
    world->pairBodyFlags.resize(static_cast<size_t>(count));
}

void physicsPosePairBox(PhysicsWorld* world, int32_t i)
{
    const PhysicsBody* b = world->bodies[i];
    const bool tests = b->position.y < world->topLevel && !b->resting && b->bodyCollisionOff == 0;
    world->pairBodyFlags[i] =
        static_cast<uint8_t>((singleBox(b) ? SINGLE_BOX : 0) | (tests ? TESTS_PAIRS : 0) | (b->linked ? LINKED : 0));
    if (singleBox(b))
        physicsPoseBox(world->pairPoses[i], b, b->obbTree, 0.0f);
}

void physicsPosePairBoxes(PhysicsWorld* world, int32_t count)
{
    physicsSizePairPoses(world, count);
    for (int32_t i = 0; i < count; ++i)
        physicsPosePairBox(world, i);
}

bool physicsPairCacheable(const PhysicsBody* a, const PhysicsBody* b)
{
    // Two convex meshes take the convex test after the boxes'.
    return singleBox(a) && singleBox(b) && !(a->shapeKind == PHYSICS_SHAPE_MESH && b->shapeKind == PHYSICS_SHAPE_MESH &&
                                            a->convex && b->convex);
}

void physicsKeepBodyPairs(PhysicsWorld* world, int32_t bi, int32_t thread)
{
    // One vector holds the contacts of all bi's pairs, so entries keep indices and not pointers,
    // which push_back could invalidate.
    std::vector<PhysicsContact>& store = world->pairContacts[bi];
    PhysicsContactList& list = world->threadContacts[thread];
    store.clear();
    const bool single = world->pairBodyFlags[bi] & SINGLE_BOX;
    for (int32_t e = world->candidateStart[bi]; e < world->candidateStart[bi + 1]; ++e) {
        const int32_t i = world->candidateBodies[e];
        // Set before any skip, because physicsKeptPairFound reads skipped entries too. End and
        // split are not reset, so they mean something only while start is not negative.
        world->pairContactStart[e] = -1;
        if (i < bi || !single)
            continue;
        if (!(world->pairBodyFlags[i] & SINGLE_BOX) || world->pairHandled[bi][i].load(std::memory_order_relaxed) ||
            !(passTests(world, bi, i) || passTests(world, i, bi)))
            continue;
        physicsClearContacts(list);
        int32_t split = 0;
        physicsCollideBoxPoses(world, i, world->pairPoses[bi], world->pairPoses[i], thread, split);
        world->pairContactStart[e] = static_cast<int32_t>(store.size());
        world->pairContactSplit[e] = world->pairContactStart[e] + split;
        for (const ListNode<PhysicsContact>* node = list.first; node != nullptr; node = node->next)
            store.push_back(node->value);
        world->pairContactEnd[e] = static_cast<int32_t>(store.size());
    }
    physicsClearContacts(list);
}

int32_t physicsKeptPairFound(const PhysicsWorld* world, int32_t bi, int32_t e, int32_t i)
{
    // The result sits at the lower body's entry. Start equal to end is a pair tested without
    // contacts and gives 0, which is not the same as -1.
    const int32_t k = bi < i ? e : world->candidateMirror[e];
    const int32_t start = world->pairContactStart[k];
    return start < 0 ? -1 : world->pairContactEnd[k] > start ? 1 : 0;
}

void physicsAppendKeptPairContacts(PhysicsWorld* world, int32_t bi, int32_t e, int32_t i, int32_t thread)
{
    // Needs an entry for which physicsKeptPairFound did not give -1. With start 5, split 7 and end
    // 8, the lower body appends 5, 6, 7 and the higher one 7, 5, 6 with negated normals.
    PhysicsContactList& list = world->threadContacts[thread];
    auto append = [&](const PhysicsContact& c, bool mirrored) {
        PhysicsContact& out = physicsAppendContact(list);
        out = c;
        if (mirrored) {
            vec3Negate(out.normal);
            out.otherIndex = i;
        }
    };
    if (bi < i) {
        const std::vector<PhysicsContact>& store = world->pairContacts[bi];
        for (int32_t k = world->pairContactStart[e]; k < world->pairContactEnd[e]; ++k)
            append(store[k], false);
        return;
    }
    const int32_t m = world->candidateMirror[e];
    const int32_t start = world->pairContactStart[m];
    // From this side the groups come the other way round.
    const std::vector<PhysicsContact>& store = world->pairContacts[i];
    const int32_t split = world->pairContactSplit[m], end = world->pairContactEnd[m];
    for (int32_t k = split; k < end; ++k)
        append(store[k], true);
    for (int32_t k = start; k < split; ++k)
        append(store[k], true);
}
