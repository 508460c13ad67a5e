// BOOLEAN ADD of two overlapping 10,000-face spheres with its two worker threads against the same two
// worker bodies run one after the other on the calling thread (about 0.5 on two free cores), and
// REDUCE of a 100,000-face mesh against one weld of it.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/reduce.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdio>

namespace {

MeshObject* sphere(float x)
{
    // The caller owns the returned mesh; here it goes into a scene's world table and is freed with
    // that scene by release.
    MeshObject* m = new MeshObject;
    meshBuildUvSphere(m, 1.0f, 71); // about 10,000 faces
    // Only x differs between the two spheres, so with radius 1 and centres 0.6 apart they overlap
    // deeply, well inside the 2.0 at which they would merely touch.
    m->position = Vec3{x, 0.1f, 0.05f};
    return m;
}

SceneContext* twoSpheres()
{
    SceneContext* s = sceneConstruct(sceneAllocate());
    s->worldObjects[0] = sphere(0.0f);
    s->worldObjects[1] = sphere(0.6f);
    s->worldCount = 2;
    // Both selections are set along with the table, because the boolean gets only the scene and no
    // object arguments.
    s->selectedObject = 0;
    s->selectedObject2 = 1;
    return s;
}

// The delete comes last, since the three calls before it still work on the scene. Nothing may use
// the scene or its world objects afterwards.
void release(SceneContext* s)
{
    sceneClear(s);
    sceneFreeObjects(s, 1);
    sceneDestroyExtras(s);
    delete s;
}

void booleanTwoThreads(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a fresh pair, since the add changes the scene's objects and a
        // second run would start from spheres that are already cut. Building and releasing them
        // stay outside the timing.
        SceneContext* s = twoSpheres();
        state.ResumeTiming();
        genBooleanAdd(s, false);
        state.PauseTiming();
        release(s);
        state.ResumeTiming();
    }
}
// Wall time is needed because the processor time of the calling thread leaves out work done on
// other threads. UseRealTime also adds "/real_time" to the benchmark's name, which the ratio
// lookup in main spells out.
BENCHMARK(booleanTwoThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

void booleanOneThread(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SceneContext* s = twoSpheres();
        state.ResumeTiming();
        GenBooleanHandoff handoff;
        // Workers and apply run only when the preparation succeeds. Both worker bodies must be
        // finished before genBooleanApply, which takes the whole handoff.
        if (genBooleanPrepare(s, GEN_BOOLEAN_ADD, false, handoff)) {
            genBooleanRunWorker(handoff.workers[0]);
            genBooleanRunWorker(handoff.workers[1]);
            genBooleanApply(s, handoff);
        }
        state.PauseTiming();
        release(s);
        state.ResumeTiming();
    }
}
BENCHMARK(booleanOneThread)->UseRealTime()->Unit(benchmark::kMillisecond);

MeshObject* bigPiece()
{
    static MeshObject* piece = [] {
        MeshObject* m = new MeshObject;
        // 224 x 224 cells with two triangles each give 2 * 50,176 = 100,352 faces.
        meshBuildGrid(m, 10.0f, 10.0f, 224); // 100,352 faces
        return m;
    }();
    return piece;
}

void reduce(benchmark::State& state)
{
    for (auto _ : state) {
        // The same static piece is the input of every iteration and also of weld, so only the
        // returned mesh is deleted here.
        MeshObject* r = genReduceFaces(bigPiece(), 85, false);
        benchmark::DoNotOptimize(r);
        meshDelete(r);
    }
}
BENCHMARK(reduce)->UseRealTime()->Unit(benchmark::kMillisecond);

void weld(benchmark::State& state)
{
    for (auto _ : state) {
        MeshObject* w = meshWeldMarkedVertices(bigPiece(), tolFine(), 100.0f, 1);
        benchmark::DoNotOptimize(w);
        meshDelete(w);
    }
}
BENCHMARK(weld)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Both ways must give a union surface for the ratio to mean anything.
    SceneContext* check = twoSpheres();
    // The count is read before the add, because afterwards slot 0 no longer shows the uncut
    // sphere's faces.
    const int32_t before = check->worldObjects[0]->faceCount;
    // The && order matters: the world table is looked at only once the add has reported success.
    // An add that returns true but leaves the face count as it was still fails the check.
    const bool cut = genBooleanAdd(check, false) && check->worldCount == 2 && check->worldObjects[0]->faceCount != before;
    release(check);
    if (!cut) {
        std::fprintf(stderr, "boolean_bench: BOOLEAN ADD did not cut the spheres\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter; // wall time: the threads' gain is in it
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BOOLEAN ADD of two 10,000-face spheres", "boolean: two threads/one", "booleanTwoThreads/real_time",
                        "booleanOneThread/real_time");
    reporter.printRatio("REDUCE of a 100,000-face mesh", "reduce/weld", "reduce/real_time", "weld/real_time");
    benchmark::Shutdown();
    return 0;
}
