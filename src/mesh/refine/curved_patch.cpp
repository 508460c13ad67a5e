/*
 * Splits selected triangles into four and pushes the new edge midpoints off the straight edges to
 * round the surface. The tagged entry point stores corner texture coordinates, welds the source,
 * subdivides the welded mesh and finally splits vertices again where the corner coordinates need
 * it. The subdivision makes one pass to collect edges and count faces, which fixes the array
 * sizes, then writes midpoints and faces into those arrays.
 */
#include "mesh/refine/curved_patch.h"

#include <cstring>
#include <unordered_set>

#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/edge_midpoint_map.h"
#include "mesh/refine/refine_common.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"

namespace {

// The casts to uint32_t keep a negative index from spilling its sign into the other half.
// Direction matters: (1, 2) gives 0x100000002, (2, 1) gives 0x200000001.
uint64_t directedKey(int32_t from, int32_t to) { return (uint64_t(uint32_t(from)) << 32) | uint32_t(to); }

} // namespace

MeshObject* meshRtPatchSubdivide(const MeshObject* mesh, int32_t tag, float factor)
{
    const float radius = meshGetRadius(mesh);
    auto splits = [tag](const MeshFace& f) { return tag == -1 || f.tag == tag; };
    EdgeMidpointMap map(mesh->vertexCount);
    int32_t splitFaces = 0;
    // Every directed edge of the mesh, whatever its tag: a midpoint moves only when some face runs its
    // edge from high to low.
    std::unordered_set<uint64_t> directed;
    directed.reserve(size_t(mesh->faceCount) * 3);
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        directed.insert(directedKey(f.v0, f.v1));
        directed.insert(directedKey(f.v1, f.v2));
        directed.insert(directedKey(f.v2, f.v0));
        if (!splits(f))
            continue;
        ++splitFaces;
        edgeMidpointMapAdd(map, f.v0, f.v1);
        edgeMidpointMapAdd(map, f.v1, f.v2);
        edgeMidpointMapAdd(map, f.v2, f.v0);
    }
    edgeMidpointMapFinish(map);

    MeshObject* out = new MeshObject;
    const int32_t nv = mesh->vertexCount;
    // A split face turns into four, so it adds three. Two split triangles sharing an edge have 4
    // vertices and 5 edges, giving 9 vertices and 8 faces.
    meshAllocArrays(out, nv + map.edgeCount, mesh->faceCount + 3 * splitFaces);
    if (nv > 0)
        std::memcpy(static_cast<void*>(out->vertices), mesh->vertices, sizeof(MeshVertex) * size_t(nv));
    const MeshVertex* v = mesh->vertices;
    for (int32_t k = 0; k < map.edgeCount; ++k) {
        const int32_t lo = map.lowOf[size_t(k)], hi = map.highOf[size_t(k)];
        const MeshVertex& low = v[lo];
        const MeshVertex& high = v[hi];
        MeshVertex& m = out->vertices[nv + k];
        m.position = refineMean(low.position, high.position);
        // Computed before the early continue below, since an unmoved midpoint needs its normal
        // too; a moved one also uses it as its direction.
        m.normal = {low.normal.x + high.normal.x, low.normal.y + high.normal.y, low.normal.z + high.normal.z};
        vec3Normalize(m.normal);
        m.uv = refineMean(low.uv, high.uv);
        m.colour = {0.8f, 0.2f, 0.0f, 0.0f};
        m.blendIndices[0] = low.blendIndices[0];
        m.blendIndices[1] = high.blendIndices[0];
        // A zero radius (every vertex at the origin) would divide by zero: nothing moves.
        if (!(radius > 0.0f) || directed.count(directedKey(hi, lo)) == 0)
            continue;
        Vec3 u = {high.position.x - low.position.x, high.position.y - low.position.y, high.position.z - low.position.z};
        // The length has to be taken before u is normalized.
        const float length = vec3Length(u);
        vec3Normalize(u);
        // Only the low vertex's normal sets the amount. With a dot product of -0.5, factor -1,
        // length 2 and radius 4, t is 0.25, a shift along the midpoint normal.
        const float t = vec3Dot(u, low.normal) * factor * length / radius;
        m.position = {m.position.x + t * m.normal.x, m.position.y + t * m.normal.y, m.position.z + t * m.normal.z};
    }

    int32_t at = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const MeshFace carried = refineCarriedFace(f, RefineCarry::Patch);
        // The choice reads the source face, so it matches the counting pass and `at` ends exactly
        // at the allocated face count.
        if (splits(f)) {
            refineWriteFourWay(out->faces + at, carried, f, map, nv);
            at += 4;
        } else {
            refineWriteFace(out->faces[at++], carried, refineSourceCorner(f, 0), refineSourceCorner(f, 1),
                            refineSourceCorner(f, 2));
        }
    }
    refineFinish(out, mesh, true, true);
    return out;
}

MeshObject* meshRtPatchTagged(MeshObject* source, int32_t tag, float factor)
{
    // The corners remember the texture coordinates the weld is about to merge.
    meshStoreCornerUVs(source);
    MeshObject* welded = meshWeldVerticesKeepFaces(source, tolFine(), 100.0f);
    if (welded == nullptr) {
        MeshObject* empty = new MeshObject;
        meshAllocArrays(empty, 0, 0);
        refineCopySettings(empty, source);
        return empty;
    }
    MeshObject* out = meshRtPatchSubdivide(welded, tag, factor);
    meshDelete(welded);
    // Must follow the subdivision, whose new corners carry coordinates averaged within their own
    // face.
    meshSplitVerticesByCornerUV(out);
    return out;
}

MeshObject* meshRtPatch(MeshObject* source, float factor) { return meshRtPatchTagged(source, -1, factor); }
