// Object rebuild and placement commands: chamfering, simplifying at a scale, remeshing by planar
// regions, collapsing short interior faces, merging the second object into the focused one, moving the
// pivot to the top or the bottom, baking placements and replacing objects by bank copies.

#include "reduvizuz/families.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/planar_remesh.h"
#include "mesh/topology/searched_neighbours.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/part_variation.h"
#include "reduvizuz/bodies/reduce.h"
#include "reduvizuz/commands/rebuild.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

#include <cstring>

namespace {

// The commands here act either on the focused object or on each addressed one. Those that build a
// new mesh work on welds or copies, delete the intermediates, carry over the placement where it is
// needed and only then swap the result into the table, so an early exit leaves the object as it
// was. Baking, pivot alignment and merging edit the object in place. Vertex merging repeats
// genCollapseShortFace, which relies on genFaceIsInterior to choose a face, until a step makes no
// progress.
constexpr int32_t BANK_COUNT = 4;

// A negative index from across means that the edge has no neighbour.
bool allNeighbours(const SearchedNeighbours& n, int32_t f)
{
    return n.across(f, 0) >= 0 && n.across(f, 1) >= 0 && n.across(f, 2) >= 0;
}

// Moves the object's transform into its vertices. With rotationOnly, or when the object has morph
// keys, the position is zeroed during the bake and put back, so only the rotation goes in and the
// pivot stays. Otherwise the position is baked too and the pivot moves to the centroid.
bool bake(MeshObject* o, bool rotationOnly)
{
    if (rotationOnly || o->morphKeyCount >= 1) {
        const Vec3 position = o->position;
        o->position = {0.0f, 0.0f, 0.0f};
        meshBakeTransform(o);
        o->position = position;
    } else {
        meshBakeTransform(o);
        // The centroid has to be read before recentring moves the vertices. If the baked vertices
        // average (10, 0, 4), that becomes the position and the vertices end up around zero, so
        // the object stays where it was.
        o->position = meshGetCentroid(o);
        meshRecenterOnCentroid(o);
    }
    // The rotation is now in the vertices; keeping it here would turn the object twice.
    o->rotation = {0.0f, 0.0f, 0.0f};
    meshResetFaceMarks(o);
    return true;
}

// An index outside the banks or an empty bank leaves the objects alone.
bool replaceByBank(RzLine& line, int32_t bank)
{
    const MeshObject* source = bank >= 0 && bank < BANK_COUNT ? objectBank[bank] : nullptr;
    if (source == nullptr)
        return true;
    const bool world = addedSelectionMode != 1;
    MeshObject** table = genAddressedArray(line.scene);
    genForEachAddressed(line.scene, [&](int32_t i, MeshObject* o) {
        // Read before the swap takes o out of the table. Placement, kind and layer stay with the
        // slot, while the mesh comes from the bank.
        const Vec3 position = o->position, rotation = o->rotation;
        const int32_t kind = o->renderFlags0, layer = o->sceneId;
        // Banks hold copies wound as added objects are; world objects of every kind are wound the
        // other way, so a world slot takes the turned copy whatever its kind.
        MeshObject* copy = world ? meshCloneInverted(source) : meshClone(source);
        genReplaceObject(table, i, copy);
        copy->position = position;
        copy->rotation = rotation;
        copy->renderFlags0 = kind;
        copy->sceneId = layer;
        copy->changed = 1;
        meshResetFaceMarks(copy);
    });
    return true;
}

} // namespace

// The first test also guards the second: once a has a neighbour across each edge, the indices
// passed on to allNeighbours are not negative. The scan over the whole mesh comes last because it
// costs most.
bool genFaceIsInterior(const MeshObject* m, const SearchedNeighbours& n, int32_t a)
{
    if (a < 0 || a >= m->faceCount || !allNeighbours(n, a))
        return false;
    for (int e = 0; e < 3; ++e)
        if (!allNeighbours(n, n.across(a, e)))
            return false;
    const MeshFace& face = m->faces[a];
    // Fan members are found by shared vertex index, not by position, so the mesh must be welded
    // first; duplicate vertices would hide some of them.
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& g = m->faces[f];
        bool shares = false;
        for (int32_t v : {g.v0, g.v1, g.v2})
            shares = shares || v == face.v0 || v == face.v1 || v == face.v2;
        if (shares && !allNeighbours(n, f))
            return false;
    }
    return true;
}

