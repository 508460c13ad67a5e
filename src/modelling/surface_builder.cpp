/*
 * Holds the vertex and triangle buffer that surface builds share, the step that turns it into a
 * finished mesh, and a builder that polygonises a formula over a fixed cube. A builder is created
 * with its own script program, given a level and a compiled formula, polygonised, and finally
 * deleted. During a build, tetrahedral cells call back into two lambdas, one that welds vertices
 * and one that stores triangles. The meshMade flag records whether the mesh owns arrays, and every
 * path that replaces or frees them goes by it.
 */
#include "modelling/surface_builder.h"

#include <cmath>
#include <cstring>
#include <new>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "modelling/iso_work.h"
#include "modelling/metaball_field.h"
#include "scene/scene_context.h"
#include "script/expressions/expr_operands.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"

namespace {

constexpr int32_t SURFACE_BUILDER_BISECTION_STEPS = 32;

void refreshTable(MeshObject* const* table, int32_t count) {
    // The count is clamped to the table's fixed size, so a bad count cannot run past it.
    const int32_t n = count < 0 ? 0 : count > SCENE_OBJECTS ? SCENE_OBJECTS : count;
    for (int32_t i = 0; i < n; ++i)
        if (table[i] != nullptr) meshUpdateWorldCoords(table[i]);
}

void surfaceBuilderEmptyMesh(SurfaceBuilder* b) {
    // Arrays from an earlier build must go before new ones are allocated, or they would leak. The
    // flag is set again afterwards so that surfaceRelease frees the new ones.
    if (b->meshMade) meshFree(&b->mesh);
    meshAllocArrays(&b->mesh, 0, 0);
    b->meshMade = 1;
    b->mesh.position = {0, 0, 0};
    std::strcpy(b->mesh.name, "Surfaces");
}

} // namespace

// The capacities are hard limits that weld and addTriangle enforce, not just reservations.
// Triangles take three indices each, hence the factor.
void SurfaceWork::reset(int64_t vertexEntries, int64_t triangleEntries) {
    vertexCapacity = vertexEntries;
    triangleCapacity = triangleEntries;
    vertices.clear();
    triangles.clear();
    vertices.reserve(size_t(vertexEntries));
    triangles.reserve(size_t(triangleEntries) * 3);
}

int32_t SurfaceWork::weld(Vec3 p, float tolerance) {
    const int32_t count = vertexCount();
    // Searches only the latest weldWindow vertices: with 150 stored and a window of 100 it starts
    // at 50. A window of 0 searches none, so every point becomes a new vertex.
    for (int32_t q = count - weldWindow > 0 ? count - weldWindow : 0; q < count; ++q) {
        const Vec3& v = vertices[size_t(q)];
        const float dx = v.x - p.x, dy = v.y - p.y, dz = v.z - p.z;
        // The squared distance is compared, so the tolerance is a squared length: 0.0001 joins
        // points closer than 0.01. The first match wins, even if a later vertex is nearer.
        if (dx * dx + dy * dy + dz * dz < tolerance) return q;
    }
    // Checked after the search, so a full array still returns matches and only a new vertex gets
    // -1.
    if (int64_t(vertices.size()) >= vertexCapacity) return -1;
    vertices.push_back(p);
    return count;
}

void SurfaceWork::addTriangle(int32_t a, int32_t b, int32_t c) {
    // A triangle beyond the limit is dropped silently; the mesh then simply has fewer faces.
    if (int64_t(triangles.size() / 3) >= triangleCapacity) return;
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
}

Vec3 surfaceFinishMesh(MeshObject* mesh, int32_t* meshMade, const SurfaceWork& work) {
    Vec3 centre{0, 0, 0};
    if (work.vertexCount() > 0) {
        // Summed in double, because adding hundreds of thousands of floats would lose digits. The
        // result is the plain mean of the vertices, not weighted by area; with no vertices the
        // centre stays at the origin.
        double s[3] = {0, 0, 0};
        for (const Vec3& v : work.vertices) {
            s[0] += v.x;
            s[1] += v.y;
            s[2] += v.z;
        }
        const double n = double(work.vertexCount());
        centre = {float(s[0] / n), float(s[1] / n), float(s[2] / n)};
    }
    isoFillMesh(mesh, meshMade, work.vertices.data(), work.vertexCount(), work.triangles.data(), work.triangleCount(),
                centre);
    // Must come before the loop below, which derives the texture coordinates from the normals.
    meshCalculateNormals(mesh, -1);
    for (int32_t v = 0; v < mesh->vertexCount; ++v) {
        MeshVertex& vertex = mesh->vertices[v];
        // A normal's x of -1 .. 1 maps to 0 .. 1, while y is only halved to -0.5 .. 0.5. A normal
        // of (0, 1, 0) gives (0.5, 0.5).
        vertex.uv = {(vertex.normal.x + 1.0f) * 0.5f, vertex.normal.y * 0.5f};
    }
    // The same centre was passed to isoFillMesh, so the two must be changed together.
    mesh->position = centre;
    std::strcpy(mesh->name, "Surfaces");
    return centre;
}

void sceneRefreshWorldCoords(SceneContext* scene) {
    // Null stands for the main scene, which is what the builders use.
    SceneContext* s = scene != nullptr ? scene : &mainScene;
    refreshTable(s->worldObjects, s->worldCount);
    refreshTable(s->addedObjects, s->addedCount);
}

