// Static meshes: slots, the one-sided face tests, the sweep of fast bodies and moving meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/collision/collision_object.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/physics_body.h"
#include "mesh/mesh_record.h"
#include "physics/collision/physics_contact.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_settings.h"
#include "physics/collision/physics_static.h"
#include "../physics_static_fixture.h"
#include "../physics_step_fixture.h"

TEST(PhysicsStatic, SlotsTagFacesAndRaiseTheTopLevel)
{
    StaticMeshes meshes;
    StepWorld s;
    MeshObject* a = meshes.grid(4, 2, 5.0f);
    MeshObject* b = meshes.grid(4, 2);
    a->changed = 1;
    EXPECT_EQ(physicsAddStaticMesh(s.w.get(), a, 0.5f, 0.3f, 4), 0);
    EXPECT_EQ(physicsAddStaticMesh(s.w.get(), b, 0.5f, 0.3f, 4), 1);
    EXPECT_EQ(physicsAddStaticMesh(s.w.get(), nullptr, 0.5f, 0.3f, 4), -1);
    for (int32_t f = 0; f < a->faceCount; ++f) {
        EXPECT_EQ(a->faces[f].tag, 0);
        EXPECT_EQ(b->faces[f].tag, 16384);
    }
    EXPECT_EQ(a->changed, 0);
    EXPECT_GE(s.w->topLevel, 15.0f);
    EXPECT_EQ(s.w->staticMeshes[0].position.y, 5.0f);
    EXPECT_EQ(s.w->staticMeshes[0].previousPosition.y, 5.0f);
    EXPECT_EQ(s.w->staticMeshes[0].built, 1);
    physicsClearWorld(s.w.get());
    EXPECT_EQ(s.w->staticMeshCount, 0);
    EXPECT_EQ(s.w->staticMeshes[0].collision, nullptr);
}

TEST(PhysicsStatic, TheHundredAndTwentyNinthMeshIsRefused)
{
    StaticMeshes meshes;
    StepWorld s;
    MeshObject* m = meshes.grid(1, 1);
    for (int32_t i = 0; i < PHYSICS_MAX_STATIC_MESHES; ++i)
        ASSERT_EQ(physicsAddStaticMesh(s.w.get(), m, 0.5f, 0.3f, 1), i);
    EXPECT_EQ(physicsAddStaticMesh(s.w.get(), m, 0.5f, 0.3f, 1), -1);
    EXPECT_EQ(s.w->staticMeshCount, PHYSICS_MAX_STATIC_MESHES);
}

// A sphere of radius 0.5 against a 4 x 4 grid at y = 0 (two cells a side; the front is -y).
TEST(PhysicsStatic, SphereFaceEdgeCases)
{
    struct Case {
        const char* what;
        Vec3 centre;
        int32_t hit;
    };
    const Case cases[] = {
        {"centre on the plane", {0.3f, 0, 0.3f}, 0},
        {"centre behind", {0.3f, 0.2f, 0.3f}, 0},
        {"exactly r in front", {0.3f, -0.5f, 0.3f}, 0},
        {"within r", {0.3f, -0.49f, 0.3f}, 1},
        {"foot outside the edge by less than the tolerance", {2.0f + 2e-6f, -0.4f, 0.3f}, 1},
        {"foot outside the edge", {2.0f + 1e-3f, -0.4f, 0.3f}, 0},
    };
    for (const Case& c : cases) {
        StaticMeshes meshes;
        StepWorld s;
        physicsAddStaticMesh(s.w.get(), meshes.grid(4, 2), 0.5f, 0.3f, 4);
        PhysicsBody& ball = s.sphere(c.centre, 0.5f);
        if (c.hit == 0 && c.centre.y == -0.5f) {
            // Exactly r: the radius is the centre's distance as the face measures it (its normal is
            // unit length only to rounding).
            const MeshFace& f = s.w->staticMeshes[0].mesh->faces[0];
            physicsSetBodyRadius(&ball, vec3Dot(f.worldNormal, c.centre) - vec3Dot(f.worldNormal, f.p0->worldPosition));
        }
        EXPECT_EQ(physicsCollideBodyStatic(s.w.get(), 0, 0, 0, 0), c.hit) << c.what;
        EXPECT_EQ(physicsCollideBodyStatic(s.w.get(), 0, 0, 1, 0), c.hit) << c.what;
        if (c.hit) {
            const PhysicsContact& contact = s.w->threadContacts[0].first->value;
            EXPECT_NEAR(contact.depth, 0.5f + c.centre.y, 1e-5f) << c.what;
            EXPECT_NEAR(contact.normal.y, -1.0f, 1e-6f);
            EXPECT_EQ(contact.otherKind, PHYSICS_CONTACT_STATIC_FACE);
        }
        EXPECT_EQ(ball.position.y, c.centre.y);
    }
}

