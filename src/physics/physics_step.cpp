#include "physics/physics_step.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "mesh/physics_body.h"
#include "mesh/tolerances.h"
#include "physics/bodies/physics_motion.h"
#include "physics/collision/physics_pair_cache.h"
#include "physics/collision/physics_static.h"
#include "physics/constraints/physics_chain_step.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/particles/physics_particles.h"
#include "physics/physics_math.h"
#include "physics/physics_passes.h"
#include "physics/physics_pool.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "script/run/run_stop.h"

static constexpr int32_t MAX_SUB_STEPS = 1000;

// A body's part of a sub-step's start: its world frame, then (unless a chain moves it) its
// temperature and integration. It touches only the body and its own entries.
static void integrateStepBody(PhysicsWorld* world, int32_t i)
{
    PhysicsBody* b = world->bodies[i];
    physicsUpdateBodyWorldFrame(b);
    if (!b->linked) {
        if (b->thermal) {
            const float d = std::fabs(b->temperature - world->fluidTemp);
            if (d >= tolMedium()) {
                const float k = std::min(1.0f / b->radius, 0.01f) / static_cast<float>(world->subSteps);
                b->temperature = (1.0f - k) * b->temperature + k * world->fluidTemp;
            } else {
                b->temperature = world->fluidTemp;
            }
        }
        physicsIntegrateBody(world, b, world->subStepTime);
    }
    world->bodyStepVelocities[i] = b->velocity;
}

void physicsRunJob(PhysicsWorld* world, PhysicsJobKind kind, int32_t item, int32_t thread)
{
    switch (kind) {
    case PHYSICS_JOB_CHAIN: physicsStepConstraintChain(world, item, world->subStepTime); break;
    case PHYSICS_JOB_WAKE: physicsWakeBodyPass(world, item, thread); break;
    case PHYSICS_JOB_COLLIDE: physicsCollideBodyPass(world, item, thread); break;
    case PHYSICS_JOB_SETTLE: physicsSettleBodyPass(world, item, thread); break;
    case PHYSICS_JOB_PAIRS:
        if (world->pairJobsWake && world->bodies[item]->position.y < world->topLevel)
            physicsWakeBodyPass(world, item, thread);
        physicsKeepBodyPairs(world, item, thread);
        break;
    case PHYSICS_JOB_INTEGRATE: integrateStepBody(world, item); break;
    case PHYSICS_JOB_POSE: physicsPosePairBox(world, item); break;
    }
}

// Inline, in the order the items would be appended; the worker pool takes this over.
void physicsRunJobs(PhysicsWorld* world, PhysicsJobKind kind, const int32_t* items, int32_t count)
{
    // A handful of items costs less here than a hand-over (the results are the same bits).
    if (world->poolInUse && count >= 2 * physicsPoolMinItems(kind)) {
        physicsPoolRunJobs(world->workerPool, kind, items, count);
        return;
    }
    for (int32_t k = 0; k < count; ++k)
        physicsRunJob(world, kind, items[k], 0);
}

void physicsBroadPhaseAllPairs(PhysicsWorld* world, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const PhysicsBody* a = world->bodies[i];
        for (int32_t j = i + 1; j < count; ++j) {
            const PhysicsBody* b = world->bodies[j];
            const float s = a->radius + b->radius + a->forceReach + b->forceReach;
            const Vec3 d = a->sweptPosition - b->sweptPosition;
            if (std::fabs(d.x) < s && std::fabs(d.y) < s && std::fabs(d.z) < s) {
                world->pairCandidates[i][j] = 1;
                world->pairCandidates[j][i] = 1;
            }
        }
    }
}

// Whether the cubes of i and j overlap, computed exactly as the all-pairs form does (i < j).
static bool cubesOverlap(const PhysicsWorld* world, int32_t i, int32_t j)
{
    const PhysicsBody* a = world->bodies[i];
    const PhysicsBody* b = world->bodies[j];
    const float s = a->radius + b->radius + a->forceReach + b->forceReach;
    const Vec3 d = a->sweptPosition - b->sweptPosition;
    return std::fabs(d.x) < s && std::fabs(d.y) < s && std::fabs(d.z) < s;
}