SurfaceBuilder* surfaceCreate() {
    auto* b = new SurfaceBuilder;
    // The program is set up in raw storage, so it cannot be removed with a plain delete;
    // surfaceDelete destroys it and returns the storage in two steps.
    void* storage = ::operator new(sizeof(ScriptProgram));
    b->program = createScriptProgram(static_cast<ScriptProgram*>(storage));
    meshObjectInit(&b->mesh);
    tetraBaseCorners(b->cell);
    return b;
}

void surfaceDelete(SurfaceBuilder* builder) {
    if (builder == nullptr) return;
    // The mesh arrays and work go first, then the physics body, and the builder last, since the
    // earlier steps still read its members.
    surfaceRelease(builder);
    meshPhysicsBodyRelease(&builder->mesh);
    destroyScriptProgram(builder->program);
    ::operator delete(builder->program);
    delete builder;
}

void surfaceSetLevel(SurfaceBuilder* builder, float level, float tolerance) {
    builder->level = level;
    // The tolerance comes in hundredths: 5 becomes a permitted field difference of 0.05.
    builder->tolerance = tolerance * 0.01f;
}

// Returns the number of cells, or 0 in three different situations: with no compiled formula or no
// cells the mesh becomes an empty one, while a grid that is too large or a stopped run leaves the
// previous mesh as it was.
int32_t surfacePolygonize(SurfaceBuilder* b) {
    if (!b->compiled) {
        surfaceBuilderEmptyMesh(b);
        return 0;
    }
    const float w = 1.0f / b->cellSize;
    // The cube always spans -16 to 16. A cell size of 1 gives 32 cells per axis, 32768 in all, and
    // a weld window of 1024.
    const int32_t lo = scriptFloatToInt(w * -16.0f), end = scriptFloatToInt(w * 16.0f);
    const int64_t n = int64_t(end) - lo;
    if (n <= 0) {
        surfaceBuilderEmptyMesh(b);
        return 0;
    }
    const int64_t cells = n * n * n;
    if (cells > modellingGridCap || cells > INT32_MAX) return 0; // refused: the mesh stays as it was
    for (int32_t a = 0; a < 3; ++a) {
        b->gridMin[a] = lo;
        b->gridEnd[a] = end;
    }
    b->weldWindow = int32_t(n * n);
    // Room for one vertex and one triangle per cell on average; anything beyond that is refused by
    // the work buffer.
    b->work.reset(cells, cells);
    b->work.weldWindow = b->weldWindow;
    // Must precede the sampling: a formula can ask whether a point lies inside a scene object, and
    // that test reads stored world positions.
    sceneRefreshWorldCoords();

    const float size = b->cellSize, level = b->level, tolerance = b->tolerance;
    const float weldTolerance = tolFine();
    TetraCell& cell = b->cell;
    auto makeVertex = [&](Vec3 p1, float f1, Vec3 p2, float) {
        // `in` stays at or above the level and `out` below it, so the crossing remains between
        // them through every halving.
        Vec3 in = f1 >= level ? p1 : p2, out = f1 >= level ? p2 : p1;
        auto mid = [&] { return Vec3{(in.x + out.x) * 0.5f, (in.y + out.y) * 0.5f, (in.z + out.z) * 0.5f}; };
        Vec3 m = mid();
        float fm = surfaceEvaluate(b, m);
        for (int32_t s = 0; s < SURFACE_BUILDER_BISECTION_STEPS && std::fabs(fm - level) > tolerance; ++s) {
            (fm >= level ? in : out) = m;
            m = mid();
            fm = surfaceEvaluate(b, m);
        }
        // A converged midpoint is the vertex; one more halving after it would move a vertex found at
        // the first midpoint by a quarter of the edge (the plane x = 0.25 would land on 0.125).
        if (std::fabs(fm - level) <= tolerance) return b->work.weld(m, weldTolerance);
        (fm >= level ? in : out) = m;
        // Reached only when the steps ran out before the tolerance was met; the last sample then
        // still narrows the interval once more.
        return b->work.weld(mid(), weldTolerance);
    };
    auto emit = [&](int32_t x, int32_t y, int32_t z) { b->work.addTriangle(x, y, z); };
    for (int32_t i = lo; i < end; ++i)
        for (int32_t j = lo; j < end; ++j)
            for (int32_t k = lo; k < end; ++k) {
                if (scriptStopRequested()) { // a stopped run makes no mesh
                    b->work = SurfaceWork{};
                    return 0;
                }
                tetraMirror(cell, i, j, k);
                for (int32_t c = 0; c < 8; ++c) {
                    cell.position[c] = {float(i + cell.dx[c]) * size, float(j + cell.dy[c]) * size,
                                        float(k + cell.dz[c]) * size};
                    cell.value[c] = surfaceEvaluate(b, cell.position[c]);
                }
                tetraPolygoniseCell(cell, level, makeVertex, emit);
            }
    b->vertexCount = b->work.vertexCount();
    b->triangleCount = b->work.triangleCount();
    surfaceFinishMesh(&b->mesh, &b->meshMade, b->work);
    // Assigning a fresh object gives the memory back, where clearing would keep it; the arrays are
    // sized by the cell count and are set up again on each build.
    b->work = SurfaceWork{};
    return int32_t(cells);
}

// Can be called repeatedly: the flag is cleared after the mesh is freed, and the builder stays
// usable for another build.
void surfaceRelease(SurfaceBuilder* builder) {
    builder->work = SurfaceWork{};
    if (builder->meshMade) meshFree(&builder->mesh);
    builder->meshMade = 0;
}
