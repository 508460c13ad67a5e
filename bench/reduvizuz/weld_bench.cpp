// The modelling weld of a 200,000-vertex mesh of exact duplicates against a sort-and-scan weld
// written here that finds the same vertices, and meshJoin of two 100,000-face meshes against copying
// their arrays: what the window search and the join's per-field copy cost over the plain ways.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/join_split.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// A grid of cells x cells quads, every triangle on three vertices of its own (six per cell).
MeshObject* duplicatedGrid(int32_t cells)
{
    MeshObject* m = new MeshObject;
    // Six vertices and two faces per cell: 182 cells a side need 198,744 vertices and 66,248
    // faces.
    meshAllocArrays(m, cells * cells * 6, cells * cells * 2);
    int32_t v = 0, f = 0;
    for (int32_t i = 0; i < cells; ++i)
        for (int32_t j = 0; j < cells; ++j) {
            const float x = float(i), z = float(j);
            // Two triangles that share the cell's diagonal, so corners 0 and 3 coincide, as do 2
            // and 4. Neighbouring cells repeat the same whole-number coordinates exactly, which is
            // what makes the duplicates bit for bit equal.
            const Vec3 corners[6] = {{x, 0, z}, {x + 1, 0, z}, {x + 1, 0, z + 1},
                                     {x, 0, z}, {x + 1, 0, z + 1}, {x, 0, z + 1}};
            for (int k = 0; k < 6; ++k) {
                m->vertices[v + k].position = corners[k];
                // Derived from the position alone, so vertices at one place also agree in uv and
                // can merge. A grid of 182 cells thus has 183 x 183 = 33,489 distinct vertices.
                m->vertices[v + k].uv = Vec2{corners[k].x / float(cells), corners[k].z / float(cells)};
            }
            faceSetVertexIndices(m->faces[f++], v, v + 1, v + 2);
            faceSetVertexIndices(m->faces[f++], v + 3, v + 4, v + 5);
            v += 6;
        }
    meshRelinkFaceVertices(m);
    return m;
}

MeshObject* weldSource()
{
    // Shared by main and both weld benchmarks, so it must stay unwelded; code that might change it
    // takes a clone.
    static MeshObject* source = duplicatedGrid(182); // 198,744 vertices
    return source;
}

// Exact duplicates only: vertices sorted by position and uv, equal runs become one vertex.
int32_t sortAndScanWeld(const MeshObject* m, std::vector<MeshVertex>& out, std::vector<int32_t>& faces)
{
    const MeshVertex* v = m->vertices;
    // Vertex numbers are sorted instead of the vertices, so the source stays untouched and the old
    // numbers remain at hand for the remapping.
    std::vector<int32_t> order(size_t(m->vertexCount));
    std::iota(order.begin(), order.end(), 0);
    // Only position and uv decide equality. The coordinates must not be NaN, as the sort would
    // then have no consistent order.
    auto key = [&](int32_t i) {
        return std::make_tuple(v[i].position.x, v[i].position.y, v[i].position.z, v[i].uv.x, v[i].uv.y);
    };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
    std::vector<int32_t> index(size_t(m->vertexCount));
    out.clear();
    for (size_t k = 0; k < order.size(); ++k) {
        // The first of a run of equal keys opens a new output vertex; the sort is not stable, so
        // which duplicate comes first is not fixed, nor are its fields outside the key.
        if (k == 0 || key(order[k]) != key(order[k - 1]))
            out.push_back(v[order[k]]);
        // Every member of the run maps to the newest output vertex. If sorted places 0 to 2 are
        // equal and place 3 differs, they get 0, 0, 0 and 1.
        index[size_t(order[k])] = int32_t(out.size()) - 1;
    }
    faces.clear();
    // Writes three new indices per face in corner order, which keeps the winding.
    for (int32_t f = 0; f < m->faceCount; ++f)
        for (int32_t c : {m->faces[f].v0, m->faces[f].v1, m->faces[f].v2})
            faces.push_back(index[size_t(c)]);
    return int32_t(out.size());
}

void weldWindow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The clone is made and both meshes are deleted outside the timed part, leaving only the
        // weld itself. The result is deleted apart from its input, so it has to be a separate
        // mesh.
        MeshObject* copy = meshClone(weldSource());
        state.ResumeTiming();
        MeshObject* welded = meshWeldDefault(copy);
        benchmark::DoNotOptimize(welded);
        state.PauseTiming();
        meshDelete(welded);
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(weldWindow)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void weldSort(benchmark::State& state)
{
    // Declared outside the loop so that their memory is reused: clearing a vector keeps its
    // capacity.
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> faces;
    for (auto _ : state)
        benchmark::DoNotOptimize(sortAndScanWeld(weldSource(), vertices, faces));
}
BENCHMARK(weldSort)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

MeshObject* joinOperand()
{
    static MeshObject* mesh = [] {
        MeshObject* m = new MeshObject;
        meshBuildGrid(m, 10.0f, 10.0f, 224); // 100,352 faces
        return m;
    }();
    return mesh;
}

void joinMeshes(benchmark::State& state)
{
    for (auto _ : state) {
        // One mesh serves as both operands, which is enough to measure the join and relies on it
        // leaving its inputs unchanged. The deletion is timed here, as it is in copyArrays.
        MeshObject* joined = meshJoin(joinOperand(), joinOperand());
        benchmark::DoNotOptimize(joined);
        meshDelete(joined);
    }
}
BENCHMARK(joinMeshes)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void copyArrays(benchmark::State& state)
{
    const MeshObject* m = joinOperand();
    for (auto _ : state) {
        MeshVertex* v = new MeshVertex[2 * size_t(m->vertexCount)];
        MeshFace* f = new MeshFace[2 * size_t(m->faceCount)];
        for (int k = 0; k < 2; ++k) {
            // A raw byte copy; the cast to void* keeps compilers from warning about copying over a
            // class type. Faces in the second half keep the vertex numbers of the first, since
            // only the cost of copying is wanted, not a usable mesh.
            std::memcpy(static_cast<void*>(v + k * size_t(m->vertexCount)), m->vertices,
                        sizeof(MeshVertex) * size_t(m->vertexCount));
            std::memcpy(static_cast<void*>(f + k * size_t(m->faceCount)), m->faces, sizeof(MeshFace) * size_t(m->faceCount));
        }
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(f);
        delete[] v;
        delete[] f;
    }
}
BENCHMARK(copyArrays)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Both welds must find the same vertices for the ratio to mean anything.
    MeshObject* copy = meshClone(weldSource());
    MeshObject* welded = meshWeldDefault(copy);
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> faces;
    const int32_t sorted = sortAndScanWeld(weldSource(), vertices, faces);
    // The null test comes first, so a weld without a result counts as a disagreement and its
    // vertex count is not read.
    const bool same = welded != nullptr && welded->vertexCount == sorted;
    meshDelete(welded);
    meshDelete(copy);
    if (!same) {
        std::fprintf(stderr, "reduvizuz_weld_bench: the two welds disagree\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true); // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("weld", "window/sort", "weldWindow/process_time", "weldSort/process_time");
    reporter.printRatio("meshJoin of two 100,000-face meshes", "join/copy", "joinMeshes/process_time",
                        "copyArrays/process_time");
    benchmark::Shutdown();
    return 0;
}
