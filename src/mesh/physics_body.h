#pragma once

// The rigid body embedded in every mesh object (and allocated alone by physics for props). Mesh code
// only constructs and releases it; every field's behaviour belongs to physics.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct ObbTreeNode;   // physics's collision tree node
struct DeformLattice; // mesh/collision/deform_lattice.h

// A counted buffer on the C heap; releasing it keeps the record.
struct CountedBuffer {
    int32_t count;
    int32_t* buffer; // malloc'd, or null
};

// Per face of a convex body's collision copy: the face's edge owners (kept apart from the face's own
// bytes, which the step rewrites as its centre) and one candidate mark per worker thread.
struct ConvexFaceMarks {
    uint8_t edgeOwner[3];    // edges v0v1, v1v2, v2v0
    uint8_t workerMarks[32];
};

struct PhysicsBody;
PhysicsBody* physicsBodyInit(PhysicsBody* body);

struct PhysicsBody {
    int32_t index;       // list position at insertion
    int32_t chainIndex;  // position in the body list of the constraint chain last prepared
    int32_t addedIndex;  // added object the body belongs to; -1 none
    uint8_t linked;      // 1 = body of a constraint
    uint8_t deformableCollision;
    uint8_t immovable;
    Vec3 anchors[32];
    int32_t anchorCount;
    // What a body's own collision passes write, on lines of its own: the threads working on its
    // neighbours meanwhile read the fields around it (mass, radius, tree, resting, moving).
    alignas(64) Vec3 position;
    Vec3 velocity;
    Vec3 angularVelocity;
    Vec3 force;
    Vec3 torque;
    Vec3 stepDisplacement;
    int32_t contactFlags; // per sub-step: 1 plane or static mesh, 2 another body
    PhysicsBody* supportBody;
    int32_t staticCountdown;
    alignas(64) Vec3 sweptPosition;
    Vec3 previousPosition;
    Vec3 previousVelocity;
    Vec3 lastVelocity;
    uint8_t resting;
    Vec3 angularAcceleration;
    Quat orientation;
    Quat lastOrientation;
    Quat previousOrientation;
    float linkFriction;
    Vec3 push;
    Vec3 pushPoint;
    Vec3 lastAngularVelocity;
    Vec3 previousAngularVelocity;
    Vec3 dampingAxis;
    Mat4 inertiaBody;
    Mat4 invInertiaBody;
    Mat4 invInertiaWorld;
    Mat4 inertiaWorld;
    Mat4 worldMatrix;
    Mat4 rotationMatrix;
    float forceReach;
    float response;         // restitution, set by physics when it builds the body
    float friction;         // 0.3 at construction
    float mass;
    float invMass;
    int16_t shapeKind;
    int16_t bodyCollisionOff;
    float radius;
    ObbTreeNode* obbTree;        // owned collision tree root, or null
    CountedBuffer indexBuffer;   // owned counted index buffer
    DeformLattice* deformLattice; // owned point lattice, or null
    MeshObject* convexMesh;       // collision copy; freed by the prop release, not here
    ConvexFaceMarks* convexFaceMarks; // owned (new[]), one per face of convexMesh when it was set
    int32_t convexFaceMarkCount;
    uint8_t touchedStatic;
    uint8_t pairVisited;
    uint8_t convex;         // 1 at construction
    uint8_t pushAccumulate;
    uint8_t thermal;
    uint8_t sphereApprox;   // 1 at construction
    int32_t moving;
    float viscosity;
    float temperature;
    Mat4 displayMatrix;
    Mat4 displayRotation;

    PhysicsBody() { physicsBodyInit(this); }
};

// physicsBodyInit (declared above) sets the constructor values: every matrix identity, friction 0.3,
// convex and sphereApprox 1, addedIndex -1, everything else 0 or null; it returns the body.
// Releases the collision tree (through the physics hook), the counted index buffer, the lattice and
// the convex face marks;
// each pointer becomes null and the record stays.
void physicsBodyRelease(PhysicsBody* body);
// Count 0, buffer freed and null; the record stays.
void physicsFreeCountedBuffer(CountedBuffer* record);
