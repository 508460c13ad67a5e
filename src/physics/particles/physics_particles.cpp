/*
 * Simulates a world's particles: fluid forces between neighbours, motion, and collisions of each
 * particle's path with planes, static meshes and bodies. physicsParticleStepStart sorts active
 * particles into a grid and may start helper threads; physicsParticlePushes and
 * physicsParticlePhase then do the work, and physicsParticleStepEnd stops the threads and empties
 * the grid. Inside the phase, collision tests append contacts to a worker's list, which the
 * response reads and which is emptied before the next particle. The segment tests can also be
 * called on their own, with mode 1 to record a contact.
 */
#include "physics/particles/physics_particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "mesh/physics_body.h"
#include "mesh/tolerances.h"
#include "physics/collision/obb_tree.h"
#include "physics/collision/physics_contact.h"
#include "physics/collision/physics_lattice_marks.h"
#include "physics/collision/physics_static.h"
#include "physics/physics_math.h"
#include "physics/physics_pool.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"

// Read when a step starts, so a change takes effect at the next physicsParticleStepStart. With 0
// the SPH passes run on the calling thread.
std::atomic<int32_t> physicsParticleThreads{1};

// The four quarter threads and the particle-pass thread of one step. `signal` is bumped (and
// notified) at every change of the quarter words, so idle quarter threads sleep in atomic::wait.
struct PhysicsParticleThreadSet {
    // Each started thread must be joined before the set is deleted, since destroying a joinable
    // std::thread ends the program. The started flags say which ones to join.
    std::thread quarters[4];
    bool quarterStarted[4];
    std::thread passThread;
    bool passStarted;
    std::atomic<int32_t> signal;
};

namespace {

bool physicsParticlesFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int32_t cellCount(const PhysicsWorld* w) { return w->gridX * w->gridY * w->gridZ; }

// Calls visit(j, d) for every neighbour j of particle i within sphRadius (d its distance), over the
// cells within cellReach, z outermost, then y, then x.
template <class Visit>
void forEachNeighbour(const PhysicsWorld* w, int32_t i, Visit visit)
{
    // Cell membership dates from physicsParticleStepStart, while the distances use current
    // positions, so the grid is not refreshed as particles move during the phase.
    const PhysicsParticle& p = w->particles[i];
    if (p.cellIndex < 0 || p.cellIndex >= cellCount(w))
        return; // outside the grid: no SPH
    const int32_t size[3] = {w->gridX, w->gridY, w->gridZ};
    int32_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // Clamping to the grid keeps the cell index valid at the borders; hi is exclusive.
        lo[k] = std::max(p.cell[k] - w->cellReach[k], 0);
        hi[k] = std::min(p.cell[k] + w->cellReach[k] + 1, size[k]);
    }
    for (int32_t z = lo[2]; z < hi[2]; ++z)
        for (int32_t y = lo[1]; y < hi[1]; ++y)
            for (int32_t x = lo[0]; x < hi[0]; ++x) {
                const LinkedList<int32_t>& cell = w->particleGrid[(z * w->gridY + y) * w->gridX + x];
                for (const ListNode<int32_t>* n = cell.first; n != nullptr; n = n->next) {
                    const int32_t j = n->value;
                    // The particle itself never counts, so one without neighbours gets density 0
                    // and no fluid force.
                    if (j == i)
                        continue;
                    const float d2 = vec3LengthSq(p.position - w->particles[j].position);
                    if (d2 < w->sphRadiusSq)
                        visit(j, std::sqrt(d2));
                }
            }
}

// Below this many particles the SPH passes cost less than the hand-overs to their threads.
constexpr int32_t PARTICLE_THREADS_MIN = 256;

bool threadsWanted(const PhysicsWorld* w)
{
    return w->particleCount >= PARTICLE_THREADS_MIN && physicsParticleThreads.load(std::memory_order_relaxed) != 0 &&
           physicsMultithreaded.load(std::memory_order_relaxed) != 0 && !w->jobsInline;
}

// Loop of one quarter thread: it runs the posted job over its own index range, reports by setting
// the job word to 0, and sleeps when there is nothing to do. A negative phase ends it.
void quarterThread(void* arg)
{
    PhysicsQuarterJob* q = static_cast<PhysicsQuarterJob*>(arg);
    PhysicsWorld* w = q->world;
    PhysicsParticleThreadSet* set = w->particleThreads;
    for (;;) {
        // The signal has to be read before the phase and job words. If a job is posted after those
        // reads, the signal no longer equals `seen` and the wait returns at once; read the other
        // way round, the wake-up could be missed.
        const int32_t seen = set->signal.load(std::memory_order_acquire);
        const int32_t phase = w->quarterPhase.load(std::memory_order_acquire);
        if (phase < 0)
            return;
        const int32_t job = q->job.load(std::memory_order_acquire);
        if (phase == 1 && (job == 1 || job == 2)) {
            for (int32_t i = q->first; i < q->end; ++i)
                job == 1 ? physicsSphDensityPass(w, i) : physicsSphPressurePass(w, i);
            // The release store pairs with the acquire load in runQuarterJob, so the caller sees
            // the densities or gradients written above once it reads 0.
            q->job.store(0, std::memory_order_release);
            q->job.notify_all();
            continue;
        }
        set->signal.wait(seen, std::memory_order_acquire);
    }
}

