// Face extrusion, plane fitting and the orientation commands, and the raster-based surface bodies
// (BORDER SMOOTH, QUICK UNSEEN, SET TO CALC).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../rz_fixture.h"
#include "../rz_mesh_fixture.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/window/view_camera.h"
#include "reduvizuz/bodies/extrude.h"
#include "reduvizuz/bodies/plane_fit.h"
#include "reduvizuz/surfaces/raster_surface.h"

namespace {

// A closed 2 x 2 x 2 cube of 8 shared corners, wound with positive signed volume; faces 0 and 1 are
// the z = -1 side.
MeshObject* sharedCube(float sx = 1, float sy = 1, float sz = 1)
{
    std::vector<RzCorner> c;
    for (int32_t i = 0; i < 8; ++i)
        c.push_back({(i & 1 ? 1.0f : -1.0f) * sx, (i & 2 ? 1.0f : -1.0f) * sy, (i & 4 ? 1.0f : -1.0f) * sz,
                     float(i & 1), float((i >> 1) & 1)});
    MeshObject* m = rzMeshOf(c, {0, 3, 1, 0, 2, 3, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
    meshCalculateNormals(m, -1);
    return m;
}

// A flat grid of (k + 1) x (k + 1) shared vertices in the xz plane, two faces per cell, uv = (x, z) / k.
MeshObject* flatGrid(int32_t k, float y = 0.0f)
{
    std::vector<RzCorner> c;
    std::vector<int32_t> f;
    for (int32_t j = 0; j <= k; ++j)
        for (int32_t i = 0; i <= k; ++i)
            c.push_back({float(i), y, float(j), float(i) / float(k), float(j) / float(k)});
    for (int32_t j = 0; j < k; ++j)
        for (int32_t i = 0; i < k; ++i) {
            const int32_t a = j * (k + 1) + i, b = a + 1, d = a + k + 1, e = d + 1;
            f.insert(f.end(), {a, d, e, a, e, b});
        }
    MeshObject* m = rzMeshOf(c, f);
    meshCalculateNormals(m, -1);
    return m;
}

int32_t countAux(const MeshObject* m)
{
    int32_t n = 0;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        n += m->vertices[i].aux != 0 ? 1 : 0;
    return n;
}

// ---- EXTRUSION ----

TEST(RzExtrude, NothingOrEverythingSelected)
{
    MeshObject* grid = flatGrid(3);
    std::snprintf(grid->name, MESH_NAME_SIZE, "terrain");
    grid->renderFlags1 = 7;
    MeshObject* r = genExtrudeSelectedFaces(grid);
    EXPECT_EQ(r->vertexCount, grid->vertexCount);
    EXPECT_EQ(r->faceCount, grid->faceCount);
    EXPECT_EQ(countAux(r), 0);
    EXPECT_STREQ(r->name, "terrain");
    EXPECT_EQ(r->renderFlags1, 7);
    meshDelete(r);
    meshDelete(grid);

    // A closed mesh wholly selected: no outline, the cap a full duplicate, the source vertices faceless.
    MeshObject* cube = sharedCube();
    for (int32_t f = 0; f < cube->faceCount; ++f)
        cube->faces[f].mark = 1;
    r = genExtrudeSelectedFaces(cube);
    ASSERT_EQ(r->vertexCount, 16);
    ASSERT_EQ(r->faceCount, 12);
    EXPECT_EQ(countAux(r), 8);
    for (int32_t f = 0; f < r->faceCount; ++f) {
        EXPECT_EQ(r->faces[f].mark, 1);
        EXPECT_GE(std::min({r->faces[f].v0, r->faces[f].v1, r->faces[f].v2}), 8);
    }
    meshDelete(r);
    meshDelete(cube);
}

TEST(RzExtrude, OneTriangleOfAGridPullsAPrism)
{
    MeshObject* grid = flatGrid(3);
    const int32_t n = grid->vertexCount, F = grid->faceCount;
    grid->faces[4].mark = 1;
    grid->faces[4].texture = 12;
    MeshObject* r = genExtrudeSelectedFaces(grid);
    ASSERT_EQ(r->vertexCount, n + 3 + 12);
    ASSERT_EQ(r->faceCount, F + 6);
    EXPECT_EQ(countAux(r), 3 + 6);
    EXPECT_EQ(r->faces[F - 1].mark, 1);  // the cap, last of the source faces
    for (int32_t f = F; f < F + 6; ++f) {
        EXPECT_EQ(r->faces[f].mark, 0);
        EXPECT_EQ(r->faces[f].texture, 12);
    }
    // Pulling the selection up: every wall gets the full height between its lower and upper edge.
    for (int32_t i = 0; i < r->vertexCount; ++i)
        if (r->vertices[i].aux == 1)
            r->vertices[i].position.y += 2.0f;
    for (int32_t f = F; f < F + 6; ++f) {
        const MeshFace& w = r->faces[f];
        float lo = 1e9f, hi = -1e9f;
        for (int32_t v : {w.v0, w.v1, w.v2}) {
            lo = std::min(lo, r->vertices[v].position.y);
            hi = std::max(hi, r->vertices[v].position.y);
        }
        EXPECT_FLOAT_EQ(lo, 0.0f);
        EXPECT_FLOAT_EQ(hi, 2.0f);
    }
    meshDelete(r);
    meshDelete(grid);
}

TEST(RzExtrude, HoleEdgesAndWallTexture)
{
    // A 4 x 4 grid selected but for its middle 2 x 2 cells: 16 outer and 8 hole edges.
    MeshObject* grid = flatGrid(4);
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i) {
            const bool middle = (i == 1 || i == 2) && (j == 1 || j == 2);
            grid->faces[2 * (j * 4 + i)].mark = grid->faces[2 * (j * 4 + i) + 1].mark = middle ? 0 : 1;
        }
    MeshObject* r = genExtrudeSelectedFaces(grid);
    EXPECT_EQ(r->faceCount, grid->faceCount + 2 * 24);
    meshDelete(r);
    meshDelete(grid);

    // The edge (0, 0)-(1, 0) in texture space gets upper corners (1, 1) and (0, 1).
    MeshObject* t = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0.5f, 0.5f}}, {0, 1, 2}, {1});
    r = genExtrudeSelectedFaces(t);
    ASSERT_EQ(r->faceCount, 7);
    const MeshFace& f0 = r->faces[1];
    const MeshFace& f1 = r->faces[2];
    const Vec2 up0 = r->vertices[f0.v2].uv, up1 = r->vertices[f1.v2].uv;
    EXPECT_FLOAT_EQ(up0.x, 1.0f);
    EXPECT_FLOAT_EQ(up0.y, 1.0f);
    EXPECT_FLOAT_EQ(up1.x, 0.0f);
    EXPECT_FLOAT_EQ(up1.y, 1.0f);
    meshDelete(r);
    meshDelete(t);
}

