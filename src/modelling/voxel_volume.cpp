/*
 * Turns a cube of density bytes into a mesh of the surface where the sampled density crosses a
 * level. The build samples the whole grid first, then feeds it cell by cell to
 * tetraPolygoniseCell, placing each crossing vertex by sampling the bytes again between grid
 * points and welding it into a work list that finally fills the mesh. volumeConstruct comes first,
 * then data, level and step, because volumePolygonize reads them from the VoxelVolume. The bytes
 * are borrowed and must stay alive while attached. volumeSmooth stands apart and returns a new
 * cube.
 */
#include "modelling/voxel_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "modelling/iso_work.h"
#include "modelling/metaball_field.h"
#include "script/run/run_stop.h"

int32_t volumeRefineIterations = 3;

namespace {

// V = trunc((N - 2) / step), 0 when it does not fit the cube or the limits.
int32_t gridSide(const VoxelVolume* volume) {
    // The negated comparison refuses a NaN step too. With n = 34 and step 0.5 the result is 32 /
    // 0.5 = 64 cells a side; a step above n - 2 would leave less than one cell.
    if (volume->n < 3 || !(volume->step > 0.0f) || volume->step > float(volume->n - 2)) return 0;
    const double v = std::trunc(double(volume->n - 2) / volume->step);
    if (!(v <= VOXEL_MAX_SIDE)) return 0;
    return int32_t(v);
}

} // namespace

void volumeConstruct(VoxelVolume* volume) {
    meshObjectInit(&volume->mesh);
    volume->meshMade = 0;
    volume->data = nullptr;
    volume->n = 0;
    volume->sliceStride = 0;
    volume->step = 1.0f;
}

void volumeSetData(VoxelVolume* volume, const uint8_t* bytes, int32_t n) {
    volume->data = bytes;
    volume->n = n;
    volume->sliceStride = n * n;
}

void volumeSetLevels(VoxelVolume* volume, float level, float tolerance) {
    volume->level = level;
    volume->tolerance = tolerance;
}

void volumePrepareGrid(VoxelVolume* volume) {
    tetraBaseCorners(volume->cell);
    volume->vertexCount = 0;
    volume->triangleCount = 0;
    // A V of 0 is not an error here: the cell loops then run zero times and volumePolygonize
    // yields an empty mesh.
    const int32_t v = gridSide(volume);
    for (int32_t a = 0; a < 3; ++a) {
        volume->gridMin[a] = 0;
        volume->gridEnd[a] = v;
    }
}

float volumeSample(const VoxelVolume* volume, Vec3 p) {
    const int32_t n = volume->n;
    if (n < 2 || volume->data == nullptr) return 0.0f;
    // Points stay within 0 .. N - 2 by construction; clamping keeps a stray float inside the cube.
    auto split = [&](float c, int32_t* index) {
        // Stopping at n - 2 keeps index + 1 at n - 1 or below, so the eight reads further down
        // stay inside the cube.
        float limit = float(n - 2);
        // The negated test sends NaN to 0 as well, before the cast to an integer.
        if (!(c >= 0.0f)) c = 0.0f;
        if (c > limit) c = limit;
        *index = int32_t(c);
        return c - float(*index);
    };
    int32_t ix, iy, iz;
    const float fx = split(p.x, &ix), fy = split(p.y, &iy), fz = split(p.z, &iz);
    const uint8_t* d = volume->data;
    const int64_t b = ix + int64_t(n) * iy + int64_t(volume->sliceStride) * iz;
    const int64_t s = volume->sliceStride;
    auto lerp = [](float a, float c, float f) { return a + (c - a) * f; };
    // m is the blend within slice iz and r the one within slice iz + 1; bytes run x fastest, then
    // y, then z.
    const float m = lerp(lerp(d[b], d[b + 1], fx), lerp(d[b + n], d[b + n + 1], fx), fy);
    const float r = lerp(lerp(d[b + s], d[b + s + 1], fx), lerp(d[b + s + n], d[b + s + n + 1], fx), fy);
    return m + (r - m) * fz;
}

