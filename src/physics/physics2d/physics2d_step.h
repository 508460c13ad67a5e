#pragma once

// One step of a planar world: free bodies are integrated, jointed bodies move by a linear solve per
// joint class, springs pull, and every awake dynamic body answers its own contacts. The solver keeps
// few conservation laws by design; sub-steps, not tolerances, set its accuracy.

#include <cstdint>
#include <memory>

struct MatN;
struct Physics2dBody;
struct Physics2dJoint;
struct Physics2dSegment;
struct Physics2dWorld;

// Most sub-steps one step runs.
constexpr int32_t PHYSICS2D_MAX_ITERATIONS = 1000;

// Worlds of at least this many bodies (static and dynamic) find touching pairs through a grid of the
// bodies' boxes; smaller ones test every pair. The result is the same either way; tests change it.
extern int32_t physics2dGridMinBodies;

// Advances the world by dt in `iterations` sub-steps. With no sub-steps, or dt not above 0, it only
// clears the bodies' hit flags. False when the script stop request (run_stop.h) cut the step short
// between bodies; the world is then part way through a sub-step.
bool physics2dProcess(Physics2dWorld& world, float dt);

// World points of the outlines and the contact-response terms, static bodies first.
void physics2dUpdateShapes(Physics2dWorld& world);
void physics2dUpdateBodyShape(Physics2dBody& body);

// Appends the contacts of `body` against `other` to the world's contact arrays (normals towards
// `body`); true when at least one was added. Contacts past the arrays' capacity are dropped.
bool physics2dCollideBodies(Physics2dWorld& world, const Physics2dBody& body, const Physics2dBody& other);
bool physics2dCollideBallPolygon(Physics2dWorld& world, const Physics2dBody& ball, const Physics2dBody& polygon);
bool physics2dCollidePolygonBall(Physics2dWorld& world, const Physics2dBody& polygon, const Physics2dBody& ball);

// Crossing of two segments by their world points: the point on s, the unit normal of t and the depth.
struct Physics2dCrossing {
    float x, y;
    float normalX, normalY;
    float depth;
};
bool physics2dSegmentsCross(const Physics2dSegment& s, const Physics2dSegment& t, Physics2dCrossing& out);

// The joint's Jacobian, 2 x 3 for a fixed pin and 2 x 6 otherwise, columns (angle, x, y) per body.
std::unique_ptr<MatN> physics2dJointJacobian(const Physics2dJoint& joint);
