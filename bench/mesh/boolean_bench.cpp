// The two workers of a union of two 10,224-face spheres (one moved by (0.6, 0.2, 0.1)), run in turn
// and on two threads, against std::sort of the same 20,448 triangles by centroid in the same run.
// Counters: touched faces of each operand and the work records of each worker. Ratios are time over
// reference time.
#include "../ratio_reporter.h"

#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/mesh_boolean.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Plain pointers with no destructor: whoever calls makeOperands must pass both meshes to
// meshDelete.
struct Operands {
    MeshObject* a;
    MeshObject* b;
};

Operands makeOperands()
{
    Operands o{new MeshObject, new MeshObject};
    meshBuildSphere(o.a, 1, 72);
    meshBuildSphere(o.b, 1, 72);
    // The centres end up sqrt(0.36 + 0.04 + 0.01), about 0.64, apart. That is less than the two
    // radii together, so the surfaces cross and both workers have cutting to do.
    o.b->position = {0.6f, 0.2f, 0.1f};
    return o;
}

// One side of the union with a BspContext of its own, so two workers can run at once without
// sharing a context. The result outlives runAdd, and the caller must delete it.
struct Worker {
    BspContext context;
    MeshObject* result = nullptr;
    Worker() { bspContextInit(&context); }
};

// "BOOLEAN ADD": A less what lies inside B, B less what lies inside A (its bias the other way).
void runAdd(Worker& first, Worker& second, bool threads)
{
    // The operands are built, cloned and deleted in here, so a caller that times runAdd times that
    // work too, equally in both modes.
    Operands o = makeOperands();
    // The lambdas capture by reference, so the meshes and workers must stay alive until both calls
    // have returned.
    auto one = [&] { first.result = meshBooleanOp(&first.context, o.a, o.b, 1, 1, -1, 0); };
    // Each worker gets operands of its own, as the caller clones them.
    MeshObject* a2 = meshClone(o.a);
    // Both clones are made before either worker starts, so the second worker gets meshes the first
    // has not touched, even when they run in turn.
    MeshObject* b2 = meshClone(o.b);
    auto twoOwn = [&] { second.result = meshBooleanOp(&second.context, b2, a2, 1, 1, 1, 0); };
    if (threads) {
        std::thread t1(one), t2(twoOwn);
        // Both joins come before the deletes below, because the threads are still using the
        // operands until then.
        t1.join();
        t2.join();
    } else {
        one();
        twoOwn();
    }
    meshDelete(a2);
    meshDelete(b2);
    meshDelete(o.a);
    meshDelete(o.b);
}

// Adds a . (b x c) over the faces, six times the signed volume of the tetrahedron each face forms
// with the origin. For corners (1,0,0), (0,1,0), (0,0,1) the sum is 1 and the result 1/6. Over a
// closed surface the parts outside cancel, while reversed winding flips the sign. A null mesh
// counts as 0, so a worker without a result adds nothing.
double worldVolume(MeshObject* m)
{
    if (m == nullptr)
        return 0;
    // The sum reads world positions, so they are brought up to date first.
    meshUpdateWorldCoords(m);
    double sum = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const Vec3 &a = f.p0->worldPosition, &b = f.p1->worldPosition, &c = f.p2->worldPosition;
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}

// Compares the in-turn and threaded unions before anything is timed. The flag limits the work to
// one check per process, although both benchmarks call this.
void checkUnions()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    double volume[2];
    for (int threads = 0; threads < 2; ++threads) {
        Worker w1, w2;
        runAdd(w1, w2, threads != 0);
        volume[threads] = worldVolume(w1.result) + worldVolume(w2.result);
        meshDelete(w1.result);
        meshDelete(w2.result);
    }
    // A full unit sphere holds 4/3 pi, about 4.189, so the union of two must exceed 4.18; a lost
    // half would fall short. The volumes must also agree to one part in 10^9. Both tests are
    // written as negated comparisons so that a NaN volume fails them too.
    if (!(std::fabs(volume[0] - volume[1]) <= 1e-9 * std::fabs(volume[0])) || !(volume[0] > 4.18)) {
        std::fprintf(stderr, "unions differ: %.9f %.9f\n", volume[0], volume[1]);
        std::abort();
    }
    std::printf("union volume %.6f (both runs)\n", volume[0]);
}

