#include <gtest/gtest.h>

#include <cmath>

#include "physics/physics_probes.h"
#include "physics_scene_fixture.h"

namespace {

// A w-sized cube whose faces' fronts look away from it (the inward builder's winding).
MeshObject* block(Vec3 p, float size = 2)
{
    MeshObject* m = new MeshObject;
    meshBuildInwardCube(m, size, size, size);
    m->position = p;
    meshUpdateWorldCoords(m);
    m->boundingRadius = meshGetRadius(m);
    return m;
}

// One triangle in the plane z = 0 with its corners also in the second position slots.
MeshObject* triangle()
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, 3, 1);
    const Vec3 corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        m->vertices[i].position = m->vertices[i].position2 = corners[i];
    faceSetVertexIndices(m->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(m);
    return m;
}

Vec3 camera{0, 0, -10};
bool eyeAt(Vec3& eye)
{
    eye = camera;
    return true;
}
// The point one unit ahead of the eye, shifted by the screen position's offset from the centre.
bool rayThrough(float x, float y, float w, float h, Vec3& point)
{
    point = {camera.x + (x - w / 2) / w, camera.y + (y - h / 2) / h, camera.z + 1};
    return true;
}

} // namespace

class PhysicsProbes : public PhysicsSceneTest {
protected:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        faceCast = FaceCast{};
        pointerPick = PointerPick{};
        physicsViewHooks = PhysicsViewHooks{rayThrough, eyeAt};
    }
    void TearDown() override
    {
        physicsViewHooks = PhysicsViewHooks{};
        PhysicsSceneTest::TearDown();
    }
};

TEST_F(PhysicsProbes, RayCastKeepsTheNearestHitAcrossCalls)
{
    MeshObject* nearBlock = placeAdded(0, block({0, 0, 0}), {0, 0, 0});
    MeshObject* farBlock = placeAdded(1, block({0, 0, 10}), {0, 0, 10});
    EXPECT_EQ(physicsCastRayOnMeshFaces(scene, nearBlock, {0, 0, -10}, {0, 0, 3}, 1), 1);
    EXPECT_FLOAT_EQ(faceCast.castNearest, 81.0f);
    EXPECT_FLOAT_EQ(faceCast.castPoint.z, -1.0f);
    EXPECT_FLOAT_EQ(nearBlock->faces[faceCast.castFace].worldNormal.z, -1.0f);

    EXPECT_EQ(physicsCastRayOnMeshFaces(scene, farBlock, {0, 0, -10}, {0, 0, 1}, 1), 0);
    EXPECT_EQ(faceCast.castFace, -1);
    EXPECT_FLOAT_EQ(faceCast.castNearest, 81.0f);
    EXPECT_FLOAT_EQ(faceCast.castPoint.z, -1.0f);

    // Side -1 takes the faces turned away: the far side of the block.
    faceCast.castNearest = 10000;
    EXPECT_EQ(physicsCastRayOnMeshFaces(scene, nearBlock, {0, 0, -10}, {0, 0, 1}, -1), 1);
    EXPECT_FLOAT_EQ(faceCast.castPoint.z, 1.0f);
}

TEST_F(PhysicsProbes, RayCastMissesOutsideTheStoredRadiusAndOnBadProbes)
{
    MeshObject* m = placeAdded(0, block({0, 0, 0}), {0, 0, 0});
    // Passes 0.9 from the position through two faces, but the stored radius is 0.5.
    m->boundingRadius = 0.5f;
    faceCast.castFace = 3;
    EXPECT_EQ(physicsCastRayOnMeshFaces(scene, m, {0.9f, 0, -10}, {0, 0, 1}, 1), 0);
    EXPECT_EQ(faceCast.castFace, -1);
    m->boundingRadius = -1; // never computed
    EXPECT_EQ(physicsCastRayOnMeshFaces(scene, m, {0, 0, -10}, {0, 0, 1}, 1), 0);
    m->boundingRadius = 2;
    for (Vec3 dir : {Vec3{0, 0, 0}, Vec3{0, NAN, 1}, Vec3{0, 0, INFINITY}})
        EXPECT_EQ(physicsCastRayOnMeshFaces(scene, m, {0, 0, -10}, dir, 1), 0);
    EXPECT_EQ(physicsCastRayOnMeshFaces(scene, m, {0, 0, NAN}, {0, 0, 1}, 1), 0);
    EXPECT_FLOAT_EQ(faceCast.castNearest, 10000.0f);
}

