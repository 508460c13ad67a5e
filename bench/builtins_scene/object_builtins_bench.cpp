// The object placement built-ins called as the executor calls them (handler through the built-in
// table's row, argument records prepared), 10^6 calls a run, over the same loop calling a handler
// that does nothing: what is left is the object look-up and the placement access. And the
// nearest-vertex query on a 100,000-vertex sphere with octant codes over the same sphere without.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "ratio_reporter.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

constexpr int CALLS = 1000000;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

int32_t YUB_MSABI emptyBuiltin(ScriptVariable*, int32_t*, const char*) { return 0; }

struct Fixture {
    ScriptVariable args[4];
    Fixture() {
        playerStaticSetup();
        SceneContext* scene = sceneConstruct(sceneAllocate());
        for (int i = 0; i < 64; ++i) scene->addedObjects[i] = meshObjectInit(new MeshObject);
        scene->addedCount = 64;
        currentScene = scene;
        for (ScriptVariable& a : args) initScriptVariable(&a);
        args[0].kind = VAR_INT;
        for (int k = 1; k < 4; ++k) {
            args[k].kind = VAR_FLOAT;
            args[k].floatValue = float(k);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// CALLS handler calls a round over objects 0..63, the results summed so none is dropped; the handler
// is read through volatile so the call is never inlined.
template <typename Sum, typename Handler>
void callLoop(benchmark::State& state, const volatile Handler& handler) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Sum sum = 0;
        for (int i = 0; i < CALLS; ++i) {
            f.args[0].intValue = i & 63;
            sum += handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void emptyCall(benchmark::State& state) {
    IntHandler volatile handler = emptyBuiltin;
    callLoop<int32_t>(state, handler);
}
BENCHMARK(emptyCall)->MeasureProcessCPUTime();

void getAddX(benchmark::State& state) {
    FloatHandler volatile handler = rowOf("float getAddX(int n)")->floatHandler;
    callLoop<float>(state, handler);
}
BENCHMARK(getAddX)->MeasureProcessCPUTime();

void setAddedXYZ(benchmark::State& state) {
    IntHandler volatile handler = rowOf("int setAddedXYZ(int add,float x,float y,float z)")->intHandler;
    callLoop<int32_t>(state, handler);
}
BENCHMARK(setAddedXYZ)->MeasureProcessCPUTime();

constexpr int32_t SPHERE_VERTICES = 100000;
constexpr int QUERIES = 64;

// Two copies of one sphere of radius 10 (points spread evenly), added objects 64 and 65 of the
// fixture's scene; the first gets octant codes. Queries lie inside the sphere.
struct Spheres {
    ScriptVariable args[2];
    float points[QUERIES][3];
    Spheres() {
        fixture();  // registration and the scene
        SceneContext* scene = currentScene;
        for (int k = 0; k < 2; ++k) {
            MeshObject* o = meshObjectInit(new MeshObject);
            meshAllocArrays(o, SPHERE_VERTICES, 0);
            for (int32_t i = 0; i < SPHERE_VERTICES; ++i) {
                const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(SPHERE_VERTICES);
                const float r = std::sqrt(1.0f - y * y), a = 2.39996323f * float(i);
                o->vertices[i].position = {10.0f * r * std::cos(a), 10.0f * y, 10.0f * r * std::sin(a)};
            }
            scene->addedObjects[64 + k] = o;
            scene->objectFlagsA[64 + k] = 1;
        }
        scene->addedCount = 66;
        for (ScriptVariable& a : args) initScriptVariable(&a);
        args[0].kind = VAR_INT;
        args[0].intValue = 64;
        rowOf("int setAddedPrecalc(int wo)")->intHandler(args, nullptr, nullptr);
        scene->addedObjects[65]->boundingRadius = scene->addedObjects[64]->boundingRadius;
        for (int q = 0; q < QUERIES; ++q) {
            const float t = float(q) * 0.7f;
            points[q][0] = 6.0f * std::cos(t);
            points[q][1] = 6.0f * std::sin(1.3f * t);
            points[q][2] = 6.0f * std::sin(t);
        }
        args[1].kind = VAR_STRUCT;
    }
};

Spheres& spheres() {
    static Spheres s;
    return s;
}

void nearestVertex(benchmark::State& state, int32_t object) {
    Spheres& s = spheres();
    IntHandler volatile handler = rowOf("int getCloserVertexAdded(int wo,vector p)")->intHandler;
    s.args[0].intValue = object;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int q = 0; q < QUERIES; ++q) {
            s.args[1].floatData = s.points[q];
            sum += handler(s.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
void getCloserVertexAddedOctants(benchmark::State& state) { nearestVertex(state, 64); }
void getCloserVertexAddedFullScan(benchmark::State& state) { nearestVertex(state, 65); }
BENCHMARK(getCloserVertexAddedOctants)->MeasureProcessCPUTime();
BENCHMARK(getCloserVertexAddedFullScan)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"getAddX", "time / empty built-in", "getAddX/process_time", "emptyCall/process_time"},
        {"setAddedXYZ", "time / empty built-in", "setAddedXYZ/process_time", "emptyCall/process_time"},
        {"getCloserVertexAdded", "octant codes / full scan",
         "getCloserVertexAddedOctants/process_time", "getCloserVertexAddedFullScan/process_time"},
    });
}
