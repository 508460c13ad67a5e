/*
 * Checks the oriented box tree built around the faces of a mesh that carry a given tag, along with
 * the eigenvector routine, the release of a tree and the planar mapping that fits a plate to its
 * own axes. Meshes are made from plain position and index lists, built into a node, and the node's
 * axes, centre and half extents are compared with boxes known by hand. Axis order and sign are
 * left open by most checks, which is why halves are sorted and signs dropped. A build also writes
 * vertex marks on the mesh and advances a pair of counters that the caller owns, so both are
 * checked as side effects.
 */
#include "physics/collision/obb_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <initializer_list>
#include <random>
#include <set>
#include <vector>

#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_object.h"

namespace {

// Owns the arrays of its mesh and whatever physics data the mesh has gathered by the end of the
// test. Indices are read three to a face, and the relink has to come last because it works on the
// finished faces.
struct Mesh {
    MeshObject m;
    Mesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& indices, int32_t tag = 0)
    {
        meshAllocArrays(&m, int32_t(positions.size()), int32_t(indices.size() / 3));
        for (size_t i = 0; i < positions.size(); ++i)
            m.vertices[i].position = positions[i];
        for (int32_t f = 0; f < m.faceCount; ++f) {
            faceSetVertexIndices(m.faces[f], indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]);
            m.faces[f].tag = tag;
        }
        meshRelinkFaceVertices(&m);
    }
    ~Mesh()
    {
        meshFree(&m);
        meshPhysicsBodyRelease(&m);
    }
};

struct NodeDeleter {
    void operator()(ObbTreeNode* n) const { physicsFreeObbTree(n); }
};
using NodePtr = std::unique_ptr<ObbTreeNode, NodeDeleter>;

// Without counters from the caller, a throwaway pair with nonzero start values is used, so the
// build cannot lean on cleared ones.
NodePtr build(Mesh& mesh, int32_t tag, int32_t* counters = nullptr)
{
    int32_t local[2] = {7, 3};
    return NodePtr(physicsBuildObbTree(counters != nullptr ? counters : local, &mesh.m, tag, 0));
}

// Compares all nine dot products with the identity matrix. Handedness is not tested: a mirrored
// set of axes passes too.
void expectOrthonormal(const ObbTreeNode& n, float tol = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(vec3Dot(n.axis[i], n.axis[j]), i == j ? 1.0f : 0.0f, tol) << i << " " << j;
}

// Projects the offset from the centre onto each axis and compares it with that axis's half extent.
// Reading the halves through a pointer relies on x, y and z lying next to each other in that
// order.
void expectInside(const ObbTreeNode& n, const Vec3& p, float tol = 1e-4f)
{
    const Vec3 d = {p.x - n.centre.x, p.y - n.centre.y, p.z - n.centre.z};
    const float* half = &n.halfExtent.x;
    for (int k = 0; k < 3; ++k)
        EXPECT_LE(std::fabs(vec3Dot(d, n.axis[k])), half[k] + tol) << k;
}

// Ascending, so index 0 is the thinnest direction and index 2 the longest, whichever axis the
// build gave them to.
std::vector<float> sortedHalves(const ObbTreeNode& n)
{
    std::vector<float> h = {n.halfExtent.x, n.halfExtent.y, n.halfExtent.z};
    std::sort(h.begin(), h.end());
    return h;
}

