// NURBS and NURBSLOW: every selected object, or the focused one, replaced by its refined copy.

#include "reduvizuz/commands/nurbs_words.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/families.h"
#include "reduvizuz/passes/subdivide.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "render/editing_state.h"

namespace {

using Pass = MeshObject* (*)(MeshObject*);

// Builds a new mesh and leaves o in the caller's hands; of o itself, only the face tags are
// rewritten here, and only for a partial refinement.
MeshObject* smooth(MeshObject* o, Pass pass)
{
    if (o == nullptr)
        return nullptr;
    int32_t marked = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        marked += o->faces[f].mark != 0;
    MeshObject* result = nullptr;
    // With 10 faces and 3 marked, 7 are kept and 3 refined; at nine faces each that gives 7 + 27 =
    // 34. No marks, or all faces marked, sends the whole object through the pass.
    if (marked > 0 && marked < o->faceCount) {
        // Any mark counts: a face marked 2 is refined with those marked 1, not lost.
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].tag = o->faces[f].mark != 0 ? 1 : 0;
        MeshObject* kept = meshExtractByTag(o, 0);
        if (kept == nullptr) {
            result = meshClone(o);
        } else {
            MeshObject* part = meshExtractByTag(o, 1);
            MeshObject* refined = pass(part);
            meshDelete(part);
            // A failed pass must release the kept half too, as the caller gets only null.
            if (refined == nullptr) {
                meshDelete(kept);
                return nullptr;
            }
            meshAppend(kept, refined);
            meshDelete(refined);
            result = kept;
        }
    } else {
        result = pass(o);
    }
    if (result != nullptr)
        meshSanitize(result);
    return result;
}

bool replaceSmoothed(RzLine& line, Pass pass)
{
    SceneContext* s = line.scene;
    MeshObject** table = genAddressedArray(s);
    if (selectionMode == 1) {
        genForEachSelected(s, [&](int32_t i, MeshObject* o) {
            // Clearing the marks first makes smooth refine the whole object, not a marked part.
            meshResetFaceMarks(o);
            if (MeshObject* fresh = pass(o))
                genReplaceObject(table, i, fresh);
        });
        return true;
    }
    const int32_t i = s->selectedObject;
    if (!genValidAddressed(s, i))
        return true;
    MeshObject* o = table[i];
    meshResetFaceMarks(o);
    MeshObject* fresh = pass(o);
    if (fresh == nullptr)
        return true;
    // Placement and flags are read from o, so they are copied before the table entry is replaced.
    fresh->position = o->position;
    fresh->rotation = o->rotation;
    fresh->renderFlags0 = o->renderFlags0;
    genFinishMarksCleared(fresh);
    genReplaceObject(table, i, fresh);
    return true;
}

} // namespace

MeshObject* genNurbsSmooth(MeshObject* object) { return smooth(object, genSubdivideNurbs); }
MeshObject* genNurbsLowSmooth(MeshObject* object) { return smooth(object, genSubdivideNurbsLow); }

bool rzNurbs(RzLine& line) { return replaceSmoothed(line, genNurbsSmooth); }
bool rzNurbsLow(RzLine& line) { return replaceSmoothed(line, genNurbsLowSmooth); }
