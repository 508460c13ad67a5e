/*
 * Builds byte volumes in memory, polygonises them and checks the meshes for closedness, facing and
 * enclosed volume. A fixture constructs and resets the volume around each test, which supplies
 * data, levels and, where it matters, the step before it polygonises. Other tests cover refused
 * sizes, the smoothing filter and a requested script stop. Some settings are globals shared by the
 * whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>
#include "manifold_check.h"
#include "mesh/mesh_object.h"
#include "modelling/metaball_field.h"
#include "modelling/voxel_volume.h"
#include "script/run/run_stop.h"

namespace {

// Voxels within or exactly on the radius become 255 and the rest 0, with x running fastest, then
// y, then z.
std::vector<uint8_t> sphereCube(int n, float radius, Vec3 centre) {
    std::vector<uint8_t> bytes(size_t(n) * n * n, 0);
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = float(x) - centre.x, dy = float(y) - centre.y, dz = float(z) - centre.z;
                if (dx * dx + dy * dy + dz * dz <= radius * radius) bytes[size_t(x + n * (y + n * z))] = 255;
            }
    return bytes;
}

struct VolumeTest : ::testing::Test {
    VoxelVolume volume;
    VolumeTest() { volumeConstruct(&volume); }
    ~VolumeTest() override { volumeReset(&volume); }
};

} // namespace

TEST_F(VolumeTest, SpherePolygonisesClosedAndOutward) {
    const auto bytes = sphereCube(32, 10, {16, 16, 16});
    volumeSetData(&volume, bytes.data(), 32);
    volumeSetLevels(&volume, 128, 1e-4f);
    volume.step = 1;
    // Size 32 at step 1 gives 32 - 2 = 30 cells per axis, and 30^3 = 27000.
    EXPECT_EQ(volumePolygonize(&volume), 27000);
    EXPECT_EQ(volume.gridEnd[0], 30);
    const MeshObject& mesh = volume.mesh;
    EXPECT_STREQ(mesh.name, "Volum");
    ASSERT_GT(mesh.faceCount, 0);
    const ManifoldReport report = checkManifold(&mesh);
    EXPECT_TRUE(report.closed) << report.problem;
    // Outward faces under (C - A) x (B - A) give a negative (A, B, C) signed volume.
    const double expected = 4.0 / 3.0 * 3.14159265 * 1000.0;
    // The sphere of radius 10 holds about 4188.8, so the voxel surface may be off by some 126.
    EXPECT_NEAR(-report.volume, expected, 0.03 * expected);
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        const Vec3 p = mesh.vertices[v].position;
        const Vec3 n = mesh.vertices[v].normal;
        // The vector from the centre to the vertex must agree with the normal, which checks the
        // normals apart from the winding.
        EXPECT_GT(n.x * (p.x - 16) + n.y * (p.y - 16) + n.z * (p.z - 16), 0.0f);
    }
}

TEST_F(VolumeTest, NoRefinementStillLandsOnTheEdge) {
    const auto bytes = sphereCube(32, 10, {16, 16, 16});
    volumeSetData(&volume, bytes.data(), 32);
    volumeSetLevels(&volume, 128, 1e-4f);
    const int32_t saved = volumeRefineIterations;
    volumeRefineIterations = 0;
    volumePolygonize(&volume);
    // Restored before the check, so that a failure cannot leave the global at 0 for later tests.
    volumeRefineIterations = saved;
    EXPECT_TRUE(checkManifold(&volume.mesh).closed);
}

TEST_F(VolumeTest, SizesThatGiveNoGrid) {
    std::vector<uint8_t> bytes(size_t(64) * 64 * 64, 255);
    struct Case {
        const char* name;
        int n;
        float step;
    } cases[] = {{"N below 3", 2, 1}, {"step above N - 2", 10, 9}, {"zero step", 10, 0}, {"NaN step", 10, std::nanf("")}};
    // The limit for N = 10 is a step of 8, so 9 is refused. NaN fails every ordered comparison, so
    // a plain test for step <= 0 would let it through.
    for (const Case& c : cases) {
        volumeSetData(&volume, bytes.data(), c.n);
        volumeSetLevels(&volume, 128, 0);
        volume.step = c.step;
        EXPECT_EQ(volumePolygonize(&volume), 0) << c.name;
        EXPECT_EQ(volume.mesh.faceCount, 0) << c.name;
    }
    // Over the cap: refused, the last mesh stays.
    const auto sphere = sphereCube(16, 5, {8, 8, 8});
    volumeSetData(&volume, sphere.data(), 16);
    volume.step = 1;
    ASSERT_EQ(volumePolygonize(&volume), 14 * 14 * 14);
    const int32_t faces = volume.mesh.faceCount;
    ASSERT_GT(faces, 0);
    volumeSetData(&volume, bytes.data(), 64);
    const int64_t saved = modellingGridCap;
    // The 14^3 = 2744 cells made above would already exceed this cap; 62^3 is 238328.
    modellingGridCap = 1000;
    EXPECT_EQ(volumePolygonize(&volume), 0); // 62^3 over the cap
    modellingGridCap = saved;
    EXPECT_EQ(volume.mesh.faceCount, faces);
}

TEST(VolumeSmooth, FullCubeAndSingleVoxel) {
    const int n = 10;
    std::vector<uint8_t> full(size_t(n) * n * n, 255);
    uint8_t* out = volumeSmooth(n, full.data());
    ASSERT_NE(out, nullptr);
    // The filter reaches three voxels, so nothing is lost at the border here; 254 leaves room for
    // truncation.
    EXPECT_GE(out[5 + n * (5 + n * 5)], 254); // at least 3 from every face
    EXPECT_GE(out[3 + n * (3 + n * 3)], 254);
    EXPECT_LT(out[0 + n * (5 + n * 5)], 200); // a face voxel loses the weights outside
    std::free(out);

    // S computed the same way as the smoother: 1/S of the summed weights.
    float total = 0;
    // The centre weighs 5 and a voxel at distance d weighs sqrt(1 - d/3), about 0.816 for a direct
    // neighbour. From distance 3 on the weight is 0, and fmin keeps the root's argument from going
    // negative.
    for (int dz = -3; dz <= 3; ++dz)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                total += (dx || dy || dz)
                             ? std::sqrt(1.0f - std::fmin(1.0f, 0.33333334f * std::sqrt(float(dx * dx + dy * dy + dz * dz))))
                             : 5.0f;
    EXPECT_NEAR(total, 52.55f, 0.05f);
    const uint8_t one = 200;
    uint8_t* single = volumeSmooth(1, &one);
    ASSERT_NE(single, nullptr);
    // The divisor stays the full sum even when the neighbours are outside: 1000 / 52.55 is about
    // 19.03, stored as 19.
    EXPECT_EQ(single[0], uint8_t(std::trunc(5.0f * 200.0f * (1.0f / total))));
    std::free(single);
    EXPECT_EQ(volumeSmooth(0, &one), nullptr);
}

TEST_F(VolumeTest, StoppedRunMakesNoMesh) {
    const auto bytes = sphereCube(16, 5, {8, 8, 8});
    volumeSetData(&volume, bytes.data(), 16);
    volumeSetLevels(&volume, 128, 1e-4f);
    volumePolygonize(&volume);
    ASSERT_GT(volume.mesh.faceCount, 0);
    scriptRequestStop(STOP_USER_QUIT);
    EXPECT_EQ(volumePolygonize(&volume), 0);
    // A stop empties the mesh, unlike the cap, which leaves the last one in place.
    EXPECT_EQ(volume.mesh.faceCount, 0);
    auto field = std::make_unique<MetaballField>();
    metaballsConstruct(field.get());
    field->vertexBuffer = 0;
    metaballsAddBall(field.get(), {0, 0, 0}, 1000);
    metaballsSetThreshold(field.get(), 10, 0);
    field->cellSize = 4;
    // A stopped metaball run reports -1, where the volume reports 0.
    EXPECT_EQ(metaballsPolygonize(field.get()), -1);
    EXPECT_EQ(field->mesh.faceCount, 0);
    scriptClearStop(STOP_USER_QUIT);
    // The same field succeeds once the stop is cleared, so the stop alone caused the -1.
    EXPECT_GT(metaballsPolygonize(field.get()), 0);
    metaballsFreeMesh(field.get());
}
