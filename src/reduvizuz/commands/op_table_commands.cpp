// Operation-table commands that the end of the chain runs: OPTIMIZE, MERGE, MERGEADDED, DUPLICATE,
// DELETE, GHOST, FULLBOOL, ATTR, and CREATEFACE, which adds one triangle to the focused world object (corners of its own or taken
// from the second world object).

#include "reduvizuz/families.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "reduvizuz/bodies/reduce.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "reduvizuz/delete_selected.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_vec.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends to the addressed table; false when it is full (the copy released).
bool appendAddressed(SceneContext* s, MeshObject* copy, int32_t& slot)
{
    slot = addedSelectionMode == 1 ? genAppendAdded(s, copy) : genAppendWorld(s, copy);
    return slot >= 0;
}

// The geometry a part shows: a clone's source, else the part itself.
const MeshObject* shownBy(SceneContext* s, const MeshObject* part, bool added)
{
    // Only added objects are looked up through a clone source, one step deep; an invalid source
    // falls back to the part itself.
    if (added && part->cloneSource >= 0 && genValidAdded(s, part->cloneSource))
        return s->addedObjects[part->cloneSource];
    return part;
}

// Brings one part into world space, so that all parts share one frame in the builder. It writes to
// the meshes it reads, so merge calls it before the parts are removed.
void appendPart(SceneContext* s, MeshBuilder& builder, MeshObject* part, bool added)
{
    if (!added) {
        // World objects of every kind share one winding (the kind only says from which side they are
        // seen), so each part goes in as it is stored and the exterior result is solid throughout.
        meshBakeTransform(part);
        meshBuilderAppendLocal(&builder, part);
        return;
    }
    const MeshObject* shown = shownBy(s, part, added);
    if (shown == part) {
        meshUpdateWorldCoords(part);
        meshBuilderAppendWorld(&builder, part);
        return;
    }
    Mat4 M, R;
    mat4Identity(M);
    mat4RotateEulerVecDeg(M, part->rotation);
    // R is taken before the translation is added, so it holds the rotation alone while M holds the
    // full placement.
    R = M;
    mat4AddTranslationVec(M, part->position);
    MeshObject* source = s->addedObjects[part->cloneSource];
    // This puts the clone's placement into the source's world coordinates, so they must be
    // appended at once. If the source is merged as well, its own turn recomputes them.
    meshUpdateWorldCoordsFromMatrix(source, M, R);
    meshBuilderAppendWorld(&builder, source);
}

// Frees the buffers of the whole table, not just those of the merged objects, because the removals
// that follow shift objects between slots.
void releaseArrayBuffers(SceneContext* s, bool added)
{
    if (!added) {
        for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
            sceneFreeWorldBuffers(s, i);
        return;
    }
    const int32_t n = std::min(s->addedCount, GEN_OBJECT_SLOTS);
    for (int32_t i = 0; i < n; ++i)
        sceneFreeAddedBuffers(s, i);
    // A clone's entries were its source's, freed just now.
    for (int32_t i = 0; i < n; ++i)
        s->addedEdgeBuffers[i] = s->addedBuffers[i] = s->addedMorphBuffers[i] = s->addedDiffuseBuffers[i] = nullptr;
}