TEST(RzExtrude, CubeSidePulledOutGrowsByAreaTimesHeight)
{
    MeshObject* cube = sharedCube();
    cube->faces[0].mark = cube->faces[1].mark = 1;  // the z = -1 side, area 4
    MeshObject* r = genExtrudeSelectedFaces(cube);
    const float h = 0.75f;
    for (int32_t i = 0; i < r->vertexCount; ++i)
        if (r->vertices[i].aux == 1)
            r->vertices[i].position.z -= h;
    EXPECT_NEAR(rzSignedVolume(r), 8.0 + 4.0 * h, 1e-4);
    meshDelete(r);
    meshDelete(cube);
}

// ---- plane fitting and orientation ----

class RzPlanes : public RzTest {};

TEST_F(RzPlanes, FitOnAFlatQuadAndTheAuxSelection)
{
    MeshObject* quad = rzMeshOf({{-1, -1, 0, 0, 0}, {1, -1, 0, 0, 0}, {1, 1, 0, 0, 0}, {-1, 1, 0, 0, 0}}, {0, 1, 2, 0, 2, 3});
    GenPlaneFit fit{};
    ASSERT_TRUE(genFitPlane(quad, fit));
    EXPECT_NEAR(fit.a, 0.0f, 1e-6);
    EXPECT_NEAR(fit.b, 0.0f, 1e-6);
    EXPECT_NEAR(fit.c, 0.0f, 1e-6);
    // R is the inverse of the frame whose second row is n = (0, 0, -1): R maps (0, 1, 0) to n.
    EXPECT_NEAR(fit.rotation.m[4], 0.0f, 1e-6);
    EXPECT_NEAR(fit.rotation.m[6], -1.0f, 1e-6);
    ASSERT_TRUE(genOrientToPlane(quad));
    EXPECT_EQ(quad->changed, 1);
    meshDelete(quad);

    // Selected vertices on z = 0 win over a selected face that leaves the plane.
    MeshObject* m = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {3, 3, 5, 0, 0}},
                             {0, 1, 2, 1, 3, 4}, {0, 1});
    for (int32_t i = 0; i < 4; ++i)
        m->vertices[i].aux = 1;
    ASSERT_TRUE(genFitPlane(m, fit));
    EXPECT_NEAR(fit.c, 0.0f, 1e-6);
    EXPECT_NEAR(fit.a, 0.0f, 1e-6);
    for (int32_t i = 0; i < 4; ++i)
        m->vertices[i].aux = 0;
    ASSERT_TRUE(genFitPlane(m, fit));  // now the face (1, 3, 4)
    EXPECT_GT(std::fabs(fit.a) + std::fabs(fit.b), 1.0f);
    meshDelete(m);
}

