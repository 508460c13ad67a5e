#pragma once

// Light-map charts: the mesh is divided into regions of connected coplanar faces (each face's tag
// becomes its region number 1..R), each region gets a rectangle in its plane aligned with its best
// supporting boundary edge, and each region vertex gets chart coordinates 0..1 in that rectangle
// (chartUv, in the blendIndices bytes). A vertex shared by two regions keeps the later region's.

#include "foundation/maths/vec.h"

struct MeshObject;
struct MeshVertex;

struct PlanarChart {
    Vec3 origin;        // corner of the rectangle
    Vec3 cornerU;       // origin + U x width
    Vec3 cornerV;       // origin + V x height
    Vec3 normal;        // region normal
    Vec3 textureDeltaA; // (uv of P - uv of B, 0)
    Vec3 textureDeltaB; // (uv of Q - uv of B, 0)
};

// R + 2 records (new[], the caller's); record r describes region r; records 0 and R + 1, and those
// of regions without a chart, stay zero.
PlanarChart* meshBuildPlanarCharts(MeshObject* mesh);

// The chart coordinates a vertex holds in its blendIndices bytes.
Vec2 vertexChartUv(const MeshVertex& vertex);
