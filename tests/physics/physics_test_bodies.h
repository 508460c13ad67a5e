#pragma once

// Worlds and bodies for the rigid-body tests. The world is y-down: a floor at y = 0 is the plane
// (0, -1, 0, 0) and gravity pulls towards +y.

#include <deque>
#include <memory>

#include "foundation/maths/quat.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/physics_body.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_motion.h"
#include "physics/physics_world.h"

struct WorldDeleter {
    void operator()(PhysicsWorld* w) const { physicsDestroyWorld(w, 1); }
};
using WorldPtr = std::unique_ptr<PhysicsWorld, WorldDeleter>;

inline WorldPtr makeWorld() { return WorldPtr(physicsCreateWorld()); }

// A leaf box of half sizes `half` about `centre`, axes of the body.
inline ObbTreeNode boxNode(Vec3 half, Vec3 centre = {0, 0, 0})
{
    ObbTreeNode n{};
    n.kind = OBB_KIND_LEAF;
    n.centre = centre;
    n.axis[0] = {1, 0, 0};
    n.axis[1] = {0, 1, 0};
    n.axis[2] = {0, 0, 1};
    n.halfExtent = half;
    n.negHalfExtent = {-half.x, -half.y, -half.z};
    n.leafCount = 1;
    return n;
}

// Bodies and boxes that stay where they are while a world lists them. The collision copies of convex
// bodies are released with the set.
struct BodySet {
    std::deque<PhysicsBody> bodies;
    std::deque<ObbTreeNode> nodes;
    std::deque<MeshObject*> meshes;
    std::deque<ObbTreeNode*> built; // boxes made by the builder

    BodySet() = default;
    BodySet(const BodySet&) = delete;
    ~BodySet()
    {
        for (PhysicsBody& b : bodies) {
            b.obbTree = nullptr; // the set owns the nodes
            physicsBodyRelease(&b);
        }
        for (MeshObject* m : meshes)
            meshDelete(m);
        for (ObbTreeNode* n : built)
            physicsFreeObbTree(n);
    }

    // The oriented box the builder makes for the mesh's faces, tagged 0 first as bodies are built.
    ObbTreeNode* builtBox(MeshObject* mesh)
    {
        for (int32_t f = 0; f < mesh->faceCount; ++f)
            mesh->faces[f].tag = 0;
        int32_t counters[2] = {0, 0};
        return built.emplace_back(physicsBuildObbTree(counters, mesh, 0, 0));
    }

    PhysicsBody& body(Vec3 position, Quat orientation = {1, 0, 0, 0})
    {
        PhysicsBody& b = bodies.emplace_back();
        b.position = position;
        b.orientation = orientation;
        physicsSetBodyMass(&b, 1.0f);
        return b;
    }

    PhysicsBody& sphere(Vec3 position, float radius)
    {
        PhysicsBody& b = body(position);
        physicsSetShapeSphere(&b);
        physicsSetBodyRadius(&b, radius);
        physicsUpdateBodyWorldFrame(&b);
        return b;
    }

    // A compound body whose box has half sizes `half`; its radius is the box's half diagonal.
    PhysicsBody& box(Vec3 position, Vec3 half, Quat orientation = {1, 0, 0, 0})
    {
        PhysicsBody& b = body(position, orientation);
        physicsSetShapeCompound(&b);
        b.obbTree = &nodes.emplace_back(boxNode(half));
        physicsSetBodyRadius(&b, vec3Length(half));
        physicsUpdateBodyWorldFrame(&b);
        return b;
    }

    // A convex mesh body with the given collision copy (taken over by the set) and a box around it.
    PhysicsBody& convex(Vec3 position, MeshObject* mesh, Vec3 half, Quat orientation = {1, 0, 0, 0})
    {
        PhysicsBody& b = body(position, orientation);
        meshes.push_back(mesh);
        physicsSetShapeConvex(&b);
        b.obbTree = &nodes.emplace_back(boxNode(half));
        physicsSetBodyRadius(&b, vec3Length(half));
        physicsSetConvexMesh(&b, mesh);
        physicsUpdateBodyWorldFrame(&b);
        return b;
    }
};

// A convex body made as bodies are: the mesh (taken over by the set) is its collision copy, its box is
// built from the mesh, its radius the mesh's.
inline PhysicsBody& convexFromMesh(BodySet& set, Vec3 position, MeshObject* mesh, Quat orientation = {1, 0, 0, 0})
{
    PhysicsBody& b = set.body(position, orientation);
    set.meshes.push_back(mesh);
    physicsSetShapeConvex(&b);
    b.obbTree = set.builtBox(mesh);
    physicsSetBodyRadius(&b, meshGetRadius(mesh));
    physicsSetConvexMesh(&b, mesh);
    physicsUpdateBodyWorldFrame(&b);
    return b;
}

// A closed sphere mesh of radius r with n segments around.
inline MeshObject* sphereMesh(float r, int32_t n)
{
    MeshObject* m = new MeshObject;
    meshBuildSphereClosed(m, r, n);
    return m;
}

// A closed octahedron of "radius" r about the origin, wound as the engine's meshes are.
inline MeshObject* octahedronMesh(float r)
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, 6, 8);
    const Vec3 p[6] = {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}};
    for (int i = 0; i < 6; ++i)
        m->vertices[i].position = p[i];
    // Each face (a, b, c) with (c - a) x (b - a) pointing away from the centre.
    const int f[8][3] = {{0, 4, 2}, {2, 4, 1}, {1, 4, 3}, {3, 4, 0}, {0, 2, 5}, {2, 1, 5}, {1, 3, 5}, {3, 0, 5}};
    for (int i = 0; i < 8; ++i)
        faceSetVertexIndices(m->faces[i], f[i][0], f[i][1], f[i][2]);
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return m;
}

inline Quat quatAxis(Vec3 axis, float degrees)
{
    Quat q;
    quatFromAxisAngle(q, axis, degrees * 0.017453292f);
    return q;
}
