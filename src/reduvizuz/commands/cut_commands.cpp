// Cutting and single-object shape commands on the focused object of the addressed table: CUT LOCAL
// (TWICE), ORIENTATION PLANE, QUICK UNSEEN, PLANE APPROX, BORDER FIT / SMOOTH, INSIDE REPLICATE
// (ORIENTED) and EXTRUSION. In selection mode they do nothing (EXTRUSION excepted) and still end the
// line; other words after these keywords go on down the chain.

#include "reduvizuz/families.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/bodies/extrude.h"
#include "reduvizuz/bodies/part_variation.h"
#include "reduvizuz/bodies/plane_fit.h"
#include "reduvizuz/passes/cut.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/replication/replicate_regions.h"
#include "reduvizuz/surfaces/raster_surface.h"
#include "reduvizuz/words.h"
#include "render/editing_state.h"
#include "scene/scene_context.h"

#include <cstring>

namespace {

// The focused object when the line may act on it (selection mode off), else null.
MeshObject* target(RzLine& line) { return selectionMode == 1 ? nullptr : genFocused(line.scene); }

// The side the raster passes look from: 1 for added objects and objects of kind 0, else -1.
float side(const MeshObject* o) { return addedSelectionMode == 1 || o->renderFlags0 == 0 ? 1.0f : -1.0f; }

} // namespace

bool rzOrientationPlane(RzLine& line)
{
    if (!rzIs(line.word(1), "PLANE"))
        return false;
    if (MeshObject* o = target(line))
        genOrientToPlane(o);
    return true;
}

bool rzQuick(RzLine& line)
{
    if (!rzIs(line.word(1), "UNSEEN"))
        return false;
    if (MeshObject* o = target(line))
        genRemoveUnseen(o, side(o));
    return true;
}

bool rzCut(RzLine& line)
{
    if (!rzIs(line.word(1), "LOCAL"))
        return false;
    SceneContext* s = line.scene;
    const int32_t a = s->selectedObject, b = s->selectedObject2;
    if (target(line) == nullptr || !genValidAddressed(s, b))
        return true;
    MeshObject** table = genAddressedArray(s);
    if (rzIs(line.word(2), "TWICE")) {
        MeshObject* first = meshCutByMesh(table[a], table[b]);
        MeshObject* second = meshCutByMesh(table[b], table[a]);
        genReplaceObject(table, a, first);
        // The same object twice: the second result is stored over the first.
        genReplaceObject(table, b, second);
        return true;
    }
    genReplaceObject(table, a, meshCutByMesh(table[a], table[b]));
    return true;
}

bool rzPlaneApprox(RzLine& line)
{
    if (!rzIs(line.word(1), "APPROX"))
        return false;
    if (MeshObject* o = target(line))
        genAddApproxPlane(line.scene, o);
    return true;
}

bool rzBorderFit(RzLine& line)
{
    if (!rzIs(line.word(1), "FIT"))
        return false;
    if (MeshObject* o = target(line))
        genBorderFit(o);
    return true;
}

bool rzBorderSmooth(RzLine& line)
{
    if (!rzIs(line.word(1), "SMOOTH"))
        return false;
    if (MeshObject* o = target(line))
        genBorderSmooth(o, side(o));
    return true;
}

bool rzInsideReplicate(RzLine& line)
{
    if (!rzIs(line.word(1), "REPLICATE"))
        return false;
    if (MeshObject* o = target(line))
        genReplicateOnRegions(o, objectBank[GEN_REPLICATE_SLOT], !rzIs(line.word(2), "ORIENTED"));
    return true;
}

bool rzExtrusion(RzLine& line)
{
    SceneContext* s = line.scene;
    if (!genValidAddressed(s, s->selectedObject))
        return true;
    MeshObject* fresh = genExtrudeSelectedFaces(genFocused(s));
    if (fresh == nullptr)
        return true;
    genReplaceFocused(s, fresh);
    s->genFacesMarked = 0;
    s->genVertexSelectMode = 1;
    return true;
}
