/*
 * Collides bodies, segments and single edges with the triangles of static meshes, and moves those
 * meshes through the sub-steps. A query of the slot's face tree picks candidate faces, each is
 * copied into a world-space Face, and the test for the body's shape appends contacts to the
 * worker's list. A body that found nothing but moved far is then swept as a sphere.
 * physicsStaticStepStart must run before physicsMoveStaticMeshes, since it saves the target pose
 * which the moves overwrite in the mesh, and physicsStaticStepEnd makes that target the next
 * step's starting pose.
 */
#include "physics/collision/physics_static.h"

#include <algorithm>
#include <cmath>

#include "foundation/lists/pair_list.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/collision/collision_object.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/physics_body.h"
#include "mesh/tolerances.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/physics_contact.h"
#include "physics/collision/physics_lattice_marks.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_math.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

namespace {

constexpr float PHYSICS_STATIC_CORNER_SIGNS[8][3] = {{-1, 1, 1}, {1, 1, 1},   {1, -1, 1},  {-1, -1, 1},
                                      {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
// Indices into the corner sign table above: the two corners of a pair differ in one sign only, so
// changing the order of either table breaks the other.
constexpr int32_t EDGE_PAIRS[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 6}, {6, 7},
                                       {7, 4}, {4, 5}, {6, 2}, {5, 1}, {4, 0}, {7, 3}};

// A world-space copy of one triangle. It is only as current as the mesh's world positions and
// normals when it is built.
struct Face {
    Vec3 v[3];
    Vec3 n;
    int32_t tag;

    Face(const MeshObject* mesh, const MeshFace& f)
        : v{mesh->vertices[f.v0].worldPosition, mesh->vertices[f.v1].worldPosition,
            mesh->vertices[f.v2].worldPosition},
          n(f.worldNormal), tag(f.tag)
    {
    }
    float dist(Vec3 x) const { return vec3Dot(n, x) - vec3Dot(n, v[0]); }
    // Positive on the inner side of edge k, which relies on vertices running clockwise as seen
    // from the side n points to. The value is the distance from the edge times the edge's length:
    // 0.01 outside an edge of length 4 gives -0.04, so a tolerance reaches less far on long edges.
    float edge(Vec3 x, int k) const { return vec3Dot(cross(x - v[k], v[(k + 1) % 3] - v[k]), n); }
    bool inside(Vec3 x, float tolerance) const
    {
        for (int k = 0; k < 3; ++k)
            if (!(edge(x, k) > -tolerance))
                return false;
        return true;
    }
    // Without tolerance, but a point exactly on an edge counts as inside.
    bool insideExact(Vec3 x) const
    {
        for (int k = 0; k < 3; ++k)
            if (edge(x, k) < 0.0f)
                return false;
        return true;
    }
};

void append(PhysicsWorld* w, int32_t worker, float depth, Vec3 normal, Vec3 point, int32_t kind, int32_t index)
{
    PhysicsContact& c = physicsAppendContact(w->threadContacts[worker]);
    c.depth = depth;
    c.normal = normal;
    c.point = point;
    c.otherKind = kind;
    c.otherIndex = index;
}

// Null for a slot out of range as well as for one without a collision object, so callers need only
// one check.
CollisionObject* objectOf(const PhysicsWorld* w, int32_t slot)
{
    return slot >= 0 && slot < w->staticMeshCount ? w->staticMeshes[slot].collision : nullptr;
}

// Needs a collision object. The slot's bounds and built flag are copies, so they go stale if the
// object is updated without this call.
void refreshSlot(PhysicsStaticMeshSlot& slot)
{
    collisionObjectUpdate(slot.collision);
    slot.boundsMin = slot.collision->worldBoxMin;
    slot.boundsMax = slot.collision->worldBoxMax;
    slot.built = slot.collision->ready;
}

// The node's eight world corners (envelope included) and their distances from the face plane; true
// when all eight are in front.
bool obbCornersFront(const PhysicsBody* b, const ObbTreeNode* node, const Face& face, Vec3 (&corner)[8], float (&d)[8])
{
    // Growing the half extents lets a box meet the face slightly before it touches; depths taken
    // from these corners include that margin.
    const float e = envelope();
    const float h[3] = {node->halfExtent.x + e, node->halfExtent.y + e, node->halfExtent.z + e};
    bool allFront = true;
    for (int c = 0; c < 8; ++c) {
        Vec3 local = node->centre;
        for (int k = 0; k < 3; ++k)
            local += (h[k] * PHYSICS_STATIC_CORNER_SIGNS[c][k]) * node->axis[k];
        corner[c] = transformPoint(local, b->worldMatrix);
        d[c] = face.dist(corner[c]);
        allFront = allFront && d[c] > 0.0f;
    }
    return allFront;
}

// Gives 1 only when some corner is on or in front of the plane and not all are strictly in front.
// Distances from -0.2 to 0.3 give 1; a box wholly behind gives 0, as does one wholly in front.
int32_t obbStraddlesFacePlane(const PhysicsBody* b, const ObbTreeNode* node, const Face& face)
{
    if (node == nullptr)
        return 0;
    Vec3 corner[8];
    float d[8];
    if (obbCornersFront(b, node, face, corner, d))
        return 0;
    for (const float k : d)
        if (k >= 0.0f)
            return 1;
    return 0;
}

int32_t collideObbFace(PhysicsWorld* w, int32_t bi, const ObbTreeNode* node, const Face& face, int32_t mode,
                       int32_t worker)
{
    Vec3 corner[8];
    float d[8];
    if (obbCornersFront(w->bodies[bi], node, face, corner, d))
        return 0;
    int32_t result = 0;
    // Contacts are the points where box edges pass through the triangle, at most twelve per box.
    // The depth is that of the edge's end behind the plane, not of the crossing point, which
    // itself lies on the plane.
    for (const auto& pair : EDGE_PAIRS) {
        const float da = d[pair[0]], db = d[pair[1]];
        if (da * db >= 0.0f)
            continue;
        const Vec3 x = corner[pair[0]] + (da / (da - db)) * (corner[pair[1]] - corner[pair[0]]);
        if (!face.inside(x, tolFine()))
            continue;
        result = 1;
        if (mode == 1)
            append(w, worker, -std::min(da, db), face.n, x, PHYSICS_CONTACT_STATIC_FACE, face.tag);
    }
    return result;
}

int32_t collideObbTreeFace(PhysicsWorld* w, int32_t bi, const ObbTreeNode* node, const Face& face, int32_t mode,
                           int32_t worker)
{
    if (node == nullptr)
        return 0;
    if (node->kind == OBB_KIND_LEAF)
        return collideObbFace(w, bi, node, face, mode, worker);
    // Mode 0 keeps inner boxes from adding contacts. The children are summed below, not joined
    // with a short-circuit, so that both add theirs.
    if (!collideObbFace(w, bi, node, face, 0, worker))
        return 0;
    const int32_t sum = collideObbTreeFace(w, bi, node->child[1], face, mode, worker) +
                        collideObbTreeFace(w, bi, node->child[2], face, mode, worker);
    return sum > 0 ? 1 : 0;
}

int32_t collideSphereFace(PhysicsWorld* w, Vec3 o, float r, const Face& face, int32_t mode, int32_t worker)
{
    // The foot of the centre on the plane, taken straight along the normal: the same point as the
    // crossing of the segment o -+ 1000 n, without its rounding (about 6e-5 at that length, which
    // gave a sphere exactly r away a contact).
    const float q = face.dist(o);
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!(std::fabs(q) < 1000.0f))
        return 0;
    const Vec3 x = o - q * face.n;
    const float s = std::fabs(q);
    // A sphere that just touches the plane is no contact. With r = 0.5 and a centre 0.3 away the
    // depth is 0.2. The foot must fall within the triangle, so a sphere that only brushes its rim
    // from beside it gives nothing.
    if (r <= s || !face.inside(x, tolFine()))
        return 0;
    if (mode == 1)
        append(w, worker, r - s, face.n, x, PHYSICS_CONTACT_STATIC_FACE, face.tag);
    return 1;
}

// The caller chooses kind and index, so the same test can serve faces that do not belong to a
// static mesh. An end exactly on the plane is no crossing.
int32_t collideEdgeFace(PhysicsWorld* w, const MeshObject* mesh, int32_t a, int32_t b, const Face& face, int32_t kind,
                        int32_t index, int32_t mode, int32_t worker)
{
    if (a < 0 || b < 0 || a >= mesh->vertexCount || b >= mesh->vertexCount)
        return 0;
    const Vec3 va = mesh->vertices[a].worldPosition, vb = mesh->vertices[b].worldPosition;
    const float da = face.dist(va), db = face.dist(vb);
    if (da * db >= 0.0f)
        return 0;
    const Vec3 x = va + (da / (da - db)) * (vb - va);
    if (!face.insideExact(x))
        return 0;
    if (mode == 1)
        append(w, worker, -std::min(da, db), face.n, x, kind, index);
    return 1;
}

// Axis-aligned boxes by their corners; touching counts.
bool physicsStaticBoxesOverlap(Vec3 minA, Vec3 maxA, Vec3 minB, Vec3 maxB)
{
    return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y && minA.z <= maxB.z &&
           maxA.z >= minB.z;
}

// A convex body's collision copy against one static face: the edges of the copy near the face that
// cross its plane inside it.
int32_t collideConvexFace(PhysicsWorld* w, int32_t bi, Vec3 o, float r, const MeshFace& mf, const Face& face,
                          int32_t mode, int32_t worker)
{
    PhysicsBody* b = w->bodies[bi];
    const Vec3 boxCentre = faceCollisionCentre(mf), boxHalf = faceHalfExtent(mf);
    const Vec3 faceMin = boxCentre - boxHalf, faceMax = boxCentre + boxHalf;
    const Vec3 reach{r, r, r};
    // The cheap tests come first: the cube around the body's sphere against the face's box, then
    // the body's tree box against the face plane. A body without a tree stops there as well.
    if (!physicsStaticBoxesOverlap(o - reach, o + reach, faceMin, faceMax))
        return 0;
    const MeshObject* mesh = b->convexMesh;
    if (!obbStraddlesFacePlane(b, b->obbTree, face) || mesh == nullptr || mesh->edgePairs == nullptr)
        return 0;
    DeformLattice* lattice = b->deformLattice;
    // Marks are kept per worker and made again for each face, since they depend on this face's
    // plane.
    if (lattice != nullptr) // only cells that reach the face plane keep their edges
        physicsMarkLatticeCells(*lattice, worker, [&](const LatticeCell& cell) {
            return std::fabs(face.dist(cell.cellCentre)) < cell.cellRadius;
        });
    const PairList& edges = *mesh->edgePairs;
    int32_t sum = 0;
    for (int32_t e = 0; e < edges.count; ++e) {
        const int32_t va = edges.items[e].a, vb = edges.items[e].b;
        if (va < 0 || vb < 0 || va >= mesh->vertexCount || vb >= mesh->vertexCount)
            continue;
        // An edge is dropped only if neither end lies in a marked cell; one that runs from an
        // unmarked cell into a marked one may still cross the plane.
        if (lattice != nullptr && !physicsVertexCellMarked(mesh, va, *lattice, worker) &&
            !physicsVertexCellMarked(mesh, vb, *lattice, worker))
            continue;
        const Vec3 pa = mesh->vertices[va].worldPosition, pb = mesh->vertices[vb].worldPosition;
        const Vec3 lo{std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::min(pa.z, pb.z)};
        const Vec3 hi{std::max(pa.x, pb.x), std::max(pa.y, pb.y), std::max(pa.z, pb.z)};
        if (!physicsStaticBoxesOverlap(lo, hi, faceMin, faceMax))
            continue;
        sum += collideEdgeFace(w, mesh, va, vb, face, PHYSICS_CONTACT_STATIC_FACE, face.tag, mode, worker);
        // A plain test can stop at its first crossing, while mode 1 goes on to collect them all.
        if (sum > 0 && mode != 1)
            return 1;
    }
    return sum > 0 ? 1 : 0;
}

int32_t segmentCollideFace(PhysicsWorld* w, Vec3 s, Vec3 e, const Face& face, int32_t kind, int32_t index,
                           int32_t mode, int32_t worker)
{
    const float u = face.dist(s);
    if (!(u > 0.0f))
        return 0; // the move must start strictly in front
    const float v = face.dist(e);
    Vec3 x{};
    bool found = false;
    if (u * v < 0.0f) {
        x = s + (u / (u - v)) * (e - s);
        found = face.insideExact(x);
    }
    // The move did not pass through the triangle, but its start may already lie close to it. The
    // start is projected onto the plane and accepted within 0.05 (0.0025 is the square) and
    // strictly inside the edges. A move from 0.03 to 0.01 in front does not cross, yet hits this
    // way.
    if (!found) {
        const Vec3 a = s - 100.0f * face.n, b = s + 100.0f * face.n;
        const float da = face.dist(a), db = face.dist(b);
        if (da * db >= 0.0f)
            return 0;
        const Vec3 foot = a + (da / (da - db)) * (b - a);
        if (vec3LengthSq(foot - s) >= 0.0025f)
            return 0;
        for (int k = 0; k < 3; ++k)
            if (!(face.edge(foot, k) > 0.0f))
                return 0;
        x = foot;
    }
    if (mode == 1)
        append(w, worker, 0.0f, face.n, x, kind, index);
    return 1;
}

// Treats the body as a sphere and lengthens its move by the radius at both ends, then looks for
// one crossing from front to back. With r = 0.5, moving straight down from 2 in front to 1 behind,
// the ends are at 2.5 and -1.5, so the crossing is at 0.625 of the way and the depth is 1.5.
int32_t sweepSphereFace(PhysicsWorld* w, int32_t bi, const Face& face, int32_t mode, int32_t worker)
{
    PhysicsBody* b = w->bodies[bi];
    const Vec3 move = b->sweptPosition - b->previousPosition;
    const float length = vec3Length(move);
    if (!(length > 0.0f))
        return 0;
    const Vec3 u = (1.0f / length) * move;
    const float r = b->radius;
    const Vec3 front = b->sweptPosition + r * u, back = b->previousPosition - r * u;
    const float dF = face.dist(front), dK = face.dist(back);
    if (dF * dK >= 0.0f || dK <= 0.0f)
        return 0;
    const Vec3 x = back + (dK / (dK - dF)) * (front - back);
    if (!face.insideExact(x))
        return 0;
    if (mode == 1) {
        // The centre is put back one radius in front of the crossing, either at once or noted for
        // later. The swept and previous positions stay as they were, so further faces are tested
        // against the same move, and the last one hit decides the placement.
        if (w->deferSweepPlacement) {
            w->sweepPlaced[bi] = 1;
            w->sweepPlacement[bi] = x + r * face.n;
        } else {
            b->position = x + r * face.n;
        }
        append(w, worker, -dF, face.n, x, PHYSICS_CONTACT_STATIC_FACE, face.tag);
    }
    return 1;
}

// Euler angle from a to b the short way (359 to 1 is +2).
float shortAngle(float a, float b, float t)
{
    // The remainder lies between -360 and 360, so one correction is enough. From 359 to 1 it is
    // -358, which becomes 2; halfway the result is 360, as the sum is not wrapped.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    if (delta < -180.0f)
        delta += 360.0f;
    return a + t * delta;
}

} // namespace

