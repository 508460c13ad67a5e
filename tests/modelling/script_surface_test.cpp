/*
 * Compiles small script functions that describe a field over X, Y and Z, and checks the mesh built
 * where the field crosses a level. The fixture works on the shared builder scriptSurfaceMain:
 * useFunction() compiles a program and hands its function to the builder, then build() sets the
 * cell size and level, resets and polygonizes. Because builder and main program outlive a test,
 * TearDown() puts back the box, the function and the compile tier.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/main_program.h"
#include "manifold_check.h"
#include "mesh/mesh_record.h"
#include "modelling/modelling_install.h"
#include "modelling/script_surface.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/code_generation.h"
#include "script/compile/name_lookups.h"
#include "script/run/executor.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

// The field is positive inside and falls outward, so level L gives a sphere of radius sqrt(9 - L):
// 3 at level 0, about 2.9155 at 0.5.
constexpr const char* SPHERE_FIELD = "void field()\n{\nNURB=9-(X*X+Y*Y+Z*Z);\n}\n";

struct ScriptSurfaceTest : ::testing::Test {
    ScriptSurfaceBuilder* b = nullptr;
    static void SetUpTestSuite() { modellingInstall(); }
    void SetUp() override {
        b = scriptSurfaceMain;
        ASSERT_NE(b, nullptr);
    }
    void TearDown() override {
        scriptSurfaceFreeMesh(b);
        b->boxMin = {-4, -4, -4};
        b->boxMax = {4, 4, 4};
        // The function belongs to the main program, so the builder must let go of it before the
        // program is dropped.
        b->function = nullptr;
        dropMainProgram();
        mainProgramText.clear();
        setCompileTierForTest(-1);
        bytecodeTier.store(0);
    }
    // Compiles the main program with the function and looks it up, as the built-ins do.
    void useFunction(const std::string& functions, const char* name = "field") {
        mainProgramText = functions + "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        b->function = functionTableEntry(mainProgram->openFn, findFunctionIndex(mainProgram->openFn, name));
        ASSERT_NE(b->function, nullptr);
    }
    int32_t build(float div, float level) {
        b->cellSize = scriptSurfaceCellSizeOf(div);
        b->level = level;
        b->tolerance = 1e-6f;
        EXPECT_TRUE(scriptSurfaceReset(b));
        return scriptSurfacePolygonize(b);
    }
};

} // namespace

TEST_F(ScriptSurfaceTest, TheStartBoxAndTheCellSizeOfADivision) {
    EXPECT_FLOAT_EQ(scriptSurfaceCellSizeOf(0.1f), 0.7f);
    EXPECT_FLOAT_EQ(scriptSurfaceCellSizeOf(0.01f), 0.1f);
    EXPECT_EQ(b->surfaceIndex, -1);
    useFunction(SPHERE_FIELD);
    // With the box at -4 to 4 and cells of 0.7, 4 / 0.7 = 5.71 is cut to 5, so each axis runs from
    // -5 to 5: 10 x 10 x 10 = 1000 cells.
    EXPECT_EQ(build(0.1f, 100.0f), 1000);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(b->gridMin[a], -5);
        EXPECT_EQ(b->gridEnd[a], 5);
    }
    EXPECT_EQ(b->weldWindow, 100);
    EXPECT_EQ(b->mesh.vertexCount, 0); // nothing crosses 100
    EXPECT_FLOAT_EQ(b->mesh.position.x, 0);
}

TEST_F(ScriptSurfaceTest, BoxSettersClampToSixteen) {
    scriptSurfaceSetBoxMin(b, {-20, -3, -20});
    scriptSurfaceSetBoxMax(b, {20, 3, 5});
    EXPECT_EQ(b->boxMin.x, -16);
    EXPECT_EQ(b->boxMin.y, -3);
    EXPECT_EQ(b->boxMin.z, -16);
    EXPECT_EQ(b->boxMax.x, 16);
    EXPECT_EQ(b->boxMax.y, 3);
    EXPECT_EQ(b->boxMax.z, 5);
    scriptSurfaceSetBoxMin(b, {NAN, 40, 1});
    scriptSurfaceSetBoxMax(b, {NAN, -40, 2});
    EXPECT_EQ(b->boxMin.x, -16);
    // Each setter limits only its outer side, so 40 passes as a minimum and -40 as a maximum. The
    // y range is then reversed and holds no cells.
    EXPECT_EQ(b->boxMin.y, 40); // nothing orders the corners
    EXPECT_EQ(b->boxMax.x, 16);
    EXPECT_EQ(b->boxMax.y, -40);
    useFunction(SPHERE_FIELD);
    b->cellSize = 1;
    scriptSurfaceReset(b);
    EXPECT_EQ(scriptSurfacePolygonize(b), 0); // no cells on y
    scriptSurfaceSetBoxMin(b, {-4, -2, -1});
    scriptSurfaceSetBoxMax(b, {4, 2, 1});
    EXPECT_EQ(build(1.0f / 7.0f, 100.0f), 8 * 4 * 2);
    // The window matches the y and z cells of one layer: 4 x 2 here, 10 x 10 in the start box.
    EXPECT_EQ(b->weldWindow, 2 * 4);
    scriptSurfaceSetBoxMin(b, {1e30f, -2, -1}); // beyond the int range: no cells
    EXPECT_EQ(build(1.0f / 7.0f, 100.0f), 0);
}

TEST_F(ScriptSurfaceTest, SphereIsClosedAndOutward) {
    useFunction(SPHERE_FIELD);
    build(0.1f, 0.5f);
    const MeshObject& m = b->mesh;
    ASSERT_GT(m.faceCount, 0);
    EXPECT_EQ(b->meshMade, 1);
    EXPECT_STREQ(m.name, "Surfaces");
    EXPECT_EQ(m.boundingRadius, -1.0f);
    EXPECT_EQ(m.position.x, b->centroid.x);
    EXPECT_NEAR(m.position.x, 0, 0.1f);
    EXPECT_NEAR(m.position.y, 0, 0.1f);
    EXPECT_NEAR(m.position.z, 0, 0.1f);
    const ManifoldReport report = checkManifold(&m);
    EXPECT_TRUE(report.closed) << report.problem;
    EXPECT_LT(report.volume, 0); // (C - A) x (B - A) outward
    for (int32_t v = 0; v < m.vertexCount; ++v) {
        // Vertices are stored relative to the mesh position, so it is added back before measuring
        // from the field's centre.
        const Vec3 p{m.vertices[v].position.x + m.position.x, m.vertices[v].position.y + m.position.y,
                     m.vertices[v].position.z + m.position.z};
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 2.9155f, 0.01f);
        const Vec3 n = m.vertices[v].normal;
        EXPECT_GT(n.x * p.x + n.y * p.y + n.z * p.z, 0.0f);
    }
    // Corners exactly on the sphere of radius 3, such as (3, 0, 0) with cells of 1, leave openings at
    // level 0.
    scriptSurfaceFreeMesh(b);
    build(1.0f / 7.0f, 0.0f);
    // The cell must be exactly 1 for grid corners such as (2, 2, 1) to give a field of exactly 0.
    ASSERT_EQ(b->cellSize, 1.0f);
    ASSERT_GT(b->mesh.faceCount, 0);
    EXPECT_FALSE(checkManifold(&b->mesh).closed);
}

TEST_F(ScriptSurfaceTest, TheStopRequestEndsTheBuildWithoutAMesh) {
    useFunction(SPHERE_FIELD);
    build(0.1f, 0.5f);
    const int32_t faces = b->mesh.faceCount;
    scriptRequestStop(STOP_FOR_WAIT);
    // The new level asks for a smaller sphere, yet the stopped build returns 0 and leaves the face
    // count of the earlier mesh.
    EXPECT_EQ(build(0.1f, 1.5f), 0);
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(b->mesh.faceCount, faces);
    b->function = nullptr;
    EXPECT_EQ(scriptSurfacePolygonize(b), 0);
}

// One field function gives byte-equal meshes whichever tier runs it.
TEST_F(ScriptSurfaceTest, TheTiersBuildTheSameMesh) {
    const std::string field = "void field()\n{\nfloat r;\nr=X*X+Y*Y*1.5+Z*Z;\nif (r<4)\n{\nNURB=4-r+X*0.25;\n}\n"
                              "else\n{\nNURB=(4-r)*0.5+X*0.25;\n}\n}\n";
    std::vector<std::vector<uint8_t>> meshes;
    for (ScriptTier tier : {SCRIPT_TIER_TREE, SCRIPT_TIER_BYTECODE, SCRIPT_TIER_MACHINE}) {
        // Both tier settings must precede useFunction(), which compiles. The count of lines with
        // code below proves that the tree tier has none and the others do.
        setCompileTierForTest(tier);
        bytecodeTier.store(tier == SCRIPT_TIER_BYTECODE ? 1 : 0);
        useFunction(field);
        int32_t codeLines = 0;
        for (int32_t i = 0; i < b->function->lineCount; ++i)
            codeLines += b->function->lines[i].jitCode != nullptr || b->function->lines[i].bytecode != nullptr;
        EXPECT_EQ(codeLines > 0, tier != SCRIPT_TIER_TREE) << tier;
        build(0.1f, 0.5f);
        std::vector<uint8_t> bytes;
        // Fields are copied one by one, so padding and unrelated members stay out of the
        // comparison.
        auto put = [&](const void* p, size_t n) {
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        };
        put(&b->mesh.position, sizeof(Vec3));
        for (int32_t v = 0; v < b->mesh.vertexCount; ++v) {
            put(&b->mesh.vertices[v].position, sizeof(Vec3));
            put(&b->mesh.vertices[v].normal, sizeof(Vec3));
        }
        for (int32_t f = 0; f < b->mesh.faceCount; ++f) put(&b->mesh.faces[f].v0, 3 * sizeof(int32_t));
        // Stops three empty meshes from passing as equal.
        EXPECT_GT(b->mesh.faceCount, 100) << tier;
        meshes.push_back(bytes);
        scriptSurfaceFreeMesh(b);
        dropMainProgram();
    }
    EXPECT_EQ(meshes[0], meshes[1]);
    EXPECT_EQ(meshes[0], meshes[2]);
}
