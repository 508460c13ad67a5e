/*
 * Runs the tetrahedral cell polygoniser on single cells and on small grids of sampled fields. Both
 * helpers follow the same order: base corners once, mirroring for the cell's indices, then corner
 * positions and values, and last the cell call with one callback that makes vertices and one that
 * takes triangles. The single-cell tests compare triangle counts, while the grid tests examine the
 * facing of the triangles and how their edges pair up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>
#include "modelling/tetra_polygonise.h"

namespace {

struct Triangle {
    Vec3 a, b, c;
};

// Runs the cell method over cells [lo, hi)^3 of a field, with a plain interpolating vertex operation.
template <class Field>
std::vector<Triangle> polygonise(Field field, int lo, int hi, float level) {
    TetraCell cell;
    tetraBaseCorners(cell);
    std::vector<Vec3> vertices;
    std::vector<Triangle> triangles;
    for (int i = lo; i < hi; ++i)
        for (int j = lo; j < hi; ++j)
            for (int k = lo; k < hi; ++k) {
                tetraMirror(cell, i, j, k);
                for (int c = 0; c < 8; ++c) {
                    // Read after tetraMirror, because the offsets that apply depend on the cell's
                    // indices.
                    cell.position[c] = {float(i + cell.dx[c]), float(j + cell.dy[c]), float(k + cell.dz[c])};
                    cell.value[c] = field(cell.position[c]);
                }
                tetraPolygoniseCell(
                    cell, level,
                    [&](Vec3 p, float a, Vec3 q, float b) {
                        // Fraction of the way from p to q at which the field reaches the level: a
                        // = 0, b = 2 and level 0.5 give 0.25. The division needs a and b to
                        // differ.
                        const float f = (level - a) / (b - a);
                        vertices.push_back({p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f});
                        // Each call adds a vertex, even where another cell has already made one at
                        // the same place, so indices cannot show which triangles are neighbours.
                        return int32_t(vertices.size() - 1);
                    },
                    [&](int32_t a, int32_t b, int32_t c) {
                        triangles.push_back({vertices[size_t(a)], vertices[size_t(b)], vertices[size_t(c)]});
                    });
            }
    return triangles;
}

int trianglesOfOneCell(const float (&values)[8], float level) {
    TetraCell cell;
    tetraBaseCorners(cell);
    tetraMirror(cell, 0, 0, 0);
    for (int c = 0; c < 8; ++c) {
        cell.position[c] = {float(cell.dx[c]), float(cell.dy[c]), float(cell.dz[c])};
        cell.value[c] = values[c];
    }
    int count = 0;
    int next = 0;
    // Running numbers are enough as vertex indices here, since only the triangles are counted.
    tetraPolygoniseCell(
        cell, level, [&](Vec3, float, Vec3, float) { return next++; }, [&](int32_t, int32_t, int32_t) { ++count; });
    return count;
}

Vec3 crossOf(Vec3 u, Vec3 v) { return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x}; }
Vec3 minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

} // namespace

// A lone corner above the level gives one triangle in each tetrahedron that it belongs to: one for
// corner 0, four for corner 4.
TEST(TetraPolygonise, TrianglesOfSingleCells) {
    struct Case {
        const char* name;
        float values[8];
        int triangles;
    } cases[] = {
        {"corner 0 alone above", {1, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"corner 4 alone above", {0, 0, 0, 0, 1, 0, 0, 0}, 4},
        {"all on the level", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0},
        {"all above", {1, 1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(trianglesOfOneCell(c.values, 0.5f), c.triangles) << c.name;
}

TEST(TetraPolygonise, CornerOnTheLevelOpensAHole) {
    // Tetrahedron 1 (corners 0, 1, 4, 2): corner 0 above, corner 1 on the level, 4 and 2 below. The
    // corner on the level crosses nothing, so that tetrahedron gives nothing; with corner 1 below it
    // gives a triangle.
    const float onLevel[8] = {1, 0.5f, 0, 0, 0, 0, 0, 0};
    // Differs from onLevel in corner 1 alone, so the change from 0 to 1 triangle comes from that
    // corner.
    const float below[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(trianglesOfOneCell(onLevel, 0.5f), 0);
    EXPECT_EQ(trianglesOfOneCell(below, 0.5f), 1);
}

TEST(TetraPolygonise, TrianglesFaceTheRisingField) {
    const auto triangles = polygonise([](Vec3 p) { return p.x + p.y + p.z; }, -3, 3, 0.0f);
    ASSERT_FALSE(triangles.empty());
    for (const Triangle& t : triangles) {
        // The field rises along (1, 1, 1), so the sum of the normal's components is its dot
        // product with that direction.
        const Vec3 n = crossOf(minus(t.b, t.a), minus(t.c, t.a));
        const float area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Rounding decides the direction of a sliver's normal, so its sign proves nothing.
        if (area < 1e-6f) continue;
        EXPECT_GT(n.x + n.y + n.z, 0.0f);
    }
}

// No grid corner has the value 2.05, the nearest being (1, 1, 1) with 2.04, so the hole of the
// on-level case cannot appear here.
TEST(TetraPolygonise, TiltedPlaneOverBothParitiesHasNoGaps) {
    // Every edge of a closed strip between the grid's outer walls is shared by two triangles in
    // opposite directions; edges on the outer walls are the strip's border.
    const auto triangles = polygonise([](Vec3 p) { return p.x + 0.31f * p.y + 0.73f * p.z; }, 0, 4, 2.05f);
    ASSERT_FALSE(triangles.empty());
    // Rounds to steps of 1e-4, so that cells which compute a shared vertex with slightly different
    // rounding still get equal keys.
    auto key = [](Vec3 p) { return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)); };
    using Key = decltype(key(Vec3{}));
    std::map<std::pair<Key, Key>, int> edges;
    for (const Triangle& t : triangles) {
        const Vec3 v[3] = {t.a, t.b, t.c};
        for (int e = 0; e < 3; ++e) {
            const Key a = key(v[e]), b = key(v[(e + 1) % 3]);
            if (a == b) continue;
            ++edges[{a, b}];
        }
    }
    auto onWall = [](Vec3 p) {
        auto wall = [](float c) { return std::fabs(c) < 1e-4f || std::fabs(c - 4.0f) < 1e-4f; };
        return wall(p.x) || wall(p.y) || wall(p.z);
    };
    for (const auto& [edge, count] : edges) {
        // A second use of the same directed edge would mean two neighbours with opposite winding,
        // or a doubled triangle.
        EXPECT_EQ(count, 1);
        const bool paired = edges.count({edge.second, edge.first}) == 1;
        if (!paired) {
            const Vec3 a{std::get<0>(edge.first) / 1e4f, std::get<1>(edge.first) / 1e4f, std::get<2>(edge.first) / 1e4f};
            const Vec3 b{std::get<0>(edge.second) / 1e4f, std::get<1>(edge.second) / 1e4f, std::get<2>(edge.second) / 1e4f};
            EXPECT_TRUE(onWall(a) && onWall(b)) << "gap at " << a.x << "," << a.y << "," << a.z;
        }
    }
}