// Can run beside the quarter jobs because it reads positions and velocities and writes only
// viscosityForce, while those jobs write density and pressureGradient.
void particlePassThread(void* arg)
{
    PhysicsWorld* w = static_cast<PhysicsWorld*>(arg);
    if (w->particlePassPhase.load(std::memory_order_acquire) != 1)
        return;
    for (int32_t i = 0; i < w->particleCount; ++i)
        if (w->particles[i].active)
            physicsSphViscosityPass(w, i);
    w->particlePassPhase.store(0, std::memory_order_release);
}

void signal(PhysicsParticleThreadSet* set)
{
    // Must follow the store of the job or phase words: a thread that sees the new count then also
    // sees those words.
    set->signal.fetch_add(1, std::memory_order_release);
    set->signal.notify_all();
}

// Posts a job to the quarters and waits until all four report it done; a quarter whose thread did
// not start runs here.
void runQuarterJob(PhysicsWorld* w, int32_t job)
{
    // Returning only when every quarter is done is what lets the pressure job follow the density
    // job, since a particle's pressure reads the densities of neighbours in other quarters.
    PhysicsParticleThreadSet* set = w->particleThreads;
    for (int32_t q = 0; q < 4; ++q)
        w->quarterJobs[q].job.store(job, std::memory_order_release);
    if (set != nullptr)
        signal(set);
    for (int32_t q = 0; q < 4; ++q) {
        if (set != nullptr && set->quarterStarted[q])
            continue;
        PhysicsQuarterJob& jobRecord = w->quarterJobs[q];
        for (int32_t i = jobRecord.first; i < jobRecord.end; ++i)
            job == 1 ? physicsSphDensityPass(w, i) : physicsSphPressurePass(w, i);
        jobRecord.job.store(0, std::memory_order_release);
    }
    // The bounded wait is repeated until it succeeds, so running out of time never lets the caller
    // go on with unfinished quarters.
    while (!physicsAwaitBounded(
        [&] {
            int32_t sum = 0;
            for (const PhysicsQuarterJob& q : w->quarterJobs)
                sum += q.job.load(std::memory_order_acquire);
            return sum <= 0;
        },
        5.0, "a particle quarter job"))
        ;
}

void physicsParticlesAppendContact(PhysicsWorld* w, int32_t worker, Vec3 normal, Vec3 point, int32_t kind, int32_t index)
{
    PhysicsContact& c = physicsAppendContact(w->threadContacts[worker]);
    c.depth = 0.0f;
    c.normal = normal;
    c.point = point;
    c.otherKind = kind;
    c.otherIndex = index;
}

// Smallest t of |s + t d - centre| = radius; false without a real root.
bool segmentSphereRoot(Vec3 s, Vec3 e, Vec3 centre, float radius, float& t)
{
    // Solves a t^2 + b t + c = 0 along the segment. From (0,0,0) to (10,0,0) with a sphere of
    // radius 1 at (5,0,0): a 100, b -100, c 24, root of the discriminant 20, t = 80 / 200 = 0.4. A
    // segment of zero length has a = 0 and is refused before the division.
    const Vec3 d = e - s;
    const Vec3 m = s - centre;
    const float a = vec3Dot(d, d);
    const float b = 2.0f * vec3Dot(d, m);
    const float c = vec3Dot(m, m) - radius * radius;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f || !(a > 0.0f))
        return false;
    const float r = std::sqrt(disc);
    t = std::min((-b - r) / (2.0f * a), (-b + r) / (2.0f * a));
    return true;
}

int32_t segmentCollideSphere(PhysicsWorld* w, Vec3 s, Vec3 e, int32_t bi, int32_t mode, int32_t worker)
{
    const PhysicsBody* b = w->bodies[bi];
    float t;
    // Only the entry point counts. A segment that starts inside has its smaller root below 0 and
    // reports no contact.
    if (!segmentSphereRoot(s, e, b->position, b->radius, t) || t < 0.0f || t > 1.0f)
        return 0;
    const Vec3 x = s + t * (e - s);
    if (mode == 1)
        physicsParticlesAppendContact(w, worker, normalized(x - b->position), x, PHYSICS_CONTACT_BODY, bi);
    return 1;
}

// Tells by its sign on which side of edge a-b the point lies. With the corner order of
// QUAD_CORNERS, points inside the quad give 0 or more for all four edges.
float edgeValue(Vec3 x, Vec3 a, Vec3 b, Vec3 n) { return vec3Dot(cross(x - a, b - a), n); }

int32_t segmentCollideQuad(PhysicsWorld* w, Vec3 s, Vec3 e, const Vec3 (&q)[4], Vec3 n, int32_t kind, int32_t index,
                           int32_t mode, int32_t worker)
{
    const float u = vec3Dot(n, s) - vec3Dot(n, q[0]);
    // One-sided: the segment must start strictly in front of the face and end strictly behind it,
    // so leaving through a face is no hit.
    if (!(u > 0.0f))
        return 0;
    const float v = vec3Dot(n, e) - vec3Dot(n, q[0]);
    if (u * v >= 0.0f)
        return 0;
    // u and v are the signed heights of the two ends: with u 3 and v -1 the hit lies 3/4 of the
    // way along.
    const Vec3 x = s + (u / (u - v)) * (e - s);
    for (int k = 0; k < 4; ++k)
        if (edgeValue(x, q[k], q[(k + 1) % 4], n) < 0.0f)
            return 0;
    if (mode == 1)
        physicsParticlesAppendContact(w, worker, n, x, kind, index);
    return 1;
}

