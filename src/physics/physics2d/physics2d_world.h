#pragma once

// The planar rigid-body world: ball and polygon bodies (a polygon is an outline of free segments in
// the body's frame), static bodies that only collide, and joints grouped in numbered classes. The
// world is y-up (gravity pulls along -y). Angles are radians, clockwise-positive: a point (lx, ly)
// of a body's frame lies in the world at (x + lx cos a + ly sin a, y - lx sin a + ly cos a).
// Sixteen worlds exist for the life of the program (physics2dWorld). Only the script's thread uses
// them.

#include <cstdint>

#include "foundation/lists/linked_list.h"

constexpr int32_t PHYSICS2D_WORLD_COUNT = 16;
constexpr int32_t PHYSICS2D_BODY_CAPACITY = 16384;   // per table (dynamic, static)
constexpr int32_t PHYSICS2D_JOINT_CLASSES = 64;
constexpr int32_t PHYSICS2D_CLASS_JOINTS = 32;
constexpr int32_t PHYSICS2D_CONTACT_CAPACITY = 1024;  // contacts of one body in one pass
constexpr float PHYSICS2D_DEGREES_TO_RADIANS = 0.017453294f;

enum Physics2dBodyKind : int32_t {
    PHYSICS2D_BALL = 1,
    PHYSICS2D_POLYGON = 2,
};

struct Physics2dSegment {
    float x1, y1, x2, y2;      // end points in the body's frame
    float wx1, wy1, wx2, wy2;  // the same in the world, refreshed every sub-step
};

struct Physics2dBody {
    int32_t kind;  // Physics2dBodyKind
    LinkedList<Physics2dSegment> outline;
    float x, y;
    float prevX, prevY;      // position at the start of the sub-step
    float vx, vy;
    float ax, ay;            // acceleration of the next sub-step
    float fx, fy;            // force input, consumed by the step
    float dx, dy;            // displacement of the sub-step
    float angle;
    float omega;
    float prevAngle;
    float torque;            // angular acceleration of the next sub-step
    float mass;
    float contactGain;       // radius * 1.5 / mass, refreshed every sub-step
    float radius;            // a ball's radius; a polygon's bounds diagonal
    float friction;
    float restitution;
    float elasticity;
    int32_t identity;        // -(index + 1) for a dynamic body, its index for a static one
    float minX, minY, maxX, maxY;  // outline bounds in the body's frame
    int32_t hadContact;
    uint8_t resting;
    int32_t restCountdown;   // slow sub-steps left before the body rests
    uint8_t hitGround;       // touched a static body during the last step
    uint8_t hitObject;       // touched a dynamic body during the last step
    float turnResponse;      // rotational term of the contact solver
    uint8_t jointed;         // a joint named the body once (never cleared)
    float momentum;          // divisor of the angular mass in the joint solver
    int32_t group;           // class of the last joint made on the body, -1 none
    int32_t noCollideInGroup;
    int32_t solverIndex;     // block of the body in the joint solver, set at each solve
};

struct Physics2dJoint {
    Physics2dBody* bodyA;
    Physics2dBody* bodyB;    // null for a fixed pin
    float anchorX, anchorY;  // world anchor of a fixed pin
    float localAX, localAY;  // anchor in bodyA's frame
    float localBX, localBY;  // anchor in bodyB's frame
    uint8_t isFixed, isSpring, isPivot;
    float stiffness;
    float restLength;
    float stretch;           // length minus rest length at the last step
    float limit;             // bend limit; only a value above 0 acts
};

