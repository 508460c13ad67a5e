#pragma once

// Geometric probes the scripts use without a physics world: rays and segments against mesh faces,
// the pointer pick, a segment against a box, a mesh's top, and the Quarter height grid. Main thread
// only; results go to the mesh's last-hit fields or to the two records below. A probe of zero length
// or with a value that is not finite hits nothing.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

// Shared by successive ray casts; callers set castNearest to 10000 before a query.
struct FaceCast {
    float castNearest = 10000.0f; // smallest squared hit distance so far
    int32_t castFace = -1;        // -1 after a call that found no nearer hit
    Vec3 castPoint{};
};
extern FaceCast faceCast;

// The last pointer pick.
struct PointerPick {
    int32_t pickObject = 0; // kept from an earlier pick when nothing is hit
    int32_t pickFace = -1;
    int32_t pickKind = -1;  // 1 world object, 2 added object, -1 nothing
    Vec3 pickPoint{};
};
extern PointerPick pointerPick;

// Rows follow z, columns follow x.
extern float quarterGrid[4][4];

// What the pick needs of the view; each answers false ("no view") until the device fills it.
struct PhysicsViewHooks {
    // The world point under screen position (x, y) of a view of that size.
    bool (*pickRay)(float x, float y, float width, float height, Vec3& point) = nullptr;
    bool (*eyePosition)(Vec3& eye) = nullptr;
};
extern PhysicsViewHooks physicsViewHooks;

// 1 when this call improved faceCast (faces turned towards the ray for side 1, away for side -1).
// Reads the faces' world data as it stands.
int32_t physicsCastRayOnMeshFaces(SceneContext* scene, MeshObject* mesh, const Vec3& base, const Vec3& dir,
                                  int32_t side);
// 1 when something was hit; pointerPick holds the nearest hit. No view is a miss.
int32_t physicsPickFromScreen(SceneContext* scene, float x, float y, float width, float height);
int32_t physicsPickAlongVector(SceneContext* scene, const Vec3& dir);
// The segment against one face whose corners are its vertices' second position slots.
int32_t physicsIntersectSegmentFace(MeshObject* mesh, const Vec3& p, const Vec3& q, int32_t face,
                                    const Vec3& normal);
// The ray from p through q against every face (world positions); the nearest hit wins. A miss leaves
// lastHitDistance 100000.
int32_t physicsIntersectSegmentMesh(MeshObject* mesh, const Vec3& p, const Vec3& q);
// Largest y of the vertex positions (own frame); -100000 without vertices.
float physicsFindMeshTop(const MeshObject* mesh);
// Height from quarterGrid at the x and z of vertex within the box at origin of that size.
float physicsSampleQuarterGrid(const Vec3& vertex, const Vec3& origin, const Vec3& size);
float physicsSampleQuarterGridSine(float k, const Vec3& vertex, const Vec3& origin, const Vec3& size);
// 1 when the segment touches the box.
int32_t physicsCollideSegmentBox(const Vec3& min, const Vec3& max, const Vec3& start, const Vec3& end);
