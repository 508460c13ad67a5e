/*
 * Finds where the triangle edges of one convex mesh body pierce the triangles of another, testing
 * both directions. The work narrows in stages: lattice cells near the other body are marked, then
 * faces with a vertex in a marked cell and close enough to the other's bounding sphere, and
 * finally each pair of marked faces is tested. The marks live in the bodies, in a slot per thread,
 * and each stage reads those of the stage before, so the order must hold.
 */
#include "physics/collision/physics_convex.h"

#include <algorithm>

#include "mesh/mesh_record.h"
#include "mesh/physics_body.h"
#include "physics/collision/physics_contact.h"
#include "physics/collision/physics_lattice_marks.h"
#include "physics/physics_math.h"
#include "physics/physics_world.h"

namespace {

// Marks and faces are indexed by the same face number, so a mark array of another length makes the
// copy unusable here.
bool hasCopy(const PhysicsBody* body)
{
    const MeshObject* mesh = body->convexMesh;
    return mesh != nullptr && body->convexFaceMarks != nullptr && body->convexFaceMarkCount == mesh->faceCount;
}

// One body's cells near a sphere (the other body's centre and radius).
void markCellsNear(DeformLattice* lattice, const Vec3& centre, float radius, int32_t thread)
{
    // The cell's own radius plays no part: a sphere of radius 1.5 marks cells whose centres lie
    // closer than 3.
    const float reach = 2.0f * radius;
    physicsMarkLatticeCells(*lattice, thread,
                            [&](const LatticeCell& cell) { return vec3LengthSq(centre - cell.cellCentre) < reach * reach; });
}

// Cells of two lattices near each other. The reach is twice the larger cell radius, so the marks do
// not depend on which body comes first.
void markCellPairs(DeformLattice* a, DeformLattice* b, int32_t thread)
{
    // The nested loops only set marks, since a cell far from one partner may be near another.
    // Marks of the previous pair must therefore be cleared first.
    physicsClearLatticeMarks(*a, thread);
    physicsClearLatticeMarks(*b, thread);
    physicsForLatticeCells(*a, [&](LatticeCell& ca) {
        physicsForLatticeCells(*b, [&](LatticeCell& cb) {
            // Never less than the sum of the two radii: 0.5 and 0.2 give a reach of 1.0 against a
            // sum of 0.7.
            const float reach = 2.0f * std::max(ca.cellRadius, cb.cellRadius);
            if (vec3LengthSq(ca.cellCentre - cb.cellCentre) < reach * reach) {
                ca.workerMarks[thread] = 1;
                cb.workerMarks[thread] = 1;
            }
        });
    });
}

// Marks the faces of body's copy near the other body's bounding sphere; returns how many.
int32_t markCandidateFaces(PhysicsBody* body, const PhysicsBody* other, int32_t thread)
{
    const MeshObject* mesh = body->convexMesh;
    const DeformLattice* lattice = body->deformLattice;
    int32_t count = 0;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        uint8_t& mark = body->convexFaceMarks[f].workerMarks[thread];
        // Cleared before the early continue, so a skipped face cannot keep its mark from an
        // earlier pair.
        mark = 0;
        // One vertex in a marked cell keeps the face. Without a lattice the sphere test below
        // decides alone.
        if (lattice != nullptr && !physicsVertexCellMarked(mesh, face.v0, *lattice, thread) &&
            !physicsVertexCellMarked(mesh, face.v1, *lattice, thread) &&
            !physicsVertexCellMarked(mesh, face.v2, *lattice, thread))
            continue;
        // With a body radius of 2 and a face radius of 0.5, the centres must be closer than 2.5.
        const float reach = other->radius + face.radius;
        if (vec3LengthSq(faceCollisionCentre(face) - other->position) < reach * reach) {
            mark = 1;
            ++count;
        }
    }
    return count;
}