// The three tables depend on each other: QUAD_CORNERS indexes these corners, and each face's
// winding must suit its entry in QUAD_NORMALS, or edgeValue turns negative for points inside.
constexpr float PHYSICS_PARTICLES_CORNER_SIGNS[8][3] = {{-1, 1, 1}, {1, 1, 1},   {1, -1, 1},  {-1, -1, 1},
                                      {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
constexpr int32_t QUAD_CORNERS[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {0, 3, 7, 4},
                                        {1, 0, 4, 5}, {2, 1, 5, 6}, {4, 7, 6, 5}};
constexpr float QUAD_NORMALS[6][3] = {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};

// Tests the box of the given node alone, without descending into children. A path enters a convex
// box through one face, so the first face hit settles it; a segment that starts inside hits none.
int32_t segmentCollideObb(PhysicsWorld* w, Vec3 s, Vec3 e, int32_t bi, const ObbTreeNode* node, int32_t mode,
                          int32_t worker)
{
    if (node == nullptr)
        return 0;
    const PhysicsBody* b = w->bodies[bi];
    // The centre takes the full world matrix, but the axes take the rotation alone, so they stay
    // directions.
    const Vec3 centre = transformPoint(node->centre, b->worldMatrix);
    Vec3 axis[3];
    for (int k = 0; k < 3; ++k)
        axis[k] = transformDirection(node->axis[k], b->rotationMatrix);
    const float h[3] = {node->halfExtent.x, node->halfExtent.y, node->halfExtent.z};
    Vec3 corner[8];
    for (int c = 0; c < 8; ++c) {
        corner[c] = centre;
        for (int k = 0; k < 3; ++k)
            corner[c] += (h[k] * PHYSICS_PARTICLES_CORNER_SIGNS[c][k]) * axis[k];
    }
    for (int f = 0; f < 6; ++f) {
        Vec3 n{};
        for (int k = 0; k < 3; ++k)
            n += QUAD_NORMALS[f][k] * axis[k];
        const Vec3 q[4] = {corner[QUAD_CORNERS[f][0]], corner[QUAD_CORNERS[f][1]], corner[QUAD_CORNERS[f][2]],
                           corner[QUAD_CORNERS[f][3]]};
        if (segmentCollideQuad(w, s, e, q, n, PHYSICS_CONTACT_BODY, bi, mode, worker))
            return 1;
    }
    return 0;
}

// The faces of a convex body's collision copy near the segment (and, with a lattice, in cells the
// segment passes), then the first of them the segment hits.
int32_t segmentCollideConvexMesh(PhysicsWorld* w, Vec3 s, Vec3 e, int32_t bi, int32_t mode, int32_t worker)
{
    PhysicsBody* b = w->bodies[bi];
    const MeshObject* mesh = b->convexMesh;
    // The marks array is indexed by face, so its length must match the mesh before it is used. The
    // sphere test discards distant bodies before any face is visited.
    if (mesh == nullptr || b->convexFaceMarks == nullptr || b->convexFaceMarkCount != mesh->faceCount ||
        !physicsSegmentHitsSphere(s, e, b->position, b->radius))
        return 0;
    const float len = vec3Length(e - s);
    DeformLattice* lattice = b->deformLattice;
    if (lattice != nullptr)
        physicsMarkLatticeCells(*lattice, worker, [&](const LatticeCell& cell) {
            return physicsSegmentHitsSphere(s, e, cell.cellCentre, cell.cellRadius) != 0;
        });
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        uint8_t& mark = b->convexFaceMarks[f].workerMarks[worker];
        // Every mark is rewritten for each segment, so none is left over from an earlier one.
        // Marks are kept per worker, so that workers testing the same body do not overwrite each
        // other's.
        mark = 0;
        if (lattice != nullptr && !physicsVertexCellMarked(mesh, face.v0, *lattice, worker) &&
            !physicsVertexCellMarked(mesh, face.v1, *lattice, worker) &&
            !physicsVertexCellMarked(mesh, face.v2, *lattice, worker))
            continue;
        // A face farther from the start than the segment's length plus the face radius cannot be
        // reached.
        mark = vec3Length(faceCollisionCentre(face) - s) < len + face.radius ? 1 : 0;
    }
    // Stops at the first hit in face order, which need not be the one nearest to the start.
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        if (b->convexFaceMarks[f].workerMarks[worker] &&
            physicsSegmentCollideFace(w, s, e, mesh, mesh->faces[f], PHYSICS_CONTACT_BODY, bi, mode, worker))
            return 1;
    return 0;
}

// The planes (not water) and static meshes (response above 0) against the segment of particle p;
// static hits are recorded per slot. True when anything was hit.
bool surfaceHits(PhysicsWorld* w, const PhysicsParticle& p, bool record)
{
    // Goes on after a hit, because a particle in a corner needs the contact of every surface it
    // crosses. The contacts land in worker 0's list, and the caller has to empty it.
    bool hit = false;
    for (int32_t k = 0; k < w->planeCount; ++k)
        if (w->planeResponse[k] >= 0.0f && physicsSegmentCollidePlane(w, p.olderPosition, p.position, k, 1, 0))
            hit = true;
    for (int32_t k = 0; k < w->staticMeshCount; ++k) {
        if (!(w->staticMeshes[k].response > 0.0f) ||
            !physicsSegmentCollideStaticMesh(w, p.olderPosition, p.position, k, 1, 0))
            continue;
        hit = true;
        if (!record)
            continue;
        // The box grows by the midpoint of each hitting path, not by the contact point. Recording
        // is asked for in only one of the two passes of the phase, so a sub-iteration does not
        // count the same move twice.
        PhysicsStaticParticleHits& h = w->staticParticleHits[k];
        const Vec3 mid = 0.5f * (p.olderPosition + p.position);
        h.hitCount += 1;
        h.hit = 1;
        h.boundsMin = {std::min(h.boundsMin.x, mid.x), std::min(h.boundsMin.y, mid.y), std::min(h.boundsMin.z, mid.z)};
        h.boundsMax = {std::max(h.boundsMax.x, mid.x), std::max(h.boundsMax.y, mid.y), std::max(h.boundsMax.z, mid.z)};
    }
    return hit;
}

// Leaves short vectors as they are, so friction fades out at low sliding speed: (3, 0, 4) becomes
// (0.6, 0, 0.8), while (0.5, 0, 0) is unchanged.
Vec3 clampedUnit(Vec3 v)
{
    if (vec3LengthSq(v) > 1.0f)
        vec3Normalize(v);
    return v;
}

// Turns the contacts in worker 0's list into a trimmed displacement and a force. The velocity
// itself is left alone; the force takes effect at the first move of the next sub-iteration.
void physicsParticlesRespond(PhysicsWorld* w, PhysicsParticle& p)
{
    const float eps = tolFine();
    const Vec3 v = p.velocity;
    const float t = p.timeScale * w->subStepTime;
    for (ListNode<PhysicsContact>* node = w->threadContacts[0].first; node != nullptr; node = node->next) {
        const PhysicsContact& c = node->value;
        const Vec3& n = c.normal;
        const float s = vec3Dot(p.displacement, n);
        // Removes the part that goes into the surface and keeps the slide: (1, -2, 0) against
        // normal (0, 1, 0) becomes (1, 0, 0).
        if (s < 0.0f)
            p.displacement += -(s * n);
        if (c.otherKind == PHYSICS_CONTACT_BODY) {
            PhysicsBody* b = w->bodies[c.otherIndex];
            const Vec3 r = c.point - b->position;
            // Velocity relative to the body's surface at the contact point, spin included.
            // Contacts that separate or barely approach are skipped below.
            const Vec3 vr = v - (b->velocity + cross(b->angularVelocity, r));
            const float vn = vec3Dot(vr, n);
            if (!(vn < -eps))
                continue;
            const Vec3 vt = b->friction * clampedUnit(vr - vn * n);
            // Friction tilts the impulse away from the normal, against the sliding direction.
            const Vec3 u = normalized(n - vt);
            const Vec3 k = transformPoint(cross(r, n), b->invInertiaWorld);
            // Combined inverse mass of body and particle along the impulse. The guard after it
            // avoids dividing by zero or reversing the impulse.
            const float denominator = vec3Dot(u, cross(k, r) + b->invMass * n) + vec3Dot(u, n) / p.mass;
            if (!(denominator > 0.0f) || !std::isfinite(denominator))
                continue;
            // Dividing by t turns the impulse into a force, as both sides are integrated over time
            // later. The body receives the exact opposite, plus the torque about its position.
            const Vec3 impulse = ((-(1.0f + b->response) * vn / denominator) / t) * u;
            p.force += impulse;
            b->force += -impulse;
            b->torque += -cross(r, impulse);
            continue;
        }
        float response, friction;
        if (c.otherKind == PHYSICS_CONTACT_PLANE) {
            response = w->planeResponse[c.otherIndex];
            friction = w->planeFriction[c.otherIndex];
        } else {
            response = w->staticMeshes[c.otherIndex].response;
            friction = w->staticMeshes[c.otherIndex].friction;
        }
        const float vn = vec3Dot(v, n);
        // Nearly at rest on the surface: the force gathered so far, gravity and earlier contacts
        // included, is dropped so that it does not press the particle in.
        if (vn > -eps && vn < 0.0f)
            p.force = Vec3{};
        if (vn < -eps) {
            const Vec3 vt = clampedUnit(v - vn * n);
            const Vec3 u = normalized(n - friction * vt);
            const float un = vec3Dot(u, n);
            if (!(un > 0.0f))
                continue;
            // Without friction u equals n and un is 1: response 0.5, vn -2, mass 1 and t 0.01 give
            // 1.5 / 0.01 * 2 = 300.
            const float j = ((response + 1.0f) / t) * (-vn / (un / p.mass));
            p.force += j * u;
        }
    }
}

} // namespace

