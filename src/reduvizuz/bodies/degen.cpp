// DEGEN: every world object welded, its degenerate faces (slivers, collapsed and collinear corners,
// folds against a neighbour, broken indices) dropped, welded and simplified again; then the world
// objects without faces removed, the last one moving into each freed slot.

#include "reduvizuz/bodies/degen.h"
#include "reduvizuz/families.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

namespace {

// cleaned needs every tag at 0 before it tags the degenerate faces, because the faces it keeps are
// those still at 0.
void clearMarkers(MeshObject* o)
{
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].mark = o->vertices[i].aux = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].tag = o->faces[f].mark = 0;
}

Vec3 neighbourNormal(const MeshObject* o, int32_t f)
{
    // A missing neighbour gives the zero vector. Its product with any finite normal is 0, which is
    // not below 0, so an open edge never counts as a fold.
    return f >= 0 && f < o->faceCount ? o->faces[f].normal : Vec3{0.0f, 0.0f, 0.0f};
}

// next takes over from *current, which is deleted; a null next keeps *current.
void advance(MeshObject*& current, MeshObject* next)
{
    if (next == nullptr || next == current)
        return;
    meshDelete(current);
    current = next;
}

// Takes over o: the first step that returns a new mesh deletes it. The caller must therefore store
// the result in place of its old pointer.
MeshObject* cleaned(MeshObject* o)
{
    const float eps = tolFine(), uvTolerance = tolMedium();
    MeshObject* s = o;
    advance(s, meshWeldVertices(s, eps, uvTolerance));
    advance(s, meshWeldAndSimplify(s));
    clearMarkers(s);
    // This loop just tags. Nothing is removed until all faces are tested, so each one is compared
    // with neighbours that are still in place.
    for (int32_t f = 0; f < s->faceCount; ++f)
        if (genFaceDegenerate(s, f, eps))
            s->faces[f].tag = 1;
    // Every face degenerate: no extract, the welded mesh stands.
    if (MeshObject* kept = meshExtractByTag(s, 0)) {
        advance(s, kept);
        advance(s, meshWeldVertices(s, eps, uvTolerance));
    }
    advance(s, meshWeldAndSimplify(s));
    clearMarkers(s);
    return s;
}

} // namespace

// Each test guards the ones after it: indices are checked before positions are read, lengths
// before edges are normalised, and the neighbour searches come last.
bool genFaceDegenerate(const MeshObject* o, int32_t f, float eps)
{
    const MeshFace& face = o->faces[f];
    const int32_t v[3] = {face.v0, face.v1, face.v2};
    for (int32_t k = 0; k < 3; ++k)
        if (v[k] < 0 || v[k] >= o->vertexCount)
            return true;
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
        return true;
    const Vec3& p0 = o->vertices[v[0]].position;
    const Vec3& p1 = o->vertices[v[1]].position;
    const Vec3& p2 = o->vertices[v[2]].position;
    Vec3 e[3] = {rzSub(p1, p0), rzSub(p2, p0), rzSub(p2, p1)};
    float len[3];
    for (int32_t k = 0; k < 3; ++k)
        len[k] = vec3Length(e[k]);
    if (len[0] < eps && len[1] < eps && len[2] < eps)
        return true;
    for (int32_t k = 0; k < 3; ++k) {
        // Written as a negation so that a NaN length is rejected too, since any comparison with
        // NaN is false.
        if (!(len[k] > eps))
            return true;
        vec3Normalize(e[k]);
    }
    // With p0, p1 and p2 at 0, 1 and 3 on one line, the three edges share a direction and both
    // products are 1.
    if (vec3Dot(e[0], e[1]) > 1.0f - eps && vec3Dot(e[2], e[1]) > 1.0f - eps)
        return true;
    const Vec3& n = face.normal;
    // A normal near zero would make the products of the fold test below close to 0, so they would
    // say nothing.
    if (vec3Length(n) < 0.5f)
        return true;
    const Vec3 n01 = neighbourNormal(o, meshFindNeighbourEdge01(o, f));
    const Vec3 n12 = neighbourNormal(o, meshFindNeighbourEdge12(o, f));
    const Vec3 n20 = neighbourNormal(o, meshFindNeighbourEdge20(o, f));
    return vec3Dot(n01, n) < 0.0f || vec3Dot(n12, n) < 0.0f || vec3Dot(n20, n) < 0.0f;
}

bool rzDegen(RzLine& line)
{
    SceneContext* s = line.scene;
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i) {
        // A stop request leaves the remaining objects as they are, but the removal of empty
        // objects below still runs.
        if (scriptStopRequested())
            break;
        if (s->worldObjects[i] == nullptr)
            continue;
        s->worldObjects[i] = cleaned(s->worldObjects[i]);
        s->worldObjects[i]->changed = 1;
    }
    int32_t i = 0;
    // The index stays after a removal, because the object moved into slot i has not been tested
    // yet. With face counts 0, 5, 0 the third object moves into slot 0, is empty as well and goes
    // next, which leaves the object with 5 faces.
    while (i < s->worldCount && i < GEN_OBJECT_SLOTS) {
        const MeshObject* o = s->worldObjects[i];
        if (o != nullptr && o->faceCount == 0)
            genRemoveWorldMovingLast(s, i);
        else
            ++i;
    }
    return true;
}
