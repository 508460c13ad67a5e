// collideAddedPlacedClosest on a 50,000-face height grid, called through its row as the executor
// calls it, over two world-data rebuilds of the same grid: the probe places the grid, passes over
// its faces with the facing filter and a segment test, and rebuilds it, so the transforms should
// dominate and the ratio stay near 1.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "ratio_reporter.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

struct Fixture {
    float p[3] = {1, 0, -2};
    float r[3] = {5, 30, 10};
    float base[3] = {3, -20, 4};
    float dir[3] = {0, 1, 0};  // down: y grows downwards
    ScriptVariable args[5];
    MeshObject* grid;
    Fixture() {
        playerStaticSetup();
        SceneContext* scene = sceneConstruct(sceneAllocate());
        grid = meshObjectInit(new MeshObject);
        meshBuildGrid(grid, 200, 200, 159);  // 50,562 faces
        for (int32_t i = 0; i < grid->vertexCount; ++i) {
            Vec3& v = grid->vertices[i].position;
            v.y = std::sin(v.x * 0.1f) * std::cos(v.z * 0.13f) * 4.0f;
        }
        meshComputeFaceCentres(grid);
        scene->addedObjects[0] = grid;
        scene->addedCount = 1;
        currentScene = scene;
        float* vectors[4] = {p, r, base, dir};
        for (int k = 0; k < 5; ++k) {
            initScriptVariable(&args[k]);
            args[k].kind = VAR_STRUCT;
            if (k > 0) args[k].floatData = vectors[k - 1];
        }
        args[0].kind = VAR_INT;
        args[0].intValue = 0;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void collideAddedPlacedClosest(benchmark::State& state) {
    Fixture& f = fixture();
    IntHandler volatile handler =
        rowOf("int collideAddedPlacedClosest(int wo,vector p,vector r,vector base,vector dir)")->intHandler;
    for (auto _ : state) benchmark::DoNotOptimize(handler(f.args, nullptr, nullptr));
}

void twoRebuilds(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        meshUpdateWorldCoords(f.grid);
        meshUpdateWorldCoords(f.grid);
        benchmark::DoNotOptimize(f.grid->vertices[0].worldPosition);
    }
}

}  // namespace

BENCHMARK(collideAddedPlacedClosest)->MeasureProcessCPUTime();
BENCHMARK(twoRebuilds)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runRatioBenchmarks(
        argc, argv, true,
        {{"placed_probe_bench", "placed probe/two rebuilds", "collideAddedPlacedClosest", "twoRebuilds"}});
}
