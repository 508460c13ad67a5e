/*
 * Runs a boolean command on the focused pair in three stages. The calling thread clones the
 * operands into two jobs, two threads each compute one half on their own clones, and the calling
 * thread then swaps the halves into the world table. The workers are given only the shared
 * handoff, not the scene, so giving up on them leaves the table as it was. Apply reads the focus
 * indices from the scene again, so the pair must not change between prepare and apply. A null
 * result alone means "computed and empty"; the failed and stopped flags must be checked before it
 * is read that way.
 */
#include "reduvizuz/booleans/boolean_drivers.h"

#include "device/device_log.h"
#include "foundation/maths/mat4.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/mesh_boolean.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/spatial_sort.h"
#include "reduvizuz/booleans/boolean_cleanup.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_mesh.h"
#include "reduvizuz/rz_vec.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// Ten minutes in milliseconds; drive reads it once per command, so a change does not affect a wait
// already running.
std::atomic<int32_t> genBooleanWaitBoundMs{600000};
void (*genBooleanLog)(const char* line) = devLog;

// Relies on each hand-over setting its pointer to null: the worker body does so for the copies,
// the apply functions for the results. It runs when the last holder of the shared pointer lets go,
// which after an abandoned wait can be a worker thread.
GenBooleanHandoff::~GenBooleanHandoff()
{
    for (GenBooleanWorker& w : workers) {
        meshDelete(w.first);
        meshDelete(w.cutter);
        meshDelete(w.result);
    }
}

void genBooleanRunWorker(GenBooleanWorker& w)
{
    MeshObject* result = nullptr;
    if (scriptStopRequested()) {
        w.stopped = 1;
    } else {
        BspContext context;
        bspContextInit(&context);
        meshSpatialSortVertices(w.first);
        meshSpatialSortVertices(w.cutter);
        result = meshBooleanOp(&context, w.first, w.cutter, w.keep, w.cutterSign, w.testSign, w.exact);
        // Kept apart from the result because null can also mean that the cut left nothing.
        w.failed = context.failed;
        if (result != nullptr && w.clean) {
            MeshObject* cleaned = scriptStopRequested() ? nullptr : genBooleanCleanup(result);
            // Asked again because a stop can arrive during the cleaning; the cleaned mesh is then
            // dropped. A null from the cleaning without a stop counts as an empty result.
            w.stopped = scriptStopRequested() ? 1 : 0;
            meshDelete(result);
            result = w.stopped ? nullptr : cleaned;
            if (w.stopped)
                meshDelete(cleaned);
        }
    }
    // Null copies keep the handoff's destructor from freeing them a second time.
    w.result = result;
    meshDelete(w.first);
    meshDelete(w.cutter);
    w.first = w.cutter = nullptr;
}

namespace {

// A copy that keeps the ghost the core cuts with (copies carry no sub-meshes).
MeshObject* operandCopy(const MeshObject* o)
{
    MeshObject* c = meshClone(o);
    if (o->booleanSource != nullptr)
        c->booleanSource = meshClone(o->booleanSource);
    return c;
}

// World positions of a mesh's vertices without writing the mesh.
std::vector<Vec3> placedPositions(const MeshObject* m)
{
    // Row-vector convention: the translation sits in m[12] to m[14], so a vertex (1, 0, 0) lands
    // at (m[0] + m[12], m[1] + m[13], m[2] + m[14]).
    Mat4 p;
    meshObjectMatrix(m, p);
    std::vector<Vec3> out(size_t(std::max(m->vertexCount, 0)));
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& v = m->vertices[i].position;
        out[size_t(i)] = Vec3{v.x * p.m[0] + v.y * p.m[4] + v.z * p.m[8] + p.m[12],
                              v.x * p.m[1] + v.y * p.m[5] + v.z * p.m[9] + p.m[13],
                              v.x * p.m[2] + v.y * p.m[6] + v.z * p.m[10] + p.m[14]};
    }
    return out;
}

