/*
 * Draws textured triangles on the CPU into a grid of colour and depth cells, and uses that to turn
 * a plant's meshes into a square map of coverage bytes. A triangle is snapped to whole cells,
 * split at its middle corner into two halves, and each half is filled row by row as spans, which
 * do the depth test, alpha lookup and blending. The calls share the state in RasterGrid: the size
 * is set before a buffer is added, the buffer is selected and cleared, and the texture and depth
 * range are set before drawing. Drawing, clearing and reading do nothing to cells while no buffer
 * is selected.
 */
#include "scene/lighting/raster_grid.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "scene/lighting/zone_links.h"
#include "scene/scene_context.h"

namespace {

struct GridCorner {
    float x, y, z, u, v;
};

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The corner values of an edge at a row, by the row's place between the edge's ends.
GridCorner along(const GridCorner& a, const GridCorner& b, float y)
{
    // A level edge has no row range to divide by, so it yields the values of its first end.
    const float t = b.y != a.y ? (y - a.y) / (b.y - a.y) : 0.0f;
    return {lerp(a.x, b.x, t), y, lerp(a.z, b.z, t), lerp(a.u, b.u, t), lerp(a.v, b.v, t)};
}

// Rows top.y up to (not including) bottom.y between the long edge (a to c) and the short one.
void drawHalf(RasterGrid* g, const GridCorner& a, const GridCorner& c, const GridCorner& top, const GridCorner& bottom)
{
    // Clamping to the grid here keeps the loop from walking rows above or below it. The bottom row
    // is left out so that the row where the two halves meet is drawn once; with alpha blending a
    // second pass would count it twice.
    const int32_t first = std::max(int32_t(top.y), 0);
    const int32_t end = std::min(int32_t(bottom.y), g->height);
    for (int32_t row = first; row < end; ++row) {
        GridCorner l = along(a, c, float(row));
        GridCorner r = along(top, bottom, float(row));
        // The long edge may lie on either side of the middle corner, so the ends are ordered here;
        // the whole corner is swapped so depth and texture coordinates stay with their column.
        if (r.x < l.x) std::swap(l, r);
        rasterSpan(g, row, int32_t(l.x), int32_t(r.x + 0.5f), l.z, l.u, l.v, r.z, r.u, r.v);
    }
}

bool passesDepth(int32_t mode, float incoming, float stored)
{
    if (mode == 0) return incoming < stored;
    if (mode == 1) return incoming > stored;
    // Mode 2 accepts every depth; a mode other than 0, 1 or 2 rejects everything.
    return mode == 2;
}

// Repeats the texture in both directions. The remainder of a negative number is negative in C++,
// so it is moved up by one size: -4 with size 16 gives 12. The size must be positive, which
// rasterSpan checks first.
int32_t wrap(float scaled, int32_t size)
{
    int32_t i = int32_t(scaled) % size;
    return i < 0 ? i + size : i;
}

// Maps value into 0..count over [lo, hi]; a zero extent maps to 0.
float mapAxis(float value, float lo, float hi, float count)
{
    // For example, 3 in the range 1 to 5 over 64 columns gives 32. The value hi itself gives
    // count, one past the last cell, which the exclusive ends in drawHalf and rasterSpan keep out.
    return hi > lo ? (value - lo) * count / (hi - lo) : 0.0f;
}

// The caller starts with an inverted box (lo hugely positive, hi hugely negative), so the first
// point sets both corners.
void growBox(Vec3& lo, Vec3& hi, const Vec3& p)
{
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

bool validFace(const MeshObject* m, const MeshFace& f)
{
    return f.v0 >= 0 && f.v1 >= 0 && f.v2 >= 0 && f.v0 < m->vertexCount && f.v1 < m->vertexCount &&
           f.v2 < m->vertexCount;
}

// Every face of the mesh with its corners mapped to (column, row, depth) by `map`.
template <class Map>
void drawMesh(RasterGrid* g, const MeshObject* m, Map map)
{
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        if (!validFace(m, face)) continue;
        const int32_t idx[3] = {face.v0, face.v1, face.v2};
        Vec3 p[3];
        Vec2 t[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = map(m->vertices[idx[k]]);
            t[k] = m->vertices[idx[k]].uv;
        }
        rasterTriangle(g, &p[0], &p[1], &p[2], &t[0], &t[1], &t[2], 0);
    }
}

}  // namespace

