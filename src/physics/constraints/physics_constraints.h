#pragma once

// Constraint records: chains of links, pivots, ball joints and springs hanging from a world's chain
// table. Each chain is solved on its own every sub-step (physics_chain_step.h).

#include <cstdint>

#include "foundation/maths/vec.h"

struct PhysicsBody;
struct PhysicsWorld;

inline constexpr int32_t PHYSICS_MAX_CHAIN_BODIES = 32;
inline constexpr int32_t PHYSICS_MAX_BODY_ANCHORS = 32;

enum PhysicsConstraintKind : int32_t {
    PHYSICS_DYNAMIC_LINK = 1,
    PHYSICS_STATIC_LINK = 2,
    PHYSICS_DYNAMIC_PIVOT = 3,
    PHYSICS_DYNAMIC_BALL = 4,
    PHYSICS_DYNAMIC_SPRING = 5,
    PHYSICS_STATIC_PIVOT = 6,
    PHYSICS_STATIC_SPRING = 7,
};

struct PhysicsConstraint {
    int32_t kind;
    int32_t chainPosition;
    int32_t bodyCount;       // head only, from here to rowTotal (but the vectors and links)
    int32_t constraintCount;
    PhysicsBody* chainBodies[PHYSICS_MAX_CHAIN_BODIES];
    int32_t chainBodyCount;
    Vec3 worldPoint;
    Vec3 axisA;
    Vec3 axisB;
    PhysicsBody* bodyA;
    PhysicsBody* bodyB; // the world's anchor body for the static kinds
    Vec3 anchorA;
    Vec3 anchorB;
    PhysicsConstraint* next;
    int32_t* rowOffsets;
    int32_t* rowCounts;
    int32_t rowTotal;
    float strength;
    float lengthA;
    float lengthB;
    float currentLength;
    float restLength;
    float extension;
    float angleLimit;
    uint8_t freeIntegration;
    uint8_t pooled;
    int32_t relaxation;
    float relaxLength;
};

// The immovable partner of every static-kind record, shared by all worlds and never listed.
extern PhysicsBody physicsWorldAnchorBody;

bool physicsConstraintIsStatic(int32_t kind);
int32_t physicsConstraintRows(int32_t kind);

// Creators. A new chain goes to the end of the world's table; an appending creator links after the
// last record of the chain `record` belongs to. Each returns null and changes nothing when the table
// (2048 chains), the chain (32 bodies, the anchor body counted per static record) or a body's anchor
// list (32) is full, or a body is null.
PhysicsConstraint* physicsConstraintNewDynamicLink(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                   const Vec3& anchorA, const Vec3& anchorB);
PhysicsConstraint* physicsConstraintNewDynamicBall(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                   const Vec3& anchorA, const Vec3& anchorB);
PhysicsConstraint* physicsConstraintNewStaticLink(PhysicsWorld* world, const Vec3& worldPoint, PhysicsBody* body,
                                                  const Vec3& anchor);
PhysicsConstraint* physicsConstraintNewDynamicPivot(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                    const Vec3& anchorA, const Vec3& anchorB, const Vec3& axisA,
                                                    const Vec3& axisB);
PhysicsConstraint* physicsConstraintNewDynamicSpring(PhysicsWorld* world, PhysicsBody* bodyA, PhysicsBody* bodyB,
                                                     const Vec3& anchorA, const Vec3& anchorB, float strength);
PhysicsConstraint* physicsConstraintNewStaticPivot(PhysicsWorld* world, const Vec3& worldPoint, PhysicsBody* body,
                                                   const Vec3& anchor, const Vec3& axis);
PhysicsConstraint* physicsConstraintNewStaticSpring(PhysicsWorld* world, const Vec3& worldPoint, PhysicsBody* body,
                                                    const Vec3& anchor, float strength);

PhysicsConstraint* physicsConstraintAppendDynamicLink(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                      PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB);
PhysicsConstraint* physicsConstraintAppendDynamicBall(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                      PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB);
PhysicsConstraint* physicsConstraintAppendDynamicPivot(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                       PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB,
                                                       const Vec3& axisA, const Vec3& axisB);
PhysicsConstraint* physicsConstraintAppendDynamicSpring(PhysicsConstraint* record, PhysicsBody* bodyA,
                                                        PhysicsBody* bodyB, const Vec3& anchorA, const Vec3& anchorB,
                                                        float strength);
PhysicsConstraint* physicsConstraintAppendStaticLink(PhysicsConstraint* record, const Vec3& worldPoint,
                                                     PhysicsBody* body, const Vec3& anchor);
PhysicsConstraint* physicsConstraintAppendStaticPivot(PhysicsConstraint* record, const Vec3& worldPoint,
                                                      PhysicsBody* body, const Vec3& anchor, const Vec3& axis);
PhysicsConstraint* physicsConstraintAppendStaticSpring(PhysicsConstraint* record, const Vec3& worldPoint,
                                                       PhysicsBody* body, const Vec3& anchor, float strength);

// Frees the record and its row arrays; links and bodies are left alone.
void physicsConstraintRelease(PhysicsConstraint* record);
// Releases every record of every chain and empties the table.
void physicsReleaseConstraintChains(PhysicsWorld* world);
// Re-creates the records from `rest` on as a new chain at the end of the table, releases the old ones
// and returns the new head; null (nothing changed) when rest is null or the table is full.
PhysicsConstraint* physicsSplitConstraintChain(PhysicsWorld* world, PhysicsConstraint* rest);

// Step preparation: measures every negative relaxLength.
void physicsMeasureRelaxLengths(PhysicsWorld* world);
// Rebuilds the head's chainBodies and the movable bodies' chainIndex; returns the count. The anchor
// body's column is the position of its entry in this chain's own list.
int32_t physicsCollectChainBodies(PhysicsConstraint* head);
// Numbers the records, collects the bodies and lays out the rows; returns rowTotal.
int32_t physicsPrepareConstraintChain(PhysicsConstraint* head);
// Sets pairHandled both ways to `mark` for every record whose two bodies are listed.
void physicsMarkConstraintPairs(PhysicsWorld* world, uint8_t mark = 1);
// The forces of every kind 5 and kind 7 record, once per sub-step.
void physicsApplySpringForces(PhysicsWorld* world);
