#pragma once

// One rigid body's shape, mass, inertia, matrices and integrator.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct PhysicsBody;
struct PhysicsWorld;

enum PhysicsShapeKind : int16_t {
    PHYSICS_SHAPE_NONE = 0,
    PHYSICS_SHAPE_SPHERE = 2,
    PHYSICS_SHAPE_COMPOUND = 3, // the oriented box of its mesh
    PHYSICS_SHAPE_MESH = 6,     // the box, then triangles when both bodies are convex
};

// A mass that is not above 0 or not finite makes the body immovable (invMass 0, and its inertia
// inverse 0 at the next physicsComputeBodyInertia). Returns the invMass stored.
float physicsSetBodyMass(PhysicsBody* body, float m);
// These two refuse a value that is not finite.
void physicsSetBodyResponse(PhysicsBody* body, float r);
void physicsSetBodyRadius(PhysicsBody* body, float r);
void physicsSetShapeConvex(PhysicsBody* body);
void physicsSetShapeMesh(PhysicsBody* body);
void physicsSetShapeCompound(PhysicsBody* body);
void physicsSetShapeSphere(PhysicsBody* body);

void physicsResetBodyMotion(PhysicsBody* body);
// Diagonal tensor from shape and mass; a body of another kind keeps its tensor. Reciprocals of terms
// that are 0 or not finite, and all of them for an immovable body, are 0.
void physicsComputeBodyInertia(PhysicsBody* body);
void physicsResetWorldBodies(PhysicsWorld* world);

Mat4& physicsComposeBodyMatrix(const PhysicsBody* body, Mat4& out);
Mat4& physicsComposeBodyRotation(const PhysicsBody* body, Mat4& out);
void physicsStoreDisplayMatrices(PhysicsBody* body);
void physicsUpdateBodyMatrices(PhysicsWorld* world);

// (0, w) x q.
Quat& physicsSpinQuaternion(Quat& out, const Vec3& w, const Quat& q);
// One sub-step with rest detection against the squared thresholds of the running step.
void physicsIntegrateBody(PhysicsWorld* world, PhysicsBody* body, float dt);
// Rotation and world matrices and the world inertia tensors from the pose.
void physicsUpdateBodyTensors(PhysicsBody* body);
// Matrices and world tensors from the pose; for a moving mesh body also its collision copy's world
// coordinates and face centres and its lattice's world cell centres.
void physicsUpdateBodyWorldFrame(PhysicsBody* body);
// The collision copy's world coordinates and face centres and the lattice's world cell centres from
// the body's worldMatrix, whatever its kind and rest state.
void physicsUpdateBodyCollisionFrame(PhysicsBody* body);

// Gives a mesh body its collision copy: prepares it for collision and keeps each face's edge owners
// in the body's face marks (the face's own bytes for them are rewritten as its centre every sub-step).
// A previous copy's marks are freed; the mesh itself stays the caller's. Null clears.
void physicsSetConvexMesh(PhysicsBody* body, MeshObject* mesh);