// MERGE (world objects) and MERGEADDED (added objects), whatever the addressing says.
bool merge(SceneContext* s, bool added)
{
    MeshObject** table = added ? s->addedObjects : s->worldObjects;
    // A reference, because the removals below change the count while the loop tests it.
    int32_t& count = added ? s->addedCount : s->worldCount;
    const int32_t n = std::clamp(count, 0, GEN_OBJECT_SLOTS);
    auto valid = [&](int32_t i) { return i >= 0 && i < n && table[i] != nullptr; };
    // Outside selection mode the two focused objects are merged. Marking just these two lets
    // everything below work from the marks alone; equal or invalid indices end the command before
    // any mark changes.
    if (selectionMode != 1) {
        const int32_t a = s->selectedObject, b = s->selectedObject2;
        if (a == b || !valid(a) || !valid(b))
            return true;
        std::fill(selectionMarks, selectionMarks + n, 0);
        selectionMarks[a] = selectionMarks[b] = 1;
    }
    // Totals are 64-bit so that large sums reach the cap test without overflowing. A clone counts
    // with its source's size, since that geometry is what gets appended.
    int64_t V = 0, F = 0;
    bool any = false;
    for (int32_t i = 0; i < n; ++i)
        if (selectionMarks[i] != 0 && table[i] != nullptr) {
            const MeshObject* shown = shownBy(s, table[i], added);
            V += shown->vertexCount;
            F += shown->faceCount;
            any = true;
        }
    if (!any || V > genSizeCap || F > genSizeCap || !genFitsMemoryBudget(V, F, added ? "MERGEADDED" : "MERGE"))
        return true;

    MeshBuilder builder{};
    meshBuilderInit(&builder, int32_t(V) + MESH_BUILDER_DEFAULT_VERTICES, int32_t(F) + MESH_BUILDER_DEFAULT_FACES);
    // All parts are copied before the first removal, as a clone needs its source still in the
    // table.
    for (int32_t i = 0; i < n; ++i)
        if (selectionMarks[i] != 0 && table[i] != nullptr)
            appendPart(s, builder, table[i], added);
    releaseArrayBuffers(s, added);

    // Each removal moves the last object and its mark into the hole, which is tested again.
    int32_t i = 0;
    // With 5 world objects and marks on 1 and 4, removing 1 brings object 4 and its mark into slot
    // 1. Because i stays put, slot 1 is tested again and that object goes too, leaving 3.
    while (i < count) {
        if (selectionMarks[i] == 0) {
            ++i;
            continue;
        }
        if (added) {
            genRemoveAddedMovingLast(s, i);
        } else {
            // The last index is taken before the removal lowers the count; afterwards it would
            // name the wrong mark.
            const int32_t last = count - 1;
            genRemoveWorldMovingLast(s, i);
            selectionMarks[i] = selectionMarks[last];
            selectionMarks[last] = 0;
        }
    }

    MeshObject* m = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    std::memcpy(m->name, "MERGED", 7);
    MeshObject* merged = meshClone(m);
    meshDelete(m);
    meshResetFaceMarks(merged);
    merged->renderFlags0 = 2;  // exterior
    merged->sceneId = s->genCurrentLayer;
    // The centroid becomes the position, so the geometry stays where it was in the world while its
    // origin moves to its middle. The rotation is zero because the parts went in already rotated.
    merged->position = meshRecenterOnCentroid(merged);
    merged->rotation = Vec3{0.0f, 0.0f, 0.0f};
    merged->changed = 1;
    // At least one object was removed above, so this slot is inside the table.
    const int32_t slot = count;
    table[slot] = merged;
    count = slot + 1;
    s->selectedObject = slot;
    if (!added)
        s->selectedObject2 = std::min(s->selectedObject2, count - 1);

    selectionMode = 0;
    if (added)
        std::memset(selectionMarks, 0, sizeof(selectionMarks));
    // Objects of both tables are flagged as changed, including those that took no part in the
    // merge.
    for (int32_t k = 0; k < s->worldCount; ++k)
        if (s->worldObjects[k] != nullptr)
            s->worldObjects[k]->changed = 1;
    for (int32_t k = 0; k < s->addedCount; ++k)
        if (s->addedObjects[k] != nullptr)
            s->addedObjects[k]->changed = 1;
    return true;
}

