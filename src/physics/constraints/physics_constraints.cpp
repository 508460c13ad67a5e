/*
 * Creates, stores and frees the records that join bodies to each other or to world points, and
 * prepares them for the chain step. The public creators fill a ConstraintSpec and pass it to
 * createRecord, which either opens a new chain in the world or appends to an existing one. Each
 * chain is a linked list whose head also holds the body list and row tables of the whole chain.
 * Preparation must follow a change to a chain, since it numbers the records and lays out their
 * rows. Static records in every world share a single anchor body as their second body.
 */
#include "physics/constraints/physics_constraints.h"

#include <algorithm>
#include <cstdlib>

#include "mesh/physics_body.h"
#include "physics/physics_math.h"
#include "physics/physics_world.h"

// Stands in as body B of each static record, so code walking a chain finds a body at both ends. It
// is shared, so nothing belonging to one chain may be kept in it.
PhysicsBody physicsWorldAnchorBody;

bool physicsConstraintIsStatic(int32_t kind)
{
    return kind == PHYSICS_STATIC_LINK || kind == PHYSICS_STATIC_PIVOT || kind == PHYSICS_STATIC_SPRING;
}

// Rows a record takes in the chain system, looked up by kind; a kind outside 1 to 7 takes none.
int32_t physicsConstraintRows(int32_t kind)
{
    static const int32_t rows[8] = {0, 4, 4, 6, 3, 4, 5, 4};
    return kind >= 1 && kind <= 7 ? rows[kind] : 0;
}

