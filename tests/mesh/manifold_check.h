#pragma once

// An independent check of closed meshes: positions within 1e-4 count as one point, faces left with
// fewer than three distinct points are dropped, and every undirected edge must then be run by exactly
// two faces in opposite directions.

#include <string>

struct MeshObject;

struct ManifoldReport {
    bool closed = false;
    std::string problem; // the first edge that breaks the rule
    int euler = 0;       // V - E + F after welding
    double volume = 0.0; // (1/6) sum of p0 . (p1 x p2) over all faces
};

ManifoldReport checkManifold(const MeshObject* mesh);