Vec3 cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Whether p lies within eps of triangle (a, b, c): near its plane and inside its edges.
bool onTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, float eps)
{
    // Not normalized: the plane test below divides by the length instead, and the edge tests need
    // only signs. A triangle without area has length 0 and contains no point.
    const Vec3 n = cross(rzSub(b, a), rzSub(c, a));
    const float length = vec3Length(n);
    if (!(length > 0.0f))
        return false;
    if (std::fabs(vec3Dot(rzSub(p, a), n)) / length > eps)
        return false;
    // Each value tells on which side of one edge p falls, seen along n. Zero passes, so a point on
    // an edge or a corner counts as on the triangle.
    const float s0 = vec3Dot(cross(rzSub(b, a), rzSub(p, a)), n), s1 = vec3Dot(cross(rzSub(c, b), rzSub(p, b)), n),
                s2 = vec3Dot(cross(rzSub(a, c), rzSub(p, c)), n);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Parity of the faces a ray from p crosses (a direction no axis-aligned edge lies along).
bool insideByParity(const Vec3& p, const MeshObject* m, const std::vector<Vec3>& w)
{
    const Vec3 d{0.8017837f, 0.5345225f, 0.2672612f};
    int32_t crossings = 0;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        if (!rzValidCorners(m, face))
            continue;
        // Möller-Trumbore intersection: u and v are the hit's barycentric coordinates, and a hit
        // needs u >= 0, v >= 0 and u + v <= 1. w must hold m's own vertices in the same space as
        // p.
        const Vec3 &a = w[size_t(face.v0)], e1 = rzSub(w[size_t(face.v1)], a), e2 = rzSub(w[size_t(face.v2)], a);
        const Vec3 h = cross(d, e2);
        const float det = vec3Dot(e1, h);
        // The ray runs parallel to the face or the face has no area; dividing by det would be
        // meaningless.
        if (std::fabs(det) < 1e-12f)
            continue;
        const Vec3 s = rzSub(p, a);
        const float u = vec3Dot(s, h) / det;
        if (u < 0.0f || u > 1.0f)
            continue;
        const Vec3 q = cross(s, e1);
        const float v = vec3Dot(d, q) / det;
        if (v < 0.0f || u + v > 1.0f)
            continue;
        // Only hits ahead of p count. From the centre of a closed cube the ray leaves once, which
        // is odd and so inside; from outside it crosses 0 or 2 faces. The winding of the faces
        // plays no part.
        if (vec3Dot(e2, q) / det > 0.0f)
            ++crossings;
    }
    return (crossings & 1) != 0;
}

// Whether an empty result means the operand lies wholly on the side its keep mode discards: its
// first vertex off the other's surface, tested against the other.
bool emptyMeansDiscarded(const GenBooleanWorker& w, const MeshObject* operand, const MeshObject* other)
{
    // Reads the scene's own objects, since the worker has already freed its copies.
    const std::vector<Vec3> mine = placedPositions(operand), theirs = placedPositions(other);
    const float eps = tolCoarse();
    for (const Vec3& p : mine) {
        bool onSurface = false;
        for (int32_t f = 0; f < other->faceCount && !onSurface; ++f) {
            const MeshFace& face = other->faces[f];
            onSurface = rzValidCorners(other, face) &&
                        onTriangle(p, theirs[size_t(face.v0)], theirs[size_t(face.v1)], theirs[size_t(face.v2)], eps);
        }
        if (onSurface)
            continue;
        // Keep mode 1 keeps what lies outside an outward cutter; the cutter sign swaps the sides.
        const bool keepsOutside = (w.keep == 1) != (w.cutterSign < 0.0f);
        // Example for ADD (keep 1, sign 1): keepsOutside is true, so a vertex inside the other
        // object gives false and one outside gives true only if the two values match; two separate
        // objects therefore need the opposite reading of SUB.
        return insideByParity(p, other, theirs) == keepsOutside;
    }
    // No vertex gave a verdict, because all lie on the other surface or there are none; the
    // operand is kept.
    return false;
}

// Empties the slot but leaves the count alone: place refills it, genRemoveWorldMovingLast closes
// the gap.
void releaseInSlot(SceneContext* s, int32_t index)
{
    sceneFreeWorldBuffers(s, index);
    meshDelete(s->worldObjects[index]);
    s->worldObjects[index] = nullptr;
}

// The old mesh is deleted before name is read, so name must not point into it; callers pass a copy
// made beforehand.
void place(SceneContext* s, int32_t index, MeshObject* result, int32_t layer, const char* name)
{
    releaseInSlot(s, index);
    s->worldObjects[index] = result;
    result->sceneId = layer;
    std::memcpy(result->name, name, MESH_NAME_SIZE);
    result->changed = 1;
}

