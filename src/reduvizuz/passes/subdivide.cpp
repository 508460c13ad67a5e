/*
 * Refines a mesh by cutting its triangles into smaller ones and smoothing the result. The source's
 * vertices are sorted first, because the edge list built next holds vertex indices. New points go
 * into a scratch mesh w, laid out as source vertices, then edge points and, for the nine-way cut,
 * one centroid slot per source face. The weld turns w into the result r, which is relaxed as a
 * connected surface before its vertices are split again by corner texture coordinates. The face
 * tags written while collecting edges decide which faces are cut.
 */
#include "reduvizuz/passes/subdivide.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/spatial_sort.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/passes/pass_common.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_mesh.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "script/run/run_stop.h"

namespace {

// Stays squared: the caller compares it with the tolerance directly, without a root.
float squaredDistance(const Vec3& a, const Vec3& b)
{
    const float x = b.x - a.x, y = b.y - a.y, z = b.z - a.z;
    return x * x + y * y + z * z;
}

// A vertex on the way from a to b: position and texture coordinates interpolated, blend data from
// `blend` (the nearer end); every other field stays zero.
void edgePoint(MeshVertex& out, const MeshVertex& a, const MeshVertex& b, float t, const MeshVertex& blend)
{
    out.position = Vec3{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t,
                        a.position.z + (b.position.z - a.position.z) * t};
    out.uv = Vec2{a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t};
    out.colour = blend.colour;
    std::memcpy(out.blendIndices, blend.blendIndices, sizeof(out.blendIndices));
}

// Steps after the weld: border vertices fixed, two in-place relaxation passes of the others towards
// the mean of their neighbour entries (two per face that uses them, duplicates kept).
void relax(MeshObject* mesh)
{
    // A negative entry means that side k, from corner k to the next one, has no face beside it.
    // Both ends of such a side are fixed, so the outline of an open mesh keeps its shape.
    const std::vector<int32_t> neighbours = genNeighboursBeside(mesh);
    const int32_t nv = mesh->vertexCount;
    std::vector<uint8_t> movable(size_t(nv), 1);
    std::vector<int32_t> first(size_t(nv) + 1, 0);
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        for (int k = 0; k < 3; ++k) {
            // Counts go one slot up, so the running sum below makes first[v] the start of v's
            // entries and first[v + 1] their end. Faces (0, 1, 2) and (0, 2, 3) give counts 4, 2,
            // 4, 2 and so first = 0, 4, 6, 10, 12.
            first[size_t(c[k]) + 1] += 2;
            if (neighbours[3 * size_t(i) + size_t(k)] < 0)
                movable[size_t(c[k])] = movable[size_t(c[(k + 1) % 3])] = 0;
        }
    }
    for (int32_t v = 0; v < nv; ++v)
        first[size_t(v) + 1] += first[size_t(v)];
    std::vector<int32_t> entries(static_cast<size_t>(first[size_t(nv)]));
    // Write positions that advance as entries are filled; first itself must stay intact, because
    // the passes below read their ranges from it.
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        for (int k = 0; k < 3; ++k) {
            entries[size_t(fill[size_t(c[k])]++)] = c[(k + 1) % 3];
            entries[size_t(fill[size_t(c[k])]++)] = c[(k + 2) % 3];
        }
    }
    // Positions are overwritten along the way, so a vertex sees the already moved places of
    // lower-numbered neighbours and the vertex order affects the result. The old position of v has
    // no weight. A vertex ringed by six faces has 12 entries, each of its six neighbours twice,
    // which gives their plain mean.
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t v = 0; v < nv; ++v) {
            const int32_t begin = first[size_t(v)], end = first[size_t(v) + 1];
            if (movable[size_t(v)] == 0 || begin == end)
                continue; // a vertex of no face keeps its place
            // Summed in double so that large finite coordinates cannot overflow to infinity.
            double x = 0, y = 0, z = 0;
            for (int32_t e = begin; e < end; ++e) {
                const Vec3& p = mesh->vertices[entries[size_t(e)]].position;
                x += p.x;
                y += p.y;
                z += p.z;
            }
            const double scale = 1.0 / double(end - begin);
            mesh->vertices[v].position = Vec3{float(x * scale), float(y * scale), float(z * scale)};
        }
}