bool physicsAllocParticles(PhysicsWorld* world, int32_t n)
{
    // A world that already has particles is refused, so an existing array is never replaced. On
    // failure the world stays unchanged.
    if (world->particleCount > 0 || n <= 0 || n > PHYSICS_MAX_PARTICLES)
        return false;
    PhysicsParticle* particles = static_cast<PhysicsParticle*>(std::calloc(size_t(n), sizeof(PhysicsParticle)));
    if (particles == nullptr)
        return false;
    // The block comes zeroed from calloc; the initialiser sets the values that must not be 0, such
    // as mass, which is a divisor in the phase.
    for (int32_t i = 0; i < n; ++i)
        physicsParticleInit(&particles[i]);
    world->particles = particles;
    world->particleCount = n;
    return true;
}

void physicsParticleInit(PhysicsParticle* p)
{
    p->mass = 1.0f;
    p->density = 1.0f;
    p->viscosity = 0.2f;
    p->viscosityForce = p->pressureGradient = p->push = Vec3{};
    p->timeScale = 1.0f;
    p->resting = 0;
    p->age = 0.0f;
    p->pushAccumulate = 0;
    p->gravity = 1;
    p->active = 0;
    p->dependency = 1;
}

// Takes the first inactive slot. If there is none and replace is set, it takes the particle with
// the greatest age, the lowest index winning a tie; particles of age 0 are never replaced, so the
// call can still return 0.
static uint8_t spawn(PhysicsWorld* w, Vec3 position, Vec3 velocity, float mass, const float* viscosity,
                     int32_t replace)
{
    // A non-finite value would spread to neighbours through the SPH sums, so it is refused before
    // a slot is touched.
    if (!physicsParticlesFinite(position) || !physicsParticlesFinite(velocity) || !std::isfinite(mass) ||
        (viscosity != nullptr && !std::isfinite(*viscosity)))
        return 0;
    PhysicsParticle* taken = nullptr;
    for (int32_t i = 0; i < w->particleCount && taken == nullptr; ++i)
        if (!w->particles[i].active)
            taken = &w->particles[i];
    if (taken == nullptr && replace != 0) {
        float oldest = 0.0f;
        for (int32_t i = 0; i < w->particleCount; ++i)
            if (w->particles[i].age > oldest) {
                oldest = w->particles[i].age;
                taken = &w->particles[i];
            }
    }
    if (taken == nullptr)
        return 0;
    // All three positions are set so that the first collision path starts here and not where the
    // slot's former particle was.
    taken->position = taken->stagePosition = taken->olderPosition = position;
    taken->velocity = taken->previousVelocity = velocity;
    taken->mass = mass;
    // Without a given viscosity the slot keeps the value it had.
    if (viscosity != nullptr)
        taken->viscosity = *viscosity;
    taken->age = 0.0f;
    taken->active = 1;
    taken->timeScale = w->iterDt;
    return 1;
}

