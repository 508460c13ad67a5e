// Mesh record throughput against plain byte work on the same data: writing (with the flatten) and
// reading a 100,000-vertex, 200,000-face full record (about 23 MB) against memcpy of its bytes; a
// compressed memory-pack sleep and wake against zlib compress2 and uncompress at level 1 of the same
// stream; and the per-tag smoothing of meshCalculateNormalsAll against normals by index on the same
// meshes. Ratios are time over reference time: below 1 is faster than the reference.
#include "../ratio_reporter.h"

#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_serialize.h"
#include "mesh/mesh_swap.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A bumpy height grid of about the given face count, every field filled.
MeshObject* makeGrid(int32_t cellsX, int32_t cellsZ)
{
    // A row of cells has one more vertex than cells: 249 x 399 cells give 250 x 400 = 100,000
    // vertices and 2 x 249 x 399 = 198,702 faces.
    const int32_t nx = cellsX + 1, nz = cellsZ + 1;
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, nx * nz, 2 * cellsX * cellsZ);
    for (int32_t z = 0; z < nz; ++z)
        for (int32_t x = 0; x < nx; ++x) {
            MeshVertex& v = m->vertices[z * nx + x];
            v.position = {float(x), 0.3f * std::sin(float(x) * 0.7f) * std::cos(float(z) * 0.9f), float(z)};
            // Dividing by the vertex count keeps the coordinates below 1: the last of 250 columns
            // gets 249/250 = 0.996.
            v.uv = {float(x) / float(nx), float(z) / float(nz)};
            v.colour = {1, 1, 1, 1};
        }
    int32_t f = 0;
    for (int32_t z = 0; z < cellsZ; ++z)
        for (int32_t x = 0; x < cellsX; ++x) {
            // The cell's corners in order round it. With nx = 250, cell (0, 0) has a = 0, b = 1, c
            // = 251 and d = 250, giving the faces (0, 1, 251) and (0, 251, 250), which share the
            // diagonal a-c and wind the same way.
            const int32_t a = z * nx + x, b = a + 1, c = a + nx + 1, d = a + nx;
            faceSetVertexIndices(m->faces[f++], a, b, c);
            faceSetVertexIndices(m->faces[f++], a, c, d);
        }
    // Runs once the indices are complete, and before the normals are calculated over the linked
    // faces.
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return m;
}

// 250 x 400 vertices: 100,000 vertices and 198,702 faces.
MeshObject* bigMesh()
{
    // One mesh shared by the record, sleep and large normals benchmarks. It lives until the
    // program ends, so callers must not delete it.
    static MeshObject* mesh = makeGrid(249, 399);
    return mesh;
}

const std::vector<uint8_t>& bigRecord()
{
    static const std::vector<uint8_t> bytes = [] {
        ChunkStream s;
        meshSerialize(bigMesh(), s);
        const uint8_t* p = chunkStreamFlatten(s);
        // The bytes are copied out while the stream is still alive, because s is destroyed when
        // the lambda returns.
        return std::vector<uint8_t>(p, p + chunkStreamSize(s));
    }();
    return bytes;
}

// A new stream on each pass, so its growth, the flatten and its destruction are part of the
// measured cost.
void serializeRecord(benchmark::State& state)
{
    for (auto _ : state) {
        ChunkStream s;
        meshSerialize(bigMesh(), s);
        benchmark::DoNotOptimize(chunkStreamFlatten(s));
    }
    // The rate is based on the finished record's size, as in the read and memcpy benchmarks, so
    // the three can be compared in bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bigRecord().size()));
}
BENCHMARK(serializeRecord)->Unit(benchmark::kMillisecond);