// All the searching and moving happens on the weld w. The object itself is touched only by
// genReplaceInPlace at the end, so each return of -1 leaves it as it was.
int32_t genCollapseShortFace(MeshObject* o, float length)
{
    MeshObject* w = meshWeldDefault(o);
    if (w == nullptr)
        return -1;
    for (int32_t i = 0; i < w->vertexCount; ++i)
        w->vertices[i].aux = 0;
    const SearchedNeighbours neighbours(w);
    int32_t found = -1;
    for (int32_t f = 0; f < w->faceCount && found < 0; ++f) {
        const MeshFace& face = w->faces[f];
        const Vec3 &a = w->vertices[face.v0].position, &b = w->vertices[face.v1].position,
                   &c = w->vertices[face.v2].position;
        // The comparison is strict. With length 1, edges of 0.5, 0.8 and 1.2 count 2 and qualify;
        // 0.5, 1.0 and 1.2 count 1 and do not. A length of 0 or less matches nothing.
        const int32_t shortEdges = (vec3Length(rzSub(a, b)) < length ? 1 : 0) + (vec3Length(rzSub(b, c)) < length ? 1 : 0) +
                                   (vec3Length(rzSub(c, a)) < length ? 1 : 0);
        // The edge count is tested first, so the costly interior check runs only for faces that
        // are short enough.
        if (shortEdges >= 2 && genFaceIsInterior(w, neighbours, f))
            found = f;
    }
    if (found < 0) {
        meshDelete(w);
        return -1;
    }
    const MeshFace& face = w->faces[found];
    const Vec3 mean = rzScale(rzAdd(rzAdd(w->vertices[face.v0].position, w->vertices[face.v1].position),
                                    w->vertices[face.v2].position),
                              1.0f / 3.0f);
    // Putting the three corners on one point lets the next weld join them. The faces across the
    // three edges lose the length of their shared edge at the same time.
    w->vertices[face.v0].position = w->vertices[face.v1].position = w->vertices[face.v2].position = mean;
    MeshObject* collapsed = meshWeldVerticesDefault(w);
    meshDelete(w);
    genReplaceInPlace(o, collapsed);
    // The index refers to the weld deleted above, so it cannot be used to look up a face of o.
    // rzMergeVertices tests only its sign.
    return found;
}

// The chamfer runs on the object with its winding turned, and the result is turned back so that it
// winds as before. The old object stays turned, but r takes its place in the table.
bool rzBevel(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr || o->faceCount <= 0)
        return true;
    meshInvertOrientation(o);
    MeshObject* r = genChamfer(o);
    std::memcpy(r->name, o->name, MESH_NAME_SIZE);
    for (int32_t f = 0; f < r->faceCount; ++f)
        r->faces[f].mark = 0;
    meshInvertOrientation(r);
    genKeepPlacement(r, o);
    r->changed = 1;
    genReplaceFocused(s, r);
    return true;
}

// A word that does not parse leaves n at 0.
bool rzOef(RzLine& line)
{
    int32_t n = 0;
    genReadInt(line.word(1), n);
    MeshObject** table = genAddressedArray(line.scene);
    genForEachAddressed(line.scene, [&](int32_t i, MeshObject* o) {
        // n <= 0 gives no mesh: the object stays.
        if (MeshObject* r = genSimplifyScaled(o, float(n)))
            genReplaceObject(table, i, r);
    });
    return true;
}

