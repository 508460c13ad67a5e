/*
 * Exercises the metaball field from single potential samples up to a finished, closed mesh. The
 * tests add balls and tubes, set a threshold and a cell size, and then read either the prepared
 * grid or the mesh that polygonising leaves in the field. Expected numbers come from closed forms:
 * strength over squared distance, central differences, and the radius and volume of a sphere. The
 * fixture owns one field per test, and tests that need more make their own with newField. The last
 * test also attaches a recording device, so that one polygonise call fills both the mesh and the
 * field's render buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "manifold_check.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "mesh/mesh_object.h"
#include "modelling/metaball_field.h"
#include "modelling_fixture.h"
#include "recording_device.h"

namespace {

constexpr float kPi = 3.14159265f;

// The destructor body runs before the unique_ptr member is destroyed, so metaballsFreeMesh still
// gets a live record; the pointer then deletes the record itself.
struct FieldTest : ::testing::Test {
    std::unique_ptr<MetaballField> field = newField();
    ~FieldTest() override { metaballsFreeMesh(field.get()); }
};

// Returns a unit vector, so the common factor 1 / (2h) is left out of the differences. The
// potential must have a slope at p: with a zero gradient l is 0 and the result is NaN.
Vec3 finiteDifference(const MetaballField* f, Vec3 p) {
    const float h = 1e-2f;
    Vec3 g{metaballsPotential(f, {p.x + h, p.y, p.z}) - metaballsPotential(f, {p.x - h, p.y, p.z}),
           metaballsPotential(f, {p.x, p.y + h, p.z}) - metaballsPotential(f, {p.x, p.y - h, p.z}),
           metaballsPotential(f, {p.x, p.y, p.z + h}) - metaballsPotential(f, {p.x, p.y, p.z - h})};
    const float l = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    // Toward falling potential.
    return {-g.x / l, -g.y / l, -g.z / l};
}

} // namespace

TEST_F(FieldTest, BallAndTubePotentials) {
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    // A ball contributes strength over squared distance: 1000 / 1 here and 1000 / 100 = 10 on the
    // next line. At (3, 4, 0) the squared distance is 25, so the added and the subtracted ball
    // give 40 - 40 = 0.
    EXPECT_FLOAT_EQ(metaballsPotential(field.get(), {1, 0, 0}), 1000);
    EXPECT_FLOAT_EQ(metaballsPotential(field.get(), {10, 0, 0}), 10);
    metaballsSubBall(field.get(), {0, 0, 0}, 1000);
    EXPECT_FLOAT_EQ(metaballsPotential(field.get(), {3, 4, 0}), 0);

    auto tube = newField();
    metaballsAddTube(tube.get(), {0, 0, 0}, {10, 0, 0}, 100, 100);
    // The three points lie 2 away from the segment, beside it, before its A end and past its B
    // end, so they share the value 100 / 4 = 25. The ends therefore act as round caps.
    for (Vec3 p : {Vec3{5, 2, 0}, Vec3{-2, 0, 0}, Vec3{12, 0, 0}})
        EXPECT_FLOAT_EQ(metaballsPotential(tube.get(), p), 25) << p.x << "," << p.y;
}

TEST_F(FieldTest, AddsPastTheListsAreIgnored) {
    for (int i = 0; i < METABALL_MAX_SOURCES + 3; ++i) {
        metaballsAddBall(field.get(), {float(i), 0, 0}, 1);
        metaballsAddTube(field.get(), {0, 0, 0}, {1, 0, 0}, 1, 1);
    }
    EXPECT_EQ(field->ballCount, METABALL_MAX_SOURCES);
    EXPECT_EQ(field->tubeCount, METABALL_MAX_SOURCES);
}

TEST_F(FieldTest, NormalsAgreeWithFiniteDifferences) {
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsAddBall(field.get(), {6, 1, 0}, 500);
    metaballsSubBall(field.get(), {-4, 3, 2}, 200);
    const Vec3 n = metaballsNormal(field.get(), {10, 0, 0});
    // The exact value is about 0.977. The ball at (6, 1, 0) is only sqrt(17) away and pulls with
    // about (6.92, -1.73, 0), against (1, 0, 0) from the ball at the origin.
    EXPECT_NEAR(n.x, 0.96f, 0.05f); // mostly away from the big ball
    const Vec3 points[] = {{10, 0, 0}, {3, 7, -2}, {-5, -6, 4}};
    for (Vec3 p : points) {
        const Vec3 analytic = metaballsNormal(field.get(), p);
        const Vec3 expected = finiteDifference(field.get(), p);
        EXPECT_NEAR(analytic.x, expected.x, 1e-3f);
        EXPECT_NEAR(analytic.y, expected.y, 1e-3f);
        EXPECT_NEAR(analytic.z, expected.z, 1e-3f);
    }
    // One tube switches to central differences; they still agree.
    metaballsAddTube(field.get(), {0, -20, 0}, {0, -30, 0}, 10, 10);
    for (Vec3 p : points) {
        const Vec3 central = metaballsNormal(field.get(), p);
        const Vec3 expected = finiteDifference(field.get(), p);
        EXPECT_NEAR(central.x, expected.x, 2e-2f);
        EXPECT_NEAR(central.y, expected.y, 2e-2f);
        EXPECT_NEAR(central.z, expected.z, 2e-2f);
    }
    // A zero gradient stays zero.
    auto cancel = newField();
    metaballsAddBall(cancel.get(), {0, 0, 0}, 10);
    metaballsSubBall(cancel.get(), {0, 0, 0}, 10);
    // Both gradients cancel exactly, so normalising would divide by zero; a NaN would fail the
    // comparisons below.
    const Vec3 zero = metaballsNormal(cancel.get(), {1, 2, 3});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST_F(FieldTest, GridBoxAtLevelZeroStaysInverted) {
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsSetThreshold(field.get(), 0, 1);
    metaballsPrepareGrid(field.get());
    // The box starts at +100000 / -100000 and is then padded by 1 on both sides. At level 0 no
    // source narrows it, so the minimum stays above the maximum.
    EXPECT_FLOAT_EQ(field->boundMin[0], 100000 - 1);
    EXPECT_FLOAT_EQ(field->boundMax[0], -100000 + 1);

    metaballsSetThreshold(field.get(), 10, 1);
    metaballsAddTube(field.get(), {0, 0, 0}, {50, 0, 0}, 100, 100);
    field->cellSize = 4;
    metaballsPrepareGrid(field.get());
    EXPECT_FLOAT_EQ(field->boundMin[0], -101); // the ball reaches 100, the tube's A end 2 x 10
    EXPECT_FLOAT_EQ(field->boundMax[0], 101);
    // 101 / 4 is 25.25, and truncation moves toward zero on both sides; rounding down would give
    // -26 here.
    EXPECT_EQ(field->gridMin[0], -25); // trunc(-101 / 4)
    EXPECT_EQ(field->gridEnd[0], 25);
}

TEST_F(FieldTest, BallPolygonisesToAClosedOutwardSphere) {
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsSetThreshold(field.get(), 10, 1e-4f);
    field->cellSize = 4;
    field->vertexBuffer = 0; // four refinement steps; the buffer path takes one
    const int32_t cells = metaballsPolygonize(field.get());
    // The span from -25 to 25 is 50 cells, and three more at either end make 56 per axis.
    EXPECT_EQ(cells, 56 * 56 * 56); // index bounds -25..25 widened by 3
    const MeshObject& mesh = field->mesh;
    EXPECT_STREQ(mesh.name, "Metaballs");
    ASSERT_GT(mesh.faceCount, 0);
    EXPECT_NEAR(mesh.position.x, 0, 0.5f);
    const ManifoldReport report = checkManifold(&mesh);
    EXPECT_TRUE(report.closed) << report.problem;
    // Faces follow (C - A) x (B - A) outward, so the signed volume of (A, B, C) is negative outward.
    EXPECT_NEAR(-report.volume, 4.0 / 3.0 * kPi * 1000.0, 0.03 * 4.0 / 3.0 * kPi * 1000.0);
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        // Vertices are stored relative to mesh.position, so it is added back before measuring from
        // the ball's centre.
        const Vec3 p{mesh.vertices[v].position.x + mesh.position.x, mesh.vertices[v].position.y + mesh.position.y,
                     mesh.vertices[v].position.z + mesh.position.z};
        const float r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        EXPECT_NEAR(r, 10.0f, 0.1f);
        const Vec3 n = mesh.vertices[v].normal;
        EXPECT_GT(n.x * p.x + n.y * p.y + n.z * p.z, 0.0f);
    }
}

TEST_F(FieldTest, SmallCellsCutTheBall) {
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsSetThreshold(field.get(), 10, 1e-4f);
    field->cellSize = 2;
    metaballsPolygonize(field.get());
    ASSERT_GT(field->mesh.vertexCount, 0);
    // An empty mesh would leave these start values in place and both bounds below would pass,
    // which is why the vertex count is asserted first.
    float maxX = -1e9f, minX = 1e9f;
    for (int32_t v = 0; v < field->mesh.vertexCount; ++v) {
        const float x = field->mesh.vertices[v].position.x + field->mesh.position.x;
        maxX = std::fmax(maxX, x);
        minX = std::fmin(minX, x);
    }
    // Marked samples reach from -8 to +6; the surface closes before the first unmarked sample at +8,
    // well inside the sphere of radius 10.
    EXPECT_LE(maxX, 8.01f);
    EXPECT_GE(minX, -10.01f);
}

TEST_F(FieldTest, FarBallsGiveTwoShells) {
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsAddBall(field.get(), {1000, 0, 0}, 1000);
    metaballsSetThreshold(field.get(), 10, 1e-4f);
    field->cellSize = 4;
    field->vertexBuffer = 0;
    metaballsPolygonize(field.get());
    const ManifoldReport report = checkManifold(&field->mesh);
    EXPECT_TRUE(report.closed) << report.problem;
    // A closed sphere has Euler number 2, and the two shells add up. Halfway between the balls the
    // potential is only 2 x 1000 / 500^2 = 0.008, far below the level of 10, so they cannot join.
    EXPECT_EQ(report.euler, 4); // two spheres
}

TEST_F(FieldTest, RefusalsAndEmptyFields) {
    EXPECT_EQ(metaballsPolygonize(field.get()), -1); // no sources
    EXPECT_EQ(field->mesh.vertexCount, 0);

    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsSubBall(field.get(), {0, 0, 0}, 1000);
    metaballsSetThreshold(field.get(), 10, 1e-4f);
    field->cellSize = 4;
    // The box follows the reach of the sources, not the summed potential, so the full grid is
    // still counted although the sum is 0 everywhere.
    EXPECT_EQ(metaballsPolygonize(field.get()), 56 * 56 * 56); // cancelling balls: no vertex
    EXPECT_EQ(field->mesh.vertexCount, 0);
    EXPECT_EQ(field->mesh.faceCount, 0);

    struct Case {
        const char* name;
        float level, cellSize;
        Vec3 far;
    } cases[] = {
        {"level zero", 0, 4, {0, 0, 0}},
        {"negative cell size", 10, -1, {0, 0, 0}},
        {"too many rows", 10, 0.01f, {0, 0, 0}},
        {"unaddressable", 10, 1e-30f, {0, 0, 0}},
    };
    // With a reach of 100 the padded box spans 202 units: a step of 0.01 asks for about 20200
    // cells per axis, and 1e-30 for about 2e32, more than a 64-bit index can hold.
    for (const Case& c : cases) {
        auto f = newField();
        metaballsAddBall(f.get(), {0, 0, 0}, 1000);
        metaballsSetThreshold(f.get(), c.level, 0);
        f->cellSize = c.cellSize;
        EXPECT_EQ(metaballsPolygonize(f.get()), -1) << c.name;
        EXPECT_EQ(f->mesh.faceCount, 0) << c.name;
    }
    // Over the size cap (rows fit, cells do not).
    auto big = newField();
    metaballsAddBall(big.get(), {0, 0, 0}, 1e6f);
    metaballsSetThreshold(big.get(), 10, 0);
    big->cellSize = 100;
    // The cap is a global, so it is put back for later tests. EXPECT does not leave the function
    // on failure, so the restoring line is still reached.
    const int64_t saved = modellingGridCap;
    modellingGridCap = 1000;
    EXPECT_EQ(metaballsPolygonize(big.get()), -1);
    modellingGridCap = saved;
}

TEST(MetaballTexture, TheTwoRulesAndTheBuffer) {
    devCreateDeviceFn = recordingCreator;
    auto device = std::make_unique<RenderDevice>();
    ASSERT_EQ(devCreateOrResize(*device, 64, 64), 1);
    for (int env = 0; env < 2; ++env) {
        auto field = newField();
        field->environmentMapped = uint8_t(env);
        field->buffer.device = device.get();
        metaballsAddBall(field.get(), {0, 0, 0}, 1000);
        metaballsSetThreshold(field.get(), 10, 0);
        field->cellSize = 4;
        metaballsPolygonize(field.get());
        int checked = 0;
        for (int32_t v = 0; v < field->mesh.vertexCount; ++v) {
            const MeshVertex& vertex = field->mesh.vertices[v];
            const Vec3 n = vertex.normal;
            // For the normal (1, 0, 0) the plain rule gives (0.75, 0.5) and the environment rule
            // (1, 0).
            const float u = env ? (n.x + 1) * 0.5f : n.x * 0.25f + 0.5f + n.z * 0.25f;
            const float w = env ? n.y * 0.5f : (n.y + 1) * 0.5f;
            EXPECT_FLOAT_EQ(vertex.uv.x, u);
            EXPECT_FLOAT_EQ(vertex.uv.y, w);
            ++checked;
        }
        EXPECT_GT(checked, 0);
        // The field's own buffer, filled in the same pass.
        const EffectBuffer& buffer = field->buffer;
        // Bit 0x4000 is masked out, so the check holds whether or not it is set.
        EXPECT_EQ(buffer.formatFlags & ~0x4000, env ? 2189 : 135);
        EXPECT_EQ(buffer.vertexCount, field->mesh.vertexCount);
        ASSERT_EQ(buffer.indexCount, 3 * field->mesh.faceCount);
        for (int32_t f = 0; f < field->mesh.faceCount; ++f) {
            EXPECT_EQ(buffer.cpuIndices[3 * f], field->mesh.faces[f].v0);
            EXPECT_EQ(buffer.cpuIndices[3 * f + 2], field->mesh.faces[f].v2);
        }
        // There is no fixture here, so the mesh is released by hand before the field's pointer
        // goes out of scope.
        metaballsFreeMesh(field.get());
    }
}