namespace {

// Everything a creator stores, so the fourteen creators and the split share one path.
struct ConstraintSpec {
    int32_t kind = 0;
    PhysicsBody* bodyA = nullptr;
    PhysicsBody* bodyB = nullptr;
    Vec3 anchorA{}, anchorB{}, axisA{}, axisB{}, worldPoint{};
    // Stored only for the two spring kinds; the other records keep the 1 that createRecord gives
    // them.
    float strength = 1.0f;
};

// The record must not be null. Any record leads to the tail, so an append goes last whichever one
// the caller holds.
PhysicsConstraint* lastRecord(PhysicsConstraint* record)
{
    while (record->next != nullptr)
        record = record->next;
    return record;
}

bool listed(PhysicsBody* const* bodies, int32_t count, const PhysicsBody* body)
{
    for (int32_t i = 0; i < count; ++i)
        if (bodies[i] == body)
            return true;
    return false;
}

// Appends the record's bodies to `bodies` as chain preparation does; false when that passes 32.
bool gatherBodies(PhysicsBody** bodies, int32_t& count, int32_t kind, PhysicsBody* bodyA, PhysicsBody* bodyB)
{
    auto add = [&](PhysicsBody* body, bool search) {
        // A body already listed costs no room, so it is accepted even when the list is full.
        if (search && listed(bodies, count, body))
            return true;
        if (count == PHYSICS_MAX_CHAIN_BODIES)
            return false;
        bodies[count++] = body;
        return true;
    };
    if (!add(bodyA, true))
        return false;
    // The anchor body is added once per static record without a search. Three static links on one
    // body take four entries: the body once and the anchor three times.
    return add(bodyB, !physicsConstraintIsStatic(kind));
}

// Rehearses the body list in a local array, so a refusal changes nothing. A null `from` counts the
// new record alone, as for a new chain.
bool chainTakes(PhysicsConstraint* from, const ConstraintSpec& spec)
{
    PhysicsBody* bodies[PHYSICS_MAX_CHAIN_BODIES];
    int32_t count = 0;
    for (PhysicsConstraint* r = from; r != nullptr; r = r->next)
        if (!gatherBodies(bodies, count, r->kind, r->bodyA, r->bodyB))
            return false;
    return gatherBodies(bodies, count, spec.kind, spec.bodyA, spec.bodyB);
}

// Keeps the direction only, as a unit vector. The caller must have checked that the body has room
// for one more.
void appendAnchor(PhysicsBody* body, const Vec3& anchor)
{
    Vec3 unit = anchor;
    vec3Normalize(unit);
    body->anchors[body->anchorCount++] = unit;
}

// A new chain when `world` is given, else appended after the chain of `chain`.
PhysicsConstraint* createRecord(PhysicsWorld* world, PhysicsConstraint* chain, const ConstraintSpec& spec)
{
    const bool isStatic = physicsConstraintIsStatic(spec.kind);
    PhysicsBody* bodyB = isStatic ? &physicsWorldAnchorBody : spec.bodyB;
    if (spec.bodyA == nullptr || bodyB == nullptr || (world == nullptr && chain == nullptr))
        return nullptr;
    if (world != nullptr && world->constraintChainCount >= PHYSICS_MAX_CHAINS)
        return nullptr;
    // A body joined to itself needs two anchor places, so one is counted ahead: with a single
    // place left, the record is refused.
    const int32_t anchorsA = spec.bodyA->anchorCount + (!isStatic && bodyB == spec.bodyA ? 1 : 0);
    if (anchorsA >= PHYSICS_MAX_BODY_ANCHORS || (!isStatic && bodyB->anchorCount >= PHYSICS_MAX_BODY_ANCHORS))
        return nullptr;
    ConstraintSpec stored = spec;
    stored.bodyB = bodyB;
    if (!chainTakes(chain, stored))
        return nullptr;

    // Zeroed memory gives a null next and null row tables, which the list walks, the release and
    // the step's preparation check depend on.
    PhysicsConstraint* record = static_cast<PhysicsConstraint*>(std::calloc(1, sizeof(PhysicsConstraint)));
    if (record == nullptr)
        return nullptr;
    record->strength = 1.0f;
    // Negative values mark an angle limit that is off and a relax length not yet measured.
    record->angleLimit = -1.0f;
    record->relaxLength = -1.0f;
    if (world != nullptr)
        world->constraintChains[world->constraintChainCount++] = record;
    else
        lastRecord(chain)->next = record;

    spec.bodyA->linked = 1;
    // Set again for each static record, which also restores the flag after
    // physicsSplitConstraintChain has cleared it.
    if (isStatic)
        bodyB->immovable = 1;
    else
        bodyB->linked = 1;
    appendAnchor(spec.bodyA, spec.anchorA);
    if (!isStatic)
        appendAnchor(bodyB, spec.anchorB);

    record->kind = spec.kind;
    record->bodyA = spec.bodyA;
    record->bodyB = bodyB;
    record->anchorA = spec.anchorA;
    record->anchorB = isStatic ? Vec3{} : spec.anchorB;
    record->axisA = spec.axisA;
    record->axisB = spec.axisB;
    record->worldPoint = spec.worldPoint;
    if (spec.kind == PHYSICS_DYNAMIC_SPRING) {
        record->strength = spec.strength;
        record->lengthA = vec3Length(spec.anchorA);
        record->lengthB = vec3Length(spec.anchorB);
        // The distance between the centres, not the anchors, because physicsApplySpringForces
        // measures the same way.
        record->restLength = vec3Length(spec.bodyA->position - bodyB->position);
    } else if (spec.kind == PHYSICS_STATIC_SPRING) {
        record->strength = spec.strength;
        // In a new chain the spring rests at the length of its anchor, in an appended record at
        // its present distance from the world point. With anchor (0, 2, 0) and the body 5 away,
        // that gives 2 or 5.
        record->lengthA = world != nullptr ? vec3Length(spec.anchorA)
                                           : vec3Length(spec.bodyA->position - spec.worldPoint);
        record->restLength = record->lengthA;
    }
    return record;
}

ConstraintSpec twoBody(int32_t kind, PhysicsBody* a, PhysicsBody* b, const Vec3& anchorA, const Vec3& anchorB)
{
    ConstraintSpec s;
    s.kind = kind;
    s.bodyA = a;
    s.bodyB = b;
    s.anchorA = anchorA;
    s.anchorB = anchorB;
    return s;
}

// Leaves body B null; createRecord puts the shared anchor body there.
ConstraintSpec oneBody(int32_t kind, const Vec3& worldPoint, PhysicsBody* body, const Vec3& anchor)
{
    ConstraintSpec s;
    s.kind = kind;
    s.bodyA = body;
    s.anchorA = anchor;
    s.worldPoint = worldPoint;
    return s;
}

} // namespace

// Opens a new chain holding this one record, which becomes its head. Anchors are offsets from the
// centre in each body's own coordinates. Null comes back for a null world or body, a full chain
// table, a body without room for another anchor, or a failed allocation.
PhysicsConstraint* physicsConstraintNewDynamicLink(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                   const Vec3& anchorA, const Vec3& anchorB)
{
    return createRecord(world, nullptr, twoBody(PHYSICS_DYNAMIC_LINK, bodyA, bodyB, anchorA, anchorB));
}

