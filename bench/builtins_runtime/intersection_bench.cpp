// The nearest-hit search from a script: intersection over 64 world objects of 1,000 faces each,
// 100 rays a round, against the same loop of physicsIntersectSegmentMesh calls in C++. Every ray
// crosses all 64 objects, so both sides test every face.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "scene/scene_context.h"

#include <cmath>
#include <string>

namespace {

constexpr int OBJECTS = 64;
constexpr int RAYS = 100;
constexpr int QUADS = 500;  // two faces each

// A strip of quads across x 0..50, y 0..1 at depth z, in world coordinates.
MeshObject* strip(float z) {
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 2 * (QUADS + 1), 2 * QUADS);
    for (int i = 0; i <= QUADS; ++i) {
        o->vertices[2 * i].position = {0.1f * float(i), 0.0f, z};
        o->vertices[2 * i + 1].position = {0.1f * float(i), 1.0f, z};
    }
    for (int v = 0; v < o->vertexCount; ++v) o->vertices[v].worldPosition = o->vertices[v].position;
    for (int i = 0; i < QUADS; ++i) {
        faceSetVertexIndices(o->faces[2 * i], 2 * i, 2 * i + 1, 2 * i + 2);
        faceSetVertexIndices(o->faces[2 * i + 1], 2 * i + 1, 2 * i + 3, 2 * i + 2);
    }
    meshRelinkFaceVertices(o);
    return o;
}

SceneContext* stripScene() {
    static SceneContext* scene = [] {
        SceneContext* s = sceneConstruct(sceneAllocate());
        for (int k = 0; k < OBJECTS; ++k) s->worldObjects[k] = strip(float(OBJECTS - k));
        s->worldCount = OBJECTS;
        return s;
    }();
    currentScene = scene;
    return scene;
}

// Ray r starts at a point of its own in front of every strip and runs along +z.
float rayX(int r) { return 0.05f + 0.49f * float(r); }

void intersectionInScript(benchmark::State& state) {
    stripScene();
    benchScriptOpen(state,
                    "vector p;\nvector d;\nvector i;\nint r;\nvoid OPEN()\n{\nint k;\nfor (k = 0; k < " +
                        std::to_string(RAYS) +
                        "; k++) {\np.x = 0.05 + 0.49 * k;\np.y = 0.5;\np.z = 0;\nd.x = 0;\nd.y = 0;\nd.z = 1;\n"
                        "r = intersection(p, d, i);\n}\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n",
                    RAYS);
}

void segmentLoopInCpp(benchmark::State& state) {
    SceneContext* s = stripScene();
    for (auto _ : state) {
        for (int r = 0; r < RAYS; ++r) {
            const Vec3 p{rayX(r), 0.5f, 0.0f};
            float best = 100000.0f;
            int32_t result = -1;
            Vec3 h{};
            for (int k = 0; k < s->worldCount; ++k) {
                MeshObject* o = s->worldObjects[k];
                if (!physicsIntersectSegmentMesh(o, p, {p.x, p.y, p.z + 1.0f})) continue;
                const Vec3 e{o->lastHitPoint.x - p.x, o->lastHitPoint.y - p.y, o->lastHitPoint.z - p.z};
                const float d = std::sqrt(vec3LengthSq(e));
                if (d < best) {
                    best = d;
                    result = k;
                    h = o->lastHitPoint;
                }
            }
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(h);
        }
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
}

BENCHMARK(intersectionInScript)->Unit(benchmark::kMillisecond);
BENCHMARK(segmentLoopInCpp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"100 rays, 64 objects of 1,000 faces", "intersection from a script / physicsIntersectSegmentMesh loop in C++",
         "intersectionInScript", "segmentLoopInCpp"},
    });
}