bool physicsBroadPhaseSweep(PhysicsWorld* world, int32_t count, std::vector<int32_t>& pairs)
{
    pairs.clear();
    // Each interval carries its cube's y, z and reach, so the sweep passes over most pairs without
    // reading the bodies.
    struct Interval {
        float low, high;
        int32_t index;
        float y, z, reach;
    };
    std::vector<Interval> intervals(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const PhysicsBody* b = world->bodies[i];
        const float reach = b->radius + b->forceReach;
        const float x = b->sweptPosition.x;
        intervals[i] = {x - reach, x + reach, i, b->sweptPosition.y, b->sweptPosition.z, reach};
        if (std::isnan(intervals[i].low) || std::isnan(intervals[i].high)) {
            physicsBroadPhaseAllPairs(world, count);
            return false;
        }
    }
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.low < b.low || (a.low == b.low && a.index < b.index); });
    for (size_t k = 0; k < intervals.size(); ++k) {
        const Interval& a = intervals[k];
        // A margin over the rounding of the bounds, so the sweep never stops before a pair the exact
        // test would accept; the exact test decides.
        const float stop = a.high + 1e-5f * (std::fabs(a.high) + std::fabs(a.low)) + 1e-6f;
        for (size_t m = k + 1; m < intervals.size() && !(intervals[m].low > stop); ++m) {
            const Interval& o = intervals[m];
            // Clearly apart across the sweep (a margin over the different order of the sums).
            const float s = (a.reach + o.reach) * (1.0f + 1e-5f) + 1e-6f;
            if (!(std::fabs(a.y - o.y) < s) || !(std::fabs(a.z - o.z) < s))
                continue;
            const int32_t i = std::min(a.index, o.index), j = std::max(a.index, o.index);
            if (!cubesOverlap(world, i, j))
                continue;
            world->pairCandidates[i][j] = 1;
            world->pairCandidates[j][i] = 1;
            pairs.push_back(i);
            pairs.push_back(j);
        }
    }
    return true;
}

void physicsBuildCandidateLists(PhysicsWorld* world, int32_t count, const std::vector<int32_t>& pairs)
{
    // Adjacency by body, then each body's partners appended in bodyOrder order.
    std::vector<int32_t> start(static_cast<size_t>(count) + 1, 0), adjacency(pairs.size());
    for (int32_t v : pairs)
        ++start[v + 1];
    for (int32_t i = 0; i < count; ++i)
        start[i + 1] += start[i];
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    // The adjacency entry of the same pair from the other body, and where each entry's body lands in
    // its partner's list: together they give each list entry the entry naming it back.
    std::vector<int32_t> other(pairs.size()), landed(pairs.size());
    for (size_t p = 0; p < pairs.size(); p += 2) {
        const int32_t a = fill[pairs[p]]++, b = fill[pairs[p + 1]]++;
        adjacency[a] = pairs[p + 1];
        adjacency[b] = pairs[p];
        other[a] = b;
        other[b] = a;
    }
    world->candidateStart = start;
    world->candidateBodies.resize(pairs.size());
    std::copy(start.begin(), start.end() - 1, fill.begin());
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = world->bodyOrder[k].index;
        for (int32_t e = start[i]; e < start[i + 1]; ++e) {
            landed[e] = fill[adjacency[e]]++;
            world->candidateBodies[landed[e]] = i;
        }
    }
    world->candidateMirror.resize(pairs.size());
    for (size_t e = 0; e < pairs.size(); ++e)
        world->candidateMirror[landed[e]] = landed[other[e]];
    world->pairContactStart.assign(pairs.size(), -1);
    world->pairContactSplit.resize(pairs.size());
    world->pairContactEnd.resize(pairs.size());
    if (world->pairContacts.size() < static_cast<size_t>(count))
        world->pairContacts.resize(static_cast<size_t>(count));
    world->candidateListsReady = 1;
}

