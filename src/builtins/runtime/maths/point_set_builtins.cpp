// A greedy triangulation of a script's point set (the smallest admissible triangle first, one per
// pass), grid positions scattered by the random table, the selected object's blend weights and
// winding, and whether the base project runs in the main scene. The triangulation grows with the
// fifth power of the point count: it stops on the run's stop request and when the index variable
// is full; grids are limited to 65,536 points.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/scene_access.h"
#include "foundation/maths/table_random.h"
#include "foundation/maths/triangle.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "player/data_folders.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using Args = ScriptVariable*;

constexpr float NO_TRIANGLE_AREA = 100000.0f;
constexpr float THIN_COSINE = 0.9f;
constexpr float SHRUNKEN_CIRCLE = 0.94f;
constexpr int64_t GRID_POINTS_MAX = 65536;
constexpr int32_t BLEND_WEIGHTS = 4;

// ---- The variables named by name parameters ----

int64_t pointSetArrayElements(const ScriptVariable& v) { return int64_t(v.count) * (v.count2 > 0 ? v.count2 : 1); }

// The floats of a variable: a float array's elements or a struct's bytes as floats; none for others.
int64_t floatCapacity(const ScriptVariable& v) {
    if (!v.floatData) return 0;
    if (v.kind == VAR_FLOAT_ARRAY) return pointSetArrayElements(v);
    if (v.kind == VAR_STRUCT) return v.count / int64_t(sizeof(float));
    return 0;
}

int64_t intCapacity(const ScriptVariable& v) {
    if (!v.intData) return 0;
    if (v.kind == VAR_INT_ARRAY) return pointSetArrayElements(v);
    if (v.kind == VAR_STRUCT) return v.count / int64_t(sizeof(int32_t));
    return 0;
}

// ---- Triangulation ----

Vec3 pointSetSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 normalised(Vec3 v) {
    vec3Normalize(v);
    return v;
}

float det3(const Vec3& c0, const Vec3& c1, const Vec3& c2) {
    return c0.x * (c1.y * c2.z - c2.y * c1.z) - c1.x * (c0.y * c2.z - c2.y * c0.z) + c2.x * (c0.y * c1.z - c1.y * c0.z);
}

// The centre where three planes meet: through (A + C) / 2 across C - A, through (A + B) / 2 across
// B - A, and the triangle's own plane through A; unit normals, Cramer's rule.
Vec3 triangleCircumcenter(const Vec3& A, const Vec3& B, const Vec3& C) {
    const Vec3 n1 = normalised(pointSetSub(C, A));
    const Vec3 n2 = normalised(pointSetSub(B, A));
    Vec3 n3;
    vec3Cross(n3, pointSetSub(C, A), pointSetSub(B, A));
    n3 = normalised(n3);
    const Vec3 r{vec3Dot(n1, {(A.x + C.x) * 0.5f, (A.y + C.y) * 0.5f, (A.z + C.z) * 0.5f}),
                 vec3Dot(n2, {(A.x + B.x) * 0.5f, (A.y + B.y) * 0.5f, (A.z + B.z) * 0.5f}), vec3Dot(n3, A)};
    // Columns of the system whose rows are n1, n2, n3.
    const Vec3 cx{n1.x, n2.x, n3.x}, cy{n1.y, n2.y, n3.y}, cz{n1.z, n2.z, n3.z};
    const float d = det3(cx, cy, cz);
    return {det3(r, cy, cz) / d, det3(cx, r, cz) / d, det3(cx, cy, r) / d};
}

struct Triangle {
    int32_t a, b, c;
};

bool sharesDirectedEdge(const std::vector<Triangle>& stored, int32_t j, int32_t k, int32_t l) {
    const int32_t edges[3][2] = {{j, k}, {k, l}, {l, j}};
    for (const Triangle& t : stored) {
        const int32_t own[3][2] = {{t.a, t.b}, {t.b, t.c}, {t.c, t.a}};
        for (const auto& e : edges)
            for (const auto& o : own)
                if (e[0] == o[0] && e[1] == o[1]) return true;
    }
    return false;
}