// A body of kind 0 meets static faces only through the sweep of a fast move, which puts it on the face.
TEST(PhysicsStatic, KindZeroOnlyThroughTheSweep)
{
    for (const float speed : {1.0f, 60.0f}) {
        StaticMeshes meshes;
        StepWorld s;
        physicsAddStaticMesh(s.w.get(), meshes.grid(4, 2), 0.5f, 0.3f, 4);
        PhysicsBody& b = s.set.body({0.3f, 0.2f, 0.3f}, {1, 0, 0, 0});
        physicsSetBodyRadius(&b, 0.5f);
        s.add(b);
        // The move matches the speed: 2.1 through the face, or 0.035 across it.
        const float half = 0.5f * speed * s.w->timeValue;
        b.previousPosition = {0.3f, -half, 0.3f};
        b.sweptPosition = {0.3f, half, 0.3f};
        b.velocity = {0, speed, 0};
        const int32_t fast = speed * s.w->timeValue > 0.5f;
        EXPECT_EQ(physicsCollideBodyStatic(s.w.get(), 0, 0, 1, 0), fast) << speed;
        if (fast) {
            EXPECT_FLOAT_EQ(b.position.y, -0.5f); // r in front of the crossing point
            EXPECT_FLOAT_EQ(s.w->threadContacts[0].first->value.depth, half + 0.5f);
        } else {
            EXPECT_EQ(b.position.y, 0.2f);
        }
    }
}

// A sphere moving 10 radii per step against a thin grid never ends behind it.
TEST(PhysicsStatic, FastSphereNeverPassesAThinGrid)
{
    StaticMeshes meshes;
    StepWorld s(0.035f, 1);
    physicsAddStaticMesh(s.w.get(), meshes.grid(6, 3), 0.3f, 0.3f, 4);
    PhysicsBody& ball = s.sphere({0.2f, -3.0f, 0.1f}, 0.1f);
    ball.velocity = {0, 1.0f / 0.035f, 0};
    for (int k = 0; k < 60; ++k) {
        s.step();
        ASSERT_LT(ball.position.y, 0.0f) << "step " << k;
    }
}

TEST(PhysicsStatic, MovedMeshIsAtItsPoseAfterOneStep)
{
    for (const int32_t iterations : {1, 4}) {
        StaticMeshes meshes;
        StepWorld s(0.035f, iterations);
        MeshObject* grid = meshes.grid(4, 2);
        physicsAddStaticMesh(s.w.get(), grid, 0.5f, 0.3f, 4);
        grid->position = {1.0f, -2.0f, 0.5f};
        grid->rotation = {0, 90.0f, 0};
        s.step();
        EXPECT_EQ(grid->position.x, 1.0f) << iterations;
        EXPECT_EQ(grid->rotation.y, 90.0f) << iterations;
        const CollisionObject* o = s.w->staticMeshes[0].collision;
        EXPECT_NEAR(o->worldBoxMax.y, -2.0f, 1e-5f) << iterations;
        EXPECT_NEAR(o->worldBoxMax.x, 3.0f, 1e-4f) << iterations;
        EXPECT_NEAR(s.w->staticMeshes[0].previousPosition.y, -2.0f, 1e-6f);
    }
}

TEST(PhysicsStatic, AnglesMoveTheShortWay)
{
    StaticMeshes meshes;
    StepWorld s;
    MeshObject* grid = meshes.grid(4, 2);
    physicsAddStaticMesh(s.w.get(), grid, 0.5f, 0.3f, 4);
    PhysicsStaticMeshSlot& slot = s.w->staticMeshes[0];
    slot.previousRotation = {0, 359.0f, 10.0f};
    slot.rotation = {0, 1.0f, 350.0f};
    s.w->subSteps = 4;
    physicsMoveStaticMeshes(s.w.get(), 1);
    EXPECT_FLOAT_EQ(grid->rotation.y, 360.0f);
    EXPECT_FLOAT_EQ(grid->rotation.z, 0.0f);
    physicsMoveStaticMeshes(s.w.get(), 3);
    EXPECT_EQ(grid->rotation.y, 1.0f);
}

