#include "physics/physics2d/marching_squares.h"

#include "mesh/mesh_object.h"
#include "script/run/run_stop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct MeshDeleter {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

// A w x h image of 4-byte pixels whose first byte is byte(x, y); the other bytes are noise the
// builders must ignore.
std::vector<uint8_t> image(int32_t w, int32_t h, const std::function<uint8_t(int32_t, int32_t)>& byte) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 77);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) pixels[4 * (size_t(y) * size_t(w) + size_t(x))] = byte(x, y);
    return pixels;
}

MeshPtr relief(const std::vector<uint8_t>& img, int32_t w, int32_t h, int32_t grid, int32_t mode, int32_t nt = 0) {
    return MeshPtr(physicsBuildReliefMesh(img.data(), int64_t(img.size()), w, h, grid, nt, mode));
}

MeshPtr sprite(const std::vector<uint8_t>& img, int32_t w, int32_t h, int32_t grid) {
    return MeshPtr(physicsBuildSpriteMesh(img.data(), int64_t(img.size()), w, h, grid));
}

struct Bounds {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

Bounds boundsOf(const MeshObject& m) {
    Bounds b;
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        const Vec3& p = m.vertices[i].position;
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
        b.minZ = std::min(b.minZ, p.z), b.maxZ = std::max(b.maxZ, p.z);
    }
    return b;
}

// Area of a face in the x-z plane; positive when it faces +y (the builders' winding).
float areaXZ(const MeshObject& m, const MeshFace& f) {
    const Vec3& a = m.vertices[f.v0].position;
    const Vec3& b = m.vertices[f.v1].position;
    const Vec3& c = m.vertices[f.v2].position;
    return 0.5f * ((c.z - a.z) * (b.x - a.x) - (c.x - a.x) * (b.z - a.z));
}

// Twice the area of (a, b, p) in the same sense: not negative for every edge a-b of a face when p is
// inside it.
float edgeSide(const Vec3& a, const Vec3& b, float x, float z) { return (z - a.z) * (b.x - a.x) - (x - a.x) * (b.z - a.z); }

// Edges used by exactly one face, by vertex index.
std::vector<std::pair<int32_t, int32_t>> openEdges(const MeshObject& m) {
    std::map<std::pair<int32_t, int32_t>, int32_t> uses;
    for (int32_t i = 0; i < m.faceCount; ++i) {
        const int32_t v[3] = {m.faces[i].v0, m.faces[i].v1, m.faces[i].v2};
        for (int32_t k = 0; k < 3; ++k) ++uses[std::minmax(v[k], v[(k + 1) % 3])];
    }
    std::vector<std::pair<int32_t, int32_t>> open;
    for (const auto& [edge, count] : uses)
        if (count == 1) open.push_back(edge);
    return open;
}

// The vertex whose texture coordinates lie at pixel (x, z) of a w x h relief; -1 when none.
int32_t vertexAtPixel(const MeshObject& m, int32_t w, int32_t h, float x, float z) {
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        const Vec2& uv = m.vertices[i].uv;
        if (std::fabs(uv.x * float(w) - x) < 1e-3f && std::fabs(uv.y * float(h) - z) < 1e-3f) return i;
    }
    return -1;
}

uint8_t white(int32_t, int32_t) { return 255; }

TEST(PhysicsMarching, AllBlackGivesNoMesh) {
    const auto black = image(64, 64, [](int32_t, int32_t) { return uint8_t(0); });
    EXPECT_EQ(relief(black, 64, 64, 8, 1), nullptr);
    EXPECT_EQ(sprite(black, 64, 64, 8), nullptr);
}

