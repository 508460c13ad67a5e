#include "physics/physics_passes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "foundation/maths/quat.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_record.h"
#include "mesh/physics_body.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/physics_contact.h"
#include "physics/collision/physics_pair_cache.h"
#include "physics/collision/physics_planes.h"
#include "physics/collision/physics_static.h"
#include "physics/physics_math.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

namespace {

constexpr float APPROACH_WINDOW = 1e-5f;
constexpr int32_t MAX_HULL_POINTS = 8;

bool sameDeformable(const PhysicsBody* a, const PhysicsBody* b)
{
    return a->linked && b->linked && a->addedIndex == b->addedIndex;
}

void report(PhysicsWorld* world, int32_t thread, uint8_t kind, const Vec3& point, int32_t body, int32_t other,
            float vn)
{
    if (!world->contactReporting)
        return;
    const uint8_t flags = static_cast<uint8_t>(1 | (std::fabs(vn) < 0.1f ? 4 : 0));
    listAppend(world->threadContactReports[thread], PhysicsContactReport{kind, flags, point, body, other, vn});
}

// The other party of an impulse that answers it: its lever, inverse tensor and inverse mass.
struct ImpulsePartner {
    Vec3 lever;
    const Mat4* invInertiaWorld;
    float invMass;
};

// An impulse over one sub-step, spread over `count` contacts of its group, as force and torque. The
// size takes the levers `rk` (and the partner's) of the centre of the contacts with the same party:
// the contacts of one face share the push, so their turning parts cancel; r turns the force.
void applyImpulse(PhysicsWorld* world, PhysicsBody* b, const Vec3& n, const Vec3& r, const Vec3& rk,
                  const Vec3& vRel, float vn, float mu, float e, const ImpulsePartner* other, int32_t count)
{
    Vec3 t = vRel - vn * n;
    if (vec3LengthSq(t) > 1.0f)
        vec3Normalize(t);
    t = mu * t;
    Vec3 d = n - t;
    vec3Normalize(d);
    const Vec3 u = transformPoint(cross(rk, n), b->invInertiaWorld);
    const float kb = vec3Dot(cross(u, rk), n) + b->invMass * vec3Dot(d, n);
    float ko = 0.0f;
    if (other != nullptr) {
        const Vec3 uo = transformPoint(cross(other->lever, n), *other->invInertiaWorld);
        ko = vec3Dot(d, cross(uo, other->lever) + other->invMass * n);
    }
    const float denominator = kb + ko;
    // A body without mass or inertia along this direction takes no impulse.
    if (!(denominator > 0.0f) || !std::isfinite(denominator))
        return;
    const float j = -(1.0f + e) * vn / denominator;
    const Vec3 f = (j / (static_cast<float>(count) * world->subStepTime)) * d;
    b->force += f;
    b->torque += cross(r, f);
}

void stopForces(PhysicsBody* b)
{
    b->force = Vec3{};
    b->torque = Vec3{};
}

// Handles one contact; `centre` is the mean point of the contacts with the same party. Returns the
// approach speed along the normal (0 when parting or skipped).
float handleContact(PhysicsWorld* world, int32_t bi, PhysicsBody* b, const PhysicsContact& c, const Vec3& vb,
                    const Vec3& centre, int32_t nB, int32_t nS, int32_t thread)
{
    const Vec3& n = c.normal;
    const float s = vec3Dot(b->stepDisplacement, n);
    if (s < 0.0f)
        b->stepDisplacement += -(s * n);
    const Vec3 r = c.point - b->position;
    const Vec3 rk = centre - b->position;
    const Vec3 w = b->angularVelocity;
    const Vec3 vOwn = vb + cross(w, r);

    if (c.otherKind == PHYSICS_CONTACT_BODY) {
        const int32_t oi = c.otherIndex;
        PhysicsBody* o = world->bodies[oi];
        const Vec3& oPosition = world->bodyStepPositions[oi];
        if (b->position.y < oPosition.y)
            b->supportBody = o;
        if (o->moving) {
            const Vec3 ro = c.point - oPosition;
            const Vec3 vRel = vOwn - (world->bodyStepVelocities[oi] + cross(world->bodyStepSpins[oi], ro));
            const float vn = vec3Dot(vRel, n);
            if (vn < -APPROACH_WINDOW) {
                report(world, thread, 1, c.point, bi, oi, vn);
                const ImpulsePartner partner{ro, &o->invInertiaWorld, o->invMass};
                applyImpulse(world, b, n, r, rk, vRel, vn, o->friction, o->response, &partner, nB);
            }
            return std::max(-vn, 0.0f);
        }
        const float vn = vec3Dot(vOwn, n);
        if (vn > -APPROACH_WINDOW && vn < 0.0f)
            stopForces(b);
        if (vn < -APPROACH_WINDOW) {
            report(world, thread, 1, c.point, bi, oi, vn);
            applyImpulse(world, b, n, r, rk, vOwn, vn, o->friction, o->response, nullptr, nB);
        }
        return std::max(-vn, 0.0f);
    }
    const bool plane = c.otherKind == PHYSICS_CONTACT_PLANE;
    if (!plane && c.otherKind != PHYSICS_CONTACT_STATIC_FACE)
        return 0.0f;
    const int32_t k = plane ? c.otherIndex : c.otherIndex >> PHYSICS_STATIC_TAG_SHIFT;
    if (!plane && (k < 0 || k >= world->staticMeshCount))
        return 0.0f;
    const float e = plane ? world->planeResponse[k] : world->staticMeshes[k].response;
    const float mu = plane ? world->planeFriction[k] : world->staticMeshes[k].friction;
    const uint8_t kind = plane ? 2 : 3;
    if (e < 0.0f)
        return 0.0f;
    const float vn = vec3Dot(vOwn, n);
    if (vn > -APPROACH_WINDOW && vn < 0.0f) {
        stopForces(b);
        report(world, thread, kind, c.point, bi, k, vn);
    }
    if (vn < -APPROACH_WINDOW) {
        report(world, thread, kind, c.point, bi, k, vn);
        applyImpulse(world, b, n, r, rk, vOwn, vn, mu, e, nullptr, nS);
    }
    return std::max(-vn, 0.0f);
}

void thermalForces(PhysicsWorld* world, int32_t bi, PhysicsBody* b, int32_t count)
{
    const float dt = world->subStepTime;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t ei = world->bodyOrder[k].index;
        const PhysicsBody* e = world->bodies[ei];
        if (ei == bi || !e->thermal)
            continue;
        const Vec3 d = world->bodyStepPositions[ei] - b->position;
        const float distance = vec3Length(d);
        if (distance < b->radius * world->fluidDist && distance > b->radius + e->radius)
            b->force += (b->viscosity / (distance * dt) * 0.035f / distance) * d;
    }
    b->force += -(world->fluidVisco / dt) * b->velocity;
    b->force.y += 0.1f * (world->fluidTemp - b->temperature) / dt;
}