namespace {

float restingHeight(bool onGrid, float& speed)
{
    StaticMeshes meshes;
    StepWorld s;
    s.w->staticIterations = 10;
    if (onGrid)
        physicsAddStaticMesh(s.w.get(), meshes.grid(8, 4), 0.3f, 0.3f, 4);
    else
        s.floor(0.3f, 0.3f);
    PhysicsBody& box = s.box({0.3f, -2.0f, 0.2f});
    box.response = 0.3f;
    box.staticCountdown = 10;
    s.step(300);
    speed = vec3Length(box.velocity);
    return box.position.y;
}

} // namespace

TEST(PhysicsStatic, CompoundBoxRestsOnAGridAsOnAPlane)
{
    float gridSpeed = 0, planeSpeed = 0;
    const float onGrid = restingHeight(true, gridSpeed);
    const float onPlane = restingHeight(false, planeSpeed);
    EXPECT_NEAR(onGrid, onPlane, 0.02f);
    EXPECT_NEAR(onGrid, -0.5f, 0.05f);
    EXPECT_LT(gridSpeed, 0.35f);
}

TEST(PhysicsStatic, ParticlesRecordHitsOnlyOnMeshesWithResponse)
{
    for (const float response : {0.5f, 0.0f}) {
        StaticMeshes meshes;
        StepWorld s;
        physicsAddStaticMesh(s.w.get(), meshes.grid(4, 2), response, 0.3f, 4);
        physicsAllocParticles(s.w.get(), 1);
        s.w->interactionStep = 1.0f;
        physicsSpawnParticle(s.w.get(), {0.3f, -0.5f, 0.2f}, {0, 1.0f, 0}, 1.0f, 0);
        bool hit = false;
        for (int k = 0; k < 40; ++k) {
            s.step();
            hit = hit || s.w->staticParticleHits[0].hit;
        }
        EXPECT_EQ(hit, response > 0) << response;
        if (response > 0)
            EXPECT_LE(s.w->particles[0].position.y, 0.0f);
        else
            EXPECT_GT(s.w->particles[0].position.y, 0.0f);
    }
}

namespace {

// An octahedron of radius 1 (its bounding box of half size 1) over the 4 x 4 grid at y = 0.
struct ConvexOverGrid {
    StaticMeshes meshes;
    StepWorld s;
    PhysicsBody* body;
    explicit ConvexOverGrid(float y)
    {
        physicsAddStaticMesh(s.w.get(), meshes.grid(4, 2, 5.0f), 0.5f, 0.3f, 4);
        physicsAddStaticMesh(s.w.get(), meshes.grid(4, 2), 0.5f, 0.3f, 4);
        // Off centre, so no crossing point lies on an edge of the grid's cells.
        body = &s.add(s.set.convex({0.3f, y, 0.1f}, octahedronMesh(1), {1, 1, 1}));
    }
    int32_t run(int32_t mode, int32_t worker = 0) { return physicsCollideBodyStatic(s.w.get(), 0, 1, mode, worker); }
    PhysicsContactList& contacts(int32_t worker = 0) { return s.w->threadContacts[worker]; }
};

} // namespace

// A convex body meets a static face by the edges of its collision copy that cross the face's plane
// inside the face: one contact per edge, depth the part behind the face.
TEST(PhysicsStatic, ConvexBodyTouchesFacesByItsEdges)
{
    {
        ConvexOverGrid g(-0.5f); // the lowest vertex 0.5 behind the grid
        EXPECT_EQ(g.run(0), 1);
        EXPECT_EQ(g.contacts().count, 0);
        EXPECT_EQ(g.run(1, 5), 1);
        ASSERT_EQ(g.contacts(5).count, 4); // the four edges to the lowest vertex
        for (auto* n = g.contacts(5).first; n != nullptr; n = n->next) {
            EXPECT_NEAR(n->value.depth, 0.5f, 1e-5f);
            EXPECT_NEAR(n->value.point.y, 0.0f, 1e-5f);
            EXPECT_NEAR(n->value.normal.y, -1.0f, 1e-6f);
            EXPECT_EQ(n->value.otherKind, PHYSICS_CONTACT_STATIC_FACE);
            EXPECT_EQ(n->value.otherIndex, 16384);
        }
        listFreeAllNodes(g.contacts(5));

        // Without a collision copy the face test adds nothing.
        MeshObject* copy = g.body->convexMesh;
        g.body->convexMesh = nullptr;
        EXPECT_EQ(g.run(1), 0);
        g.body->convexMesh = copy;
    }
    for (const float y : {-1.0f, -2.0f, 0.0f, 0.2f}) { // vertex on the plane, clear, centre on it, behind
        ConvexOverGrid g(y);
        EXPECT_EQ(g.run(1), 0) << y;
        EXPECT_EQ(g.contacts().count, 0) << y;
    }
}

