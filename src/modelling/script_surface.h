#pragma once

// Implicit surfaces of a function of the running script: the function reads the point from the
// built-in floats X, Y, Z and leaves the field value in NURB. The surface where the value crosses the
// level is polygonised inside the box into the mesh "Surfaces". One global builder serves the
// built-ins `newNurbs` and `modifyNurbs`; `borneInf` and `borneSup` set its box.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"
#include "modelling/surface_builder.h"
#include "modelling/tetra_polygonise.h"

struct CompiledFunction;

inline constexpr int32_t SCRIPT_SURFACE_VERTICES = 300000;
inline constexpr int32_t SCRIPT_SURFACE_TRIANGLES = 100000;
inline constexpr float SCRIPT_SURFACE_BOX_LIMIT = 16.0f;

struct ScriptSurfaceBuilder {
    Vec3 boxMin{-4, -4, -4};
    Vec3 boxMax{4, 4, 4};
    float tolerance = 0.0f; // bisection stop distance |f - level|
    float level = 0.0f;
    MeshObject mesh;
    Vec3 centroid{0, 0, 0};
    int32_t gridMin[3]{0, 0, 0}, gridEnd[3]{0, 0, 0}; // end exclusive
    TetraCell cell;
    SurfaceWork work; // arrays made on first use and kept
    int32_t vertexCount = 0, triangleCount = 0;
    float cellSize = 0.7f;
    int32_t meshMade = 0;
    CompiledFunction* function = nullptr; // the field function, looked up by the built-ins
    int32_t weldWindow = 0;
    // The built-ins' own state: the surface index they test (-1), an option (1) and a flag (1).
    int32_t surfaceIndex = -1;
    int32_t option = 1;
    uint8_t flag = 1;
};

// The cell size the built-ins give a division: max(7 x div, 0.1).
inline float scriptSurfaceCellSizeOf(float div) { return 7.0f * div > 0.1f ? 7.0f * div : 0.1f; }

// The global builder (constructed by the modelling tools' static set-up).
extern ScriptSurfaceBuilder* scriptSurfaceMain;

// The box setters: each minimum component raised to at least -16 (NaN reads as -16), each maximum
// component lowered to at most 16 (NaN reads as 16). Nothing orders the corners.
void scriptSurfaceSetBoxMin(ScriptSurfaceBuilder* builder, Vec3 minimum);
void scriptSurfaceSetBoxMax(ScriptSurfaceBuilder* builder, Vec3 maximum);

// Mesh initialised, box (-4, -4, -4) .. (4, 4, 4), surface index -1.
void scriptSurfaceConstruct(ScriptSurfaceBuilder* builder);
// Counts 0, base corners, winding 1, the main scene's world coordinates refreshed. True.
bool scriptSurfaceReset(ScriptSurfaceBuilder* builder);
// Sets X, Y, Z, runs the function, reads NURB.
float scriptSurfaceField(ScriptSurfaceBuilder* builder, Vec3 point);
// Builds the mesh and returns the cells (x cells x z cells x y cells). 0 with no mesh made when no
// function is set, the cell count does not fit an int32 or the run's stop request ends the build.
int32_t scriptSurfacePolygonize(ScriptSurfaceBuilder* builder);
// Frees the mesh's arrays when meshMade is set and clears it (after the built-ins copied the mesh).
void scriptSurfaceFreeMesh(ScriptSurfaceBuilder* builder);
