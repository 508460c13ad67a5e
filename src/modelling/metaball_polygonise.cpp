/*
 * Builds the triangle mesh of the surface where the summed potential equals the level. Settings
 * and grid size are checked first; then potentials are sampled near the sources into a cache, the
 * cells are walked slice by slice, and each crossing is refined on the field and welded to its
 * neighbours through IsoWork. The result is centred, copied to the mesh and, when vertexBuffer is
 * set, to the effect buffer. The field points to the local cache meanwhile, so an exit after
 * sampling begins must clear that pointer.
 */
#include <cmath>
#include <cstring>
#include <vector>
#include "device/buffers/effect_storage.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "modelling/iso_work.h"
#include "modelling/metaball_field.h"
#include "script/run/run_stop.h"

namespace {

void metaballPolygoniseEmptyMesh(MetaballField* field) {
    if (field->meshMade) meshFree(&field->mesh);
    field->meshMade = 0;
    field->mesh.vertexCount = 0;
    field->mesh.faceCount = 0;
    field->buffer.vertexCount = 0; // nothing left to draw
    field->buffer.indexCount = 0;
}

// The first sample of the 8-wide neighbourhood around a source coordinate, clamped so that far-away
// values cannot overflow an integer.
int64_t neighbourhoodStart(float coordinate, float cellSize, int32_t minimum) {
    double c = double(coordinate) / cellSize - minimum;
    // A start this low makes the range in mark end below 0, so a non-finite source coordinate
    // marks nothing.
    if (!std::isfinite(c)) return INT32_MIN;
    if (c > 1e9) c = 1e9;
    if (c < -1e9) c = -1e9;
    // Four samples below to three above: coordinate 10 with cell size 2 and minimum -3 is index 8,
    // so samples 4 to 11.
    return int64_t(std::trunc(c)) - 4;
}

} // namespace