// Floating area and the lever of the buoyancy torque from the root box's most upright axis.
void waterArea(const PhysicsBody* b, float& area, Vec3& lever)
{
    area = b->radius * b->radius;
    lever = Vec3{};
    const ObbTreeNode* root = b->obbTree;
    if (root == nullptr)
        return; // a sphere floats as the box without a largest axis does
    Vec3 a[3];
    float y[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = transformDirection(root->axis[k], b->rotationMatrix);
        y[k] = std::fabs(a[k].y);
    }
    const Vec3& h = root->halfExtent;
    const float halves[3] = {h.x, h.y, h.z};
    for (int k = 0; k < 3; ++k) {
        const int p = (k + 1) % 3, q = (k + 2) % 3;
        if (y[k] > y[p] && y[k] > y[q]) {
            area = halves[std::min(p, q)] * halves[std::max(p, q)];
            lever = a[p] + a[q];
            vec3Normalize(lever);
            return;
        }
    }
}

// Buoyancy of depth `depth` (at most the radius): the force, its torque about the floating lever and
// the damping of a water surface of the given level (0..1).
void applyWater(PhysicsBody* b, float depth, const Vec3& force, const Vec3& lever, float level)
{
    b->force += force;
    const float speed = vec3Length(b->velocity);
    const float q = speed >= 2.0f ? depth * 0.1f / b->radius : speed * 0.05f * depth / b->radius;
    b->torque += cross(q * lever, force);
    const float damping = 0.999f - 0.0075f * level;
    b->angularVelocity = damping * b->angularVelocity;
    b->velocity = damping * b->velocity;
}

