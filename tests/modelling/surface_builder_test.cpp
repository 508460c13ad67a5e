/*
 * Compiles small formulas, polygonizes the surface where each reaches a chosen level inside a cube
 * from -16 to 16, and checks the resulting mesh for shape, closure, placement and grid size. The
 * fixture drives one shared builder: compile, set level and cell size, then polygonize, so a mesh
 * from one build stays there until a later one replaces it, which several tests rely on. Vertex
 * welding is tested directly on its work buffer, and the stop request is tested both before a
 * build and from a second thread during one.
 */
#include "formula_fixture.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "manifold_check.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

struct SurfaceTest : FormulaTest {
    // Returns the polygonizer's result, which is the number of grid cells on success and 0 when
    // nothing was built. A failed compile is reported but does not end the helper.
    int32_t build(const std::string& formula, float level, float cellSize, const std::string& declarations = "") {
        EXPECT_TRUE(compile(formula, declarations)) << (errors.empty() ? "" : errors[0]);
        surfaceSetLevel(builder, level, 1e-4f);
        builder->cellSize = cellSize;
        return surfacePolygonize(builder);
    }
    const MeshObject& mesh() const { return builder->mesh; }
    // Vertices are stored relative to the mesh's position, so that offset must be added back
    // before comparing them with formula coordinates.
    Vec3 world(int32_t v) const {
        const Vec3 p = mesh().vertices[v].position;
        return {p.x + mesh().position.x, p.y + mesh().position.y, p.z + mesh().position.z};
    }
};

} // namespace

TEST_F(SurfaceTest, SphereIsClosedOutwardAndOnTheLevel) {
    EXPECT_EQ(build("25-(x*x+y*y+z*z)", 0.1f, 0.5f), 64 * 64 * 64);
    EXPECT_STREQ(mesh().name, "Surfaces");
    EXPECT_EQ(builder->tolerance, 1e-6f);
    ASSERT_GT(mesh().faceCount, 0);
    EXPECT_NEAR(mesh().position.x, 0, 0.05f);
    EXPECT_NEAR(mesh().position.y, 0, 0.05f);
    EXPECT_NEAR(mesh().position.z, 0, 0.05f);
    const ManifoldReport report = checkManifold(&mesh());
    EXPECT_TRUE(report.closed) << report.problem;
    // An Euler number of 2 means one closed surface without handles; a stray second shell would
    // change it.
    EXPECT_EQ(report.euler, 2);
    // Faces follow (C - A) x (B - A): outward faces give a negative signed volume.
    const double r = std::sqrt(24.9);
    EXPECT_NEAR(-report.volume, 4.0 / 3.0 * M_PI * r * r * r, 0.02 * 4.0 / 3.0 * M_PI * r * r * r);
    for (int32_t v = 0; v < mesh().vertexCount; ++v) {
        const Vec3 p = world(v);
        // The level is 0.1, so the radius is sqrt(25 - 0.1) = 4.99 rather than 5.
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 4.99, 0.02);
        const Vec3 n = mesh().vertices[v].normal;
        EXPECT_GT(n.x * p.x + n.y * p.y + n.z * p.z, 0.0f);
        EXPECT_NEAR(mesh().vertices[v].uv.x, (n.x + 1) * 0.5f, 1e-6f);
        EXPECT_NEAR(mesh().vertices[v].uv.y, n.y * 0.5f, 1e-6f);
    }
    surfaceRelease(builder);
    EXPECT_EQ(builder->meshMade, 0);
    EXPECT_EQ(mesh().vertexCount, 0);
}

TEST_F(SurfaceTest, CornersOnTheLevelOpenTheSphere) {
    build("25-(x*x+y*y+z*z)", 0.0f, 0.5f);
    ASSERT_GT(mesh().faceCount, 0);
    EXPECT_FALSE(checkManifold(&mesh()).closed); // openings around (5, 0, 0), (3, 4, 0) ...
}

TEST_F(SurfaceTest, PlaneAcrossTheCube) {
    // 0.25 lies midway between the grid planes x = 0 and x = 0.5, so no corner equals the level.
    build("x", 0.25f, 0.5f);
    ASSERT_GT(mesh().faceCount, 0);
    float lo = 100, hi = -100;
    for (int32_t v = 0; v < mesh().vertexCount; ++v) {
        const Vec3 p = world(v);
        EXPECT_NEAR(p.x, 0.25f, 1e-5f);
        lo = std::fmin(lo, std::fmin(p.y, p.z));
        hi = std::fmax(hi, std::fmax(p.y, p.z));
    }
    EXPECT_FLOAT_EQ(lo, -16);
    EXPECT_FLOAT_EQ(hi, 16);
    double area = 0;
    for (int32_t f = 0; f < mesh().faceCount; ++f) {
        const MeshFace& face = mesh().faces[f];
        const Vec3 a = mesh().vertices[face.v0].position, b = mesh().vertices[face.v1].position,
                   c = mesh().vertices[face.v2].position;
        // Half the x component of the cross product is the triangle's area in the y-z plane. The
        // absolute value ignores winding, so overlaps would push the sum above 1024 and gaps would
        // pull it below.
        area += 0.5 * std::fabs(double(b.y - a.y) * (c.z - a.z) - double(b.z - a.z) * (c.y - a.y));
    }
    EXPECT_NEAR(area, 32.0 * 32.0, 1e-2);
    EXPECT_FALSE(checkManifold(&mesh()).closed); // open at the cube's faces

    // With level 0 every corner on the plane x = 0 equals the level: nothing crosses.
    build("x", 0.0f, 0.5f);
    EXPECT_EQ(mesh().vertexCount, 0);
    EXPECT_EQ(mesh().faceCount, 0);
    EXPECT_FLOAT_EQ(mesh().position.x, 0);
}

