/*
 * Tests the boxes of one body's collision tree against a sphere body and, in mode 1, appends
 * contacts to the given thread's list. Both descents share one node test: inner boxes are asked
 * for overlap only and leaves get the caller's mode, so a descent takes its contacts from leaves
 * alone. The node test first tries to separate box and sphere, then looks for face contacts, and
 * turns to edges only when no face gave one. With the sphere as first body, each leaf's new
 * contacts are flipped afterwards.
 */
#include "physics/collision/physics_tree_sphere.h"

#include <cmath>

#include "foundation/maths/scalar_math.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/obb_world_box.h"
#include "physics/collision/physics_contact.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

namespace {

// Corners 0..7, then the centres of the six faces.
constexpr float POINT_SIGNS[14][3] = {
    {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
    {-1, -1, -1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
};

// One box face. The corners index POINT_SIGNS and run clockwise seen from outside, which fixes the
// sign used by the inside test; sign times the axis is the outward normal.
struct PhysicsTreeSphereBoxFace {
    int corners[4];
    int axis;
    float sign;
};
constexpr PhysicsTreeSphereBoxFace PHYSICS_TREE_SPHERE_FACES[6] = {
    {{0, 1, 2, 3}, 2, 1.0f}, {{3, 2, 6, 7}, 1, -1.0f}, {{0, 3, 7, 4}, 0, -1.0f},
    {{1, 0, 4, 5}, 1, 1.0f}, {{2, 1, 5, 6}, 0, 1.0f},  {{4, 7, 6, 5}, 2, -1.0f},
};

// The twelve box edges, then three lines that join the centres of opposite faces through the box.
constexpr int PHYSICS_TREE_SPHERE_SEGMENTS[15][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 6}, {6, 7}, {7, 4}, {4, 5},
    {6, 2}, {5, 1}, {4, 0}, {7, 3}, {8, 9}, {10, 11}, {12, 13},
};

void physicsTreeSphereAppendContact(PhysicsWorld* world, int32_t thread, const Vec3& normal, const Vec3& point, int32_t other)
{
    PhysicsContact& c = physicsAppendContact(world->threadContacts[thread]);
    c.normal = normal;
    c.point = point;
    c.otherKind = PHYSICS_CONTACT_BODY;
    c.otherIndex = other;
}

} // namespace

int32_t physicsCollideObbNodeSphere(PhysicsWorld* world, int32_t treeBody, int32_t sphere, const ObbTreeNode* node,
                                    int32_t mode, int32_t thread)
{
    if (node == nullptr || !physicsPairArgumentsValid(world, treeBody, sphere, thread))
        return 0;
    const PhysicsBody* a = world->bodies[treeBody];
    const PhysicsBody* b = world->bodies[sphere];
    const float e = envelope();
    const float r = b->radius;
    const Vec3 c = b->position;
    const ObbWorldBox box = obbWorldBox(a, node, e);
    const Vec3 half[3] = {box.half[0] * box.axis[0], box.half[1] * box.axis[1], box.half[2] * box.axis[2]};
    const Vec3 d = c - box.centre;

    const Vec3 axes[7] = {half[0], half[1], half[2], half[0] + half[1], half[0] + half[2], half[1] + half[2],
                          half[0] + half[1] + half[2]};
    // Along each axis the box's half extent plus e + r must cover the distance between the
    // centres. One axis that fails ends the test; passing all seven counts as overlap.
    for (const Vec3& raw : axes) {
        const Vec3 u = normalized(raw);
        const float slack = e + r + absFloat(vec3Dot(half[0], u)) + absFloat(vec3Dot(half[1], u)) +
                            absFloat(vec3Dot(half[2], u)) - absFloat(vec3Dot(d, u));
        // "Not at least 0", so that a NaN separates.
        if (!(slack >= 0.0f))
            return 0;
    }
    if (mode != 1)
        return 1;

    Vec3 points[14];
    for (int k = 0; k < 14; ++k)
        points[k] = box.point(POINT_SIGNS[k][0], POINT_SIGNS[k][1], POINT_SIGNS[k][2]);

    bool appended = false;
    for (const PhysicsTreeSphereBoxFace& face : PHYSICS_TREE_SPHERE_FACES) {
        const Vec3 n = normalized(face.sign * box.axis[face.axis]);
        // Height of the sphere's centre over the face plane. With r = 1 and e = 0.1, a height of
        // 0.8 is taken, while 0 or 1.1 is not, both bounds being strict.
        const float h = vec3Dot(n, c - points[face.corners[0]]);
        if (!(h > 0.0f && h < e + r))
            continue;
        const Vec3 p = c - r * n;
        bool inside = true;
        for (int j = 0; j < 4 && inside; ++j) {
            const Vec3& vj = points[face.corners[j]];
            const Vec3& vk = points[face.corners[(j + 1) % 4]];
            // Only the part of p - vj lying in the face affects this sign, so p need not be on the
            // plane. A point on an edge counts as inside.
            inside = vec3Dot(cross(vk - vj, p - vj), n) <= 0.0f;
        }
        if (inside) {
            physicsTreeSphereAppendContact(world, thread, -n, c - h * n, sphere);
            appended = true;
        }
    }
    if (appended)
        return 1;

    const float reach = e + r;
    for (const auto& segment : PHYSICS_TREE_SPHERE_SEGMENTS) {
        const Vec3& p0 = points[segment[0]];
        const Vec3 dir = points[segment[1]] - p0;
        const Vec3 rel = p0 - c;
        const float b0 = vec3Dot(rel, dir);
        const float q = vec3LengthSq(dir);
        // Quarter discriminant of |rel + t dir| = reach. For reach 1 about the origin and a
        // segment from x = -2 to x = 2: b0 = -8, q = 16, g = 64 - 48 = 16, so t is 0.75 and 0.25,
        // the points x = 1 and x = -1.
        const float g = b0 * b0 - q * (vec3LengthSq(rel) - reach * reach);
        if (!(g >= 0.0f) || !(q > 0.0f))
            continue;
        const float root = std::sqrt(g);
        // Each crossing within the segment makes its own contact, so one edge can add two. A
        // segment wholly inside the sphere adds none.
        for (float t : {(root - b0) / q, (-root - b0) / q}) {
            if (!(t >= 0.0f && t <= 1.0f))
                continue;
            const Vec3 x = p0 + t * dir;
            physicsTreeSphereAppendContact(world, thread, normalized(x - c), x, sphere);
            appended = true;
        }
    }
    return appended ? 1 : 0;
}

int32_t physicsCollideTreeSphere(PhysicsWorld* world, int32_t treeBody, int32_t sphere, const ObbTreeNode* node,
                                 int32_t mode, int32_t thread)
{
    if (node == nullptr)
        return 0;
    if (node->kind != OBB_KIND_INNER)
        return physicsCollideObbNodeSphere(world, treeBody, sphere, node, mode, thread);
    if (physicsCollideObbNodeSphere(world, treeBody, sphere, node, 0, thread) != 1)
        return 0;
    // Both children are visited even after a hit, so that no contact of the second is lost.
    const int32_t first = physicsCollideTreeSphere(world, treeBody, sphere, node->child[1], mode, thread);
    const int32_t second = physicsCollideTreeSphere(world, treeBody, sphere, node->child[2], mode, thread);
    return (first == 1 || second == 1) ? 1 : 0;
}

int32_t physicsCollideSphereTree(PhysicsWorld* world, int32_t sphere, int32_t treeBody, const ObbTreeNode* node,
                                 int32_t mode, int32_t thread)
{
    if (node == nullptr)
        return 0;
    if (node->kind != OBB_KIND_INNER) {
        PhysicsContactList& list = world->threadContacts[thread];
        // Marks where this leaf's contacts begin, so that the flip leaves earlier entries of the
        // shared list alone.
        const int32_t before = list.count;
        const int32_t result = physicsCollideObbNodeSphere(world, treeBody, sphere, node, mode, thread);
        if (mode == 1)
            physicsFlipAppendedContacts(list, before, treeBody);
        return result;
    }
    if (physicsCollideObbNodeSphere(world, treeBody, sphere, node, 0, thread) != 1)
        return 0;
    const int32_t first = physicsCollideSphereTree(world, sphere, treeBody, node->child[1], mode, thread);
    const int32_t second = physicsCollideSphereTree(world, sphere, treeBody, node->child[2], mode, thread);
    return (first == 1 || second == 1) ? 1 : 0;
}