PhysicsConstraint* physicsConstraintNewDynamicBall(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                   const Vec3& anchorA, const Vec3& anchorB)
{
    return createRecord(world, nullptr, twoBody(PHYSICS_DYNAMIC_BALL, bodyA, bodyB, anchorA, anchorB));
}

PhysicsConstraint* physicsConstraintNewStaticLink(PhysicsWorld* world, const Vec3& worldPoint, PhysicsBody* body,
                                                  const Vec3& anchor)
{
    return createRecord(world, nullptr, oneBody(PHYSICS_STATIC_LINK, worldPoint, body, anchor));
}

// The axes, like the anchors, are in body coordinates; the chain step rotates them with the body.
PhysicsConstraint* physicsConstraintNewDynamicPivot(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                    const Vec3& anchorA, const Vec3& anchorB, const Vec3& axisA,
                                                    const Vec3& axisB)
{
    ConstraintSpec s = twoBody(PHYSICS_DYNAMIC_PIVOT, bodyA, bodyB, anchorA, anchorB);
    s.axisA = axisA;
    s.axisB = axisB;
    return createRecord(world, nullptr, s);
}

PhysicsConstraint* physicsConstraintNewDynamicSpring(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                     const Vec3& anchorA, const Vec3& anchorB, float strength)
{
    ConstraintSpec s = twoBody(PHYSICS_DYNAMIC_SPRING, bodyA, bodyB, anchorA, anchorB);
    s.strength = strength;
    return createRecord(world, nullptr, s);
}

// Only the body's own axis is stored; axisB stays zero, as the world side gets no block in the
// system.
PhysicsConstraint* physicsConstraintNewStaticPivot(PhysicsWorld* world, const Vec3& worldPoint, PhysicsBody* body,
                                                   const Vec3& anchor, const Vec3& axis)
{
    ConstraintSpec s = oneBody(PHYSICS_STATIC_PIVOT, worldPoint, body, anchor);
    s.axisA = axis;
    return createRecord(world, nullptr, s);
}

PhysicsConstraint* physicsConstraintNewStaticSpring(PhysicsWorld* world, const Vec3& worldPoint, PhysicsBody* body,
                                                    const Vec3& anchor, float strength)
{
    ConstraintSpec s = oneBody(PHYSICS_STATIC_SPRING, worldPoint, body, anchor);
    s.strength = strength;
    return createRecord(world, nullptr, s);
}

// Appends to the chain that `record` belongs to and returns the new record, not the head. Besides
// the refusals of a new chain, it gives null when the body list would pass its limit. The chain
// must be prepared again before its next step, because the row tables do not cover the new record.
PhysicsConstraint* physicsConstraintAppendDynamicLink(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                      PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB)
{
    return createRecord(nullptr, record, twoBody(PHYSICS_DYNAMIC_LINK, bodyA, bodyB, anchorA, anchorB));
}

PhysicsConstraint* physicsConstraintAppendDynamicBall(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                      PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB)
{
    return createRecord(nullptr, record, twoBody(PHYSICS_DYNAMIC_BALL, bodyA, bodyB, anchorA, anchorB));
}

PhysicsConstraint* physicsConstraintAppendDynamicPivot(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                       PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB,
                                                       const Vec3& axisA, const Vec3& axisB)
{
    ConstraintSpec s = twoBody(PHYSICS_DYNAMIC_PIVOT, bodyA, bodyB, anchorA, anchorB);
    s.axisA = axisA;
    s.axisB = axisB;
    return createRecord(nullptr, record, s);
}

// The rest length is taken from where the bodies stand now, so they should be in place before the
// call.
PhysicsConstraint* physicsConstraintAppendDynamicSpring(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                        PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB,
                                                        float strength)
{
    ConstraintSpec s = twoBody(PHYSICS_DYNAMIC_SPRING, bodyA, bodyB, anchorA, anchorB);
    s.strength = strength;
    return createRecord(nullptr, record, s);
}

PhysicsConstraint* physicsConstraintAppendStaticLink(PhysicsConstraint* record, const Vec3& worldPoint,
                                                     PhysicsBody* body, const Vec3& anchor)
{
    return createRecord(nullptr, record, oneBody(PHYSICS_STATIC_LINK, worldPoint, body, anchor));
}

