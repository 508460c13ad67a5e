#pragma once

// The high-quality precalculation of merged geometry (plant shadow maps and textures, merged ground
// buffers with plant shadows), the welds it uses, the scene mode commands and precision sets, and the
// release of what it builds.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// A welded and per-tag simplified copy of the mesh, both steps done twice; a failed simplification
// keeps the welded copy. The mesh is not changed. Never null.
MeshObject* sceneWeldAndSimplifyMesh(MeshObject* mesh);
// Every vertex merged into the first earlier surviving one within distance and uv tolerance.
MeshObject* meshWeld(MeshObject* mesh, float distance, float uvTolerance);
// A copy welded twice with the scene weld distance and 0.001.
MeshObject* meshWeldTwice(MeshObject* mesh);
