/*
 * Splits selected edges of a mesh in two passes over its faces. The first pass registers the edges
 * to split in an EdgeMidpointMap; once that is finished, its edge count sizes the result, and the
 * second pass looks the midpoints up while writing faces. Both passes must reach the same decision
 * for a face, or a lookup would ask for an edge that was not registered. The length variants carry
 * the decision in the mark of the source face, while the marked variant works it out again from
 * the vertex marks.
 */
#include "mesh/refine/adaptive_tessellate.h"

#include <cstring>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh/refine/edge_midpoint_map.h"
#include "mesh/refine/refine_common.h"

namespace {

// The result with the source vertices, then the midpoints of every edge in the map.
MeshObject* allocateWithMidpoints(const MeshObject* source, const EdgeMidpointMap& map, int32_t faceCount,
                                  bool position2, bool mark)
{
    // The result is a new object that passes to the caller through the public functions.
    MeshObject* out = new MeshObject;
    const int32_t nv = source->vertexCount;
    meshAllocArrays(out, nv + map.edgeCount, faceCount);
    if (nv > 0)
        std::memcpy(static_cast<void*>(out->vertices), source->vertices, sizeof(MeshVertex) * size_t(nv));
    const MeshVertex* v = source->vertices;
    // Midpoint k becomes vertex nv + k, which is why lookups in the map have nv added to them.
    for (int32_t k = 0; k < map.edgeCount; ++k) {
        const MeshVertex& low = v[map.lowOf[size_t(k)]];
        const MeshVertex& high = v[map.highOf[size_t(k)]];
        MeshVertex& m = out->vertices[nv + k];
        m.position = refineMean(low.position, high.position);
        if (position2)
            m.position2 = m.position;
        m.normal = refineMean(low.normal, high.normal);
        m.uv = refineMean(low.uv, high.uv);
        m.colour = {0.8f, 0.2f, 0.0f, 0.0f};
        m.blendIndices[0] = low.blendIndices[0];
        m.blendIndices[1] = high.blendIndices[0];
        if (mark)
            m.mark = low.mark;
    }
    return out;
}

int32_t vertexOf(const MeshFace& f, int k) { return k == 0 ? f.v0 : k == 1 ? f.v1 : f.v2; }

// Classes: 0 kept, 1 three faces, 2 four faces. Inserts the edges each class splits.
int32_t adaptiveTessellateClassify(MeshFace& f, const MeshVertex* v, float length, EdgeMidpointMap& map)
{
    // Edge e runs from corner e to corner (e + 1) % 3.
    float l[3];
    for (int e = 0; e < 3; ++e)
        l[e] = refineDistance(v[vertexOf(f, e)].position, v[vertexOf(f, (e + 1) % 3)].position);
    // Written as !(x >= L) so that a NaN length counts as short and never as longer.
    const bool anyLonger = l[0] > length || l[1] > length || l[2] > length;
    // Equality alone does not split. With length 1, edges 1, 1, 1 give class 0; 2, 1, 1 give class
    // 2; 2, 2, 0.5 and 2, 0.5, 0.5 give class 1.
    if (!anyLonger)
        return 0;
    if (l[0] >= length && l[1] >= length && l[2] >= length) {
        for (int e = 0; e < 3; ++e)
            edgeMidpointMapAdd(map, vertexOf(f, e), vertexOf(f, (e + 1) % 3));
        return 2;
    }
    // Each short edge registers the other two, so the pair that writeClassOne needs is present
    // whichever short edge comes last. The same edge may be added more than once.
    for (int e = 0; e < 3; ++e)
        if (!(l[e] >= length)) {
            const int b = (e + 1) % 3, c = (e + 2) % 3;
            edgeMidpointMapAdd(map, vertexOf(f, b), vertexOf(f, c));
            edgeMidpointMapAdd(map, vertexOf(f, c), vertexOf(f, e));
        }
    return 1;
}

// The last short edge a->b stays; b->c and c->a are split: (b, m_bc, a), (a, m_bc, m_ca), (m_ca, m_bc, c).
int32_t writeClassOne(MeshFace* out, const MeshFace& f, const MeshVertex* v, float length, const EdgeMidpointMap& map,
                      int32_t nv)
{
    // Repeats the short-edge test of the classification, on the same unchanged positions; the two
    // must stay identical. Class 1 guarantees at least one short edge, and without a break the
    // last one wins: if edges 0 and 1 are short, a is 1 and edges 2 and 0 are split.
    int a = 0;
    for (int e = 0; e < 3; ++e)
        if (!(refineDistance(v[vertexOf(f, e)].position, v[vertexOf(f, (e + 1) % 3)].position) >= length))
            a = e;
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    const int32_t mbc = nv + edgeMidpointMapFind(map, vertexOf(f, b), vertexOf(f, c));
    const int32_t mca = nv + edgeMidpointMapFind(map, vertexOf(f, c), vertexOf(f, a));
    const RefineCorner A = refineSourceCorner(f, a), B = refineSourceCorner(f, b), C = refineSourceCorner(f, c);
    const RefineCorner BC = refineMidCorner(f, b, c, mbc), CA = refineMidCorner(f, c, a, mca);
    // All three faces keep the winding of the source face.
    refineWriteFace(out[0], f, B, BC, A);
    refineWriteFace(out[1], f, A, BC, CA);
    refineWriteFace(out[2], f, CA, BC, C);
    return 3;
}

MeshObject* byLength(MeshObject* source, bool tagged, int32_t tag, float length)
{
    EdgeMidpointMap map(source->vertexCount);
    const MeshVertex* v = source->vertices;
    int32_t counts[3] = {0, 0, 0};
    for (int32_t i = 0; i < source->faceCount; ++i) {
        MeshFace& f = source->faces[i];
        // In the tagged variant a face with another tag is not measured and registers no edges.
        const int32_t cls = !tagged || f.tag == tag ? adaptiveTessellateClassify(f, v, length, map) : 0;
        // Stored in the source because the second pass reads it back, so the caller's face marks
        // are overwritten.
        f.mark = int16_t(cls);
        ++counts[cls];
    }
    // Comes after the last edge is added and before edgeCount or a lookup is used.
    edgeMidpointMapFinish(map);
    // Class 1 adds two faces and class 2 adds three. Ten faces with two of class 1 and one of
    // class 2 need 17; the tagged formula reserves 19.
    const int32_t extra = tagged ? 3 * (counts[1] + counts[2]) : 2 * counts[1] + 3 * counts[2];
    MeshObject* out = allocateWithMidpoints(source, map, source->faceCount + extra, false, true);
    const int32_t nv = source->vertexCount, total = nv + map.edgeCount;
    out->morphKeyCount = source->morphKeyCount;
    for (int32_t key = 0; key < source->morphKeyCount; ++key) {
        // A midpoint rides on its low endpoint in every key.
        out->morphKeys[key] = new MorphKeyEntry[size_t(total)]();
        std::memcpy(out->morphKeys[key], source->morphKeys[key], sizeof(MorphKeyEntry) * size_t(nv));
        for (int32_t k = 0; k < map.edgeCount; ++k)
            out->morphKeys[key][nv + k] = source->morphKeys[key][map.lowOf[size_t(k)]];
    }
    int32_t at = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        if (f.mark == 2) {
            refineWriteFourWay(out->faces + at, f, f, map, nv);
            at += 4;
        } else if (f.mark == 1) {
            at += writeClassOne(out->faces + at, f, v, length, map, nv);
        } else {
            out->faces[at++] = f;
        }
    }
    out->faceCount = at; // the tagged variant allocates more than it writes
    refineFinish(out, source, false, true);
    return out;
}

} // namespace