// Gives the new slot's number, or -1 for a null mesh or a full table. The world coordinates are
// brought up to date first because the steps below read them. The mesh is only pointed to, so it
// must outlive its slot.
int32_t physicsAddStaticMesh(PhysicsWorld* world, MeshObject* mesh, float response, float friction, int32_t depth)
{
    const int32_t s = world->staticMeshCount;
    if (mesh == nullptr || s >= PHYSICS_MAX_STATIC_MESHES)
        return -1;
    meshUpdateWorldCoords(mesh);
    PhysicsStaticMeshSlot& slot = world->staticMeshes[s];
    slot.collision = new CollisionObject();
    bspEnvInit(&slot.collision->environment);
    collisionObjectInitPhysics(slot.collision, mesh, response, friction, depth);
    // The tag carries the slot number in its upper bits and becomes otherIndex in body contacts.
    // Any tags the faces had before are overwritten.
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        mesh->faces[f].tag = s << PHYSICS_STATIC_TAG_SHIFT;
    slot.mesh = mesh;
    slot.response = response;
    slot.friction = friction;
    refreshSlot(slot);
    mesh->changed = 0;
    // The level only rises here. Bodies at or above it are not flagged as testing pairs in
    // physicsPosePairBox.
    for (int32_t v = 0; v < mesh->vertexCount; ++v)
        world->topLevel = std::max(world->topLevel, mesh->vertices[v].worldPosition.y + 10.0f);
    // Equal poses at the start keep the mesh from sliding in from some other place during its
    // first step.
    slot.position = slot.previousPosition = mesh->position;
    slot.rotation = slot.previousRotation = mesh->rotation;
    world->staticMeshCount = s + 1;
    return s;
}