// Existing buffers are not resized, and every cell index is computed from this size, so it has to
// be set before rasterAddBuffer.
void rasterSetSize(RasterGrid* g, int32_t width, int32_t height)
{
    g->width = std::max(width, 0);
    g->height = std::max(height, 0);
}

int32_t rasterAddBuffer(RasterGrid* g)
{
    for (int32_t i = 0; i < RASTER_BUFFERS; ++i) {
        if (g->buffers[i] != nullptr) continue;
        const size_t cells = size_t(g->width) * size_t(g->height);
        // At least one cell is requested, so a grid of zero size still gets a non-null pointer and
        // its slot counts as taken. The cells hold no defined values until rasterClear, and the
        // new buffer is not selected.
        g->buffers[i] = static_cast<RasterCell*>(std::malloc(std::max<size_t>(cells, 1) * sizeof(RasterCell)));
        return g->buffers[i] != nullptr ? i : -1;
    }
    return -1;
}

void rasterSelectBuffer(RasterGrid* g, int32_t slot)
{
    // A slot of -1 from a failed rasterAddBuffer leaves the selection as it was.
    if (slot >= 0 && slot < RASTER_BUFFERS) g->current = g->buffers[slot];
}

void rasterClear(RasterGrid* g, int32_t value, float depth)
{
    const size_t cells = size_t(g->width) * size_t(g->height);
    if (g->current != nullptr)
        for (size_t i = 0; i < cells; ++i) g->current[i] = {value, depth};
    if (g->uvBuffer != nullptr)
        for (size_t i = 0; i < cells; ++i) g->uvBuffer[i] = {-666.0f, -666.0f};
}

void rasterSetOption(RasterGrid* g, int32_t option, int32_t value)
{
    if (option == 1) g->depthMode = value;
}

void rasterTriangle(RasterGrid* g, const Vec3* p0, const Vec3* p1, const Vec3* p2, const Vec2* t0, const Vec2* t1,
                    const Vec2* t2, int32_t)
{
    if (g->current == nullptr) return;
    GridCorner c[3] = {{p0->x, p0->y, p0->z, t0->x, t0->y},
                   {p1->x, p1->y, p1->z, t1->x, t1->y},
                   {p2->x, p2->y, p2->z, t2->x, t2->y}};
    // The top corner first, the cyclic order kept.
    int first = 0;
    if (c[2].y < c[0].y && c[2].y < c[1].y)
        first = 2;
    else if (c[0].y > c[1].y)
        first = 1;
    GridCorner a = c[first], b = c[(first + 1) % 3], d = c[(first + 2) % 3];
    for (GridCorner* k : {&a, &b, &d}) {
        // Snapping comes after the top corner is chosen; truncation keeps the order of rows, so
        // that corner still has the smallest row.
        k->x = std::trunc(k->x);
        k->y = std::trunc(k->y);
    }
    // One winding only; a triangle of no area after snapping covers nothing.
    const float k = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
    // With the top corner at (0,0), next (4,0) and last (0,4), k is 16 and the triangle is drawn;
    // with the last two exchanged it is -16 and is dropped.
    if (k <= 0.0f) return;
    const GridCorner& middle = b.y <= d.y ? b : d;
    const GridCorner& bottom = b.y <= d.y ? d : b;
    // With corners at rows 0, 2 and 5, the first half fills rows 0 and 1 and the second rows 2 to
    // 4. A level top or bottom edge leaves one half without rows.
    drawHalf(g, a, bottom, a, middle);
    drawHalf(g, a, bottom, middle, bottom);
}

