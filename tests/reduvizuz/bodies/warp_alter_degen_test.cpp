// WARP along the shape path and its path queries, ALTER in both modes, FLATTEN and DEGEN through
// genRunLine.

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"

#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/tolerances.h"
#include "reduvizuz/bodies/degen.h"
#include "reduvizuz/bodies/warp.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

float aux2Float(const MeshVertex& v)
{
    float t;
    std::memcpy(&t, &v.aux2, sizeof t);
    return t;
}

MeshObject* cuboid(float x, float y, float z)
{
    MeshObject* o = new MeshObject;
    meshBuildCube(o, x, y, z);
    return o;
}

Vec3 extents(const MeshObject* o)
{
    Vec3 lo, hi;
    meshGetBounds(o, lo, hi);
    return {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

// A flat square of two faces at height y, corners at +-s in x and z.
MeshObject* ground(float y, float s)
{
    MeshObject* g = rzMeshOf({{-s, y, -s, 0, 0}, {s, y, -s, 0, 0}, {s, y, s, 0, 0}, {-s, y, s, 0, 0}}, {0, 1, 2, 0, 2, 3});
    meshCalculateNormals(g, -1);
    return g;
}

} // namespace

TEST_F(RzTest, ShapePathQueries)
{
    EXPECT_EQ(shapePathLength(), 0.0f);
    EXPECT_EQ(shapePathSegmentParam(0.5f), 0.0f);
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 0, 1}, Vec3{0, 0, 1}})
        genShapeAppend(p);
    EXPECT_FLOAT_EQ(shapePathLength(), 4.0f);
    struct Row {
        float t;
        Vec3 start, end;
        float param;
    } rows[] = {
        {0.0f, {0, 0, 0}, {1, 0, 0}, 0.0f},   {0.3f, {1, 0, 0}, {1, 0, 1}, 0.25f},
        {0.9f, {0, 0, 1}, {0, 0, 0}, 0.75f},  {1.0f, {0, 0, 0}, {0, 0, 0}, 0.0f},
        {-0.5f, {0, 0, 0}, {1, 0, 0}, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        const Vec3 a = shapePathSegmentStart(row.t), b = shapePathSegmentEnd(row.t);
        EXPECT_EQ(a.x, row.start.x);
        EXPECT_EQ(a.z, row.start.z);
        EXPECT_EQ(b.x, row.end.x);
        EXPECT_EQ(b.z, row.end.z);
        EXPECT_FLOAT_EQ(shapePathSegmentParam(row.t), row.param);
    }
}

TEST_F(RzTest, WarpOnAOnePointPath)
{
    MeshObject* o = addWorld();
    std::vector<Vec3> before;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        before.push_back(o->vertices[i].position);
    scene->selectedObject = 0;
    genShapeAppend(Vec3{3.0f, 4.0f, 5.0f});
    EXPECT_FALSE(run("WARP XY"));  // word 1's first letter: the x body; the line goes on
    const float e = tolCoarse(), lo = -0.5f - e;
    const Vec3 zero{0, 0, 0};
    Vec3 a0, a1;
    vec3OrthoAxisFromDir(a1, zero, 1);
    vec3OrthoAxisFromDir(a0, zero, 0);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        SCOPED_TRACE(i);
        const Vec3& p = before[size_t(i)];
        const MeshVertex& v = o->vertices[i];
        // No segment qualifies: P = Q = 0, T = 0, m = lo, offset -c.
        EXPECT_NEAR(v.position.x, p.x * a0.x + (p.y - lo) * a1.x - 3.0f, 1e-5f);
        EXPECT_NEAR(v.position.y, p.x * a0.y + (p.y - lo) * a1.y - 4.0f, 1e-5f);
        EXPECT_NEAR(v.position.z, p.x * a0.z + (p.y - lo) * a1.z - 5.0f, 1e-5f);
        // Parameters from x: the ends are e / (range + 2e) and 1 - that, never 0 or 1.
        const float t = aux2Float(v), end = e / (1.0f + 2.0f * e);
        EXPECT_NEAR(t, p.x < 0 ? end : 1.0f - end, 1e-6f);
    }
    EXPECT_EQ(o->changed, 1);
}

