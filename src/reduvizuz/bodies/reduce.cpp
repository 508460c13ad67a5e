/*
 * Produces lighter copies of a mesh by welding it and then either decimating it or merging its
 * coplanar faces. The percentage forms share reduce() and differ only in its flag and exponent.
 * Intermediate meshes are deleted on the way, and the caller owns what is returned. The work leans
 * on weldOrNull, whose null ends a call early.
 */
#include "reduvizuz/bodies/reduce.h"

#include "foundation/maths/mat4.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/passes/simplify.h"
#include "reduvizuz/rz_mesh.h"

#include <cmath>

namespace {

// A weld that leaves no face counts as no weld.
MeshObject* weldOrNull(MeshObject* mesh, float distance, float textureTolerance)
{
    // The caller owns the returned mesh; one without faces is deleted here, so callers need test
    // only for null.
    MeshObject* w = meshWeldMarkedVertices(mesh, distance, textureTolerance, 1);
    if (rzHasFaces(w))
        return w;
    meshDelete(w);
    return nullptr;
}

// Neighbours first (flag 1) or as they stand (flag 0); cost exponent 7 or 10.
MeshObject* reduce(MeshObject* object, int32_t percent, int32_t flag, float exponent, bool leftShift)
{
    if (object == nullptr || object->faceCount <= 0)
        return nullptr;
    // Done before the weld, which with a texture tolerance of 100 may join vertices whose
    // coordinates differ. It writes into the source object itself.
    meshStoreCornerUVs(object);
    MeshObject* w = weldOrNull(object, tolFine(), 100.0f);
    if (w == nullptr)
        return nullptr;
    SimplifyMesh decimator;
    if (!genSimplifyLoad(&decimator, w, flag)) {
        meshDelete(w);
        return nullptr;
    }
    // Taken from the welded face count and in 64 bits, since 100 x 30 million exceeds an int32_t.
    // The division truncates: 50 percent of 1001 faces is 500. The clamp covers extreme
    // percentages before the cast.
    const int64_t target = int64_t(percent) * int64_t(w->faceCount) / 100;
    genSimplifyRun(&decimator, int32_t(std::max<int64_t>(std::min<int64_t>(target, INT32_MAX), INT32_MIN)), exponent);
    MeshObject* r = genSimplifyToMesh(&decimator);
    genSimplifyFree(&decimator);
    meshDelete(w);
    if (r == nullptr)
        return nullptr;
    genReweldInPlace(r, leftShift);
    meshCopySettings(r, object);
    meshCopyName(r, object);
    return r;
}

// Every vertex, normal and morph key scaled about the origin.
void scaleInPlace(MeshObject* m, float s)
{
    // The normal matrix stays identity because a uniform scale does not change directions.
    Mat4 p, n;
    mat4InitIdentity(p);
    mat4InitIdentity(n);
    mat4Scale(p, s, s, s);
    meshTransformInPlace(m, p, n);
}

} // namespace

MeshObject* genReduceFaces(MeshObject* object, int32_t percent, bool leftShift)
{
    return reduce(object, percent, 1, 7.0f, leftShift);
}

MeshObject* genReduceAggressive(MeshObject* object, int32_t percent, bool leftShift)
{
    return reduce(object, percent, 1, 10.0f, leftShift);
}

MeshObject* genReduceEdges(MeshObject* object, int32_t percent, bool leftShift)
{
    return reduce(object, percent, 0, 10.0f, leftShift);
}

MeshObject* genReduceForLod(MeshObject* object, int32_t percent, bool leftShift)
{
    return genReduceEdges(object, percent, leftShift);
}

void genReweldInPlace(MeshObject* object, bool leftShift)
{
    // The held key makes the texture tolerance 80 times wider, so more vertices with differing
    // coordinates can join.
    const float t = leftShift ? 0.04f : 0.0005f;
    if (MeshObject* p = weldOrNull(object, tolFine(), t))
        meshTakeGeometry(object, p);
}

MeshObject* genSimplifyScaled(MeshObject* object, float n)
{
    // Decided: n <= 0 (a missing word) would scale by 1 / 0; the object stays.
    if (object == nullptr || !(n > 0.0f) || !std::isfinite(n))
        return nullptr;
    MeshObject* c = meshClone(object);
    // Shrinking by n makes fixed distances reach n times as far: with n = 4, vertices 0.4 apart
    // are 0.1 apart during the weld and merge.
    scaleInPlace(c, 1.0f / n);
    MeshObject* d = weldOrNull(c, tolFine(), tolMedium() * 0.1f);
    meshDelete(c);
    if (d == nullptr)
        return nullptr;
    MeshObject* e = meshSimplifyCoplanar(d);
    meshDelete(d);
    scaleInPlace(e, n);
    // Back at full size, so this weld works with the ordinary reach. The mesh from the merge is
    // only an intermediate and is deleted after it.
    MeshObject* f = weldOrNull(e, tolFine(), tolMedium() * 0.1f);
    meshDelete(e);
    if (f == nullptr)
        return nullptr;
    f->changed = 1;
    rzClearTagsAndMarks(f);
    meshGetBounds(f, f->boundsMin, f->boundsMax);
    meshCopyName(f, object);
    f->renderFlags1 = object->renderFlags1;
    return f;
}

MeshObject* genOptimize(MeshObject* object)
{
    if (object == nullptr)
        return nullptr;
    MeshObject* p = weldOrNull(object, tolFine(), 0.001f);
    if (p == nullptr)
        return nullptr;
    // Cleared before the merge, so labels carried over from the object cannot influence it.
    rzClearTagsAndMarks(p);
    MeshObject* r = meshSimplifyCoplanarByTag(p, 1, 0);
    // Once the weld has succeeded the caller gets a mesh even when the merge gives none.
    if (r == nullptr)
        r = meshClone(p);
    meshDelete(p);
    r->renderFlags1 = object->renderFlags1;
    r->packWordB = object->packWordB;
    return r;
}