MeshObject* subdivide(MeshObject* source, bool nine)
{
    if (scriptWorkMustStop())
        return nullptr;
    meshSpatialSortVertices(source);
    std::vector<int32_t> edges, faceEdges;
    const int64_t split = genSubdivideCollectEdges(source, edges, faceEdges);
    if (scriptWorkMustStop())
        return nullptr;
    const int64_t nv = source->vertexCount, ne = int64_t(edges.size() / 2), nf = source->faceCount;
    // Counted in 64 bits so that the cap is tested before the sizes are narrowed to int32_t. A
    // lone triangle needs 3 + 2 * 3 + 1 = 10 vertices and 9 faces for the nine-way cut, 3 + 3 = 6
    // vertices and 4 faces for the four-way one.
    const int64_t verticesW = nine ? nv + 2 * ne + nf : nv + ne;
    const int64_t facesW = (nine ? 9 : 4) * split;
    if (split == 0 || verticesW > genSizeCap || facesW > genSizeCap ||
        !genFitsMemoryBudget(verticesW, facesW, nine ? "NURBS" : "NURBSLOW"))
        return nullptr;

    MeshObject* w = new MeshObject;
    std::memcpy(w->name, source->name, sizeof(w->name));
    meshAllocArrays(w, int32_t(verticesW), int32_t(facesW));
    MeshVertex* out = w->vertices;
    const MeshVertex* in = source->vertices;
    // Source vertices keep their indices, so the new faces can use c0, c1 and c2 unchanged.
    for (int64_t i = 0; i < nv; ++i)
        out[i] = in[i];
    for (int64_t e = 0; e < ne; ++e) {
        const MeshVertex& a = in[edges[size_t(2 * e)]];
        const MeshVertex& b = in[edges[size_t(2 * e + 1)]];
        if (nine) {
            // A side shared by two oppositely wound faces is numbered twice and its points are
            // made twice: one third of the way from a to b is two thirds from b to a. The copies
            // coincide up to rounding, and the weld joins them.
            edgePoint(out[nv + 2 * e], a, b, 0.33333334f, a);
            edgePoint(out[nv + 2 * e + 1], a, b, 0.6666667f, b);
        } else {
            edgePoint(out[nv + e], a, b, 0.5f, a);
        }
    }
    // Each pass over the result can take a second for a large source: a stopped run keeps nothing.
    auto stopped = [&w] {
        if (!scriptWorkMustStop())
            return false;
        // w is gone once this returns true, so the caller has to return at once.
        meshDelete(w);
        return true;
    };
    if (stopped())
        return nullptr;
    // Next free face of w. It ends at facesW, because each tagged face calls put nine or four
    // times and split counted those same tags.
    int32_t at = 0;
    for (int32_t f = 0; f < source->faceCount; ++f) {
        const MeshFace& face = source->faces[f];
        if (face.tag != 1)
            continue;
        const int32_t c0 = face.v0, c1 = face.v1, c2 = face.v2;
        const int32_t* fe = &faceEdges[3 * size_t(f)];
        auto put = [&](int32_t a, int32_t b, int32_t c) {
            MeshFace& g = w->faces[at++];
            // The whole source face is copied first so that its other fields carry over; then the
            // corners are replaced.
            g = face;
            faceSetVertexIndices(g, a, b, c);
        };
        if (nine) {
            // The slot follows the source face number, not a count of split faces, so the slots of
            // uncut faces go unused.
            const int64_t cs = nv + 2 * ne + f;
            MeshVertex& centre = out[cs];
            const Vec3 &p0 = in[c0].position, &p1 = in[c1].position, &p2 = in[c2].position;
            const float third = 0.33333334f;
            centre.position = Vec3{(p0.x + p1.x + p2.x) * third, (p0.y + p1.y + p2.y) * third, (p0.z + p1.z + p2.z) * third};
            centre.uv = Vec2{(in[c0].uv.x + in[c1].uv.x + in[c2].uv.x) * third, (in[c0].uv.y + in[c1].uv.y + in[c2].uv.y) * third};
            centre.colour = in[c0].colour;
            std::memcpy(centre.blendIndices, in[c0].blendIndices, sizeof(centre.blendIndices));
            // Suffix a is the point nearer the side's first corner, b the one nearer its second,
            // so p20b lies beside c0. With corners (0, 0), (3, 0), (0, 3), p01a is (1, 0), p20b is
            // (0, 1) and C is (1, 1). All nine pieces keep the source's winding; a changed corner
            // order would flip a piece.
            const int32_t p01a = int32_t(nv + 2 * fe[0]), p01b = p01a + 1;
            const int32_t p12a = int32_t(nv + 2 * fe[1]), p12b = p12a + 1;
            const int32_t p20a = int32_t(nv + 2 * fe[2]), p20b = p20a + 1;
            const int32_t C = int32_t(cs);
            put(c0, p01a, p20b);
            put(p20b, p01a, C);
            put(C, p01a, p01b);
            put(C, p01b, p12a);
            put(p12a, p01b, c1);
            put(p20b, C, p20a);
            put(p20a, C, p12b);
            put(p12b, C, p12a);
            put(p12b, c2, p20a);
        } else {
            const int32_t m01 = int32_t(nv + fe[0]), m12 = int32_t(nv + fe[1]), m20 = int32_t(nv + fe[2]);
            put(c0, m01, m20);
            put(m01, c1, m12);
            put(m12, c2, m20);
            put(m01, m12, m20);
        }
    }
    if (stopped())
        return nullptr;
    // Undefined texture coordinates read as 0, as the weld reads them, before the corners keep them.
    for (int64_t i = 0; i < verticesW; ++i) {
        Vec2& uv = out[i].uv;
        uv = Vec2{std::isfinite(uv.x) ? uv.x : 0.0f, std::isfinite(uv.y) ? uv.y : 0.0f};
    }
    meshRelinkFaceVertices(w);
    meshStoreCornerUVs(w);
    if (stopped())
        return nullptr;
    // Texture tolerance 100: coincident vertices merge whatever their coordinates; the corners'
    // own coordinates come back with the final split. A weld the stop request cut short gives
    // nothing: the source stays as it was.
    MeshObject* r = meshWeldVerticesOrStop(w, tolFine(), 100.0f);
    meshDelete(w);
    if (r == nullptr)
        return nullptr;
    // Needs the welded mesh: before it, faces on either side of a shared edge use separate points,
    // and each copy would be averaged with its own side's neighbours only.
    relax(r);
    if (scriptWorkMustStop()) {
        meshDelete(r);
        return nullptr;
    }
    rzClearTagsAndMarks(r);
    // Comes after the relaxation, since copies of one vertex made earlier could move apart.
    meshSplitVerticesByCornerUV(r);
    rzClearTagsAndMarks(r);
    meshCarryHeader(r, source);
    meshCopyName(r, source);
    std::free(r->text);
    r->text = nullptr;
    return r;
}

} // namespace

