/*
 * Builds a cloud sheet as a mesh from a random height grid. The command reads its numbers, has a
 * byte grid filled by midpoint displacement, optionally mirrored and passed through a band, and
 * turns the occupied cells into separate quads of a new world object. Zero has two roles: not yet
 * set while subdividing, and no cloud when quads are chosen. The draws come from the shared random
 * table, rewound first, so a run also moves the position for whoever draws next.
 */
#include "reduvizuz/surfaces/clouds.h"

#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/shape_random.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <vector>

namespace {

// Corners are inclusive grid positions, so neighbouring quadrants share their border cells.
struct Rect {
    int32_t x0, y0, x1, y1;
};

int32_t clampByte(int32_t v) { return std::clamp(v, 0, 255); }

// The offset shrinks with the rectangle: at span 63, half is 31 and r from 0 to 62 gives -170.5 to
// 170.5; at span 2 it is -5.5 or 0. The sum can leave 0 to 255, so callers clamp it.
int32_t displaced(int32_t r, int32_t half, int32_t e) { return int32_t(float(r - half) * 5.5f + float(e)); }

// Fills the edge midpoints and the centre of q. It takes five draws even when those cells are
// already set, so the table position depends only on the number of steps.
void step(uint8_t* grid, int32_t w, const Rect& q)
{
    const int32_t span = q.x1 - q.x0, half = span / 2;
    const int32_t mx = (q.x0 + q.x1) / 2, my = (q.y0 + q.y1) / 2;
    auto at = [&](int32_t x, int32_t y) -> uint8_t& { return grid[x + int64_t(y) * w]; };
    const int32_t c00 = at(q.x0, q.y0), c10 = at(q.x1, q.y0), c01 = at(q.x0, q.y1), c11 = at(q.x1, q.y1);
    const int32_t edge[4] = {(c00 + c10) >> 1, (c01 + c11) >> 1, (c00 + c01) >> 1, (c10 + c11) >> 1};
    uint8_t* point[4] = {&at(mx, q.y0), &at(mx, q.y1), &at(q.x0, my), &at(q.x1, my)};
    int32_t reduced[4];
    int32_t r = tableRandom();
    for (int32_t k = 0; k < 4; ++k) {
        r %= span;
        // A neighbouring rectangle may have set this shared midpoint; keeping it makes both sides
        // meet at one height. A value clamped to 0 still counts as unset, so a later step may fill
        // it.
        if (*point[k] == 0)
            *point[k] = uint8_t(clampByte(displaced(r, half, edge[k])));
        reduced[k] = r;
        r = tableRandom();
    }
    uint8_t& centre = at(mx, my);
    if (centre == 0) {
        // The mean uses this step's own draws, not the stored midpoints, which may come from a
        // neighbour. By now r holds the fifth draw.
        int32_t sum = 0;
        for (int32_t k = 0; k < 4; ++k)
            sum += clampByte(displaced(reduced[k], half, edge[k]));
        centre = uint8_t(clampByte(displaced(r % span, half, sum >> 2)));
    }
}

} // namespace

void genCloudsSubdivide(uint8_t* grid, int32_t w, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // The order of handling is part of the result: steps draw from one sequence, and the first
    // nonzero value in a cell stays.
    std::vector<Rect> stack{{x0, y0, x1, y1}};
    while (!stack.empty()) {
        const Rect q = stack.back();
        stack.pop_back();
        // Width alone ends the division. From 2 upwards both halves are narrower yet at least 1,
        // so the loop finishes and step never takes a remainder by 0. The height may reach 0
        // earlier, and then the upper and lower points coincide.
        if (q.x1 - q.x0 <= 1)
            continue;
        step(grid, w, q);
        const int32_t mx = (q.x0 + q.x1) / 2, my = (q.y0 + q.y1) / 2;
        // Popped in the recursion's order: the three quadrants, then the fourth.
        stack.push_back({mx, my, q.x1, q.y1});
        stack.push_back({q.x0, my, mx, q.y1});
        stack.push_back({mx, q.y0, q.x1, my});
        stack.push_back({q.x0, q.y0, mx, my});
    }
}

// A tent over the open range low to high. With 70 and 130 the peak is at 100: v = 85 gives 15 *
// 255 / 30 = 127, 100 gives 255, 115 gives 128, and 70 or 130 gives 0.
uint8_t genCloudsBand(int32_t v, int32_t low, int32_t high)
{
    const int32_t mid = (low + high) / 2;
    if (!(low < v && v < high))
        return 0;
    // low < v < high makes both divisors positive.
    return uint8_t(v < mid ? (v - low) * 255 / (mid - low) : 255 - (v - mid) * 255 / (high - mid));
}

