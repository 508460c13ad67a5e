/*
 * Advances one constraint chain by a sub-step. Bodies take six unknowns each, spin before
 * velocity, and constraint rows follow them in one dense system. The velocity stage solves for new
 * velocities from momenta and forces; after the body tensors are refreshed, the position stage
 * solves the same kind of system for small shifts that close the remaining joint gaps. Flags on
 * the chain's head replace the first stage by free integration and the second by relaxation. The
 * system relies on the chainIndex of the bodies and the row tables of the head agreeing with the
 * chain's present records.
 */
#include "physics/constraints/physics_chain_step.h"

#include <algorithm>
#include <cmath>

#include "foundation/maths/mat_n.h"
#include "mesh/physics_body.h"
#include "physics/bodies/physics_motion.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"
#include "physics/physics_world.h"

// Writes the block and its negated transpose, so the system reads M v - J^T l = p in the body rows
// and J v = target in the constraint rows. With baseRow 12, rowOffset 3 and column 6, element (1,
// 2) goes to S[16][8] and its negative to S[8][16].
void matNPutJacobianBlock(MatN& s, int32_t baseRow, int32_t rowOffset, int32_t column, const MatN& block)
{
    const int32_t row = baseRow + rowOffset;
    for (int32_t i = 0; i < block.rows; ++i)
        for (int32_t k = 0; k < block.cols; ++k) {
            const float v = block.data[i * block.cols + k];
            s.data[(row + i) * s.cols + column + k] = v;
            s.data[(column + k) * s.cols + row + i] = -v;
        }
}

// The body's six columns in this chain, or -1 when the chain's list does not hold it.
static int32_t bodyColumn(const PhysicsConstraint* head, const PhysicsBody* body)
{
    // A body has a single chainIndex, which another chain may have set since, so the index counts
    // only if the list holds this very body there.
    const int32_t j = body->chainIndex;
    if (j < 0 || j >= head->chainBodyCount || head->chainBodies[j] != body)
        return -1;
    return 6 * j;
}

// Anchors and axes are stored in body coordinates and rotated here, so rotationMatrix must be
// current. A block must not have more rows than physicsConstraintRows gives its kind, or it would
// run into the next record's rows.
void physicsFillConstraintJacobians(PhysicsConstraint* head, MatN& s, int32_t baseRow)
{
    MatN block;
    for (PhysicsConstraint* c = head; c != nullptr; c = c->next) {
        const PhysicsBody* a = c->bodyA;
        const PhysicsBody* b = c->bodyB;
        const Vec3 rA = transformPoint(c->anchorA, a->rotationMatrix);
        const Vec3 rB = transformPoint(c->anchorB, b->rotationMatrix);
        const Vec3 aA = transformPoint(c->axisA, a->rotationMatrix);
        const Vec3 aB = transformPoint(c->axisB, b->rotationMatrix);
        const int32_t offset = head->rowOffsets[c->chainPosition];
        const int32_t columnA = bodyColumn(head, a);
        // The far end of a static record is a fixed world point and has no unknowns, so only body
        // A gets a block.
        const int32_t columnB = physicsConstraintIsStatic(c->kind) ? -1 : bodyColumn(head, b);
        for (int side = 0; side < 2; ++side) {
            const int32_t column = side == 0 ? columnA : columnB;
            if (column < 0)
                continue;
            const Vec3& r = side == 0 ? rA : rB;
            const Vec3& axis = side == 0 ? aA : aB;
            // Opposite signs make each row measure the motion of A relative to B.
            const float sign = side == 0 ? 1.0f : -1.0f;
            switch (c->kind) {
            case PHYSICS_DYNAMIC_LINK:
            case PHYSICS_STATIC_LINK: matNSetPointJacobian(block, r, sign); break;
            case PHYSICS_DYNAMIC_PIVOT: matNSetJacobian6x6(block, r, axis, sign); break;
            case PHYSICS_DYNAMIC_BALL: matNSetJacobian3x6(block, r, sign); break;
            case PHYSICS_STATIC_PIVOT: matNSetJacobian5x6(block, r, axis, sign); break;
            case PHYSICS_DYNAMIC_SPRING:
            case PHYSICS_STATIC_SPRING: matNSetCrossJacobian(block, r, sign, c->strength); break;
            default: continue;
            }
            matNPutJacobianBlock(s, baseRow, offset, column, block);
        }
    }
}

