// CLOUDS: repeatable grids, the mirror and the band, the mesh of the non-empty cells and refusals.

#include "../rz_fixture.h"

#include "foundation/maths/table_random.h"
#include "reduvizuz/surfaces/clouds.h"

#include <vector>

namespace {

// Flattens the vertices to x, y, z in vertex order, so that two meshes can be compared exactly
// with one vector comparison. A mesh of 2 vertices gives 6 floats.
std::vector<float> positions(const MeshObject* o)
{
    std::vector<float> p;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        p.insert(p.end(), {o->vertices[i].position.x, o->vertices[i].position.y, o->vertices[i].position.z});
    return p;
}

} // namespace

// The band 70 to 130 peaks at its middle, 100, and is 0 at both ends and outside. The rising side
// truncates: 85 gives 15 * 255 / 30 = 127.5, so 127. The falling side subtracts the truncated step
// from 255: 115 gives 255 - 127 = 128, and 129 gives 255 - 246 = 9.
TEST(RzClouds, BandValues)
{
    struct Row {
        int32_t v, want;
    } rows[] = {{100, 255}, {70, 0}, {60, 0}, {85, 127}, {71, 8}, {115, 128}, {129, 9}, {130, 0}, {255, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(genCloudsBand(row.v, 70, 130), row.want) << row.v;
}

TEST(RzClouds, GridsRepeatAndMirror)
{
    const std::vector<uint8_t> a = genCloudsGrid(33, 17, 666, false, false, 70, 130);
    EXPECT_EQ(genCloudsGrid(33, 17, 666, false, false, 70, 130), a);
    EXPECT_NE(genCloudsGrid(33, 17, 667, false, false, 70, 130), a);
    // The skip wraps with the table: a full turn more gives the same grid.
    EXPECT_EQ(genCloudsGrid(33, 17, 666 + TABLE_RANDOM_SIZE, false, false, 70, 130), a);
    int32_t set = 0;
    for (uint8_t v : a)
        set += v != 0;
    EXPECT_GT(set, 33 * 17 / 2);
    // An even and an odd width: at 17 the middle column, x = 8, has no partner and is not
    // compared.
    for (int32_t w : {16, 17}) {
        const int32_t h = 12;
        const std::vector<uint8_t> m = genCloudsGrid(w, h, 5, true, false, 70, 130);
        for (int32_t x = 0; x < w / 2; ++x)
            for (int32_t y = 0; y < h / 2; ++y) {
                const uint8_t v = m[size_t(x + y * w)];
                EXPECT_EQ(m[size_t(w - 1 - x + y * w)], v);
                EXPECT_EQ(m[size_t(x + (h - 1 - y) * w)], v);
                EXPECT_EQ(m[size_t(w - 1 - x + (h - 1 - y) * w)], v);
            }
    }
}

TEST_F(RzTest, CloudsBuildsAFocusedObjectOfQuads)
{
    addWorld();
    scene->selectedObject = 0;
    EXPECT_FALSE(run("CLOUDS x 64 48"));  // the line goes on
    ASSERT_EQ(scene->worldCount, 2);
    MeshObject* o = scene->worldObjects[1];
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_EQ(scene->selectedObject2, 0);
    EXPECT_GT(o->faceCount, 0);
    // Each cell is a quad with four vertices of its own and two triangles, so 10 cells would give
    // 40 vertices and 20 faces.
    EXPECT_EQ(o->vertexCount, 2 * o->faceCount);
    // Centred on its bounds, placed where the grid was built; heights up (y <= 0 before centring).
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec3& p = o->vertices[i].position;
        lo = Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-5f);
    EXPECT_NEAR(lo.z + hi.z, 0.0f, 1e-5f);
    // Adding the object's position undoes the centring, so these two bounds are checked in the
    // coordinates the grid was built in.
    EXPECT_LE(o->position.y + hi.y, 1e-5f);
    EXPECT_GE(o->position.x + lo.x, -1e-5f);
    EXPECT_EQ(o->renderFlags0, 0);
    const std::vector<float> first = positions(o);
    // The same line again must give identical vertices at index 2, so nothing left by the first
    // run may shift the result.
    run("CLOUDS x 64 48");
    EXPECT_EQ(positions(scene->worldObjects[2]), first);
}

TEST_F(RzTest, CloudsWithoutCellsOrRoom)
{
    // The line returns false in every row, so the object count is what tells a refusal from an
    // empty result.
    struct Row {
        const char* line;
        bool appended;
    } rows[] = {
        {"CLOUDS x 16 16 0 1", true},       // nothing inside the band: no faces
        {"CLOUDS x 1 64", true},            // narrower than 2: no faces
        {"CLOUDS x -5 -5", true},
        {"CLOUDS x 100000 100000", false},  // beyond the size cap
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const int32_t before = scene->worldCount;
        EXPECT_FALSE(run(row.line));
        ASSERT_EQ(scene->worldCount, before + (row.appended ? 1 : 0));
        if (row.appended) {
            EXPECT_EQ(scene->worldObjects[before]->faceCount, 0);
        }
    }
    // Only the count is raised to the table size, with no objects behind it, which is enough to
    // test the refusal.
    scene->worldCount = GEN_OBJECT_SLOTS;
    run("CLOUDS x 8 8");
    EXPECT_EQ(scene->worldCount, GEN_OBJECT_SLOTS);
    scene->worldCount = 4;
}