// With a lattice only the edges with an end in a cell that reaches the face plane are tested; the
// cells are marked per worker.
TEST(PhysicsStatic, ConvexLatticeCellsChooseTheEdges)
{
    for (const float cellRadius : {0.3f, 0.6f}) {
        ConvexOverGrid g(-0.5f);
        g.body->deformLattice = new DeformLattice{};
        DeformLattice& lattice = *g.body->deformLattice;
        lattice.nx = lattice.ny = lattice.nz = 1; // one cell at the centre, 0.5 in front of the grid
        lattice.cells[0].cellRadius = cellRadius;
        lattice.cells[0].workerMarks[2] = 9;
        physicsUpdateBodyWorldFrame(g.body);
        const int32_t reaches = cellRadius > 0.5f;
        EXPECT_EQ(g.run(1, 3), reaches) << cellRadius;
        EXPECT_EQ(g.contacts(3).count, reaches ? 4 : 0);
        EXPECT_EQ(lattice.cells[0].workerMarks[3], reaches);
        EXPECT_EQ(lattice.cells[0].workerMarks[2], 9); // another worker's mark
        listFreeAllNodes(g.contacts(3));
    }
}

TEST(PhysicsStatic, FaceHelpersStraddleAndEdgeCrossing)
{
    ConvexOverGrid g(-0.5f);
    const MeshObject* grid = g.s.w->staticMeshes[1].mesh;
    const MeshFace& face = grid->faces[0];
    const ObbTreeNode* box = g.body->obbTree;
    EXPECT_EQ(physicsObbStraddlesFacePlane(g.s.w.get(), 0, box, grid, face), 1);
    g.body->position.y = -1.5f; // wholly in front
    physicsUpdateBodyWorldFrame(g.body);
    EXPECT_EQ(physicsObbStraddlesFacePlane(g.s.w.get(), 0, box, grid, face), 0);
    g.body->position.y = 1.5f; // wholly behind
    physicsUpdateBodyWorldFrame(g.body);
    EXPECT_EQ(physicsObbStraddlesFacePlane(g.s.w.get(), 0, box, grid, face), 0);

    // An edge from a vertex of the grid's own face to below it: the crossing lies on the face's
    // corner, inside without tolerance, and the contact names what the caller gives.
    MeshObject* probe = octahedronMesh(1);
    meshUpdateWorldCoords(probe);
    const int32_t above = 3, below = 2; // (0, -1, 0) and (0, 1, 0)
    probe->position = {10, 0, 10};
    meshUpdateWorldCoords(probe);
    EXPECT_EQ(physicsCollideEdgeFace(g.s.w.get(), probe, above, below, grid, face, 2, 7, 1, 1), 0);
    probe->position = grid->vertices[face.v0].worldPosition;
    meshUpdateWorldCoords(probe);
    EXPECT_EQ(physicsCollideEdgeFace(g.s.w.get(), probe, above, below, grid, face, 2, 7, 1, 1), 1);
    ASSERT_EQ(g.contacts(1).count, 1);
    EXPECT_EQ(g.contacts(1).first->value.otherKind, 2);
    EXPECT_EQ(g.contacts(1).first->value.otherIndex, 7);
    EXPECT_NEAR(g.contacts(1).first->value.depth, 1.0f, 1e-5f);
    listFreeAllNodes(g.contacts(1));
    meshDelete(probe);
}

namespace {

float convexRestingHeight(bool onGrid, float& speed)
{
    StaticMeshes meshes;
    StepWorld s;
    s.w->staticIterations = 10;
    if (onGrid)
        physicsAddStaticMesh(s.w.get(), meshes.grid(8, 4), 0.3f, 0.3f, 4);
    else
        s.floor(0.3f, 0.3f);
    PhysicsBody& b = s.add(s.set.convex({0.3f, -2.0f, 0.1f}, octahedronMesh(1), {1, 1, 1}));
    b.response = 0.3f;
    b.staticCountdown = 10;
    s.step(300);
    speed = vec3Length(b.velocity);
    return b.position.y;
}

} // namespace

// A convex body dropped on a static grid comes to rest on it as on a plane.
TEST(PhysicsStatic, ConvexBodyRestsOnAGridAsOnAPlane)
{
    float gridSpeed = 0, planeSpeed = 0;
    const float onGrid = convexRestingHeight(true, gridSpeed);
    const float onPlane = convexRestingHeight(false, planeSpeed);
    EXPECT_NEAR(onGrid, onPlane, 0.02f);
    EXPECT_NEAR(onGrid, -1.0f, 0.01f); // on its lowest vertex
    EXPECT_LT(gridSpeed, 0.35f);
}
