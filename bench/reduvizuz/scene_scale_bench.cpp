// FULLSCENESCALING of a scene of 1,000 world objects of 1,024 vertices (32 x 32 grids), against
// meshTransformInPlace of the same objects by the same scaling matrix in the same run.

#include "ratio_reporter.h"

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/bodies/scene_transform.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdio>

namespace {

// Times the scaling of a whole scene beside a plain transform of the same meshes and reports the
// ratio. Both benchmarks work in place on one static scene, built on first use and kept until the
// program ends. Each therefore alternates between doubling and halving, so that sizes neither grow
// nor shrink without limit as iterations add up.
constexpr int32_t OBJECTS = 1000;

SceneContext* scene()
{
    static SceneContext* s = [] {
        SceneContext* made = sceneConstruct(sceneAllocate());
        for (int32_t i = 0; i < OBJECTS; ++i) {
            MeshObject* o = meshObjectInit(new MeshObject);
            // 31 cells a side give 32 x 32 = 1,024 vertices, which main checks on the first
            // object.
            meshBuildGrid(o, 1.0f, 1.0f, 31);
            // Ten objects to a row and 100 rows, turned by one degree more each time: object 437
            // stands at (7, 0, 43) with a y rotation of 77.
            o->position = {float(i % 10), 0.0f, float(i / 10)};
            o->rotation = {0.0f, float(i % 360), 0.0f};
            made->worldObjects[made->worldCount++] = o;
        }
        return made;
    }();
    return s;
}

void fullSceneScaling(benchmark::State& state)
{
    SceneContext* s = scene();
    // Alternate factors keep the objects at their size over the iterations.
    bool up = true;
    for (auto _ : state) {
        // The factor is passed through a global, so it has to be set before the call.
        genSceneScale = up ? Vec3{2.0f, 2.0f, 2.0f} : Vec3{0.5f, 0.5f, 0.5f};
        up = !up;
        genFullSceneScaling(s);
        benchmark::DoNotOptimize(s->worldObjects[0]->position.x);
    }
}
BENCHMARK(fullSceneScaling)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void transformInPlace(benchmark::State& state)
{
    SceneContext* s = scene();
    // Its own switch, starting with a doubling; two successive iterations multiply to 1.
    bool up = true;
    for (auto _ : state) {
        const float k = up ? 2.0f : 0.5f;
        up = !up;
        // Built once per iteration rather than per object, so its cost is spread over 1,000
        // transforms.
        Mat4 m;
        mat4Identity(m);
        mat4Scale(m, k, k, k);
        for (int32_t i = 0; i < s->worldCount; ++i)
            meshTransformInPlace(s->worldObjects[i], m, m);
        benchmark::DoNotOptimize(s->worldObjects[0]->vertices[0].position.x);
    }
}
BENCHMARK(transformInPlace)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // This first call to scene also builds the objects, which keeps that work out of the measured
    // loops.
    if (scene()->worldObjects[0]->vertexCount != 1024) {
        std::fprintf(stderr, "scene_scale_bench: %d vertices per object\n", scene()->worldObjects[0]->vertexCount);
        return 1;
    }
    return runRatioBenchmarks(argc, argv, true,
                              {{"FULLSCENESCALING of 1,000 objects of 1,024 vertices", "scene scale/transform",
                                "fullSceneScaling/process_time", "transformInPlace/process_time"}});
}
