/*
 * Checks the MeshBuilder, which gathers vertices and faces from several meshes into arrays of
 * fixed capacity and can turn them into a new mesh. The append variants differ in which position
 * they take, which fields they carry and whether they duplicate vertices, so each is checked
 * through the builder's arrays. Neighbours are computed only after the faces are in, and the flood
 * test computes them before it spreads a tag.
 */
#include "mesh/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh_fixtures.h"

namespace {

// Ties the builder's arrays to a scope, so they are released even when a failed ASSERT leaves the
// test early.
struct Builder {
    MeshBuilder b;
    Builder(int32_t nv, int32_t nf) { meshBuilderInit(&b, nv, nf); }
    ~Builder() { meshBuilderRelease(&b); }
};

std::vector<int32_t> indices(const MeshBuilder& b, int32_t k)
{
    return {b.faces[k].v0, b.faces[k].v1, b.faces[k].v2};
}

// A strip of n vertices along x with faces (i, i+1, i+2).
MeshPtr strip(int32_t n)
{
    // y alternates between 0 and 1 so that no face is degenerate. n vertices give n - 2 faces, so
    // strip(5) has 3, and fewer than three vertices give none.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int32_t i = 0; i < n; ++i)
        p.push_back({float(i), float(i % 2), 0});
    for (int32_t i = 0; i + 2 < n; ++i)
        idx.insert(idx.end(), {i, i + 1, i + 2});
    return makeMesh(p, idx);
}

TEST(MeshBuilder, AppendsCutOffAtCapacityAndRebaseIndices)
{
    Builder b(8, 100);
    MeshPtr five = strip(5), ten = strip(10);
    meshBuilderAppendLocal(&b.b, five.get());
    EXPECT_EQ(b.b.faceCount, 3);
    meshBuilderAppendLocal(&b.b, ten.get());
    EXPECT_EQ(b.b.vertexCount, 8);
    // Only the face (0, 1, 2) of the second mesh fits: its vertices became 5, 6, 7.
    ASSERT_EQ(b.b.faceCount, 4);
    EXPECT_EQ(indices(b.b, 3), (std::vector<int32_t>{5, 6, 7}));
    // Vertex 7 is the third vertex of the second mesh, whose x is 2; the first mesh filled slots 0
    // to 4.
    EXPECT_FLOAT_EQ(b.b.vertices[7].position.x, 2.0f);

    Builder full(100, 2); // face capacity cuts the rest
    meshBuilderAppendLocal(&full.b, ten.get());
    EXPECT_EQ(full.b.faceCount, 2);
    // Running out of face slots does not hold back vertices: all 10 are stored though only 2 of
    // the 8 faces fit.
    EXPECT_EQ(full.b.vertexCount, 10);
}

TEST(MeshBuilder, FieldsCopiedByEachAppend)
{
    MeshPtr m = strip(3);
    for (int32_t i = 0; i < 3; ++i) {
        m->vertices[i].group = 7;
        m->vertices[i].worldPosition = {10, 20, 30};
        m->vertices[i].aux = 5;
    }
    m->faces[0].tag = 9;
    m->faces[0].faceByte2 = 3;
    Builder b(10, 10);
    meshBuilderAppendWorld(&b.b, m.get());
    EXPECT_EQ(b.b.vertices[0].group, 7);
    EXPECT_FLOAT_EQ(b.b.vertices[0].position.y, 20.0f);
    Mat4 t{};
    // m[15] is 2 as well, yet the expected x is 2 * 2 + 1 = 5 and not 2.5, so the transformed
    // append does not divide by w.
    t.m[0] = t.m[5] = t.m[10] = t.m[15] = 2.0f;
    t.m[12] = 1.0f;
    meshBuilderAppendTransformed(&b.b, m.get(), t);
    EXPECT_EQ(b.b.vertices[3 + 2].group, 0);                // not carried by the transformed append
    EXPECT_FLOAT_EQ(b.b.vertices[3 + 2].position.x, 5.0f); // 2 * 2 + 1
    // This was 10 before the call: the transformed append leaves its result, 2 * 2 + 1, in the
    // source mesh's worldPosition.
    EXPECT_FLOAT_EQ(m->vertices[2].worldPosition.x, 5.0f); // the source keeps its world fields
    EXPECT_EQ(b.b.faces[1].tag, 9);
    EXPECT_EQ(b.b.faces[1].faceByte2, 3);
    EXPECT_EQ(b.b.vertices[4].aux, 5);
}

TEST(MeshBuilder, ToMeshCopiesAndEmptyGivesNoFaces)
{
    Builder empty(4, 4);
    MeshPtr none(meshBuilderToMesh(&empty.b));
    EXPECT_EQ(none->faceCount, 0);
    EXPECT_EQ(none->faces, nullptr);

    Builder b(30, 30);
    MeshPtr cube = makeCube24();
    meshBuilderAppendLocal(&b.b, cube.get());
    MeshPtr copy(meshBuilderToMesh(&b.b));
    ASSERT_EQ(copy->faceCount, 12);
    EXPECT_EQ(copy->vertexCount, 24);
    EXPECT_EQ(copy->name[0], '\0');
    // The corner pointers must lead into the copy's own vertex array, since the builder's arrays
    // are released separately.
    EXPECT_EQ(copy->faces[0].p1, &copy->vertices[copy->faces[0].v1]);
}

TEST(MeshBuilder, NeighboursOfTwoTriangles)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3});
    Builder b(10, 10);
    meshBuilderAppendLocal(&b.b, m.get());
    meshBuilderComputeNeighbours(&b.b);
    auto entries = [&](int32_t k) {
        return std::vector<int32_t>{faceNeighbour(b.b.faces[k], 0), faceNeighbour(b.b.faces[k], 1),
                                    faceNeighbour(b.b.faces[k], 2)};
    };
    // Slot k stands for the edge from corner k to the next one. The shared edge 1-2 is slot 1 of
    // face (0, 1, 2) and slot 0 of face (2, 1, 3); -1 marks an open edge.
    EXPECT_EQ(entries(0), (std::vector<int32_t>{-1, 1, -1}));
    EXPECT_EQ(entries(1), (std::vector<int32_t>{0, -1, -1}));
    // Across an edge at any position of the other face.
    EXPECT_EQ(meshBuilderNeighbourEdge1(&b.b, 0), 1);
    EXPECT_EQ(meshBuilderNeighbourEdge0(&b.b, 1), 0);
    EXPECT_EQ(meshBuilderNeighbourEdge0(&b.b, 0), -1);
    // Only two faces exist, so an index past the count also yields -1.
    EXPECT_EQ(meshBuilderNeighbourEdge0(&b.b, 7), -1);
}

