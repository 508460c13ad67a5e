/*
 * Turns a script function into a triangle mesh by sampling it at the corners of a grid of cells.
 * The box is set first and the function pointer filled in by the built-ins; polygonising then
 * samples each cell, finds surface vertices by bisection, welds them in the work arrays and hands
 * these to surfaceFinishMesh. Every sample goes through the script's shared X, Y, Z and NURB
 * cells, so two builds cannot run at the same time. The world coordinates are refreshed only by
 * the reset, not by the polygonising itself.
 */
#include "modelling/script_surface.h"

#include <cmath>
#include <cstring>

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "script/expressions/expr_operands.h"
#include "script/run/executor.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

ScriptSurfaceBuilder* scriptSurfaceMain = nullptr;

namespace {

// Limits the cost of a vertex: with the first midpoint, at most 17 runs of the script function.
constexpr int32_t SCRIPT_SURFACE_BISECTION_STEPS = 16;

// NaN fails the comparison and so takes the limit; the same holds for the upper bound below.
float raise(float v) { return v >= -SCRIPT_SURFACE_BOX_LIMIT ? v : -SCRIPT_SURFACE_BOX_LIMIT; }
float lower(float v) { return v <= SCRIPT_SURFACE_BOX_LIMIT ? v : SCRIPT_SURFACE_BOX_LIMIT; }

float axis(const Vec3& v, int32_t a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

} // namespace

void scriptSurfaceSetBoxMin(ScriptSurfaceBuilder* b, Vec3 m) { b->boxMin = {raise(m.x), raise(m.y), raise(m.z)}; }
void scriptSurfaceSetBoxMax(ScriptSurfaceBuilder* b, Vec3 m) { b->boxMax = {lower(m.x), lower(m.y), lower(m.z)}; }

// Cell size, level and tolerance are not touched here and keep their earlier values. With the
// function null, polygonising returns 0 until one is set.
void scriptSurfaceConstruct(ScriptSurfaceBuilder* b) {
    meshObjectInit(&b->mesh);
    b->boxMin = {-4, -4, -4};
    b->boxMax = {4, 4, 4};
    b->surfaceIndex = -1;
    b->option = 1;
    b->flag = 1;
    b->function = nullptr;
    b->meshMade = 0;
    tetraBaseCorners(b->cell);
}

bool scriptSurfaceReset(ScriptSurfaceBuilder* b) {
    // Clearing keeps the arrays' memory, so the next build need not allocate it again.
    b->work.vertices.clear();
    b->work.triangles.clear();
    b->vertexCount = 0;
    b->triangleCount = 0;
    tetraBaseCorners(b->cell);
    sceneRefreshWorldCoords();
    return true;
}

// Needs b->function to be set; scriptSurfacePolygonize checks this once before it samples. The
// cell addresses are looked up on the first call and then kept.
float scriptSurfaceField(ScriptSurfaceBuilder* b, Vec3 p) {
    static float* const cellX = builtinFloatCell(BUILTIN_CONST_X);
    static float* const cellY = builtinFloatCell(BUILTIN_CONST_Y);
    static float* const cellZ = builtinFloatCell(BUILTIN_CONST_Z);
    static float* const cellNurb = builtinFloatCell(BUILTIN_CONST_NURB);
    *cellX = p.x;
    *cellY = p.y;
    *cellZ = p.z;
    ScriptProgram* program = b->function->program;
    runScriptFunction(b->function, program != nullptr ? program->hostValues : nullptr, nullptr);
    return *cellNurb;
}

int32_t scriptSurfacePolygonize(ScriptSurfaceBuilder* b) {
    if (b->function == nullptr) return 0;
    SurfaceWork& work = b->work;
    // A capacity of 0 marks arrays never set up. Later builds skip the reservation and only clear.
    if (work.vertexCapacity == 0) work.reset(SCRIPT_SURFACE_VERTICES, SCRIPT_SURFACE_TRIANGLES);
    work.vertices.clear();
    work.triangles.clear();
    const float w = 1.0f / b->cellSize;
    int64_t cells[3];
    for (int32_t a = 0; a < 3; ++a) {
        // Bounds are counted in whole cells from the origin, so the grid lines sit at multiples of
        // the cell size and not at the box corners.
        b->gridMin[a] = scriptFloatToInt(w * axis(b->boxMin, a));
        b->gridEnd[a] = scriptFloatToInt(w * axis(b->boxMax, a));
        // A bound that does not convert (NaN, beyond the int range) leaves no cells on the axis.
        const bool bad = b->gridMin[a] == INT32_MIN || b->gridEnd[a] == INT32_MIN;
        // Subtracted in 64 bits, since two far-apart int32 bounds could overflow. A box whose
        // minimum lies above its maximum gives a negative count and so no cells.
        const int64_t n = int64_t(b->gridEnd[a]) - b->gridMin[a];
        cells[a] = bad || n < 0 ? 0 : n;
    }
    const int64_t total = cells[0] * cells[2] * cells[1];
    // Leaves before the mesh is touched, so an earlier mesh stays in place.
    if (total > INT32_MAX) return 0;
    // One x slice of cells: with 10 cells on y and z, weld looks back over the latest 100
    // vertices. A wider window would find more duplicates but slow down every vertex.
    b->weldWindow = int32_t(cells[2] * cells[1]);
    work.weldWindow = b->weldWindow;

    const float size = b->cellSize, level = b->level, tolerance = b->tolerance;
    const float weldTolerance = tolFine();
    TetraCell& cell = b->cell;
    auto makeVertex = [&](Vec3 p1, float f1, Vec3 p2, float) {
        // The two ends must straddle the level: `in` holds the end at or above it, `out` the one
        // below. Each step replaces the end on the midpoint's own side, so the crossing stays
        // between them while the interval halves.
        Vec3 in = f1 >= level ? p1 : p2, out = f1 >= level ? p2 : p1;
        auto mid = [&] { return Vec3{(in.x + out.x) * 0.5f, (in.y + out.y) * 0.5f, (in.z + out.z) * 0.5f}; };
        Vec3 m = mid();
        float fm = scriptSurfaceField(b, m);
        for (int32_t s = 0; s < SCRIPT_SURFACE_BISECTION_STEPS && std::fabs(fm - level) > tolerance; ++s) {
            (fm >= level ? in : out) = m;
            m = mid();
            fm = scriptSurfaceField(b, m);
        }
        // Gives an existing index for a vertex already found nearby, or -1 when the vertex array
        // is full.
        return work.weld(m, weldTolerance);
    };
    auto emit = [&](int32_t x, int32_t y, int32_t z) { work.addTriangle(x, y, z); };
    for (int64_t i = 0; i < cells[0]; ++i)
        for (int64_t j = 0; j < cells[1]; ++j)
            for (int64_t k = 0; k < cells[2]; ++k) {
                // Asked for every cell, because each one runs the script function at least eight
                // times and a large grid can take long.
                if (scriptStopRequested()) { // a stopped run makes no mesh
                    work.vertices.clear();
                    work.triangles.clear();
                    return 0;
                }
                const int32_t x = b->gridMin[0] + int32_t(i), y = b->gridMin[1] + int32_t(j),
                              z = b->gridMin[2] + int32_t(k);
                tetraMirror(cell, x, y, z);
                for (int32_t c = 0; c < 8; ++c) {
                    // Worked out from whole grid numbers instead of by adding steps, so
                    // neighbouring cells get identical coordinates for a shared corner and the
                    // surface has no cracks from rounding.
                    cell.position[c] = {float(x + cell.dx[c]) * size, float(y + cell.dy[c]) * size,
                                        float(z + cell.dz[c]) * size};
                    cell.value[c] = scriptSurfaceField(b, cell.position[c]);
                }
                tetraPolygoniseCell(cell, level, makeVertex, emit);
            }
    b->vertexCount = work.vertexCount();
    b->triangleCount = work.triangleCount();
    b->centroid = surfaceFinishMesh(&b->mesh, &b->meshMade, work);
    b->mesh.boundingRadius = -1.0f;
    return int32_t(total);
}

void scriptSurfaceFreeMesh(ScriptSurfaceBuilder* b) {
    // Clearing the flag afterwards makes a second call do nothing.
    if (b->meshMade) meshFree(&b->mesh);
    b->meshMade = 0;
}