// Owned edges of face e of edges' copy crossing face f of plane's copy; contacts take sign * f's normal.
int32_t edgeContacts(PhysicsWorld* world, const PhysicsBody* edges, int32_t e, const PhysicsBody* plane, int32_t f,
                     float sign, int32_t second, int32_t mode, int32_t thread)
{
    // The face numbers come from the callers of the public routines, so they are checked against
    // both copies before any indexing.
    if (!hasCopy(edges) || !hasCopy(plane) || e < 0 || f < 0 || e >= edges->convexMesh->faceCount ||
        f >= plane->convexMesh->faceCount)
        return 0;
    const MeshObject* em = edges->convexMesh;
    const MeshObject* fm = plane->convexMesh;
    const MeshFace& E = em->faces[e];
    const MeshFace& F = fm->faces[f];
    const Vec3& n = F.worldNormal;
    const Vec3 f0 = fm->vertices[F.v0].worldPosition;
    const Vec3 f1 = fm->vertices[F.v1].worldPosition;
    const Vec3 f2 = fm->vertices[F.v2].worldPosition;
    const Vec3 v[3] = {em->vertices[E.v0].worldPosition, em->vertices[E.v1].worldPosition,
                       em->vertices[E.v2].worldPosition};
    const float offset = vec3Dot(n, f0);
    const float d[3] = {vec3Dot(n, v[0]) - offset, vec3Dot(n, v[1]) - offset, vec3Dot(n, v[2]) - offset};
    // A triangle wholly on one side of the plane has no crossing edge. One with a vertex exactly
    // on the plane goes on to the edge loop.
    if ((d[0] > 0.0f && d[1] > 0.0f && d[2] > 0.0f) || (d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f))
        return 0;
    const uint8_t* owner = edges->convexFaceMarks[e].edgeOwner;
    bool found = false;
    for (int k = 0; k < 3; ++k) {
        const int a = k, b = (k + 1) % 3;
        // Flag k belongs to the edge from vertex k to the next, with edge 2 closing back to vertex
        // 0. Strictly opposite signs are required, so an edge that only touches the plane gives
        // nothing and the division below never meets a zero divisor.
        if (!owner[k] || !(d[a] * d[b] < 0.0f))
            continue;
        // Distances of 3 and -1 put the point 3/4 of the way from a to b. The length of n cancels
        // out of the ratio.
        const Vec3 p = v[a] + (d[a] / (d[a] - d[b])) * (v[b] - v[a]);
        // With this order of the cross products, inside means that the vertices run clockwise when
        // seen from the side n points to. A point exactly on a side counts as inside.
        if (vec3Dot(cross(p - f0, f1 - f0), n) >= 0.0f && vec3Dot(cross(p - f1, f2 - f1), n) >= 0.0f &&
            vec3Dot(cross(p - f2, f0 - f2), n) >= 0.0f) {
            found = true;
            if (mode != 1)
                return 1;
            PhysicsContact& c = physicsAppendContact(world->threadContacts[thread]);
            c.depth = 0.0f;
            c.normal = sign * n;
            c.point = p;
            c.otherKind = PHYSICS_CONTACT_BODY;
            c.otherIndex = second;
        }
    }
    return found ? 1 : 0;
}

} // namespace

int32_t physicsConvexEdgeContacts(PhysicsWorld* world, int32_t first, int32_t firstFace, int32_t second,
                                  int32_t secondFace, int32_t mode, int32_t thread)
{
    if (!physicsPairArgumentsValid(world, first, second, thread))
        return 0;
    // The first body supplies the edges and the second the plane, so the face normal is used
    // unchanged.
    return edgeContacts(world, world->bodies[first], firstFace, world->bodies[second], secondFace, 1.0f, second,
                        mode, thread);
}

int32_t physicsConvexEdgeContactsReverse(PhysicsWorld* world, int32_t first, int32_t firstFace, int32_t second,
                                         int32_t secondFace, int32_t mode, int32_t thread)
{
    if (!physicsPairArgumentsValid(world, first, second, thread))
        return 0;
    // The roles are swapped, but the contact still names the second body, and the negated normal
    // keeps both directions consistent.
    return edgeContacts(world, world->bodies[second], secondFace, world->bodies[first], firstFace, -1.0f, second,
                        mode, thread);
}

int32_t physicsCollideConvexConvex(PhysicsWorld* world, int32_t first, int32_t second, int32_t mode, int32_t thread)
{
    if (!physicsPairArgumentsValid(world, first, second, thread))
        return 0;
    PhysicsBody* a = world->bodies[first];
    PhysicsBody* b = world->bodies[second];
    if (!hasCopy(a) || !hasCopy(b))
        return 0;

    // Must come before markCandidateFaces, which reads these cell marks. When only one body has a
    // lattice, the other's bounding sphere stands in for its cells.
    if (a->deformLattice != nullptr && b->deformLattice != nullptr)
        markCellPairs(a->deformLattice, b->deformLattice, thread);
    else if (a->deformLattice != nullptr)
        markCellsNear(a->deformLattice, b->position, b->radius, thread);
    else if (b->deformLattice != nullptr)
        markCellsNear(b->deformLattice, a->position, a->radius, thread);

    const int32_t candidatesA = markCandidateFaces(a, b, thread);
    const int32_t candidatesB = markCandidateFaces(b, a, thread);
    // Without candidates on both sides the loops below would test no pair.
    if (candidatesA == 0 || candidatesB == 0)
        return 0;

    const MeshObject* ma = a->convexMesh;
    const MeshObject* mb = b->convexMesh;
    bool found = false;
    for (int32_t i = 0; i < ma->faceCount; ++i) {
        if (!a->convexFaceMarks[i].workerMarks[thread])
            continue;
        for (int32_t j = 0; j < mb->faceCount; ++j) {
            if (!b->convexFaceMarks[j].workerMarks[thread])
                continue;
            // Both directions run before the results are joined; short-circuiting them would lose
            // the reverse contacts in mode 1.
            const bool forward = physicsConvexEdgeContacts(world, first, i, second, j, mode, thread) == 1;
            const bool reverse = physicsConvexEdgeContactsReverse(world, first, i, second, j, mode, thread) == 1;
            found = found || forward || reverse;
            // Mode 1 goes through every marked pair to collect all contacts, while other modes
            // stop at the first hit.
            if (found && mode != 1)
                return 1;
        }
    }
    return found ? 1 : 0;
}
