// The triangle rasterizer: set-up, spans, texel wrap, the alpha threshold, depth modes, buffer slots;
// and the plant coverage maps from above and along the sun.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../scene_fixtures.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "scene/lighting/raster_grid.h"
#include "scene/lighting/zone_links.h"

namespace {

class Raster : public ::testing::Test {
protected:
    void SetUp() override
    {
        rasterSetSize(&g, 8, 8);
        rasterSelectBuffer(&g, rasterAddBuffer(&g));
        rasterClear(&g, 0, 100.0f);
        rasterSetOption(&g, 1, 2);
        g.nearDepth = 0.01f;
        g.farDepth = 100.0f;
        texture.assign(16 * 16, 255);
        g.texture = texture.data();
        g.textureWidth = g.textureHeight = 16;
    }
    void TearDown() override { rasterFree(&g); }

    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 uv = {0.5f, 0.5f})
    {
        rasterTriangle(&g, &a, &b, &c, &uv, &uv, &uv, 0);
    }
    int covered()
    {
        int n = 0;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) n += rasterGetCell(&g, c, r) != 0;
        return n;
    }

    RasterGrid g{};
    std::vector<uint8_t> texture;
};

TEST_F(Raster, TriangleCoversItsRowsHalfOpenAndOneWindingOnly)
{
    // Corners (0,0), (8,0), (0,8): rows 0..7, row r spans columns 0 .. trunc(8 - r + 0.5) - 1.
    triangle({0, 0, 1}, {8, 0, 1}, {0, 8, 1});
    EXPECT_EQ(rasterGetCell(&g, 0, 0), 0xffffff);
    EXPECT_EQ(rasterGetCell(&g, 7, 0), 0xffffff);
    EXPECT_EQ(rasterGetCell(&g, 0, 7), 0xffffff);
    EXPECT_EQ(rasterGetCell(&g, 1, 7), 0);  // the right edge at 1: trunc(1 + 0.5) ends the span at 1
    EXPECT_EQ(rasterGetCell(&g, 1, 6), 0xffffff);

    rasterClear(&g, 0, 100.0f);
    triangle({0, 0, 1}, {0, 8, 1}, {8, 0, 1});  // the other winding
    EXPECT_EQ(covered(), 0);
    triangle({0, 3, 1}, {8, 3, 1}, {4, 3.9f, 1});  // all corners on row 3 after snapping
    EXPECT_EQ(covered(), 0);
    // Reads outside the grid give 0.
    EXPECT_EQ(rasterGetCell(&g, -1, 0), 0);
    EXPECT_EQ(rasterGetCell(&g, 0, 8), 0);
}

TEST_F(Raster, AlphaIsLaidOverTheOldColourAndThresholded)
{
    struct Case {
        uint8_t texel;
        int passes;
        int32_t expected;
    };
    // 128/255 once: 128; twice: a + (1 - a) x 127/255 = 0.7521... -> 191; 0 stays below the threshold.
    const Case cases[] = {{128, 1, 0x808080}, {128, 2, 0xbfbfbf}, {0, 1, 0}, {255, 1, 0xffffff}};
    for (const Case& c : cases) {
        rasterClear(&g, 0, 100.0f);
        texture.assign(16 * 16, c.texel);
        for (int i = 0; i < c.passes; ++i) triangle({0, 0, 1}, {8, 0, 1}, {0, 8, 1});
        EXPECT_EQ(rasterGetCell(&g, 1, 1), c.expected) << int(c.texel) << " x" << c.passes;
    }
}

TEST_F(Raster, AlphaAtTheMeshToleranceLeavesTheCell)
{
    // The threshold is the mesh tolerance: an alpha equal to it leaves the cell, one above it draws.
    const float saved = toleranceMedium.load();
    toleranceMedium.store(1.0f / 255.0f);
    for (uint8_t texel : {uint8_t(1), uint8_t(2)}) {
        texture.assign(16 * 16, texel);
        rasterClear(&g, 0x101010, 100.0f);
        triangle({0, 0, 1}, {8, 0, 1}, {0, 8, 1});
        EXPECT_EQ(rasterGetCell(&g, 1, 1) == 0x101010, texel == 1) << int(texel);
    }
    toleranceMedium.store(saved);
}

TEST_F(Raster, NegativeTextureCoordinatesWrap)
{
    // Only texel column 15 of row 0 is opaque: u = -0.1 reads it (trunc(-1.6) = -1, + 16).
    texture.assign(16 * 16, 0);
    texture[15] = 255;
    triangle({0, 0, 1}, {8, 0, 1}, {0, 8, 1}, {-0.1f, 0.0f});
    EXPECT_EQ(rasterGetCell(&g, 0, 0), 0xffffff);
    texture[15] = 0;
    texture[0] = 255;
    rasterClear(&g, 0, 100.0f);
    triangle({0, 0, 1}, {8, 0, 1}, {0, 8, 1}, {-0.1f, 0.0f});
    EXPECT_EQ(rasterGetCell(&g, 0, 0), 0);
}

TEST_F(Raster, DepthModes)
{
    struct Case {
        int32_t mode;
        float second;
        int32_t expected;
    };
    // A first layer at depth 2 of alpha 128, then a full one at the second depth.
    const Case cases[] = {{2, 5.0f, 0xffffff}, {2, 1.0f, 0xffffff}, {0, 5.0f, 0x808080}, {0, 1.0f, 0xffffff},
                          {1, 5.0f, 0xffffff}, {1, 1.0f, 0x808080}};
    for (const Case& c : cases) {
        rasterClear(&g, 0, c.mode == 1 ? 0.5f : 100.0f);
        rasterSetOption(&g, 1, c.mode);
        texture.assign(16 * 16, 128);
        triangle({0, 0, 2}, {8, 0, 2}, {0, 8, 2});
        texture.assign(16 * 16, 255);
        triangle({0, 0, c.second}, {8, 0, c.second}, {0, 8, c.second});
        EXPECT_EQ(rasterGetCell(&g, 1, 1), c.expected) << c.mode << " " << c.second;
    }
}

