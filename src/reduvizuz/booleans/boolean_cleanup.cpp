/*
 * Tidies a mesh by repeated welding, simplifying and removal of collapsed or folded faces. The
 * steps hand over owned meshes, so an intermediate result is freed as soon as the next replaces
 * it, and a step that leaves no faces ends the chain with null. The face tag changes meaning along
 * the way, holding part numbers for the weld within tags and a reject flag during face removal, so
 * it is cleared or rewritten between those uses.
 */
#include "reduvizuz/booleans/boolean_cleanup.h"

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/searched_neighbours.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/reduce.h"
#include "reduvizuz/rz_mesh.h"
#include "reduvizuz/rz_vec.h"

#include <cmath>
#include <memory>

namespace {

constexpr float TEXTURE_EPSILON = 0.001f;

// Takes ownership before testing, so a mesh without faces is freed here and the caller only has to
// check for null.
RzOwnedMesh faced(MeshObject* m)
{
    RzOwnedMesh owned(m);
    return rzHasFaces(m) ? std::move(owned) : nullptr;
}

void partsIntoTags(MeshObject* m)
{
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag = m->faces[f].origin0;
}

Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The tests run from cheap to costly, and the index checks must precede the reads of the
// positions. The negated comparisons make NaN lengths count as degenerate.
bool degenerate(const MeshObject* m, int32_t f, const SearchedNeighbours& neighbours, float eps)
{
    const MeshFace& face = m->faces[f];
    const int32_t n = m->vertexCount;
    if (face.v0 == face.v1 || face.v1 == face.v2 || face.v0 == face.v2)
        return true;
    for (const int32_t c : {face.v0, face.v1, face.v2})
        if (c < 0 || c >= n)
            return true;
    const Vec3 &p0 = m->vertices[face.v0].position, &p1 = m->vertices[face.v1].position,
               &p2 = m->vertices[face.v2].position;
    if (!(vec3Length(minus(p1, p0)) > eps) || !(vec3Length(minus(p2, p0)) > eps) || !(vec3Length(minus(p2, p1)) > eps))
        return true;
    const Vec3 a = rzUnit(minus(p1, p0)), b = rzUnit(minus(p2, p0)), c = rzUnit(minus(p2, p1));
    // Catches a middle corner lying on the line between the other two: (0,0,0), (1,0,0), (2,0,0)
    // gives three equal directions and both dot products are 1.
    if (vec3Dot(a, b) > 1.0f - eps && vec3Dot(b, c) > 1.0f - eps)
        return true;
    if (!(vec3Length(face.normal) >= 0.5f))
        return true;
    for (int e = 0; e < 3; ++e) {
        const int32_t g = neighbours.across(f, e);
        // A negative dot product means the neighbour faces more than 90 degrees away, which is
        // taken as a fold.
        if (g >= 0 && vec3Dot(m->faces[g].normal, face.normal) < 0.0f)
            return true;
    }
    return false;
}

// Weld (eps, texture epsilon, part numbers kept), then weld and simplify.
RzOwnedMesh weldAndSimplify(MeshObject* m, float eps)
{
    RzOwnedMesh welded = faced(meshWeldMarkedVertices(m, eps, TEXTURE_EPSILON, 1));
    if (welded == nullptr)
        return nullptr;
    return faced(meshWeldAndSimplify(welded.get()));
}

} // namespace

void genClearMeshMarks(MeshObject* m)
{
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        m->vertices[i].mark = 0;
        m->vertices[i].aux = 0;
    }
    for (int32_t f = 0; f < m->faceCount; ++f) {
        m->faces[f].tag = 0;
        m->faces[f].mark = 0;
    }
}

// The argument stays with the caller, though the weld may reorder its vertices; the result is a
// new mesh the caller must delete, or null.
MeshObject* genRemoveDegenerateFaces(MeshObject* mesh)
{
    const float eps = tolFine();
    RzOwnedMesh m = weldAndSimplify(mesh, eps);
    if (m == nullptr)
        return nullptr;
    genClearMeshMarks(m.get());
    meshCalculateNormals(m.get(), -1);
    {
        // The inner scope ends the neighbour table before m is replaced, since the table was built
        // from that mesh.
        const SearchedNeighbours neighbours(m.get());
        for (int32_t f = 0; f < m->faceCount; ++f)
            if (degenerate(m.get(), f, neighbours, eps))
                m->faces[f].tag = 1;
    }
    // If no face survives, or the weld of the survivors leaves none, m stays as it was, with the
    // flagged faces still in it.
    if (MeshObject* kept = meshExtractByTag(m.get(), 0)) {
        RzOwnedMesh keptOwned(kept);
        if (RzOwnedMesh welded = faced(meshWeldMarkedVertices(kept, eps, TEXTURE_EPSILON, 1)))
            m = std::move(welded);
    }
    RzOwnedMesh out = faced(meshWeldAndSimplify(m.get()));
    if (out == nullptr)
        return nullptr;
    genClearMeshMarks(out.get());
    return out.release();
}

// Clears the marks on the caller's own mesh, but returns a separate one that the caller must
// delete.
MeshObject* genBooleanCleanup(MeshObject* mesh)
{
    const float eps = tolFine();
    genClearMeshMarks(mesh);
    RzOwnedMesh m = faced(meshWeldMarkedVertices(mesh, eps, TEXTURE_EPSILON, 1));
    for (int pass = 0; pass < 2 && m != nullptr; ++pass) {
        // Each step has to return a new mesh, because the assignment frees the one it was given.
        m = faced(genOptimize(m.get()));
        if (m == nullptr)
            break;
        // Repeated in both passes, because the face removal in the first clears the tags.
        partsIntoTags(m.get());
        m = faced(meshWeldWithinTags(m.get(), eps, TEXTURE_EPSILON));
        if (m != nullptr && pass == 0)
            m = faced(genRemoveDegenerateFaces(m.get()));
    }
    return m.release();
}