// An axis-aligned 2 x 4 x 6 box centred at (5, -2, 3). Each side is fanned from its centre, so every
// corner weighs the same and the covariance is diagonal.
Mesh offsetBox()
{
    const float h[3] = {1.0f, 2.0f, 3.0f}, o[3] = {5.0f, -2.0f, 3.0f};
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The two directions that span the side: for axis 1 these are 2 and 0.
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            // Each side has five vertices of its own, the centre at base and the corners at base +
            // 1 to base + 4, which makes 30 vertices and 24 faces in all.
            const int32_t base = int32_t(p.size());
            float c[3];
            c[axis] = o[axis] + sign * h[axis];
            c[u] = o[u];
            c[w] = o[w];
            p.push_back({c[0], c[1], c[2]});
            const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                float q[3] = {c[0], c[1], c[2]};
                q[u] += su[k] * h[u];
                q[w] += sw[k] * h[w];
                p.push_back({q[0], q[1], q[2]});
            }
            // The modulo closes the fan: k = 3 joins corner base + 4 back to base + 1.
            for (int k = 0; k < 4; ++k)
                idx.insert(idx.end(), {base, base + 1 + k, base + 1 + (k + 1) % 4});
        }
    // Built directly in the caller's object, so the destructor that frees the arrays runs once.
    return Mesh(p, idx);
}

TEST(ObbTree, AxisAlignedBoxGivesItsOwnBoxAndIdentityAxes)
{
    Mesh box = offsetBox();
    NodePtr n = build(box, 0);
    EXPECT_EQ(n->kind, OBB_KIND_LEAF);
    for (ObbTreeNode* c : n->child)
        EXPECT_EQ(c, nullptr);
    // An eigenvector may point either way, so only the size of the component is fixed.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::fabs((&n->axis[i].x)[i]), 1.0f, 1e-6f);
    EXPECT_NEAR(n->centre.x, 5.0f, 1e-5f);
    EXPECT_NEAR(n->centre.y, -2.0f, 1e-5f);
    EXPECT_NEAR(n->centre.z, 3.0f, 1e-5f);
    EXPECT_NEAR(n->halfExtent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(n->halfExtent.y, 2.0f, 1e-5f);
    EXPECT_NEAR(n->halfExtent.z, 3.0f, 1e-5f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ((&n->negHalfExtent.x)[k], -(&n->halfExtent.x)[k]);
}

// Three points lie in one plane, so the box must have one half extent of zero and still hold all
// three corners.
TEST(ObbTree, SingleTriangleIsFlatAlongItsNormal)
{
    Mesh tri({{0, 0, 0}, {2, 1, 0}, {0, 3, 1}}, {0, 1, 2});
    NodePtr n = build(tri, 0);
    expectOrthonormal(*n);
    EXPECT_NEAR(sortedHalves(*n)[0], 0.0f, 1e-5f);
    for (int i = 0; i < 3; ++i)
        expectInside(*n, tri.m.vertices[i].position);
}

TEST(ObbTree, TurnedRectanglePlateGetsItsTightBox)
{
    // A 4 x 2 plate fanned from its centre, turned 45 degrees about y: equal variances along x and z
    // with a covariance between them.
    const float c = std::sqrt(0.5f);
    // The corner (2, 1) goes to about x 0.71, z 2.12 and (2, -1) to x 2.12, z 0.71. A box along
    // the coordinate axes would thus have halves of 2.12 both ways instead of the plate's own 2
    // and 1.
    auto turn = [c](float x, float z) { return Vec3{c * x - c * z, 0.0f, c * x + c * z}; };
    Mesh plate({turn(0, 0), turn(-2, -1), turn(2, -1), turn(2, 1), turn(-2, 1)}, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1});
    NodePtr n = build(plate, 0);
    expectOrthonormal(*n);
    const std::vector<float> h = sortedHalves(*n);
    EXPECT_NEAR(h[0], 0.0f, 1e-5f);
    EXPECT_NEAR(h[1], 1.0f, 1e-4f);
    EXPECT_NEAR(h[2], 2.0f, 1e-4f);
}

TEST(ObbTree, FacesOfOtherTagsAreIgnoredAndMarksFollowTheTaggedCorners)
{
    // Faces 0-1 tagged 4 span a unit square; face 2 (tag 0) reaches far away through vertex 4.
    Mesh mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {50, 50, 50}}, {0, 1, 2, 0, 2, 3, 1, 4, 2});
    mesh.m.faces[0].tag = 4;
    mesh.m.faces[1].tag = 4;
    // A stale value on a vertex outside the tagged faces: the build has to clear it to 0, not
    // merely set the marks it needs.
    mesh.m.vertices[4].mark = 9;
    int32_t counters[2] = {11, 5};
    NodePtr n = build(mesh, 4, counters);
    EXPECT_EQ(counters[0], 11);
    EXPECT_EQ(counters[1], 6); // not reset for a nonzero tag
    EXPECT_EQ(n->leafCount, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.m.vertices[i].mark, 1);
    EXPECT_EQ(mesh.m.vertices[4].mark, 0);
    // No direction across a unit square gives a half above half its diagonal, 0.707. With vertex 4
    // taken in, the longest half would be over 40.
    EXPECT_LT(sortedHalves(*n)[2], 1.0f);

    NodePtr whole = build(mesh, 0, counters);
    // A build for tag 0 restarts this counter, so it reads 1 and not 7 after the earlier 6.
    EXPECT_EQ(counters[1], 1);
    EXPECT_EQ(whole->leafCount, 1);
    EXPECT_EQ(mesh.m.vertices[3].mark, 0); // only face 2 has tag 0
    EXPECT_EQ(mesh.m.vertices[4].mark, 1);
}

