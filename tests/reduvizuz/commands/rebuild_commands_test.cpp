// Object rebuild and placement commands through genRunLine.

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"

#include "mesh/mesh_bounds.h"
#include "mesh/primitives/primitives.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

std::vector<Vec3> worldOf(MeshObject* o)
{
    // Refreshed first, so the positions match the current placement. The result is a copy, so a
    // list taken before a command can be compared with one taken after it.
    meshUpdateWorldCoords(o);
    std::vector<Vec3> out;
    for (int32_t i = 0; i < o->vertexCount; ++i) out.push_back(o->vertices[i].worldPosition);
    return out;
}

// Closed by position: every directed edge (by rounded positions) met once, its reverse once.
bool closedByPosition(const MeshObject* o)
{
    // Corners are matched by position and not by index, because a cube here has 24 vertices and
    // its sides share none. Rounding to 1/10000 absorbs float noise: 0.12341 and 0.12343 both give
    // 1234.
    auto key = [&](int32_t v) {
        const Vec3& p = o->vertices[v].position;
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const int32_t c[3] = {o->faces[f].v0, o->faces[f].v1, o->faces[f].v2};
        for (int k = 0; k < 3; ++k) ++edges[{key(c[k]), key(c[(k + 1) % 3])}];
    }
    for (const auto& [edge, n] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // An open edge has no reverse. A neighbour wound the wrong way, or a third face on the
        // edge, makes a count of 2. Either one fails the mesh.
        if (n != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return true;
}

} // namespace

class RzRebuild : public RzTest {
protected:
    void TearDown() override
    {
        meshDelete(objectBank[1]);
        // Cleared so that nothing later reads the freed mesh through the bank.
        objectBank[1] = nullptr;
        RzTest::TearDown();
    }
    MeshObject* put(MeshObject* o)
    {
        scene->worldObjects[scene->worldCount] = o;
        // The new object takes the old count as its index and gets the focus, so a command run
        // right after put works on it.
        scene->selectedObject = scene->worldCount++;
        return o;
    }
    MeshObject* cube(float size = 2.0f)
    {
        MeshObject* o = new MeshObject;
        meshBuildCube(o, size, size, size);
        return put(o);
    }
    // Reads the table anew, since BEVEL and OEF 1 put another object in the slot and a pointer
    // taken earlier no longer names the focused one.
    MeshObject* focused() { return genAddressedArray(scene.get())[scene->selectedObject]; }
};

TEST_F(RzRebuild, ApplyBakesThePlacement)
{
    for (const char* line : {"APPLY", "APPLY ROTATION"}) {
        SCOPED_TRACE(line);
        MeshObject* o = cube();
        // Moves the geometry off its pivot. Without this the centroid would already be at the
        // origin, and APPLY would leave the same position as APPLY ROTATION.
        for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].position.x += 1;
        o->position = {1, 2, 3};
        o->rotation = {0, 90, 0};
        o->faces[0].mark = 1;
        const std::vector<Vec3> before = worldOf(o);
        EXPECT_TRUE(run(line));
        const std::vector<Vec3> after = worldOf(o);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-5);
            EXPECT_NEAR(after[i].z, before[i].z, 1e-5);
        }
        EXPECT_EQ(o->rotation.y, 0.0f);
        EXPECT_EQ(o->faces[0].mark, 0);
        if (std::strcmp(line, "APPLY") == 0) {
            const Vec3 c = meshGetCentroid(o);
            EXPECT_NEAR(c.x, 0, 1e-5);
            EXPECT_NEAR(o->position.z, 4, 1e-5);  // the centroid: local x 1 turned onto z
        } else {
            EXPECT_EQ(o->position.z, 3.0f);
        }
    }
}

