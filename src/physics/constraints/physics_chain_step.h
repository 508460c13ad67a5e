#pragma once

// One sub-step of a constraint chain: the dense chain system (bodies and constraint rows coupled),
// its velocity and position stages, and the free integration and relaxation that replace them.

#include <cstdint>

struct MatN;
struct PhysicsConstraint;
struct PhysicsWorld;

// S[baseRow + rowOffset + i][column + k] = block[i][k] and the mirrored element -block[i][k].
void matNPutJacobianBlock(MatN& s, int32_t baseRow, int32_t rowOffset, int32_t column, const MatN& block);
// Every record's blocks from the bodies' current matrices, in chain order, body A before body B.
void physicsFillConstraintJacobians(PhysicsConstraint* head, MatN& s, int32_t baseRow);

// Body blocks and, for the velocity system, the body rows of r. S and R sized by the caller.
void physicsFillChainBodyBlocks(PhysicsConstraint* head, MatN& s);
void physicsChainVelocityStage(PhysicsConstraint* head, MatN& s, MatN& r, float dt);
void physicsChainPositionStage(PhysicsWorld* world, PhysicsConstraint* head, MatN& s, MatN& r);

// One sub-step of constraintChains[chainIndex]; chain preparation must have run in this step.
void physicsStepConstraintChain(PhysicsWorld* world, int32_t chainIndex, float dt);