PhysicsConstraint* physicsConstraintAppendStaticPivot(PhysicsConstraint* record, const Vec3& worldPoint,
                                                      PhysicsBody* body, const Vec3& anchor, const Vec3& axis)
{
    ConstraintSpec s = oneBody(PHYSICS_STATIC_PIVOT, worldPoint, body, anchor);
    s.axisA = axis;
    return createRecord(nullptr, record, s);
}

PhysicsConstraint* physicsConstraintAppendStaticSpring(PhysicsConstraint* record, const Vec3& worldPoint,
                                                       PhysicsBody* body, const Vec3& anchor, float strength)
{
    ConstraintSpec s = oneBody(PHYSICS_STATIC_SPRING, worldPoint, body, anchor);
    s.strength = strength;
    return createRecord(nullptr, record, s);
}

// Frees one record and the row tables it may own as a head. It does not unlink the record or touch
// its bodies, so the caller must read next beforehand and drop its own pointers.
void physicsConstraintRelease(PhysicsConstraint* record)
{
    if (record == nullptr)
        return;
    if (record->rowOffsets != nullptr) {
        std::free(record->rowOffsets);
        std::free(record->rowCounts);
    }
    std::free(record);
}

// Empties the chain table. The bodies keep their linked flags and stored anchors.
void physicsReleaseConstraintChains(PhysicsWorld* world)
{
    for (int32_t c = 0; c < world->constraintChainCount; ++c) {
        PhysicsConstraint* record = world->constraintChains[c];
        while (record != nullptr) {
            PhysicsConstraint* next = record->next;
            physicsConstraintRelease(record);
            record = next;
        }
        world->constraintChains[c] = nullptr;
    }
    world->constraintChainCount = 0;
}

// Turns a cut-off tail into a chain of its own by re-creating its records and freeing the old
// ones. The caller must already have unlinked `rest` from its former chain, which would otherwise
// point at freed records. With no free chain slot it returns null and leaves `rest` untouched.
PhysicsConstraint* physicsSplitConstraintChain(PhysicsWorld* world, PhysicsConstraint* rest)
{
    if (rest == nullptr || world->constraintChainCount >= PHYSICS_MAX_CHAINS)
        return nullptr;
    // A separate pass, because re-creation adds the anchors again. A body in two records must be
    // reset once before both: resetting it inside the next loop would drop the anchor added by the
    // first.
    for (PhysicsConstraint* r = rest; r != nullptr; r = r->next) {
        r->bodyA->anchorCount = 0;
        r->bodyA->immovable = 0;
        r->bodyB->anchorCount = 0;
        r->bodyB->immovable = 0;
    }
    PhysicsConstraint* head = nullptr;
    for (PhysicsConstraint* r = rest; r != nullptr; r = r->next) {
        ConstraintSpec s;
        s.kind = r->kind;
        s.bodyA = r->bodyA;
        s.bodyB = r->bodyB;
        s.anchorA = r->anchorA;
        s.anchorB = r->anchorB;
        s.axisA = r->axisA;
        s.axisB = r->axisB;
        s.worldPoint = r->worldPoint;
        s.strength = r->strength;
        // The records came from a chain within every capacity, so re-creating them cannot fail.
        PhysicsConstraint* made = head == nullptr ? createRecord(world, nullptr, s) : createRecord(nullptr, head, s);
        // ConstraintSpec does not hold these, so they are copied by hand. Rest lengths are derived
        // again by createRecord, and relaxLength starts unmeasured. The new head has no row
        // tables, so the chain is not stepped until prepared.
        made->pooled = r->pooled;
        made->angleLimit = r->angleLimit;
        made->freeIntegration = r->freeIntegration;
        made->chainBodyCount = 0;
        if (head == nullptr)
            head = made;
    }
    while (rest != nullptr) {
        PhysicsConstraint* next = rest->next;
        physicsConstraintRelease(rest);
        rest = next;
    }
    return head;
}

void physicsMeasureRelaxLengths(PhysicsWorld* world)
{
    for (int32_t c = 0; c < world->constraintChainCount; ++c)
        for (PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next) {
            // Already measured: the first length stays the target, however far the bodies have
            // drifted since.
            if (r->relaxLength >= 0.0f)
                continue;
            const Vec3 other = physicsConstraintIsStatic(r->kind) ? r->worldPoint : r->bodyB->position;
            r->relaxLength = vec3Length(other - r->bodyA->position);
        }
}