// Writes only the entries it needs, so the rest of S must already be zero.
void physicsFillChainBodyBlocks(PhysicsConstraint* head, MatN& s)
{
    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        const PhysicsBody* body = head->chainBodies[j];
        const int32_t base = 6 * j;
        auto at = [&](int32_t r, int32_t c) -> float& { return s.data[(base + r) * s.cols + base + c]; };
        // The identity keeps these rows from being empty; both stages leave the unknowns of an
        // immovable body unread.
        if (body->immovable) {
            for (int32_t k = 0; k < 6; ++k)
                at(k, k) = 1.0f;
            continue;
        }
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                at(r, c) = body->inertiaWorld.m[c * 4 + r];
        for (int32_t k = 3; k < 6; ++k)
            at(k, k) = body->mass;
    }
}

static void putVec(MatN& r, int32_t row, const Vec3& v)
{
    r.data[row] = v.x;
    r.data[row + 1] = v.y;
    r.data[row + 2] = v.z;
}

static Vec3 getVec(const MatN& x, int32_t row) { return Vec3{x.data[row], x.data[row + 1], x.data[row + 2]}; }

// w - f (w . d) d.
static Vec3 dampedSpin(const PhysicsBody* body)
{
    const Vec3& w = body->angularVelocity;
    const Vec3& d = body->dampingAxis;
    // With d the unit direction of w, friction 0.25 turns a spin of 4 into 3. limitAngles may have
    // added to d, which then is no longer a unit vector.
    return w - (body->linkFriction * vec3Dot(w, d)) * d;
}

// q += (h) (0, w) q, normalised.
static void turn(Quat& q, const Vec3& w, float h)
{
    Quat spin;
    physicsSpinQuaternion(spin, w, q);
    q.w += h * spin.w;
    q.x += h * spin.x;
    q.y += h * spin.y;
    q.z += h * spin.z;
    quatNormalize(q);
}

// Leaves the constraint rows of r as they are; they must be zero, which asks for no relative
// velocity at the joints. If the solve gives no result, every body keeps its state.
void physicsChainVelocityStage(PhysicsConstraint* head, MatN& s, MatN& r, float dt)
{
    physicsFillChainBodyBlocks(head, s);
    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        const PhysicsBody* body = head->chainBodies[j];
        if (body->immovable)
            continue;
        putVec(r, 6 * j, transformPoint(dampedSpin(body), body->inertiaWorld) + dt * body->torque);
        putVec(r, 6 * j + 3, body->mass * body->velocity + dt * body->force);
    }
    physicsFillConstraintJacobians(head, s, 6 * head->chainBodyCount);
    std::unique_ptr<MatN> x = matNSolveLinear(s, r);
    if (!x)
        return;
    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        PhysicsBody* body = head->chainBodies[j];
        if (body->immovable)
            continue;
        body->resting = 0;
        // Position and orientation advance with the old velocities, so both lines must come before
        // the solution is stored.
        body->position += dt * body->velocity;
        turn(body->orientation, body->angularVelocity, 0.5f * dt);
        body->angularVelocity = getVec(*x, 6 * j);
        body->velocity = getVec(*x, 6 * j + 3);
    }
}

