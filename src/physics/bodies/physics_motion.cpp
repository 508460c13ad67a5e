/*
 * Sets up a rigid body's mass, shape and inertia and advances its pose by explicit Euler sub-steps
 * with rest detection. Mass, shape and radius have to be set before physicsComputeBodyInertia,
 * which derives the body-space tensors from them. physicsUpdateBodyTensors turns those into world
 * space, and physicsIntegrateBody uses the world inverse to turn torque into spin. Integration
 * changes the pose but not the matrices, so these describe the earlier pose until they are updated
 * again.
 */
#include "physics/bodies/physics_motion.h"

#include <algorithm>
#include <cmath>

#include "mesh/collision/collision_prep.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/physics_body.h"
#include "mesh/tolerances.h"
#include "physics/collision/obb_tree.h"
#include "physics/physics_math.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

float physicsSetBodyMass(PhysicsBody* body, float m)
{
    const float inverse = 1.0f / m;
    // The reciprocal is tested too: a mass of 1e-40 is finite and positive, yet its inverse
    // overflows to infinity, so the body becomes immovable.
    if (std::isfinite(m) && m > 0.0f && std::isfinite(inverse)) {
        body->mass = m;
        body->invMass = inverse;
    } else {
        // Immovable: an infinite or NaN inverse would spread to every body it meets.
        body->mass = std::isfinite(m) ? m : 0.0f;
        body->invMass = 0.0f;
    }
    return body->invMass;
}

void physicsSetBodyResponse(PhysicsBody* body, float r)
{
    if (std::isfinite(r))
        body->response = r;
}

void physicsSetBodyRadius(PhysicsBody* body, float r)
{
    if (std::isfinite(r))
        body->radius = r;
}

void physicsSetShapeConvex(PhysicsBody* body)
{
    body->shapeKind = PHYSICS_SHAPE_MESH;
    body->convex = 1;
    body->sphereApprox = 0;
}

void physicsSetShapeMesh(PhysicsBody* body)
{
    body->shapeKind = PHYSICS_SHAPE_MESH;
    body->convex = 0;
    body->sphereApprox = 0;
}

// sphereApprox keeps its value here; the inertia code reads it for mesh bodies only.
void physicsSetShapeCompound(PhysicsBody* body)
{
    body->shapeKind = PHYSICS_SHAPE_COMPOUND;
    body->convex = 0;
    body->convexMesh = nullptr;
}

void physicsSetShapeSphere(PhysicsBody* body)
{
    body->shapeKind = PHYSICS_SHAPE_SPHERE;
    body->convex = 0;
    body->convexMesh = nullptr;
}

// The position stays. Both stored orientations are set to the current one, so no turn from earlier
// motion remains between them.
void physicsResetBodyMotion(PhysicsBody* body)
{
    body->angularVelocity = Vec3{};
    body->force = Vec3{};
    body->velocity = Vec3{};
    body->torque = Vec3{};
    body->dampingAxis = Vec3{};
    body->previousOrientation = body->orientation;
    body->lastOrientation = body->orientation;
}

static float reciprocalOrZero(float v)
{
    const float r = 1.0f / v;
    return std::isfinite(r) ? r : 0.0f;
}

void physicsComputeBodyInertia(PhysicsBody* body)
{
    const float m = body->mass;
    const int16_t kind = body->shapeKind;
    const bool sphere = kind == PHYSICS_SHAPE_SPHERE || (kind == PHYSICS_SHAPE_MESH && body->sphereApprox);
    const bool box = kind == PHYSICS_SHAPE_COMPOUND || (kind == PHYSICS_SHAPE_MESH && !body->sphereApprox);
    // A box-like body without an OBB tree keeps its earlier inertiaBody, but the inverse below is
    // still recomputed from it.
    if (sphere || (box && body->obbTree != nullptr)) {
        float xx, yy, zz;
        if (sphere) {
            // Solid sphere, 2/5 m r²: mass 10 and radius 2 give 16 on each axis.
            xx = yy = zz = 0.4f * m * body->radius * body->radius;
        } else {
            // Solid box, m/12 times the sum of the two other sides squared. Mass 12 with sides 1,
            // 2 and 3 gives 13, 10 and 5.
            const Vec3& half = body->obbTree->halfExtent;
            const float w = 2.0f * half.x, h = 2.0f * half.y, d = 2.0f * half.z;
            const float twelfth = 0.08333334f;
            xx = m * (h * h + d * d) * twelfth;
            yy = m * (w * w + d * d) * twelfth;
            zz = m * (w * w + h * h) * twelfth;
        }
        mat4Identity(body->inertiaBody);
        body->inertiaBody.m[0] = xx;
        body->inertiaBody.m[5] = yy;
        body->inertiaBody.m[10] = zz;
    }
    // invMass decides, not mass, because physicsSetBodyMass can store a nonzero mass for an
    // immovable body. A zero inverse keeps torque from adding spin.
    const bool immovable = body->invMass == 0.0f;
    mat4Identity(body->invInertiaBody);
    for (int k : {0, 5, 10})
        body->invInertiaBody.m[k] = immovable ? 0.0f : reciprocalOrZero(body->inertiaBody.m[k]);
}