TEST_F(RzTest, WarpWordsAndRefusals)
{
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{0, 4, 0}, Vec3{4, 4, 0}})
        genShapeAppend(p);
    MeshObject* o = addWorld();
    MeshObject* copy = box("OBJ");
    scene->worldObjects[1] = copy;
    scene->worldCount = 2;
    const Vec3 first = o->vertices[0].position;
    scene->selectedObject = 0;
    run("WARP");  // no word: nothing
    run("WARP Q");
    EXPECT_EQ(o->vertices[0].position.x, first.x);
    run("WARP X");
    scene->selectedObject = 1;
    run("WARP XY");
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        EXPECT_EQ(o->vertices[i].position.x, copy->vertices[i].position.x);
        EXPECT_EQ(o->vertices[i].position.y, copy->vertices[i].position.y);
    }
    EXPECT_NE(o->vertices[0].position.x, first.x);
    run("WARP Z");
    EXPECT_NE(copy->vertices[0].position.y, o->vertices[0].position.y);
    // Added objects addressed: WARP still takes the world object; a focus past the table nothing.
    scene->selectedObject = 5;
    const Vec3 kept = o->vertices[0].position;
    run("WARP Y");
    EXPECT_EQ(o->vertices[0].position.x, kept.x);
    // Empty path.
    genShapeClear();
    scene->selectedObject = 0;
    run("WARP Y");
    EXPECT_EQ(o->vertices[0].position.x, kept.x);
}

TEST_F(RzTest, AlterMovesTheSelectionByWholeSteps)
{
    scene->worldObjects[0] = cuboid(1.0f, 2.0f, 3.0f);
    scene->worldObjects[1] = cuboid(4.0f, 0.5f, 2.0f);
    scene->worldCount = 2;
    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = 1;
    tableRandomSetPosition(100);
    EXPECT_TRUE(run("ALTER X OBJECT"));
    const float h[2] = {1.0f, 0.5f};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t r = tableRandomAt(100 + k);
        EXPECT_FLOAT_EQ(scene->worldObjects[k]->position.x, h[k] * 0.025f * float((r % 20) - 10));
        EXPECT_EQ(scene->worldObjects[k]->position.y, 0.0f);
    }
    // "XA" is no axis word: automatic axis (the first object's thinnest, x), a number word as f.
    tableRandomSetPosition(7);
    run("ALTER XA 2");
    const int32_t r = tableRandomAt(7);
    EXPECT_FLOAT_EQ(scene->worldObjects[0]->position.x,
                    1.0f * 0.025f * float((tableRandomAt(100) % 20) - 10) + 2.0f * float((r % 20) - 10));
}

TEST_F(RzTest, AlterScaleUsesTheFirstObjectsThinnestAxis)
{
    scene->worldObjects[0] = cuboid(2.0f, 3.0f, 1.0f);
    scene->worldObjects[1] = cuboid(1.0f, 2.0f, 3.0f);
    scene->worldObjects[2] = cuboid(3.0f, 4.0f, 5.0f);
    scene->worldCount = 3;
    selectionMode = 1;
    selectionMarks[0] = selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("ALTER SCALE"));  // no number: f = 1; h the smallest extent
    const Vec3 want[3] = {{2.0f, 3.0f, 1.1f}, {1.0f, 2.0f, 3.3f}, {3.0f, 4.0f, 5.0f * 1.3f}};
    for (int32_t k = 0; k < 3; ++k) {
        const Vec3 e = extents(scene->worldObjects[k]);
        EXPECT_NEAR(e.x, want[k].x, 1e-5f) << k;
        EXPECT_NEAR(e.y, want[k].y, 1e-5f) << k;
        EXPECT_NEAR(e.z, want[k].z, 1e-5f) << k;
    }
    // Focus mode goes through the part bodies: the number word moves the parts by whole steps.
    selectionMode = 0;
    scene->selectedObject = 1;
    const float x0 = scene->worldObjects[1]->vertices[0].position.x;
    tableRandomSetPosition(3);
    run("ALTER X 0.5");
    EXPECT_FLOAT_EQ(scene->worldObjects[1]->vertices[0].position.x, x0 + 0.5f * float((tableRandomAt(3) % 20) - 10));
}