// Rebuilds the head's body list and gives each body its place in it, from which the chain step
// derives its six columns: place 2 means columns 12 to 17. The head must not be null.
int32_t physicsCollectChainBodies(PhysicsConstraint* head)
{
    int32_t count = 0;
    for (PhysicsConstraint* r = head; r != nullptr; r = r->next)
        if (!gatherBodies(head->chainBodies, count, r->kind, r->bodyA, r->bodyB))
            break; // the creators keep a chain within 32 bodies
    // The shared anchor body keeps no column of its own: its entries stay in this chain's list.
    for (int32_t i = 0; i < count; ++i)
        if (head->chainBodies[i] != &physicsWorldAnchorBody)
            head->chainBodies[i]->chainIndex = i;
    head->chainBodyCount = count;
    head->bodyCount = count;
    return count;
}

// Numbers the records and lays out their rows one after another. Kinds 1, 3 and 4 take 4, 6 and 3
// rows, so their offsets are 0, 4 and 10 and the total is 13. It may run repeatedly, as the old
// tables are freed first.
int32_t physicsPrepareConstraintChain(PhysicsConstraint* head)
{
    int32_t records = 0;
    for (PhysicsConstraint* r = head; r != nullptr; r = r->next)
        r->chainPosition = records++;
    head->constraintCount = records;
    physicsCollectChainBodies(head);
    std::free(head->rowOffsets);
    std::free(head->rowCounts);
    head->rowOffsets = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * records));
    head->rowCounts = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * records));
    int32_t total = 0;
    for (PhysicsConstraint* r = head; r != nullptr; r = r->next) {
        head->rowCounts[r->chainPosition] = physicsConstraintRows(r->kind);
        head->rowOffsets[r->chainPosition] = total;
        total += head->rowCounts[r->chainPosition];
    }
    head->rowTotal = total;
    return total;
}

// Place of the body among the first `count` of the world, or -1 for a null or unlisted one.
static int32_t listPosition(const PhysicsWorld* world, int32_t count, const PhysicsBody* body)
{
    if (body == nullptr)
        return -1;
    for (int32_t i = 0; i < count; ++i)
        if (world->bodies[i] == body)
            return i;
    return -1;
}

void physicsMarkConstraintPairs(PhysicsWorld* world, uint8_t mark)
{
    // Capped so that no index passes the bodies handled in a step.
    const int32_t count = std::min(world->bodyCount, PHYSICS_MAX_STEP_BODIES);
    for (int32_t c = 0; c < world->constraintChainCount; ++c)
        for (PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next) {
            const int32_t a = listPosition(world, count, r->bodyA);
            const int32_t b = a < 0 ? -1 : listPosition(world, count, r->bodyB);
            if (b < 0)
                continue;
            // Stored in both orders, so a lookup finds the mark whichever body comes first.
            // Relaxed order makes each store atomic but does not order other data around it.
            world->pairHandled[a][b].store(mark, std::memory_order_relaxed);
            world->pairHandled[b][a].store(mark, std::memory_order_relaxed);
        }
}

// Adds spring forces to those already gathered on the bodies. It also stores each spring's
// extension, which physicsChainPositionStage reads, so it must run before the chains are stepped.
void physicsApplySpringForces(PhysicsWorld* world)
{
    const float subSteps = static_cast<float>(world->subSteps);
    for (int32_t c = 0; c < world->constraintChainCount; ++c)
        for (PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next) {
            if (r->kind != PHYSICS_DYNAMIC_SPRING && r->kind != PHYSICS_STATIC_SPRING)
                continue;
            PhysicsBody* a = r->bodyA;
            const bool dynamic = r->kind == PHYSICS_DYNAMIC_SPRING;
            Vec3 u = a->position - (dynamic ? r->bodyB->position : r->worldPoint);
            r->currentLength = vec3Length(u);
            vec3Normalize(u);
            r->extension = r->currentLength - r->restLength;
            // Positive when stretched, which pulls the ends together. Extension 1, strength 0.5, 4
            // sub-steps and mass 2 give 40 for a dynamic spring; a static one gives 15, whatever
            // the sub-steps. Only A's mass counts, and B gets the exact opposite force.
            const float f = dynamic ? r->extension * r->strength * subSteps * 10.0f * a->mass
                                    : r->extension * r->strength * a->mass * 15.0f;
            a->force += -(f * u);
            if (dynamic)
                r->bodyB->force += f * u;
        }
}
