// Reduction, detail and welding commands: REDUCE lowers the focused object's face count through the
// reduction bodies, LOD builds or drops level-of-detail meshes, and LINEARMESH, LINEARAPPROX and LINEAR
// weld coincident vertices with three texture tolerances.

#include "reduvizuz/bodies/reduce.h"
#include "reduvizuz/families.h"

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/words.h"
#include "scene/scene_context.h"

#include <cstring>

namespace {

constexpr float ANY_TEXTURE = 100.0f;

// A weld at toleranceFine with texture tolerance t in place of each object a line addresses.
bool weldAddressed(RzLine& line, float t)
{
    MeshObject** table = genAddressedArray(line.scene);
    genForEachAddressed(line.scene, [&](int32_t i, MeshObject* o) {
        MeshObject* r = meshWeldVertices(o, tolFine(), t);
        if (r == nullptr)
            return;
        genReplaceObject(table, i, r);
        meshResetFaceMarks(r);
        r->changed = 1;
    });
    return true;
}

void dropLod(MeshObject* o)
{
    meshDelete(o->lodMesh);
    o->lodMesh = nullptr;
}

// The two welds a new level-of-detail mesh takes; null when a weld leaves no face.
MeshObject* weldTwice(MeshObject* m)
{
    MeshObject* once = meshWeldVertices(m, tolFine(), tolMedium());
    if (once == nullptr)
        return nullptr;
    MeshObject* twice = meshWeldVertices(once, tolFine(), tolMedium());
    meshDelete(once);
    return twice;
}

} // namespace

bool rzReduce(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    const char* w1 = line.word(1);
    const char* w2 = line.word(2);
    const bool moreEdges = (rzIs(w1, "MORE") && rzIs(w2, "EDGES")) || (rzIs(w1, "EDGES") && rzIs(w2, "MORE"));
    MeshObject* (*body)(MeshObject*, int32_t, bool) = genReduceFaces;
    int32_t percent = 85;
    if (moreEdges) {
        body = genReduceEdges, percent = 50;
    } else if (rzIs(w1, "MORE")) {
        percent = 50;
    } else if (rzIs(w1, "AGGRESSIVE")) {
        body = genReduceAggressive, percent = 50;
    } else if (rzIs(w1, "EDGES")) {
        body = genReduceEdges;
    }
    MeshObject* welded = meshWeldDefault(o);
    // A weld that leaves no face keeps the object.
    if (welded == nullptr)
        return true;
    MeshObject* r = body(welded, percent, line.leftShift);
    meshDelete(welded);
    if (r != nullptr)
        genReplaceObject(genAddressedArray(s), s->selectedObject, r);
    MeshObject* result = genFocused(s);
    for (int32_t f = 0; f < result->faceCount; ++f)
        result->faces[f].mark = 0, result->faces[f].tag = 0;
    result->changed = 1;
    return true;
}

bool rzLod(RzLine& line)
{
    SceneContext* s = line.scene;
    const char* w1 = line.word(1);
    if (rzIs(w1, "DELETEALL")) {
        if (selectionMode == 1 && addedSelectionMode == 1)
            genForEachSelected(s, [](int32_t, MeshObject* o) { dropLod(o); });
        else if (selectionMode == 0)
            for (int32_t i = 0; i < s->addedCount && i < GEN_OBJECT_SLOTS; ++i)
                if (s->addedObjects[i] != nullptr)
                    dropLod(s->addedObjects[i]);
        return false;
    }
    const int32_t percent = rzIs(w1, "HALF") ? 50 : rzIs(w1, "QUARTER") ? 20 : rzIs(w1, "SIXTH") ? 10 : 0;
    if (percent > 0 && selectionMode != 0)
        return false;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    if (rzIs(w1, "DELETE")) {
        dropLod(o);
        return true;
    }
    if (percent == 0 || o->cloneSource >= 0)
        return true;
    dropLod(o);
    MeshObject* reduced = genReduceForLod(o, percent, line.leftShift);
    if (reduced == nullptr)
        return true;
    o->lodMesh = weldTwice(reduced);
    meshDelete(reduced);
    o->changed = 1;
    return true;
}

bool rzLinearMesh(RzLine& line) { return weldAddressed(line, ANY_TEXTURE); }
bool rzLinearApprox(RzLine& line) { return weldAddressed(line, tolMedium()); }
bool rzLinear(RzLine& line) { return weldAddressed(line, tolMedium() * 0.1f); }