bool waterPlane(PhysicsWorld* world, PhysicsBody* b, int32_t k)
{
    const float s = planeDistance(world->planes[k], b->position);
    if (!(s > 0.0f))
        return false;
    float area;
    Vec3 lever;
    waterArea(b, area, lever);
    const float depth = std::min(s, b->radius);
    const float f = area * depth * -4.0f / world->subStepTime;
    applyWater(b, depth, Vec3{0, f, 0}, lever, std::min(-0.1f * world->planeResponse[k], 1.0f));
    return true;
}

// The water surface of a static mesh over or under the body: the first face (in face order, its box
// around the body's x and z) that the vertical line through the body meets. The hit stays with the
// calling worker, so workers testing one mesh at once never see each other's.
bool waterMesh(PhysicsWorld* world, PhysicsBody* b, int32_t k)
{
    const PhysicsStaticMeshSlot& slot = world->staticMeshes[k];
    const MeshObject* mesh = slot.mesh;
    if (mesh == nullptr)
        return false;
    const Vec3 p = b->position;
    const Vec3 start = p - Vec3{0, 100.0f, 0}, end = p + Vec3{0, 100.0f, 0};
    FaceSegmentHit hit{start, 0.0f, Vec3{}}; // no hit: the point stays at the start
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        const Vec3 centre = faceCollisionCentre(face), half = faceHalfExtent(face);
        if (!(std::fabs(centre.x - p.x) < half.x) || !(std::fabs(centre.z - p.z) < half.z))
            continue;
        if (faceSegmentHitTolerantInto(mesh, start, end, f, hit))
            break;
    }
    const float h = p.y - hit.point.y;
    if ((hit.point.x == start.x && hit.point.y == start.y && hit.point.z == start.z) || !(h > 0.0f))
        return false;
    float area;
    Vec3 lever;
    waterArea(b, area, lever);
    const float depth = std::min(b->radius, h * std::fabs(hit.normal.y));
    applyWater(b, depth, (area * depth / world->subStepTime) * hit.normal, lever,
               std::min(-0.1f * slot.response, 1.0f));
    return true;
}