int32_t metaballsPolygonize(MetaballField* field) {
    if (field->ballCount == 0 && field->tubeCount == 0) {
        // Only the counts drop; meshMade is left as it is, so a later fill still frees the old
        // arrays.
        field->mesh.vertexCount = 0;
        field->mesh.faceCount = 0;
        return -1;
    }
    if (field->vertexBuffer) field->refineIterations = 1;
    // Written as negations so that NaN is refused as well.
    if (!(field->level > 0.0f) || !(field->cellSize > 0.0f)) {
        metaballPolygoniseEmptyMesh(field);
        return -1;
    }
    metaballsPrepareGrid(field);
    if (!field->gridValid) {
        metaballPolygoniseEmptyMesh(field);
        return -1;
    }
    int64_t n[3];
    int32_t lo[3];
    for (int32_t a = 0; a < 3; ++a) {
        // Bounds of -5 and 5 give lo -8 and n 16, that is cells -8 to 7.
        lo[a] = field->gridMin[a] - 3;
        n[a] = int64_t(field->gridEnd[a]) + 3 - lo[a];
        if (n[a] <= 0) {
            metaballPolygoniseEmptyMesh(field);
            return -1;
        }
    }
    if (n[1] > METABALL_MAX_ROWS) {
        metaballPolygoniseEmptyMesh(field);
        return -1;
    }
    const int64_t cells = n[0] * n[1] * n[2];
    if (cells > modellingGridCap || cells > INT32_MAX) return -1; // refused: the mesh stays as it was
    field->cell.parity = 0;

    // One more sample than cells per axis, for the far corners of the last cell.
    const int64_t sx = n[0] + 1, sy = n[1] + 1, sz = n[2] + 1;
    std::vector<float> cache(size_t(sx * sy * sz), -1.0f);
    field->cache = cache.data();
    auto mark = [&](Vec3 p) {
        const float v[3] = {p.x, p.y, p.z};
        int64_t first[3], last[3];
        for (int32_t a = 0; a < 3; ++a) {
            const int64_t s = neighbourhoodStart(v[a], field->cellSize, lo[a]);
            first[a] = s < 0 ? 0 : s;
            last[a] = s + 7 > n[a] - 1 ? n[a] - 1 : s + 7;
            if (first[a] > last[a]) return;
        }
        // 0 only marks a sample as wanted, so one shared by several neighbourhoods is evaluated
        // once.
        for (int64_t z = first[2]; z <= last[2]; ++z)
            for (int64_t y = first[1]; y <= last[1]; ++y)
                for (int64_t x = first[0]; x <= last[0]; ++x) cache[size_t(x + sx * (y + sy * z))] = 0.0f;
    };
    for (int32_t i = 0; i < field->ballCount; ++i) mark(field->balls[i].centre);
    for (int32_t i = 0; i < field->tubeCount; ++i) {
        const MetaballTube& t = field->tubes[i];
        // Points run from A to 0.95 of the way to B. On a tube spanning 100 cells they are 5 cells
        // apart, so the 8-wide neighbourhoods overlap.
        for (int32_t s = 0; s < 20; ++s) {
            const float f = float(s) * 0.05f;
            mark({t.a.x + (t.b.x - t.a.x) * f, t.a.y + (t.b.y - t.a.y) * f, t.a.z + (t.b.z - t.a.z) * f});
        }
    }
    const float size = field->cellSize;
    // Unmarked samples keep -1, below any positive level, and so count as outside.
    for (int64_t z = 0; z < sz; ++z)
        for (int64_t y = 0; y < sy; ++y)
            for (int64_t x = 0; x < sx; ++x) {
                float& sample = cache[size_t(x + sx * (y + sy * z))];
                if (sample == 0.0f)
                    sample = metaballsPotential(field, {float(lo[0] + x) * size, float(lo[1] + y) * size,
                                                        float(lo[2] + z) * size});
            }

    IsoWork work;
    work.reset(cells);
    std::vector<int32_t> rows(size_t(n[1]), 0);
    const float level = field->level;
    const float weldTolerance = tolFine();
    const float refineTolerance = tolMedium();
    TetraCell& cell = field->cell;
    auto makeVertex = [&](Vec3 p1, float a1, Vec3 p2, float a2) {
        const Vec3 p = isoPlaceVertex(p1, a1, p2, a2, level, field->refineIterations, refineTolerance,
                                      [&](Vec3 q) { return metaballsPotential(field, q); });
        return work.weld(p, weldTolerance);
    };
    auto emit = [&](int32_t a, int32_t b, int32_t c) { work.addTriangle(a, b, c); };
    for (int64_t i = 0; i < n[0]; ++i) {
        if (scriptStopRequested()) { // a stopped run makes no mesh
            field->cache = nullptr;
            metaballPolygoniseEmptyMesh(field);
            return -1;
        }
        for (int64_t j = 0; j < n[1]; ++j) {
            // rows[j] still holds the vertex count from when this row began in the previous slice,
            // so welding searches back that far and no further. It must be read before the next
            // line overwrites it.
            work.windowStart = rows[size_t(j)];
            rows[size_t(j)] = work.vertexCount();
            for (int64_t k = 0; k < n[2]; ++k) {
                work.sliceTag = int32_t(k);
                const int32_t x = lo[0] + int32_t(i), y = lo[1] + int32_t(j), z = lo[2] + int32_t(k);
                tetraMirror(cell, x, y, z);
                for (int32_t c = 0; c < 8; ++c) {
                    // Positions use absolute indices and the cache relative ones; x is lo[0] + i,
                    // so both name the same sample.
                    cell.position[c] = {float(x + cell.dx[c]) * size, float(y + cell.dy[c]) * size,
                                        float(z + cell.dz[c]) * size};
                    cell.value[c] = cache[size_t((i + cell.dx[c]) + sx * ((j + cell.dy[c]) + sy * (k + cell.dz[c])))];
                }
                tetraPolygoniseCell(cell, level, makeVertex, emit);
            }
        }
    }
    field->vertexCount = work.vertexCount();
    field->triangleCount = work.triangleCount();

    Vec3 centre{0, 0, 0};
    if (field->centreMesh && work.vertexCount() > 0) {
        double s[3] = {0, 0, 0};
        for (const Vec3& v : work.vertices) {
            s[0] += v.x;
            s[1] += v.y;
            s[2] += v.z;
        }
        const double count = double(work.vertexCount());
        centre = {float(s[0] / count), float(s[1] / count), float(s[2] / count)};
    }
    field->centroid = centre;
    // Vertices lose the centre here and mesh.position receives it below: 12 with centre 10 is
    // stored as 2.
    isoFillMesh(&field->mesh, &field->meshMade, work, centre);
    const bool buffered = field->vertexBuffer != 0;
    EffectBuffer& buffer = field->buffer;
    if (buffered) {
        if (buffer.allocated) devBufferFree(buffer);
        buffer.formatFlags = field->environmentMapped ? 2189 : 135;
        devBufferAlloc(buffer, work.vertexCount(), 3 * work.triangleCount());
        devBufferMapIndices(buffer);
        for (int32_t t = 0; t < work.triangleCount(); ++t)
            devBufferSetTriangle(buffer, t, work.triangles[size_t(t) * 3], work.triangles[size_t(t) * 3 + 1],
                                 work.triangles[size_t(t) * 3 + 2]);
        devBufferUnmapIndices(buffer);
        // Stays mapped through the normal loop below; unmapping comes after the last write.
        devBufferMap(buffer);
        for (int32_t v = 0; v < work.vertexCount(); ++v)
            devBufferSetPositionFrom(buffer, v, &field->mesh.vertices[v].position.x);
    }
    for (int32_t v = 0; v < work.vertexCount(); ++v) {
        // Sampled at the unshifted vertex, because the field's sources are not moved by the
        // centring.
        const Vec3 normal = metaballsNormal(field, work.vertices[size_t(v)]);
        MeshVertex& vertex = field->mesh.vertices[v];
        vertex.normal = normal;
        if (field->environmentMapped) {
            vertex.uv = {(normal.x + 1.0f) * 0.5f, normal.y * 0.5f};
            if (buffered) devBufferSetNormal(buffer, v, &normal.x);
        } else {
            // A normal of (1, 0, 0) gives (0.75, 0.5), a zero normal (0.5, 0.5).
            vertex.uv = {normal.x * 0.25f + 0.5f + normal.z * 0.25f, (normal.y + 1.0f) * 0.5f};
        }
        if (buffered) devBufferSetUvFrom(buffer, v, &vertex.uv.x);
    }
    if (buffered) {
        devBufferUnmap(buffer);
        buffer.vertexCount = work.vertexCount();
        buffer.indexCount = 3 * work.triangleCount();
    }
    field->mesh.position = centre;
    std::strncpy(field->mesh.name, "Metaballs", MESH_NAME_SIZE - 1);
    field->mesh.name[MESH_NAME_SIZE - 1] = 0;
    field->cache = nullptr;
    // Positive here, so a grid the surface never crosses still counts as built, with an empty
    // mesh.
    return int32_t(cells);
}