int32_t genSubdivideCollectEdges(MeshObject* source, std::vector<int32_t>& edges, std::vector<int32_t>& faceEdges)
{
    edges.clear();
    faceEdges.assign(3 * size_t(std::max(source->faceCount, 0)), -1);
    // Keyed on the ordered pair; numbers agree with a scan of the list in entry order.
    std::unordered_map<uint64_t, int32_t> number;
    number.reserve(size_t(std::max(source->faceCount, 0)) * 3);
    const float tol = tolFine();
    int32_t split = 0;
    for (int32_t f = 0; f < source->faceCount; ++f) {
        // The stop request is looked at once per 4096 faces. Faces not yet reached keep their old
        // tags, so a caller must drop the lists after a stop.
        if ((f & 4095) == 0 && scriptWorkMustStop())
            return 0; // a stopped run splits nothing
        MeshFace& face = source->faces[f];
        face.tag = 0;
        const int32_t c[3] = {face.v0, face.v1, face.v2};
        bool usable = true;
        for (int k = 0; k < 3 && usable; ++k) {
            const float d = squaredDistance(source->vertices[c[k]].position, source->vertices[c[(k + 1) % 3]].position);
            // An edge of infinite or undefined length counts as degenerate.
            usable = d > tol && std::isfinite(d);
        }
        if (!usable)
            continue;
        face.tag = 1;
        ++split;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = c[k], b = c[(k + 1) % 3];
            // Direction is part of the key: (2, 5) and (5, 2) differ. The casts through uint32_t
            // keep a sign bit of b out of a's half.
            const uint64_t key = (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
            // The size is read before the pair is pushed, so it is the number a new edge receives;
            // a known edge keeps its own. Faces (0, 1, 2) and (0, 2, 3) get edges 0, 1, 2 and 3,
            // 4, 5, because (2, 0) and (0, 2) count separately.
            const auto [it, fresh] = number.try_emplace(key, int32_t(edges.size() / 2));
            if (fresh) {
                edges.push_back(a);
                edges.push_back(b);
            }
            faceEdges[3 * size_t(f) + size_t(k)] = it->second;
        }
    }
    return split;
}

MeshObject* genSubdivideNurbs(MeshObject* source) { return subdivide(source, true); }

MeshObject* genSubdivideNurbsLow(MeshObject* source) { return subdivide(source, false); }