void physicsResetWorldBodies(PhysicsWorld* world)
{
    for (int32_t i = 0; i < world->bodyCount; ++i) {
        physicsResetBodyMotion(world->bodies[i]);
        physicsComputeBodyInertia(world->bodies[i]);
    }
}

Mat4& physicsComposeBodyRotation(const PhysicsBody* body, Mat4& out)
{
    mat4Identity(out);
    mat4RotateByQuat(out, body->orientation);
    return out;
}

Mat4& physicsComposeBodyMatrix(const PhysicsBody* body, Mat4& out)
{
    physicsComposeBodyRotation(body, out);
    mat4AddTranslationVec(out, body->position);
    return out;
}

void physicsStoreDisplayMatrices(PhysicsBody* body)
{
    physicsComposeBodyMatrix(body, body->displayMatrix);
    physicsComposeBodyRotation(body, body->displayRotation);
}

void physicsUpdateBodyMatrices(PhysicsWorld* world)
{
    for (int32_t i = 0; i < world->bodyCount; ++i)
        physicsStoreDisplayMatrices(world->bodies[i]);
}

Quat& physicsSpinQuaternion(Quat& out, const Vec3& w, const Quat& q)
{
    // Built in a local first, so out may be the same object as q.
    const Quat r{-(w.x * q.x + w.y * q.y + w.z * q.z), q.w * w.x + w.y * q.z - w.z * q.y,
                 q.w * w.y + w.z * q.x - w.x * q.z, q.w * w.z + w.x * q.y - w.y * q.x};
    out = r;
    return out;
}

static void stopBody(PhysicsBody* body, uint8_t resting)
{
    body->force = Vec3{};
    body->torque = Vec3{};
    body->velocity = Vec3{};
    body->angularVelocity = Vec3{};
    body->sweptPosition = body->position;
    body->resting = resting;
}

void physicsIntegrateBody(PhysicsWorld* world, PhysicsBody* body, float dt)
{
    // The state at the start of the sub-step is saved before the rest test, since stopBody clears
    // the velocities. The matching last values are stored at the end, whichever branch ran.
    body->previousPosition = body->position;
    body->previousVelocity = body->velocity;
    body->previousAngularVelocity = body->angularVelocity;
    body->previousOrientation = body->orientation;

    // Any one of the three is enough, so a push wakes a body that has no speed yet.
    const bool moving = vec3LengthSq(body->velocity) > restSpeedSq.load(std::memory_order_relaxed) ||
                        vec3LengthSq(body->angularVelocity) > restSpinSq.load(std::memory_order_relaxed) ||
                        vec3LengthSq(body->push) > tolFine();
    bool integrate = false;
    if (moving) {
        if (body->resting) {
            // The waking sub-step discards the motion; the body moves from the next one on.
            stopBody(body, 0);
        } else {
            integrate = true;
            // Refills the number of slow sub-steps allowed before rest. With staticIterations at
            // 3, a body that drops below the thresholds integrates three more times and is stopped
            // on the fourth.
            body->staticCountdown = std::max(body->staticCountdown, world->staticIterations);
        }
    } else if (body->staticCountdown > 0) {
        body->resting = 0;
        body->staticCountdown -= 1;
        integrate = true;
    } else {
        stopBody(body, 1);
    }

    if (integrate) {
        body->resting = 0;
        // Position uses the velocity from before this sub-step's force. With velocity 2,
        // acceleration 10 and dt 0.01, the body moves 0.02 and its velocity becomes 2.1.
        body->position += dt * body->velocity;
        body->velocity += (dt * body->invMass) * body->force;
        body->sweptPosition = body->position;
        Quat spin;
        physicsSpinQuaternion(spin, body->angularVelocity, body->orientation);
        Quat& q = body->orientation;
        // The orientation's rate of change is half the spin product. Adding it lengthens the
        // quaternion, hence the normalisation that follows.
        const float h = 0.5f * dt;
        q.w += h * spin.w;
        q.x += h * spin.x;
        q.y += h * spin.y;
        q.z += h * spin.z;
        const float norm = quatDot(q, q);
        if (norm > 0.0f && std::isfinite(norm))
            quatNormalize(q);
        else
            quatIdentity(q); // a body built without an orientation
        // invInertiaWorld comes from the last tensor update, so that update has to run before this
        // sub-step.
        body->angularAcceleration = transformPoint(body->torque, body->invInertiaWorld);
        body->angularVelocity += dt * body->angularAcceleration;
    }

    body->lastVelocity = body->velocity;
    body->lastOrientation = body->orientation;
    body->lastAngularVelocity = body->angularVelocity;
    body->stepDisplacement = body->position - body->previousPosition;
}