void logLine(const char* text)
{
    if (genBooleanLog != nullptr)
        genBooleanLog(text);
}

const char* commandName(GenBooleanKind kind)
{
    return kind == GEN_BOOLEAN_ADD ? "BOOLEAN ADD" : kind == GEN_BOOLEAN_SUB ? "BOOLEAN SUB" : "WAZABOOL";
}

// Names, layers and ghosts are taken first, because place deletes the operands they come from.
void applyAddSub(SceneContext* s, GenBooleanHandoff& h)
{
    const int32_t a = s->selectedObject, b = s->selectedObject2;
    const int32_t index[2] = {a, b};
    char names[2][MESH_NAME_SIZE];
    int32_t layers[2];
    MeshObject* ghosts[2] = {nullptr, nullptr};
    bool removes[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        const MeshObject* o = s->worldObjects[index[k]];
        std::memcpy(names[k], o->name, MESH_NAME_SIZE);
        layers[k] = o->sceneId;
        // An operand that already has a ghost passes that one on, not its present mesh, so the
        // ghost survives repeated ADDs.
        if (h.kind == GEN_BOOLEAN_ADD && ghostCopies != 0)
            ghosts[k] = meshClone(o->booleanSource != nullptr ? o->booleanSource : o);
    }
    // Both verdicts are reached before anything is placed, since each test needs both original
    // operands.
    for (int k = 0; k < 2; ++k) {
        const GenBooleanWorker& w = h.workers[k];
        removes[k] = w.result == nullptr &&
                     emptyMeansDiscarded(w, s->worldObjects[index[k]], s->worldObjects[index[1 - k]]);
    }
    // Results first, then removals from the higher index down.
    for (int k = 0; k < 2; ++k) {
        GenBooleanWorker& w = h.workers[k];
        if (w.result == nullptr)
            continue;
        place(s, index[k], w.result, layers[k], names[k]);
        if (ghosts[k] != nullptr) {
            w.result->booleanSource = meshWeldAndSimplify(ghosts[k]);
            meshDelete(ghosts[k]);
            ghosts[k] = nullptr;
        }
        // The table owns the mesh now; left set, it would be freed again with the handoff.
        w.result = nullptr;
    }
    for (MeshObject*& g : ghosts) {
        meshDelete(g);
        g = nullptr;
    }
    // Remembered by pointer, because a removal can move an object to another index.
    MeshObject* focus[2] = {s->worldObjects[a], s->worldObjects[b]};
    // With a = 1, b = 4 and five objects, slot 4 goes first. Removing slot 1 first would move
    // object 4 into it and leave index 4 stale.
    const int first = a > b ? 0 : 1;
    for (const int k : {first, 1 - first})
        if (removes[k]) {
            focus[k] = nullptr;
            genRemoveWorldMovingLast(s, index[k]);
        }
    // After a removal an index may hold the object moved in, or none, which is ignored.
    genClearObjectMarks(s, a);
    genClearObjectMarks(s, b);
    // The focus pair follows its objects; a removed one keeps its index.
    for (int k = 0; k < 2; ++k) {
        int32_t& selected = k == 0 ? s->selectedObject : s->selectedObject2;
        for (int32_t i = 0; focus[k] != nullptr && i < s->worldCount; ++i)
            if (s->worldObjects[i] == focus[k])
                selected = i;
        // Example: slot 4 of five objects is removed, four remain, and the index becomes 3.
        selected = std::min(selected, s->worldCount - 1);
    }
}

// Both halves come from A; B stays untouched. The first half takes A's slot and the second is
// appended. If only the second exists, A is removed first: with three objects and a = 0, object 2
// moves to slot 0 and the half lands in slot 2.
void applySplit(SceneContext* s, GenBooleanHandoff& h)
{
    const int32_t a = s->selectedObject;
    GenBooleanWorker &first = h.workers[0], &second = h.workers[1];
    // A that the cut does not reach stays whole.
    if (first.result == nullptr && second.result == nullptr)
        return;
    char name[MESH_NAME_SIZE];
    std::memcpy(name, s->worldObjects[a]->name, MESH_NAME_SIZE);
    const int32_t layer = s->worldObjects[a]->sceneId;
    if (first.result != nullptr) {
        place(s, a, first.result, layer, name);
        first.result = nullptr;
        genClearObjectMarks(s, a);
    } else {
        genRemoveWorldMovingLast(s, a);
    }
    if (second.result != nullptr && s->worldCount < GEN_OBJECT_SLOTS) {
        MeshObject* part = second.result;
        second.result = nullptr;
        const int32_t at = s->worldCount++;
        s->worldObjects[at] = part;
        part->sceneId = layer;
        std::memcpy(part->name, name, MESH_NAME_SIZE);
        part->changed = 1;
        genClearObjectMarks(s, at);
    }
}

