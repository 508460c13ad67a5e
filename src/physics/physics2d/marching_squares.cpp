#include "physics/physics2d/marching_squares.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr uint8_t MASK_EMPTY = 255;

// The smoothing table; the window's offsets -3 .. +2 take its rows and columns 0 .. 5.
constexpr int32_t BLUR_WEIGHTS[7][7] = {
    {0, 1, 1, 2, 1, 1, 0}, {1, 2, 3, 5, 3, 2, 1}, {1, 3, 5, 6, 5, 3, 1}, {2, 5, 6, 8, 6, 5, 2},
    {1, 3, 5, 6, 5, 3, 1}, {1, 2, 3, 5, 3, 2, 1}, {0, 1, 1, 2, 1, 1, 0},
};

uint8_t maskAt(const MarchingMask& m, int32_t x, int32_t y) { return m.values[int64_t(y) * m.width + x]; }

enum EdgeKind { EDGE_ROW, EDGE_COLUMN, EDGE_DIAGONAL };

// A grid edge: the row edge from point (i, j) to (i + 1, j), the column edge from (i, j) to (i, j + 1),
// or the diagonal of cell (i, j) from (i + 1, j) to (i, j + 1).
struct GridEdge {
    EdgeKind kind;
    int32_t i, j;
};

struct Marching {
    int32_t w = 0, h = 0, grid = 0;
    int32_t gx = 0, gz = 0;
    std::vector<uint8_t> mask;
    MarchingMask view{};
    std::vector<float> pointX, pointZ;  // vertex positions in pixels; the grid points come first
    std::vector<int32_t> corners;       // three vertex indices per face
    std::vector<int32_t> crossings[3];  // per EdgeKind, indexed by i + gx j; -1 until made

    int32_t point(int32_t i, int32_t j) const { return i + gx * j; }
    bool solid(int32_t i, int32_t j) const { return maskAt(view, i * grid, j * grid) != MASK_EMPTY; }
    void face(int32_t a, int32_t b, int32_t c) { corners.insert(corners.end(), {a, b, c}); }
};

// Checks the arguments, makes the work mask and places the grid points. False when nothing can be
// built: bad sizes, a buffer shorter than the image, or fewer than two grid points a side.
bool marchingStart(Marching& m, const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid) {
    if (image == nullptr || w <= 0 || h <= 0 || grid <= 0) return false;
    const int64_t pixels = int64_t(w) * h;
    if (imageSize < 0 || pixels > imageSize / 4) return false;
    m.w = w;
    m.h = h;
    m.grid = grid;
    m.gx = w / grid;
    m.gz = h / grid;
    if (m.gx < 2 || m.gz < 2) return false;
    // Each grid point owns at most three crossings; a cell makes at most twelve faces.
    const int64_t points = int64_t(m.gx) * m.gz;
    if (4 * points > INT32_MAX || 12 * int64_t(m.gx - 1) * (m.gz - 1) > INT32_MAX) return false;
    m.mask.resize(size_t(pixels));
    for (int64_t p = 0; p < pixels; ++p) m.mask[size_t(p)] = uint8_t(MASK_EMPTY - image[4 * p]);
    m.view = MarchingMask{m.mask.data(), w, h};
    m.pointX.reserve(size_t(points));
    m.pointZ.reserve(size_t(points));
    for (int32_t j = 0; j < m.gz; ++j) {
        for (int32_t i = 0; i < m.gx; ++i) {
            m.pointX.push_back(float(i * grid));
            m.pointZ.push_back(float(j * grid));
        }
    }
    for (auto& c : m.crossings) c.assign(size_t(points), -1);
    return true;
}

// The edge's crossing vertex, made on first use: walking from the edge's first end, the first pixel
// whose mask value differs from that end's (along the row, down the column, or one left and one
// down at a time along the diagonal).
int32_t crossing(Marching& m, GridEdge e) {
    int32_t& index = m.crossings[e.kind][size_t(m.point(e.i, e.j))];
    if (index >= 0) return index;
    float x = float(e.i * m.grid);
    float z = float(e.j * m.grid);
    if (e.kind == EDGE_ROW) {
        x = physics2dMaskRunEnd(m.view, e.i * m.grid, e.j * m.grid, true);
    } else if (e.kind == EDGE_COLUMN) {
        z = physics2dMaskRunEnd(m.view, e.i * m.grid, e.j * m.grid, false);
    } else {
        int32_t px = (e.i + 1) * m.grid;
        int32_t pz = e.j * m.grid;
        const uint8_t start = maskAt(m.view, px, pz);
        // The far end differs from the start, so the walk stops there at the latest.
        const int32_t farX = e.i * m.grid;
        while (px > farX && maskAt(m.view, px, pz) == start) {
            --px;
            ++pz;
        }
        x = float(px);
        z = float(pz);
    }
    index = int32_t(m.pointX.size());
    m.pointX.push_back(x);
    m.pointZ.push_back(z);
    return index;
}

