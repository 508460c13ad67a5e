// The collide probes on a 100,000-face height grid, called through their rows as the executor calls
// them, over a plain loop of the same segment test on every face of the same grid: the filters
// (texture, facing, proximity; the object and face squares of the stage probe) should leave the
// segment test to a handful of faces.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "ratio_reporter.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

// A power of two: the odd multipliers 37 and 11 in Fixture then reach every remainder from 0 to 63
// exactly once.
constexpr int PROBES = 64;

// Aborts when no row has exactly this text, so callers can use the result without a null test.
const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

// Makes a new grid on each call, with heights between -4 and 4. Fixture calls it twice, so the
// added list and the world list hold separate objects of equal shape.
MeshObject* heightGrid() {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshBuildGrid(m, 200, 200, 224);  // 100,352 faces
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        Vec3& p = m->vertices[i].position;
        p.y = std::sin(p.x * 0.1f) * std::cos(p.z * 0.13f) * 4.0f;
    }
    // Face centres and radius depend on the vertex positions, so both are computed after the
    // heights are set. Computed earlier, they would describe the flat grid.
    meshComputeFaceCentres(m);
    m->boundingRadius = meshGetRadius(m);
    return m;
}

// Holds the scene, the probe points and one argument list that the row benchmarks share. The
// pointers in args refer to members of this object, so it must outlive the calls and not be moved.
struct Fixture {
    float points[PROBES][3];
    float dir[3] = {0, 1, 0};  // down: y grows downwards
    float zero[3] = {0, 0, 0};
    ScriptVariable args[5];
    MeshObject* grid;
    Fixture() {
        playerStaticSetup();
        SceneContext* scene = sceneConstruct(sceneAllocate());
        grid = heightGrid();
        scene->addedObjects[0] = grid;
        scene->addedCount = 1;
        scene->worldObjects[0] = heightGrid();
        scene->worldCount = 1;
        // The handlers are passed no scene, so the fixture's scene is made the current one.
        currentScene = scene;
        for (int i = 0; i < PROBES; ++i) {
            // Spreads x and z over -90 to 87.1875 in different orders. Probe 1 gets x = -90 + 180
            // * 37 / 64 = 14.0625 and z = -90 + 180 * 11 / 64 = -59.0625.
            points[i][0] = -90.0f + 180.0f * float((i * 37) % PROBES) / PROBES;
            // With y growing downwards, -20 is above the highest point of the surface at -4, so
            // the probes start clear of it and point at it.
            points[i][1] = -20.0f;
            points[i][2] = -90.0f + 180.0f * float((i * 11) % PROBES) / PROBES;
        }
        for (ScriptVariable& a : args) {
            initScriptVariable(&a);
            a.kind = VAR_STRUCT;
        }
        // Overrides the kind set by the loop above, since the first parameter of both declarations
        // is an int. args[1] gets its data later, from probeWith.
        args[0].kind = VAR_INT;
        args[0].intValue = 0;
        args[2].floatData = dir;
        args[3].floatData = zero;
        args[4].floatData = zero;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void probeWith(benchmark::State& state, const char* declaration) {
    Fixture& f = fixture();
    // The volatile pointer is read again for every call, which keeps the compiler from assuming
    // its target and inlining the handler.
    IntHandler volatile handler = rowOf(declaration)->intHandler;
    for (auto _ : state) {
        int32_t hits = 0;
        for (int i = 0; i < PROBES; ++i) {
            // Only the start point changes between probes; the other arguments stay as Fixture set
            // them.
            f.args[1].floatData = f.points[i];
            hits += handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(hits);
    }
}

void collideAdded(benchmark::State& state) { probeWith(state, "int collideAdded(int n,vector v,vector dir)"); }
void collideWorldStage(benchmark::State& state) {
    probeWith(state, "int collideWorldStage(int add,vector O,vector dir,vector coo,vector rot)");
}

// The same segments tested against every face, no filter.
void allFaces(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int32_t hits = 0;
        for (int i = 0; i < PROBES; ++i) {
            const Vec3 v = {f.points[i][0], f.points[i][1], f.points[i][2]};
            // Runs from y = -21 to y = 80, right through the surface. One iteration makes 64 x
            // 100,352 = 6,422,528 face tests.
            const Vec3 start = {v.x, v.y - 1.0f, v.z}, end = {v.x, v.y + 100.0f, v.z};
            for (int32_t k = 0; k < f.grid->faceCount; ++k) hits += faceSegmentIntersect(f.grid, start, end, k) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}

}  // namespace

BENCHMARK(collideAdded)->MeasureProcessCPUTime();
BENCHMARK(collideWorldStage)->MeasureProcessCPUTime();
BENCHMARK(allFaces)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Must exist before the run, as it collects the timings that the printRatio calls below look
    // up by benchmark name.
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("probe", "filtered/all faces", "collideAdded", "allFaces", 4);
    reporter.printRatio("probe", "stage filtered/all faces", "collideWorldStage", "allFaces", 4);
    benchmark::Shutdown();
    return 0;
}