TEST(MeshBuilder, FloodEntersAtTwoDegreesNotThree)
{
    for (float degrees : {2.0f, 3.0f}) {
        MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3});
        Builder b(10, 10);
        meshBuilderAppendLocal(&b.b, m.get());
        const float r = degrees * 3.14159265f / 180.0f;
        // Both triangles lie flat in z = 0; the stored normals alone are tilted apart, so they
        // decide whether the flood crosses the edge.
        b.b.faces[0].normal = {0, 0, 1};
        b.b.faces[1].normal = {std::sin(r), 0, std::cos(r)};
        meshBuilderComputeNeighbours(&b.b);
        meshBuilderFloodTag(&b.b, 0, 0, 4);
        EXPECT_EQ(b.b.faces[0].tag, 4);
        EXPECT_EQ(b.b.faces[1].tag, degrees < 2.5f ? 4 : 0) << degrees;
    }
}

TEST(MeshBuilder, FacesApartShiftUvAndByPlanesDuplicateShared)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    m->vertices[0].uv = {0.2f, 0.3f};
    m->vertices[1].uv = {0.7f, 0.3f};
    m->vertices[2].uv = {0.2f, 0.9f};
    Builder b(10, 10);
    meshBuilderAppendFacesApart(&b.b, m.get());
    ASSERT_EQ(b.b.vertexCount, 3);
    // All corners move by the same whole step, here -1 in u and v (0.2 becomes -0.8, 0.9 becomes
    // -0.1), which keeps the mapping within the face.
    const float want[3][2] = {{-0.8f, -0.7f}, {-0.3f, -0.7f}, {-0.8f, -0.1f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.b.vertices[i].uv.x, want[i][0], 1e-6f);
        EXPECT_NEAR(b.b.vertices[i].uv.y, want[i][1], 1e-6f);
    }

    MeshPtr cube = makeCube24();
    Builder planes(100, 100);
    meshBuilderAppendByPlanes(&planes.b, cube.get());
    EXPECT_EQ(planes.b.faceCount, 12);
    EXPECT_EQ(planes.b.vertexCount, 24);
    MeshPtr cube8 = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                             {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7});
    Builder shared(100, 100);
    meshBuilderAppendByPlanes(&shared.b, cube8.get());
    EXPECT_EQ(shared.b.vertexCount, 8); // two planes, four vertices each
    EXPECT_EQ(indices(shared.b, 0), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(indices(shared.b, 2), (std::vector<int32_t>{4, 5, 6}));
    // The first plane takes 4 of the 6 slots, and the second needs 4 more.
    Builder tight(6, 100); // the second plane does not fit whole and is dropped
    meshBuilderAppendByPlanes(&tight.b, cube8.get());
    EXPECT_EQ(tight.b.vertexCount, 4);
    EXPECT_EQ(tight.b.faceCount, 2);
}

} // namespace