TEST_F(PhysicsProbes, SegmentAgainstOneFaceReachesItsEndExactly)
{
    MeshObject* m = triangle();
    const Vec3 normal{0, 0, -1};
    m->lastHitFace = 9;
    EXPECT_EQ(physicsIntersectSegmentFace(m, {0.2f, 0.2f, -2}, {0.2f, 0.2f, 0}, 0, normal), 1);
    EXPECT_FLOAT_EQ(m->lastHitDistance, 1.0f);
    EXPECT_FLOAT_EQ(m->lastHitPoint.z, 0.0f);
    EXPECT_FLOAT_EQ(m->lastHitNormal.z, -1.0f);
    EXPECT_EQ(m->lastHitFace, 9); // not written
    EXPECT_EQ(physicsIntersectSegmentFace(m, {0.2f, 0.2f, -2}, {0.2f, 0.2f, -1}, 0, normal), 0);
    EXPECT_EQ(physicsIntersectSegmentFace(m, {0.2f, 0.2f, -2}, {0.2f, 0.2f, -2}, 0, normal), 0);
    EXPECT_EQ(physicsIntersectSegmentFace(m, {0.2f, 0.2f, -2}, {0.2f, 0.2f, 0}, 1, normal), 0); // no face 1
    meshDelete(m);
}

TEST_F(PhysicsProbes, SegmentAgainstAMeshReportsTheNearerFace)
{
    MeshObject* m = block({0, 0, 0});
    // A ray from p through q: both faces lie beyond q.
    ASSERT_EQ(physicsIntersectSegmentMesh(m, {0.1f, 0.2f, -5}, {0.1f, 0.2f, -4}), 1);
    EXPECT_FLOAT_EQ(m->lastHitDistance, 4.0f);
    EXPECT_FLOAT_EQ(m->lastHitPoint.z, -1.0f);
    EXPECT_FLOAT_EQ(m->lastHitNormal.z, -1.0f);
    EXPECT_FLOAT_EQ(m->faces[m->lastHitFace].worldNormal.z, -1.0f);
    // From the other side the other face is the nearer.
    ASSERT_EQ(physicsIntersectSegmentMesh(m, {0.1f, 0.2f, 5}, {0.1f, 0.2f, 4}), 1);
    EXPECT_FLOAT_EQ(m->lastHitPoint.z, 1.0f);
    EXPECT_FLOAT_EQ(m->faces[m->lastHitFace].worldNormal.z, 1.0f);
    const Vec3 point = m->lastHitPoint;
    EXPECT_EQ(physicsIntersectSegmentMesh(m, {5, 5, -5}, {5, 5, -4}), 0);
    EXPECT_EQ(m->lastHitDistance, 100000.0f);
    EXPECT_EQ(m->lastHitPoint.z, point.z);
    EXPECT_EQ(physicsIntersectSegmentMesh(m, {0, 0, -5}, {0, 0, -5}), 0);
    meshDelete(m);
}

TEST_F(PhysicsProbes, TopOfAMesh)
{
    MeshObject* m = block({0, 7, 0}, 3); // own frame: y from -1.5 to 1.5
    EXPECT_EQ(physicsFindMeshTop(m), 1.5f);
    MeshObject empty;
    EXPECT_EQ(physicsFindMeshTop(&empty), -100000.0f);
    meshDelete(m);
}