TEST_F(Raster, SixteenBuffersAtMost)
{
    for (int i = 1; i < RASTER_BUFFERS; ++i) EXPECT_EQ(rasterAddBuffer(&g), i);
    EXPECT_EQ(rasterAddBuffer(&g), -1);
    RasterGrid none{};
    Vec3 a{0, 0, 1}, b{8, 0, 1}, c{0, 8, 1};
    Vec2 t{0, 0};
    rasterTriangle(&none, &a, &b, &c, &t, &t, &t, 0);  // no current buffer: nothing happens
    EXPECT_EQ(rasterGetCell(&none, 0, 0), 0);
}

// One plant: level 0 a single upward triangle over x-z 0..1 (y 0), level 1 the same.
struct PlantFixture {
    MeshObject* levels[2] = {};
    int32_t params[2] = {7, 7};
    int32_t levelCount = 1;
    static PlantFixture*& current()
    {
        static PlantFixture* p = nullptr;
        return p;
    }
    PlantFixture()
    {
        for (MeshObject*& m : levels) {
            m = new MeshObject;
            meshAllocArrays(m, 3, 1);
            m->vertices[0].position = {0, 0, 0};
            m->vertices[1].position = {1, 0, 0};
            m->vertices[2].position = {0, 1, 1};
            m->faces[0].v0 = 0;
            m->faces[0].v1 = 1;
            m->faces[0].v2 = 2;
            meshRelinkFaceVertices(m);
        }
        current() = this;
        scenePlantHooks.describe = [](SceneContext*, int32_t plant, PlantView* out) {
            if (plant != 0) return false;
            PlantFixture* f = current();
            out->levels = f->levelCount;
            for (int i = 0; i < 2; ++i) {
                out->levelMeshes[i] = f->levels[i];
                out->levelParams[i] = f->params[i];
            }
            return true;
        };
    }
    ~PlantFixture()
    {
        scenePlantHooks.describe = nullptr;
        for (MeshObject* m : levels) {
            meshFree(m);
            delete m;
        }
    }
};

TEST(PlantCoverage, TopDownMapOfTheHighestLevel)
{
    ScenePtr scene = makeScene();
    PlantFixture plant;
    const uint8_t alpha[4] = {255, 255, 255, 255};
    uint8_t* map = plantCoverageMap(scene.get(), 0, 4, 4, alpha, 2, 2);
    ASSERT_NE(map, nullptr);
    // The triangle (0,0), (4,0), (0,4) in column/row cells: row 0 full, row 3 column 0 only.
    EXPECT_EQ(map[0], 255);
    EXPECT_EQ(map[3], 255);
    EXPECT_EQ(map[3 * 4 + 0], 255);
    EXPECT_EQ(map[3 * 4 + 1], 0);
    std::free(map);
    // An unknown plant has no map; a description without levels gives an empty one.
    EXPECT_EQ(plantCoverageMap(scene.get(), 1, 4, 4, alpha, 2, 2), nullptr);
    plant.levelCount = -1;
    map = plantCoverageMap(scene.get(), 0, 4, 4, alpha, 2, 2);
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(map[i], 0);
    std::free(map);
}

TEST(PlantCoverage, ZeroExtentMapsToColumnZero)
{
    ScenePtr scene = makeScene();
    PlantFixture plant;
    for (int v = 0; v < 3; ++v) plant.levels[1]->vertices[v].position.x = 0.5f;  // no x extent
    const uint8_t alpha[1] = {255};
    uint8_t* map = plantCoverageMap(scene.get(), 0, 4, 4, alpha, 1, 1);
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(map[i], 0) << i;  // every corner in column 0: no area
    std::free(map);
}

TEST(PlantCoverage, SunMapIsStoredColumnByColumnWithRowsReversed)
{
    ScenePtr scene = makeScene();
    scene->plantShadowMode = 1;
    scene->sunDirection = {0, -1, 0};
    PlantFixture plant;
    const uint8_t alpha[1] = {255};
    uint8_t* map = plantCoverageMap(scene.get(), 0, 8, 8, alpha, 1, 1);
    ASSERT_NE(map, nullptr);
    // The sun-view positions stay in the meshes.
    EXPECT_NE(std::memcmp(&plant.levels[0]->vertices[1].worldPosition, &plant.levels[0]->vertices[1].position,
                          sizeof(Vec3)),
              0);
    int covered = 0;
    for (int i = 0; i < 64; ++i) covered += map[i] == 255;
    EXPECT_GT(covered, 0);
    // Level 1 with another parameter value draws with the opaque stand-in texture even when the
    // plant's own alpha is empty.
    std::free(map);
    const uint8_t clear[1] = {0};
    plant.params[0] = 3;
    map = plantCoverageMap(scene.get(), 0, 8, 8, clear, 1, 1);
    int opaque = 0;
    for (int i = 0; i < 64; ++i) opaque += map[i] == 255;
    EXPECT_GT(opaque, 0);
    std::free(map);
    plant.params[0] = 7;
    map = plantCoverageMap(scene.get(), 0, 8, 8, clear, 1, 1);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(map[i], 0);
    std::free(map);
}

}  // namespace