void physicsFreeStaticMeshes(PhysicsWorld* world)
{
    for (int32_t s = 0; s < world->staticMeshCount; ++s) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[s];
        if (slot.collision != nullptr) {
            // The environment lives inside the collision object, so its parts are released before
            // the delete. The mesh itself is not freed.
            bspEnvReleasePolygonContexts(&slot.collision->environment);
            bspEnvFree(&slot.collision->environment);
            delete slot.collision;
            slot.collision = nullptr;
        }
        slot.mesh = nullptr;
        slot.built = 0;
    }
    world->staticMeshCount = 0;
}

// A sphere against the mesh's oriented box, first by distance and then along seven axes: the three
// box axes and four diagonals. A 0 means one of these checks separates them; a 1 only means that
// none did, so faces still need their own test. With half sizes of 1, r = 0.5 and a centre 1.6 out
// along x, the first axis gives 1 + 0.5 - 1.6 = -0.1 and so 0.
int32_t physicsSphereOverlapsStaticBounds(const PhysicsWorld* world, Vec3 o, float r, int32_t slot)
{
    const CollisionObject* obj = objectOf(world, slot);
    if (obj == nullptr)
        return 0;
    const float* m = obj->worldMatrix.m;
    const Vec3 d = o - Vec3{m[12], m[13], m[14]};
    if (vec3Length(d) >= r + obj->halfSizeLength)
        return 0;
    const Vec3 ex = obj->halfSize.x * Vec3{m[0], m[1], m[2]};
    const Vec3 ey = obj->halfSize.y * Vec3{m[4], m[5], m[6]};
    const Vec3 ez = obj->halfSize.z * Vec3{m[8], m[9], m[10]};
    const Vec3 axes[7] = {ex, ey, ez, ex + ey, ex + ez, ey + ez, ex + ey + ez};
    for (const Vec3& a : axes) {
        const Vec3 l = normalized(a);
        if (std::fabs(vec3Dot(l, ex)) + std::fabs(vec3Dot(l, ey)) + std::fabs(vec3Dot(l, ez)) + r -
                std::fabs(vec3Dot(l, d)) <
            0.0f)
            return 0;
    }
    return 1;
}

