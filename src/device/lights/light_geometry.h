#pragma once

// Projected light geometry: geometry seen from a light slot is projected onto the polygons of a
// receiver that face the light, clipped to each polygon's outline, and written into the device's
// dynamic buffer as face groups (one per receiver material). The scene's precalculation paints
// emittance and merged-geometry light with it.

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct RenderDevice;
struct MeshObject;
struct CollisionObject;
struct PhysicsBody;

// Flags of both operations.
inline constexpr int32_t LIGHT_GEOMETRY_RESTART = 1;       // drop the buffer's groups, write from vertex 0
inline constexpr int32_t LIGHT_GEOMETRY_RECEIVER_UV = 2;   // Ex: receiver-mapped uv, groups by material
inline constexpr int32_t LIGHT_GEOMETRY_NEAR_SQUARE = 4;   // Ex: only the receiver polygons near the square

// How a mesh moved by its physics body is placed: filled by physics at start-up. While empty every
// mesh is placed by its own angles and position.
struct BodyMatrixHooks {
    Mat4& (*composeBodyMatrix)(const PhysicsBody* body, Mat4& out) = nullptr;    // rotation and position
    Mat4& (*composeBodyRotation)(const PhysicsBody* body, Mat4& out) = nullptr;  // rotation only
};
extern BodyMatrixHooks devBodyMatrixHooks;

// World positions and normals of the mesh's vertices and the world normals of its faces, from its
// physics body when it carries MESH_FLAG_PHYSICS_BODY (and the hooks are filled), else from its
// Euler angles and position.
void devPlaceMeshInWorld(MeshObject* mesh);

// Projects the caster mesh's triangles (world positions, uv, white) from light slot `light`.
void devObjectLightGeometry(RenderDevice& device, int32_t light, MeshObject* caster, CollisionObject* receiver,
                            int32_t flags);
// Projects a grid of (subdivisions + 1)^2 points over a square around centre, facing the light.
void devObjectLightGeometryEx(RenderDevice& device, int32_t light, const Vec3& centre, float halfSizeU,
                              float halfSizeV, CollisionObject* receiver, int32_t subdivisions, int32_t flags);
