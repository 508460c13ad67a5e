// REDUCE, LOD and the LINEAR welds through genRunLine.

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"

#include "mesh/primitives/primitives.h"

namespace {

// Positions are compared byte for byte, so even a rounding difference makes two meshes unequal.
// The counts are checked first because both loops index the two objects with a's counts. Texture
// coordinates, normals and marks play no part.
bool sameMesh(const MeshObject* a, const MeshObject* b)
{
    if (a->vertexCount != b->vertexCount || a->faceCount != b->faceCount)
        return false;
    for (int32_t i = 0; i < a->vertexCount; ++i)
        if (std::memcmp(&a->vertices[i].position, &b->vertices[i].position, sizeof(Vec3)) != 0)
            return false;
    for (int32_t f = 0; f < a->faceCount; ++f)
        if (a->faces[f].v0 != b->faces[f].v0 || a->faces[f].v1 != b->faces[f].v1 || a->faces[f].v2 != b->faces[f].v2)
            return false;
    return true;
}

// Two triangles on a shared edge whose texture coordinates differ by gap on the edge's vertices.
MeshObject* seam(float gap)
{
    // Corners 1 and 3 share a position, as do 2 and 4, and each pair differs only in u, by gap.
    // Welding both pairs leaves 6 - 2 = 4 vertices; refusing them leaves 6.
    return rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}, {1, 0, 0, 1 + gap, 0}, {0, 0, 1, gap, 1},
                     {1, 0, 1, 1, 1}},
                    {0, 1, 2, 3, 5, 4});
}

} // namespace

class RzReduceCommands : public RzTest {
protected:
    MeshObject* put(MeshObject* o)
    {
        scene->worldObjects[scene->worldCount] = o;
        // The post-increment gives the focus the new object's own index and then grows the count,
        // so a following line acts on this object.
        scene->selectedObject = scene->worldCount++;
        return o;
    }
    MeshObject* sphere()
    {
        MeshObject* o = new MeshObject;
        meshBuildUvSphere(o, 1.0f, 16);
        o->position = {1, 2, 3};
        return put(o);
    }
    // Reads the table afresh on each call, because a command may put a new object in the slot and
    // leave an earlier pointer stale.
    MeshObject* focused() { return genAddressedArray(scene.get())[scene->selectedObject]; }
};

TEST_F(RzReduceCommands, ReduceWordsInEitherOrder)
{
    sphere();
    sphere();
    const int32_t faces = focused()->faceCount;
    scene->selectedObject = 0;
    EXPECT_TRUE(run("REDUCE MORE EDGES"));
    scene->selectedObject = 1;
    EXPECT_TRUE(run("REDUCE EDGES MORE"));
    EXPECT_TRUE(sameMesh(scene->worldObjects[0], scene->worldObjects[1]));
    EXPECT_LE(scene->worldObjects[0]->faceCount, faces / 2 + 4);
    EXPECT_EQ(scene->worldObjects[0]->position.z, 3.0f);
    for (const char* line : {"REDUCE", "REDUCE MORE", "REDUCE AGGRESSIVE", "REDUCE EDGES"}) {
        SCOPED_TRACE(line);
        MeshObject* o = sphere();
        // Set so that the check for cleared marks on the result has something to catch.
        o->faces[0].mark = 1;
        EXPECT_TRUE(run(line));
        // The reduced mesh arrives as a different object in the same slot. From here o serves only
        // as a pointer value to compare and is not dereferenced.
        EXPECT_NE(focused(), o);
        EXPECT_LT(focused()->faceCount, faces);
        for (int32_t f = 0; f < focused()->faceCount; ++f) EXPECT_EQ(focused()->faces[f].mark, 0);
    }
    // No face: the object stays.
    MeshObject* empty = put(new MeshObject);
    EXPECT_TRUE(run("REDUCE"));
    EXPECT_EQ(focused(), empty);
}

TEST_F(RzReduceCommands, LevelsOfDetail)
{
    MeshObject* o = sphere();
    EXPECT_TRUE(run("LOD HALF"));
    ASSERT_NE(o->lodMesh, nullptr);
    EXPECT_LT(o->lodMesh->faceCount, o->faceCount);
    EXPECT_TRUE(run("LOD QUARTER"));
    // Kept as a number because the next LOD line changes what o->lodMesh refers to.
    const int32_t quarter = o->lodMesh->faceCount;
    EXPECT_TRUE(run("LOD SIXTH"));
    EXPECT_LT(o->lodMesh->faceCount, quarter);
    EXPECT_TRUE(run("LOD DELETE"));
    EXPECT_EQ(o->lodMesh, nullptr);
    // A clone keeps what it is; selection mode lets the line go on.
    o->cloneSource = 0;
    EXPECT_TRUE(run("LOD HALF"));
    EXPECT_EQ(o->lodMesh, nullptr);
    o->cloneSource = -1;
    selectionMode = 1;
    EXPECT_FALSE(run("LOD HALF"));
    selectionMode = 0;
    EXPECT_EQ(o->lodMesh, nullptr);
    // DELETEALL drops every added object's mesh and goes on.
    MeshObject* a = addAdded();
    a->lodMesh = meshClone(a);
    EXPECT_FALSE(run("LOD DELETEALL"));
    EXPECT_EQ(a->lodMesh, nullptr);
    a->lodMesh = meshClone(a);
    selectionMode = 1;
    EXPECT_FALSE(run("LOD DELETEALL"));  // selection on world objects: nothing
    EXPECT_NE(a->lodMesh, nullptr);
    addedSelectionMode = 1;
    // With added objects addressed, mark 0 now means the added object a, no longer the first world
    // object.
    selectionMarks[0] = 1;
    EXPECT_FALSE(run("LOD DELETEALL"));
    EXPECT_EQ(a->lodMesh, nullptr);
}

TEST_F(RzReduceCommands, LinearWeldsByTextureTolerance)
{
    // Each row gives a gap and the vertex count it must leave. The rows bracket the tolerances:
    // LINEARAPPROX accepts 0.0005 but refuses 0.002, LINEAR accepts 0.00005 but refuses 0.0005,
    // and LINEARMESH welds even across 0.5.
    struct Row {
        const char* line;
        float gap;
        int32_t vertices;
    } rows[] = {{"LINEARMESH", 0.5f, 4},     {"LINEARAPPROX", 0.0005f, 4}, {"LINEARAPPROX", 0.002f, 6},
                {"LINEAR", 0.00005f, 4},     {"LINEAR", 0.0005f, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        MeshObject* o = put(seam(row.gap));
        o->faces[0].mark = o->faces[1].mark = 1;  // marked faces weld (every face here)
        EXPECT_TRUE(run(row.line));
        EXPECT_EQ(focused()->vertexCount, row.vertices);
        EXPECT_EQ(focused()->faces[0].mark, 0);
    }
    // Selection mode welds every selected object.
    put(seam(0.5f));
    put(seam(0.5f));
    selectionMode = 1;
    // The two seams just added are the last two entries of the world table, whatever the loop
    // above left before them.
    selectionMarks[scene->worldCount - 1] = selectionMarks[scene->worldCount - 2] = 1;
    EXPECT_TRUE(run("LINEARMESH"));
    EXPECT_EQ(scene->worldObjects[scene->worldCount - 1]->vertexCount, 4);
    EXPECT_EQ(scene->worldObjects[scene->worldCount - 2]->vertexCount, 4);
}