// One triangle of a relief cell: corner t[k] and t[k + 1] bound edge e[k]. The faces keep the
// triangle's winding.
void marchTriangle(Marching& m, const int32_t t[3], const bool solid[3], const GridEdge e[3]) {
    const int32_t k = int32_t(solid[0]) + int32_t(solid[1]) + int32_t(solid[2]);
    if (k == 3) {
        m.face(t[0], t[1], t[2]);
        return;
    }
    if (k == 0) return;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t next = (i + 1) % 3;
        const int32_t last = (i + 2) % 3;
        if (k == 1 && solid[i]) {
            m.face(t[i], crossing(m, e[i]), crossing(m, e[last]));
            return;
        }
        if (k == 2 && !solid[i]) {
            const int32_t towardNext = crossing(m, e[i]);
            const int32_t fromLast = crossing(m, e[last]);
            m.face(t[next], t[last], fromLast);
            m.face(t[next], fromLast, towardNext);
            return;
        }
    }
}

bool marchReliefCells(Marching& m) {
    for (int32_t v = 0; v + 1 < m.gz; ++v) {
        if (scriptWorkMustStop()) return false;
        for (int32_t u = 0; u + 1 < m.gx; ++u) {
            const int32_t c00 = m.point(u, v), c10 = m.point(u + 1, v);
            const int32_t c01 = m.point(u, v + 1), c11 = m.point(u + 1, v + 1);
            const bool s00 = m.solid(u, v), s10 = m.solid(u + 1, v);
            const bool s01 = m.solid(u, v + 1), s11 = m.solid(u + 1, v + 1);
            const GridEdge diagonal{EDGE_DIAGONAL, u, v};
            const int32_t t1[3] = {c00, c10, c01};
            const bool s1[3] = {s00, s10, s01};
            const GridEdge e1[3] = {{EDGE_ROW, u, v}, diagonal, {EDGE_COLUMN, u, v}};
            marchTriangle(m, t1, s1, e1);
            const int32_t t2[3] = {c10, c11, c01};
            const bool s2[3] = {s10, s11, s01};
            const GridEdge e2[3] = {{EDGE_COLUMN, u + 1, v}, {EDGE_ROW, u, v + 1}, diagonal};
            marchTriangle(m, t2, s2, e2);
        }
    }
    return true;
}

// The part of a sprite cell whose corners are marked solid, as a fan over the outline that runs
// through the solid corners and the crossings between them (corners in the order c00, c10, c11, c01).
void coverCell(Marching& m, const int32_t q[4], const bool solid[4], const GridEdge e[4]) {
    int32_t outline[8];
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (solid[i]) outline[n++] = q[i];
        if (solid[i] != solid[(i + 1) % 4]) outline[n++] = crossing(m, e[i]);
    }
    for (int32_t k = 1; k + 1 < n; ++k) m.face(outline[0], outline[k], outline[k + 1]);
}

bool marchSpriteCells(Marching& m) {
    for (int32_t v = 0; v + 1 < m.gz; ++v) {
        if (scriptWorkMustStop()) return false;
        for (int32_t u = 0; u + 1 < m.gx; ++u) {
            const int32_t q[4] = {m.point(u, v), m.point(u + 1, v), m.point(u + 1, v + 1), m.point(u, v + 1)};
            const bool s[4] = {m.solid(u, v), m.solid(u + 1, v), m.solid(u + 1, v + 1), m.solid(u, v + 1)};
            const int32_t count = int32_t(s[0]) + int32_t(s[1]) + int32_t(s[2]) + int32_t(s[3]);
            if (count == 0) continue;
            if (count == 4) {
                m.face(q[0], q[1], q[3]);
                m.face(q[1], q[2], q[3]);
                continue;
            }
            const GridEdge e[4] = {{EDGE_ROW, u, v}, {EDGE_COLUMN, u + 1, v}, {EDGE_ROW, u, v + 1}, {EDGE_COLUMN, u, v}};
            if (count == 2 && s[0] == s[2]) {
                // A saddle: the cell less each corner in turn, laid over one another, covers all of it.
                for (int32_t empty = 0; empty < 4; ++empty) {
                    bool less[4] = {true, true, true, true};
                    less[empty] = false;
                    coverCell(m, q, less, e);
                }
                continue;
            }
            coverCell(m, q, s, e);
        }
    }
    return true;
}

