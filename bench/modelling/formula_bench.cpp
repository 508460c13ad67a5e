// A formula evaluated through its compiled program against the same expression in C++, and the
// point-in-mesh test on 10,000 faces against a winding-number test of the same mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "modelling/point_in_mesh.h"
#include "modelling/surface_builder.h"
#include "ratio_reporter.h"

namespace {

// Returns n cubed points on a cube centred at the origin, with z running fastest. The low edge is
// included and the high edge is not: n = 16 and scale 32 give -16, -14, ... 14 on each axis, and n
// = 4 and scale 20 give -10, -5, 0 and 5.
std::vector<Vec3> gridPoints(int n, float scale) {
    std::vector<Vec3> points;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                points.push_back({(float(i) / float(n) - 0.5f) * scale, (float(j) / float(n) - 0.5f) * scale,
                                  (float(k) / float(n) - 0.5f) * scale});
    return points;
}

void surfaceEvaluateSphere(benchmark::State& state) {
    SurfaceBuilder* builder = surfaceCreate();
    // Compiled once before the loop, so the timing covers evaluation alone. The formula is
    // positive inside a sphere of radius 5: the origin gives 25, (4, 0, 0) gives 9 and (6, 0, 0)
    // gives -11.
    surfaceCompileFormula(builder, "25-(x*x+y*y+z*z)", "");
    const auto points = gridPoints(16, 32);
    for (auto _ : state) {
        float sum = 0;
        for (const Vec3& p : points) sum += surfaceEvaluate(builder, p);
        benchmark::DoNotOptimize(sum);
    }
    surfaceDelete(builder);
}
BENCHMARK(surfaceEvaluateSphere)->Unit(benchmark::kMicrosecond);

void sphereInCpp(benchmark::State& state) {
    const auto points = gridPoints(16, 32);
    for (auto _ : state) {
        float sum = 0;
        for (const Vec3& p : points) {
            float x = p.x, y = p.y, z = p.z;
            // Passing each coordinate through DoNotOptimize makes the compiler treat it as used
            // and possibly changed, so it has to compute the expression point by point instead of
            // folding or vectorising the loop.
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            benchmark::DoNotOptimize(z);
            sum += 25 - (x * x + y * y + z * z);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(sphereInCpp)->Unit(benchmark::kMicrosecond);

// A torus of 100 x 50 quads: 10,000 faces, world coordinates computed.
MeshObject* torus() {
    const int rings = 100, sides = 50;
    auto* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, rings * sides, 2 * rings * sides);
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < sides; ++k) {
            const float th = float(i) * 6.2831853f / rings, ph = float(k) * 6.2831853f / sides;
            // Distance from the y axis. The tube has radius 2.5 around a circle of radius 6, so
            // this runs from 3.5 to 8.5.
            const float rho = 6 + 2.5f * std::cos(ph);
            m->vertices[i * sides + k].position = {rho * std::cos(th), 2.5f * std::sin(ph), rho * std::sin(th)};
        }
    int f = 0;
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < sides; ++k) {
            // Corners of one quad; vertex (i, k) is stored at i * 50 + k. The modulo closes both
            // directions without duplicate vertices: for i = 99 and k = 49 the corners are 4999,
            // 49, 0 and 4950.
            const int a = i * sides + k, b = ((i + 1) % rings) * sides + k, c = ((i + 1) % rings) * sides + (k + 1) % sides,
                      d = i * sides + (k + 1) % sides;
            faceSetVertexIndices(m->faces[f++], a, b, c);
            faceSetVertexIndices(m->faces[f++], a, c, d);
        }
    for (int t = 0; t < m->faceCount; ++t) {
        const MeshFace& face = m->faces[t];
        const Vec3 p0 = m->vertices[face.v0].position, p1 = m->vertices[face.v1].position,
                   p2 = m->vertices[face.v2].position;
        // u runs to the third corner and v to the second, so u x v is the reverse of the usual (p1
        // - p0) x (p2 - p0). With the corner order above it points out of the tube: at vertex 0,
        // (8.5, 0, 0), it points towards +x. No triangle here is degenerate, so the length is
        // never zero.
        const Vec3 u{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z}, v{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        m->faces[t].normal = {n.x / l, n.y / l, n.z / l};
    }
    meshRelinkFaceVertices(m);
    // Must follow the positions, since windingNumber reads worldPosition and not position.
    meshUpdateWorldCoords(m);
    return m;
}

// Adds up the signed solid angles of the triangles as seen from p and divides by the full sphere,
// 4 pi. For a closed mesh the result is about 1 or -1 inside and about 0 outside; the sign depends
// on the corner order.
double windingNumber(const MeshObject* m, Vec3 p) {
    double total = 0;
    for (int32_t t = 0; t < m->faceCount; ++t) {
        const MeshFace& f = m->faces[t];
        const Vec3 q[3] = {m->vertices[f.v0].worldPosition, m->vertices[f.v1].worldPosition,
                           m->vertices[f.v2].worldPosition};
        double a[3][3], l[3];
        for (int k = 0; k < 3; ++k) {
            a[k][0] = double(q[k].x) - p.x;
            a[k][1] = double(q[k].y) - p.y;
            a[k][2] = double(q[k].z) - p.z;
            l[k] = std::sqrt(a[k][0] * a[k][0] + a[k][1] * a[k][1] + a[k][2] * a[k][2]);
        }
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        auto d = [&](int i, int j) { return a[i][0] * a[j][0] + a[i][1] * a[j][1] + a[i][2] * a[j][2]; };
        // The tangent of half the solid angle is det over this sum. atan2 keeps the right quadrant
        // when the sum is negative, which a plain division would lose for a large triangle close
        // to p.
        total += 2 * std::atan2(det, l[0] * l[1] * l[2] + d(0, 1) * l[2] + d(0, 2) * l[1] + d(1, 2) * l[0]);
    }
    return total / (4 * M_PI);
}

void meshContainsPoint10000(benchmark::State& state) {
    MeshObject* m = torus();
    const auto points = gridPoints(4, 20);
    for (auto _ : state) {
        int inside = 0;
        for (const Vec3& p : points) inside += meshContainsPoint(m, p.x, p.y, p.z, 0);
        benchmark::DoNotOptimize(inside);
    }
    meshDelete(m);
}
BENCHMARK(meshContainsPoint10000)->Unit(benchmark::kMillisecond);

void windingNumber10000(benchmark::State& state) {
    MeshObject* m = torus();
    const auto points = gridPoints(4, 20);
    for (auto _ : state) {
        int inside = 0;
        // fabs makes the test independent of the face orientation, and 0.5 lies midway between
        // outside and inside. Of the 64 points, 8 are inside: those with y = 0 and x, z in {-5, 0,
        // 5}, except the origin, which falls in the hole.
        for (const Vec3& p : points) inside += std::fabs(windingNumber(m, p)) > 0.5;
        benchmark::DoNotOptimize(inside);
    }
    meshDelete(m);
}
BENCHMARK(windingNumber10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"formula 25-(x*x+y*y+z*z), 4096 points", "surfaceEvaluate / the same C++ expression",
         "surfaceEvaluateSphere", "sphereInCpp"},
        {"torus of 10,000 faces, 64 points", "meshContainsPoint / winding number",
         "meshContainsPoint10000", "windingNumber10000"},
    });
}
