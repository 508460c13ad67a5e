/*
 * Collides one body with one plane, choosing the test by shape: a single distance for a sphere,
 * crossing edges for a convex mesh, and box corners for a compound's tree.
 * physicsCollideBodyPlanes first rejects by the body's radius, then passes compounds down
 * physicsCollideObbTreePlane, which ends in physicsCollideObbPlane at the leaves. Contacts go to
 * the list of the given worker, so two jobs running at once need different worker numbers.
 */
#include "physics/collision/physics_planes.h"

#include <cmath>

#include "foundation/lists/pair_list.h"
#include "mesh/mesh_record.h"
#include "mesh/physics_body.h"
#include "physics/bodies/physics_motion.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/obb_world_box.h"
#include "physics/collision/physics_contact.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

namespace {

constexpr float PHYSICS_PLANES_CORNER_SIGNS[8][3] = {
    {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1},
};

Vec3 planeNormal(const Plane& plane) { return Vec3{plane.a, plane.b, plane.c}; }

void appendPlaneContact(PhysicsWorld* world, int32_t worker, int32_t p, float depth, const Vec3& point)
{
    PhysicsContact& c = physicsAppendContact(world->threadContacts[worker]);
    c.depth = depth;
    c.normal = planeNormal(world->planes[p]);
    c.point = point;
    c.otherKind = PHYSICS_CONTACT_PLANE;
    c.otherIndex = p;
}

bool validArguments(const PhysicsWorld* world, int32_t bodyIndex, int32_t p, int32_t worker)
{
    return bodyIndex >= 0 && bodyIndex < world->bodyCount && p >= 0 && p < world->planeCount && worker >= 0 &&
           worker < PHYSICS_MAX_WORKERS;
}

// Crossings of the collision copy's edges with the plane.
int32_t convexPlane(PhysicsWorld* world, const PhysicsBody* body, int32_t p, int32_t mode, int32_t worker)
{
    // Reads the vertices' world positions, so they must be up to date for the current pose. An
    // edge counts only when its ends lie strictly on opposite sides; one that merely touches the
    // plane, or lies wholly behind it, adds nothing. With distances 0.3 and -0.1 the contact lies
    // 0.75 of the way along the edge, with depth 0.1, that of the lower end.
    const MeshObject* mesh = body->convexMesh;
    if (mesh == nullptr || mesh->edgePairs == nullptr)
        return 0;
    const PairList& edges = *mesh->edgePairs;
    const Plane& plane = world->planes[p];
    int32_t result = 0;
    for (int32_t i = 0; i < edges.count; ++i) {
        const int32_t ia = edges.items[i].a, ib = edges.items[i].b;
        if (ia < 0 || ib < 0 || ia >= mesh->vertexCount || ib >= mesh->vertexCount)
            continue;
        const Vec3& va = mesh->vertices[ia].worldPosition;
        const Vec3& vb = mesh->vertices[ib].worldPosition;
        const float da = planeDistance(plane, va);
        const float db = planeDistance(plane, vb);
        if (!(da * db < 0.0f))
            continue;
        result = 1;
        if (mode != 1)
            return 1;
        appendPlaneContact(world, worker, p, std::fabs(std::fmin(da, db)), va + (da / (da - db)) * (vb - va));
    }
    return result;
}

} // namespace

int32_t physicsCollideBodyPlanes(PhysicsWorld* world, int32_t bodyIndex, int32_t p, int32_t mode, int32_t worker)
{
    if (!validArguments(world, bodyIndex, p, worker))
        return 0;
    const PhysicsBody* body = world->bodies[bodyIndex];
    const Vec3& o = body->position;
    const float r = body->radius;
    const float q = planeDistance(world->planes[p], o);
    // Only contacts get the envelope, so mode 1 can report a body that a plain test does not. Such
    // a contact has a negative depth: a sphere with r = 1 and q = 1.02, inside the envelope, gives
    // -0.02.
    const float e = mode == 1 ? envelope() : 0.0f;
    switch (body->shapeKind) {
    case PHYSICS_SHAPE_SPHERE:
        if (!(q < r + e))
            return 0;
        if (mode == 1)
            appendPlaneContact(world, worker, p, r - q, o - r * planeNormal(world->planes[p]));
        return 1;
    case PHYSICS_SHAPE_MESH:
        if (!(q < r + e))
            return 0;
        return convexPlane(world, body, p, mode, worker);
    case PHYSICS_SHAPE_COMPOUND:
        if (!(q < r))
            return 0;
        return physicsCollideObbTreePlane(world, bodyIndex, body->obbTree, p, mode, worker);
    default:
        return 0;
    }
}

int32_t physicsCollideObbTreePlane(PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node, int32_t p,
                                   int32_t mode, int32_t worker)
{
    if (node == nullptr)
        return 0;
    if (node->kind != OBB_KIND_INNER)
        return physicsCollideObbPlane(world, bodyIndex, node, p, mode, worker);
    // An inner box only decides whether to go down, so it is tested in mode 0 and leaves no
    // contacts of its own.
    if (physicsCollideObbPlane(world, bodyIndex, node, p, 0, worker) == 0)
        return 0;
    // Both children are visited before the results are joined; stopping after the first hit would
    // lose the second child's contacts.
    const int32_t first = physicsCollideObbTreePlane(world, bodyIndex, node->child[1], p, mode, worker);
    const int32_t second = physicsCollideObbTreePlane(world, bodyIndex, node->child[2], p, mode, worker);
    return first != 0 ? first : second;
}

int32_t physicsCollideObbPlane(PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node, int32_t p,
                               int32_t mode, int32_t worker)
{
    if (node == nullptr || !validArguments(world, bodyIndex, p, worker))
        return 0;
    const PhysicsBody* body = world->bodies[bodyIndex];
    const Plane& plane = world->planes[p];
    const ObbWorldBox box = obbWorldBox(body, node, 0.0f);
    const float limit = mode == 1 ? envelope() : 0.0f;
    int32_t result = 0;
    for (const auto& s : PHYSICS_PLANES_CORNER_SIGNS) {
        const Vec3 corner = box.point(s[0], s[1], s[2]);
        const float k = planeDistance(plane, corner);
        if (!(k < limit))
            continue;
        result = 1;
        if (mode != 1)
            return 1;
        // The point is the corner moved along the normal onto the plane. A corner at k = -0.2
        // gives depth 0.2 and a point 0.2 in front of it; a box can add up to eight such contacts.
        appendPlaneContact(world, worker, p, -k, corner - k * planeNormal(plane));
    }
    return result;
}