void rasterSpan(RasterGrid* g, int32_t row, int32_t first, int32_t end, float z0, float u0, float v0, float z1,
                float u1, float v1)
{
    if (g->current == nullptr || row < 0 || row >= g->height || first >= g->width || end <= 0 || end <= first)
        return;
    if (g->texture == nullptr || g->textureWidth <= 0 || g->textureHeight <= 0) return;
    // Interpolation in 1/z-like weights keeps depth and texture coordinates right under perspective.
    const float invNear = 1.0f / g->nearDepth, invFar = 1.0f / g->farDepth;
    // The weight is 0 at the near depth and 1 at the far depth. Values are multiplied by it,
    // interpolated and divided by the interpolated weight, so the first end gets back exactly its
    // own values. Depths must therefore be non-zero and away from the near depth, where the weight
    // vanishes.
    const float d0 = (1.0f / z0 - invNear) / (invFar - invNear);
    const float d1 = (1.0f / z1 - invNear) / (invFar - invNear);
    const float span = float(end - first);
    const float threshold = tolMedium();
    RasterCell* line = g->current + size_t(row) * size_t(g->width);
    for (int32_t x = std::max(first, 0); x < std::min(end, g->width); ++x) {
        // Measured from the unclipped start, so a span cut at the left border keeps its gradient:
        // from -2 to 6, column 0 has t = 0.25.
        const float t = float(x - first) / span;
        const float d = lerp(d0, d1, t);
        const float z = lerp(z0 * d0, z1 * d1, t) / d;
        const float u = lerp(u0 * d0, u1 * d1, t) / d;
        const float v = lerp(v0 * d0, v1 * d1, t) / d;
        RasterCell& cell = line[x];
        // Written as a negation so that a depth that is not a number is rejected too.
        if (!(z > 0.0f) || !passesDepth(g->depthMode, z, cell.depth)) continue;
        const uint8_t texel = g->texture[size_t(wrap(float(g->textureHeight) * v, g->textureHeight)) *
                                             size_t(g->textureWidth) +
                                         size_t(wrap(float(g->textureWidth) * u, g->textureWidth))];
        const float alpha = float(texel) / 255.0f;
        // Texels at or below the threshold leave the cell untouched, depth included, so what lies
        // behind a gap in a leaf can still be drawn.
        if (!(alpha > threshold)) continue;
        int32_t packed = 0;
        for (int shift : {16, 8, 0}) {
            const float old = float((cell.colour >> shift) & 0xff) / 255.0f;
            // Each channel gathers coverage rather than colour: 0.5 over an existing 0.5 gives
            // 0.75, and the result approaches but does not pass 1.
            packed |= (int32_t(255.0f * (alpha + (1.0f - alpha) * old)) & 0xff) << shift;
        }
        cell.colour = packed;
        cell.depth = z;
        if (g->uvBuffer != nullptr) g->uvBuffer[size_t(row) * size_t(g->width) + size_t(x)] = {u, v};
    }
}

int32_t rasterGetCell(const RasterGrid* g, int32_t column, int32_t row)
{
    // Outside the grid the answer is 0, the same as for a cell cleared to 0 and never covered.
    if (g->current == nullptr || column < 0 || row < 0 || column >= g->width || row >= g->height) return 0;
    return g->current[size_t(row) * size_t(g->width) + size_t(column)].colour;
}

void rasterFree(RasterGrid* g)
{
    for (RasterCell*& b : g->buffers) {
        std::free(b);
        b = nullptr;
    }
    std::free(g->uvBuffer);
    g->uvBuffer = nullptr;
    // The selected buffer is one of those just released, so the pointer is only cleared, not freed
    // again.
    g->current = nullptr;
}

