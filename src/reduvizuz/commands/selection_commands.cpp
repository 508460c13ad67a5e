// Selection commands: which objects the following lines act on, by name, texture, property text,
// kind, inversion, one index, or by exchanging the two focused objects' slots.

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "mesh/mesh_record.h"
#include "shader/text/text_routines.h"

#include <cstring>

namespace {

// Selecting means writing shared state: a mark per slot, the two mode globals, and the scene's
// focused index. World and added objects use the same marks array, indexed by slot, so a mark has
// meaning only together with the table it was set for. Table pairs an object array with its
// clamped count so that the same helpers can serve both. Commands that only filter go through
// selectWhere, the property text commands through byScript, which also moves the focus, and the
// rest handle marks or slots directly. Objects they touch are flagged as changed.
struct Table {
    MeshObject** objects;
    int32_t count;
};

Table world(SceneContext* s) { return {s->worldObjects, genClampedCount(s->worldCount)}; }
Table added(SceneContext* s) { return {s->addedObjects, genClampedCount(s->addedCount)}; }

// The name as a C string even when the record's bytes lack a NUL.
const char* nameOf(const MeshObject* o, char (&buffer)[MESH_NAME_SIZE])
{
    // A name that fills the whole field loses its last byte to the NUL. The result lives in the
    // caller's buffer and lasts until the next call with that buffer.
    std::memcpy(buffer, o->name, MESH_NAME_SIZE);
    buffer[MESH_NAME_SIZE - 1] = '\0';
    return buffer;
}

// One matching face is enough, and an object without a face array matches no texture.
bool hasTexture(const MeshObject* o, int32_t texture)
{
    if (o->faces == nullptr)
        return false;
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].texture == texture)
            return true;
    return false;
}

template <class Test>
void selectWhere(Table t, Test&& test)
{
    for (int32_t i = 0; i < t.count; ++i) {
        MeshObject* o = t.objects[i];
        // An empty slot is skipped, so its mark keeps whatever value it had.
        if (o == nullptr)
            continue;
        o->changed = 1;
        selectionMarks[i] = test(o) ? 1 : 0;
    }
}

bool byNames(Table t, const char* word)
{
    selectionMode = 1;
    char name[MESH_NAME_SIZE];
    selectWhere(t, [&](const MeshObject* o) { return !txtContains(nameOf(o, name), word); });
    return true;
}

bool byTexture(Table t, const char* word)
{
    // A word that does not parse leaves 0, so the line then selects the objects that use texture
    // 0.
    int32_t texture = 0;
    genReadInt(word, texture);
    selectionMode = 1;
    selectWhere(t, [&](const MeshObject* o) { return hasTexture(o, texture); });
    return true;
}

void markAllChanged(Table t)
{
    for (int32_t i = 0; i < t.count; ++i)
        if (t.objects[i] != nullptr)
            t.objects[i]->changed = 1;
}

// The added objects passing test get selected and focused, the others deselected; every world and
// added object is marked changed.
template <class Test>
bool byScript(SceneContext* s, Test&& test)
{
    markAllChanged(world(s));
    Table t = added(s);
    for (int32_t i = 0; i < t.count; ++i) {
        MeshObject* o = t.objects[i];
        if (o == nullptr)
            continue;
        o->changed = 1;
        selectionMarks[i] = 0;
        // Each match overwrites the focus, so the last one wins: matches at 2, 5 and 9 leave 9
        // focused. When nothing matches, the marks are cleared but the focus and both modes stay
        // as they were.
        if (test(o)) {
            selectionMarks[i] = 1;
            s->selectedObject = i;
            addedSelectionMode = 1;
            selectionMode = 1;
        }
    }
    return true;
}

// Works on parity, so the result is 0 or 1 whatever the mark held: 0 gives 1, while 1 and 3 give
// 0.
int32_t inverted(int32_t mark) { return mark % 2 == 0 ? 1 : 0; }

} // namespace

bool rzSelectByNames(RzLine& line) { return byNames(world(line.scene), line.word(1)); }
bool rzSelectAddedByNames(RzLine& line) { return byNames(added(line.scene), line.word(1)); }
bool rzSelectByTexture(RzLine& line) { return byTexture(world(line.scene), line.word(1)); }
bool rzSelectAddedByTexture(RzLine& line) { return byTexture(added(line.scene), line.word(1)); }