// Solves for shifts instead of velocities. The body rows of r must be zero on entry, so that
// nothing but the joint gaps written here drives the solution.
void physicsChainPositionStage(PhysicsWorld* world, PhysicsConstraint* head, MatN& s, MatN& r)
{
    const int32_t base = 6 * head->chainBodyCount;
    const float subSteps = static_cast<float>(world->subSteps);
    for (PhysicsConstraint* c = head; c != nullptr; c = c->next) {
        const Vec3 pA = c->bodyA->position + transformPoint(c->anchorA, c->bodyA->rotationMatrix);
        const Vec3 pB = c->bodyB->position + transformPoint(c->anchorB, c->bodyB->rotationMatrix);
        Vec3 v{};
        switch (c->kind) {
        case PHYSICS_DYNAMIC_LINK:
        case PHYSICS_DYNAMIC_PIVOT:
        case PHYSICS_DYNAMIC_BALL: v = pB - pA; break;
        case PHYSICS_STATIC_LINK:
        case PHYSICS_STATIC_PIVOT: v = c->worldPoint - pA; break;
        // The extension is the one physicsApplySpringForces last stored, not one measured from the
        // positions reached in this sub-step.
        case PHYSICS_DYNAMIC_SPRING: v = (pB - pA) * std::fabs(c->extension * c->strength); break;
        case PHYSICS_STATIC_SPRING: v = (pA - c->worldPoint) * (c->strength / subSteps * c->extension); break;
        default: break;
        }
        // Fills three rows of the record; further rows it owns keep their zero.
        putVec(r, base + head->rowOffsets[c->chainPosition], v);
    }
    matNZero(s);
    physicsFillChainBodyBlocks(head, s);
    physicsFillConstraintJacobians(head, s, base);
    std::unique_ptr<MatN> x = matNSolveLinear(s, r);
    if (!x)
        return;
    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        PhysicsBody* body = head->chainBodies[j];
        if (body->immovable)
            continue;
        // The solution is already a displacement and is applied without dt.
        body->position += getVec(*x, 6 * j + 3);
        turn(body->orientation, getVec(*x, 6 * j), 0.5f);
    }
}

static void integrateFreely(PhysicsWorld* world, PhysicsBody* body, float dt)
{
    body->previousPosition = body->position;
    body->previousVelocity = body->velocity;
    body->previousAngularVelocity = body->angularVelocity;
    body->previousOrientation = body->orientation;
    // Taken before the orientation turns and angularVelocity changes, since it needs the old spin
    // and the inertia that belongs to it.
    const Vec3 momentum = transformPoint(dampedSpin(body), body->inertiaWorld) + dt * body->torque;
    body->position += dt * body->velocity;
    body->velocity = body->invMass * (body->mass * body->velocity + dt * body->force);
    body->sweptPosition = body->position;
    // Uses the old spin, so it must stay ahead of the new angularVelocity below.
    turn(body->orientation, body->angularVelocity, 0.5f * dt);
    body->staticCountdown = std::max(body->staticCountdown, world->staticIterations);
    body->angularVelocity = transformPoint(momentum, body->invInertiaWorld);
    body->lastVelocity = body->velocity;
    body->lastOrientation = body->orientation;
    body->lastAngularVelocity = body->angularVelocity;
    body->stepDisplacement = body->position - body->previousPosition;
}

// Tilts body A's damping axis toward the limit of a joint bent past its angle.
static void limitAngles(PhysicsConstraint* head)
{
    for (PhysicsConstraint* c = head; c != nullptr; c = c->next) {
        // New records carry -1, which means no limit.
        if (!(c->angleLimit > 0.0f))
            continue;
        const Vec3 vA = transformPoint(c->anchorA, c->bodyA->rotationMatrix);
        const Vec3 vB = transformPoint(c->anchorB, c->bodyB->rotationMatrix);
        const Vec3 axis = cross(vB, vA);
        const float lengthA = vec3Length(vA), lengthB = vec3Length(vB);
        if (!(lengthA > 1e-5f && lengthB > 1e-5f))
            continue;
        // Clamped: rounding may carry the cosine of parallel anchors past 1.
        const float cosine = std::clamp(-vec3Dot(vA, vB) / (lengthA * lengthB), -1.0f, 1.0f);
        // Zero when the anchors point opposite ways, as in a straight joint. Anchors along x for A
        // and y for B give 1.571; with a limit of 1 the axis (0, 0, -1) is scaled by -0.571,
        // adding 0.571 along z.
        const float theta = std::acos(cosine);
        const float axisLength = vec3Length(axis);
        if (theta > c->angleLimit && axisLength > 0.0f)
            c->bodyA->dampingAxis += ((c->angleLimit - theta) / axisLength) * axis;
    }
}