// The tag passed here is ignored, because tagged is false.
MeshObject* meshTesselateByLength(MeshObject* source, float length) { return byLength(source, false, 0, length); }

MeshObject* meshTesselateByLengthTagged(MeshObject* source, int32_t tag, float length)
{
    return byLength(source, true, tag, length);
}

MeshObject* meshTesselateMarked(const MeshObject* source)
{
    // The decision depends only on the two vertices, so both faces at a shared edge split it or
    // leave it alike.
    auto marked = [](const MeshVertex* a, const MeshVertex* b) { return a->mark != 0 && b->mark != 0; };
    EdgeMidpointMap map(source->vertexCount);
    // Each face counts one plus its split edges, exactly what the second pass writes: one split
    // edge gives two faces, three give four. No trimming is needed afterwards.
    int32_t faceCount = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        const MeshVertex* p[3] = {source->vertices + f.v0, source->vertices + f.v1, source->vertices + f.v2};
        for (int e = 0; e < 3; ++e)
            if (marked(p[e], p[(e + 1) % 3])) {
                edgeMidpointMapAdd(map, vertexOf(f, e), vertexOf(f, (e + 1) % 3));
                ++faceCount;
            }
        ++faceCount;
    }
    edgeMidpointMapFinish(map);
    const int32_t nv = source->vertexCount;
    MeshObject* out = allocateWithMidpoints(source, map, faceCount, true, false);
    int32_t at = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        const MeshVertex* p[3] = {source->vertices + f.v0, source->vertices + f.v1, source->vertices + f.v2};
        bool split[3];
        int k = 0;
        for (int e = 0; e < 3; ++e) {
            split[e] = marked(p[e], p[(e + 1) % 3]);
            k += split[e] ? 1 : 0;
        }
        // Split faces are written from this copy, so the radius of -1 reaches the new faces while
        // the source stays unchanged. Faces without a split edge are copied with their own radius.
        MeshFace carried = f;
        if (k > 0)
            carried.radius = -1.0f;
        // The midpoint of the edge that starts at corner e.
        auto mid = [&](int e) {
            const int n = (e + 1) % 3;
            return refineMidCorner(f, e, n, nv + edgeMidpointMapFind(map, vertexOf(f, e), vertexOf(f, n)));
        };
        if (k == 0) {
            out->faces[at++] = f;
        } else if (k == 1) {
            // Split edge a->b, third vertex c: (a, m, c), (b, c, m).
            const int a = split[0] ? 0 : split[1] ? 1 : 2, b = (a + 1) % 3, c = (a + 2) % 3;
            const RefineCorner m = mid(a);
            refineWriteFace(out->faces[at++], carried, refineSourceCorner(f, a), m, refineSourceCorner(f, c));
            refineWriteFace(out->faces[at++], carried, refineSourceCorner(f, b), refineSourceCorner(f, c), m);
        } else if (k == 2) {
            // T between the split edges P->T and T->N: (T, m_TN, m_PT), (m_PT, m_TN, N), (m_PT, N, P).
            const int t = split[0] && split[1] ? 1 : split[1] && split[2] ? 2 : 0;
            const int n = (t + 1) % 3, pv = (t + 2) % 3;
            const RefineCorner mpt = mid(pv), mtn = mid(t);
            const RefineCorner T = refineSourceCorner(f, t), N = refineSourceCorner(f, n), P = refineSourceCorner(f, pv);
            refineWriteFace(out->faces[at++], carried, T, mtn, mpt);
            refineWriteFace(out->faces[at++], carried, mpt, mtn, N);
            refineWriteFace(out->faces[at++], carried, mpt, N, P);
        } else {
            refineWriteFourWay(out->faces + at, carried, f, map, nv);
            at += 4;
        }
    }
    refineFinish(out, source, true, false);
    return out;
}