// Does not ask for a centre in front of the face as physicsCollideBodyStatic does: a centre behind
// it, but nearer than the radius, also gives a contact.
int32_t physicsCollideSphereFace(PhysicsWorld* world, const MeshObject* mesh, Vec3 centre, float radius,
                                 const MeshFace& face, int32_t mode, int32_t worker)
{
    return collideSphereFace(world, centre, radius, Face(mesh, face), mode, worker);
}

int32_t physicsCollideObbTreeFace(PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node,
                                  const MeshObject* mesh, const MeshFace& face, int32_t mode, int32_t worker)
{
    return collideObbTreeFace(world, bodyIndex, node, Face(mesh, face), mode, worker);
}

int32_t physicsSweepSphereFace(PhysicsWorld* world, int32_t bodyIndex, const MeshObject* mesh, const MeshFace& face,
                               int32_t mode, int32_t worker)
{
    return sweepSphereFace(world, bodyIndex, Face(mesh, face), mode, worker);
}

// Tries the body where it stands first, and sweeps its last move only if that found nothing and
// the body is fast.
int32_t physicsCollideBodyStatic(PhysicsWorld* world, int32_t bi, int32_t slot, int32_t mode, int32_t worker)
{
    CollisionObject* obj = objectOf(world, slot);
    if (obj == nullptr || bi < 0 || bi >= std::min(world->bodyCount, PHYSICS_MAX_STEP_BODIES) || worker < 0 ||
        worker >= PHYSICS_MAX_WORKERS)
        return 0;
    PhysicsBody* b = world->bodies[bi];
    const Vec3 o = b->position;
    const float r = b->radius;
    const MeshObject* mesh = obj->mesh;
    int32_t sum = 0;
    if (physicsSphereOverlapsStaticBounds(world, o, r, slot)) {
        const IntList* candidates = faceTreeQuerySphere(&obj->environment, o, r, obj->worldMatrix, worker);
        for (const IntListNode* n = candidates != nullptr ? candidates->first : nullptr; n != nullptr; n = n->next) {
            const Face face(mesh, mesh->faces[n->value]);
            // One-sided: only a centre strictly in front meets the face.
            if (!(face.dist(o) > 0.0f))
                continue;
            if (b->shapeKind == 2)
                sum += collideSphereFace(world, o, r, face, mode, worker);
            else if (b->shapeKind == 3)
                sum += collideObbTreeFace(world, bi, b->obbTree, face, mode, worker);
            else if (b->shapeKind == 6)
                sum += collideConvexFace(world, bi, o, r, mesh->faces[n->value], face, mode, worker);
        }
    }
    if (sum > 0)
        return 1;
    // Fast: its speed or its last move (made with the velocity before a contact turned it) is more
    // than its radius per step.
    const float moved = vec3Length(b->sweptPosition - b->previousPosition);
    // Either measure is enough. With r = 0.5, speed 40 and a time value of 0.01 the velocity gives
    // only 0.4, but a last move of 0.7 still makes the body fast.
    if (!(r < vec3Length(b->velocity) * world->timeValue) && !(r < moved))
        return 0;
    // A fast body: the faces near its whole move, not only near where it ended, since a body that
    // went through a thin face is already more than r behind it.
    const Vec3 mid = 0.5f * (b->previousPosition + b->sweptPosition);
    const float reach = r + 0.5f * vec3Length(b->sweptPosition - b->previousPosition);
    // The negated comparison also turns away NaN and infinite moves before they reach the tree
    // query.
    if (!(reach < 1e30f) || !physicsSphereOverlapsStaticBounds(world, mid, reach, slot))
        return 0;
    const IntList* swept = faceTreeQuerySphere(&obj->environment, mid, reach, obj->worldMatrix, worker);
    int32_t result = 0;
    // Runs whatever the shape kind, with the body's radius. It does not stop at the first hit, so
    // mode 1 adds a contact for each face crossed.
    for (const IntListNode* n = swept != nullptr ? swept->first : nullptr; n != nullptr; n = n->next)
        if (sweepSphereFace(world, bi, Face(mesh, mesh->faces[n->value]), mode, worker))
            result = 1;
    return result;
}

