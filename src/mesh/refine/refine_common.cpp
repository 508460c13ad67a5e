/*
 * Builds the output faces of the refining operations and completes their result meshes. An
 * operation first reduces a source face to the fields it carries, then the writers stamp that
 * template with new corners, either one face at a time or as a four-way split. Once all faces are
 * written, the finish relinks them, resets working fields on request and copies the object
 * settings.
 */
#include "mesh/refine/refine_common.h"

#include <cmath>
#include <cstring>

#include "mesh/mesh_object.h"
#include "mesh/refine/edge_midpoint_map.h"

RefineCorner refineSourceCorner(const MeshFace& face, int k)
{
    const int32_t v[3] = {face.v0, face.v1, face.v2};
    return {v[k], faceCornerUv(face, k)};
}

RefineCorner refineMidCorner(const MeshFace& face, int i, int j, int32_t m)
{
    return {m, refineMean(faceCornerUv(face, i), faceCornerUv(face, j))};
}

void refineWriteFace(MeshFace& out, const MeshFace& carried, const RefineCorner& a, const RefineCorner& b,
                     const RefineCorner& c)
{
    // The template goes in first, as it would overwrite the corners if copied later.
    out = carried;
    faceSetVertexIndices(out, a.vertex, b.vertex, c.vertex);
    faceSetCornerUv(out, 0, a.uv);
    faceSetCornerUv(out, 1, b.uv);
    faceSetCornerUv(out, 2, c.uv);
}

void refineWriteFourWay(MeshFace* out, const MeshFace& carried, const MeshFace& face, int32_t m01, int32_t m12,
                        int32_t m20)
{
    const RefineCorner c0 = refineSourceCorner(face, 0), c1 = refineSourceCorner(face, 1),
                       c2 = refineSourceCorner(face, 2);
    // Midpoints sit on edges 0-1, 1-2 and 2-0 in that order, so m01, m12 and m20 must be passed to
    // match.
    const RefineCorner a = refineMidCorner(face, 0, 1, m01), b = refineMidCorner(face, 1, 2, m12),
                       c = refineMidCorner(face, 2, 0, m20);
    refineWriteFace(out[0], carried, c0, a, c);
    refineWriteFace(out[1], carried, c, a, b);
    refineWriteFace(out[2], carried, c1, b, a);
    refineWriteFace(out[3], carried, c2, c, b);
}

void refineWriteFourWay(MeshFace* out, const MeshFace& carried, const MeshFace& face, const EdgeMidpointMap& map,
                        int32_t vertexCount)
{
    // All three edges must have been inserted in the map: a failed lookup returns -1 and would
    // give vertexCount - 1, which is a source vertex. With 10 source vertices, edge 3 has its
    // midpoint at 13.
    refineWriteFourWay(out, carried, face, vertexCount + edgeMidpointMapFind(map, face.v0, face.v1),
                       vertexCount + edgeMidpointMapFind(map, face.v1, face.v2),
                       vertexCount + edgeMidpointMapFind(map, face.v2, face.v0));
}

MeshFace refineCarriedFace(const MeshFace& face, RefineCarry carry)
{
    if (carry == RefineCarry::Whole)
        return face;
    // Starting from a zeroed record means a field not copied below is 0, including the vertex
    // indices, so the result is only a template until refineWriteFace fills it.
    MeshFace out{};
    out.normal = face.normal;
    out.tag = face.tag;
    out.texture = face.texture;
    out.texture2 = face.texture2;
    out.ref = face.ref;
    if (carry != RefineCarry::Round)
        out.origin0 = face.origin0;
    if (carry == RefineCarry::Tagged || carry == RefineCarry::Patch)
        out.mark = face.mark;
    if (carry == RefineCarry::Tagged)
        out.mark2 = face.mark2;
    return out;
}

void refineCopySettings(MeshObject* out, const MeshObject* source)
{
    meshCopyName(out, source);
    meshCopySettings(out, source);
}

void refineFinish(MeshObject* out, const MeshObject* source, bool clearTags, bool clearMarks)
{
    // Needs every face of `out` to be written already, and clears tags only in the result, so the
    // source's selection survives.
    meshRelinkFaceVertices(out);
    for (int32_t i = 0; i < out->faceCount; ++i) {
        if (clearTags)
            out->faces[i].tag = 0;
        if (clearMarks)
            out->faces[i].mark = 0;
    }
    refineCopySettings(out, source);
}

float refineDistance(const Vec3& a, const Vec3& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
