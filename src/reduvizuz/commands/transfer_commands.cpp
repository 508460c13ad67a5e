// Object transfer commands: the conversions between the world and added tables (CONVERT_TO_WORLD,
// CONVERT_TO_ADDED, CONVERT_TO_ADDED_FIRST and their CONVERT TO ... forms), GETBANK, EXTRACT and
// DETACH of the marked faces, and the BOOLEAN / WAZABOOL lines. Every line here ends as handled.

#include "reduvizuz/families.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/selection_state.h"
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "reduvizuz/delete_selected.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/words.h"
#include "render/editing_state.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t KIND_EXTERIOR = 2;

// What every converted object gets.
void settle(MeshObject* o, int32_t kind)
{
    genDropMorphKeys(o);
    genResetMarksAndBounds(o);
    o->renderFlags0 = kind;
}

// World object i leaves its slot (the last object and its mark move in); its copy is returned.
MeshObject* takeWorld(SceneContext* s, int32_t i)
{
    MeshObject* x = meshClone(s->worldObjects[i]);
    const int32_t last = s->worldCount - 1;
    genRemoveWorldMovingLast(s, i);
    selectionMarks[i] = selectionMarks[last];
    selectionMarks[last] = 0;
    return x;
}

// Added object i becomes a world object at the end of the world table (faces reversed, exterior).
// False when the world table is full: the object stays.
bool addedToWorld(SceneContext* s, int32_t i)
{
    if (s->worldCount >= GEN_OBJECT_SLOTS)
        return false;
    MeshObject* x = meshClone(s->addedObjects[i]);
    genRemoveAddedMovingLast(s, i);
    MeshObject* w = meshCloneInverted(x);
    meshDelete(x);
    settle(w, KIND_EXTERIOR);
    const int32_t slot = s->worldCount++;
    s->worldObjects[slot] = w;
    s->selectedObject = s->selectedObject2 = slot;
    return true;
}

// The added copy of world object x, appended or put first. World objects of every kind are stored in
// the builders' winding (the kind only says from which side they are seen) and added objects the other
// way round, so the copy is turned whatever x's kind was; CONVERT_TO_WORLD turns it back.
void putAdded(SceneContext* s, const MeshObject* x, bool first)
{
    MeshObject* copy = meshCloneInverted(x);
    settle(copy, 0);
    int32_t slot = 0;
    if (first)
        genInsertAddedFirst(s, copy);
    else
        slot = s->addedCount++, s->addedObjects[slot] = copy;
    s->selectedObject = s->selectedObject2 = slot;
}

bool convertToWorld(SceneContext* s)
{
    if (selectionMode == 1) {
        int32_t i = 0;
        while (i < s->addedCount) {
            if (selectionMarks[i] == 0 || s->addedObjects[i] == nullptr || !addedToWorld(s, i))
                ++i;
        }
    } else if (genValidAdded(s, s->selectedObject)) {
        addedToWorld(s, s->selectedObject);
    }
    addedSelectionMode = 0;
    return true;
}

bool convertToAdded(SceneContext* s, bool first)
{
    if (s->addedCount >= GEN_OBJECT_SLOTS)
        return true;
    if (selectionMode == 1) {
        const int32_t before = s->addedCount;
        int32_t i = 0;
        while (i < s->worldCount && s->addedCount < GEN_OBJECT_SLOTS) {
            if (selectionMarks[i] == 0 || s->worldObjects[i] == nullptr) {
                ++i;
                continue;
            }
            MeshObject* x = takeWorld(s, i);
            putAdded(s, x, first);
            meshDelete(x);
        }
        // The converted objects are the selection of the added table.
        const int32_t converted = s->addedCount - before;
        for (int32_t k = 0; k < s->addedCount; ++k)
            selectionMarks[k] = first ? k < converted : k >= before;
    } else if (genValidWorld(s, s->selectedObject)) {
        MeshObject* x = takeWorld(s, s->selectedObject);
        putAdded(s, x, first);
        meshDelete(x);
    } else {
        return true;
    }
    addedSelectionMode = 1;
    return true;
}