// Selection mode: the marked objects of the addressed table, closing up in order, their marks
// cleared and the others' marks moving with them. The focus pair is clamped afterwards.
void deleteSelected(SceneContext* s, bool added)
{
    // The delete calls take their object from selectedObject, so the focus is borrowed for the
    // loop and put back at the end.
    const int32_t focus = s->selectedObject, focus2 = s->selectedObject2;
    const int32_t n = genAddressedCount(s);
    // From the top down, so every removal moves only objects that stay.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (selectionMarks[i] == 0)
            continue;
        s->selectedObject = i;
        const int32_t before = genAddressedCount(s);
        if (added) {
            genDeleteSelectedAdded(s);
        } else {
            genDeleteSelectedWorld(s);
        }
        // An unchanged count means nothing was deleted, so the mark is dropped and the loop moves
        // on. The addressing is compared too, because if it switched, the count would be that of
        // the other table.
        if (genAddressedCount(s) == before && addedSelectionMode == (added ? 1 : 0)) {
            selectionMarks[i] = 0;
            continue;
        }
        // propShapes runs parallel to the added objects, so it closes up with them.
        if (added)
            std::copy(s->propShapes + i + 1, s->propShapes + before, s->propShapes + i);
        // With 5 objects and i = 2, marks 3 and 4 move to 2 and 3, and mark 4 is cleared.
        std::copy(selectionMarks + i + 1, selectionMarks + before, selectionMarks + i);
        selectionMarks[before - 1] = 0;
    }
    s->selectedObject = focus;
    s->selectedObject2 = focus2;
}

} // namespace

bool rzMerge(RzLine& line) { return merge(line.scene, false); }
bool rzMergeAdded(RzLine& line) { return merge(line.scene, true); }

bool rzDelete(RzLine& line)
{
    SceneContext* s = line.scene;
    const bool added = addedSelectionMode == 1;
    if (selectionMode == 1) {
        deleteSelected(s, added);
    } else if (genValidAddressed(s, s->selectedObject)) {
        // The count before the deletion marks the end of the propShapes entries that have to move
        // down.
        const int32_t focus = s->selectedObject, focus2 = s->selectedObject2, before = genAddressedCount(s);
        if (added) {
            genDeleteSelectedAdded(s);
            std::copy(s->propShapes + focus + 1, s->propShapes + before, s->propShapes + focus);
        } else {
            genDeleteSelectedWorld(s);
        }
        s->selectedObject = focus;
        s->selectedObject2 = focus2;
    }
    // The focus keeps its index, so it lands on the object that moved up. Deleting object 2 of 3
    // leaves a count of 2 and focus 1; an empty table gives -1.
    const int32_t count = genAddressedCount(s);
    s->selectedObject = std::min(s->selectedObject, count - 1);
    s->selectedObject2 = std::min(s->selectedObject2, count - 1);
    return true;
}

bool rzOptimize(RzLine& line)
{
    MeshObject** table = genAddressedArray(line.scene);
    // An object whose optimisation returns null stays as it is.
    genForEachAddressed(line.scene, [&](int32_t i, MeshObject* o) {
        MeshObject* n = genOptimize(o);
        if (n == nullptr)
            return;
        // The name is read from o, so it is copied before o is replaced.
        std::memcpy(n->name, o->name, MESH_NAME_SIZE);
        genReplaceObject(table, i, n);
        meshResetFaceMarks(n);
        n->changed = 1;
    });
    return true;
}

bool rzDuplicate(RzLine& line)
{
    SceneContext* s = line.scene;
    if (s->worldCount <= 0)
        return true;
    MeshObject** table = genAddressedArray(s);
    if (selectionMode == 1) {
        // The count before the command: copies are never copied again.
        const int32_t n = genAddressedCount(s);
        for (int32_t i = 0; i < n; ++i) {
            if (selectionMarks[i] == 0 || table[i] == nullptr)
                continue;
            int32_t slot;
            // A full table would refuse the remaining copies too, so the loop stops here; those
            // already added stay.
            if (!appendAddressed(s, meshClone(table[i]), slot))
                break;
            table[slot]->changed = 1;
        }
        return true;
    }
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    Vec3 p = o->position;
    // The copy is raised by 1 so that it does not coincide with its original, unless STAY asks for
    // that.
    if (std::strcmp(line.word(1), "STAY") != 0)
        p.y += 1.0f;
    int32_t slot;
    MeshObject* copy = meshClone(o);
    copy->position = p;
    copy->changed = 1;
    // The copy is filled in before this call, because a full table releases it; the focus then
    // stays on the original.
    if (appendAddressed(s, copy, slot))
        genFocusNew(s, slot);
    return true;
}