TEST_F(RzPlanes, NoisyPointsMatchADoubleLeastSquares)
{
    std::vector<RzCorner> c;
    std::vector<int32_t> f;
    uint32_t state = 12345;
    auto noise = [&] {
        state = state * 1103515245u + 12345u;
        return (float((state >> 8) & 0xffff) / 65535.0f - 0.5f) * 0.02f;
    };
    for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 8; ++i) {
            const float x = float(i) / 3.5f - 1.0f, y = float(j) / 3.5f - 1.0f;
            c.push_back({x, y, 0.3f * x - 0.2f * y + 0.5f + noise(), 0, 0});
        }
    for (int32_t i = 0; i + 2 < 64; i += 3)
        f.insert(f.end(), {i, i + 1, i + 2});
    MeshObject* m = rzMeshOf(c, f);
    // Normal equations in double precision.
    double AtA[3][3] = {}, Atz[3] = {};
    for (const RzCorner& p : c) {
        const double row[3] = {p.x, p.y, 1.0};
        for (int r = 0; r < 3; ++r) {
            Atz[r] += row[r] * p.z;
            for (int k = 0; k < 3; ++k)
                AtA[r][k] += row[r] * row[k];
        }
    }
    for (int col = 0; col < 3; ++col)  // Gauss-Jordan on the 3 x 3 system
        for (int r = 0; r < 3; ++r) {
            if (r == col)
                continue;
            const double k = AtA[r][col] / AtA[col][col];
            for (int j = 0; j < 3; ++j)
                AtA[r][j] -= k * AtA[col][j];
            Atz[r] -= k * Atz[col];
        }
    GenPlaneFit fit{};
    ASSERT_TRUE(genFitPlane(m, fit));
    EXPECT_NEAR(fit.a, Atz[0] / AtA[0][0], 1e-5);
    EXPECT_NEAR(fit.b, Atz[1] / AtA[1][1], 1e-5);
    EXPECT_NEAR(fit.c, Atz[2] / AtA[2][2], 1e-5);
    meshDelete(m);
}

