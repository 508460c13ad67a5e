// BEVEL lines on a cube: one line, against six in a row. Each bevel multiplies the faces, and the
// region fill shares one neighbour table per bevel, so six lines cost about what their growing faces
// cost (well under a second), not faces x regions.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/interpreter.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdio>
#include <cstring>

namespace {

// A scene whose focused world object is a fresh 2 x 2 x 2 cube.
SceneContext* cubeScene()
{
    SceneContext* scene = sceneConstruct(sceneAllocate());
    MeshObject* o = new MeshObject;
    meshBuildCube(o, 2.0f, 2.0f, 2.0f);
    scene->worldObjects[scene->worldCount++] = o;
    scene->selectedObject = 0;
    return scene;
}

void dropScene(SceneContext* scene)
{
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
}

int32_t lastFaces = 0;

void bevelLines(benchmark::State& state)
{
    const int64_t lines = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        SceneContext* scene = cubeScene();
        state.ResumeTiming();
        for (int64_t i = 0; i < lines; ++i) {
            char line[] = "BEVEL 2";
            genRunLine(line, scene);
        }
        state.PauseTiming();
        lastFaces = scene->worldObjects[0]->faceCount;
        dropScene(scene);
        state.ResumeTiming();
    }
    state.counters["faces"] = double(lastFaces);
}
BENCHMARK(bevelLines)->Arg(1)->Arg(6)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("six BEVEL 2 lines on a cube against one", "bevel/six", "bevelLines/6/process_time",
                        "bevelLines/1/process_time");
    benchmark::Shutdown();
    return 0;
}