bool drive(SceneContext* s, GenBooleanKind kind, bool leftShift)
{
    // Each thread's lambda holds its own reference, so the handoff outlives this function when the
    // threads are detached.
    auto handoff = std::make_shared<GenBooleanHandoff>();
    if (scriptStopRequested() || !genBooleanPrepare(s, kind, leftShift, *handoff))
        return false;
    std::thread threads[2];
    for (int k = 0; k < 2; ++k)
        threads[k] = std::thread([handoff, k] {
            genBooleanRunWorker(handoff->workers[k]);
            // The flag is set under the lock, so it cannot change between the driver's check and
            // its wait. It comes after the worker body, so a driver that sees it also sees the
            // stored result.
            std::lock_guard<std::mutex> held(handoff->lock);
            (k == 0 ? handoff->firstDone : handoff->secondDone).store(1, std::memory_order_release);
            handoff->finished.notify_all();
        });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(genBooleanWaitBoundMs.load());
    // The loop tests completion before the stop request and the deadline, so two finished workers
    // count as done even if either comes at the same moment.
    bool done = false;
    {
        std::unique_lock<std::mutex> held(handoff->lock);
        auto both = [&] {
            return handoff->firstDone.load(std::memory_order_acquire) != 0 &&
                   handoff->secondDone.load(std::memory_order_acquire) != 0;
        };
        // Woken at least every 10 ms to look at the stop request.
        while (!(done = both()) && !scriptStopRequested() && std::chrono::steady_clock::now() < until)
            handoff->finished.wait_for(held, std::chrono::milliseconds(10));
    }
    char text[160];
    if (!done) {
        // The workers own their copies and the handoff: they finish and free it on their own.
        for (std::thread& t : threads)
            t.detach();
        std::snprintf(text, sizeof text, "RedUvizuz: %s %s; the objects are kept", commandName(kind),
                      scriptStopRequested() ? "stopped" : "did not finish in time");
        logLine(text);
        return false;
    }
    // Both flags are set, so this wait is short; destroying a std::thread that is still joinable
    // would end the program.
    for (std::thread& t : threads)
        t.join();
    const GenBooleanWorker &w0 = handoff->workers[0], &w1 = handoff->workers[1];
    // One stopped half is enough to drop both, as the halves only fit together.
    if (w0.stopped || w1.stopped)
        return false;
    // Must come before apply, which would take a failed job's null for an empty result and might
    // remove the operand.
    if (w0.failed || w1.failed) {
        std::snprintf(text, sizeof text, "RedUvizuz: %s could not be computed; the objects are kept", commandName(kind));
        logLine(text);
        return false;
    }
    genBooleanApply(s, *handoff);
    // Also true when both halves of a split were empty and A was left whole.
    return true;
}

} // namespace