TEST(PhysicsMarching, AllWhiteIsAFlatSevenBySevenSquare) {
    const auto img = image(64, 64, white);
    const MeshPtr m = relief(img, 64, 64, 8, 0, 5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount, 64);
    EXPECT_EQ(m->faceCount, 98);
    const Bounds b = boundsOf(*m);
    EXPECT_FLOAT_EQ(b.minX, -3.5f);
    EXPECT_FLOAT_EQ(b.maxX, 3.5f);
    EXPECT_FLOAT_EQ(b.minZ, -3.5f);
    EXPECT_FLOAT_EQ(b.maxZ, 3.5f);
    EXPECT_FLOAT_EQ(b.minY, 0.0f);
    EXPECT_FLOAT_EQ(b.maxY, 0.0f);
    EXPECT_EQ(m->renderFlags0, 2);
    EXPECT_EQ(m->renderFlags1, 2);
    EXPECT_EQ(m->changed, 1);
    float area = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        EXPECT_EQ(f.texture, 5);
        EXPECT_EQ(f.p0, &m->vertices[f.v0]);
        EXPECT_NEAR(f.normal.y, 1.0f, 1e-6f);
        area += areaXZ(*m, f);
    }
    EXPECT_NEAR(area, 49.0f, 1e-3f);
    // Texture coordinates stay on the image: grid point 7 of 8 lies at 56 / 64.
    EXPECT_FLOAT_EQ(m->vertices[63].uv.x, 0.875f);
    EXPECT_FLOAT_EQ(m->vertices[63].uv.y, 0.875f);

    const MeshPtr s = sprite(img, 64, 64, 8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertexCount, 64);
    EXPECT_EQ(s->faceCount, 98);
    const Bounds sb = boundsOf(*s);
    EXPECT_FLOAT_EQ(sb.minX, -4.0f);
    EXPECT_FLOAT_EQ(sb.maxX, 3.0f);
    EXPECT_FLOAT_EQ(sb.minZ, -4.0f);
    EXPECT_FLOAT_EQ(sb.maxZ, 3.0f);
    EXPECT_EQ(s->renderFlags0, 2);
    EXPECT_EQ(s->renderFlags1, 2);
    EXPECT_EQ(s->changed, 1);
    EXPECT_FLOAT_EQ(s->vertices[0].uv.x, -0.5f);
}

// On a 40 x 40 white image with grid 8 the 5 x 5 grid points span 0 .. 6.4; point (2, 2) is the middle
// of the bounds, (2, 0) and (0, 2) the middles of two sides. Heights are compared as differences,
// since the recentring moves every vertex alike.
TEST(PhysicsMarching, HeightProfilesRiseWhereTheirShapesSay) {
    const auto img = image(40, 40, white);
    struct Row {
        int32_t mode;
        float middleOverCorner, sideXOverCorner, sideZOverCorner;
    };
    const Row rows[] = {
        {0, 0, 0, 0},    {1, 1.5f, 0, 0},    {2, 1.5f, 1.5f, 0}, {3, 1.5f, 0, 1.5f},
        {4, 1.5f, 0, 0}, {5, 1.5f, 1.5f, 0}, {6, 1.5f, 0, 1.5f}, {8, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const MeshPtr m = relief(img, 40, 40, 8, r.mode);
        ASSERT_NE(m, nullptr) << r.mode;
        ASSERT_EQ(m->vertexCount, 25);
        const auto y = [&](int32_t i, int32_t j) { return m->vertices[i + 5 * j].position.y; };
        EXPECT_NEAR(y(2, 2) - y(0, 0), r.middleOverCorner, 1e-5f) << r.mode;
        EXPECT_NEAR(y(2, 0) - y(0, 0), r.sideXOverCorner, 1e-5f) << r.mode;
        EXPECT_NEAR(y(0, 2) - y(0, 0), r.sideZOverCorner, 1e-5f) << r.mode;
        EXPECT_NEAR(y(4, 4) - y(0, 0), 0.0f, 1e-5f) << r.mode;
    }
}

// Profile 7 reads the smoothed reduced copy of the image: 40 of the 64 columns are bright, so the copy
// is 12 x 12 and its columns 0 .. 4 take the dark part. The leftmost vertices read column 0 (window
// 0 .. 2, all dark) and the rightmost column 9 (window 6 .. 11, all bright).
TEST(PhysicsMarching, ProfileSevenFollowsTheSmoothedImage) {
    const auto img = image(64, 64, [](int32_t x, int32_t) { return uint8_t(x < 24 ? 64 : 255); });
    const MeshPtr m = relief(img, 64, 64, 8, 7);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->vertexCount, 64);
    for (int32_t j = 0; j < 8; ++j) {
        const float left = m->vertices[8 * j].position.y;
        const float right = m->vertices[7 + 8 * j].position.y;
        EXPECT_NEAR(right - left, (255 - 64) * 1.5f / 255, 1e-4f) << j;
        EXPECT_NEAR(left, m->vertices[0].position.y, 1e-6f) << j;
    }
}