// Whether point p lies in the convex hull of pts (within tol, n at most 8), all in the plane across
// gravity.
bool insideHull(std::array<float, 2>* pts, int32_t n, std::array<float, 2> p, float tol)
{
    std::sort(pts, pts + n);
    n = static_cast<int32_t>(std::unique(pts, pts + n) - pts);
    auto crossZ = [](const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    // Monotone chain: the hull counter-clockwise, without repeating its first corner.
    std::array<float, 2> hull[2 * MAX_HULL_POINTS];
    int32_t h = 0;
    for (int32_t i = 0; i < n; ++i) {
        while (h >= 2 && crossZ(hull[h - 2], hull[h - 1], pts[i]) <= 0.0f)
            --h;
        hull[h++] = pts[i];
    }
    for (int32_t i = n - 2, lower = h + 1; i >= 0; --i) {
        while (h >= lower && crossZ(hull[h - 2], hull[h - 1], pts[i]) <= 0.0f)
            --h;
        hull[h++] = pts[i];
    }
    if (n > 1)
        --h;
    auto distanceToSegment = [&](const std::array<float, 2>& a, const std::array<float, 2>& b) {
        const float ex = b[0] - a[0], ez = b[1] - a[1], px = p[0] - a[0], pz = p[1] - a[1];
        const float ll = ex * ex + ez * ez;
        const float t = ll > 0.0f ? std::clamp((px * ex + pz * ez) / ll, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - t * ex, pz - t * ez);
    };
    bool inside = h >= 3;
    for (int32_t i = 0; i < h; ++i) {
        const std::array<float, 2>& a = hull[i];
        const std::array<float, 2>& b = hull[(i + 1) % h];
        if (distanceToSegment(a, b) <= tol)
            return true;
        inside = inside && crossZ(a, b, p) >= 0.0f;
    }
    return inside;
}

// A body that only touches its supports slower than gravity brings them together in one sub-step,
// moves and turns no faster than that, and has its centre over its contact points, at least one of
// which holds it up against gravity (a box leaning on a neighbour counts; one on an edge, its centre
// beside it, does not): the impulses of its contacts could only answer gravity's pull again and
// again, so it is held still, and its count to rest runs.
bool settlesOnSupport(const PhysicsWorld* world, const PhysicsBody* b, const PhysicsContactList& list, float approach)
{
    const float g = world->gravity;
    if (g == 0.0f || b->linked || b->thermal || vec3LengthSq(b->push) > 1e-5f)
        return false;
    const float window = std::fabs(g) * world->subStepTime + std::sqrt(restSpeedSq.load(std::memory_order_relaxed));
    if (!(approach < window) || !(vec3Length(b->velocity) < window) ||
        !(vec3Length(b->angularVelocity) * b->radius < window))
        return false;
    const float up = g > 0.0f ? -1.0f : 1.0f;
    // The contact points furthest along eight directions across gravity: their hull lies within the
    // hull of all the points, so a centre found over it is over the contacts.
    constexpr float DIRECTIONS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    std::array<float, 2> points[8];
    float reach[8];
    bool below = false, any = false;
    for (const ListNode<PhysicsContact>* node = list.first; node != nullptr; node = node->next) {
        below = below || up * node->value.normal.y > 0.5f;
        const std::array<float, 2> q{node->value.point.x, node->value.point.z};
        for (int d = 0; d < 8; ++d) {
            const float r = DIRECTIONS[d][0] * q[0] + DIRECTIONS[d][1] * q[1];
            if (!any || r > reach[d]) {
                reach[d] = r;
                points[d] = q;
            }
        }
        any = true;
    }
    return below && insideHull(points, 8, {b->position.x, b->position.z}, 0.02f * b->radius);
}

void holdStill(PhysicsBody* b)
{
    stopForces(b);
    b->velocity = Vec3{};
    b->angularVelocity = Vec3{};
}

// Calls visit(i) for every other body that may pair with b, in bodyOrder order: from b's candidate
// list when the broad phase built one, else from every body. The callers test isCandidate, so both
// walks give the same calls.
// visit(i, e) takes the candidate entry e naming i (-1 without lists).
template <class Visit>
void forEachCandidate(const PhysicsWorld* world, int32_t bi, int32_t count, Visit visit)
{
    if (world->candidateListsReady) {
        for (int32_t e = world->candidateStart[bi]; e < world->candidateStart[bi + 1]; ++e)
            visit(world->candidateBodies[e], e);
        return;
    }
    for (int32_t k = 0; k < count; ++k)
        if (world->bodyOrder[k].index != bi)
            visit(world->bodyOrder[k].index, -1);
}

// Whether i may pair with bi. A candidate list holds exactly the pairs the broad phase marked, so
// its entries need no look-up in the (column-wise, cache-missing) matrix.
bool isCandidate(const PhysicsWorld* world, int32_t bi, int32_t i)
{
    return world->candidateListsReady || world->pairCandidates[i][bi];
}

} // namespace

