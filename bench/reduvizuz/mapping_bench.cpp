// The mapping bodies against their core: MAPPER PARADIZE of a 20,000-face grid against the 16 x 4
// relaxation it runs, called directly on the same copy; and the duplicate texture merge over 448 used
// slots of 256 x 256 (no two alike) against comparing the same pixel buffers with memcmp; and MAPPER
// AUTOMATIC on a 50,176-vertex grid against 2048 passes of every vertex times a 4 x 4 matrix.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "foundation/maths/mat4.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/mapping/mapping_bodies.h"
#include "reduvizuz/passes/uv_relax.h"
#include "reduvizuz/mapping/texture_merge.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

MeshObject* piece()
{
    static MeshObject* m = [] {
        MeshObject* g = new MeshObject;
        meshBuildGrid(g, 10.0f, 10.0f, 100);  // 20,000 faces
        // The texture coordinates are a flat projection along y: a vertex at x = 2.5, z = -1 gets
        // u = 0.25, v = -0.1. The 10 x 10 grid therefore covers a texture area one unit wide and
        // one high.
        for (int32_t i = 0; i < g->vertexCount; ++i)
            g->vertices[i].uv = {g->vertices[i].position.x * 0.1f, g->vertices[i].position.z * 0.1f};
        return g;
    }();
    return m;
}