TEST_F(RzTest, FlattenDropsOntoTheGround)
{
    MeshObject* o = addWorld();
    o->position = Vec3{1.0f, 0.0f, 2.0f};
    o->rotation = Vec3{0.0f, 90.0f, 0.0f};
    scene->worldObjects[1] = ground(3.0f, 10.0f);
    scene->worldCount = 2;
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    EXPECT_TRUE(run("FLATTEN 500"));
    meshUpdateWorldCoords(o);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        EXPECT_NEAR(o->vertices[i].worldPosition.y, 2.5f, 1e-5f) << i;
    // No ground under the vertices: up by 100 less the lowering.
    scene->worldObjects[1]->position = Vec3{100.0f, 0.0f, 0.0f};
    std::vector<float> xs;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        xs.push_back(o->vertices[i].worldPosition.x);
    run("FLATTEN");
    meshUpdateWorldCoords(o);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        EXPECT_NEAR(o->vertices[i].worldPosition.y, 102.5f, 1e-4f);
        EXPECT_NEAR(o->vertices[i].worldPosition.x, xs[size_t(i)], 1e-5f);
    }
    // The second index outside the world table: nothing.
    scene->selectedObject2 = 2;
    const Vec3 kept = o->vertices[0].position;
    run("FLATTEN");
    EXPECT_EQ(o->vertices[0].position.y, kept.y);
}

TEST_F(RzTest, DegenDropsDegenerateFaces)
{
    // Box corners (indices 0 .. 23) and 12 faces, plus one extra face per case, far from the box.
    auto withExtra = [](const std::vector<RzCorner>& extra, const std::vector<int32_t>& faces) {
        MeshObject* b = cuboid(1.0f, 1.0f, 1.0f);
        std::vector<RzCorner> corners;
        std::vector<int32_t> index;
        for (int32_t i = 0; i < b->vertexCount; ++i) {
            const MeshVertex& v = b->vertices[i];
            corners.push_back({v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y});
        }
        for (int32_t f = 0; f < b->faceCount; ++f)
            index.insert(index.end(), {b->faces[f].v0, b->faces[f].v1, b->faces[f].v2});
        meshDelete(b);
        const int32_t base = int32_t(corners.size());
        corners.insert(corners.end(), extra.begin(), extra.end());
        for (int32_t k : faces)
            index.push_back(base + k);
        MeshObject* m = rzMeshOf(corners, index);
        meshCalculateNormals(m, -1);
        return m;
    };
    scene->worldObjects[0] = cuboid(1.0f, 1.0f, 1.0f);
    // Three corners within 1e-5.
    scene->worldObjects[1] = withExtra({{5, 5, 5, 0, 0}, {5.000001f, 5, 5, 0, 0}, {5, 5.000001f, 5, 0, 0}}, {0, 1, 2});
    // Collinear corners.
    scene->worldObjects[2] = withExtra({{5, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {7, 0, 0, 0, 0}}, {0, 1, 2});
    // Equal indices.
    scene->worldObjects[3] = withExtra({{5, 0, 0, 0, 0}, {6, 0, 0, 0, 0}}, {0, 1, 1});
    // A lone triangle: no neighbours, nothing to fold against.
    scene->worldObjects[4] = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {0, 1, 2});
    meshCalculateNormals(scene->worldObjects[4], -1);
    scene->worldCount = 5;
    // The added objects addressed in selection mode: DEGEN still works on the world objects alone.
    MeshObject* added = addAdded();
    addedSelectionMode = 1;
    selectionMode = 1;
    selectionMarks[0] = 1;
    EXPECT_TRUE(run("DEGEN"));
    ASSERT_EQ(scene->worldCount, 5);
    const int32_t clean = scene->worldObjects[0]->faceCount;
    EXPECT_GT(clean, 0);
    for (int32_t k = 1; k <= 3; ++k)
        EXPECT_EQ(scene->worldObjects[k]->faceCount, clean) << k;
    EXPECT_EQ(scene->worldObjects[4]->faceCount, 1);
    EXPECT_EQ(scene->addedObjects[0], added);
    EXPECT_EQ(added->faceCount, 12);
    for (int32_t k = 0; k < 5; ++k)
        for (int32_t f = 0; f < scene->worldObjects[k]->faceCount; ++f)
            EXPECT_EQ(scene->worldObjects[k]->faces[f].tag, 0);
}

