// Fluid particles: spawning, the grid, the SPH passes, the phase and the segment tests.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/collision/physics_contact.h"
#include "physics/physics_math.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_settings.h"
#include "physics/collision/physics_static.h"
#include "mesh/collision/deform_lattice.h"
#include "../physics_particle_fixture.h"
#include "../physics_static_fixture.h"

namespace {

PhysicsWorld* pool(StepWorld& s, int32_t n)
{
    physicsAllocParticles(s.w.get(), n);
    return s.w.get();
}

} // namespace

TEST(PhysicsParticles, SpawnTakesAFreeParticleOrReplacesTheOldest)
{
    StepWorld s;
    PhysicsWorld* w = pool(s, 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(physicsSpawnParticle(w, {float(i), 0, 0}, {}, 1.0f, 0), 1);
    EXPECT_EQ(physicsSpawnParticle(w, {9, 0, 0}, {}, 1.0f, 0), 0); // full, no replace
    EXPECT_EQ(physicsSpawnParticle(w, {9, 0, 0}, {}, 1.0f, 1), 0); // no particle older than 0
    const float ages[] = {0.5f, 2.0f, 2.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        w->particles[i].age = ages[i];
    EXPECT_EQ(physicsSpawnParticleVisc(w, {9, 8, 7}, {1, 2, 3}, 2.0f, 0.7f, 1), 1);
    const PhysicsParticle& p = w->particles[1]; // the largest age, the first of equals
    EXPECT_EQ(p.position.y, 8.0f);
    EXPECT_EQ(p.olderPosition.z, 7.0f);
    EXPECT_EQ(p.previousVelocity.z, 3.0f);
    EXPECT_EQ(p.mass, 2.0f);
    EXPECT_EQ(p.viscosity, 0.7f);
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(w->particles[2].age, 2.0f);
    const float nan = std::nanf("");
    w->particles[0].active = 0;
    EXPECT_EQ(physicsSpawnParticle(w, {nan, 0, 0}, {}, 1.0f, 0), 0);
    EXPECT_EQ(physicsSpawnParticle(w, {}, {0, INFINITY, 0}, 1.0f, 0), 0);
    EXPECT_EQ(physicsSpawnParticle(w, {}, {}, nan, 0), 0);
    EXPECT_EQ(w->particles[0].active, 0);
}

TEST(PhysicsParticles, PoolSizeIsChecked)
{
    StepWorld s;
    EXPECT_FALSE(physicsAllocParticles(s.w.get(), 0));
    EXPECT_FALSE(physicsAllocParticles(s.w.get(), PHYSICS_MAX_PARTICLES + 1));
    EXPECT_EQ(s.w->particleCount, 0);
    EXPECT_EQ(s.w->particles, nullptr);
    ASSERT_TRUE(physicsAllocParticles(s.w.get(), 3));
    EXPECT_FALSE(physicsAllocParticles(s.w.get(), 5)); // the world has a pool
    EXPECT_EQ(s.w->particleCount, 3);
    const PhysicsParticle& p = s.w->particles[2];
    EXPECT_EQ(p.mass, 1.0f);
    EXPECT_EQ(p.viscosity, 0.2f);
    EXPECT_EQ(p.gravity, 1);
    EXPECT_EQ(p.dependency, 1);
    EXPECT_EQ(p.active, 0);
}

TEST(PhysicsParticles, WithoutInteractionStepParticlesStayButTheGridIsBuilt)
{
    StepWorld s;
    PhysicsWorld* w = pool(s, 3);
    physicsSpawnParticle(w, {1, -2, 3}, {5, 5, 5}, 1.0f, 0);
    physicsSpawnParticle(w, {-1, -4, 0}, {}, 1.0f, 0);
    s.step(3);
    EXPECT_EQ(w->particles[0].position.x, 1.0f);
    EXPECT_EQ(w->particles[0].velocity.x, 5.0f);
    // The box of the active particles with the margin of 4.
    EXPECT_EQ(w->gridMin.x, -5.0f);
    EXPECT_EQ(w->gridMax.y, 2.0f);
    EXPECT_EQ(w->cellSize.x, 10.0f / 20.0f);
    EXPECT_EQ(w->particles[2].cellIndex, -1);
    const PhysicsParticle& p = w->particles[0];
    EXPECT_EQ(p.cell[0], 12); // (1 + 5) * 20 / 10
    EXPECT_EQ(p.cellIndex, (p.cell[2] * w->gridY + p.cell[1]) * w->gridX + p.cell[0]);
    for (int32_t c = 0; c < w->gridX * w->gridY * w->gridZ; ++c)
        ASSERT_EQ(w->particleGrid[c].count, 0); // emptied at the step's end
}

// Density and pressure through the grid equal the sums over all pairs.
TEST(PhysicsParticles, SphPassesEqualBruteForceSums)
{
    StepWorld s;
    PhysicsWorld* w = pool(s, 125);
    const float a = 0.2f, h = 1.5f * a;
    physicsSetSphRadius(w, h);
    EXPECT_NEAR(w->sphDensityKernel, 24.0f / (3.14159265f * h * h * h * h), 1e-2f);
    w->gridX = w->gridY = w->gridZ = 40; // cells smaller than h: neighbours come from several cells
    for (int z = 0; z < 5; ++z)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                physicsSpawnParticle(w, {a * x, a * y + 0.013f * x, a * z}, {}, 1.0f + 0.1f * float(z), 0);
    physicsParticleStepStart(w);
    ASSERT_GE(w->cellReach[0], 1);
    for (int32_t i = 0; i < 125; ++i)
        physicsSphDensityPass(w, i);
    for (int32_t i = 0; i < 125; ++i)
        physicsSphPressurePass(w, i);
    const float k = w->sphDensityKernel;
    for (int32_t i = 0; i < 125; ++i) {
        const PhysicsParticle& p = w->particles[i];
        float density = 0;
        for (int32_t j = 0; j < 125; ++j) {
            const float d = vec3Length(p.position - w->particles[j].position);
            if (j != i && d < h)
                density += (h - d) * k * p.mass;
        }
        ASSERT_NEAR(p.density, density, 1e-3f * density + 1e-3f) << i;
    }
    for (int32_t i = 0; i < 125; ++i) {
        const PhysicsParticle& p = w->particles[i];
        Vec3 g{};
        for (int32_t j = 0; j < 125; ++j) {
            const PhysicsParticle& q = w->particles[j];
            const float d = vec3Length(p.position - q.position);
            if (j != i && d < h && q.density > 0)
                g += ((h - d) * k / d * p.mass / q.density) * (p.position - q.position);
        }
        ASSERT_NEAR(p.pressureGradient.x, g.x, 1e-4f) << i;
        ASSERT_NEAR(p.pressureGradient.y, g.y, 1e-4f) << i;
        ASSERT_NEAR(p.pressureGradient.z, g.z, 1e-4f) << i;
    }
    physicsParticleStepEnd(w);
}

TEST(PhysicsParticles, CoincidentParticlesGiveNoNaN)
{
    StepWorld s;
    PhysicsWorld* w = pool(s, 3);
    physicsSetSphRadius(w, 0.5f);
    w->interactionStep = 1.0f;
    for (int i = 0; i < 3; ++i)
        physicsSpawnParticle(w, {0, -1, 0}, {0, 0.5f, 0}, 1.0f, 0);
    s.step(5);
    for (int i = 0; i < 3; ++i) {
        const PhysicsParticle& p = w->particles[i];
        EXPECT_TRUE(std::isfinite(p.position.x + p.position.y + p.position.z + p.density));
        EXPECT_TRUE(std::isfinite(p.pressureGradient.x + p.pressureGradient.y + p.pressureGradient.z));
    }
}

TEST(PhysicsParticles, SurfacesStopParticlesButWaterPlanesDoNot)
{
    // Response 0 floor at y = 0 and a water plane at y = -1 above it.
    StepWorld s;
    PhysicsWorld* w = pool(s, 1);
    physicsAddPlane(w, 0, -1, 0, 0, 0.0f, 0.3f);
    physicsAddPlane(w, 0, -1, 0, -1, -2.0f, 0.3f);
    w->interactionStep = 1.0f;
    physicsSpawnParticle(w, {0, -2, 0}, {0.2f, 2.0f, 0}, 1.0f, 0);
    float lowest = -2;
    for (int k = 0; k < 120; ++k) {
        s.step();
        lowest = std::max(lowest, w->particles[0].position.y);
    }
    EXPECT_GT(lowest, -0.01f); // it passed the water plane and reached the floor
    EXPECT_LE(lowest, 0.0f);   // and never went into it
}

TEST(PhysicsParticles, SegmentTests)
{
    StepWorld s;
    PhysicsWorld* w = s.w.get();
    physicsAddPlane(w, 0, -1, 0, 0, 0.5f, 0.3f);
    // Either direction crosses; a move along the plane's side does not.
    EXPECT_EQ(physicsSegmentCollidePlane(w, {0, -1, 0}, {0, 1, 0}, 0, 0, 0), 1);
    EXPECT_EQ(physicsSegmentCollidePlane(w, {0, 1, 0}, {0, -1, 0}, 0, 0, 0), 1);
    EXPECT_EQ(physicsSegmentCollidePlane(w, {0, -1, 0}, {0, -0.5f, 0}, 0, 0, 0), 0);
    EXPECT_EQ(physicsSegmentCollidePlane(w, {0, -1, 0}, {0, 3, 0}, 0, 1, 0), 1);
    ASSERT_EQ(w->threadContacts[0].count, 1);
    const PhysicsContact& c = w->threadContacts[0].first->value;
    EXPECT_FLOAT_EQ(c.point.y, 0.0f);
    EXPECT_EQ(c.otherKind, PHYSICS_CONTACT_PLANE);
    EXPECT_EQ(c.depth, 0.0f);
    listFreeAllNodes(w->threadContacts[0]);

    EXPECT_EQ(physicsSegmentHitsSphere({0.1f, 0, 0}, {5, 0, 0}, {}, 1.0f), 1); // starts inside
    EXPECT_EQ(physicsSegmentHitsSphere({-5, 0.5f, 0}, {5, 0.5f, 0}, {}, 1.0f), 1);
    EXPECT_EQ(physicsSegmentHitsSphere({-5, 2, 0}, {5, 2, 0}, {}, 1.0f), 0);
    EXPECT_EQ(physicsSegmentHitsSphere({-5, 0, 0}, {-3, 0, 0}, {}, 1.0f), 0);

    PhysicsBody& ball = s.sphere({0, -5, 0}, 1.0f);
    PhysicsBody& box = s.box({4, -5, 0});
    physicsUpdateBodyWorldFrame(&ball);
    physicsUpdateBodyWorldFrame(&box);
    // A particle starting inside the sphere passes the quick test but gets no contact.
    EXPECT_EQ(physicsSegmentHitsSphere({0.2f, -5, 0}, {3, -5, 0}, ball.position, 1.0f), 1);
    EXPECT_EQ(physicsSegmentCollideBody(w, {0.2f, -5, 0}, {3, -5, 0}, 0, 1, 0), 0);
    EXPECT_EQ(physicsSegmentCollideBody(w, {-3, -5, 0}, {0, -5, 0}, 0, 1, 0), 1);
    ASSERT_EQ(w->threadContacts[0].count, 1);
    EXPECT_FLOAT_EQ(w->threadContacts[0].first->value.normal.x, -1.0f);
    listFreeAllNodes(w->threadContacts[0]);
    // The box's faces are met only from outside.
    EXPECT_EQ(physicsSegmentCollideBody(w, {2, -5, 0}, {4, -5, 0}, 1, 1, 0), 1);
    ASSERT_EQ(w->threadContacts[0].count, 1);
    EXPECT_FLOAT_EQ(w->threadContacts[0].first->value.point.x, 3.5f);
    EXPECT_FLOAT_EQ(w->threadContacts[0].first->value.normal.x, -1.0f);
    listFreeAllNodes(w->threadContacts[0]);
    EXPECT_EQ(physicsSegmentCollideBody(w, {4, -5, 0}, {6, -5, 0}, 1, 1, 0), 0);
}

namespace {

struct SegmentCase {
    const char* what;
    Vec3 s, e;
    int32_t hit;
    Vec3 point; // of the contact when hit
};

// Runs each case in test mode and in contact mode; contact-mode contacts must have depth 0, name
// kind and index and lie at the case's point.
template <class Test>
void runSegmentCases(PhysicsWorld* w, const std::vector<SegmentCase>& cases, int32_t kind, int32_t index, Test test)
{
    PhysicsContactList& list = w->threadContacts[0];
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(test(c.s, c.e, 0), c.hit) << c.what;
        EXPECT_EQ(list.count, 0) << c.what;
        EXPECT_EQ(test(c.s, c.e, 1), c.hit) << c.what;
        ASSERT_EQ(list.count, c.hit) << c.what;
        if (c.hit) {
            const PhysicsContact& k = list.first->value;
            EXPECT_EQ(k.otherKind, kind) << c.what;
            EXPECT_EQ(k.otherIndex, index) << c.what;
            EXPECT_EQ(k.depth, 0.0f);
            EXPECT_NEAR(vec3Length(k.point - c.point), 0.0f, 1e-5f) << c.what;
        }
        listFreeAllNodes(list);
    }
}

} // namespace

// Particle moves against the one-sided faces of a 4 x 4 static grid at y = 0 (front -y), the second
// slot of the world: contacts carry the slot number.
TEST(PhysicsParticles, SegmentsAgainstStaticFaces)
{
    StaticMeshes meshes;
    StepWorld s;
    PhysicsWorld* w = s.w.get();
    physicsAddStaticMesh(w, meshes.grid(4, 2, 5.0f), 0.5f, 0.3f, 4);
    physicsAddStaticMesh(w, meshes.grid(4, 2), 0.5f, 0.3f, 4);
    const std::vector<SegmentCase> cases = {
        {"crossing the face", {0.3f, -0.5f, 0.1f}, {0.3f, 0.5f, 0.1f}, 1, {0.3f, 0, 0.1f}},
        {"starting behind", {0.3f, 0.5f, 0.1f}, {0.3f, -0.5f, 0.1f}, 0, {}},
        {"still, 0.03 in front", {0.3f, -0.03f, 0.1f}, {0.3f, -0.03f, 0.1f}, 1, {0.3f, 0, 0.1f}},
        {"still, 0.06 in front", {0.3f, -0.06f, 0.1f}, {0.3f, -0.06f, 0.1f}, 0, {}},
        {"still over an edge", {0.0f, -0.03f, 0.1f}, {0.0f, -0.03f, 0.1f}, 0, {}},
        {"crossing beside the grid, starting near it", {1.9f, -0.03f, 0.1f}, {3.0f, 0.03f, 0.1f}, 1, {1.9f, 0, 0.1f}},
    };
    runSegmentCases(w, cases, PHYSICS_CONTACT_STATIC_FACE, 1, [&](Vec3 a, Vec3 b, int32_t mode) {
        return physicsSegmentCollideStaticMesh(w, a, b, 1, mode, 0);
    });
}

// Particle moves against the faces of a convex body's collision copy (an octahedron of radius 1).
TEST(PhysicsParticles, SegmentsAgainstConvexMeshes)
{
    StepWorld s;
    PhysicsWorld* w = s.w.get();
    s.sphere({0, -10, 0}, 0.5f);
    PhysicsBody& body = s.add(s.set.convex({0, 0, 0}, octahedronMesh(1), {1, 1, 1}));
    const Vec3 n = normalized(Vec3{1, 1, 1}); // the face through (1, 0, 0), (0, 1, 0), (0, 0, 1)
    const Vec3 onFace{0.3f, 0.3f, 0.4f};
    const Vec3 near = onFace + 0.02f * n;
    const std::vector<SegmentCase> cases = {
        {"crossing a face", {0.3f, 0.3f, 2}, {0.3f, 0.3f, 0}, 1, onFace},
        {"starting inside", {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 3}, 0, {}},
        {"still, 0.02 in front", near, near, 1, onFace},
        {"away from the body", {5, 5, 5}, {6, 5, 5}, 0, {}},
    };
    runSegmentCases(w, cases, PHYSICS_CONTACT_BODY, 1, [&](Vec3 a, Vec3 b, int32_t mode) {
        return physicsSegmentCollideBody(w, a, b, 1, mode, 0);
    });
    EXPECT_EQ(w->threadContacts[0].count, 0);
    EXPECT_NEAR(vec3Dot(body.convexMesh->faces[0].worldNormal, n), 1.0f, 1e-5f);

    // With a lattice, faces count only when a vertex lies in a cell the move passes.
    body.deformLattice = new DeformLattice{};
    body.deformLattice->nx = body.deformLattice->ny = body.deformLattice->nz = 1;
    for (const float cellRadius : {0.1f, 2.0f}) {
        body.deformLattice->cells[0].cellRadius = cellRadius;
        physicsUpdateBodyWorldFrame(&body);
        EXPECT_EQ(physicsSegmentCollideConvexMesh(w, {0.3f, 0.3f, 2}, {0.3f, 0.3f, 0}, 1, 0, 0), cellRadius > 1)
            << cellRadius;
        EXPECT_EQ(body.deformLattice->cells[0].workerMarks[0], cellRadius > 1);
    }
}

// A particle falling on a convex body (an octahedron resting on the floor) lands on its upper faces
// and slides down them; it never gets inside the body.
TEST(PhysicsParticles, ParticlesSlideOnConvexBodies)
{
    StepWorld s;
    PhysicsWorld* w = pool(s, 1);
    s.floor(0.3f, 0.3f);
    s.w->staticIterations = 10;
    PhysicsBody& body = s.add(s.set.convex({0, -1, 0}, octahedronMesh(1), {1, 1, 1}));
    body.staticCountdown = 10;
    w->interactionStep = 1.0f;
    physicsSpawnParticle(w, {0.1f, -3, 0.2f}, {0, 1.0f, 0}, 1.0f, 0);
    bool landed = false;
    for (int k = 0; k < 30; ++k) {
        s.step();
        const Vec3 q = w->particles[0].position - body.position;
        const float l1 = std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z); // 1 on the body's faces
        ASSERT_GE(l1, 1.0f) << "step " << k;
        landed = landed || (l1 < 1.1f && q.y < -0.3f);
    }
    EXPECT_TRUE(landed);
}

// 1,000 particles in a box of five planes stay inside it.
TEST(PhysicsParticles, BoxKeepsItsParticles)
{
    StepWorld s(0.035f, 2);
    physicsMultithreaded.store(0); // inline: the threads have their own tests
    buildParticleBox(s, 10);
    for (int k = 0; k < 300; ++k) {
        s.step();
        for (int32_t i = 0; i < s.w->particleCount; ++i) {
            const Vec3 p = s.w->particles[i].position;
            ASSERT_TRUE(std::fabs(p.x) <= 0.75f && std::fabs(p.z) <= 0.75f && p.y <= 0.05f && std::isfinite(p.y))
                << "particle " << i << " at step " << k;
        }
    }
    physicsMultithreaded.store(1);
}