TEST_F(RzPlanes, ApproxPlaneAndTheSingularCases)
{
    // Points on z = 0.25 x + 0.5 y + 1.
    std::vector<RzCorner> c;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-2.0f, 2.0f})
            c.push_back({x + 3.0f, y, 0.25f * (x + 3.0f) + 0.5f * y + 1.0f, 0, 0});
    MeshObject* o = addWorld("slab");
    meshTakeGeometry(o, rzMeshOf(c, {0, 1, 2, 1, 3, 2}));
    o->position = {10, 20, 30};
    const float r = meshGetRadius(o);
    const int32_t index = genAddApproxPlane(scene.get(), o);
    ASSERT_EQ(index, 1);
    EXPECT_EQ(scene->worldCount, 2);
    const MeshObject* g = scene->worldObjects[1];
    EXPECT_STREQ(g->name, "PLANE");
    EXPECT_EQ(g->renderFlags0, 2);
    EXPECT_EQ(g->renderFlags1, 0);
    EXPECT_NEAR(meshGetRadius(g), r * std::sqrt(2.0f), 1e-4);
    const float xc = 3.0f, zc = (0.25f * 2.0f + 1.0f - 1.0f + 0.25f * 4.0f + 1.0f + 1.0f) / 2.0f;
    EXPECT_NEAR(g->position.x, xc + 10.0f, 1e-5);
    EXPECT_NEAR(g->position.y, (zc - 0.25f * xc - 1.0f) / 0.5f + 20.0f, 1e-4);
    EXPECT_NEAR(g->position.z, zc + 30.0f, 1e-5);

    // b = 0 (z does not follow y): nothing added.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].position.z = 0.25f * o->vertices[i].position.x;
    EXPECT_EQ(genAddApproxPlane(scene.get(), o), -1);
    EXPECT_EQ(scene->worldCount, 2);
    // Points on one line of the xy plane: singular, nothing changes.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].position = {float(i), 2.0f * float(i), float(i * i)};
    o->rotation = {1, 2, 3};
    EXPECT_FALSE(genOrientToPlane(o));
    EXPECT_EQ(o->rotation.x, 1.0f);
    EXPECT_EQ(genAddApproxPlane(scene.get(), o), -1);
    // A full table takes no plane.
    meshTakeGeometry(o, rzMeshOf(c, {0, 1, 2, 1, 3, 2}));
    scene->worldCount = GEN_OBJECT_SLOTS;
    EXPECT_EQ(genAddApproxPlane(scene.get(), o), -1);
    scene->worldCount = 2;
}

// A box of the given half extents whose sides are fans of four triangles around their centres: every
// corner and every side centre is met equally often, so the box's own axes are its principal axes.
// Vertices 0 .. 7 are the corners (bit 1 of the index: top).
MeshObject* fanBox(const Vec3& half)
{
    std::vector<RzCorner> c;
    for (int32_t i = 0; i < 8; ++i)
        c.push_back({i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z, 0, 0});
    const int32_t sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<int32_t> f;
    for (const auto& side : sides) {
        const int32_t centre = int32_t(c.size());
        RzCorner m{0, 0, 0, 0, 0};
        for (int32_t k : side)
            m = {m.x + c[size_t(k)].x / 4, m.y + c[size_t(k)].y / 4, m.z + c[size_t(k)].z / 4, 0, 0};
        c.push_back(m);
        for (int32_t k = 0; k < 4; ++k)
            f.insert(f.end(), {centre, side[k], side[(k + 1) % 4]});
    }
    return rzMeshOf(c, f);
}

// Two such boxes in one mesh: A at x = -5, B at x = +5 tilted by `tilt` degrees about z from its long
// axis (y) standing vertical. B's vertices start at 14.
MeshObject* twoBoxes(const Vec3& half, float tilt)
{
    MeshObject* a = fanBox(half);
    MeshObject* b = fanBox(half);
    Mat4 m;
    mat4InitIdentity(m);
    mat4RotateEulerDeg(m, 0, 0, tilt);
    mat4AddTranslation(m, 5, 0, 0);
    meshTransformInPlace(b, m, m);
    for (int32_t i = 0; i < a->vertexCount; ++i)
        a->vertices[i].position.x -= 5.0f;
    meshAppend(a, b);
    meshDelete(b);
    return a;
}