void physicsUpdateBodyTensors(PhysicsBody* body)
{
    Mat4 rotation;
    physicsComposeBodyRotation(body, rotation);
    body->rotationMatrix = rotation;
    body->worldMatrix = rotation;
    mat4AddTranslationVec(body->worldMatrix, body->position);

    Mat4 transposed, product;
    // The transpose serves as the rotation's inverse, which holds only while the orientation has
    // unit length.
    mat4Transpose(transposed, rotation);
    mat4Multiply(product, transposed, body->invInertiaBody);
    mat4Multiply(body->invInertiaWorld, product, rotation);
    mat4Multiply(product, transposed, body->inertiaBody);
    mat4Multiply(body->inertiaWorld, product, rotation);
}

void physicsUpdateBodyWorldFrame(PhysicsBody* body)
{
    physicsUpdateBodyTensors(body);
    // stopBody leaves the pose alone, so a resting body's collision coordinates from its last
    // moving sub-step still fit.
    if (body->shapeKind != PHYSICS_SHAPE_MESH || body->resting)
        return;
    physicsUpdateBodyCollisionFrame(body);
}

void physicsUpdateBodyCollisionFrame(PhysicsBody* body)
{
    if (MeshObject* mesh = body->convexMesh) {
        // Reads worldMatrix and rotationMatrix as they stand; after a pose change
        // physicsUpdateBodyTensors must run first.
        meshUpdateWorldCoordsFromMatrix(mesh, body->worldMatrix, body->rotationMatrix);
        for (int32_t f = 0; f < mesh->faceCount; ++f) {
            MeshFace& face = mesh->faces[f];
            const Vec3 sum = mesh->vertices[face.v0].worldPosition + mesh->vertices[face.v1].worldPosition +
                             mesh->vertices[face.v2].worldPosition;
            faceSetCollisionCentre(face, sum * 0.33333334f);
        }
    }
    if (DeformLattice* lattice = body->deformLattice) {
        // Cells are stored with a fixed stride of 4 per axis even when the lattice is smaller, so
        // cell (1, 2, 3) is at 1 + 8 + 48 = 57. The clamp keeps the indices within that layout.
        const int32_t nx = std::min(lattice->nx, 4), ny = std::min(lattice->ny, 4), nz = std::min(lattice->nz, 4);
        for (int32_t k = 0; k < nz; ++k)
            for (int32_t j = 0; j < ny; ++j)
                for (int32_t i = 0; i < nx; ++i) {
                    LatticeCell& cell = lattice->cells[i + 4 * j + 16 * k];
                    cell.cellCentre = transformPoint(cell.cellLocalCentre, body->worldMatrix);
                }
    }
}

void physicsSetConvexMesh(PhysicsBody* body, MeshObject* mesh)
{
    // The body owns the marks but not the mesh, so the marks are freed even when the new mesh is
    // null or the same one.
    delete[] body->convexFaceMarks;
    body->convexFaceMarks = nullptr;
    body->convexFaceMarkCount = 0;
    body->convexMesh = mesh;
    if (mesh == nullptr)
        return;
    meshPrepareCollision(mesh);
    body->convexFaceMarkCount = std::max(mesh->faceCount, 0);
    body->convexFaceMarks = new ConvexFaceMarks[body->convexFaceMarkCount]();
    // The owners must be copied before physicsUpdateBodyCollisionFrame next runs on this mesh, as
    // it stores the face centres.
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            body->convexFaceMarks[f].edgeOwner[k] = faceEdgeOwner(mesh->faces[f], k) != 0;
}
