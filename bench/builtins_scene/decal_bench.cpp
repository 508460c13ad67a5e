// The decal search over 1,000 boxes (2 x 2 x 2, ten by ten by ten, 5 units apart) called as the
// executor calls it, against testing the same 1,000-unit ray on every face of every box with the
// segment test directly: the ratio is the gain of the radius pre-test, which leaves all but the ten
// boxes along the ray untested.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "foundation/maths/mat4.h"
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

constexpr int32_t SIDE = 10;
constexpr int32_t BOXES = SIDE * SIDE * SIDE;
constexpr int RAYS = 16;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

// The boxes as added objects with current world coordinates and radii; rays along +x from before
// the grid, each through one row of boxes (a different row per ray).
struct Boxes {
    SceneContext* scene = nullptr;
    ScriptVariable args[8];
    float base[RAYS][3], dir[3] = {1, 0, 0}, corners[4][3] = {};
    Boxes() {
        playerStaticSetup();
        scene = sceneConstruct(sceneAllocate());
        for (int32_t i = 0; i < BOXES; ++i) {
            MeshObject* m = meshObjectInit(new MeshObject);
            meshBuildCube(m, 2, 2, 2);
            m->position = {5.0f * float(i % SIDE), 5.0f * float(i / SIDE % SIDE), 5.0f * float(i / (SIDE * SIDE))};
            mat4Identity(m->worldMatrix);
            mat4AddTranslation(m->worldMatrix, m->position.x, m->position.y, m->position.z);
            meshUpdateWorldCoords(m);
            m->boundingRadius = meshGetRadius(m);
            scene->addedObjects[i] = m;
            scene->objectFlagsA[i] = 1;
        }
        scene->addedCount = BOXES;
        currentScene = scene;
        for (int r = 0; r < RAYS; ++r) {
            base[r][0] = -5.0f;
            base[r][1] = 5.0f * float(r % SIDE) + 0.3f;
            base[r][2] = 5.0f * float(r * 3 % SIDE) + 0.2f;
        }
        for (ScriptVariable& a : args) initScriptVariable(&a);
        args[0].kind = args[1].kind = VAR_FLOAT;
        args[0].floatValue = 0.5f;
        args[1].floatValue = 30.0f;
        for (int k = 2; k < 8; ++k) args[k].kind = VAR_STRUCT;
        args[3].floatData = dir;
        for (int k = 0; k < 4; ++k) args[4 + k].floatData = corners[k];
    }
};

Boxes& boxes() {
    static Boxes b;
    return b;
}

void calcAllAdded3DQuad(benchmark::State& state) {
    Boxes& b = boxes();
    FloatHandler volatile handler =
        rowOf("float calcAllAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)")
            ->floatHandler;
    for (auto _ : state) {
        float sum = 0;
        for (int r = 0; r < RAYS; ++r) {
            b.args[2].floatData = b.base[r];
            sum += handler(b.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(calcAllAdded3DQuad)->MeasureProcessCPUTime();

// Every face of every box against the segment the search casts, keeping the nearest hit.
void everyFaceSegment(benchmark::State& state) {
    Boxes& b = boxes();
    for (auto _ : state) {
        float sum = 0;
        for (int r = 0; r < RAYS; ++r) {
            const Vec3 start{b.base[r][0], b.base[r][1], b.base[r][2]};
            const Vec3 end{start.x + 1000.0f, start.y, start.z};
            float best = 1.0f;
            for (int32_t i = 0; i < BOXES; ++i) {
                MeshObject* o = b.scene->addedObjects[i];
                for (int32_t f = 0; f < o->faceCount; ++f)
                    if (faceSegmentIntersect(o, start, end, f) && o->lastHitDistance < best) best = o->lastHitDistance;
            }
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(everyFaceSegment)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"calcAllAdded3DQuad", "radius pre-test / every face", "calcAllAdded3DQuad/process_time",
         "everyFaceSegment/process_time"},
    });
}
