/*
 * Gives a rigid body its starting values and later frees the heap data it owns; the released
 * pointers become null, so a second release finds nothing to free.
 */
#include "mesh/physics_body.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_hooks.h"

PhysicsBody* physicsBodyInit(PhysicsBody* body)
{
    // Zeroing drops pointers without freeing them, so a body already in use must go through
    // physicsBodyRelease first, and the non-zero defaults have to follow the clear.
    std::memset(static_cast<void*>(body), 0, sizeof(PhysicsBody));
    body->addedIndex = -1;
    for (Mat4* m : {&body->inertiaBody, &body->invInertiaBody, &body->invInertiaWorld, &body->inertiaWorld,
                    &body->worldMatrix, &body->rotationMatrix, &body->displayMatrix, &body->displayRotation})
        mat4Identity(*m);
    body->friction = 0.3f;
    body->convex = 1;
    body->sphereApprox = 1;
    return body;
}

void physicsFreeCountedBuffer(CountedBuffer* record)
{
    record->count = 0;
    std::free(record->buffer);
    record->buffer = nullptr;
}

void physicsBodyRelease(PhysicsBody* body)
{
    if (body->obbTree != nullptr && meshHooks.physicsFreeObbTree != nullptr)
        meshHooks.physicsFreeObbTree(body, body->obbTree);
    body->obbTree = nullptr;
    physicsFreeCountedBuffer(&body->indexBuffer);
    delete body->deformLattice;
    body->deformLattice = nullptr;
    delete[] body->convexFaceMarks;
    body->convexFaceMarks = nullptr;
    body->convexFaceMarkCount = 0;
}
