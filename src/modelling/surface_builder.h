#pragma once

// The formula surface builder: a compiled formula sampled on a grid filling the cube -16..16,
// polygonised cell by cell (tetra_polygonise.h), each vertex placed by bisection of the formula along
// its edge and welded against the last N x N vertices, into the mesh "Surfaces". The script
// built-in `createSurfaceAdded` creates one per build, copies its mesh and releases it.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"
#include "modelling/tetra_polygonise.h"

struct ScriptProgram;
struct SceneContext;

// Vertex and triangle work arrays of the surface makers: adding stops when one is full.
struct SurfaceWork {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles; // 3 per triangle
    int64_t vertexCapacity = 0, triangleCapacity = 0;
    int32_t weldWindow = 0;

    void reset(int64_t vertexEntries, int64_t triangleEntries);
    int32_t vertexCount() const { return int32_t(vertices.size()); }
    int32_t triangleCount() const { return int32_t(triangles.size() / 3); }
    // The first of the last weldWindow vertices whose squared distance to p is below the tolerance,
    // else p appended; -1 when full.
    int32_t weld(Vec3 p, float tolerance);
    void addTriangle(int32_t a, int32_t b, int32_t c);
};

// The mesh "Surfaces" from the work arrays: centred on their centroid (returned; the mesh's position),
// normals recomputed, uv = ((n.x + 1) x 0.5, n.y x 0.5) from the vertex normal.
Vec3 surfaceFinishMesh(MeshObject* mesh, int32_t* meshMade, const SurfaceWork& work);

// The world coordinates of every world and added object of the scene (the main scene by default).
void sceneRefreshWorldCoords(SceneContext* scene = nullptr);

struct SurfaceBuilder {
    ScriptProgram* program = nullptr; // its own, made at construction
    float tolerance = 0.0f;           // bisection stop distance |f - level|
    float level = 0.0f;
    int32_t xIndex = -1, yIndex = -1, zIndex = -1, fIndex = -1;
    MeshObject mesh;
    int32_t meshMade = 0;
    int32_t gridMin[3]{0, 0, 0}, gridEnd[3]{0, 0, 0};
    float cellSize = 0.5f; // written by the owner before polygonising
    int32_t weldWindow = 0;
    TetraCell cell;
    SurfaceWork work;
    int32_t vertexCount = 0, triangleCount = 0;
    int32_t compiled = 0; // 1 after a successful compile
};

// A new builder: its own program, the mesh initialised, counts 0, winding 1, meshMade 0.
SurfaceBuilder* surfaceCreate();
// Releases the mesh's body, destroys the program and deletes the builder (release the mesh first).
void surfaceDelete(SurfaceBuilder* builder);

// Compiles "declarations" and "formula" into the builder's program (formula_compile.cpp). 1 on
// success; 0 on a compile error or a composed text over 65,535 characters, with the program emptied.
// The error texts go to `errors` (when given) before the compile's list is cleared.
int32_t surfaceCompileFormula(SurfaceBuilder* builder, const char* formula, const char* declarations,
                              std::vector<std::string>* errors = nullptr);
// Writes the point into x, y, z, runs LOOP() once and returns f.
float surfaceEvaluate(SurfaceBuilder* builder, Vec3 point);

// Stores the level and tolerance x 0.01 as the bisection tolerance.
void surfaceSetLevel(SurfaceBuilder* builder, float level, float tolerance);

// Builds the mesh and returns the number of grid cells N^3. 0 and an empty mesh for a builder whose
// compile failed; 0 with the mesh untouched for a grid refused by the size cap; 0 with no mesh made
// when the run's stop request ends the build.
int32_t surfacePolygonize(SurfaceBuilder* builder);

// Frees the work arrays, clears meshMade and frees the mesh's arrays.
void surfaceRelease(SurfaceBuilder* builder);
