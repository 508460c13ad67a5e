/*
 * Removes objects from the scene's added and world tables, and inserts one at the front of the
 * added table, without leaving gaps. A removal first settles what refers to the object (clones,
 * links, names), then releases what its slot owns, then closes the gap by shifting later slots
 * down or by moving the last one in. A slot vacated by such a move is blanked afterwards, since
 * the move leaves a second copy of its pointers there. Objects that change slot get changed = 1.
 * World and added removals index the same light rows.
 */
#include "reduvizuz/delete_selected.h"

#include "mesh/mesh_object.h"
#include "reduvizuz/bookkeeping.h"
#include "reduvizuz/reduvizuz_state.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_housekeeping.h"

#include <cstdlib>
#include <cstring>

namespace {

// Entries s + 1 .. n - 1 of the row move to s .. n - 2; the last slot is then left for the caller.
template <class T>
void moveDown(T* row, int32_t s, int32_t n)
{
    // With s = 1 and n = 4, entries 2 and 3 land in 1 and 2 while entry 3 keeps its old value;
    // with s = n - 1 nothing moves.
    for (int32_t i = s; i + 1 < n; ++i)
        row[i] = row[i + 1];
}

// Same shift for tables whose rows are arrays: an array cannot be assigned, so each row is copied
// as bytes, which requires T to be trivially copyable.
template <class T, size_t K>
void moveDownRows(T (*rows)[K], int32_t s, int32_t n)
{
    for (int32_t i = s; i + 1 < n; ++i)
        std::memcpy(rows[i], rows[i + 1], sizeof(rows[i]));
}

// Shifts the three light tables together so that candidates, keys and count of a row stay matched,
// then zeroes row n - 1. n must be at least 1, and the callers come here only when lightCount is
// above 0.
void moveLightRows(SceneContext* sc, int32_t s, int32_t n)
{
    moveDownRows(sc->lightCandidates, s, n);
    moveDownRows(sc->lightCandidateKeys, s, n);
    moveDown(sc->lightCandidateCounts, s, n);
    const int32_t last = n - 1;
    std::memset(sc->lightCandidates[last], 0, sizeof(sc->lightCandidates[last]));
    std::memset(sc->lightCandidateKeys[last], 0, sizeof(sc->lightCandidateKeys[last]));
    sc->lightCandidateCounts[last] = 0;
}

// Ends the slot's ownership. Clones that draw with this slot's buffers must have been settled
// before, or they would keep pointers to freed buffers.
void releaseAddedSlot(SceneContext* sc, int32_t s)
{
    sceneFreeAddedBuffers(sc, s);
    sc->addedEdgeBuffers[s] = sc->addedBuffers[s] = sc->addedMorphBuffers[s] = sc->addedDiffuseBuffers[s] = nullptr;
    sceneReleaseMesh(sc->addedObjects[s]);
    sceneReleaseMesh(sc->addedEnvPhysics[s]);
    // The loop variable is a reference to the table entry, so the null replaces the freed pointer
    // in the table itself.
    for (AddedPlacement*& placement : sc->addedPlacements[s]) {
        std::free(placement);
        placement = nullptr;
    }
}

// Blanks without freeing, so the contents must already have been released or moved to another
// slot; otherwise they leak. objectFlagsA and addedAnimMode are left as they are.
void clearAddedSlot(SceneContext* sc, int32_t last)
{
    sc->addedObjects[last] = nullptr;
    sc->addedObjectFlag[last] = 0;
    sc->addedEdgeBuffers[last] = sc->addedBuffers[last] = sc->addedMorphBuffers[last] = sc->addedDiffuseBuffers[last] =
        nullptr;
    sc->addedEnvPhysics[last] = nullptr;
    for (AddedPlacement*& placement : sc->addedPlacements[last])
        placement = nullptr;
    sc->addedTags[last] = 0;
}

} // namespace