// Nearly collinear and wound clockwise in the x-y plane.
bool thinClockwise(const Vec3& pj, const Vec3& pk, const Vec3& pl) {
    const Vec3 u = normalised(pointSetSub(pk, pj)), v = normalised(pointSetSub(pl, pj)), w = normalised(pointSetSub(pl, pk));
    const bool thin = std::fabs(vec3Dot(u, v)) > THIN_COSINE || std::fabs(vec3Dot(w, u)) > THIN_COSINE ||
                      std::fabs(vec3Dot(w, v)) > THIN_COSINE;
    return thin && u.x * v.y - u.y * v.x < 0.0f;
}

bool pointInsideShrunkenCircle(const std::vector<Vec3>& points, const Vec3& pj, const Vec3& pk, const Vec3& pl) {
    const Vec3 centre = triangleCircumcenter(pj, pk, pl);
    const float limit = SHRUNKEN_CIRCLE * vec3LengthSq(pointSetSub(pj, centre));
    for (const Vec3& p : points)
        if (vec3LengthSq(pointSetSub(p, centre)) < limit) return true;
    return false;
}

// The tests are free of side effects, so they run cheapest first; a candidate passes all or none.
int32_t triangulate(const std::vector<Vec3>& points, int32_t* out, int64_t capacity) {
    const int32_t nb = int32_t(points.size());
    std::vector<Triangle> stored;
    const float minimumArea = tolCoarse();
    while (int64_t(stored.size() + 1) * 3 <= capacity) {
        float best = NO_TRIANGLE_AREA;
        bool found = false;
        Triangle choice{};
        for (int32_t j = 0; j < nb; ++j) {
            for (int32_t k = 0; k < nb; ++k) {
                // The window is looked at once per few thousand checks: once per (j, k) keeps the
                // stop within a small part of a pass.
                if (scriptWorkMustStop()) return int32_t(stored.size());
                if (k == j) continue;
                for (int32_t l = 0; l < nb; ++l) {
                    if (l == j || l == k) continue;
                    const Vec3 &pj = points[size_t(j)], &pk = points[size_t(k)], &pl = points[size_t(l)];
                    const float area = triangleArea(pj, pk, pl);
                    if (area < minimumArea || !(area < best)) continue;
                    if (sharesDirectedEdge(stored, j, k, l) || thinClockwise(pj, pk, pl) ||
                        pointInsideShrunkenCircle(points, pj, pk, pl))
                        continue;
                    choice = {j, k, l};
                    best = area;
                    found = true;
                }
            }
        }
        if (!found) break;
        const size_t t = stored.size();
        out[3 * t] = choice.a;
        out[3 * t + 1] = choice.b;
        out[3 * t + 2] = choice.c;
        stored.push_back(choice);
        if (scriptWorkMustStop()) break;
    }
    return int32_t(stored.size());
}

// Points must fit the float variable; triangles stop when the int variable is full.
int32_t YUB_MSABI delaunayTrianglesFromPoints(Args a, int32_t*, const char*) {
    const int32_t nb = a[0].intValue;
    ScriptVariable* vectors = runtimeNamedVariable(a[1]);
    ScriptVariable* indices = runtimeNamedVariable(a[2]);
    if (!vectors || !indices || !runtimeRangeInside(0, nb, 3, floatCapacity(*vectors))) return -1;
    std::vector<Vec3> points(static_cast<size_t>(nb));
    for (int32_t k = 0; k < nb; ++k)
        points[size_t(k)] = {vectors->floatData[3 * k], vectors->floatData[3 * k + 1], vectors->floatData[3 * k + 2]};
    return triangulate(points, indices->intData, intCapacity(*indices));
}

// ---- Scattering ----