Vec3 longAxis(const MeshObject* m, int32_t first)  // corners first .. first + 7 of a fanBox, y long
{
    Vec3 top{0, 0, 0}, bottom{0, 0, 0};
    for (int32_t i = 0; i < 8; ++i) {
        const Vec3& p = m->vertices[first + i].position;
        Vec3& s = (i & 2) ? top : bottom;
        s = {s.x + p.x, s.y + p.y, s.z + p.z};
    }
    Vec3 d{top.x - bottom.x, top.y - bottom.y, top.z - bottom.z};
    vec3Normalize(d);
    return d;
}

TEST_F(RzPlanes, UprightTurnsOnlyTheSelectedRegion)
{
    const Vec3 half{0.5f, 2.0f, 0.25f};
    MeshObject* m = twoBoxes(half, 30.0f);
    const Vec3 before = longAxis(m, 14);
    std::vector<Vec3> aBefore;
    for (int32_t i = 0; i < 14; ++i)
        aBefore.push_back(m->vertices[i].position);
    m->faces[24].mark = 1;  // a face of B
    genRegionsUpright(m);
    EXPECT_EQ(m->changed, 1);
    for (int32_t i = 0; i < 14; ++i) {
        EXPECT_EQ(m->vertices[i].position.x, aBefore[size_t(i)].x);
        EXPECT_EQ(m->vertices[i].position.y, aBefore[size_t(i)].y);
    }
    // Turned by 60 degrees about a horizontal axis.
    const Vec3 after = longAxis(m, 14);
    EXPECT_NEAR(before.x * after.x + before.y * after.y + before.z * after.z, 0.5f, 1e-3);
    EXPECT_NEAR(after.z, 0.0f, 1e-3);  // about the horizontal axis w, in the xy plane
    meshDelete(m);

    // Long axes standing up or lying down: nothing moves (no selection: every region).
    for (const float tilt : {0.0f, 90.0f}) {
        MeshObject* s = twoBoxes(half, tilt);
        std::vector<Vec3> p;
        for (int32_t i = 0; i < s->vertexCount; ++i)
            p.push_back(s->vertices[i].position);
        genRegionsUpright(s);
        for (int32_t i = 0; i < s->vertexCount; ++i) {
            EXPECT_NEAR(s->vertices[i].position.x, p[size_t(i)].x, 1e-4) << tilt;
            EXPECT_NEAR(s->vertices[i].position.y, p[size_t(i)].y, 1e-4) << tilt;
            EXPECT_NEAR(s->vertices[i].position.z, p[size_t(i)].z, 1e-4) << tilt;
        }
        meshDelete(s);
    }
}

// ---- raster-based surface bodies ----

TEST(RzRasterSurface, BorderSmoothBlendsNearTheBorderOnly)
{
    MeshObject* flat = flatGrid(8, 0.5f);
    const auto before = [&] {
        std::vector<float> y;
        for (int32_t i = 0; i < flat->vertexCount; ++i)
            y.push_back(flat->vertices[i].position.y);
        return y;
    }();
    genBorderSmooth(flat, 1.0f);
    for (int32_t i = 0; i < flat->vertexCount; ++i)
        EXPECT_FLOAT_EQ(flat->vertices[i].position.y, before[size_t(i)]);
    EXPECT_EQ(flat->changed, 1);
    meshDelete(flat);

    // A floor at y = 1 over x, z in 0 .. 511 (one cell per unit) and three small probes at y = 0: the
    // smoothed field is about 1 everywhere, so a probe blended once ends near 2/3, twice near 8/9.
    std::vector<RzCorner> c = {{0, 1, 0, 0, 0}, {511, 1, 0, 0, 0}, {511, 1, 511, 0, 0}, {0, 1, 511, 0, 0}};
    std::vector<int32_t> f = {0, 2, 1, 0, 3, 2};
    for (const Vec3& at : {Vec3{3, 0, 200}, Vec3{10, 0, 200}, Vec3{100, 0, 100}}) {
        const int32_t k = int32_t(c.size());
        c.insert(c.end(), {{at.x, 0, at.z, 0, 0}, {at.x + 0.3f, 0, at.z, 0, 0}, {at.x + 0.1f, 0, at.z + 0.3f, 0, 0}});
        f.insert(f.end(), {k, k + 2, k + 1});
    }
    MeshObject* m = rzMeshOf(c, f);
    genBorderSmooth(m, 0.0f);
    EXPECT_NEAR(m->vertices[4].position.y, 8.0f / 9.0f, 0.01f);
    EXPECT_NEAR(m->vertices[7].position.y, 2.0f / 3.0f, 0.01f);
    EXPECT_EQ(m->vertices[10].position.y, 0.0f);
    EXPECT_EQ(m->vertices[4].position.x, 3.0f);  // only y moves
    meshDelete(m);
}