// Columns 0 .. 11 solid, grid 8: the cells between columns 8 and 16 cross at x = 12 on their rows and,
// walking the diagonal left and down from (16, 0), at (11, 5). Neighbouring cells share crossings.
TEST(PhysicsMarching, ReliefCrossingsLieWhereTheMaskChanges) {
    const auto img = image(24, 24, [](int32_t x, int32_t) { return uint8_t(x < 12 ? 200 : 0); });
    const MeshPtr m = relief(img, 24, 24, 8, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount, 9 + 5);
    EXPECT_EQ(m->faceCount, 4 + 6);
    const float crossings[][2] = {{12, 0}, {12, 8}, {12, 16}, {11, 5}, {11, 13}};
    for (const auto& c : crossings) EXPECT_GE(vertexAtPixel(*m, 24, 24, c[0], c[1]), 9) << c[0] << "," << c[1];
    for (int32_t i = 0; i < m->faceCount; ++i) EXPECT_GT(areaXZ(*m, m->faces[i]), 0.0f) << i;
}

// The same mask as a sprite: the open edges outline the solid part, x 0 .. 12 and z 0 .. 16 pixels,
// which is -4 .. 0 and -4 .. 4/3 once centred and scaled by 8 / 24.
TEST(PhysicsMarching, SpriteOpenEdgesOutlineTheSolidPart) {
    const auto img = image(24, 24, [](int32_t x, int32_t) { return uint8_t(x < 12 ? 255 : 0); });
    const MeshPtr m = sprite(img, 24, 24, 8);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount, 9 + 3);
    for (int32_t i = 9; i < m->vertexCount; ++i) EXPECT_NEAR(m->vertices[i].position.x, 0.0f, 1e-6f) << "crossing " << i;
    const float right = 0.0f, bottom = 4.0f / 3.0f;
    float area = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) area += areaXZ(*m, m->faces[i]);
    EXPECT_NEAR(area, 4.0f * (bottom + 4.0f), 1e-4f);
    const auto onOutline = [&](const Vec3& p) {
        return std::fabs(p.x + 4) < 1e-5f || std::fabs(p.x - right) < 1e-5f || std::fabs(p.z + 4) < 1e-5f ||
               std::fabs(p.z - bottom) < 1e-5f;
    };
    float perimeter = 0;
    for (const auto& [a, b] : openEdges(*m)) {
        const Vec3& p = m->vertices[a].position;
        const Vec3& q = m->vertices[b].position;
        const Vec3 mid{(p.x + q.x) / 2, 0, (p.z + q.z) / 2};
        EXPECT_TRUE(onOutline(p) && onOutline(q) && onOutline(mid)) << a << "-" << b;
        perimeter += std::hypot(q.x - p.x, q.z - p.z);
    }
    EXPECT_NEAR(perimeter, 2 * (4.0f + bottom + 4.0f), 1e-4f);
}