int32_t volumePolygonize(VoxelVolume* volume) {
    volumePrepareGrid(volume);
    const int64_t v = volume->gridEnd[0];
    const int64_t cells = v * v * v;
    if (cells > modellingGridCap) { // refused before allocating: the last mesh stays
        volume->capacity = 0;
        return 0;
    }
    if (volume->data == nullptr) {
        volume->capacity = 0;
        if (volume->meshMade) meshFree(&volume->mesh);
        volume->meshMade = 0;
        return 0;
    }
    volume->capacity = cells;
    const float step = volume->step;
    // V cells have V + 1 corners along an axis, and sampling them once lets neighbouring cells
    // share values: 64 cells a side need 65 x 65 x 65 = 274,625 samples.
    const int64_t side = v + 1;
    std::vector<float> samples(size_t(side * side * side));
    for (int64_t z = 0; z <= v; ++z)
        for (int64_t y = 0; y <= v; ++y)
            for (int64_t x = 0; x <= v; ++x)
                samples[size_t(x + side * (y + side * z))] =
                    volumeSample(volume, {float(x) * step, float(y) * step, float(z) * step});

    IsoWork work;
    work.reset(cells);
    std::vector<int32_t> rows(size_t(v), 0);
    const float level = volume->level;
    const float weldTolerance = tolFine();
    TetraCell& cell = volume->cell;
    auto makeVertex = [&](Vec3 p1, float a1, Vec3 p2, float a2) {
        const Vec3 p = isoPlaceVertex(p1, a1, p2, a2, level, volumeRefineIterations, 1e-5f,
                                      [&](Vec3 q) { return volumeSample(volume, q); });
        return work.weld(p, weldTolerance);
    };
    auto emit = [&](int32_t a, int32_t b, int32_t c) { work.addTriangle(a, b, c); };
    for (int32_t i = 0; i < v; ++i) {
        // Asked once per i layer, so a stop takes effect after the layer in progress; both counts
        // are still 0 from volumePrepareGrid.
        if (scriptStopRequested()) { // a stopped run makes no mesh
            if (volume->meshMade) meshFree(&volume->mesh);
            volume->meshMade = 0;
            return 0;
        }
        for (int32_t j = 0; j < v; ++j) {
            // rows[j] holds the vertex count from when row j began in the previous i layer. The
            // earlier rows that share a face with this one, (i - 1, j) and (i, j - 1), added their
            // vertices after that mark. In the first layer the mark is 0.
            work.windowStart = rows[size_t(j)];
            rows[size_t(j)] = work.vertexCount();
            for (int32_t k = 0; k < v; ++k) {
                work.sliceTag = k;
                tetraMirror(cell, i, j, k);
                for (int32_t c = 0; c < 8; ++c) {
                    const int32_t x = i + cell.dx[c], y = j + cell.dy[c], z = k + cell.dz[c];
                    cell.position[c] = {float(x) * step, float(y) * step, float(z) * step};
                    cell.value[c] = samples[size_t(x + side * (y + side * int64_t(z)))];
                }
                tetraPolygoniseCell(cell, level, makeVertex, emit);
            }
        }
    }
    volume->vertexCount = work.vertexCount();
    volume->triangleCount = work.triangleCount();
    isoFillMesh(&volume->mesh, &volume->meshMade, work, {0, 0, 0});
    meshAreaWeightedNormals(&volume->mesh);
    volume->mesh.position = {0, 0, 0};
    std::strncpy(volume->mesh.name, "Volum", MESH_NAME_SIZE - 1);
    volume->mesh.name[MESH_NAME_SIZE - 1] = 0;
    return int32_t(cells);
}

// The bytes are only detached, not freed; level, step and the counts keep their values.
void volumeReset(VoxelVolume* volume) {
    volume->meshMade = 0;
    meshFree(&volume->mesh);
    volume->data = nullptr;
    volume->n = 0;
    volume->sliceStride = 0;
}

uint8_t* volumeSmooth(int32_t n, const uint8_t* bytes) {
    if (n <= 0 || int64_t(n) * n * n > modellingGridCap || bytes == nullptr) return nullptr;
    float weight[7][7][7];
    float total = 0.0f;
    for (int32_t dz = -3; dz <= 3; ++dz)
        for (int32_t dy = -3; dy <= 3; ++dy)
            for (int32_t dx = -3; dx <= 3; ++dx) {
                // Weights fall as sqrt(1 - d / 3): about 0.816 at distance 1, 0.577 at 2 and 0
                // from 3 outwards, while the centre voxel counts 5.
                float w = 5.0f;
                if (dx || dy || dz) {
                    const float d = std::sqrt(float(dx * dx + dy * dy + dz * dz));
                    w = std::sqrt(1.0f - std::min(1.0f, 0.33333334f * d));
                }
                weight[dz + 3][dy + 3][dx + 3] = w;
                total += w;
            }
    // The total covers the full kernel even near a face, where the clipped loops leave some
    // neighbours out; those count as zero, so densities drop toward the faces.
    const float inverse = 1.0f / total;
    const int64_t stride = int64_t(n) * n;
    auto* out = static_cast<uint8_t*>(std::malloc(size_t(stride * n)));
    if (out == nullptr) return nullptr;
    for (int32_t z = 0; z < n; ++z)
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x) {
                float sum = 0.0f;
                for (int32_t dz = std::max(-3, -z); dz <= std::min(3, n - 1 - z); ++dz)
                    for (int32_t dy = std::max(-3, -y); dy <= std::min(3, n - 1 - y); ++dy)
                        for (int32_t dx = std::max(-3, -x); dx <= std::min(3, n - 1 - x); ++dx)
                            sum += float(bytes[(x + dx) + int64_t(n) * (y + dy) + stride * (z + dz)]) *
                                   weight[dz + 3][dy + 3][dx + 3];
                out[x + int64_t(n) * y + stride * z] = uint8_t(std::trunc(sum * inverse));
            }
    return out;
}