// Welds first, then remeshes by planar regions, then simplifies what is coplanar. Each
// intermediate mesh is deleted once the next is built, and the name and placement come from the
// old object, which must stay in the table until they are copied.
bool rzRemesh(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    MeshObject* w = meshWeldDefault(o);
    if (w == nullptr)
        return true;
    MeshObject* split = meshRemeshPlanarRegions(w);
    meshDelete(w);
    MeshObject* r = meshSimplifyCoplanar(split);
    meshDelete(split);
    std::memcpy(r->name, o->name, MESH_NAME_SIZE);
    genKeepPlacement(r, o);
    for (int32_t f = 0; f < r->faceCount; ++f)
        r->faces[f].mark = 0, r->faces[f].tag = 0;
    r->changed = 1;
    genReplaceFocused(s, r);
    return true;
}

bool rzMergeVertices(RzLine& line)
{
    MeshObject* o = genFocused(line.scene);
    if (o == nullptr)
        return true;
    // Each step removes a face; a step that removes none, or the run's stop request, ends the loop.
    while (!scriptStopRequested()) {
        // The face count must fall on each pass, which bounds the loop: from 120 faces a step that
        // leaves 118 goes on, and one that leaves 120 ends it. o remains the same pointer
        // throughout because the step replaces its contents in place.
        const int32_t faces = o->faceCount;
        if (genCollapseShortFace(o, genFullSceneScale) < 0 || o->faceCount >= faces)
            break;
    }
    o->changed = 1;
    return true;
}

bool rzAddToSelected(RzLine& line)
{
    SceneContext* s = line.scene;
    const int32_t fi = s->selectedObject, si = s->selectedObject2;
    if (fi == si || !genValidAddressed(s, fi) || !genValidAddressed(s, si))
        return true;
    MeshObject* f = genAddressedArray(s)[fi];
    // The vertices are rewritten below, so a clone is used and the second object stays unchanged
    // in its slot.
    MeshObject* copy = meshClone(genAddressedArray(s)[si]);
    Mat4 ms, mf, inverse, m;
    meshObjectMatrix(genAddressedArray(s)[si], ms);
    meshObjectMatrix(f, mf);
    mat4Inverse(inverse, mf);
    // Takes a point from the second object's space to the world and then into the first's. With no
    // rotation, the second at x = 10 and the first at x = 4, a vertex at x = 1 passes through 11
    // and ends at 7.
    mat4Multiply(m, ms, inverse);
    for (int32_t i = 0; i < copy->vertexCount; ++i)
        copy->vertices[i].position = rzPointTimes(copy->vertices[i].position, m);
    // Both objects lie in one table, whose objects share one winding whatever their kinds.
    meshAppend(f, copy);
    meshDelete(copy);
    return true;
}

bool rzGround(RzLine& line)
{
    genForEachAddressed(line.scene, [](int32_t, MeshObject* o) {
        genAlignGround(o);
        meshResetFaceMarks(o);
    });
    return false;
}

bool rzTop(RzLine& line)
{
    genForEachAddressed(line.scene, [](int32_t, MeshObject* o) {
        genAlignTop(o);
        meshResetFaceMarks(o);
    });
    return false;
}

bool rzApplyRotation(RzLine& line)
{
    genForEachAddressed(line.scene, [](int32_t, MeshObject* o) { bake(o, true); });
    return true;
}

// Objects with morph keys get the rotation-only bake here too, because bake checks for them
// itself, so their pivot does not move.
bool rzApply(RzLine& line)
{
    genForEachAddressed(line.scene, [](int32_t, MeshObject* o) { bake(o, false); });
    return true;
}

// The command numbers start at 1 and the bank indices at 0, so the last command uses bank 3, the
// highest below BANK_COUNT.
bool rzReplace1(RzLine& line) { return replaceByBank(line, 0); }
bool rzReplace2(RzLine& line) { return replaceByBank(line, 1); }
bool rzReplace3(RzLine& line) { return replaceByBank(line, 2); }
bool rzReplace4(RzLine& line) { return replaceByBank(line, 3); }