// Each case of a sprite cell covers exactly its solid part; a saddle (two opposite solid corners) is
// covered whole. One 16 x 16 image, grid 8, one cell with corners at 0 and 8; solid pixels are those
// whose corner quadrant (split at 4) is listed.
TEST(PhysicsMarching, SpriteCellsCoverTheirSolidCorners) {
    struct Row {
        const char* name;
        bool quadrant[4];  // top-left, top-right, bottom-right, bottom-left
        int32_t faces;
        float area;        // pixels
    };
    const Row rows[] = {
        {"one corner", {true, false, false, false}, 1, 8},
        {"one side", {true, true, false, false}, 2, 32},
        {"three corners", {true, true, true, false}, 3, 56},
        {"all four", {true, true, true, true}, 2, 64},
    };
    for (const Row& r : rows) {
        const auto img = image(16, 16, [&](int32_t x, int32_t y) {
            const int32_t q = y < 4 ? (x < 4 ? 0 : 1) : (x < 4 ? 3 : 2);
            return uint8_t(r.quadrant[q] ? 255 : 0);
        });
        const MeshPtr m = sprite(img, 16, 16, 8);
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_EQ(m->faceCount, r.faces) << r.name;
        float area = 0;
        for (int32_t i = 0; i < m->faceCount; ++i) {
            EXPECT_GT(areaXZ(*m, m->faces[i]), 0.0f) << r.name << " face " << i;
            area += areaXZ(*m, m->faces[i]);
        }
        // Positions are pixels times 8 / 16.
        EXPECT_NEAR(area, r.area * 0.25f, 1e-4f) << r.name;
    }

    const auto saddle = image(16, 16, [](int32_t x, int32_t y) { return uint8_t((x < 4) == (y < 4) ? 255 : 0); });
    const MeshPtr m = sprite(saddle, 16, 16, 8);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->faceCount, 12);
    for (float px = 0.25f; px < 8; px += 0.5f) {
        for (float pz = 0.25f; pz < 8; pz += 0.5f) {
            const float x = (px - 8) * 0.5f, z = (pz - 8) * 0.5f;
            bool covered = false;
            for (int32_t i = 0; i < m->faceCount && !covered; ++i) {
                const MeshFace& f = m->faces[i];
                const Vec3* v[3] = {&m->vertices[f.v0].position, &m->vertices[f.v1].position,
                                    &m->vertices[f.v2].position};
                bool inside = true;
                for (int32_t k = 0; k < 3; ++k) {
                    const Vec3& a = *v[k];
                    const Vec3& b = *v[(k + 1) % 3];
                    inside = inside && edgeSide(a, b, x, z) >= -1e-6f;
                }
                covered = inside;
            }
            EXPECT_TRUE(covered) << px << "," << pz;
        }
    }
}

TEST(PhysicsMarching, BadSizesAndShortBuffersGiveNoMesh) {
    const auto img = image(64, 64, white);
    const int64_t size = int64_t(img.size());
    struct Row {
        const char* name;
        const uint8_t* data;
        int64_t size;
        int32_t w, h, grid;
    };
    const Row rows[] = {
        {"grid 0", img.data(), size, 64, 64, 0},
        {"negative grid", img.data(), size, 64, 64, -8},
        {"width 0", img.data(), size, 0, 64, 8},
        {"negative height", img.data(), size, 64, -64, 8},
        {"null image", nullptr, size, 64, 64, 8},
        {"buffer one byte short", img.data(), size - 1, 64, 64, 8},
        {"sizes whose product overflows 32 bits", img.data(), size, 65536, 65536, 8},
        {"sizes whose product overflows 64 bits", img.data(), size, INT32_MAX, INT32_MAX, 1},
        {"grid larger than the image", img.data(), size, 64, 64, 65},
        {"one grid point across", img.data(), size, 64, 64, 33},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(physicsBuildReliefMesh(r.data, r.size, r.w, r.h, r.grid, 0, 7), nullptr) << r.name;
        EXPECT_EQ(physicsBuildSpriteMesh(r.data, r.size, r.w, r.h, r.grid), nullptr) << r.name;
    }
    // A small dark image reduces to a single pixel for profile 7 rather than to nothing.
    const auto dim = image(8, 8, [](int32_t, int32_t) { return uint8_t(100); });
    const MeshPtr m = relief(dim, 8, 8, 2, 7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->faceCount, 18);
}

// A stop request (the run is ending) makes neither mesh; cleared, the same image traces again.
TEST(PhysicsMarching, AStopRequestMakesNoMesh) {
    const auto disc = image(64, 64, [](int32_t x, int32_t y) { return uint8_t((x - 32) * (x - 32) + (y - 32) * (y - 32) < 400 ? 255 : 0); });
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(relief(disc, 64, 64, 4, 0), nullptr);
    EXPECT_EQ(sprite(disc, 64, 64, 4), nullptr);
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_NE(relief(disc, 64, 64, 4, 0), nullptr);
    EXPECT_NE(sprite(disc, 64, 64, 4), nullptr);
}