void paradize(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The mapping is changed in place, so each iteration works on a new clone and starts from
        // the same flat projection. The shared piece itself must stay untouched, as relax clones
        // it too.
        MeshObject* copy = meshClone(piece());
        state.ResumeTiming();
        genMapParadize(copy);
        benchmark::DoNotOptimize(copy->vertices[0].uv.x);
        state.PauseTiming();
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(paradize)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void relax(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MeshObject* copy = meshClone(piece());
        // Clearing the tags is preparation and stays untimed; the build of the relaxation mesh and
        // the relaxation itself are both counted.
        for (int32_t f = 0; f < copy->faceCount; ++f)
            copy->faces[f].tag = 0;
        state.ResumeTiming();
        // This object lives until the end of the iteration, after timing has resumed, so releasing
        // its storage is part of the measured time.
        UvRelaxMesh r;
        genUvRelaxBuild(&r, copy);
        genUvRelaxRegion(&r, 16, 4, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        benchmark::DoNotOptimize(r.vertices.data());
        state.PauseTiming();
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(relax)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

constexpr int32_t SIDE = 256;

SceneContext* slotScene()
{
    static SceneContext* s = [] {
        SceneContext* scene = sceneConstruct(sceneAllocate());
        // Every slot is marked used and given the same size, so neither an empty slot nor a size
        // mismatch can settle a comparison before the pixels are read.
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            TextureSlot& t = scene->textureSlots[i];
            t.inUse = 1;
            t.width = t.height = SIDE;
            t.pixels = static_cast<uint8_t*>(std::malloc(size_t(SIDE) * SIDE * 4));
            std::memset(t.pixels, 0x40, size_t(SIDE) * SIDE * 4);
            // The slot number is spread over the last two bytes, because one byte cannot tell more
            // than 256 slots apart. Slot 300 (0x012C) ends in 0x01, 0x2C and slot 44 in 0x00,
            // 0x2C: same last byte, different one before it. Any two buffers agree over their
            // first 262,142 bytes, so a comparison from the front has to run almost to the end.
            t.pixels[size_t(SIDE) * SIDE * 4 - 1] = uint8_t(i);  // they differ only in the last byte
            t.pixels[size_t(SIDE) * SIDE * 4 - 2] = uint8_t(i >> 8);
        }
        return scene;
    }();
    return s;
}

// No two slots are alike, so there is nothing to merge and the same scene can serve every
// iteration as well as compare.
void merge(benchmark::State& state)
{
    SceneContext* s = slotScene();
    for (auto _ : state)
        for (int32_t n = 0; n < 8; ++n)
            sceneMergeDuplicateTexture(s, n);
}
BENCHMARK(merge)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void compare(benchmark::State& state)
{
    SceneContext* s = slotScene();
    for (auto _ : state) {
        // With 448 slots this makes 8 * 447 = 3,576 comparisons per iteration. The sum stays 0,
        // but handing it to DoNotOptimize keeps the compiler from dropping the memcmp calls.
        int32_t same = 0;
        for (int32_t n = 0; n < 8; ++n)
            for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i)
                if (i != n)
                    same += std::memcmp(s->textureSlots[n].pixels, s->textureSlots[i].pixels, size_t(SIDE) * SIDE * 4) == 0;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(compare)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The automatic mapping's scene: one world object, a grid of 224 x 224 vertices, focused.
SceneContext* autoScene()
{
    static SceneContext* s = [] {
        SceneContext* scene = sceneConstruct(sceneAllocate());
        MeshObject* g = new MeshObject;
        // 223 cells a side have 224 vertices a side, which gives 224 * 224 = 50,176 vertices.
        meshBuildGrid(g, 10.0f, 10.0f, 223);
        g->rotation = Vec3{20.0f, 30.0f, 0.0f};
        scene->worldObjects[0] = g;
        scene->worldCount = 1;
        scene->selectedObject = 0;
        return scene;
    }();
    return s;
}

void automatic(benchmark::State& state)
{
    SceneContext* s = autoScene();
    for (auto _ : state) {
        // The line is written out again each time because genRunLine takes a writable buffer. The
        // object is not restored between iterations, so later runs start from the coordinates the
        // previous one left.
        char line[] = "MAPPER AUTOMATIC";
        genRunLine(line, s);
        benchmark::DoNotOptimize(s->worldObjects[0]->vertices[0].uv.x);
    }
}
BENCHMARK(automatic)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void matrixPasses(benchmark::State& state)
{
    MeshObject* g = autoScene()->worldObjects[0];
    Mat4 m;
    mat4Identity(m);
    // These are the same angles as the rotation of the grid in autoScene.
    mat4RotateEulerDeg(m, 20.0f, 30.0f, 0.0f);
    for (auto _ : state) {
        for (int32_t k = 0; k < 2048; ++k) {
            // Element 12 is the x translation. Changing it on every pass makes each pass produce
            // different results, so the compiler cannot compute one pass and reuse it.
            m.m[12] = float(k);
            for (int32_t i = 0; i < g->vertexCount; ++i) {
                const Vec3& p = g->vertices[i].position;
                const float* M = m.m;
                // The matrix is stored by columns with the translation in elements 12 to 14. For p
                // = (1, 0, 0) on pass k = 5, x becomes M[0] + 5. Only worldPosition is written;
                // position is the input of every pass and must not change.
                g->vertices[i].worldPosition = Vec3{p.x * M[0] + p.y * M[4] + p.z * M[8] + M[12],
                                                    p.x * M[1] + p.y * M[5] + p.z * M[9] + M[13],
                                                    p.x * M[2] + p.y * M[6] + p.z * M[10] + M[14]};
            }
            // Each pass overwrites the one before. Without this barrier the compiler could treat
            // the earlier writes as dead and remove them.
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(matrixPasses)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // 100 x 100 cells with two triangles each must give 20,000 faces, the size named in the
    // printed label. The call also builds the static piece before any timing starts.
    if (piece()->faceCount != 20000) {
        std::fprintf(stderr, "mapping_bench: the grid has %d faces\n", piece()->faceCount);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The "/process_time" ending comes from MeasureProcessCPUTime in the registrations; dropping
    // it there would change the names looked up here.
    reporter.printRatio("MAPPER PARADIZE of a 20,000-face grid", "paradize/relax", "paradize/process_time",
                        "relax/process_time");
    reporter.printRatio("duplicate merge: 8 calls over 448 distinct slots of 256 x 256", "merge/memcmp",
                        "merge/process_time", "compare/process_time");
    reporter.printRatio("MAPPER AUTOMATIC on 50,176 vertices", "automatic/2048 matrix passes",
                        "automatic/process_time", "matrixPasses/process_time");
    benchmark::Shutdown();
    return 0;
}
