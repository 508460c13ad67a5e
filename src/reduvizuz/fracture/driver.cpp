/*
 * Breaks a world object into pieces by repeated halving. The object is turned inside out, moved
 * into a normalised box and put at the root of a binary tree stored in one flat table; each level
 * cuts the pieces of the level before and writes two child slots per piece. Levels 0 and 1 run on
 * the calling thread, later ones on worker threads when there are any. The pieces of the last
 * completed level are mapped back to the object's space and appended to the world with selection
 * mark 2, after which the whole table is freed.
 */
#include "reduvizuz/fracture/driver.h"

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/refine/tessellate.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "reduvizuz/fracture/split.h"
#include "reduvizuz/fracture/workers.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Index of the last level to cut, not a piece count: 3 cuts levels 0 to 3 and gives up to 16
// pieces, 0 gives up to two, and -1 makes no cut.
int32_t fractureLevels = 3;
// A source of 0 or more overrides the index passed to genFractureRun and turns on placement over
// the target's faces; -1 means an ordinary run.
int32_t fracturePatchSource = -1;
int32_t fracturePatchTarget = -1;

namespace {

constexpr int32_t ANGLES[10] = {0, 67, 25, 45, 33, 14, 77, 29, 56, 89};

// Three cutting angles that move along ANGLES, one step per piece. From the initial 67, 25, 0 the
// first slide gives 25, 0, 0. Both cutting functions slide on the calling thread in piece order,
// so the angles do not depend on which worker gets a piece.
struct AngleWindow {
    float a = 67.0f, b = 25.0f, c = 0.0f;
    int32_t f = 0;
    void slide(int32_t i)
    {
        a = b;
        b = c;
        c = float(ANGLES[(f + i) % 10]);
    }
};

// Levels start at slots 0, 1, 3, 7 and so on, so the children of slot k are 2k + 1 and 2k + 2.
int32_t levelStart(int32_t level) { return (1 << level) - 1; }

// Piece 0: the object turned inside out, parts labelled, simplified, baked and put into the unit box.
MeshObject* preparePiece(const MeshObject* object, Vec3& m, Vec3& e)
{
    MeshObject* x = meshCloneInverted(object);
    meshLabelConnectedParts(x);
    MeshObject* p = meshSimplifyRepeated(x);
    // The simplifier may hand back its input, in which case deleting x would destroy the result.
    if (p != x)
        meshDelete(x);
    Mat4 R;
    mat4Identity(R);
    mat4RotateEulerDeg(R, p->rotation.x, p->rotation.y, p->rotation.z);
    // Copied before the translation is added, so R stays a pure rotation beside the full transform
    // T.
    Mat4 T = R;
    mat4AddTranslation(T, p->position.x, p->position.y, p->position.z);
    meshTransformInPlace(p, T, R);
    // The pose is now part of the vertices; leaving it set would apply it twice.
    p->position = p->rotation = Vec3{0.0f, 0.0f, 0.0f};
    genFractureBox(p, m, e);
    for (int32_t i = 0; i < p->vertexCount; ++i) {
        // finishedPiece reverses this with m and e: for m = 10 and e = 4, x = 12 becomes 0.5, and
        // 0.5 * 4 + 10 is 12 again.
        const Vec3 q = rzSub(p->vertices[i].position, m);
        p->vertices[i].position = Vec3{q.x / e.x, q.y / e.y, q.z / e.z};
    }
    return p;
}

// World object index goes; the last one moves into its slot with its selection mark.
void removeSource(SceneContext* s, int32_t index)
{
    // Index and mark are read before the removal lowers worldCount. The caller has checked the
    // object, so there is at least one.
    const int32_t last = s->worldCount - 1;
    const int32_t mark = selectionMarks[last];
    genRemoveWorldMovingLast(s, index);
    if (index != last)
        selectionMarks[index] = mark;
    selectionMarks[last] = 0;
}

// The levels the calling thread cuts (and, without workers, every level).
void cutOnCaller(std::vector<MeshObject*>& table, int32_t level, AngleWindow& angles, bool lastLevel)
{
    const int32_t s = levelStart(level), c = 1 << level, next = levelStart(level + 1);
    for (int32_t i = 0; i < c && !scriptWorkMustStop(); ++i) {
        MeshObject* piece = table[size_t(s + i)];
        // A missing piece leaves its two child slots null, and the gap carries on through the
        // deeper levels.
        if (piece == nullptr)
            continue;
        angles.slide(i);
        MeshObject** a = &table[size_t(next + 2 * i)];
        MeshObject** b = &table[size_t(next + 2 * i + 1)];
        // In the first two levels a piece with many faces is passed on whole as child a, and child
        // b stays null. It is cloned because every table slot is deleted separately at the end.
        if (level < 2 && piece->faceCount >= FRACTURE_WHOLE_FACES)
            *a = meshClone(piece);
        else
            genFractureCut(piece, angles.a, angles.b, angles.c, a, b, lastLevel && level >= 2);
    }
}

void cutOnWorkers(std::vector<MeshObject*>& table, int32_t level, AngleWindow& angles, bool lastLevel)
{
    const int32_t s = levelStart(level), c = 1 << level, next = levelStart(level + 1);
    // Eight pieces on three threads give batches of 2; four pieces on eight threads give 0, raised
    // to 1. The thread count must not be 0 here, which holds because workers are started only when
    // it is positive.
    const int32_t batch = std::clamp(c / fractureThreadCount, 1, FRACTURE_MAX_JOBS);
    for (int32_t i = 0; i < fractureThreadCount; ++i)
        fractureWorkers[i].lastLevel = lastLevel ? 1 : 0;
    for (int32_t i = 0; i < c && !scriptWorkMustStop(); ++i) {
        MeshObject* piece = table[size_t(s + i)];
        if (piece == nullptr)
            continue;
        const int32_t w = genFractureWaitIdleWorker();
        angles.slide(i);
        FractureWorker& r = fractureWorkers[w];
        const int32_t j = r.jobCount.load(std::memory_order_relaxed);
        r.piece[j] = piece;
        r.angleA[j] = angles.a;
        r.angleB[j] = angles.b;
        r.angleC[j] = angles.c;
        // Workers write straight into the table. It is never resized during a run, so the
        // addresses stay valid, and no two jobs share a slot.
        r.resultA[j] = &table[size_t(next + 2 * i)];
        r.resultB[j] = &table[size_t(next + 2 * i + 1)];
        // The release store comes after the job's fields, so a thread that reads the new count
        // with acquire also sees them.
        r.jobCount.store(j + 1, std::memory_order_release);
        if (j + 1 >= batch)
            genFractureHandOver(w);
    }
    // Hands over batches that never filled up: 16 pieces in batches of 5 leave at least one piece
    // queued.
    for (int32_t w = 0; w < fractureThreadCount; ++w)
        if (fractureWorkers[w].go.load(std::memory_order_acquire) == 0 &&
            fractureWorkers[w].jobCount.load(std::memory_order_acquire) > 0)
            genFractureHandOver(w);
    // The next level reads the slots these jobs fill, so it cannot begin before they are done.
    genFractureWaitWorkers();
}

// A piece back in the object's space, centred on its centroid, named and kinded like the object.
MeshObject* finishedPiece(const MeshObject* piece, const Vec3& m, const Vec3& e, const char* name, int32_t kind,
                          Vec3& centroid)
{
    // Inverting again undoes the inversion made in preparePiece.
    MeshObject* y = meshCloneInverted(piece);
    meshUpdateWorldCoords(y);
    for (int32_t i = 0; i < y->vertexCount; ++i)
        y->vertices[i].position = rzAdd(rzMul(e, y->vertices[i].worldPosition), m);
    y->position = y->rotation = Vec3{0.0f, 0.0f, 0.0f};
    centroid = meshRecenterOnCentroid(y);
    // The vertices are now relative to the centroid, so this position keeps the piece where it was
    // cut.
    y->position = centroid;
    std::memcpy(y->name, name, MESH_NAME_SIZE);
    y->renderFlags0 = kind;
    return y;
}

void appendPiece(SceneContext* s, MeshObject* y)
{
    const int32_t slot = genAppendWorld(s, y);
    if (slot < 0)
        return;
    // Mark 2 sets new pieces apart from objects marked 1, so the loop in rzBroken does not break
    // them again; the command turns it into 1 when it finishes.
    selectionMarks[slot] = 2;
    meshResetFaceMarks(y);
    y->changed = 1;
}

// BROKEPATCH's target, subdivided until it has a face per piece; null when it has no face.
MeshObject* patchSurface(SceneContext* s, int32_t target, int32_t pieces)
{
    if (!genValidWorld(s, target) || s->worldObjects[target]->faceCount <= 0)
        return nullptr;
    MeshObject* z = meshClone(s->worldObjects[target]);
    // Allows for four faces from each one and stops before that would exceed genSizeCap, so the
    // surface may still have fewer faces than pieces. The product is 64-bit to avoid overflow.
    while (z->faceCount < pieces && int64_t(z->faceCount) * 4 <= genSizeCap) {
        MeshObject* finer = meshTesselate(z);
        meshDelete(z);
        z = finer;
    }
    // The tags serve patchPoint as taken marks; they are set on the clone, not on the target.
    for (int32_t f = 0; f < z->faceCount; ++f)
        z->faces[f].tag = 0;
    meshUpdateWorldCoords(z);
    return z;
}

// Spreads the pieces over the face list: with 48 faces and 16 pieces, piece 1 starts at face 2 and
// piece 15 at face 44. From there it takes the next untagged face and returns its centre; if none
// is left up to the end, the starting face is used again.
Vec3 patchPoint(MeshObject* z, int32_t i, int32_t c)
{
    const int32_t j0 = int32_t(int64_t(i) * (z->faceCount - 1) / c);
    int32_t f = j0;
    while (f < z->faceCount && z->faces[f].tag != 0)
        ++f;
    if (f >= z->faceCount)
        f = j0;
    MeshFace& face = z->faces[f];
    face.tag = 1;
    return rzScale(rzAdd(rzAdd(z->vertices[face.v0].worldPosition, z->vertices[face.v1].worldPosition),
                         z->vertices[face.v2].worldPosition),
                   1.0f / 3.0f);
}

} // namespace