TEST_F(RzTest, DegenRemovesFacelessObjects)
{
    scene->worldObjects[0] = new MeshObject;
    scene->worldObjects[1] = cuboid(1.0f, 1.0f, 1.0f);
    scene->worldObjects[2] = cuboid(2.0f, 2.0f, 2.0f);
    scene->worldCount = 3;
    EXPECT_TRUE(run("DEGEN"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_NEAR(extents(scene->worldObjects[0]).x, 2.0f, 1e-6f);  // the last object moved in
    EXPECT_NEAR(extents(scene->worldObjects[1]).x, 1.0f, 1e-6f);
    EXPECT_EQ(scene->worldObjects[2], nullptr);
    // An object of one collinear face: the weld and simplify leaves it no face, so it goes too; then
    // with every object faceless the table empties.
    scene->worldObjects[2] = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}, {0, 1, 2});
    scene->worldCount = 3;
    run("DEGEN");
    ASSERT_EQ(scene->worldCount, 2);
    for (int32_t k = 0; k < 2; ++k) {
        meshFree(scene->worldObjects[k]);
        scene->worldObjects[k]->faceCount = 0;
    }
    run("DEGEN");
    EXPECT_EQ(scene->worldCount, 0);
    EXPECT_EQ(scene->worldObjects[0], nullptr);
}

TEST(RzDegen, FaceTests)
{
    struct Row {
        const char* name;
        std::vector<RzCorner> corners;
        std::vector<int32_t> faces;
        int32_t face;
        bool degenerate;
    } rows[] = {
        {"sound", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {0, 1, 2}, 0, false},
        {"collapsed", {{0, 0, 0, 0, 0}, {0.000001f, 0, 0, 0, 0}, {0, 0.000001f, 0, 0, 0}}, {0, 1, 2}, 0, true},
        {"one short edge", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0.000001f, 0, 0, 0}}, {0, 1, 2}, 0, true},
        {"collinear", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}, {0, 1, 2}, 0, true},
        {"equal indices", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {0, 1, 1}, 0, true},
        {"index out of range", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {0, 1, 7}, 0, true},
        {"fold", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0.2f, 0.8f, 0.01f, 0, 0}}, {0, 1, 2, 1, 0, 3}, 0, true},
        {"flat neighbour", {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, -1, 0, 0, 0}}, {0, 1, 2, 1, 0, 3}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshObject* m = rzMeshOf(row.corners, row.faces);
        for (int32_t f = 0; f < m->faceCount; ++f) {
            // Normals from the corners where the indices allow; a face that has none keeps (0, 0, 0).
            const MeshFace& face = m->faces[f];
            if (face.v2 >= m->vertexCount || face.v1 == face.v2)
                continue;
            Vec3 n;
            const Vec3 &a = m->vertices[face.v0].position, &b = m->vertices[face.v1].position,
                       &c = m->vertices[face.v2].position;
            vec3Cross(n, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
            vec3Normalize(n);
            m->faces[f].normal = n;
        }
        EXPECT_EQ(genFaceDegenerate(m, row.face, 1e-5f), row.degenerate);
        meshDelete(m);
    }
}