// The work mesh of the marched vertices (pixel units, y 0) and faces; null when nothing was made.
MeshObject* workMesh(const Marching& m) {
    const int32_t nv = int32_t(m.pointX.size());
    const int32_t nf = int32_t(m.corners.size() / 3);
    if (nv == 0 || nf == 0) return nullptr;
    MeshObject* work = new MeshObject;
    meshAllocArrays(work, nv, nf);
    for (int32_t i = 0; i < nv; ++i) work->vertices[i].position = Vec3{m.pointX[size_t(i)], 0.0f, m.pointZ[size_t(i)]};
    for (int32_t f = 0; f < nf; ++f) {
        const int32_t* c = &m.corners[size_t(3 * f)];
        faceSetVertexIndices(work->faces[f], c[0], c[1], c[2]);
    }
    return work;
}

// Pixel position (x, z), shifted by the offset, becomes texture coordinates over the image and a
// position 8 units across it.
void placeVertices(MeshObject* mesh, int32_t w, int32_t h, float offsetX, float offsetZ) {
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& vx = mesh->vertices[i];
        const float u = (vx.position.x + offsetX) / float(w);
        const float v = (vx.position.z + offsetZ) / float(h);
        vx.uv = Vec2{u, v};
        vx.position = Vec3{8.0f * u, 0.0f, 8.0f * v};
    }
}

// The finished mesh: a copy of the work mesh drawn with drawing options 2 and marked changed.
MeshObject* marchingSquaresFinish(MeshObject* work) {
    MeshObject* result = meshClone(work);
    result->renderFlags0 = 2;
    result->renderFlags1 = 2;
    result->changed = 1;
    meshDelete(work);
    return result;
}

// The smoothed, reduced copy of the image that height profile 7 reads.
struct ReducedImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> smooth;
};

ReducedImage reducedImage(const uint8_t* image, int32_t w, int32_t h) {
    const int64_t pixels = int64_t(w) * h;
    int64_t bright = 0;
    for (int64_t p = 0; p < pixels; ++p) bright += image[4 * p] > 128;
    const float share = float(bright) / float(pixels);
    const float scale = share * share * 0.5f;
    ReducedImage r;
    // At least one pixel a side: a small dark image reduces to nothing otherwise.
    r.width = std::max({int32_t(float(w) * scale), w / 16, 1});
    r.height = std::max({int32_t(float(h) * scale), h / 16, 1});
    std::vector<uint8_t> copy(size_t(int64_t(r.width) * r.height));
    for (int32_t y = 0; y < r.height; ++y) {
        const int64_t row = int64_t(y) * h / r.height;
        for (int32_t x = 0; x < r.width; ++x) {
            const int64_t column = int64_t(x) * w / r.width;
            copy[size_t(int64_t(y) * r.width + x)] = image[4 * (row * w + column)];
        }
    }
    r.smooth.resize(copy.size());
    physics2dBlurMask(copy.data(), r.smooth.data(), r.width, r.height);
    return r;
}