namespace {

bool physicsStepFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool physicsStepFinite(const Quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// A body whose motion is not physicsStepFinite stops at its last physicsStepFinite pose, so no NaN reaches another body.
void restoreFiniteMotion(PhysicsBody* b)
{
    if (physicsStepFinite(b->position) && physicsStepFinite(b->velocity) && physicsStepFinite(b->angularVelocity) && physicsStepFinite(b->orientation) &&
        physicsStepFinite(b->force) && physicsStepFinite(b->torque) && physicsStepFinite(b->push))
        return;
    std::fprintf(stderr, "physics: body %d had a motion state that is not finite; put to rest\n", b->index);
    if (!physicsStepFinite(b->position))
        b->position = physicsStepFinite(b->previousPosition) ? b->previousPosition : Vec3{};
    if (!physicsStepFinite(b->orientation))
        b->orientation = physicsStepFinite(b->previousOrientation) ? b->previousOrientation : Quat{1, 0, 0, 0};
    b->velocity = b->angularVelocity = b->force = b->torque = b->push = Vec3{};
    b->previousPosition = b->sweptPosition = b->position;
    b->previousVelocity = b->lastVelocity = Vec3{};
    b->previousAngularVelocity = b->lastAngularVelocity = Vec3{};
    b->previousOrientation = b->lastOrientation = b->orientation;
    b->stepDisplacement = Vec3{};
    b->resting = 1;
    b->staticCountdown = 0;
}

// Static-mesh, particle and pool work of the step, filled in with those parts of the engine.

void freeReports(LinkedList<PhysicsContactReport>& list) { listFreeAllNodes(list); }

void prepare(PhysicsWorld* world, int32_t count, PhysicsBroadPhaseForm form, std::vector<int32_t>& pairs)
{
    physicsMeasureRelaxLengths(world);
    physicsSquareRestThresholds();
    std::memset(world->pairCandidates, 0, sizeof world->pairCandidates);
    physicsParticleStepStart(world);
    physicsStaticStepStart(world);
    world->topLevel = physicsStaticTopLevel(world);
    freeReports(world->contactReports);
    for (auto& list : world->threadContactReports)
        freeReports(list);

    const float t = world->timeValue;
    for (int32_t i = 0; i < count; ++i) {
        PhysicsBody* b = world->bodies[i];
        b->sweptPosition = b->position + t * b->velocity;
        b->forceReach = vec3Length(b->force) * t * t * b->invMass;
        world->pairCandidates[i][i] = 1;
        b->pairVisited = 0;
    }
    world->candidateListsReady = 0;
    const bool swept = form == PHYSICS_BROAD_SWEEP && physicsBroadPhaseSweep(world, count, pairs);
    if (form == PHYSICS_BROAD_ALL_PAIRS)
        physicsBroadPhaseAllPairs(world, count);

    if (world->subSteps > 0) {
        const float k = 1.0f / world->subStepTime;
        for (int32_t i = 0; i < count; ++i) {
            PhysicsBody* b = world->bodies[i];
            const Vec3 p = k * b->push;
            const Vec3 turn = cross(b->pushPoint - b->position, p);
            if (b->pushAccumulate) {
                b->force += p;
                b->torque += turn;
            } else if (b->contactFlags != 0) {
                // The contact response found in the last sub-step of the previous step (with gravity)
                // stands; replaced, it would be lost, and with one sub-step every collision would be.
                b->force += p;
                b->torque += turn;
            } else {
                // Gravity stays: a body that is not resting falls from the step's first sub-step.
                b->force = p + Vec3{0, b->resting ? 0.0f : world->gravity * b->mass, 0};
                b->torque = turn;
            }
        }
    }
    physicsParticlePushes(world);
    for (int32_t c = 0; c < world->constraintChainCount; ++c)
        physicsPrepareConstraintChain(world->constraintChains[c]);

    for (int32_t i = 0; i < count; ++i)
        world->bodyOrder[i] = PhysicsBodyOrderEntry{world->bodies[i]->position.y, i};
    // Largest y first; std::stable_sort gives the order of the exchange sort that swaps only on a
    // strictly smaller earlier y.
    std::stable_sort(world->bodyOrder, world->bodyOrder + count,
                     [](const PhysicsBodyOrderEntry& a, const PhysicsBodyOrderEntry& b) { return a.y > b.y; });
    if (swept)
        physicsBuildCandidateLists(world, count, pairs);
    world->poolInUse = physicsMultithreaded.load(std::memory_order_relaxed) != 0 && !world->jobsInline &&
                       physicsReadyWorkerPool(world);
}

void clearCandidatePairsHandled(PhysicsWorld* world, int32_t count)
{
    for (int32_t b = 0; b < count; ++b)
        for (int32_t e = world->candidateStart[b]; e < world->candidateStart[b + 1]; ++e)
            world->pairHandled[b][world->candidateBodies[e]].store(0, std::memory_order_relaxed);
}

void clearPairHandled(PhysicsWorld* world, int32_t count, int32_t n)
{
    if (n > 0 && world->candidateListsReady) {
        // Within a step only candidate pairs and the (unchanging) constraint pairs are ever set.
        clearCandidatePairsHandled(world, count);
        return;
    }
    const bool clear = world->pairHandledClear;
    world->pairHandledClear = 0;
    if (n == 0 && clear)
        return;
    // Only the rows and columns of listed bodies are ever set or read.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j)
            world->pairHandled[i][j].store(0, std::memory_order_relaxed);
}

void subStep(PhysicsWorld* world, int32_t n, int32_t count, std::vector<int32_t>& items)
{
    collisionEnvelope.store(0.0f, std::memory_order_relaxed);
    physicsMoveStaticMeshes(world, n);
    world->topLevel = physicsStaticTopLevel(world);
    clearPairHandled(world, count, n);
    physicsMarkConstraintPairs(world);
    // Every body's frame before any integration is the same as each body's frame then its own
    // integration: neither reads another body.
    std::vector<int32_t>& everyBody = world->stepEveryBody;
    if (static_cast<int32_t>(everyBody.size()) != count) {
        everyBody.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            everyBody[i] = i;
    }
    if (world->poolInUse)
        physicsPoolBeginSubStep(world->workerPool, world->subStepTime);
    physicsRunJobs(world, PHYSICS_JOB_INTEGRATE, everyBody.data(), count);
    physicsParticlePhase(world);
    for (int32_t i = 0; i < count; ++i) {
        PhysicsBody* b = world->bodies[i];
        if (!b->linked)
            continue;
        b->previousPosition = b->position;
        b->previousVelocity = b->velocity;
        b->previousAngularVelocity = b->angularVelocity;
        b->previousOrientation = b->orientation;
    }

    items.clear();
    for (int32_t c = 0; c < world->constraintChainCount; ++c) {
        // Only pooled chains go to the workers; the others run here, in chain order.
        if (world->poolInUse && !world->constraintChains[c]->pooled)
            physicsRunJob(world, PHYSICS_JOB_CHAIN, c, 0);
        else
            items.push_back(c);
    }
    physicsRunJobs(world, PHYSICS_JOB_CHAIN, items.data(), static_cast<int32_t>(items.size()));

    for (int32_t i = 0; i < count; ++i) {
        PhysicsBody* b = world->bodies[i];
        if (!b->linked)
            continue;
        b->sweptPosition = b->position;
        b->lastVelocity = b->velocity;
        b->lastOrientation = b->orientation;
        b->lastAngularVelocity = b->angularVelocity;
        b->stepDisplacement = b->position - b->previousPosition;
    }

    auto belowTop = [&](int32_t i) { return world->bodies[i]->position.y < world->topLevel; };
    // With candidate lists, one hand-over runs each body's wake pass and keeps its box pairs: the kept
    // tests read only the poses taken here (with the collision passes' envelope of 0), and a body the
    // wake pass wakes has its pairs tested by the collision pass itself.
    const bool wake = world->staticIterations >= 0;
    world->pairJobsWake = wake ? 1 : 0;
    if (world->candidateListsReady) {
        physicsSizePairPoses(world, count);
        physicsRunJobs(world, PHYSICS_JOB_POSE, everyBody.data(), count);
    }
    if (wake) {
        for (int32_t i = 0; i < count; ++i)
            world->bodies[i]->touchedStatic = 0;
        collisionEnvelope.store(tolMedium(), std::memory_order_relaxed);
    }
    items.clear();
    if (world->candidateListsReady) {
        physicsRunJobs(world, PHYSICS_JOB_PAIRS, everyBody.data(), count);
    } else if (wake) {
        for (int32_t i = 0; i < count; ++i)
            if (belowTop(i))
                items.push_back(i);
        physicsRunJobs(world, PHYSICS_JOB_WAKE, items.data(), static_cast<int32_t>(items.size()));
    }
    if (wake) {
        collisionEnvelope.store(0.0f, std::memory_order_relaxed);
        for (int32_t i = 0; i < count; ++i) {
            PhysicsBody* b = world->bodies[i];
            if (b->touchedStatic == 1) {
                b->resting = 0;
                b->staticCountdown = world->staticIterations + 1;
            }
        }
    }

    const float s1 = restSpeedSq.load(std::memory_order_relaxed);
    const float s2 = restSpinSq.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < count; ++i) {
        PhysicsBody* b = world->bodies[i];
        world->bodyStepVelocities[i] = b->velocity;
        world->bodyStepPositions[i] = b->position;
        world->bodyStepSpins[i] = b->angularVelocity;
        b->torque = Vec3{};
        b->force = Vec3{0, b->resting ? 0.0f : world->gravity * b->mass, 0};
        b->push = Vec3{};
        // Fast without spin counts as moving too, so the other body of a collision answers it as a
        // body in motion and momentum is kept.
        b->moving = vec3LengthSq(b->velocity) > 2.0f * s1 || vec3LengthSq(b->angularVelocity) > 4.0f * s2;
    }
    physicsApplySpringForces(world);

    items.clear();
    for (int32_t k = 0; k < count; ++k)
        if (belowTop(world->bodyOrder[k].index))
            items.push_back(world->bodyOrder[k].index);
    std::fill(world->sweepPlaced, world->sweepPlaced + count, uint8_t{0});
    world->deferSweepPlacement = 1;
    physicsRunJobs(world, PHYSICS_JOB_COLLIDE, items.data(), static_cast<int32_t>(items.size()));
    world->deferSweepPlacement = 0;
    for (int32_t i = 0; i < count; ++i)
        if (world->sweepPlaced[i])
            world->bodies[i]->position = world->sweepPlacement[i];

    items.clear();
    for (int32_t i = 0; i < count; ++i)
        if (belowTop(i))
            items.push_back(i);
    physicsRunJobs(world, PHYSICS_JOB_SETTLE, items.data(), static_cast<int32_t>(items.size()));
}

void physicsStepFinish(PhysicsWorld* world, int32_t count)
{
    physicsParticleStepEnd(world);
    physicsStaticStepEnd(world);
    for (auto& list : world->threadContactReports) {
        for (ListNode<PhysicsContactReport>* node = list.first; node != nullptr; node = node->next)
            listAppend(world->contactReports, node->value);
        freeReports(list);
    }
    if (world->poolInUse) {
        world->workerPool->active.store(0, std::memory_order_release);
        world->poolInUse = 0;
    }
    if (world->delivered == 1)
        for (int32_t i = 0; i < count; ++i)
            physicsStoreDisplayMatrices(world->bodies[i]);
    // The marks this step set lie on its lists and constraint pairs: cleared here, the next step's
    // first sub-step need not clear the whole matrix.
    if (world->candidateListsReady && world->subSteps > 0) {
        clearCandidatePairsHandled(world, count);
        physicsMarkConstraintPairs(world, 0);
        world->pairHandledClear = 1;
    }
}

} // namespace