void booleanAdd(benchmark::State& state, bool threads)
{
    checkUnions();
    int64_t records = 0;
    for (auto _ : state) {
        // New workers for each pass, so no context carries records over from the pass before.
        Worker w1, w2;
        runAdd(w1, w2, threads);
        benchmark::DoNotOptimize(w1.result);
        // Overwritten on each pass, so the counter reports the last union. The first term is
        // widened so the sum is made in 64 bits.
        records = int64_t(w1.context.vertexCount) + w1.context.polygonCount + w2.context.vertexCount + w2.context.polygonCount;
        // Deleting the results is housekeeping, so the clock is stopped for it.
        state.PauseTiming();
        meshDelete(w1.result);
        meshDelete(w2.result);
        state.ResumeTiming();
    }
    state.counters["workRecords"] = double(records);
    // Touched faces of each operand, as the workers' detection finds them.
    Operands o = makeOperands();
    for (MeshObject* m : {o.a, o.b}) {
        // runAdd deleted its operands, so this count uses a new pair. Normals and world positions
        // are prepared before the detection compares the faces.
        meshCalculateNormals(m, -1);
        meshUpdateWorldCoords(m);
    }
    bspDetectTouchedFaces(o.a, o.b, 0);
    int64_t touched = 0;
    for (MeshObject* m : {o.a, o.b})
        for (int32_t i = 0; i < m->faceCount; ++i)
            touched += m->faces[i].tag == 0 ? 1 : 0;
    state.counters["touchedFaces"] = double(touched);
    meshDelete(o.a);
    meshDelete(o.b);
}

void booleanAddInTurn(benchmark::State& state) { booleanAdd(state, false); }
BENCHMARK(booleanAddInTurn)->Unit(benchmark::kMillisecond);
void booleanAddTwoThreads(benchmark::State& state) { booleanAdd(state, true); }
// Wall time is needed here: by default the library counts the processor time of the benchmark's
// own thread, which mostly waits in join. UseRealTime also adds "/real_time" to the name that main
// looks up.
BENCHMARK(booleanAddTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The corners are held by value, so the triangles stay valid after their meshes are deleted, and
// the sort moves whole triangles rather than indices.
struct Tri {
    Vec3 p[3];
};

std::vector<Tri> triangles()
{
    std::vector<Tri> out;
    Operands o = makeOperands();
    for (MeshObject* m : {o.a, o.b}) {
        meshUpdateWorldCoords(m);
        for (int32_t i = 0; i < m->faceCount; ++i)
            out.push_back({{m->faces[i].p0->worldPosition, m->faces[i].p1->worldPosition, m->faces[i].p2->worldPosition}});
    }
    meshDelete(o.a);
    meshDelete(o.b);
    return out;
}

void sortByCentroid(benchmark::State& state)
{
    const std::vector<Tri> source = triangles();
    std::vector<Tri> t;
    for (auto _ : state) {
        // Restores the unsorted order with the clock stopped. Otherwise passes after the first
        // would sort sorted data.
        state.PauseTiming();
        t = source;
        state.ResumeTiming();
        std::sort(t.begin(), t.end(), [](const Tri& a, const Tri& b) {
            // The sum of the three x values is three times the centroid's x, and dividing by 3
            // would not change the order. Corners at x = 0, 1, 2 give 3 and sort before 1, 1, 2,
            // which give 4.
            return a.p[0].x + a.p[1].x + a.p[2].x < b.p[0].x + b.p[1].x + b.p[2].x;
        });
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["triangles"] = double(source.size());
}
BENCHMARK(sortByCentroid)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, false,
                              {{"union of two 10,224-face spheres, in turn", "time / std::sort of 20,448 triangles",
                                "booleanAddInTurn", "sortByCentroid"},
                               {"the same on two threads", "time / std::sort of 20,448 triangles",
                                "booleanAddTwoThreads/real_time", "sortByCentroid"}});
}