// With no corners to average, the build must not divide by their number: it yields zero centre and
// halves with identity axes. The box itself is centred at (5, -2, 3), so a zero centre cannot come
// from its geometry.
TEST(ObbTree, NoTaggedFaceGivesAnEmptyBoxAtTheOrigin)
{
    Mesh box = offsetBox();
    NodePtr n = build(box, 3);
    EXPECT_EQ(n->centre.x, 0.0f);
    EXPECT_EQ(n->centre.y, 0.0f);
    EXPECT_EQ(n->centre.z, 0.0f);
    EXPECT_EQ(sortedHalves(*n), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(n->axis[0].x, 1.0f);
    EXPECT_EQ(n->axis[1].y, 1.0f);
    EXPECT_EQ(n->axis[2].z, 1.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box.m.vertices[i].mark, 0);
}

// The fixed seed makes each run repeat the same 40 clouds, from 5 vertices and 10 faces up to 122
// vertices and 244 faces.
TEST(ObbTree, RandomCloudsGiveOrthonormalAxesHoldingEveryTaggedCorner)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    for (int round = 0; round < 40; ++round) {
        const int nv = 5 + round * 3;
        std::vector<Vec3> p;
        // Stretched and sheared clouds, so the axes are not the coordinate axes.
        const float sx = 0.2f + float(round % 5), sy = 1.0f + float(round % 3);
        for (int i = 0; i < nv; ++i) {
            const float x = coord(rng) * sx, y = coord(rng) * sy, z = coord(rng);
            p.push_back({x + 0.5f * y, y - 0.3f * z, z + 0.7f * x});
        }
        std::vector<int32_t> idx;
        // Corners are drawn independently, so a face may name one vertex twice and have no area;
        // the build has to cope with that.
        for (int f = 0; f < nv * 2; ++f)
            for (int k = 0; k < 3; ++k)
                idx.push_back(int32_t(rng() % uint32_t(nv)));
        Mesh mesh(p, idx);
        // Every third face is tagged, and just the corners of those have to lie inside the box.
        for (int32_t f = 0; f < mesh.m.faceCount; ++f)
            mesh.m.faces[f].tag = (f % 3 == 0) ? 2 : 0;
        NodePtr n = build(mesh, 2);
        expectOrthonormal(*n);
        for (int32_t f = 0; f < mesh.m.faceCount; ++f)
            if (mesh.m.faces[f].tag == 2)
                for (int32_t v : {mesh.m.faces[f].v0, mesh.m.faces[f].v1, mesh.m.faces[f].v2})
                    expectInside(*n, mesh.m.vertices[v].position, 1e-3f);
    }
}