void genFractureRun(SceneContext* s, int32_t index, int32_t down)
{
    const int32_t P = fracturePatchSource >= 0 ? fracturePatchSource : index;
    if (!genValidWorld(s, P))
        return;
    char name[MESH_NAME_SIZE];
    // Name and geometry are copied out before removeSource takes the object away.
    std::memcpy(name, s->worldObjects[P]->name, MESH_NAME_SIZE);
    genFractureSetThreadCount();
    std::vector<MeshObject*> table(FRACTURE_TABLE_SLOTS, nullptr);
    Vec3 m, e;
    table[0] = preparePiece(s->worldObjects[P], m, e);
    const int32_t kind = table[0]->renderFlags0;
    removeSource(s, P);

    const int32_t levels = std::clamp(fractureLevels, -1, FRACTURE_MAX_LEVEL);
    fractureRunning.store(1, std::memory_order_release);
    bool workers = false;
    AngleWindow angles;
    int32_t collected = 0;
    for (int32_t level = 0; level <= levels; ++level) {
        if (level > 0 && scriptStopRequested())
            break;
        const int32_t c = 1 << level;
        const bool last = level == levels;
        if (c < 3 || !workers) {
            // The down shift is raised for levels 0 and 1 at most and lowered again after each, so
            // the workers' levels run without it.
            if (c < 3 && down == 1)
                fractureDownShift.store(1, std::memory_order_release);
            cutOnCaller(table, level, angles, last);
            fractureDownShift.store(0, std::memory_order_release);
            if (c == 2 && fractureThreadCount > 0) {
                genFractureStartWorkers();
                workers = true;
            }
        } else {
            cutOnWorkers(table, level, angles, last);
        }
        // A level the stop request cut short is not kept: the pieces are those of the level before.
        if (scriptWorkMustStop())
            break;
        // Advances by the level's piece count, so levels 0 to 4 start at offsets 0, 1, 3, 7 and 5.
        angles.f = (angles.f + c) % 10;
        collected = level + 1;
    }
    if (workers)
        genFractureStopWorkers();
    fractureRunning.store(0, std::memory_order_release);

    // With three completed levels these are slots 7 to 14. If the run stopped before finishing
    // level 0, it is slot 0 alone, and the object comes back as one piece.
    const int32_t first = levelStart(collected), c = 1 << collected;
    MeshObject* z = fracturePatchSource >= 0 ? patchSurface(s, fracturePatchTarget, c) : nullptr;
    for (int32_t i = 0; i < c; ++i) {
        // Asked for before the null test, so a missing piece still uses up a face and the others
        // keep theirs.
        const Vec3 q = z != nullptr ? patchPoint(z, i, c) : Vec3{0.0f, 0.0f, 0.0f};
        const MeshObject* piece = table[size_t(first + i)];
        if (piece == nullptr)
            continue;
        Vec3 centroid;
        MeshObject* y = finishedPiece(piece, m, e, name, kind, centroid);
        if (z != nullptr)
            y->position = q;
        appendPiece(s, y);
    }
    meshDelete(z);
    // Cleared so that the next ordinary run breaks the object it is given.
    fracturePatchSource = fracturePatchTarget = -1;
    for (MeshObject*& piece : table) {
        meshDelete(piece);
        piece = nullptr;
    }
}

void genFractureObject(SceneContext* scene, int32_t index) { genFractureRun(scene, index, 0); }