uint8_t physicsSpawnParticle(PhysicsWorld* world, Vec3 position, Vec3 velocity, float mass, int32_t replace)
{
    return spawn(world, position, velocity, mass, nullptr, replace);
}

uint8_t physicsSpawnParticleVisc(PhysicsWorld* world, Vec3 position, Vec3 velocity, float mass, float viscosity,
                                 int32_t replace)
{
    return spawn(world, position, velocity, mass, &viscosity, replace);
}

float physicsSetSphRadius(PhysicsWorld* world, float h)
{
    // Must be called whenever the radius changes, since the squared radius and both kernels are
    // derived from it. For h 2 the factor is 7.639437 / 16, about 0.477. h must not be 0.
    const float k = 7.639437f / (h * h * h * h);
    world->sphRadius = h;
    world->sphRadiusSq = h * h;
    world->sphDensityKernel = world->sphForceKernel = k;
    return k;
}

void physicsSphDensityPass(PhysicsWorld* w, int32_t i)
{
    PhysicsParticle& p = w->particles[i];
    if (!p.active)
        return;
    const float h = w->sphRadius, k = w->sphDensityKernel, m = p.mass;
    float density = 0.0f;
    // The weight falls linearly to 0 at the radius, and each neighbour counts with this particle's
    // own mass.
    forEachNeighbour(w, i, [&](int32_t, float d) { density += (h - d) * k * m; });
    p.density = density;
}

void physicsSphPressurePass(PhysicsWorld* w, int32_t i)
{
    PhysicsParticle& p = w->particles[i];
    if (!p.active)
        return;
    const float h = w->sphRadius, k = w->sphForceKernel, m = p.mass;
    Vec3 gradient{};
    forEachNeighbour(w, i, [&](int32_t j, float d) {
        const PhysicsParticle& q = w->particles[j];
        // Coincident particles give no direction: the pair is skipped.
        if (!(q.density > 0.0f) || !(d > 0.0f))
            return;
        const float weight = (h - d) * k / d;
        // Dividing the weight by d makes the offset a unit direction, from the neighbour towards
        // this particle.
        gradient += (weight * m / q.density) * (p.position - q.position);
    });
    p.pressureGradient = gradient;
}

