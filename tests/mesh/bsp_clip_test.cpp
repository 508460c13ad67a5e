/*
 * Runs the BSP clipper on small flat grids, a cube and a two-triangle quad, and checks which faces
 * get cut, which pieces keep the tag bit and which vertices are shared. Each test fills a Trees
 * with plane groups, calls build() once they are all in, and hands the list or the returned root
 * to a clip call. The clipper also writes to its inputs: the tests read marks and bounds back from
 * the source mesh and look at the working lists inside the BSP list.
 */
#include "mesh/bsp/bsp_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh_fixtures.h"

namespace {

// Owns both the polygon groups and the trees built from them, so a root returned by build() must
// not be used after this object is gone.
struct Trees {
    LinkedList<BspPolygonGroup> groups;
    BspList list;
    ~Trees()
    {
        // The triangle lists hang off the group nodes, so they go first; freeing the groups
        // beforehand would lose the only way to reach them.
        for (ListNode<BspPolygonGroup>* g = groups.first; g != nullptr; g = g->next)
            listFreeAllNodes(g->value.triangles);
        listFreeAllNodes(groups);
        bspListFree(&list);
    }
    void group(const Vec3& n, const Vec3& p, const BspTriangle& t)
    {
        ListNode<BspPolygonGroup>* node = listAppend(groups, BspPolygonGroup{{}, n, p, 0});
        triangleListAppend(node->value.triangles, t);
    }
    // The sides of the box [-1, 1]^3 as one tree (one triangle of each side is enough for the planes).
    void box()
    {
        // For axis 0 and s = 1 this gives n = (1, 0, 0) and the triangle (1, 0, 0), (1, 1, 0), (1,
        // 0, 1). n serves as both normal and plane point because each side lies at distance 1 from
        // the origin.
        for (int axis = 0; axis < 3; ++axis)
            for (float s : {1.0f, -1.0f}) {
                Vec3 n{0, 0, 0}, u{0, 0, 0}, v{0, 0, 0};
                (&n.x)[axis] = s;
                (&u.x)[(axis + 1) % 3] = 1;
                (&v.x)[(axis + 2) % 3] = 1;
                group(n, n, {{n, {n.x + u.x, n.y + u.y, n.z + u.z}, {n.x + v.x, n.y + v.y, n.z + v.z}}});
            }
    }
    BspNode* build()
    {
        // The root is taken from the last tree in the list, the one just added.
        bspListAddTree(&list, groups);
        return list.trees.last->value;
    }
};

// cells x cells quads over [-2, 2]^2 in y = 0 (shifted by `shift`), facing +y.
MeshPtr grid(int32_t cells, float shift)
{
    // The shift keeps grid lines off the box walls. With 4 cells the lines fall at -1.97, -0.97,
    // 0.03, 1.03 and 2.03, so cells straddle x = 1; unshifted, a line would lie exactly on it and
    // no face would cross.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int32_t i = 0; i <= cells; ++i)
        for (int32_t j = 0; j <= cells; ++j)
            p.push_back({shift - 2 + 4.0f * float(i) / float(cells), 0, shift - 2 + 4.0f * float(j) / float(cells)});
    auto at = [&](int32_t i, int32_t j) { return i * (cells + 1) + j; };
    for (int32_t i = 0; i < cells; ++i)
        for (int32_t j = 0; j < cells; ++j)
            idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return makeMesh(p, idx);
}

float faceArea(const MeshObject* m, int32_t k)
{
    const Vec3 a = m->vertices[m->faces[k].v0].position, b = m->vertices[m->faces[k].v1].position,
               c = m->vertices[m->faces[k].v2].position;
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vec3 x{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return 0.5f * std::sqrt(vec3Dot(x, x));
}

TEST(BspClip, GridAgainstBoxGivesFacesWhollyInsideOrOutside)
{
    Trees t;
    t.box();
    t.build();
    MeshPtr g = grid(32, 0.03f);
    MeshPtr out(bspClipMesh(&t.list, g.get(), 1, {0, 5, 0}));
    ASSERT_NE(out, nullptr);
    double area = 0;
    int inside = 0, outside = 0;
    for (int32_t k = 0; k < out->faceCount; ++k) {
        const MeshFace& f = out->faces[k];
        // The two ranges overlap by 1e-4 on either side of the wall, so a cut vertex on the wall
        // fits both. An uncut face with corners at 0.905 and 1.03 fits neither.
        bool allIn = true, allOut = true;
        for (int32_t v : {f.v0, f.v1, f.v2}) {
            const Vec3 p = out->vertices[v].position;
            const float r = std::fmax(std::fabs(p.x), std::fabs(p.z));
            allIn = allIn && r <= 1 + 1e-4f;
            allOut = allOut && r >= 1 - 1e-4f;
        }
        ASSERT_TRUE(allIn || allOut) << k;
        // Faces with every corner on the box's side walls are told apart by their centroid.
        const Vec3 a = out->vertices[f.v0].position, b = out->vertices[f.v1].position, c = out->vertices[f.v2].position;
        // Comparing the sum of three corners with 3 is the centroid against 1, without the
        // division.
        const bool in = std::fmax(std::fabs(a.x + b.x + c.x), std::fabs(a.z + b.z + c.z)) < 3.0f;
        EXPECT_EQ(f.tag & 1, in ? 1 : 0) << k;
        ++(in ? inside : outside);
        area += faceArea(out.get(), k);
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    // The pieces must still cover the 4 x 4 grid: a lost piece lowers the sum and a duplicated one
    // raises it.
    EXPECT_NEAR(area, 16.0, 16.0 * 1e-5);
    // The clip has to leave its working lists empty, since the same list may serve another clip,
    // as in the next test.
    EXPECT_TRUE(t.list.vertexPool.count == 0 && t.list.keptPolygons.count == 0 && t.list.insidePolygons.count == 0 &&
                t.list.planes.count == 0 && t.list.candidatePolygons.count == 0 && t.list.finalPolygons.count == 0);
    EXPECT_FLOAT_EQ(g->worldBounds[0], -1.97f);
}

TEST(BspClip, MeshWhollyInsideComesBackWithTheBitTags)
{
    Trees t;
    t.box();
    t.build();
    for (int32_t bit : {1, 2}) {
        MeshPtr cube = makeCube24(0.5f);
        for (int32_t k = 0; k < cube->faceCount; ++k)
            cube->faces[k].tag = 4;
        MeshPtr out(bspClipMesh(&t.list, cube.get(), bit, {0, 5, 0}));
        ASSERT_EQ(out->faceCount, 12);
        // The incoming tag 4 is replaced outright for bit 1, but kept for bit 2, giving 4 + 2 = 6.
        for (int32_t k = 0; k < out->faceCount; ++k)
            EXPECT_EQ(out->faces[k].tag, bit == 1 ? 1 : 6);
    }
}

TEST(BspClip, SelectionByFacingTagAndDegenerateNormal)
{
    Trees t;
    t.box();
    BspNode* root = t.build();
    struct Case {
        const char* what;
        Vec3 light;
        int32_t renderFlags0;
        bool cut; // the faces crossing the box are cut and the bit stays on the inside pieces
    };
    // The grid faces +y, so a light at y = 5 is in front of it; renderFlags0 = 1 swaps the outcome
    // for either light position.
    const Case cases[] = {
        {"facing the light", {0, 5, 0}, 0, true},
        {"light behind", {0, -5, 0}, 0, false},
        {"light behind, facing reversed", {0, -5, 0}, 1, true},
        {"facing, but reversed", {0, 5, 0}, 1, false},
    };
    for (const Case& c : cases) {
        MeshPtr g = grid(4, 0.03f);
        g->renderFlags0 = c.renderFlags0;
        // bspClipMeshByTree passes over faces that lack the bit, so it is set beforehand.
        for (int32_t k = 0; k < g->faceCount; ++k)
            g->faces[k].tag = 1;
        MeshPtr out(bspClipMeshByTree(&t.list, root, g.get(), 1, c.light));
        EXPECT_EQ(out->faceCount > g->faceCount, c.cut) << c.what;
        int withBit = 0;
        for (int32_t k = 0; k < out->faceCount; ++k)
            withBit += out->faces[k].tag & 1;
        EXPECT_EQ(withBit > 0, c.cut) << c.what;
        // Mark 0 means the face was selected for cutting and 1 that it was passed over;
        // passed-over faces also lose the bit in the result.
        EXPECT_EQ(g->faces[0].mark, c.cut ? 0 : 1) << c.what;
    }
    // A face with a short normal is cut whatever it faces.
    MeshPtr g = grid(4, 0.03f);
    // This normal points away from the light, so facing alone would leave the faces whole; mark -1
    // shows that the short-normal case was taken instead.
    for (int32_t k = 0; k < g->faceCount; ++k)
        g->faces[k].normal = {0, -0.05f, 0};
    MeshPtr out(bspClipMeshByTreeDirectional(&t.list, root, g.get(), 1, {0, 1, 0}));
    EXPECT_EQ(g->faces[0].mark, -1);
    EXPECT_GT(out->faceCount, g->faceCount);
}

TEST(BspClip, NeighboursShareTheirCutVertexAndPlanesCutOnce)
{
    Trees t;
    t.group({1, 0, 0}, {0, 0, 0}, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    t.group({-1, 0, 0}, {0, 0, 0}, {{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}}); // the same plane turned over
    t.group({0, 0, 2}, {0, 0, 5}, {{{-1, 0, 5}, {1, 0, 5}, {0, 1, 5}}});
    BspNode* root = t.build();
    bspTreeCollectPlanes(&t.list, root);
    // The first two groups describe x = 0 with opposite normals and count once; z = 5 is the
    // second plane.
    EXPECT_EQ(t.list.planes.count, 2);
    listFreeAllNodes(t.list.planes);

    // Two triangles sharing the diagonal (-1,0,0)-(1,0,1), both crossing x = 0; x > 0 is outside.
    Trees half;
    half.group({1, 0, 0}, {0, 0, 0}, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    root = half.build();
    MeshPtr quad = makeMesh({{-1, 0, 0}, {-1, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 2, 1, 0, 3, 2});
    MeshPtr out(bspClipMeshByTree(&half.list, root, quad.get(), 1, {0, 5, 0}));
    for (int32_t k = 0; k < quad->faceCount; ++k)
        ASSERT_EQ(quad->faces[k].mark, 1); // tag 0 has no bit: nothing cut
    for (int32_t k = 0; k < quad->faceCount; ++k)
        quad->faces[k].tag = 1;
    out.reset(bspClipMeshByTree(&half.list, root, quad.get(), 1, {0, 5, 0}));
    // Separate cut points on the diagonal for each triangle would make 8 vertices.
    EXPECT_EQ(out->vertexCount, 4 + 3); // top, bottom and one shared diagonal cut point
    // Each triangle splits into a triangle and a quad, and the quad into two triangles: 3 faces
    // each.
    EXPECT_EQ(out->faceCount, 6);
}

} // namespace
