#pragma once

// Whether two meshes touch in world space: some vertex of one lies closer than 0.1 to some vertex of
// the other. The callers fill worldBounds and the world positions first.

struct MeshObject;

inline constexpr float MESH_CONTACT_DISTANCE = 0.1f;

// The bounds need to overlap (within 0.1) on one axis only; the vertex pairs alone then decide.
bool meshTouchesMesh(const MeshObject* a, const MeshObject* b);