// Face tags from the marks; the count of marked faces.
int32_t tagMarked(MeshObject* o)
{
    int32_t marked = 0;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        o->faces[f].tag = o->faces[f].mark != 0 ? 1 : 0;
        marked += o->faces[f].tag;
    }
    return marked;
}

void clearFaceMarks(MeshObject* o)
{
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].mark = o->faces[f].tag = 0;
}

} // namespace

bool rzConvertToWorld(RzLine& line) { return convertToWorld(line.scene); }
bool rzConvertToAdded(RzLine& line) { return convertToAdded(line.scene, false); }
bool rzConvertToAddedFirst(RzLine& line) { return convertToAdded(line.scene, true); }

bool rzConvertWords(RzLine& line)
{
    if (!rzIs(line.word(1), "TO"))
        return false;
    if (rzIs(line.word(2), "WORLD"))
        return convertToWorld(line.scene);
    if (rzIs(line.word(2), "ADDED"))
        return convertToAdded(line.scene, rzIs(line.word(3), "FIRST"));
    return false;
}

bool rzGetBank(RzLine& line)
{
    int32_t n = 0;
    genReadInt(line.word(1), n);
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (n < 0 || n >= GEN_BANK_SLOTS || o == nullptr)
        return true;
    // Banks hold copies wound as added objects are: a world object's copy is turned, whatever its kind.
    MeshObject* copy = addedSelectionMode != 1 ? meshCloneInverted(o) : meshClone(o);
    copy->position = copy->rotation = Vec3{0.0f, 0.0f, 0.0f};
    meshDelete(objectBank[n]);
    objectBank[n] = copy;
    return true;
}

bool rzExtract(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr || tagMarked(o) == 0)
        return true;
    MeshObject* r = meshExtractByTag(o, 1);
    if (r == nullptr)
        return true;
    clearFaceMarks(r);
    const int32_t slot = addedSelectionMode == 1 ? genAppendAdded(s, r) : genAppendWorld(s, r);
    if (slot >= 0)
        genFocusNew(s, slot);
    return true;
}

bool rzDetach(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    const int32_t marked = tagMarked(o);
    // Both parts must hold faces, and the part goes to the world table: it needs room.
    if (marked == 0 || marked == o->faceCount || s->worldCount >= GEN_OBJECT_SLOTS)
        return true;
    MeshObject* k = meshExtractByTag(o, 0);
    MeshObject* p = meshExtractByTag(o, 1);
    if (k == nullptr || p == nullptr) {
        meshDelete(k);
        meshDelete(p);
        return true;
    }
    clearFaceMarks(k);
    clearFaceMarks(p);
    genReplaceFocused(s, k);
    const Vec3 q = genValidWorld(s, s->selectedObject) ? s->worldObjects[s->selectedObject]->position : Vec3{0, 0, 0};
    meshClearFaceAttributes(p);
    p->rotation = Vec3{0.0f, 0.0f, 0.0f};
    p->position = q;
    p->renderFlags0 = 0;
    // A part taken from an added object is turned into the world objects' winding.
    if (addedSelectionMode == 1)
        meshInvertOrientation(p);
    const int32_t slot = genAppendWorld(s, p);
    if (slot >= 0)
        genFocusNew(s, slot);
    return true;
}

bool rzBoolean(RzLine& line)
{
    const int32_t index = genOpLookupJoined(line);
    if (selectionMode == 0 && index == 21)
        genBooleanAdd(line.scene, line.leftShift);
    else if (selectionMode == 0 && index == 22)
        genBooleanSub(line.scene, line.leftShift);
    return true;
}

bool rzWazaBool(RzLine& line)
{
    if (selectionMode == 0)
        genBooleanSplit(line.scene, line.leftShift);
    return true;
}