void physicsSphViscosityPass(PhysicsWorld* w, int32_t i)
{
    PhysicsParticle& p = w->particles[i];
    const float h = w->sphRadius, k = w->sphForceKernel;
    Vec3 sum{};
    // Sums the velocity differences, so the force draws the particle towards the motion of its
    // neighbours. There is no test of `active` here; particlePassThread does it.
    forEachNeighbour(w, i, [&](int32_t j, float d) { sum += ((h - d) * k) * (w->particles[j].velocity - p.velocity); });
    p.viscosityForce = p.viscosity * sum;
}

void physicsParticleStepStart(PhysicsWorld* w)
{
    if (w->particleCount <= 0)
        return;
    // The limits start inverted so that any particle inside that range replaces them. With no
    // active particle they stay inverted, but then every cellIndex is -1 and no cell is read.
    w->gridMin = {10000, 10000, 10000};
    w->gridMax = {-10000, -10000, -10000};
    const int32_t cells = cellCount(w);
    // Allocated once and kept between steps, since physicsParticleStepEnd only empties the cells.
    // The grid dimensions must therefore not change while the array exists.
    if (w->particleGrid == nullptr)
        w->particleGrid = new LinkedList<int32_t>[size_t(cells)]();
    for (int32_t i = 0; i < w->particleCount; ++i) {
        const PhysicsParticle& p = w->particles[i];
        if (!p.active)
            continue;
        w->gridMin = {std::min(w->gridMin.x, p.position.x), std::min(w->gridMin.y, p.position.y),
                      std::min(w->gridMin.z, p.position.z)};
        w->gridMax = {std::max(w->gridMax.x, p.position.x), std::max(w->gridMax.y, p.position.y),
                      std::max(w->gridMax.z, p.position.z)};
    }
    // The margin keeps each extent at 8 or more, so the divisions below hold even for a single
    // particle, and it keeps the outermost particles off the border. Positions 0 to 12 give -4 to
    // 16; with 10 cells each is 2 wide, and 12 falls in cell 8.
    w->gridMin += Vec3{-4, -4, -4};
    w->gridMax += Vec3{4, 4, 4};
    const Vec3 extent = w->gridMax - w->gridMin;
    const float size[3] = {float(w->gridX), float(w->gridY), float(w->gridZ)};
    w->cellSize = {extent.x / size[0], extent.y / size[1], extent.z / size[2]};
    const float cs[3] = {w->cellSize.x, w->cellSize.y, w->cellSize.z};
    for (int k = 0; k < 3; ++k) {
        const float reach = w->sphRadius / cs[k];
        // Converting a float outside the int range is undefined, so non-finite values are caught
        // and the rest clamped first.
        w->cellReach[k] = std::isfinite(reach) ? static_cast<int32_t>(std::clamp(reach, -1e6f, 1e6f)) : 0;
    }
    const float ext[3] = {extent.x, extent.y, extent.z};
    const float lo[3] = {w->gridMin.x, w->gridMin.y, w->gridMin.z};
    for (int32_t i = 0; i < w->particleCount; ++i) {
        PhysicsParticle& p = w->particles[i];
        if (!p.active) {
            p.cellIndex = -1;
            continue;
        }
        const float pos[3] = {p.position.x, p.position.y, p.position.z};
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const float c = (pos[k] - lo[k]) * size[k] / ext[k];
            valid = valid && std::isfinite(c);
            p.cell[k] = std::isfinite(c) ? static_cast<int32_t>(std::clamp(c, -1e6f, 1e6f)) : -1;
        }
        p.cellIndex = valid ? (p.cell[2] * w->gridY + p.cell[1]) * w->gridX + p.cell[0] : -1;
        if (p.cellIndex >= 0 && p.cellIndex < cells && p.cell[0] >= 0 && p.cell[0] < w->gridX && p.cell[1] >= 0 &&
            p.cell[1] < w->gridY && p.cell[2] >= 0 && p.cell[2] < w->gridZ)
            listAppend(w->particleGrid[p.cellIndex], i);
    }

    // The quarter threads.
    w->quarterPhase.store(0, std::memory_order_release);
    const int32_t n = w->particleCount;
    for (int32_t q = 0; q < 4; ++q) {
        PhysicsQuarterJob& job = w->quarterJobs[q];
        job.world = w;
        // The ranges cover every index once, even when n is not divisible by 4: n 10 gives 0-2,
        // 2-5, 5-7 and 7-10, ends exclusive. The 64-bit product cannot overflow.
        job.first = int32_t(int64_t(q) * n / 4);
        job.end = int32_t(int64_t(q + 1) * n / 4);
        // Neither job 1 nor job 2, so a thread that has just started waits for a real job.
        job.job.store(666, std::memory_order_release);
    }
    // A null set makes the phase run all SPH work on the calling thread.
    w->particleThreads = nullptr;
    if (!threadsWanted(w))
        return;
    PhysicsParticleThreadSet* set = new PhysicsParticleThreadSet();
    // Must be stored before the threads start, because quarterThread reads it on entry.
    w->particleThreads = set;
    for (int32_t q = 0; q < 4; ++q)
        set->quarterStarted[q] = physicsStartThread(set->quarters[q], quarterThread, &w->quarterJobs[q]);
}