// Pulls body centres toward relaxLength, record after record, each seeing the moves before it. At
// distance 4 with relaxLength 1, both bodies of a dynamic record move 0.1 and the gap becomes 3.8;
// against a world point the one body moves 0.15. Lengths must have been measured by
// physicsMeasureRelaxLengths.
static void relax(PhysicsConstraint* head)
{
    for (int pass = 0; pass < 16; ++pass)
        for (PhysicsConstraint* c = head; c != nullptr; c = c->next) {
            PhysicsBody* a = c->bodyA;
            const bool isStatic = physicsConstraintIsStatic(c->kind);
            const Vec3 d = (isStatic ? c->worldPoint : c->bodyB->position) - a->position;
            const float length = vec3Length(d);
            if (!(length > 0.0f))
                continue;
            const Vec3 move = ((length - c->relaxLength) * (isStatic ? 0.05f : 0.033333335f) / length) * d;
            a->position += move;
            if (!isStatic)
                c->bodyB->position += -move;
        }
}

void physicsStepConstraintChain(PhysicsWorld* world, int32_t chainIndex, float dt)
{
    if (chainIndex < 0 || chainIndex >= world->constraintChainCount)
        return;
    PhysicsConstraint* head = world->constraintChains[chainIndex];
    // Row tables exist only once physicsPrepareConstraintChain has run, so an unprepared chain is
    // passed over.
    if (head == nullptr || head->rowOffsets == nullptr)
        return;
    // Repeated in each sub-step because a body shared with another chain may hold that chain's
    // index by now.
    physicsCollectChainBodies(head);
    MatN s, r;
    bool anyMovable = false;
    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        PhysicsBody* body = head->chainBodies[j];
        body->dampingAxis = body->angularVelocity;
        vec3Normalize(body->dampingAxis);
        anyMovable = anyMovable || !body->immovable;
    }
    if (!anyMovable)
        return;

    // Two bodies and 4 constraint rows give a 16 by 16 system: rows 0 to 11 for the bodies, 12 to
    // 15 for the constraint.
    const int32_t n = head->rowTotal + 6 * head->chainBodyCount;
    matNResize(s, n, n);
    matNResize(r, n, 1);
    if (s.data == nullptr || r.data == nullptr)
        return;
    if (head->freeIntegration) {
        for (int32_t j = 0; j < head->chainBodyCount; ++j)
            if (!head->chainBodies[j]->immovable)
                integrateFreely(world, head->chainBodies[j], dt);
    } else {
        limitAngles(head);
        physicsChainVelocityStage(head, s, r, dt);
    }
    // Removes the momenta of the velocity stage, which the position stage would otherwise take for
    // displacements.
    matNZero(r);
    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        PhysicsBody* body = head->chainBodies[j];
        if (body->immovable)
            continue;
        // The orientations have turned, but rotationMatrix and inertiaWorld, which the position
        // stage reads, have not followed yet.
        physicsUpdateBodyTensors(body);
    }
    if (head->relaxation != 0)
        relax(head);
    else
        physicsChainPositionStage(world, head, s, r);

    for (int32_t j = 0; j < head->chainBodyCount; ++j) {
        PhysicsBody* body = head->chainBodies[j];
        if (body->immovable)
            continue;
        if (vec3Length(body->velocity) <= 0.01f && vec3Length(body->angularVelocity) <= 0.01f &&
            body->pushAccumulate == 0) {
            // A slow body first uses up its countdown: from 2, two slow sub-steps bring it to 0
            // and the next one sets resting.
            if (body->staticCountdown > 0)
                body->staticCountdown -= 1;
            else
                body->resting = 1;
        }
    }
}