TEST_F(PhysicsProbes, QuarterGridInterpolatesByThirds)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            quarterGrid[r][c] = 10.0f * r + c * c;
    const Vec3 origin{10, 0, 20}, size{2, 1, 4};
    EXPECT_EQ(physicsSampleQuarterGrid({10, 0, 20}, origin, size), 0.0f);
    // tx = 0.5: columns 1 and 2 with 0.167 x 3.003003 = 0.5015 of the step.
    EXPECT_NEAR(physicsSampleQuarterGrid({11, 0, 20}, origin, size), 1.0f + 0.5015f * 3.0f, 1e-4f);
    // tz = 1 and tx beyond the box: the last row and column.
    EXPECT_NEAR(physicsSampleQuarterGrid({15, 0, 24}, origin, size), 39.0f, 1e-4f);
    EXPECT_EQ(physicsSampleQuarterGridSine(0.0f, {11, 0, 20}, origin, size),
              physicsSampleQuarterGrid({11, 0, 20}, origin, size));
    // A fraction of 0.5015 gives up k sin(2 pi f), slightly negative there.
    EXPECT_GT(physicsSampleQuarterGridSine(0.5f, {11, 0, 20}, origin, size),
              physicsSampleQuarterGrid({11, 0, 20}, origin, size));
    EXPECT_TRUE(std::isfinite(physicsSampleQuarterGrid({11, 0, 20}, origin, {0, 1, 0}))); // a zero box
}

TEST_F(PhysicsProbes, SegmentAgainstABox)
{
    const Vec3 lo{0, 0, 0}, hi{1, 1, 1};
    // Crosses the +z plane outside the box first, then enters through the -x face.
    EXPECT_EQ(physicsCollideSegmentBox(lo, hi, {-1, 0.5f, -0.5f}, {2, 0.5f, 1.5f}), 1);
    EXPECT_EQ(physicsCollideSegmentBox(lo, hi, {-1, 0.5f, 2}, {2, 0.5f, 2}), 0);
    EXPECT_EQ(physicsCollideSegmentBox(lo, hi, {5, 5, 5}, {0.5f, 0.5f, 0.5f}), 1); // end inside
    EXPECT_EQ(physicsCollideSegmentBox(lo, hi, {-1, 1, 0.5f}, {2, 1, 0.5f}), 1);   // along a face: bounds count
    EXPECT_EQ(physicsCollideSegmentBox(lo, hi, {-1, 1.01f, 0.5f}, {2, 1.01f, 0.5f}), 0);
    EXPECT_EQ(physicsCollideSegmentBox(lo, hi, {0.5f, -1, 1}, {0.5f, 2, 1}), 1);   // crosses -y on its edge
}

TEST_F(PhysicsProbes, PointerPickFindsTheNearerObject)
{
    placeWorld(0, block({0, 0, 5}), {0, 0, 5});
    placeAdded(0, block({0.5f, 0, 0}), {0.5f, 0, 0});
    ASSERT_EQ(physicsPickFromScreen(scene, 400, 300, 800, 600), 1);
    EXPECT_EQ(pointerPick.pickKind, 2);
    EXPECT_EQ(pointerPick.pickObject, 0);
    EXPECT_FLOAT_EQ(pointerPick.pickPoint.z, -1.0f);
    EXPECT_FLOAT_EQ(scene->addedObjects[0]->faces[pointerPick.pickFace].worldNormal.z, -1.0f);

    // Without the added object the world object answers; with its first drawing-option word set it
    // shows the backs of its faces, so its far side is hit.
    scene->addedObjects[0]->position = {50, 0, 0};
    ASSERT_EQ(physicsPickAlongVector(scene, {0, 0, 2}), 1);
    EXPECT_EQ(pointerPick.pickKind, 1);
    EXPECT_FLOAT_EQ(pointerPick.pickPoint.z, 4.0f);
    scene->worldObjects[0]->renderFlags0 = 1;
    ASSERT_EQ(physicsPickAlongVector(scene, {0, 0, 2}), 1);
    EXPECT_FLOAT_EQ(pointerPick.pickPoint.z, 6.0f);

    // A miss keeps the object number; no view is a miss.
    pointerPick.pickObject = 7;
    EXPECT_EQ(physicsPickAlongVector(scene, {0, 1, 0}), 0);
    EXPECT_EQ(pointerPick.pickKind, -1);
    EXPECT_EQ(pointerPick.pickFace, -1);
    EXPECT_EQ(pointerPick.pickObject, 7);
    EXPECT_EQ(physicsPickAlongVector(scene, {0, 0, 0}), 0);
    physicsViewHooks = PhysicsViewHooks{};
    EXPECT_EQ(physicsPickFromScreen(scene, 400, 300, 800, 600), 0);
    EXPECT_EQ(pointerPick.pickKind, -1);
}