// A checkerboard at pixel scale makes every edge of every cell a crossing: the most vertices a grid
// can have, one per grid point and three per point for its edges.
TEST(PhysicsMarching, CheckerboardCrossesEveryEdgeOnce) {
    const auto img = image(16, 16, [](int32_t x, int32_t y) { return uint8_t((x + y) % 2 ? 255 : 0); });
    const MeshPtr r = relief(img, 16, 16, 1, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->vertexCount, 256 + 2 * 15 * 16);  // the diagonals join equal corners
    const MeshPtr s = sprite(img, 16, 16, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertexCount, 256 + 2 * 15 * 16);
    EXPECT_EQ(s->faceCount, 15 * 15 * 12);  // every cell a saddle
}

TEST(PhysicsMarching, MaskRunEndStopsAtTheFirstDifferentValue) {
    const uint8_t values[] = {255, 255, 7, 7, 255, 7, 7, 7};  // 4 x 2
    const MarchingMask mask{values, 4, 2};
    EXPECT_EQ(physics2dMaskRunEnd(mask, 0, 0, true), 2.0f);
    EXPECT_EQ(physics2dMaskRunEnd(mask, 2, 0, true), 4.0f);  // to the end of the row
    EXPECT_EQ(physics2dMaskRunEnd(mask, 1, 1, true), 4.0f);
    EXPECT_EQ(physics2dMaskRunEnd(mask, 0, 0, false), 2.0f);
    EXPECT_EQ(physics2dMaskRunEnd(mask, 1, 0, false), 1.0f);
    EXPECT_EQ(physics2dMaskRunEnd(mask, 4, 0, true), 4.0f);  // outside: stays
    EXPECT_EQ(physics2dMaskRunEnd(mask, 0, -1, false), -1.0f);
}

// Offsets -3 .. +2 weigh by rows and columns 0 .. 5 of the table; outside pixels count in neither sum.
TEST(PhysicsMarching, BlurWeighsTheWindowAndOnlyPixelsInside) {
    const int32_t table[7][7] = {
        {0, 1, 1, 2, 1, 1, 0}, {1, 2, 3, 5, 3, 2, 1}, {1, 3, 5, 6, 5, 3, 1}, {2, 5, 6, 8, 6, 5, 2},
        {1, 3, 5, 6, 5, 3, 1}, {1, 2, 3, 5, 3, 2, 1}, {0, 1, 1, 2, 1, 1, 0},
    };
    int32_t total = 0;
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 6; ++c) total += table[r][c];
    const int32_t n = 12;
    std::vector<uint8_t> source(n * n, 0), target(n * n, 99);
    source[6 * n + 6] = 255;
    physics2dBlurMask(source.data(), target.data(), n, n);
    // Target (x, y) sees the bright pixel at offset (6 - x, 6 - y).
    const int32_t cases[][2] = {{6, 6}, {9, 9}, {4, 6}, {6, 8}, {5, 7}, {8, 4}};
    for (const auto& c : cases) {
        const int32_t dx = 6 - c[0], dy = 6 - c[1];
        EXPECT_EQ(target[size_t(c[1] * n + c[0])], table[dy + 3][dx + 3] * 255 / total) << c[0] << "," << c[1];
    }
    EXPECT_EQ(target[size_t(6 * n + 3)], 0);  // offset +3 is outside the window
    EXPECT_EQ(target[size_t(3 * n + 6)], 0);

    std::vector<uint8_t> flat(7 * 5, 200), out(7 * 5, 0);
    physics2dBlurMask(flat.data(), out.data(), 7, 5);
    for (uint8_t v : out) EXPECT_EQ(v, 200);
    const uint8_t one = 9;
    uint8_t single = 0;
    physics2dBlurMask(&one, &single, 1, 1);
    EXPECT_EQ(single, 9);
}

}  // namespace
