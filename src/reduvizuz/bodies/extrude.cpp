/*
 * Builds a new mesh in which the marked faces stand on their own copies of their vertices, joined
 * to the rest by walls of zero height. The source is first scanned for its marked vertices and the
 * outline of its marked faces; the exact output size follows from these, so the arrays are
 * allocated once. They are then filled block by block: source, cap and wall vertices, then
 * unmarked, marked and wall faces. The running indices next and face carry over between blocks, so
 * the order of the blocks matters. Normals and the split by texture corner come last, on the
 * finished faces.
 */
#include "reduvizuz/bodies/extrude.h"

#include "foundation/lists/pair_list.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/surfaces/tessellation.h"

#include <vector>

MeshObject* genExtrudeSelectedFaces(MeshObject* src)
{
    if (src == nullptr)
        return nullptr;
    const Vec3 position = src->position, rotation = src->rotation;
    const int32_t n = src->vertexCount, F = src->faceCount;
    // Stored before any face is copied, so that the copies carry their corner coordinates along
    // for the split at the end.
    meshStoreCornerUVs(src);
    for (int32_t i = 0; i < n; ++i)
        src->vertices[i].mark = 0;
    int32_t s = 0;
    int16_t material = 0;
    for (int32_t f = 0; f < F; ++f) {
        const MeshFace& face = src->faces[f];
        if (face.mark == 0)
            continue;
        src->vertices[face.v0].mark = src->vertices[face.v1].mark = src->vertices[face.v2].mark = 1;
        material = face.texture;
        ++s;
    }
    int32_t m = 0;
    for (int32_t i = 0; i < n; ++i)
        m += src->vertices[i].mark != 0 ? 1 : 0;

    // The outline: every directed edge of the selection toggled, so inner edges cancel.
    PairList outline;
    pairListInit(outline);
    // Three entries per marked face is the upper limit, reached when no two marked faces share an
    // edge.
    pairListAlloc(outline, 3 * s);
    for (int32_t f = 0; f < F; ++f) {
        const MeshFace& face = src->faces[f];
        if (face.mark == 0)
            continue;
        // Faces 0-1-2 and 0-2-3 add 0-1, 1-2 and 2-0, then 0-2, 2-3 and 3-0. The pair 2-0 and 0-2
        // cancels, which leaves the four sides of the quad.
        pairListToggle(outline, face.v0, face.v1);
        pairListToggle(outline, face.v1, face.v2);
        pairListToggle(outline, face.v2, face.v0);
    }
    const int32_t e = outline.count;
    // A lone quad with both faces marked has n = 4, m = 4 and e = 4, which gives 4 + 4 + 16 = 24
    // vertices and 2 + 8 = 10 faces. The sums are 64-bit so that they cannot wrap before the caps
    // are tested.
    const int64_t vertices = int64_t(n) + m + 4 * int64_t(e), faces = int64_t(F) + 2 * int64_t(e);
    if (vertices > genSizeCap || faces > genSizeCap || !genFitsMemoryBudget(vertices, faces, "EXTRUSION")) {
        pairListFree(outline);
        return nullptr;
    }

    MeshObject* r = meshObjectInit(new MeshObject);
    meshAllocArrays(r, int32_t(vertices), int32_t(faces));
    for (int32_t i = 0; i < n; ++i) {
        r->vertices[i] = src->vertices[i];
        r->vertices[i].aux = 0;
    }
    // Cap index of each selected source vertex, -1 for the others. It is read just for corners of
    // marked faces, and those all received an entry.
    std::vector<int32_t> map(static_cast<size_t>(n), -1);
    int32_t next = n;
    for (int32_t k = 0; k < n; ++k)
        if (src->vertices[k].mark != 0) {
            r->vertices[next] = src->vertices[k];
            r->vertices[next].aux = 1;
            map[size_t(k)] = next++;
        }
    int32_t face = 0;
    for (int32_t f = 0; f < F; ++f)
        if (src->faces[f].mark == 0) {
            r->faces[face] = src->faces[f];
            r->faces[face++].mark = 0;
        }
    for (int32_t f = 0; f < F; ++f)
        if (src->faces[f].mark != 0) {
            MeshFace& d = r->faces[face++];
            d = src->faces[f];
            // The three lookups are done before the call, so d can supply the old indices and
            // receive the new ones.
            faceSetVertexIndices(d, map[size_t(d.v0)], map[size_t(d.v1)], map[size_t(d.v2)]);
            d.mark = 1;
        }
    for (int32_t k = 0; k < e; ++k) {
        const int32_t a = outline.items[k].a, b = outline.items[k].b;
        const Vec2 ua = src->vertices[a].uv, ub = src->vertices[b].uv;
        // The edge's texture direction turned by a quarter: the wall is as high as the edge is long.
        const float du = ua.y - ub.y, dv = ub.x - ua.x;
        const int32_t v = next;
        r->vertices[v] = src->vertices[a];
        r->vertices[v + 1] = src->vertices[b];
        r->vertices[v].aux = r->vertices[v + 1].aux = 0;
        // The upper pair is stored as b, then a, so that v to v + 3 run round the wall and its two
        // triangles share the diagonal from v to v + 2.
        r->vertices[v + 2] = r->vertices[map[size_t(b)]];
        r->vertices[v + 3] = r->vertices[map[size_t(a)]];
        r->vertices[v + 2].aux = r->vertices[v + 3].aux = 1;
        next += 4;
        // An edge from (0, 0) to (1, 0) has du = 0 and dv = 1, so its upper corners get (1, 1)
        // above b and (0, 1) above a.
        const Vec2 ub2{ub.x + du, ub.y + dv}, ua2{ua.x + du, ua.y + dv};
        MeshFace& f0 = r->faces[face++];
        faceSetVertexIndices(f0, v, v + 1, v + 2);
        faceSetCornerUv(f0, 0, ua), faceSetCornerUv(f0, 1, ub), faceSetCornerUv(f0, 2, ub2);
        MeshFace& f1 = r->faces[face++];
        faceSetVertexIndices(f1, v, v + 2, v + 3);
        faceSetCornerUv(f1, 0, ua), faceSetCornerUv(f1, 1, ub2), faceSetCornerUv(f1, 2, ua2);
        for (MeshFace* w : {&f0, &f1}) {
            w->texture = material;
            w->tag = 0;
            w->faceByte = 0;
            w->mark = 0;
        }
    }
    pairListFree(outline);

    meshRelinkFaceVertices(r);
    meshCalculateNormals(r, -1);
    r->position = position;
    r->rotation = rotation;
    // Face mark and vertex aux are left alone here, because they carry the cap selection out to
    // the caller.
    for (int32_t f = 0; f < r->faceCount; ++f) {
        r->faces[f].tag = 0;
        r->faces[f].faceByte = 0;
    }
    for (int32_t i = 0; i < r->vertexCount; ++i)
        r->vertices[i].mark = 0;
    meshSplitVerticesByCornerUV(r);
    meshCopyName(r, src);
    meshCopySettings(r, src);
    return r;
}
