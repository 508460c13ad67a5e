// Operation-table commands that the end of the chain runs: OPTIMIZE, DUPLICATE, GHOST, FULLBOOL, ATTR,
// and CREATEFACE, which adds one triangle to the focused world object (corners of its own or taken
// from the second world object).

#include "reduvizuz/families.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "reduvizuz/reduce.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t intWord(const RzLine& line, int32_t w)
{
    // Starts at 0, so a word from which nothing is stored reads as 0.
    int32_t v = 0;
    genReadInt(line.word(w), v);
    return v;
}

// Appends to the addressed table; false when it is full (the copy released).
bool appendAddressed(SceneContext* s, MeshObject* copy, int32_t& slot)
{
    slot = addedSelectionMode == 1 ? genAppendAdded(s, copy) : genAppendWorld(s, copy);
    return slot >= 0;
}

} // namespace

bool rzOptimize(RzLine& line)
{
    MeshObject** table = genAddressedArray(line.scene);
    genForEachAddressed(line.scene, [&](int32_t i, MeshObject* o) {
        MeshObject* n = genOptimize(o);
        if (n == nullptr)
            return;
        // Copied while o is still the table's entry, before the new object takes its place.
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
            // A full table ends the whole command; copies already appended stay.
            if (!appendAddressed(s, meshClone(table[i]), slot))
                break;
            table[slot]->changed = 1;
        }
        return true;
    }
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    // The single copy is raised by 1 in y unless word 1 is STAY; copies made through the selection
    // marks keep their source's position.
    Vec3 p = o->position;
    if (std::strcmp(line.word(1), "STAY") != 0)
        p.y += 1.0f;
    int32_t slot;
    MeshObject* copy = meshClone(o);
    copy->position = p;
    copy->changed = 1;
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

// Accepted as handled, with no effect.
bool rzFullBool(RzLine&) { return true; }

bool rzAttr(RzLine& line)
{
    if (MeshObject* o = genFocused(line.scene))
        o->renderFlags0 = intWord(line, 1);
    return true;
}

// A corner of 0 or more is a vertex index in the focused object a; a negative corner -k means
// vertex k - 1 of the second object b, so -1 is b's vertex 0. The corners are held as int64_t so
// that negating the lowest int32_t cannot overflow.
bool rzCreateFace(RzLine& line)
{
    SceneContext* s = line.scene;
    int64_t corner[3] = {intWord(line, 1), intWord(line, 2), intWord(line, 3)};
    MeshObject* a = genValidWorld(s, s->selectedObject) ? s->worldObjects[s->selectedObject] : nullptr;
    MeshObject* b = genValidWorld(s, s->selectedObject2) ? s->worldObjects[s->selectedObject2] : nullptr;
    // Done before the corners are checked, so both objects lose their vertex tags and get fresh
    // world coordinates even when no face is added.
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
        // A bad corner ends the command with a unchanged in the table. With 8 vertices in b, -8 is
        // the last one accepted.
        if (c >= 0 ? c >= a->vertexCount : (b == nullptr || -c > b->vertexCount))
            return true;
        extra += c < 0 ? 1 : 0;
    }
    // Summed in 64 bits, so counts near the int32_t limit cannot wrap past the cap.
    if (int64_t(a->vertexCount) + extra > genSizeCap || int64_t(a->faceCount) + 1 > genSizeCap)
        return true;
    Mat4 placement, local;
    mat4Identity(placement);
    mat4RotateEulerVecDeg(placement, a->rotation);
    mat4AddTranslationVec(placement, a->position);
    // The inverse of a's placement takes a world point into a's own space, which is where the
    // borrowed corners have to be stored.
    mat4Inverse(local, placement);

    MeshObject* n = new MeshObject;
    meshAllocArrays(n, a->vertexCount + extra, a->faceCount + 1);
    std::copy(a->vertices, a->vertices + a->vertexCount, n->vertices);
    std::copy(a->faces, a->faces + a->faceCount, n->faces);
    int32_t j = a->vertexCount;
    for (int64_t& c : corner)
        if (c < 0) {
            // Borrowed corners go after a's own vertices, and c is rewritten to the new index.
            // With 8 vertices in a, corners 2, -1, -3 become 2, 8, 9. Naming the same vertex of b
            // twice adds two vertices.
            n->vertices[j].position = rzPointTimes(b->vertices[-c - 1].worldPosition, local);
            c = j++;
        }
    MeshFace& face = n->faces[a->faceCount];
    faceSetVertexIndices(face, int32_t(corner[0]), int32_t(corner[1]), int32_t(corner[2]));
    face.ref = 0;
    face.tag = 0;
    face.texture = a->faceCount > 0 ? a->faces[a->faceCount - 1].texture : int16_t(0);
    // The copied faces still hold pointers into a's vertices, so they must be relinked to n's
    // before the normals are computed.
    meshRelinkFaceVertices(n);
    meshCalculateNormals(n, -1);
    n->position = a->position;
    n->rotation = a->rotation;
    n->renderFlags0 = a->renderFlags0;
    n->changed = 1;
    genReplaceObject(s->worldObjects, s->selectedObject, n);
    return true;
}