// Compares whole names, case included. The matches are counted in a full pass first, because one
// match and several end in different states.
bool rzSelectAddedStrict(RzLine& line)
{
    SceneContext* s = line.scene;
    const char* word = line.word(1);
    char name[MESH_NAME_SIZE];
    int32_t matches = 0;
    int32_t last = -1;
    Table t = added(s);
    for (int32_t i = 0; i < t.count; ++i) {
        MeshObject* o = t.objects[i];
        if (o == nullptr)
            continue;
        o->changed = 1;
        const bool match = std::strcmp(nameOf(o, name), word) == 0;
        selectionMarks[i] = match ? 1 : 0;
        if (match) {
            ++matches;
            last = i;
        }
    }
    // The old marks are already cleared by now; the focus and the mode stay.
    if (matches == 0)
        return true;
    s->selectedObject = last;
    // Matches at 3 and 7 keep both marks, turn on selection mode and focus 7. A single match at 3
    // is only focused: its mark is taken back and the mode is left alone.
    if (matches > 1)
        selectionMode = 1;
    else
        selectionMarks[last] = 0;
    return true;
}

// Moves the focus from a copy to the object it was cloned from, one step only. A negative
// cloneSource means there is no source, and the focus stays.
bool rzSelectAddedBase(RzLine& line)
{
    SceneContext* s = line.scene;
    if (addedSelectionMode == 1 && genValidAdded(s, s->selectedObject)) {
        const int32_t source = s->addedObjects[s->selectedObject]->cloneSource;
        if (source >= 0)
            s->selectedObject = source;
    }
    return false;
}

bool rzSelectAddedByScript(RzLine& line)
{
    const char* word = line.word(1);
    // Objects with a null text are picked neither here nor by rzSelectAddedByScriptLess;
    // rzSelectAddedWithoutScript picks exactly those.
    return byScript(line.scene, [&](const MeshObject* o) { return o->text != nullptr && txtContains(o->text, word); });
}

bool rzSelectAddedByScriptLess(RzLine& line)
{
    const char* word = line.word(1);
    return byScript(line.scene, [&](const MeshObject* o) { return o->text != nullptr && !txtContains(o->text, word); });
}

bool rzSelectAddedWithoutScript(RzLine& line)
{
    return byScript(line.scene, [](const MeshObject* o) { return o->text == nullptr; });
}

bool rzAllWorld(RzLine& line)
{
    selectionMode = 1;
    addedSelectionMode = 0;
    selectWhere(world(line.scene), [](const MeshObject*) { return true; });
    return true;
}

bool rzAllInterior(RzLine& line)
{
    selectionMode = 1;
    addedSelectionMode = 0;
    // Objects of kind 2 get mark 0 instead of being skipped, so a mark from an earlier selection
    // does not survive on them.
    selectWhere(world(line.scene), [](const MeshObject* o) { return o->renderFlags0 != 2; });
    return true;
}

bool rzAllAdded(RzLine& line)
{
    selectionMode = 1;
    addedSelectionMode = 1;
    selectWhere(added(line.scene), [](const MeshObject*) { return true; });
    return true;
}

bool rzInvSelection(RzLine& line)
{
    selectionMode = 1;
    MeshObject** objects = genAddressedArray(line.scene);
    const int32_t count = genAddressedCount(line.scene);
    for (int32_t i = 0; i < count; ++i) {
        // Marks of empty slots are turned as well, unlike in selectWhere; only the changed flag
        // needs an object.
        selectionMarks[i] = inverted(selectionMarks[i]);
        if (objects[i] != nullptr)
            objects[i]->changed = 1;
    }
    return true;
}

bool rzWos(RzLine& line)
{
    int32_t n = 0;
    // The index is checked against the addressed table before any write, so a word that does not
    // parse or is out of range changes nothing.
    if (!genReadInt(line.word(1), n) || n < 0 || n >= genAddressedCount(line.scene))
        return true;
    selectionMarks[n] = inverted(selectionMarks[n]);
    MeshObject* o = genAddressedArray(line.scene)[n];
    if (o != nullptr)
        o->changed = 1;
    return true;
}

// Swaps the two pointers but leaves both focus indices alone, so each index then refers to the
// other object. It does nothing in selection mode or when either index is not valid; equal indices
// leave the table as it was.
bool rzXchg(RzLine& line)
{
    SceneContext* s = line.scene;
    const int32_t a = s->selectedObject, b = s->selectedObject2;
    if (selectionMode == 1 || !genValidAddressed(s, a) || !genValidAddressed(s, b))
        return false;
    MeshObject** objects = genAddressedArray(s);
    MeshObject* kept = objects[a];
    objects[a] = objects[b];
    objects[b] = kept;
    objects[a]->changed = 1;
    objects[b]->changed = 1;
    return false;
}