void deserializeRecord(benchmark::State& state)
{
    for (auto _ : state) {
        ByteReader r;
        r.data = bigRecord();
        // The reader's size is a 32-bit int, so a record must stay below 2 GiB; this one is about
        // 23 MB.
        r.size = int32_t(r.data.size());
        MeshObject m;
        benchmark::DoNotOptimize(meshDeserialize(&m, r));
        // m lives on the stack, so its contents are released with meshFree; meshDelete is for the
        // heap meshes, such as the clone in packSleepWake.
        meshFree(&m);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bigRecord().size()));
}
BENCHMARK(deserializeRecord)->Unit(benchmark::kMillisecond);

void memcpyRecord(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = bigRecord();
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        // Makes the copied bytes count as observed, so the compiler has to carry out the memcpy on
        // each pass.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(memcpyRecord)->Unit(benchmark::kMillisecond);

void packSleepWake(benchmark::State& state)
{
    // Works on a clone, so the shared mesh stays awake for the other benchmarks.
    MeshObject* m = meshClone(bigMesh());
    for (auto _ : state) {
        benchmark::DoNotOptimize(meshSleep(m));
        // Waking completes the round trip and brings the mesh back, so the next pass has something
        // to put to sleep.
        benchmark::DoNotOptimize(meshWakeIfSwapped(m));
    }
    meshDelete(m);
}
BENCHMARK(packSleepWake)->Unit(benchmark::kMillisecond);

void zlibLevel1RoundTrip(benchmark::State& state)
{
    // The sleep stream: three presence ints and the record.
    std::vector<uint8_t> stream(12, 0);
    stream.insert(stream.end(), bigRecord().begin(), bigRecord().end());
    std::vector<uint8_t> packed(compressBound(uLong(stream.size())));
    std::vector<uint8_t> back(stream.size());
    for (auto _ : state) {
        // Both sizes go in as capacities and come back as lengths, so they are set again on each
        // pass. uncompress is then given the packed length, not the whole buffer.
        uLongf packedSize = uLongf(packed.size());
        compress2(packed.data(), &packedSize, stream.data(), uLong(stream.size()), 1);
        uLongf backSize = uLongf(back.size());
        uncompress(back.data(), &backSize, packed.data(), packedSize);
        benchmark::DoNotOptimize(backSize);
    }
}
BENCHMARK(zlibLevel1RoundTrip)->Unit(benchmark::kMillisecond);

MeshObject* normalsMesh(int64_t faces)
{
    static MeshObject* small = makeGrid(160, 100); // 32,000 faces
    // Any argument other than 32000 selects the big mesh, so the registered 200000 is a rounded
    // label for 198,702 faces.
    return faces == 32000 ? small : bigMesh();
}

void normalsAll(benchmark::State& state)
{
    MeshObject* m = normalsMesh(state.range(0));
    // Normals are written into the mesh itself. The positions do not change, so each pass repeats
    // the same work.
    for (auto _ : state)
        meshCalculateNormalsAll(m);
}
BENCHMARK(normalsAll)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);

void normalsByIndex(benchmark::State& state)
{
    MeshObject* m = normalsMesh(state.range(0));
    for (auto _ : state)
        meshCalculateNormals(m, -1);
}
BENCHMARK(normalsByIndex)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Lets glibc keep up to 1 GiB of free memory at the top of the heap instead of returning it to
    // the system. Passes that free and allocate large blocks then spend less time on fresh pages.
    // It is set before the benchmarks allocate anything.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(true); // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("serialise + flatten", "time / memcpy", "serializeRecord", "memcpyRecord");
    reporter.printRatio("deserialise (with normals)", "time / memcpy", "deserializeRecord", "memcpyRecord");
    reporter.printRatio("memory-pack sleep + wake", "time / zlib level 1 round trip", "packSleepWake",
                        "zlibLevel1RoundTrip");
    reporter.printRatio("normals, 32,000 faces", "all / by index", "normalsAll/32000", "normalsByIndex/32000");
    // The lookup uses the registered argument 200000, while the printed label gives the true face
    // count.
    reporter.printRatio("normals, 198,702 faces", "all / by index", "normalsAll/200000", "normalsByIndex/200000");
    benchmark::Shutdown();
    return 0;
}