void physicsWakeBodyPass(PhysicsWorld* world, int32_t bi, int32_t thread)
{
    PhysicsBody* b = world->bodies[bi];
    if (b->resting) {
        // A static mesh whose geometry changed may have moved under the body.
        for (int32_t s = 0; s < world->staticMeshCount; ++s)
            if (world->staticMeshes[s].mesh != nullptr && world->staticMeshes[s].mesh->changed &&
                physicsCollideBodyStatic(world, bi, s, 0, thread) == 1)
                std::atomic_ref<uint8_t>(b->touchedStatic).store(1, std::memory_order_relaxed);
        return;
    }
    if (vec3LengthSq(b->velocity) <= restSpeedSq.load(std::memory_order_relaxed) &&
        vec3LengthSq(b->angularVelocity) <= restSpinSq.load(std::memory_order_relaxed) &&
        vec3LengthSq(b->push) <= 1e-5f)
        return;
    const int32_t count = std::min(world->bodyCount, PHYSICS_MAX_STEP_BODIES);
    forEachCandidate(world, bi, count, [&](int32_t i, int32_t) {
        PhysicsBody* other = world->bodies[i];
        if (!isCandidate(world, bi, i) || other->resting != 1 || sameDeformable(b, other))
            return;
        if (physicsCollideBodyPair(world, bi, i, 0, thread) != 0)
            std::atomic_ref<uint8_t>(other->touchedStatic).store(1, std::memory_order_relaxed);
    });
}

void physicsCollideBodyPass(PhysicsWorld* world, int32_t bi, int32_t thread)
{
    PhysicsBody* b = world->bodies[bi];
    PhysicsContactList& list = world->threadContacts[thread];
    const int32_t count = std::min(world->bodyCount, PHYSICS_MAX_STEP_BODIES);
    b->contactFlags = 0;
    physicsClearContacts(list);

    bool bodyContact = false;
    if (!b->resting && b->bodyCollisionOff == 0) {
        forEachCandidate(world, bi, count, [&](int32_t i, int32_t e) {
            const int32_t kept = e >= 0 ? physicsKeptPairFound(world, bi, e, i) : -1;
            // A kept pair without contacts needs nothing more: the other body's pass finds it so too.
            if (kept == 0)
                return;
            // pairHandled is set both ways: the body's own row is the one in cache.
            if (!isCandidate(world, bi, i) || world->pairHandled[bi][i].load(std::memory_order_relaxed))
                return;
            const PhysicsBody* other = world->bodies[i];
            if (other->linked && other->addedIndex == b->addedIndex)
                return;
            if (kept == 1)
                physicsAppendKeptPairContacts(world, bi, e, i, thread);
            const int32_t hit = kept == 1 ? 1 : physicsCollideBodyPair(world, bi, i, 1, thread);
            if (hit == 1) {
                bodyContact = true;
            } else {
                world->pairHandled[bi][i].store(1, std::memory_order_relaxed);
                world->pairHandled[i][bi].store(1, std::memory_order_relaxed);
            }
        });
    }
    const int32_t nB = list.count;
    if (bodyContact)
        b->contactFlags += 2;

    bool planeContact = false;
    if (!b->resting) {
        for (int32_t p = 0; p < world->planeCount; ++p)
            if (world->planeResponse[p] >= 0.0f && physicsCollideBodyPlanes(world, bi, p, 1, thread) == 1)
                planeContact = true;
        for (int32_t s = 0; s < world->staticMeshCount; ++s)
            if (world->staticMeshes[s].response > 0.0f && physicsCollideBodyStatic(world, bi, s, 1, thread) == 1)
                planeContact = true;
    }
    if (planeContact)
        b->contactFlags += 1;
    const int32_t nS = list.count - nB;

    if (bodyContact || planeContact) {
        b->supportBody = nullptr;
        const Vec3 vb = b->velocity;
        float approach = 0.0f;
        // The contacts with one party come one after another: each run shares its mean point.
        for (ListNode<PhysicsContact>* run = list.first; run != nullptr;) {
            ListNode<PhysicsContact>* end = run;
            Vec3 sum{};
            int32_t k = 0;
            for (; end != nullptr && end->value.otherKind == run->value.otherKind &&
                   end->value.otherIndex == run->value.otherIndex;
                 end = end->next, ++k)
                sum += end->value.point;
            // Between bodies both sides answer at once from one snapshot: a full-size push from each
            // would overshoot along a stack, so those keep the single contact's lever.
            const bool fixedParty = run->value.otherKind != PHYSICS_CONTACT_BODY;
            for (; run != end; run = run->next)
                approach = std::max(approach, handleContact(world, bi, b, run->value, vb,
                                                           fixedParty ? (1.0f / static_cast<float>(k)) * sum
                                                                      : run->value.point,
                                                           nB, nS, thread));
        }
        if (settlesOnSupport(world, b, list, approach))
            holdStill(b);
    }

    if (b->thermal && !b->resting)
        thermalForces(world, bi, b, count);
    if (b->resting)
        return;
    bool floating = false;
    for (int32_t p = 0; p < world->planeCount; ++p)
        if (world->planeResponse[p] < 0.0f)
            floating = waterPlane(world, b, p) || floating;
    for (int32_t k = 0; k < world->staticMeshCount; ++k)
        if (world->staticMeshes[k].response < 0.0f)
            floating = waterMesh(world, b, k) || floating;
    // A body in free fall passes through the rest thresholds at the top of each hop: it keeps one
    // sub-step of its count, so only a body that touches something or floats comes to rest.
    if (!bodyContact && !planeContact && !floating && world->gravity != 0.0f && !b->linked)
        b->staticCountdown = std::max(b->staticCountdown, 1);
}

