// Editing the tagged vertices and marked faces of the focused object: merging, splitting and
// duplicating tagged vertices, deleting, doubling and standing up marked faces, a copy per face for
// tagged vertices, and the texture numbers and reflection entries set on whole objects.

#include "reduvizuz/families.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/marks.h"

#include "mesh/mesh_object.h"
#include "mesh/refine/adaptive_tessellate.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/bodies/plane_fit.h"
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

namespace {

// Moves each tagged vertex (aux not 0) to their common mean, then lets the weld join the
// coinciding vertices into a new mesh that takes the focused object's place.
bool verticesMerge(SceneContext* s, MeshObject* o)
{
    // Sums are kept in double so that adding many float positions loses little precision.
    double sx = 0, sy = 0, sz = 0;
    int32_t k = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (o->vertices[i].aux != 0) {
            const Vec3& p = o->vertices[i].position;
            sx += p.x, sy += p.y, sz += p.z;
            ++k;
        }
    // With no tagged vertex there is no mean to divide out, and with all of them tagged the object
    // would collapse to a point; both leave it unchanged.
    if (k <= 0 || k >= o->vertexCount)
        return true;
    const Vec3 mean{float(sx / k), float(sy / k), float(sz / k)};
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (o->vertices[i].aux != 0)
            o->vertices[i].position = mean;
    MeshObject* r = meshWeldVerticesDefault(o);
    if (r == nullptr)
        return true;
    genResetMarksAndBounds(r);
    // The placement is read from o, so this has to come before o is replaced.
    genKeepPlacement(r, o);
    genReplaceFocused(s, r);
    return true;
}

bool verticesSplit(SceneContext* s, MeshObject* o)
{
    // The tessellation works from mark while the user's choice is in aux, so the tags are copied
    // over first, replacing earlier vertex marks.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].mark = o->vertices[i].aux;
    if (!genSplitFits(o, o->faceCount, "VERTICES SPLIT"))
        return true;
    genReplaceFocused(s, meshTesselateMarked(o));
    return true;
}

// A copy of each tagged vertex appended (the tags move to the copies); every morph key grows with the
// copies' entries.
bool verticesDuplicate(MeshObject* o)
{
    // Copies are counted first because the new arrays are allocated once at their final size. With
    // 10 vertices and tags on 3 and 7, the copies become 10 and 11 and the total is 12.
    int32_t k = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        k += o->vertices[i].aux != 0 ? 1 : 0;
    // The sum is 64-bit so it cannot overflow before it is compared with the cap.
    const int64_t total = int64_t(o->vertexCount) + k;
    if (k == 0 || total > genSizeCap || !genFitsMemoryBudget(total, o->faceCount, "VERTICES"))
        return true;
    MeshVertex* vertices = new MeshVertex[size_t(total)];
    int32_t at = o->vertexCount;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const MeshVertex& v = o->vertices[i];
        vertices[i] = v;
        // Originals lose mark and tag, while a copy keeps the mark of its source and is tagged, so
        // a following edit acts on the copies.
        vertices[i].mark = 0;
        vertices[i].aux = 0;
        if (v.aux != 0) {
            vertices[at] = v;
            vertices[at].aux = 1;
            ++at;
        }
    }
    const int32_t keys = std::clamp(o->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
    for (int32_t key = 0; key < keys; ++key) {
        if (o->morphKeys[key] == nullptr)
            continue;
        // Each key holds one entry per vertex, so it must grow to the same total.
        MorphKeyEntry* entries = new MorphKeyEntry[size_t(total)];
        std::copy(o->morphKeys[key], o->morphKeys[key] + o->vertexCount, entries);
        int32_t j = o->vertexCount;
        // This walks the tags in the same order as the vertex loop, which pairs entry 10 with copy
        // 10. It reads the old vertices' tags, so the old array must still be there.
        for (int32_t i = 0; i < o->vertexCount; ++i)
            if (o->vertices[i].aux != 0)
                entries[j++] = o->morphKeys[key][i];
        delete[] o->morphKeys[key];
        o->morphKeys[key] = entries;
    }
    delete[] o->vertices;
    o->vertices = vertices;
    o->vertexCount = int32_t(total);
    // Originals keep their indices, so the faces' indices still hold; only their links to the
    // released array need renewing. No face uses the copies yet.
    meshRelinkFaceVertices(o);
    o->changed = 1;
    return true;
}

bool facesDelete(SceneContext* s, MeshObject* o)
{
    // With no tagged face the object is replaced by a plain clone; otherwise the faces with tag 0
    // are the ones kept.
    const bool any = genCountTaggedFaces(o) > 0;
    MeshObject* r = any ? meshExtractByTag(o, 0) : meshClone(o);
    if (r == nullptr) {
        // Every face was marked: what is left has no geometry.
        r = new MeshObject;
        // The emptied object keeps its place in the table, so name and settings are carried over
        // by hand.
        meshCopyName(r, o);
        meshCopySettings(r, o);
    }
    genKeepPlacement(r, o);
    r->changed = 1;
    genReplaceFocused(s, r);
    return true;
}

// Doubling and dispatching need a single focused object in vertex select mode; otherwise their
// handlers change nothing.
bool vertexEditsAllowed(const SceneContext* s) { return selectionMode == 0 && s->genVertexSelectMode == 1; }

} // namespace

