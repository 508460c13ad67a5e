#pragma once

// A static mesh with the spatial index of its faces and its world matrix, queried in world space by
// physics (face tree) and by the per-light geometry (polygon tree). The mesh is not owned; the
// environment is released by the object's owner (bspEnvReleasePolygonContexts, then bspEnvFree).

#include <cstdint>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"
#include "mesh/bsp/bsp_environment.h"

struct MeshObject;

struct CollisionPose {
    Vec3 position;
    Vec3 rotation;
};

struct CollisionObject {
    MeshObject* mesh = nullptr;
    CollisionPose motion[2] = {}; // kept by the physics step
    BspEnvironment environment;
    Mat4 worldMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    float response = 0;
    float friction = 0;
    uint8_t initialised = 0;
    uint8_t explicitMatrix = 0; // 1: worldMatrix was given, the mesh's placement no longer moves it
    uint8_t physicsFlag = 0;
    Vec3 worldBoxMin = {0, 0, 0}, worldBoxMax = {0, 0, 0}; // box of the faces' world corners
    Vec3 halfSize = {0, 0, 0};  // largest absolute local coordinate per axis, at least toleranceMedium
    float halfSizeLength = 0;   // length of halfSize before that floor
    uint8_t ready = 0;          // 1 after the first update
};

// Polygon tree (the scene's precalculation) or face tree (physics) of the mesh, at the given depth
// (clamped to 0..20); the world matrix from the mesh's placement.
void collisionObjectInit(CollisionObject* object, MeshObject* mesh, float response, float friction, int32_t depth);
void collisionObjectInitPhysics(CollisionObject* object, MeshObject* mesh, float response, float friction, int32_t depth);
void collisionObjectSetMatrix(CollisionObject* object, const Mat4& matrix);
// World positions and normals (blending morph keys morphKeyA and morphKeyB by morphBlend when the
// mesh has keys), halfSize, every face's collisionCentre and halfExtent, and the world box. A mesh
// without faces keeps the box at (1e7, -1e7).
void collisionObjectUpdate(CollisionObject* object);