void physicsSettleBodyPass(PhysicsWorld* world, int32_t bi, int32_t thread)
{
    PhysicsBody* b = world->bodies[bi];
    if ((b->contactFlags & 2) && !b->resting && b->supportBody != nullptr) {
        const float travelled = vec3Length(b->sweptPosition - b->previousPosition);
        float g = travelled >= 0.001f ? vec3Length(b->stepDisplacement) / travelled : 0.3f;
        g = std::min(g, 1.0f);
        float m;
        if (g < 1e-5f) {
            b->velocity = Vec3{};
            b->angularVelocity = Vec3{};
            m = 0.2f;
        } else {
            m = 0.42857146f * g + 0.5714286f;
            // The supports refused part of the step: the body keeps no speed along what they refused,
            // or it would gather speed it never moves with and be flung off when they part.
            const Vec3 refused = (b->sweptPosition - b->previousPosition) - b->stepDisplacement;
            const float length = vec3Length(refused);
            if (travelled >= 0.001f && length > 0.0f) {
                const Vec3 u = (1.0f / length) * refused;
                const float along = vec3Dot(b->velocity, u);
                if (along > 0.0f)
                    b->velocity += -(along * u);
            }
        }
        b->position = b->previousPosition + m * b->stepDisplacement;
        quatSlerp(b->orientation, b->previousOrientation, b->lastOrientation, m);
    }
    if (!world->pairCandidates[bi][bi] || !(b->contactFlags & 1))
        return;
    PhysicsContactList& list = world->threadContacts[thread];
    // Pushed out of planes, then static meshes, by a share of the penetration.
    auto pushOut = [&]() {
        float sum = 0.0f;
        Vec3 direction{};
        for (ListNode<PhysicsContact>* node = list.first; node != nullptr; node = node->next) {
            sum += std::fabs(node->value.depth);
            direction += node->value.depth * node->value.normal;
        }
        const float length = vec3Length(direction);
        if (sum > 1e-5f && length > 0.0f)
            b->position += (0.05f * sum / length) * direction;
    };
    for (int32_t p = 0; p < world->planeCount; ++p) {
        if (!(world->planeResponse[p] > 0.0f))
            continue;
        physicsClearContacts(list);
        if (physicsCollideBodyPlanes(world, bi, p, 1, thread) == 1)
            pushOut();
    }
    for (int32_t s = 0; s < world->staticMeshCount; ++s) {
        if (!(world->staticMeshes[s].response > 0.0f))
            continue;
        physicsClearContacts(list);
        if (physicsCollideBodyStatic(world, bi, s, 1, thread) == 1)
            pushOut();
    }
    physicsClearContacts(list);
}