// Walks the added table once and treats each clone by its source index; a negative cloneSource
// means the object stands alone. With s = -1, removed is null and the copying branch is never
// taken. Must run while the removed object's mesh still exists, because the copies are made from
// it.
void genSettleAddedClones(SceneContext* sc, int32_t s, int32_t from, int32_t to)
{
    const int32_t n = genClampedCount(sc->addedCount);
    MeshObject* removed = s >= 0 && s < n ? sc->addedObjects[s] : nullptr;
    for (int32_t j = 0; j < n; ++j) {
        MeshObject* o = sc->addedObjects[j];
        if (j == s || o == nullptr || o->cloneSource < 0)
            continue;
        if (o->cloneSource == s && removed != nullptr) {
            meshTakeGeometry(o, meshClone(removed));
            o->cloneSource = -1;
            // Dropped without freeing: these pointers are shared with the source, whose own slot
            // releases them.
            sc->addedEdgeBuffers[j] = sc->addedBuffers[j] = sc->addedMorphBuffers[j] = sc->addedDiffuseBuffers[j] = nullptr;
            o->changed = 1;
        } else if (from >= 0 && o->cloneSource == from) {
            // With six objects and slot 2 removed by moving the last one in, from is 5 and to is
            // 2, so a clone of 5 now shows 2.
            o->cloneSource = to;
        }
    }
}

void genRemoveAddedMovingLast(SceneContext* sc, int32_t s)
{
    const int32_t n = genClampedCount(sc->addedCount);
    if (s < 0 || s >= n)
        return;
    const int32_t last = n - 1;
    // Settled before the release below, which frees the mesh that the clones copy. It also
    // precedes the move, so if the last object is itself a clone of s, it is already independent
    // when it is copied down.
    genSettleAddedClones(sc, s, last, s);
    sceneUnlinkAddedObject(sc, s);
    releaseAddedSlot(sc, s);
    if (s != last) {
        sc->addedObjects[s] = sc->addedObjects[last];
        sc->addedObjectFlag[s] = sc->addedObjectFlag[last];
        sc->addedEdgeBuffers[s] = sc->addedEdgeBuffers[last];
        sc->addedBuffers[s] = sc->addedBuffers[last];
        sc->addedMorphBuffers[s] = sc->addedMorphBuffers[last];
        sc->addedDiffuseBuffers[s] = sc->addedDiffuseBuffers[last];
        sc->addedEnvPhysics[s] = sc->addedEnvPhysics[last];
        // Copies the placement pointers, not the placements. Ownership passes to slot s once
        // clearAddedSlot nulls the originals.
        std::memcpy(sc->addedPlacements[s], sc->addedPlacements[last], sizeof(sc->addedPlacements[s]));
        sc->objectFlagsA[s] = sc->objectFlagsA[last];
        sc->addedAnimMode[s] = sc->addedAnimMode[last];
        sc->addedTags[s] = sc->addedTags[last];
        if (sc->lightCount > 0) {
            std::memcpy(sc->lightCandidates[s], sc->lightCandidates[last], sizeof(sc->lightCandidates[s]));
            std::memcpy(sc->lightCandidateKeys[s], sc->lightCandidateKeys[last], sizeof(sc->lightCandidateKeys[s]));
            sc->lightCandidateCounts[s] = sc->lightCandidateCounts[last];
            // With this range the shift loops run zero times, so the call just zeroes the light
            // row of the vacated slot.
            moveLightRows(sc, last, last + 1);
        }
        if (sc->addedObjects[s] != nullptr)
            sc->addedObjects[s]->changed = 1;
    }
    // When s is the last slot this is a self-assignment, and the next line still clears the mark.
    selectionMarks[s] = selectionMarks[last];
    selectionMarks[last] = 0;
    clearAddedSlot(sc, last);
    sc->addedCount = last;
}