bool rzGhost(RzLine&)
{
    // Flips between 0 and 1.
    ghostCopies = 1 - ghostCopies;
    return true;
}

bool rzFullBool(RzLine&) { return true; }

bool rzAttr(RzLine& line)
{
    // The word replaces the flags as a whole; 2 is the value merge gives an exterior object.
    if (MeshObject* o = genFocused(line.scene))
        o->renderFlags0 = rzIntWord(line, 1);
    return true;
}

// A corner of 0 or more is a vertex of the focused object; a negative one names vertex -c - 1 of
// the second object, so -1 is its vertex 0 and -4 its vertex 3. The result is a new mesh that
// replaces the focused object.
bool rzCreateFace(RzLine& line)
{
    SceneContext* s = line.scene;
    // 64-bit corners allow -c to be taken even for the lowest 32-bit value.
    int64_t corner[3] = {rzIntWord(line, 1), rzIntWord(line, 2), rzIntWord(line, 3)};
    MeshObject* a = genValidWorld(s, s->selectedObject) ? s->worldObjects[s->selectedObject] : nullptr;
    MeshObject* b = genValidWorld(s, s->selectedObject2) ? s->worldObjects[s->selectedObject2] : nullptr;
    // World positions of the second object are needed for borrowed corners. Vertex tags of both
    // objects are cleared even if the corners are refused below.
    for (MeshObject* o : {a, b}) {
        if (o == nullptr)
            continue;
        meshUpdateWorldCoords(o);
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].aux = 0;
    }
    if (a == nullptr)
        return true;
    int32_t extra = 0;
    for (const int64_t c : corner) {
        // Everything is checked before anything is allocated. With 8 vertices in a and 4 in b, 7
        // and -4 pass while 8 and -5 end the command.
        if (c >= 0 ? c >= a->vertexCount : (b == nullptr || -c > b->vertexCount))
            return true;
        extra += c < 0 ? 1 : 0;
    }
    if (int64_t(a->vertexCount) + extra > genSizeCap || int64_t(a->faceCount) + 1 > genSizeCap)
        return true;
    Mat4 placement, local;
    mat4Identity(placement);
    mat4RotateEulerVecDeg(placement, a->rotation);
    mat4AddTranslationVec(placement, a->position);
    // The inverse placement takes a world position into a's local space, where the new mesh keeps
    // its vertices.
    mat4Inverse(local, placement);

    MeshObject* n = new MeshObject;
    meshAllocArrays(n, a->vertexCount + extra, a->faceCount + 1);
    std::copy(a->vertices, a->vertices + a->vertexCount, n->vertices);
    std::copy(a->faces, a->faces + a->faceCount, n->faces);
    int32_t j = a->vertexCount;
    // Each borrowed corner is rewritten to the index of its new vertex. With 8 vertices in a,
    // corners 2, -1, -4 become 2, 8, 9.
    for (int64_t& c : corner)
        if (c < 0) {
            n->vertices[j].position = rzPointTimes(b->vertices[-c - 1].worldPosition, local);
            c = j++;
        }
    MeshFace& face = n->faces[a->faceCount];
    faceSetVertexIndices(face, int32_t(corner[0]), int32_t(corner[1]), int32_t(corner[2]));
    face.ref = 0;
    face.tag = 0;
    // The new face takes the texture of a's last face, or 0 when a has none.
    face.texture = a->faceCount > 0 ? a->faces[a->faceCount - 1].texture : int16_t(0);
    // The copied faces must be linked to n's own vertices before the normals are computed and
    // before a is replaced.
    meshRelinkFaceVertices(n);
    meshCalculateNormals(n, -1);
    n->position = a->position;
    n->rotation = a->rotation;
    n->renderFlags0 = a->renderFlags0;
    n->changed = 1;
    genReplaceObject(s->worldObjects, s->selectedObject, n);
    return true;
}