uint8_t* plantCoverageMap(SceneContext* s, int32_t plant, int32_t columns, int32_t, const uint8_t* alpha,
                          int32_t textureWidth, int32_t textureHeight)
{
    PlantView view{};
    if (columns <= 0 || scenePlantHooks.describe == nullptr || !scenePlantHooks.describe(s, plant, &view)) return nullptr;
    const int32_t rows = columns;
    uint8_t* result = static_cast<uint8_t*>(std::calloc(size_t(columns) * size_t(rows), 1));
    if (result == nullptr) return nullptr;
    // The level value is used as the index of the highest level, not as a count, and is held
    // within the mesh array.
    const int32_t top = std::min(view.levels, PLANT_LEVELS - 1);
    // Without a top mesh the zero-filled map, meaning no coverage, is returned rather than null.
    if (top < 0 || view.levelMeshes[top] == nullptr) return result;

    RasterGrid g{};
    rasterSetSize(&g, columns, rows);
    // If no buffer can be allocated, nothing is selected, the later calls skip their work and the
    // map stays zero.
    rasterSelectBuffer(&g, rasterAddBuffer(&g));
    rasterClear(&g, 0, 100.0f);
    // Every face must pass the depth test, or overlapping leaves would stop adding up once a
    // nearer one was drawn.
    rasterSetOption(&g, 1, 2);
    g.nearDepth = 0.01f;
    g.farDepth = 100.0f;
    const float fc = float(columns), fr = float(rows);
    const Vec3 far{10000000.0f, 10000000.0f, 10000000.0f};

    if (s->plantShadowMode == 0) {
        // Top-down: the highest level only, in object space.
        MeshObject* m = view.levelMeshes[top];
        Vec3 lo = far, hi{-far.x, -far.y, -far.z};
        for (int32_t i = 0; i < m->vertexCount; ++i) growBox(lo, hi, m->vertices[i].position);
        g.texture = alpha;
        g.textureWidth = textureWidth;
        g.textureHeight = textureHeight;
        drawMesh(&g, m, [&](const MeshVertex& v) {
            const Vec3& q = v.position;
            // Object x gives the column, z the row and y the depth. Adding 1 puts depths in 1 to
            // 2, well inside the 0.01 to 100 range, so the weights in rasterSpan stay away from
            // zero.
            return Vec3{mapAxis(q.x, lo.x, hi.x, fc), mapAxis(q.z, lo.z, hi.z, fr), mapAxis(q.y, lo.y, hi.y, 1.0f) + 1.0f};
        });
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c)
                result[size_t(r) * size_t(columns) + size_t(c)] = uint8_t(rasterGetCell(&g, c, r) & 0xff);
        rasterFree(&g);
        return result;
    }

    // Along the sun: every level seen from the sun; the plant meshes keep the sun-view positions.
    Mat4 view3;
    mat4Identity(view3);
    mat4ViewFromDir(view3, Vec3{0, 0, 0}, s->sunDirection, 0.0f);
    Vec3 lo = far, hi{-far.x, -far.y, -far.z};
    // All levels are measured before any is drawn, so they share one box and stay aligned with
    // each other in the map.
    for (int32_t level = 0; level <= top; ++level) {
        MeshObject* m = view.levelMeshes[level];
        if (m == nullptr) continue;
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            const Vec3& p = m->vertices[i].position;
            const float* e = view3.m;
            Vec3 q{p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
                   p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
            // This overwrites the mesh's world positions; the drawing pass below reads them back
            // from there.
            m->vertices[i].worldPosition = q;
            growBox(lo, hi, q);
        }
    }
    uint8_t opaque[16 * 16];
    std::memset(opaque, 255, sizeof opaque);
    float shift = 0.0f;
    for (int32_t level = 0; level <= top; ++level) {
        MeshObject* m = view.levelMeshes[level];
        if (m == nullptr) continue;
        const bool own = view.levelParams[level] == view.levelParams[top];
        // Levels whose parameter differs from the top level's do not use the caller's alpha and
        // count as solid.
        g.texture = own ? alpha : opaque;
        g.textureWidth = own ? textureWidth : 16;
        g.textureHeight = own ? textureHeight : 16;
        // The shift found at level 0 applies to all levels, so this level has to come first.
        if (level == 0) {
            // The foot of the plant (its lowest point on screen) goes to the middle column.
            float best = 0.0f;
            bool found = false;
            for (int32_t i = 0; i < m->vertexCount; ++i) {
                const Vec3& q = m->vertices[i].worldPosition;
                const float row = mapAxis(q.y, lo.y, hi.y, fr);
                if (row > 0.0f && row > best) {
                    best = row;
                    // With 64 columns and the foot at column 40, the shift is 40 - 32 = 8 and the
                    // foot lands in column 32. Parts pushed past the border are clipped by
                    // rasterSpan.
                    shift = mapAxis(q.x, lo.x, hi.x, fc) + float(columns / -2);
                    found = true;
                }
            }
            if (!found) shift = 0.0f;
        }
        drawMesh(&g, m, [&](const MeshVertex& v) {
            const Vec3& q = v.worldPosition;
            return Vec3{mapAxis(q.x, lo.x, hi.x, fc) - shift, mapAxis(q.y, lo.y, hi.y, fr),
                        mapAxis(q.z, lo.z, hi.z, 1.0f) + 1.0f};
        });
    }
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            result[size_t(rows - 1 - r) + size_t(c) * size_t(columns)] = uint8_t(rasterGetCell(&g, c, r) & 0xff);
    rasterFree(&g);
    return result;
}