float reliefHeight(int32_t mode, float tx, float tz, float u, float v, const ReducedImage& reduced) {
    constexpr float HALF_PI = 1.5707964f;
    constexpr float PI = 3.1415927f;
    const float r = std::min(1.0f, std::max(0.0f, std::sqrt((2 * tx - 1) * (2 * tx - 1) + (2 * tz - 1) * (2 * tz - 1))));
    switch (mode) {
    case 1: return (0.5f - r) * 1.5f;
    case 2: return (tx < 0.5f ? 3 * tx : 1.5f - 3 * (tx - 0.5f)) - 0.75f;
    case 3: return (tz < 0.5f ? 3 * tz : 1.5f - 3 * (tz - 0.5f)) - 0.75f;
    case 4: return (std::sin((r + 1) * HALF_PI) - 0.5f) * 1.5f;
    case 5: return (std::sin(tx * PI) - 0.5f) * 1.5f;
    case 6: return (std::sin(tz * PI) - 0.5f) * 1.5f;
    case 7: {
        const int32_t x = std::clamp(int32_t(float(reduced.width - 1) * u), 0, reduced.width - 1);
        const int32_t y = std::clamp(int32_t(float(reduced.height - 1) * v), 0, reduced.height - 1);
        return float(reduced.smooth[size_t(int64_t(y) * reduced.width + x)]) * 0.0058823535f - 0.75f;
    }
    default: return 0.0f;
    }
}

// Position within [low, high] as 0 .. 1; 0 when the range is empty.
float share(float value, float low, float high) { return high > low ? (value - low) / (high - low) : 0.0f; }

void applyProfile(MeshObject* mesh, int32_t mode, const ReducedImage& reduced) {
    float minX = 1000.0f, maxX = -1000.0f, minZ = 1000.0f, maxZ = -1000.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& vx = mesh->vertices[i];
        const float tx = share(vx.position.x, minX, maxX);
        const float tz = share(vx.position.z, minZ, maxZ);
        vx.position.y = reliefHeight(mode, tx, tz, vx.uv.x, vx.uv.y, reduced);
    }
}

}  // namespace

MeshObject* physicsBuildReliefMesh(const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid,
                                   int32_t nt, int32_t mode) {
    Marching m;
    // A stop request (the run is ending) makes no mesh.
    if (!marchingStart(m, image, imageSize, w, h, grid) || !marchReliefCells(m)) return nullptr;
    MeshObject* work = workMesh(m);
    if (work == nullptr) return nullptr;
    placeVertices(work, w, h, 0.0f, 0.0f);
    for (int32_t f = 0; f < work->faceCount; ++f) {
        MeshFace& face = work->faces[f];
        face.texture = int16_t(nt);
        face.texture2 = 0;
        face.ref = 0;
        face.tag = 0;
    }
    const ReducedImage reduced = mode == 7 ? reducedImage(image, w, h) : ReducedImage{};
    applyProfile(work, mode, reduced);
    meshRelinkFaceVertices(work);
    meshCalculateNormals(work, -1);
    meshRecenterOnCentroid(work);
    return marchingSquaresFinish(work);
}

MeshObject* physicsBuildSpriteMesh(const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid) {
    Marching m;
    if (!marchingStart(m, image, imageSize, w, h, grid) || !marchSpriteCells(m)) return nullptr;
    MeshObject* work = workMesh(m);
    if (work == nullptr) return nullptr;
    placeVertices(work, w, h, -float(w / 2), -float(h / 2));
    for (int32_t f = 0; f < work->faceCount; ++f) {
        MeshFace& face = work->faces[f];
        face.tag = 0;
        face.mark = 0;
        face.ref = 0;
    }
    meshRelinkFaceVertices(work);
    meshCalculateNormals(work, -1);
    return marchingSquaresFinish(work);
}

float physics2dMaskRunEnd(const MarchingMask& mask, int32_t x, int32_t y, bool horizontal) {
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return float(horizontal ? x : y);
    const uint8_t start = maskAt(mask, x, y);
    if (horizontal) {
        while (x < mask.width && maskAt(mask, x, y) == start) ++x;
        return float(x);
    }
    while (y < mask.height && maskAt(mask, x, y) == start) ++y;
    return float(y);
}

void physics2dBlurMask(const uint8_t* source, uint8_t* target, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            int64_t sum = 0;
            int64_t weights = 0;
            for (int32_t dy = -3; dy <= 2; ++dy) {
                const int32_t sy = y + dy;
                if (sy < 0 || sy >= height) continue;
                for (int32_t dx = -3; dx <= 2; ++dx) {
                    const int32_t sx = x + dx;
                    if (sx < 0 || sx >= width) continue;
                    const int32_t weight = BLUR_WEIGHTS[dy + 3][dx + 3];
                    sum += weight * source[int64_t(sy) * width + sx];
                    weights += weight;
                }
            }
            // The pixel itself always counts, with weight 8.
            target[int64_t(y) * width + x] = uint8_t(sum / weights);
        }
    }
}