void physicsParticlePushes(PhysicsWorld* w)
{
    if (w->particleCount <= 0 || !(w->subStepTime > 0.0f))
        return;
    // Turns a push into a force over the sub-step: push 2 with a sub-step of 0.02 gives 100.
    const float k = 1.0f / w->subStepTime;
    for (int32_t i = 0; i < w->particleCount; ++i) {
        PhysicsParticle& p = w->particles[i];
        if (!p.active)
            continue;
        // An accumulating push is added and left for physicsParticlePhase, which adds it and
        // clears it. Otherwise the push replaces the force and is cleared here.
        if (p.pushAccumulate) {
            p.force += k * p.push;
        } else {
            p.force = k * p.push;
            p.push = Vec3{};
        }
    }
}

// Each sub-iteration moves the particles, applies the fluid forces, slides that second move along
// surfaces, and last answers all contacts. The order matters: the path tested runs from
// olderPosition through both moves.
void physicsParticlePhase(PhysicsWorld* w)
{
    if (w->particleCount <= 0 || !(w->interactionStep > 0.0f) || w->interactionIter <= 0)
        return;
    // A sub-step of 0.02 with 4 iterations gives moves of 0.005; the guard above rules out a
    // division by 0.
    const float a = w->subStepTime / float(w->interactionIter);
    const float s1 = restSpeedSq.load(std::memory_order_relaxed);
    for (int32_t it = 0; it < w->interactionIter; ++it) {
        for (int32_t i = 0; i < w->particleCount; ++i) {
            PhysicsParticle& p = w->particles[i];
            if (!p.active)
                continue;
            p.age += w->subStepTime;
            p.force += p.push;
            p.push = Vec3{};
            p.olderPosition = p.position;
            p.previousVelocity = p.velocity;
            // The position moves with the old velocity, before the force changes it.
            p.position += a * p.velocity;
            p.velocity += (a / p.mass) * p.force;
            // Marks the end of the force-driven move. The displacement covers this move only, so
            // the fluid's share can be corrected or dropped separately later.
            p.stagePosition = p.position;
            p.displacement = p.position - p.olderPosition;
            if (vec3LengthSq(p.velocity) >= s1) {
                // The force was used just above, so it restarts from gravity for the next
                // sub-iteration. A particle below the rest speed is stopped and keeps its force.
                p.force = p.gravity ? Vec3{0, p.mass * w->gravity, 0} : Vec3{};
            } else {
                p.velocity = Vec3{};
                p.resting = 1;
            }
        }

        // SPH: viscosity once per step on its own thread, density then pressure on the quarters.
        const int32_t old = w->particlePassPhase.exchange(1, std::memory_order_acq_rel);
        // physicsParticleStepEnd leaves -1 behind, so the first sub-iteration of the next step
        // runs the viscosity pass. Later ones find 0 or 1 and reuse the stored viscosityForce.
        const bool passHere = old < 0;
        PhysicsParticleThreadSet* set = w->particleThreads;
        bool passThreaded = false;
        if (passHere && set != nullptr) {
            w->particlePassArg = w;
            passThreaded = set->passStarted = physicsStartThread(set->passThread, particlePassThread, w);
        }
        if (passHere && !passThreaded)
            particlePassThread(w);
        w->quarterPhase.store(1, std::memory_order_release);
        runQuarterJob(w, 1);
        // The pressure job reads the neighbours' densities, so it may be posted only after the
        // density job has returned.
        runQuarterJob(w, 2);
        w->quarterPhase.store(0, std::memory_order_release);
        if (passThreaded) {
            while (!physicsAwaitBounded(
                [&] { return w->particlePassPhase.load(std::memory_order_acquire) == 0; }, 5.0,
                "the particle viscosity pass"))
                ;
            // Joined before the next loop reads viscosityForce. Clearing the flag keeps
            // physicsParticleStepEnd from joining a second time.
            set->passThread.join();
            set->passStarted = false;
        }

        for (int32_t i = 0; i < w->particleCount; ++i) {
            PhysicsParticle& p = w->particles[i];
            if (!p.active)
                continue;
            // Above sphDensity the particles push apart, below it they draw together: density 3
            // against 1 with sphPressure 2 gives 4.
            const float pressure = (p.density - w->sphDensity) * w->sphPressure;
            p.velocity += a * (pressure * p.pressureGradient + p.viscosityForce);
            p.position += a * p.velocity;
        }

        PhysicsContactList& contacts = w->threadContacts[0];
        for (int32_t i = 0; i < w->particleCount; ++i) {
            PhysicsParticle& p = w->particles[i];
            if (!p.active)
                continue;
            if (surfaceHits(w, p, true)) {
                // Only the fluid's move is corrected: its part going into each hit surface is
                // removed, and the remainder is added to stagePosition again.
                Vec3 d = p.position - p.stagePosition;
                for (ListNode<PhysicsContact>* node = contacts.first; node != nullptr; node = node->next) {
                    const float s = vec3Dot(d, node->value.normal);
                    if (s < 0.0f)
                        d += -(s * node->value.normal);
                }
                p.position = p.stagePosition + d;
            }
            // The list is shared by all particles of this loop; contacts left in it would be
            // applied to the next one.
            listFreeAllNodes(contacts);
        }

        for (int32_t i = 0; i < w->particleCount; ++i) {
            PhysicsParticle& p = w->particles[i];
            // Resting particles too: the fluid's velocity moves them in the next sub-iteration's first
            // move, which only this response takes back from behind a surface.
            if (!p.active)
                continue;
            p.hitBody = 0;
            bool hit = surfaceHits(w, p, false);
            const int32_t bodies = std::min(w->bodyCount, PHYSICS_MAX_STEP_BODIES);
            for (int32_t b = 0; b < bodies; ++b) {
                PhysicsBody* body = w->bodies[b];
                // The cheap bounding-sphere test comes first and spares most bodies the test of
                // their real shape.
                if (!physicsSegmentHitsSphere(p.olderPosition, p.position, body->position, body->radius) ||
                    !physicsSegmentCollideBody(w, p.olderPosition, p.position, b, 1, 0))
                    continue;
                hit = true;
                // A particle hit wakes the body and restarts its countdown, so the force applied
                // by the response can move it.
                body->resting = 0;
                body->staticCountdown = w->staticIterations;
            }
            if (hit) {
                p.hitBody = 1;
                physicsParticlesRespond(w, p);
                // Read after the response, which has trimmed the displacement. Restarting from
                // olderPosition also drops the fluid's move for a particle that hit something.
                p.position = p.olderPosition + p.displacement;
            }
            listFreeAllNodes(contacts);
        }
    }
}