int32_t physicsSegmentCollideStaticMesh(PhysicsWorld* world, Vec3 s, Vec3 e, int32_t slotIndex, int32_t mode,
                                        int32_t worker)
{
    CollisionObject* obj = objectOf(world, slotIndex);
    if (obj == nullptr || worker < 0 || worker >= PHYSICS_MAX_WORKERS)
        return 0;
    // A sphere around the start that holds the whole segment, with a margin that keeps the
    // near-start case working even for a segment of length zero.
    const float radius = vec3Length(e - s) + 0.5f;
    if (!physicsSphereOverlapsStaticBounds(world, s, radius, slotIndex))
        return 0;
    const IntList* candidates = faceTreeQuerySphere(&obj->environment, s, radius, obj->worldMatrix, worker);
    if (candidates == nullptr)
        return 0;
    int32_t result = 0;
    for (const IntListNode* n = candidates->first; n != nullptr; n = n->next)
        if (segmentCollideFace(world, s, e, Face(obj->mesh, obj->mesh->faces[n->value]), PHYSICS_CONTACT_STATIC_FACE,
                               slotIndex, mode, worker))
            result = 1;
    return result;
}

int32_t physicsSegmentCollideFace(PhysicsWorld* world, Vec3 s, Vec3 e, const MeshObject* mesh, const MeshFace& face,
                                  int32_t kind, int32_t index, int32_t mode, int32_t worker)
{
    return segmentCollideFace(world, s, e, Face(mesh, face), kind, index, mode, worker);
}