void calcEnvPhysicStep(PhysicsWorld* world) { calcEnvPhysicStepWith(world, PHYSICS_BROAD_SWEEP); }

void calcEnvPhysicStepWith(PhysicsWorld* world, PhysicsBroadPhaseForm form)
{
    const int32_t count = std::clamp(world->bodyCount, 0, PHYSICS_MAX_STEP_BODIES);
    for (int32_t i = 0; i < count; ++i)
        restoreFiniteMotion(world->bodies[i]);

    // A time that is not physicsStepFinite or not above 0 runs no sub-step; the broad phase and merge still run.
    const bool timeValid = std::isfinite(world->timeValue) && world->timeValue > 0.0f;
    world->subSteps = timeValid ? std::clamp(world->iterations, 0, MAX_SUB_STEPS) : 0;
    world->subStepTime = world->subSteps > 0 ? world->timeValue / static_cast<float>(world->subSteps) : 0.0f;

    std::vector<int32_t> items, pairs;
    prepare(world, count, form, pairs);
    items.reserve(std::max(count, world->constraintChainCount));
    for (int32_t n = 0; n < world->subSteps && !scriptWorkMustStop(); ++n)
        subStep(world, n, count, items);
    physicsStepFinish(world, count);
}

void physicsStepWorld(PhysicsWorld* world) { calcEnvPhysicStep(world); }