void genRemoveWorldMovingLast(SceneContext* s, int32_t index)
{
    const int32_t last = s->worldCount - 1;
    // All releases run while the slot still holds its own entries; after the move they would hit
    // the last object's.
    sceneUnlinkWorldObject(s, index);
    releaseInSlot(s, index);
    sceneReleaseWorldBones(s, index);
    if (index != last) {
        s->worldObjects[index] = s->worldObjects[last];
        s->worldBuffers[index] = s->worldBuffers[last];
        s->worldShadowBuffers[index] = s->worldShadowBuffers[last];
        s->worldEdgeBuffers[index] = s->worldEdgeBuffers[last];
        s->worldBuffers4[index] = s->worldBuffers4[last];
        s->worldBoneTrees[index] = s->worldBoneTrees[last];
        s->savedBoneTrees[index] = s->savedBoneTrees[last];
        s->worldBoneTreeBorrowed[index] = s->worldBoneTreeBorrowed[last];
        s->worldNodes[index] = s->worldNodes[last];
        s->worldNodeCount[index] = s->worldNodeCount[last];
        if (s->worldObjects[index] != nullptr)
            s->worldObjects[index]->changed = 1;
    }
    // The moved entries are cleared here without being freed, or two slots would own the same mesh
    // and buffers. When index is the last slot, this only resets it.
    s->worldObjects[last] = nullptr;
    s->worldBuffers[last] = s->worldShadowBuffers[last] = s->worldEdgeBuffers[last] = s->worldBuffers4[last] = nullptr;
    s->worldBoneTrees[last] = s->savedBoneTrees[last] = nullptr;
    s->worldBoneTreeBorrowed[last] = 0;
    s->worldNodes[last] = nullptr;
    s->worldNodeCount[last] = 0;
    s->worldCount = last;
}

bool genBooleanPrepare(SceneContext* s, GenBooleanKind kind, bool exact, GenBooleanHandoff& h)
{
    const int32_t a = s->selectedObject, b = s->selectedObject2;
    if (selectionMode != 0 || !genValidWorld(s, a) || !genValidWorld(s, b))
        return false;
    if (kind != GEN_BOOLEAN_SPLIT && (addedSelectionMode != 0 || a == b))
        return false;
    MeshObject* A = s->worldObjects[a];
    MeshObject* B = s->worldObjects[b];
    // Done on the scene's objects before cloning, so the copies carry the part numbers. Only the
    // split can get here with A equal to B.
    meshLabelConnectedParts(A);
    if (B != A)
        meshLabelConnectedParts(B);
    h.kind = kind;
    for (int k = 0; k < 2; ++k) {
        GenBooleanWorker& w = h.workers[k];
        // ADD and SUB: the first worker cuts A by B, the second B by A. WAZABOOL: both cut A by B.
        const bool aFirst = kind == GEN_BOOLEAN_SPLIT || k == 0;
        const MeshObject* first = aFirst ? A : B;
        const MeshObject* cutter = aFirst ? B : A;
        // Each worker needs its own pair, as it reorders the vertices and deletes both meshes at
        // the end.
        w.first = operandCopy(first);
        w.cutter = operandCopy(cutter);
        w.operand = kind == GEN_BOOLEAN_SPLIT ? 0 : k;
        w.exact = exact ? 1 : 0;
        if (kind == GEN_BOOLEAN_SPLIT) {
            // With the cutter sign at -1 the sides swap: keep 2 gives the part of A outside B,
            // which stays in A's slot, and keep 1 the part inside, which is appended.
            w.keep = k == 0 ? 2 : 1;
            w.cutterSign = -1.0f;
            w.testSign = 1.0f;
            w.clean = false;
        } else {
            w.keep = kind == GEN_BOOLEAN_ADD ? 1 : 2;
            // World objects of every kind share one winding, so the cut tree faces the same way
            // whatever the kind of the object cut with: an exterior is added and taken away as a
            // room of its shape is.
            w.cutterSign = 1.0f;
            w.testSign = k == 0 ? -1.0f : 1.0f;
            w.clean = true;
        }
    }
    return true;
}

// Expects both workers finished with neither failed nor stopped set, as drive ensures.
void genBooleanApply(SceneContext* s, GenBooleanHandoff& h)
{
    if (h.kind == GEN_BOOLEAN_SPLIT)
        applySplit(s, h);
    else
        applyAddSub(s, h);
}

// leftShift reaches meshBooleanOp as its exact argument, by way of drive and genBooleanPrepare.
bool genBooleanAdd(SceneContext* scene, bool leftShift) { return drive(scene, GEN_BOOLEAN_ADD, leftShift); }
bool genBooleanSub(SceneContext* scene, bool leftShift) { return drive(scene, GEN_BOOLEAN_SUB, leftShift); }
bool genBooleanSplit(SceneContext* scene, bool leftShift) { return drive(scene, GEN_BOOLEAN_SPLIT, leftShift); }

void genClearObjectMarks(SceneContext* scene, int32_t index)
{
    if (!genValidAddressed(scene, index))
        return;
    genClearMeshMarks(genAddressedArray(scene)[index]);
}