// Grid (0 .. dimx) x (0 .. dimy) x (0 .. dimz), z fastest, shuffled by count x count draws of the
// random table and written centred; a negative dimension gives an empty grid. The draws grow with the
// square of the grid: a stop request ends them, and nothing is written.
int32_t YUB_MSABI hasardPositions(Args a, int32_t*, const char*) {
    ScriptVariable* tab = runtimeNamedVariable(a[0]);
    const int32_t nb = a[1].intValue, dimx = a[2].intValue, dimy = a[3].intValue, dimz = a[4].intValue;
    if (!tab) return -1;
    const bool empty = dimx < 0 || dimy < 0 || dimz < 0;
    const int64_t count = empty ? 0 : (int64_t(dimx) + 1) * (int64_t(dimy) + 1) * (int64_t(dimz) + 1);
    if (count > GRID_POINTS_MAX || nb > count || !runtimeRangeInside(0, nb, 3, floatCapacity(*tab))) return -1;
    std::vector<Vec3> grid;
    grid.reserve(size_t(count));
    for (int32_t x = 0; x <= dimx && !empty; ++x)
        for (int32_t y = 0; y <= dimy; ++y)
            for (int32_t z = 0; z <= dimz; ++z) grid.push_back({float(x), float(y), float(z)});
    for (int64_t i = 0; i < count; ++i) {
        if (scriptWorkMustStop()) return -1;
        for (int64_t j = 0; j < count; ++j)
            if (tableRandom() % 100 > 50) std::swap(grid[size_t(i)], grid[size_t(j)]);
    }
    const Vec3 half{float(dimx) * 0.5f, float(dimy) * 0.5f, float(dimz) * 0.5f};
    for (int32_t k = 0; k < nb; ++k) {
        const Vec3 p = pointSetSub(grid[size_t(k)], half);
        tab->floatData[3 * k] = p.x;
        tab->floatData[3 * k + 1] = p.y;
        tab->floatData[3 * k + 2] = p.z;
    }
    return 0;
}

// ---- The selected object ----

// Blend weight i of vertex nv of the selection (the weights are the vertex colour's four floats);
// null when there is none or either number lies outside.
float* blendWeight(int32_t nv, int32_t i) {
    MeshObject* o = selectedObject;
    if (!o || !o->vertices || nv < 0 || nv >= o->vertexCount || i < 0 || i >= BLEND_WEIGHTS) return nullptr;
    Vec4& w = o->vertices[nv].colour;
    float* weights[BLEND_WEIGHTS] = {&w.x, &w.y, &w.z, &w.w};
    return weights[i];
}

float YUB_MSABI getWeight(Args a, int32_t*, const char*) {
    const float* w = blendWeight(a[0].intValue, a[1].intValue);
    return w ? *w : -1.0f;
}

int32_t YUB_MSABI setWeight(Args a, int32_t*, const char*) {
    float* w = blendWeight(a[0].intValue, a[1].intValue);
    if (!w) return -1;
    *w = a[2].floatValue;
    return 0;
}

int32_t YUB_MSABI inverseOrientation(Args, int32_t*, const char*) {
    if (!selectedObject) return -1;
    meshInvertOrientation(selectedObject);
    return 0;
}

int32_t YUB_MSABI isBaseYUB(Args, int32_t*, const char*) { return currentScene == &mainScene ? baseProgram : 0; }

const RuntimeIntRow pointSetIntRows[] = {
    {"int delaunayTrianglesFromPoints(int nb,char * varvectors,char * varindices)", delaunayTrianglesFromPoints},
    {"int hasardPositions(char *tab,int nb,int dimx,int dimy,int dimz)", hasardPositions},
    {"int setWeight(int nv,int i,float value)", setWeight},
    {"int inverseOrientation()", inverseOrientation},
    {"int isBaseYUB()", isBaseYUB},
};

const RuntimeFloatRow pointSetFloatRows[] = {
    {"float getWeight(int nv,int i)", getWeight},
};

}  // namespace

RuntimeRowList pointSetBuiltinRows() {
    return {pointSetIntRows, int32_t(std::size(pointSetIntRows)), pointSetFloatRows, int32_t(std::size(pointSetFloatRows))};
}