struct Physics2dWorld {
    float gravity;
    float contactTolerance;
    // Contacts of the body being resolved; normals point towards it.
    float contactX[PHYSICS2D_CONTACT_CAPACITY];
    float contactY[PHYSICS2D_CONTACT_CAPACITY];
    float contactNormalX[PHYSICS2D_CONTACT_CAPACITY];
    float contactNormalY[PHYSICS2D_CONTACT_CAPACITY];
    int32_t contactBody[PHYSICS2D_CONTACT_CAPACITY];  // identity of the other body
    float contactDepth[PHYSICS2D_CONTACT_CAPACITY];
    int32_t contactCount;
    int32_t iterations;      // sub-steps per step; 0 steps nothing
    Physics2dBody* dynamicBodies[PHYSICS2D_BODY_CAPACITY];  // first dynamicCount in use, owned
    Physics2dBody* staticBodies[PHYSICS2D_BODY_CAPACITY];   // first staticCount in use, owned
    int32_t dynamicCount;
    int32_t staticCount;
    float velocityPrecision;
    float torquePrecision;
    Physics2dJoint joints[PHYSICS2D_JOINT_CLASSES][PHYSICS2D_CLASS_JOINTS];
    int32_t jointCounts[PHYSICS2D_JOINT_CLASSES];
    int32_t jointClassCount;    // classes 0 .. jointClassCount - 1 are solved
    int32_t currentJointClass;  // class in which joints are made, found and deleted
};

// World n of the program's sixteen (null outside 0 .. 15).
Physics2dWorld* physics2dWorld(int32_t n);

void physics2dWorldInit(Physics2dWorld& world);
// Runs the clear; the record itself stays.
void physics2dWorldDestroy(Physics2dWorld& world);
// Deletes every body and every joint; gravity, iterations, precisions and the current class stay.
void physics2dWorldClear(Physics2dWorld& world);

// Creators: null when the table is full.
Physics2dBody* physics2dAddDynamic(Physics2dWorld& world);
Physics2dBody* physics2dAddDynamicBall(Physics2dWorld& world, float radius);
Physics2dBody* physics2dAddStatic(Physics2dWorld& world);

// Appends a segment given in the body's frame; returns the new radius.
float physics2dAddSegment(Physics2dBody& body, float x1, float y1, float x2, float y2);
void physics2dCenterBody(Physics2dBody& body);
void physics2dRotateBody(Physics2dBody& body, float degrees);
void physics2dScaleBody(Physics2dBody& body, float sx, float sy);
void physics2dTranslateBody(Physics2dBody& body, float x, float y);

// World point into the body's frame and back.
void physics2dWorldToLocal(const Physics2dBody& body, float x, float y, float& lx, float& ly);
void physics2dLocalToWorld(const Physics2dBody& body, float lx, float ly, float& x, float& y);

// Joint creators: make a joint in the current class at the world point (x, y) and return its index
// in the class; -1 (nothing changed) when the class is full or a body is missing. A limit of -1 is
// none.
int32_t physics2dAddJoint(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y);
int32_t physics2dAddJointLim(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                             float limit);
int32_t physics2dAddPivot(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y);
int32_t physics2dAddPivotLim(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                             float limit);
int32_t physics2dAddSpring(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                           float stiffness);
int32_t physics2dAddSpringLim(Physics2dWorld& world, Physics2dBody* a, Physics2dBody* b, float x, float y,
                              float stiffness, float limit);
int32_t physics2dAddJointFixe(Physics2dWorld& world, Physics2dBody* body, float x, float y);
int32_t physics2dAddJointFixeLim(Physics2dWorld& world, Physics2dBody* body, float x, float y, float limit);

// Joint deletion within the current class; false when nothing matched.
bool physics2dDeleteJoint(Physics2dWorld& world, const Physics2dBody* a, const Physics2dBody* b);
bool physics2dDeleteJointFixe(Physics2dWorld& world, const Physics2dBody* body);
bool physics2dDeleteJointByIndex(Physics2dWorld& world, int32_t n);

// Body deletion: the joints that name the body go with it (in every class) and the bodies behind
// it take their new index as identity. False for an index outside the table.
bool physics2dDeleteDynamic(Physics2dWorld& world, int32_t index);
bool physics2dDeleteStatic(Physics2dWorld& world, int32_t index);

// Accelerations, torques and spins of every dynamic body to 0.
void physics2dResetMotion(Physics2dWorld& world);