void physicsParticleStepEnd(PhysicsWorld* w)
{
    if (w->particleCount <= 0)
        return;
    // Both phases go negative before the signal, so a woken quarter thread sees the end and
    // returns; otherwise the joins below would wait forever.
    w->quarterPhase.store(-1, std::memory_order_release);
    w->particlePassPhase.store(-1, std::memory_order_release);
    if (PhysicsParticleThreadSet* set = w->particleThreads) {
        signal(set);
        for (int32_t q = 0; q < 4; ++q)
            if (set->quarterStarted[q])
                set->quarters[q].join();
        if (set->passStarted)
            set->passThread.join();
        delete set;
        w->particleThreads = nullptr;
    }
    // Emptied only after the threads have been joined, as they walk these lists. The cell array
    // itself stays for the next step.
    if (w->particleGrid != nullptr)
        for (int32_t c = 0; c < cellCount(w); ++c)
            listFreeAllNodes(w->particleGrid[c]);
}

int32_t physicsSegmentCollidePlane(PhysicsWorld* w, Vec3 s, Vec3 e, int32_t k, int32_t mode, int32_t worker)
{
    if (k < 0 || k >= w->planeCount || worker < 0 || worker >= PHYSICS_MAX_WORKERS)
        return 0;
    const Plane& plane = w->planes[k];
    const float k0 = planeDistance(plane, s), k1 = planeDistance(plane, e);
    // A move that starts on the plane and goes behind it crosses too: a particle left exactly on a
    // floor by the contact correction would otherwise sink through it.
    const bool crosses = (k0 >= 0.0f && k1 < 0.0f) || (k0 < 0.0f && k1 > 0.0f);
    if (!crosses)
        return 0;
    if (mode == 1)
        physicsParticlesAppendContact(w, worker, Vec3{plane.a, plane.b, plane.c}, s + (k0 / (k0 - k1)) * (e - s),
                      PHYSICS_CONTACT_PLANE, k);
    return 1;
}

int32_t physicsSegmentHitsSphere(Vec3 s, Vec3 e, Vec3 centre, float radius)
{
    // Either end inside counts as a hit, which segmentSphereRoot alone would miss for a segment
    // wholly inside. That makes the function fit for ruling out bodies, faces and lattice cells.
    if (vec3Length(centre - s) < radius || vec3Length(centre - e) < radius)
        return 1;
    float t;
    return segmentSphereRoot(s, e, centre, radius, t) && t >= 0.0f && t <= 1.0f ? 1 : 0;
}

int32_t physicsSegmentCollideBody(PhysicsWorld* w, Vec3 s, Vec3 e, int32_t bi, int32_t mode, int32_t worker)
{
    // Bodies past PHYSICS_MAX_STEP_BODIES are ignored, and worker must be a valid index because it
    // selects the contact list and the face marks.
    if (bi < 0 || bi >= std::min(w->bodyCount, PHYSICS_MAX_STEP_BODIES) || worker < 0 ||
        worker >= PHYSICS_MAX_WORKERS)
        return 0;
    const PhysicsBody* b = w->bodies[bi];
    switch (b->shapeKind) {
    case 2: return segmentCollideSphere(w, s, e, bi, mode, worker);
    case 3: return segmentCollideObb(w, s, e, bi, b->obbTree, mode, worker);
    case 6: return segmentCollideConvexMesh(w, s, e, bi, mode, worker);
    // A body of any other shape kind never collides with a segment.
    default: return 0;
    }
}

int32_t physicsSegmentCollideConvexMesh(PhysicsWorld* w, Vec3 s, Vec3 e, int32_t bi, int32_t mode, int32_t worker)
{
    if (bi < 0 || bi >= std::min(w->bodyCount, PHYSICS_MAX_STEP_BODIES) || worker < 0 ||
        worker >= PHYSICS_MAX_WORKERS)
        return 0;
    // Runs the convex test whatever the body's shapeKind; a body without a convex mesh gives 0.
    return segmentCollideConvexMesh(w, s, e, bi, mode, worker);
}
