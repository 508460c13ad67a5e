// The delivery of 2,000 props' matrices into their added objects (what every step of an environment
// ends with) against a plain copy of the same 2,000 matrices, in the same run. The ratio is time over
// time: the delivery adds only the table checks to the copy.
#include "../ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "builtins/simulation/physics/sim_environments.h"
#include "mesh/mesh_object.h"
#include "mesh/physics_body.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t PROPS = 2000;

struct Props {
    SceneContext* scene = sceneConstruct(sceneAllocate());
    std::vector<MeshObject> objects = std::vector<MeshObject>(PROPS);
    std::vector<PhysicsBody> bodies = std::vector<PhysicsBody>(PROPS);
    Props() {
        for (int32_t i = 0; i < PROPS; ++i) {
            bodies[size_t(i)].worldMatrix.m[12] = float(i);
            scene->addedObjects[i] = &objects[size_t(i)];
            scene->propBodies[i] = &bodies[size_t(i)];
            scene->addedPhysicsEnv[i] = 0;
        }
        scene->addedCount = PROPS;
    }
    ~Props() {
        for (int32_t i = 0; i < PROPS; ++i) {
            scene->addedObjects[i] = nullptr;
            scene->propBodies[i] = nullptr;
        }
        sceneDestroyExtras(scene);
        delete scene;
    }
};

void deliver(benchmark::State& state)
{
    Props props;
    for (auto _ : state) {
        simDeliverProps(props.scene, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PROPS);
}

void copy(benchmark::State& state)
{
    Props props;
    for (auto _ : state) {
        for (int32_t i = 0; i < PROPS; ++i)
            props.objects[size_t(i)].worldMatrix = props.bodies[size_t(i)].worldMatrix;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PROPS);
}

} // namespace

BENCHMARK(deliver);
BENCHMARK(copy);

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true, {{"props", "deliver/copy", "deliver", "copy"}});
}