TEST_F(SurfaceTest, GridFromTheCellSize) {
    EXPECT_EQ(build("x", 0.25f, 16.0f), 8);
    EXPECT_EQ(builder->gridMin[0], -1);
    EXPECT_EQ(builder->gridEnd[0], 1);
    // 16 / 0.7 = 22.86 is cut to 22 cells on each side of the origin, giving 44 per axis. The weld
    // window is one layer of cells, 44 * 44.
    EXPECT_EQ(build("x", 0.25f, 0.7f), 44 * 44 * 44);
    EXPECT_EQ(builder->gridMin[1], -22);
    EXPECT_EQ(builder->gridEnd[2], 22);
    EXPECT_EQ(builder->weldWindow, 44 * 44);
    // A cell size the grid cannot use builds nothing.
    for (float bad : {0.0f, -1.0f, NAN, 100.0f}) {
        EXPECT_EQ(build("x", 0.25f, bad), 0) << bad;
        EXPECT_EQ(mesh().faceCount, 0);
    }
}

TEST_F(SurfaceTest, AGridOverTheSizeCapIsRefusedAndLeavesTheMesh) {
    build("x", 0.25f, 4.0f);
    const int32_t faces = mesh().faceCount;
    ASSERT_GT(faces, 0);
    EXPECT_EQ(build("x", 0.25f, 0.05f), 0); // 640^3 cells
    EXPECT_EQ(mesh().faceCount, faces);
}

TEST_F(SurfaceTest, WeldLooksBackOnlyOverTheWindow) {
    SurfaceWork work;
    work.reset(8, 8);
    // With a window of 2, a new point is compared with the last two vertices added; the tolerance
    // is a squared distance.
    work.weldWindow = 2;
    const float tol = 1e-5f;
    EXPECT_EQ(work.weld({0, 0, 0}, tol), 0);
    EXPECT_EQ(work.weld({0.001f, 0, 0}, tol), 0); // 1e-6 squared distance: the same vertex
    EXPECT_EQ(work.weld({1, 0, 0}, tol), 1);
    EXPECT_EQ(work.weld({2, 0, 0}, tol), 2);
    EXPECT_EQ(work.weld({0.001f, 0, 0}, tol), 3); // vertex 0 lies outside the last two
    EXPECT_EQ(work.weld({1, 0, 0}, 1e9f), 2);     // the first match in increasing order
    // Four vertices exist by now, so the first four of these ten points fill the capacity of 8.
    for (int i = 0; i < 10; ++i) work.weld({float(10 + i), 0, 0}, tol);
    EXPECT_EQ(work.vertexCount(), 8); // stops adding when full
    EXPECT_EQ(work.weld({50, 0, 0}, tol), -1);
    for (int i = 0; i < 10; ++i) work.addTriangle(0, 1, 2);
    EXPECT_EQ(work.triangleCount(), 8);
}

TEST_F(SurfaceTest, TheStopRequestEndsTheBuildWithoutAMesh) {
    build("x", 0.25f, 4.0f);
    const int32_t faces = mesh().faceCount;
    // The request stays set until cleared, so each one is paired with a clear to keep later builds
    // running.
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(surfacePolygonize(builder), 0);
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(mesh().faceCount, faces);

    // A formula that never returns is ended by the stop request, set once it runs.
    ASSERT_TRUE(compile("g(x)", "float g(float a)\n{\nwhile(a<100)\n{\n}\nreturn a;\n}"));
    builder->cellSize = 4.0f;
    float& x = builder->program->globals[builder->xIndex].floatValue;
    // A marker outside the cube: once the build writes a real coordinate here, the stopper knows
    // evaluation has begun. Requesting the stop earlier could end the build before the formula
    // ran.
    x = 12345.0f;
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (std::atomic_ref<float>(x).load() == 12345.0f && !done.load()) std::this_thread::yield();
        scriptRequestStop(STOP_FOR_WAIT);
    });
    EXPECT_EQ(surfacePolygonize(builder), 0);
    // Releases the stopper if x never changed. The join must come before the clear, or a late
    // request would remain set after the test.
    done = true;
    stopper.join();
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(mesh().faceCount, faces);
}

// The build refreshes the main scene's world coordinates first, so `Scene` sees a moved object where
// it is now.
TEST_F(SurfaceTest, SceneFormulasSeeObjectsWhereTheyAreNow) {
    MeshObject* cube = meshObjectInit(new MeshObject);
    meshBuildCube(cube, 4.5f, 4.5f, 4.5f);
    cube->renderFlags0 = 1;
    meshUpdateWorldCoords(cube); // at the origin
    cube->position = {5, 0, 0};  // moved since
    mainScene.worldObjects[0] = cube;
    mainScene.worldCount = 1;
    build("Scene(x,y,z)", 0.5f, 1.0f);
    // The scene must drop its pointer before the cube is deleted below.
    mainScene.worldObjects[0] = nullptr;
    mainScene.worldCount = 0;
    EXPECT_EQ(cube->vertices[0].worldPosition.x, cube->vertices[0].position.x + 5);
    meshDelete(cube);
    ASSERT_GT(mesh().faceCount, 0);
    EXPECT_NEAR(mesh().position.x, 5, 0.05f);
    EXPECT_NEAR(mesh().position.y, 0, 0.05f);
    for (int32_t v = 0; v < mesh().vertexCount; ++v) {
        const Vec3 p = world(v);
        // The cube reaches 2.25 from its centre, so x spans 2.75 to 7.25 once moved; the limits
        // add a small margin.
        EXPECT_TRUE(p.x > 2.7f && p.x < 7.3f && std::fabs(p.y) < 2.3f && std::fabs(p.z) < 2.3f)
            << p.x << " " << p.y << " " << p.z;
    }
}
