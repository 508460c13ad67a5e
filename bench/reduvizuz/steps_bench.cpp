// The scale step on a selection: SPOSX through the interpreter with 1,000 selected world objects of
// 1,025 vertices each, against meshTransformInPlace of the same objects by one scale matrix. The
// shared extents are taken once over the whole selection, so the step costs about one extent pass and
// one transform per object.

#include "ratio_reporter.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/interpreter.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t OBJECTS = 1000;
constexpr int32_t SPHERE_RINGS = 32;  // (33 x 31) + 2 = 1,025 vertices

SceneContext* scene = nullptr;

void buildScene()
{
    scene = sceneConstruct(sceneAllocate());
    for (int32_t i = 0; i < OBJECTS; ++i) {
        MeshObject* o = new MeshObject;
        meshBuildUvSphere(o, 1.0f, SPHERE_RINGS);
        o->position = {float(i % 10) * 3.0f, float(i / 100) * 3.0f, float((i / 10) % 10) * 3.0f};
        scene->worldObjects[scene->worldCount++] = o;
        selectionMarks[i] = 1;
    }
    selectionMode = 1;
    addedSelectionMode = 0;
}

void dropScene()
{
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    scene = nullptr;
    selectionMode = 0;
    std::memset(selectionMarks, 0, sizeof(selectionMarks));
}

void scaleStepSelection(benchmark::State& state)
{
    for (auto _ : state) {
        char line[] = "SPOSX";
        benchmark::DoNotOptimize(genRunLine(line, scene));
    }
}
BENCHMARK(scaleStepSelection)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void transformEach(benchmark::State& state)
{
    Mat4 scale, identity;
    mat4Identity(scale);
    mat4Scale(scale, 1.0001f, 1.0f, 1.0f);
    mat4Identity(identity);
    for (auto _ : state) {
        for (int32_t i = 0; i < OBJECTS; ++i)
            meshTransformInPlace(scene->worldObjects[i], scale, identity);
        benchmark::DoNotOptimize(scene->worldObjects[0]->vertices);
    }
}
BENCHMARK(transformEach)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    buildScene();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("SPOSX on 1,000 selected objects of 1,025 vertices", "steps/transform",
                        "scaleStepSelection/process_time", "transformEach/process_time");
    benchmark::Shutdown();
    dropScene();
    return 0;
}
