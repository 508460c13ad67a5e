#include "physics/collision/physics_box_box.h"

#include <algorithm>
#include <cmath>

#include "physics/collision/obb_tree.h"
#include "physics/collision/obb_world_box.h"
#include "physics/collision/physics_contact.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

namespace {

constexpr float PHYSICS_BOX_BOX_CORNER_SIGNS[8][3] = {
    {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
};

struct PhysicsBoxBoxBoxFace {
    int corners[4];
    int axis;
    float sign;
};
// A face's plane passes through its last listed corner.
constexpr PhysicsBoxBoxBoxFace PHYSICS_BOX_BOX_FACES[6] = {
    {{0, 1, 2, 3}, 1, 1.0f},  {{2, 1, 5, 6}, 0, 1.0f},  {{6, 5, 4, 7}, 1, -1.0f},
    {{7, 4, 0, 3}, 0, -1.0f}, {{2, 6, 7, 3}, 2, -1.0f}, {{5, 1, 0, 4}, 2, 1.0f},
};

// The twelve edges, then the twelve face diagonals.
constexpr int PHYSICS_BOX_BOX_SEGMENTS[24][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {4, 0}, {5, 1}, {6, 2}, {7, 3},
    {0, 2}, {2, 5}, {6, 4}, {7, 0}, {2, 7}, {5, 0}, {1, 3}, {1, 6}, {5, 7}, {4, 3}, {6, 3}, {1, 4},
};

using BoxShape = PhysicsBoxPose;

// Signed distances of the other box's corners to each face plane of `faces`; true when some face has
// them all strictly outside. Opposite faces share an axis: a face of sign -1 takes the negated dot
// products of its axis, which are exact, so each corner's product is formed once per axis.
bool separatedByFaces(const BoxShape& faces, const BoxShape& corners, float distances[6][8])
{
    float along[3][8];
    bool done[3] = {false, false, false};
    for (int f = 0; f < 6; ++f) {
        const int axis = PHYSICS_BOX_BOX_FACES[f].axis;
        const Vec3& n = faces.normals[f];
        if (!done[axis]) {
            // The face's normal is the axis times its sign: the products with the positive direction.
            const Vec3 a = PHYSICS_BOX_BOX_FACES[f].sign * n;
            for (int k = 0; k < 8; ++k)
                along[axis][k] = vec3Dot(a, corners.corners[k]);
            done[axis] = true;
        }
        const float offset = vec3Dot(n, faces.corners[PHYSICS_BOX_BOX_FACES[f].corners[3]]);
        bool allOutside = true;
        for (int k = 0; k < 8; ++k) {
            const float product = PHYSICS_BOX_BOX_FACES[f].sign > 0.0f ? along[axis][k] : -along[axis][k];
            distances[f][k] = product - offset;
            allOutside = allOutside && distances[f][k] > 0.0f;
        }
        // The distances serve only a pair that no face separates.
        if (allOutside)
            return true;
    }
    return false;
}

// Segments of `segments` crossing the faces of `faces` inside them; contacts take sign * the face's
// normal. In mode 0 the first crossing ends the search.
bool crossings(PhysicsWorld* world, const BoxShape& faces, const BoxShape& segments, const float distances[6][8],
               float sign, int32_t second, int32_t mode, int32_t thread)
{
    bool found = false;
    for (int f = 0; f < 6; ++f) {
        // A segment crosses the face's plane only between a corner strictly in front and one strictly
        // behind it.
        bool front = false, behind = false;
        for (int k = 0; k < 8; ++k) {
            front = front || distances[f][k] > 0.0f;
            behind = behind || distances[f][k] < 0.0f;
        }
        if (!front || !behind)
            continue;
        const Vec3& n = faces.normals[f];
        const int* q = PHYSICS_BOX_BOX_FACES[f].corners;
        // last -> third -> second -> first -> last
        const int order[5] = {q[3], q[2], q[1], q[0], q[3]};
        for (const auto& segment : PHYSICS_BOX_BOX_SEGMENTS) {
            const float ds = distances[f][segment[0]];
            const float dt = distances[f][segment[1]];
            if (!(ds * dt < 0.0f))
                continue;
            const Vec3& s = segments.corners[segment[0]];
            const Vec3 p = s + (ds / (ds - dt)) * (segments.corners[segment[1]] - s);
            bool inside = true;
            for (int j = 0; j < 4 && inside; ++j) {
                const Vec3& a = faces.corners[order[j]];
                const Vec3& b = faces.corners[order[j + 1]];
                inside = vec3Dot(cross(p - a, b - a), n) >= 0.0f;
            }
            if (!inside)
                continue;
            found = true;
            if (mode != 1)
                return true;
            PhysicsContact& c = physicsAppendContact(world->threadContacts[thread]);
            c.depth = 0.0f;
            c.normal = sign * n;
            c.point = p;
            c.otherKind = PHYSICS_CONTACT_BODY;
            c.otherIndex = second;
        }
    }
    return found;
}

float largestComponent(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Whether the boxes lie apart along an axis of either or a world axis, clearly beyond the rounding of
// the corner tests. Apart along a face axis, some face has all the other box's corners in front of
// it, and separatedByFaces says so too; apart at all, no segment of one box meets the other, so the
// crossings find nothing either. A pair too close to call here takes those tests.
bool clearlyApart(const PhysicsBoxPose& a, const PhysicsBoxPose& b)
{
    const Vec3 d = b.box.centre - a.box.centre;
    const float scale = 1.0f + largestComponent(a.box.centre) + largestComponent(b.box.centre) + a.sphere + b.sphere;
    const float margin = 1e-4f * scale;
    if (std::fabs(d.x) - a.reach.x - b.reach.x > margin || std::fabs(d.y) - a.reach.y - b.reach.y > margin ||
        std::fabs(d.z) - a.reach.z - b.reach.z > margin)
        return true;
    float r[3][3]; // |a_i . b_j|
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = std::fabs(vec3Dot(a.box.axis[i], b.box.axis[j]));
    const float* ha = a.box.half;
    const float* hb = b.box.half;
    for (int i = 0; i < 3; ++i) {
        const float reachB = hb[0] * r[i][0] + hb[1] * r[i][1] + hb[2] * r[i][2];
        if (std::fabs(vec3Dot(d, a.box.axis[i])) - ha[i] - reachB > margin)
            return true;
        const float reachA = ha[0] * r[0][i] + ha[1] * r[1][i] + ha[2] * r[2][i];
        if (std::fabs(vec3Dot(d, b.box.axis[i])) - hb[i] - reachA > margin)
            return true;
    }
    return false;
}

// firstCount, when given, receives the contacts on the second box's faces (the first ones appended).
int32_t collidePoses(PhysicsWorld* world, int32_t second, const PhysicsBoxPose& a, const PhysicsBoxPose& b,
                     int32_t mode, int32_t thread, int32_t* firstCount)
{
    // Boxes whose spheres around them are apart cannot touch: no segment of one crosses a face of the
    // other, so the full tests would find nothing either (the margin covers rounding).
    const float reach = (a.sphere + b.sphere) * 1.001f;
    if (vec3LengthSq(a.box.centre - b.box.centre) > reach * reach || clearlyApart(a, b))
        return 0;
    // Both separation tests come before any contact is written, so a pair found apart appends nothing.
    float distancesToB[6][8], distancesToA[6][8];
    if (separatedByFaces(b, a, distancesToB) || separatedByFaces(a, b, distancesToA))
        return 0;
    const int32_t before = world->threadContacts[thread].count;
    bool found = crossings(world, b, a, distancesToB, 1.0f, second, mode, thread);
    if (found && mode != 1)
        return 1;
    if (firstCount != nullptr)
        *firstCount = world->threadContacts[thread].count - before;
    found = crossings(world, a, b, distancesToA, -1.0f, second, mode, thread) || found;
    return found ? 1 : 0;
}

} // namespace

void physicsPoseBox(PhysicsBoxPose& pose, const PhysicsBody* body, const ObbTreeNode* node, float envelope)
{
    pose.box = obbWorldBox(body, node, envelope);
    const float* h = pose.box.half;
    pose.sphere = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    for (int k = 0; k < 8; ++k)
        pose.corners[k] = pose.box.point(PHYSICS_BOX_BOX_CORNER_SIGNS[k][0], PHYSICS_BOX_BOX_CORNER_SIGNS[k][1], PHYSICS_BOX_BOX_CORNER_SIGNS[k][2]);
    for (int f = 0; f < 6; ++f)
        pose.normals[f] = PHYSICS_BOX_BOX_FACES[f].sign * pose.box.axis[PHYSICS_BOX_BOX_FACES[f].axis];
    pose.reach = Vec3{};
    for (int i = 0; i < 3; ++i) {
        const Vec3& a = pose.box.axis[i];
        pose.reach += h[i] * Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
}

int32_t physicsCollideObbObb(PhysicsWorld* world, int32_t first, int32_t second, const ObbTreeNode* firstNode,
                             const ObbTreeNode* secondNode, int32_t mode, int32_t thread)
{
    if (firstNode == nullptr || secondNode == nullptr || !physicsPairArgumentsValid(world, first, second, thread))
        return 0;
    const float e = envelope();
    PhysicsBoxPose a, b;
    physicsPoseBox(a, world->bodies[first], firstNode, e);
    physicsPoseBox(b, world->bodies[second], secondNode, e);
    return collidePoses(world, second, a, b, mode, thread, nullptr);
}

int32_t physicsCollideBoxPoses(PhysicsWorld* world, int32_t second, const PhysicsBoxPose& a, const PhysicsBoxPose& b,
                               int32_t thread, int32_t& firstCount)
{
    firstCount = 0;
    return collidePoses(world, second, a, b, 1, thread, &firstCount);
}

int32_t physicsCollideTreeTree(PhysicsWorld* world, int32_t first, int32_t second, const ObbTreeNode* firstNode,
                               const ObbTreeNode* secondNode, int32_t mode, int32_t thread, uint8_t depth)
{
    if (firstNode == nullptr || secondNode == nullptr)
        return 0;
    const bool firstLeaf = firstNode->kind != OBB_KIND_INNER;
    const bool secondLeaf = secondNode->kind != OBB_KIND_INNER;
    if (firstLeaf && secondLeaf)
        return physicsCollideObbObb(world, first, second, firstNode, secondNode, mode, thread);
    if (physicsCollideObbObb(world, first, second, firstNode, secondNode, 0, thread) == 0)
        return 0;
    bool splitSecond = (depth & 1) ? !secondLeaf : firstLeaf;
    const uint8_t next = uint8_t(depth + 1);
    int32_t r1, r2;
    if (splitSecond) {
        r1 = physicsCollideTreeTree(world, first, second, firstNode, secondNode->child[1], mode, thread, next);
        r2 = physicsCollideTreeTree(world, first, second, firstNode, secondNode->child[2], mode, thread, next);
    } else {
        r1 = physicsCollideTreeTree(world, first, second, firstNode->child[1], secondNode, mode, thread, next);
        r2 = physicsCollideTreeTree(world, first, second, firstNode->child[2], secondNode, mode, thread, next);
    }
    return (r1 == 1 || r2 == 1) ? 1 : 0;
}