int32_t physicsObbStraddlesFacePlane(const PhysicsWorld* world, int32_t bodyIndex, const ObbTreeNode* node,
                                     const MeshObject* mesh, const MeshFace& face)
{
    return obbStraddlesFacePlane(world->bodies[bodyIndex], node, Face(mesh, face));
}

int32_t physicsCollideEdgeFace(PhysicsWorld* world, const MeshObject* edgeMesh, int32_t vertexA, int32_t vertexB,
                               const MeshObject* faceMesh, const MeshFace& face, int32_t kind, int32_t index,
                               int32_t mode, int32_t worker)
{
    return collideEdgeFace(world, edgeMesh, vertexA, vertexB, Face(faceMesh, face), kind, index, mode, worker);
}

// Twenty above the highest static bounds, so a top of 35 gives 55. With no meshes, or all of them
// below -10000, the top counts as 0 and the result is 20.
float physicsStaticTopLevel(const PhysicsWorld* world)
{
    float top = -10000000.0f;
    for (int32_t i = 0; i < world->staticMeshCount; ++i)
        top = std::max(top, world->staticMeshes[i].boundsMax.y);
    return (top < -10000.0f ? 0.0f : top) + 20.0f;
}

void physicsStaticStepStart(PhysicsWorld* world)
{
    for (int32_t i = 0; i < world->staticMeshCount; ++i) {
        PhysicsStaticParticleHits& h = world->staticParticleHits[i];
        // The box starts inside out, so the first point merged into it by minimum and maximum sets
        // both corners.
        h.boundsMin = {100000, 100000, 100000};
        h.boundsMax = {-100000, -100000, -100000};
        h.hitCount = 0;
        h.subSteps = world->subSteps;
        h.hit = 0;
    }
    for (int32_t i = 0; i < world->staticMeshCount; ++i) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[i];
        if (slot.collision == nullptr)
            continue;
        // A mesh with a fixed pose is refreshed only while there are particles or its object is
        // not built yet; the others are refreshed in every step.
        if (slot.poseFixed == 0 || world->particleCount > 0 || slot.built == 0)
            refreshSlot(slot);
        slot.position = slot.mesh->position;
        slot.rotation = slot.mesh->rotation;
    }
}