// Takes ownership of mesh: it is stored in slot 0, or deleted when the table is full.
void genInsertAddedFirst(SceneContext* sc, MeshObject* mesh)
{
    const int32_t n = genClampedCount(sc->addedCount);
    if (n >= GEN_OBJECT_SLOTS) {
        meshDelete(mesh);
        return;
    }
    // Runs from the top down so that each slot is read before it is overwritten. Three objects in
    // 0 to 2 end up in 1 to 3.
    for (int32_t k = n; k > 0; --k) {
        sc->addedObjects[k] = sc->addedObjects[k - 1];
        sc->addedObjectFlag[k] = sc->addedObjectFlag[k - 1];
        sc->addedEdgeBuffers[k] = sc->addedEdgeBuffers[k - 1];
        sc->addedBuffers[k] = sc->addedBuffers[k - 1];
        sc->addedMorphBuffers[k] = sc->addedMorphBuffers[k - 1];
        sc->addedDiffuseBuffers[k] = sc->addedDiffuseBuffers[k - 1];
        sc->addedEnvPhysics[k] = sc->addedEnvPhysics[k - 1];
        std::memcpy(sc->addedPlacements[k], sc->addedPlacements[k - 1], sizeof(sc->addedPlacements[k]));
        sc->objectFlagsA[k] = sc->objectFlagsA[k - 1];
        sc->addedAnimMode[k] = sc->addedAnimMode[k - 1];
        sc->addedTags[k] = sc->addedTags[k - 1];
        if (MeshObject* o = sc->addedObjects[k]; o != nullptr) {
            // Every source moves up by one as well, so a clone of slot 0 now refers to slot 1.
            if (o->cloneSource >= 0)
                ++o->cloneSource;
            o->changed = 1;
        }
    }
    const int32_t tag0 = sc->addedTags[0];
    // Slot 0 still holds the pointers just copied to slot 1. They are blanked, not freed, and the
    // tag is saved around the call because clearing would zero it.
    clearAddedSlot(sc, 0);
    sc->addedTags[0] = tag0;
    sc->addedObjects[0] = mesh;
    sc->addedCount = n + 1;
}

void genDeleteSelectedAdded(SceneContext* sc)
{
    const int32_t s = sc->selectedObject;
    const int32_t n = genClampedCount(sc->addedCount);
    if (s < 0 || s >= n || sc->addedObjects[s] == nullptr)
        return;
    // The names, references, position and nearest object are all dealt with while the object is
    // still in its slot; after the release its position could no longer be read.
    genRenameNavPieces(s, sc, true);
    sceneForgetAddedObject(sc, s);
    const Vec3 at = sc->addedObjects[s]->position;
    const int32_t t = genNearestObject(s, at, sc);

    // Clones of later objects follow their sources down one slot.
    genSettleAddedClones(sc, s, -1, -1);
    // Clones of s have just become independent, so the remaining sources are either below s and
    // stay, or above it and drop by one: with s = 2, source 5 becomes 4.
    for (int32_t j = 0; j < n; ++j)
        if (MeshObject* o = sc->addedObjects[j]; j != s && o != nullptr && o->cloneSource > s)
            --o->cloneSource;
    releaseAddedSlot(sc, s);

    const int32_t count = n - 1;
    sc->addedCount = count;
    if (count == 0) {
        addedSelectionMode = 0;
    } else {
        moveDown(sc->addedObjects, s, n);
        moveDown(sc->addedObjectFlag, s, n);
        moveDown(sc->addedEdgeBuffers, s, n);
        moveDown(sc->addedBuffers, s, n);
        moveDown(sc->addedMorphBuffers, s, n);
        moveDown(sc->addedDiffuseBuffers, s, n);
        moveDown(sc->addedEnvPhysics, s, n);
        moveDownRows(sc->addedPlacements, s, n);
        moveDown(sc->objectFlagsA, s, n);
        moveDown(sc->addedAnimMode, s, n);
        moveDown(sc->addedTags, s, n);
        if (sc->lightCount > 0)
            moveLightRows(sc, s, n);
        for (int32_t i = s; i < count; ++i)
            if (sc->addedObjects[i] != nullptr)
                sc->addedObjects[i]->changed = 1;
        // After the shift, slot n - 1 repeats the pointers of slot n - 2; nulling them leaves a
        // single owner.
        clearAddedSlot(sc, n - 1);
    }
    // The nearest object's index from before the move, as the selection rule has it.
    sc->selectedObject = t >= 0 && t < count ? t : 0;
    // When the table has become empty the index is 0 and count is 0, so the first test keeps the
    // table from being read.
    if (sc->selectedObject < count && sc->addedObjects[sc->selectedObject] != nullptr)
        sc->addedObjects[sc->selectedObject]->changed = 1;
}