// Two 2 x 2 squares facing along z, at z = 0 (front) and z = 2 (behind), wound one way or the other.
MeshObject* twoSquares(bool flip)
{
    std::vector<RzCorner> c;
    std::vector<int32_t> f;
    for (float z : {0.0f, 2.0f}) {
        const int32_t k = int32_t(c.size());
        c.insert(c.end(), {{-1, -1, z, 0, 0}, {1, -1, z, 0, 0}, {1, 1, z, 0, 0}, {-1, 1, z, 0, 0}});
        if (flip)
            f.insert(f.end(), {k, k + 2, k + 1, k, k + 3, k + 2});
        else
            f.insert(f.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    return rzMeshOf(c, f);
}

TEST(RzRasterSurface, QuickUnseenRemovesTheSquareBehind)
{
    viewCamera.eye = {0, 0, -10};
    viewCamera.target = {0, 0, 0};
    int32_t removing = 0;
    for (const bool flip : {false, true}) {
        MeshObject* m = twoSquares(flip);
        genRemoveUnseen(m, 1.0f);
        if (m->faceCount == 2) {
            ++removing;
            for (int32_t i = 0; i < m->vertexCount; ++i)
                EXPECT_EQ(m->vertices[i].position.z, 0.0f);  // the front square stays
            EXPECT_EQ(m->changed, 1);
        } else {
            EXPECT_EQ(m->faceCount, 4);  // culled: neither writes depth, both stay
        }
        meshDelete(m);
    }
    EXPECT_EQ(removing, 1);

    // Every face degenerate (hidden): the object keeps them all.
    MeshObject* line = rzMeshOf({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}}, {0, 1, 2, 1, 2, 3});
    genRemoveUnseen(line, 1.0f);
    EXPECT_EQ(line->faceCount, 2);
    meshDelete(line);
}

TEST(RzRasterSurface, SnapToGrid)
{
    // Axis-aligned edges: step 0, nothing changes (vertex order included).
    MeshObject* cube = sharedCube();
    std::vector<float> before;
    for (int32_t i = 0; i < cube->vertexCount; ++i)
        before.insert(before.end(), {cube->vertices[i].position.x, cube->vertices[i].position.y, cube->vertices[i].position.z});
    EXPECT_FALSE(genSnapToGrid(cube));
    for (int32_t i = 0; i < cube->vertexCount; ++i)
        EXPECT_EQ(cube->vertices[i].position.x, before[size_t(3 * i)]);
    meshDelete(cube);

    // A turned grid: every coordinate ends on a multiple of the step; the selection is 0 or 1.
    MeshObject* grid = flatGrid(6);
    Mat4 m;
    mat4InitIdentity(m);
    mat4RotateEulerDeg(m, 20, 35, 10);
    meshTransformInPlace(grid, m, m);
    meshCalculateNormals(grid, -1);
    ASSERT_TRUE(genSnapToGrid(grid));
    int32_t kept = 0;
    for (int32_t f = 0; f < grid->faceCount; ++f) {
        EXPECT_TRUE(grid->faces[f].mark == 0 || grid->faces[f].mark == 1);
        kept += grid->faces[f].mark;
    }
    EXPECT_GT(kept, 0);
    EXPECT_EQ(grid->changed, 1);
    meshDelete(grid);
}

} // namespace
