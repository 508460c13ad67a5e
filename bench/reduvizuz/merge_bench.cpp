// MERGE of 100 selected 1,000-face world objects against meshAppend of the same meshes in turn into
// one mesh, and meshCutByMesh of two overlapping 5,100-face spheres against std::sort of their
// triangles by centroid.

#include "ratio_reporter.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/passes/cut.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// meshAppend reallocates per call, so appending in turn grows with the square of the parts: 100 keep the
// reference to about a second.
constexpr int32_t PARTS = 100;

// One template mesh is built on the first call and shared: partsScene clones it and appendInTurn
// reads it directly. The const return keeps callers from changing it, and main deletes it at the
// end.
const MeshObject* part()
{
    static MeshObject* m = [] {
        MeshObject* o = new MeshObject;
        meshBuildUvSphere(o, 0.4f, 23);  // about 1,000 faces
        return o;
    }();
    return m;
}

SceneContext* partsScene()
{
    SceneContext* s = sceneConstruct(sceneAllocate());
    for (int32_t i = 0; i < PARTS; ++i) {
        MeshObject* o = meshClone(part());
        // The parts stand on a grid 32 to a row: part 70 goes to x = 6, z = 2. With radius 0.4 and
        // a spacing of 1, neighbours stay 0.2 apart and never touch.
        o->position = Vec3{float(i % 32), 0.0f, float(i / 32)};
        s->worldObjects[i] = o;
        // The marks are a global table indexed like worldObjects, not part of the scene. They are
        // therefore set again for every new scene.
        selectionMarks[i] = 1;
    }
    s->worldCount = PARTS;
    return s;
}

void release(SceneContext* s)
{
    sceneClear(s);
    sceneFreeObjects(s, 1);
    sceneDestroyExtras(s);
    delete s;
}

bool runLine(SceneContext* s, const char* text)
{
    // genRunLine takes a writable buffer, so a string literal cannot be passed on; the local copy
    // lasts just for this call.
    std::string line = text;
    return genRunLine(line.data(), s);
}

void merge(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SceneContext* s = partsScene();
        // The mode is a global too and is set before every MERGE, so no run depends on what the
        // previous one left behind.
        selectionMode = 1;
        state.ResumeTiming();
        runLine(s, "MERGE");
        state.PauseTiming();
        release(s);
        state.ResumeTiming();
    }
}
BENCHMARK(merge)->UseRealTime()->Unit(benchmark::kMillisecond);

void appendInTurn(benchmark::State& state)
{
    for (auto _ : state) {
        // The loop has no timing pauses, so creating the growing mesh and deleting it are counted
        // along with the appends.
        MeshObject* all = meshObjectInit(new MeshObject);
        for (int32_t i = 0; i < PARTS; ++i)
            meshAppend(all, part());
        benchmark::DoNotOptimize(all->faceCount);
        meshDelete(all);
    }
}
BENCHMARK(appendInTurn)->UseRealTime()->Unit(benchmark::kMillisecond);

MeshObject* cutSphere(float x)
{
    MeshObject* m = new MeshObject;
    meshBuildSphereClosed(m, 1.0f, 51);  // 5,100 faces
    // The builder's faces point the other way, so they are turned before the sphere is used for
    // cutting.
    meshInvertOrientation(m);  // facing out
    m->position = Vec3{x, 0.05f, 0.02f};
    return m;
}

// Both spheres are built on first use and then shared by cut and sortTriangles, so neither
// benchmark may change or delete them. Their centres are 0.7 apart in x with radius 1, so they
// overlap.
MeshObject* sphereA() { static MeshObject* m = cutSphere(0.0f); return m; }
MeshObject* sphereB() { static MeshObject* m = cutSphere(0.7f); return m; }

void cut(benchmark::State& state)
{
    for (auto _ : state) {
        MeshObject* r = meshCutByMesh(sphereA(), sphereB());
        benchmark::DoNotOptimize(r->faceCount);
        meshDelete(r);
    }
}
BENCHMARK(cut)->UseRealTime()->Unit(benchmark::kMillisecond);

void sortTriangles(benchmark::State& state)
{
    struct Tri {
        Vec3 c;
        int32_t face;
    };
    for (auto _ : state) {
        std::vector<Tri> tris;
        for (const MeshObject* m : {sphereA(), sphereB()})
            for (int32_t f = 0; f < m->faceCount; ++f) {
                const MeshFace& g = m->faces[f];
                const Vec3 a = m->vertices[g.v0].position, b = m->vertices[g.v1].position, c = m->vertices[g.v2].position;
                // The centroid uses the vertices' own positions without the object's position, so
                // triangles of the two spheres can have equal centroids. The face number restarts
                // at 0 for the second sphere and takes no part in the order.
                tris.push_back({{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3}, f});
            }
        std::sort(tris.begin(), tris.end(), [](const Tri& p, const Tri& q) {
            // Points are ordered by x, then y, then z: (1, 2, 0) comes before (1, 3, -5) because x
            // ties and 2 < 3. Equal centroids compare false both ways, as std::sort requires.
            return p.c.x != q.c.x ? p.c.x < q.c.x : p.c.y != q.c.y ? p.c.y < q.c.y : p.c.z < q.c.z;
        });
        benchmark::DoNotOptimize(tris.data());
    }
}
BENCHMARK(sortTriangles)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The merge must join every part, the cut must split the overlap, for the ratios to mean anything.
    SceneContext* check = partsScene();
    selectionMode = 1;
    runLine(check, "MERGE");
    // All parts must end up in one object with no face lost, which means exactly 100 times the
    // template's face count.
    const bool merged = check->worldCount == 1 && check->worldObjects[0]->faceCount == PARTS * part()->faceCount;
    release(check);
    // This trial cut also builds both static spheres, so their construction is not timed later.
    MeshObject* r = meshCutByMesh(sphereA(), sphereB());
    const bool cutIt = r->faceCount != sphereA()->faceCount;
    meshDelete(r);
    if (!merged || !cutIt) {
        std::fprintf(stderr, "merge_bench: MERGE or the cut did not do its work\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("MERGE of 100 selected 1,000-face objects", "merge/append in turn", "merge/real_time",
                        "appendInTurn/real_time");
    reporter.printRatio("meshCutByMesh of two 5,100-face spheres", "cut/sort", "cut/real_time", "sortTriangles/real_time");
    // The statics keep their pointers after this, so sphereA, sphereB and part must not be used
    // again. The deletes therefore come after both the benchmarks and the ratios.
    meshDelete(sphereA());
    meshDelete(sphereB());
    meshDelete(const_cast<MeshObject*>(part()));
    benchmark::Shutdown();
    return 0;
}
