// CUT and the single-object shape commands through genRunLine, and the triangle test the cut uses.

#include "../rz_fixture.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "reduvizuz/passes/cut.h"

namespace {

// A mesh of one triangle with the given world corners (placed at the origin).
MeshObject* triangle(const Vec3& a, const Vec3& b, const Vec3& c)
{
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 3, 1);
    o->vertices[0].position = a;
    o->vertices[1].position = b;
    o->vertices[2].position = c;
    faceSetVertexIndices(o->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(o);
    meshUpdateWorldCoords(o);
    return o;
}

Vec3 centroidWorld(const MeshObject* o, const MeshFace& f)
{
    const Vec3 a = o->vertices[f.v0].position, b = o->vertices[f.v1].position, c = o->vertices[f.v2].position;
    return {(a.x + b.x + c.x) / 3 + o->position.x, (a.y + b.y + c.y) / 3 + o->position.y,
            (a.z + b.z + c.z) / 3 + o->position.z};
}

} // namespace

TEST(RzCutPass, FaceTriangleIntersectCases)
{
    const struct {
        const char* what;
        Vec3 b[3];
        bool meet;
    } cases[] = {
        {"crossing", {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {0.2f, 2, 0}}, true},
        {"apart", {{5, 5, -1}, {5, 5, 1}, {5, 6, 0}}, false},
        {"above the plane", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, false},
        {"touching at a corner", {{1, 0, 0}, {2, 0, -1}, {2, 0, 1}}, true},
        {"coplanar overlap", {{0.1f, 0.1f, 0}, {3, 0.1f, 0}, {0.1f, 3, 0}}, true},
        {"coplanar inside", {{0.1f, 0.1f, 0}, {0.3f, 0.1f, 0}, {0.1f, 0.3f, 0}}, true},
        {"coplanar apart", {{2, 2, 0}, {3, 2, 0}, {2, 3, 0}}, false},
        {"edge through the face's edge", {{0.5f, -1, 0}, {0.5f, 1, 0}, {0.5f, 0, 1}}, true},
    };
    MeshObject* a = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    for (const auto& c : cases) {
        MeshObject* b = triangle(c.b[0], c.b[1], c.b[2]);
        EXPECT_EQ(faceTriangleIntersect(a->faces[0], b->faces[0]), c.meet) << c.what;
        EXPECT_EQ(faceTriangleIntersect(b->faces[0], a->faces[0]), c.meet) << c.what;
        meshDelete(b);
    }
    const FaceBox box = faceWorldBounds(a->faces[0]);
    EXPECT_EQ(box.max.x, 1.0f);
    EXPECT_EQ(box.min.z, 0.0f);
    meshDelete(a);
}

class RzCut : public RzTest {
protected:
    MeshObject* world(int32_t i) { return scene->worldObjects[i]; }
};

TEST_F(RzCut, CutLocalKeepsTheFacesOutsideAWeldedCutter)
{
    addWorld("A");
    MeshObject* b = addWorld("B");
    b->position = {0.5f, 0.5f, 0.5f};
    // The cutter's normals point away from its inside, as an exterior object's do.
    meshInvertOrientation(b);
    // An unwelded cutter: every face has an open edge, so A comes back whole.
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    EXPECT_TRUE(run("CUT LOCAL"));
    EXPECT_EQ(world(0)->faceCount, 12);
    EXPECT_STREQ(world(0)->name, "A");

    scene->selectedObject = 1;
    EXPECT_TRUE(run("LINEARMESH"));
    ASSERT_EQ(world(1)->vertexCount, 8);
    scene->selectedObject = 0;
    scene->selectedObject2 = 1;
    EXPECT_TRUE(run("CUT LOCAL"));
    MeshObject* a = world(0);
    EXPECT_GT(a->faceCount, 12);
    for (int32_t f = 0; f < a->faceCount; ++f) {
        const Vec3 c = centroidWorld(a, a->faces[f]);
        const bool insideB = c.x > 0.0001f && c.x < 0.9999f && c.y > 0.0001f && c.y < 0.9999f && c.z > 0.0001f &&
                             c.z < 0.9999f;
        EXPECT_FALSE(insideB) << f;
    }
    // B covers a quarter of three of A's sides: 6 - 3 / 4 of A's surface stays.
    double area = 0;
    for (int32_t f = 0; f < a->faceCount; ++f) {
        const Vec3 p = a->vertices[a->faces[f].v0].position, q = a->vertices[a->faces[f].v1].position,
                   r = a->vertices[a->faces[f].v2].position;
        Vec3 n;
        vec3Cross(n, Vec3{q.x - p.x, q.y - p.y, q.z - p.z}, Vec3{r.x - p.x, r.y - p.y, r.z - p.z});
        area += 0.5 * std::sqrt(double(vec3Dot(n, n)));
    }
    EXPECT_NEAR(area, 5.25, 1e-4);

    // Selection mode: nothing; another word goes on down the chain.
    selectionMode = 1;
    const int32_t faces = a->faceCount;
    EXPECT_TRUE(run("CUT LOCAL TWICE"));
    EXPECT_EQ(world(0)->faceCount, faces);
    selectionMode = 0;
    EXPECT_FALSE(run("CUT SOMETHING"));
    // TWICE with the object cut by itself: the line ends, the object survives.
    scene->selectedObject2 = 0;
    EXPECT_TRUE(run("CUT LOCAL TWICE"));
    EXPECT_GT(world(0)->faceCount, 0);
}

TEST_F(RzCut, ExtrusionRunsInSelectionModeAndShapeWordsEndTheLine)
{
    MeshObject* o = addWorld();
    o->faces[0].mark = 1;
    scene->selectedObject = 0;
    selectionMode = 1;
    EXPECT_TRUE(run("EXTRUSION"));
    EXPECT_NE(world(0), o);
    EXPECT_GT(world(0)->faceCount, 12);
    EXPECT_EQ(scene->genVertexSelectMode, 1);
    EXPECT_EQ(scene->genFacesMarked, 0);
    selectionMode = 0;
    for (const char* line : {"ORIENTATION PLANE", "QUICK UNSEEN", "BORDER FIT", "BORDER SMOOTH", "INSIDE REPLICATE"})
        EXPECT_TRUE(run(line)) << line;
    EXPECT_FALSE(run("QUICK LOOK"));
    EXPECT_FALSE(run("INSIDE OUT"));
}