bool rzVertices(RzLine& line)
{
    const char* w1 = line.word(1);
    if (std::strcmp(w1, "SELECT") == 0)
        return rzVerticesSelect(line);
    const bool merge = std::strcmp(w1, "MERGE") == 0, split = std::strcmp(w1, "SPLIT") == 0,
               duplicate = std::strcmp(w1, "DUPLICATE") == 0;
    // Unknown words are turned away before the focus is looked up, so they return false even when
    // no object is focused, while a known word without a focus still ends the line.
    if (!merge && !split && !duplicate)
        return false;
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    if (merge)
        return verticesMerge(s, o);
    if (split)
        return verticesSplit(s, o);
    return verticesDuplicate(o);
}

bool rzFaces(RzLine& line)
{
    const char* w1 = line.word(1);
    if (std::strcmp(w1, "SELECT") == 0)
        return rzFacesSelect(line);
    if (std::strcmp(w1, "TESSELATE") == 0)
        return rzFacesTesselate(line);
    if (std::strcmp(w1, "DEL") != 0)
        return false;
    if (MeshObject* o = genFocused(line.scene))
        facesDelete(line.scene, o);
    return true;
}

bool rzDouble(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    // A null result leaves the object as it was, and false is returned whatever happened, so the
    // line goes on.
    if (o != nullptr && vertexEditsAllowed(s))
        if (MeshObject* r = genDoubleMarkedFaces(o))
            genReplaceFocused(s, r);
    return false;
}

bool rzDispatchVertices(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o != nullptr && vertexEditsAllowed(s))
        if (MeshObject* r = genDispatchVertices(o))
            genReplaceFocused(s, r);
    return false;
}

bool rzOrientationVertical(RzLine& line)
{
    if (std::strcmp(line.word(1), "VERTICAL") != 0)
        return false;
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    // The object is edited in place, and only while faces are marked.
    if (o != nullptr && s->genFacesMarked == 1)
        genRegionsUpright(o);
    return true;
}

bool rzTexture(RzLine& line)
{
    // Every face of each addressed object gets the number, marked or not; it is narrowed to the 16
    // bits a face stores.
    const int16_t n = int16_t(rzIntWord(line, 1, 0));
    genForEachAddressed(line.scene, [&](int32_t, MeshObject* o) {
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].texture = n;
    });
    return true;
}

bool rzTextureEnv(RzLine& line)
{
    // Same as rzTexture, but for the face's second texture number.
    const int16_t n = int16_t(rzIntWord(line, 1, 0));
    genForEachAddressed(line.scene, [&](int32_t, MeshObject* o) {
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].texture2 = n;
    });
    return true;
}

bool rzReflectAll(RzLine& line)
{
    SceneContext* s = line.scene;
    // Works on the focused world object only; with added objects addressed the line ends without
    // effect.
    if (addedSelectionMode != 0 || !genValidWorld(s, s->selectedObject))
        return true;
    const int32_t levels = rzIntWord(line, 1, 0);
    // This step size stays when word 2 does not parse.
    float factor = 0.01f;
    genReadFloat(line.word(2), factor);
    MeshObject* o = s->worldObjects[s->selectedObject];
    // All six entries get the same pair: words 4 and 0.02 give 4 steps of 0.02 in each.
    for (int32_t k = 0; k < 6; ++k) {
        o->reflectionSteps[k] = levels;
        o->reflectionStepSizes[k] = factor;
    }
    return true;
}