// Takes the sub-step n, counted from 0, and places the meshes where they are at its end: with four
// sub-steps t is 0.25, 0.5, 0.75 and 1. The last one copies the target instead of blending, so no
// rounding remains.
void physicsMoveStaticMeshes(PhysicsWorld* world, int32_t n)
{
    const float t = static_cast<float>(n + 1) / static_cast<float>(world->subSteps);
    for (int32_t i = 0; i < world->staticMeshCount; ++i) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[i];
        if (slot.poseFixed != 0 || slot.collision == nullptr)
            continue;
        MeshObject* mesh = slot.mesh;
        if (n + 1 >= world->subSteps) {
            mesh->position = slot.position; // the pose the script gave, exactly
            mesh->rotation = slot.rotation;
        } else {
            mesh->position = (1.0f - t) * slot.previousPosition + t * slot.position;
            mesh->rotation = {shortAngle(slot.previousRotation.x, slot.rotation.x, t),
                              shortAngle(slot.previousRotation.y, slot.rotation.y, t),
                              shortAngle(slot.previousRotation.z, slot.rotation.z, t)};
        }
        // Must follow the pose change, or the collision object and bounds would stay one sub-step
        // behind the mesh.
        refreshSlot(slot);
    }
}

void physicsStaticStepEnd(PhysicsWorld* world)
{
    for (int32_t i = 0; i < world->staticMeshCount; ++i) {
        PhysicsStaticMeshSlot& slot = world->staticMeshes[i];
        slot.previousPosition = slot.position;
        slot.previousRotation = slot.rotation;
        if (slot.mesh != nullptr)
            slot.mesh->changed = 0;
    }
}