TEST_F(RzRebuild, GroundTopReplaceAndAddToSelected)
{
    MeshObject* o = cube();
    for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].position.y += 1;  // y 0 .. 2
    o->position.y = 5;
    // False although the object changes: the line is not ended here. GROUND shifts local y from 0
    // .. 2 to -2 .. 0 and raises the position from 5 to 7, so the box stays at world y 5 .. 7. TOP
    // does the reverse.
    EXPECT_FALSE(run("GROUND"));
    Vec3 lo, hi;
    meshGetBounds(o, lo, hi);
    EXPECT_FLOAT_EQ(lo.y, -2);
    EXPECT_FLOAT_EQ(hi.y, 0);
    EXPECT_FLOAT_EQ(o->position.y, 7);
    EXPECT_FALSE(run("TOP"));
    meshGetBounds(o, lo, hi);
    EXPECT_FLOAT_EQ(lo.y, 0);
    EXPECT_FLOAT_EQ(o->position.y, 5);

    // REPLACE2 in selection mode: every selected object, placement, kind and layer kept.
    objectBank[1] = new MeshObject;
    meshBuildBox(objectBank[1], 1, 1, 1);
    MeshObject* a = cube();
    a->position = {1, 0, 0};
    a->renderFlags0 = 2;
    a->sceneId = 3;
    MeshObject* b = cube();
    b->position = {2, 0, 0};
    selectionMode = 1;
    // Index 0 is the cube from the first half; a and b follow it.
    selectionMarks[1] = selectionMarks[2] = 1;
    EXPECT_TRUE(run("REPLACE2"));
    // The number in the word is one above the slot: REPLACE2 reads slot 1, so this one reads slot
    // 2.
    EXPECT_TRUE(run("REPLACE3"));  // an empty bank: nothing
    selectionMode = 0;
    MeshObject* ra = scene->worldObjects[1];
    MeshObject* rb = scene->worldObjects[2];
    EXPECT_EQ(ra->vertexCount, 8);
    EXPECT_EQ(ra->position.x, 1.0f);
    EXPECT_EQ(ra->renderFlags0, 2);
    EXPECT_EQ(ra->sceneId, 3);
    EXPECT_EQ(rb->position.x, 2.0f);
    // The bank holds an added object's winding (a solid's volume negative); world objects of every kind
    // take it turned, solid by the world objects' winding.
    EXPECT_NEAR(rzSignedVolume(ra), -rzSignedVolume(objectBank[1]), 1e-6);
    EXPECT_NEAR(rzSignedVolume(rb), -rzSignedVolume(objectBank[1]), 1e-6);

    // ADDTOSELECTED twice appends the second object twice, in the first one's frame.
    MeshObject* f = cube();
    f->position = {10, 0, 0};
    MeshObject* s = cube(1.0f);
    s->position = {12, 0, 0};
    scene->selectedObject = scene->worldCount - 2;
    scene->selectedObject2 = scene->worldCount - 1;
    EXPECT_TRUE(run("ADDTOSELECTED"));
    EXPECT_TRUE(run("ADDTOSELECTED"));
    EXPECT_EQ(f->vertexCount, 72);
    EXPECT_EQ(f->faceCount, 36);
    Vec3 flo, fhi;
    meshGetBounds(f, flo, fhi);
    // The second cube is 2 away from the first and reaches 0.5 from its own centre, so its far
    // side is at 2.5 in the first one's frame.
    EXPECT_NEAR(fhi.x, 2.5, 1e-5);
    EXPECT_EQ(s->vertexCount, 24);
    // With both foci on one object nothing may be appended; otherwise the 72 vertices would
    // double.
    scene->selectedObject2 = scene->selectedObject;
    EXPECT_TRUE(run("ADDTOSELECTED"));
    EXPECT_EQ(f->vertexCount, 72);
}

TEST_F(RzRebuild, BevelRemeshOefAndMergeVertices)
{
    MeshObject* o = cube();
    o->position = {1, 2, 3};
    o->renderFlags0 = 1;
    std::strcpy(o->name, "crate");
    EXPECT_TRUE(run("BEVEL"));
    MeshObject* b = focused();
    ASSERT_NE(b, o);
    EXPECT_STREQ(b->name, "crate");
    EXPECT_EQ(b->position.y, 2.0f);
    EXPECT_EQ(b->renderFlags0, 1);
    EXPECT_TRUE(closedByPosition(b));
    // Somewhat less than the plain cube's 2 * 2 * 2 = 8, as the cut edges take volume away. The
    // absolute value leaves the winding out of this check.
    EXPECT_NEAR(std::fabs(rzSignedVolume(b)), 7.16068, 1e-4);

    MeshObject* r = cube();
    r->position = {4, 0, 0};
    EXPECT_TRUE(run("REMESH"));
    EXPECT_EQ(focused()->faceCount, 12);
    EXPECT_EQ(focused()->position.x, 4.0f);

    MeshObject* s = cube();
    EXPECT_TRUE(run("OEF"));
    // Without a number the same object stays in the slot; with 1 it is replaced.
    EXPECT_EQ(focused(), s);
    EXPECT_TRUE(run("OEF 1"));
    EXPECT_NE(focused(), s);

    // MERGEVERTICES on a small closed sphere ends; a flat open square has no interior face.
    MeshObject* sphere = new MeshObject;
    meshBuildSphereClosed(sphere, 0.1f, 6);
    put(sphere);
    // Saved beforehand, because MERGEVERTICES changes this mesh in place and the old count is gone
    // afterwards.
    const int32_t faces = sphere->faceCount;
    EXPECT_TRUE(run("MERGEVERTICES"));
    EXPECT_EQ(focused(), sphere);
    EXPECT_LT(sphere->faceCount, faces);
    // All four corners lie on the open outline, so both faces must survive.
    MeshObject* square = put(rzMeshOf({{0, 0, 0, 0, 0}, {0.1f, 0, 0, 1, 0}, {0.1f, 0, 0.1f, 1, 1}, {0, 0, 0.1f, 0, 1}},
                                      {0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(run("MERGEVERTICES"));
    EXPECT_EQ(square->faceCount, 2);
}