std::vector<uint8_t> genCloudsGrid(int32_t w, int32_t h, int32_t skip, bool mirror, bool band, int32_t low,
                                   int32_t high)
{
    std::vector<uint8_t> A(size_t(w) * size_t(h), 0);
    genRandomRewind();
    // Skipped draws only move the position, which wraps at the table's size.
    if (skip > 0)
        tableRandomSetPosition(tableRandomPosition() + skip % TABLE_RANDOM_SIZE);
    genCloudsSubdivide(A.data(), w, 0, 0, w - 1, h - 1);
    auto at = [&](int32_t x, int32_t y) -> uint8_t& { return A[size_t(x) + size_t(y) * size_t(w)]; };
    // The first quarter is copied onto the other three. With w = 5, x takes only 0 and 1, so the
    // middle column 2 keeps its own values; an odd height behaves alike.
    if (mirror)
        for (int32_t x = 0; x < w / 2; ++x)
            for (int32_t y = 0; y < h / 2; ++y) {
                const uint8_t v = at(x, y);
                at(w - 1 - x, h - 1 - y) = at(w - 1 - x, y) = at(x, h - 1 - y) = v;
            }
    if (band)
        for (uint8_t& v : A)
            v = genCloudsBand(v, low, high);
    return A;
}

bool rzClouds(RzLine& line)
{
    SceneContext* s = line.scene;
    // A full world is refused before the random position is touched or a mesh is allocated.
    if (s->worldCount >= GEN_OBJECT_SLOTS)
        return false;
    int32_t w = 64, h = 64, low = 70, high = 130, skip = 666, mirror = 0, band = 1;
    genReadInt(line.word(2), w);
    genReadInt(line.word(3), h);
    genReadInt(line.word(4), low);
    genReadInt(line.word(5), high);
    genReadInt(line.word(7), skip);
    genReadInt(line.word(8), mirror);
    genReadInt(line.word(9), band);
    // Below 2 by 2 there is no cell between grid points. The command still goes on and adds an
    // object without faces.
    const bool grid = w >= 2 && h >= 2;
    if (grid && int64_t(w) * h > genSizeCap)
        return false;
    std::vector<uint8_t> A;
    int64_t quads = 0;
    if (grid) {
        A = genCloudsGrid(w, h, skip, mirror != 0, band != 0, low, high);
        auto at = [&](int32_t x, int32_t y) { return A[size_t(x) + size_t(y) * size_t(w)]; };
        // Counting first gives the exact array sizes. The test must stay the same as in the
        // building loop below, or that loop would write past the arrays or leave entries unfilled.
        // A 64 by 64 grid has at most 63 * 63 = 3969 quads.
        for (int32_t x = 1; x < w; ++x)
            for (int32_t y = 1; y < h; ++y)
                quads += at(x, y) != 0 || at(x - 1, y) != 0 || at(x - 1, y - 1) != 0;
        if (quads * 4 > genSizeCap || !genFitsMemoryBudget(quads * 4, quads * 2, "CLOUDS"))
            return false;
    }
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, int32_t(quads * 4), int32_t(quads * 2));
    if (quads > 0) {
        // Grid values become negative y, so 64 lies at -2 and 255 at about -7.97; grid columns run
        // along x and rows along z.
        auto height = [&](int32_t x, int32_t y) { return -float(A[size_t(x) + size_t(y) * size_t(w)]) / 32.0f; };
        int32_t b = 0, f = 0;
        for (int32_t x = 1; x < w; ++x)
            for (int32_t y = 1; y < h; ++y) {
                if (A[size_t(x) + size_t(y) * size_t(w)] == 0 && A[size_t(x - 1) + size_t(y) * size_t(w)] == 0 &&
                    A[size_t(x - 1) + size_t(y - 1) * size_t(w)] == 0)
                    continue;
                const Vec3 corners[4] = {{float(x - 1), height(x - 1, y - 1), float(y - 1)},
                                         {float(x), height(x, y - 1), float(y - 1)},
                                         {float(x), height(x, y), float(y)},
                                         {float(x - 1), height(x - 1, y), float(y)}};
                for (int32_t k = 0; k < 4; ++k)
                    o->vertices[b + k].position = corners[k];
                // Both triangles share the diagonal from corner 0 to corner 2 and are wound the
                // same way. Quads share no vertices, so b moves on by four.
                faceSetVertexIndices(o->faces[f++], b, b + 2, b + 1);
                faceSetVertexIndices(o->faces[f++], b, b + 3, b + 2);
                b += 4;
            }
    }
    o->position = meshRecenterOnBounds(o);
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);
    o->sceneId = s->genCurrentLayer;
    o->rotation = Vec3{0.0f, 0.0f, 0.0f};
    o->renderFlags0 = 0;
    meshResetFaceMarks(o);
    o->changed = 1;
    // A negative slot means there is no new object to focus.
    const int32_t slot = genAppendWorld(s, o);
    if (slot >= 0)
        genFocusNew(s, slot);
    return false;
}