void genDeleteSelectedWorld(SceneContext* sc)
{
    const int32_t s = sc->selectedObject;
    const int32_t n = genClampedCount(sc->worldCount);
    // Stays n when there is nothing to remove, so the clamping at the end also works for an
    // invalid or empty focus.
    int32_t count = n;
    if (s >= 0 && s < n && sc->worldObjects[s] != nullptr) {
        genRenameNavPieces(s, sc);
        sceneForgetWorldObject(sc, s);
        const Vec3 at = sc->worldObjects[s]->position;
        // The search includes the removed object itself.
        const int32_t t = genNearestObject(-1, at, sc);

        sceneFreeWorldBuffers(sc, s);
        sceneFreeObjectLightmaps(sc->worldObjects[s]);
        sceneReleaseMesh(sc->worldObjects[s]);
        sceneReleaseMesh(sc->worldObjectsAltA[s]);
        sceneReleaseMesh(sc->worldObjectsAltB[s]);
        sceneReleaseMesh(sc->worldObjPhysics[s]);
        sceneReleaseWorldBones(sc, s);

        count = n - 1;
        sc->worldCount = count;
        if (count >= 1) {
            moveDown(sc->worldObjects, s, n);
            moveDown(sc->worldObjectLocked, s, n);
            moveDown(sc->worldBuffers, s, n);
            moveDown(sc->worldShadowBuffers, s, n);
            moveDown(sc->worldEdgeBuffers, s, n);
            moveDown(sc->worldBuffers4, s, n);
            moveDown(sc->worldObjectsAltA, s, n);
            moveDown(sc->worldObjectsAltB, s, n);
            moveDown(sc->worldObjPhysics, s, n);
            moveDown(sc->worldBoneTrees, s, n);
            moveDown(sc->savedBoneTrees, s, n);
            moveDown(sc->worldBoneTreeBorrowed, s, n);
            moveDown(sc->worldNodes, s, n);
            moveDown(sc->worldNodeCount, s, n);
            moveDown(sc->objectFlagsB, s, n);
            moveDown(sc->worldAnimMode, s, n);
            moveDown(sc->worldTags, s, n);
            if (sc->lightCount > 0)
                moveLightRows(sc, s, n);
            for (int32_t i = s; i < count; ++i)
                if (sc->worldObjects[i] != nullptr)
                    sc->worldObjects[i]->changed = 1;
            const int32_t last = n - 1;
            sc->worldObjects[last] = nullptr;
            // The vacated slot is left locked, unlike the other entries, which go to null or zero.
            sc->worldObjectLocked[last] = 1;
            sc->worldBuffers[last] = sc->worldShadowBuffers[last] = sc->worldEdgeBuffers[last] = sc->worldBuffers4[last] =
                nullptr;
            sc->worldObjectsAltA[last] = sc->worldObjectsAltB[last] = sc->worldObjPhysics[last] = nullptr;
            sc->worldBoneTrees[last] = sc->savedBoneTrees[last] = nullptr;
            sc->worldBoneTreeBorrowed[last] = 0;
            sc->worldNodes[last] = nullptr;
            sc->worldNodeCount[last] = 0;
            sc->worldTags[last] = 0;
        }
        // t was found before the shift, so it can equal the new count: with four objects and t = 3
        // it is clamped to 2 below.
        sc->selectedObject = t;
        if (t >= 0 && t < count && sc->worldObjects[t] != nullptr)
            sc->worldObjects[t]->changed = 1;
    }
    // An empty table gives -1 for both indices; values that are already negative are kept.
    if (sc->selectedObject > count - 1)
        sc->selectedObject = count - 1;
    if (sc->selectedObject2 > count - 1)
        sc->selectedObject2 = count - 1;
}