// The matrix sits in the upper left of a 4 x 4, hence the stride of 4. It is symmetric, as a
// covariance is.
TEST(ObbTree, JacobiLeavesItsInputAndDiagonalisesIt)
{
    Mat4 a;
    mat4Identity(a);
    const float c[3][3] = {{4, 1, 0.5f}, {1, 3, 0.25f}, {0.5f, 0.25f, 2}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            a.m[4 * r + k] = c[r][k];
    const Mat4 before = a;
    Mat4 v;
    EXPECT_EQ(physicsJacobiEigenvectors(&v, a), &v);
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0);
    // V C V^T is diagonal.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == j)
                continue;
            float s = 0.0f;
            // Entry (i, j) is row i of V times C times row j, so the eigenvectors are expected in
            // the rows of the result, not in its columns.
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    s += v.m[4 * i + r] * c[r][k] * v.m[4 * j + k];
            EXPECT_NEAR(s, 0.0f, 1e-4f);
        }
}

TEST(ObbTree, BodyReleaseFreesTheTreeThroughTheHook)
{
    physicsRegisterMeshHooks();
    Mesh box = offsetBox();
    int32_t counters[2] = {0, 0};
    ObbTreeNode* root = physicsBuildObbTree(counters, &box.m, 0, 0);
    // An inner node with two leaves, as collision code may see one.
    root->kind = OBB_KIND_INNER;
    // Slot 0 stays null, so the release must pass over an empty child and still reach both leaves.
    root->child[1] = physicsBuildObbTree(counters, &box.m, 0, 0);
    root->child[2] = physicsBuildObbTree(counters, &box.m, 0, 0);
    // From here the mesh's body owns the tree, so root is kept as a plain pointer and not in a
    // NodePtr, which would free it again.
    box.m.physics.obbTree = root;
    physicsBodyRelease(&box.m.physics); // the sanitizer build reports a leak otherwise
    // The Mesh destructor releases the body once more, and the cleared pointer keeps it from
    // meeting the freed tree.
    EXPECT_EQ(box.m.physics.obbTree, nullptr);
}

} // namespace

namespace {

TEST(ObbTree, PlanarBoundsOrthoMapsAlongThePlatesOwnAxes)
{
    physicsRegisterMeshHooks();
    // An upright 4 x 2 plate (long side level) fanned from its centre, turned 30 degrees about y.
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    auto turn = [c, s](float x, float y) { return Vec3{c * x, y, s * x}; };
    Mesh plate({turn(0, 0), turn(-2, -1), turn(2, -1), turn(2, 1), turn(-2, 1)}, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1});
    meshMappingPlanarBoundsOrtho(&plate.m);
    // The plate fills the unit square: the centre at its middle, each corner at a corner of its own.
    EXPECT_NEAR(plate.m.vertices[0].uv.x, 0.5f, 1e-4f);
    EXPECT_NEAR(plate.m.vertices[0].uv.y, 0.5f, 1e-4f);
    // Each corner being at some corner of the square is not enough, since two could share one;
    // four distinct entries rule that out.
    std::set<std::pair<int, int>> corners;
    for (int i = 1; i < 5; ++i) {
        const Vec2 uv = plate.m.vertices[i].uv;
        EXPECT_NEAR(std::fabs(uv.x - 0.5f), 0.5f, 1e-4f) << i;
        EXPECT_NEAR(std::fabs(uv.y - 0.5f), 0.5f, 1e-4f) << i;
        corners.insert({int(std::lround(uv.x)), int(std::lround(uv.y))});
    }
    EXPECT_EQ(corners.size(), 4u);
    EXPECT_EQ(plate.m.faces[0].tag, 0);
    // A tree build leaves mark 1 on the corners it takes in, and vertex 0 belongs to all four
    // faces, so 0 shows that the mapping leaves no marks behind.
    EXPECT_EQ(plate.m.vertices[0].mark, 0);
}

} // namespace
