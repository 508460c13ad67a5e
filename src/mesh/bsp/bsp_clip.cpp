/*
 * Cuts a mesh along the planes of BSP trees and takes a tag bit off the pieces that land in
 * outside leaves. clipMesh first tries the mesh's bounding box against each tree and runs
 * clipByTree only where the box reaches outside; each result is welded, simplified and passed to
 * the next tree. clipByTree picks the faces turned to the light, collects the tree's planes,
 * splits by them and sorts the pieces by centroid. These steps share the working lists of BspList,
 * and polygons point into its vertex pool, so a list can serve one clip at a time.
 */
#include "mesh/bsp/bsp_clip.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/lists/edge_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"

namespace {

constexpr float bspClipKThird = 0.33333334f;

// The result is a true distance only for a unit normal. Splitting gets such planes from
// bspTreeCollectPlanes, while the tree walks use the node's plane as stored.
float bspClipPlaneSide(const Plane& p, const Vec3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

Vec3 bspClipCentroidOf(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {(a.x + b.x + c.x) * bspClipKThird, (a.y + b.y + c.y) * bspClipKThird, (a.z + b.z + c.z) * bspClipKThird};
}

Vec3 bspClipLerp(const Vec3& a, const Vec3& b, float t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)}; }

float lerpF(float a, float b, float t) { return a + t * (b - a); }

// Corners counted in front (s >= -εf) and the apex: the corner on the minority side, a later
// candidate replacing an earlier one only when strictly further out.
int countFront(const float s[3])
{
    const float ef = tolFine();
    return (s[0] >= -ef) + (s[1] >= -ef) + (s[2] >= -ef);
}

// For s = {2, -1, -3} k is 1 and corner 0 is the apex; for {2, 1, -3} k is 2, sigma turns the
// signs round and corner 2 is found. The fallback to 0 keeps the result a valid index.
int apexOf(const float s[3], int k)
{
    const float ef = tolFine();
    const float sigma = k == 1 ? 1.0f : -1.0f;
    int a = -1;
    for (int i = 0; i < 3; ++i)
        if (sigma * s[i] >= -sigma * ef && (a < 0 || sigma * s[i] > sigma * s[a]))
            a = i;
    return a < 0 ? 0 : a;
}

// aux2 serves as scratch space for a float, copied bytewise because the field has another type.
// Each splitting pass overwrites it with the vertex's side of the current plane.
float getAux2(const MeshVertex& v)
{
    float f;
    std::memcpy(&f, &v.aux2, 4);
    return f;
}
void setAux2(MeshVertex& v, float f) { std::memcpy(&v.aux2, &f, 4); }

// Polygons hold pointers into vertexPool, so the polygon lists are emptied together with it. The
// trees are left alone.
void clearWorking(BspList* list)
{
    listFreeAllNodes(list->vertexPool);
    listFreeAllNodes(list->candidatePolygons);
    listFreeAllNodes(list->finalPolygons);
    listFreeAllNodes(list->insidePolygons);
    listFreeAllNodes(list->keptPolygons);
    listFreeAllNodes(list->planes);
    list->poolCountScratch = 0;
}

// pool[i] must be the pooled copy of mesh vertex i, so that the indices and the pointers of the
// polygon name the same vertices.
BspPolygon polygonOf(const MeshFace& f, MeshVertex* const* pool)
{
    BspPolygon p{};
    p.v[0] = f.v0;
    p.v[1] = f.v1;
    p.v[2] = f.v2;
    p.texture = f.texture;
    p.origin0 = f.origin0;
    p.tag = int16_t(f.tag);
    p.ref = f.ref;
    p.p[0] = pool[f.v0];
    p.p[1] = pool[f.v1];
    p.p[2] = pool[f.v2];
    return p;
}

struct Tri {
    Vec3 p[3];
};

} // namespace

void bspPolygonsReachOutside(BspList* list, const BspNode* node, const LinkedList<BspPolygon>& polygons)
{
    // The flag is only ever raised here. A caller must set it to 0 first, or the walk ends at
    // once.
    if (list->outsideFlag != 0 || node == nullptr || node->kind != BSP_SPLIT)
        return;
    // A subtree still to be visited, with the pieces that have arrived at it. An explicit stack of
    // these replaces recursion.
    struct Task {
        const BspNode* node;
        std::vector<Tri> tris;
    };
    std::vector<Task> stack(1);
    stack[0].node = node;
    for (const ListNode<BspPolygon>* n = polygons.first; n != nullptr; n = n->next)
        stack[0].tris.push_back({{n->value.p[0]->worldPosition, n->value.p[1]->worldPosition, n->value.p[2]->worldPosition}});
    while (!stack.empty() && list->outsideFlag == 0) {
        Task task = std::move(stack.back());
        stack.pop_back();
        const BspNode* at = task.node;
        std::vector<Tri> front, back;
        auto sendTo = [&](bool toFront, const Tri& t) {
            const BspNode* child = toFront ? at->front : at->back;
            // A missing child counts as outside. False tells the caller that the answer is known
            // and the walk can end.
            if (child == nullptr || child->kind == BSP_LEAF_OUTSIDE) {
                list->outsideFlag = 1;
                return false;
            }
            (toFront ? front : back).push_back(t);
            return true;
        };
        const float em = tolMedium();
        for (const Tri& t : task.tris) {
            const float s[3] = {bspClipPlaneSide(at->plane, t.p[0]), bspClipPlaneSide(at->plane, t.p[1]), bspClipPlaneSide(at->plane, t.p[2])};
            const int k = countFront(s);
            if (k == 3 || k == 0) {
                if (!sendTo(k == 3, t))
                    return;
                continue;
            }
            // Apex and other corners lie on different sides of -ef, so the divisors cannot be
            // zero. For s = {3, -1, -3} the apex is corner 0, r is 3 / 4 = 0.75 and sm is 3 / 6 =
            // 0.5 along the edges from it.
            const int a = apexOf(s, k), nn = (a + 1) % 3, m = (a + 2) % 3;
            const float r = s[a] / (s[a] - s[nn]), sm = s[a] / (s[a] - s[m]);
            const bool apexFront = k == 1;
            // Both cuts fall practically on the apex, so the whole triangle goes to the side of
            // the other two corners.
            if (r < em && sm < em) {
                if (!sendTo(!apexFront, t))
                    return;
            } else if (1 - r < em && 1 - sm < em) {
                // Both cuts fall at the far ends, so the whole triangle goes to the apex's side.
                if (!sendTo(apexFront, t))
                    return;
            } else {
                // The triangle really straddles the plane and has a piece for either child, so one
                // outside leaf settles the question without cutting.
                if (at->front->kind == BSP_LEAF_OUTSIDE || at->back->kind == BSP_LEAF_OUTSIDE) {
                    list->outsideFlag = 1;
                    return;
                }
                const Vec3 A = t.p[a], N = t.p[nn], M = t.p[m];
                const Vec3 q1 = bspClipLerp(A, N, r), q2 = bspClipLerp(A, M, sm);
                // The results can be ignored, because the check above has ruled out an outside
                // leaf on both sides. The corner order keeps the winding of the original triangle.
                sendTo(apexFront, {{A, q1, q2}});
                sendTo(!apexFront, {{q2, q1, N}});
                sendTo(!apexFront, {{q2, N, M}});
            }
        }
        // Pieces reaching an inside leaf are dropped; the front child is visited first.
        if (!back.empty() && at->back->kind == BSP_SPLIT)
            stack.push_back({at->back, std::move(back)});
        if (!front.empty() && at->front->kind == BSP_SPLIT)
            stack.push_back({at->front, std::move(front)});
    }
}

// Borrows the list's vertexPool and empties it again, so it must not run while polygons of an
// unfinished clip still point there. clipMesh calls it before clipByTree for each tree.
bool bspMeshReachesOutside(BspList* list, const MeshObject* mesh, const BspNode* root)
{
    std::vector<MeshVertex*> pool(size_t(mesh->vertexCount));
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex v = mesh->vertices[i];
        v.worldPosition = v.position;
        pool[size_t(i)] = &bspVertexListAppend(list->vertexPool, v)->value;
    }
    LinkedList<BspPolygon> polygons;
    for (int32_t k = 0; k < mesh->faceCount; ++k)
        listAppend(polygons, polygonOf(mesh->faces[k], pool.data()));
    list->outsideFlag = 0;
    bspPolygonsReachOutside(list, root, polygons);
    listFreeAllNodes(polygons);
    listFreeAllNodes(list->vertexPool);
    list->poolCountScratch = 0;
    return list->outsideFlag == 1;
}

void bspTreeCollectPlanes(BspList* list, const BspNode* node)
{
    std::vector<const BspNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        const BspNode* at = stack.back();
        stack.pop_back();
        if (at->kind != BSP_SPLIT)
            continue;
        // Normalising a copy makes the dot product below a cosine and d a distance, so that planes
        // of different scale can be compared.
        Plane p = at->plane;
        planeNormalize(p);
        bool duplicate = false;
        const float ef = tolFine();
        for (const ListNode<Plane>* q = list->planes.first; q != nullptr && !duplicate; q = q->next) {
            const Plane& o = q->value;
            const float dot = p.a * o.a + p.b * o.b + p.c * o.c;
            // Opposite normals can describe the same surface: (0, 0, 1, -5) and (0, 0, -1, 5) give
            // dot -1 and a d sum of 0. Cutting by both would only repeat a pass.
            duplicate = (dot > 0.999f && std::fabs(p.d - o.d) < ef) || (dot < -0.999f && std::fabs(p.d + o.d) < ef);
        }
        if (!duplicate)
            listAppend(list->planes, p);
        // Pushed before the front child so that the front child is popped first. Children are
        // visited even when the node's own plane was a duplicate.
        if (at->back != nullptr)
            stack.push_back(at->back);
        if (at->front != nullptr)
            stack.push_back(at->front);
    }
}

bool bspSplitPolygonsByPlanes(BspList* list, int32_t planeIndex, LinkedList<BspPolygon>& polygons, int32_t polygonCount)
{
    int32_t index = 0;
    for (const ListNode<Plane>* pl = list->planes.first; pl != nullptr; pl = pl->next, ++index) {
        if (index < planeIndex)
            continue;
        const Plane plane = pl->value;
        // Three edges per polygon, computed in 64 bits and held against the cap before anything is
        // allocated.
        const int64_t entries = 3 * int64_t(polygons.count);
        if (entries > bspWorkCap)
            return false;
        // Rebuilt for each plane, because the previous pass may have added polygons and vertices.
        // A cut point is therefore shared within one pass only.
        EdgeList edges;
        edgeListAlloc(edges, int32_t(entries));
        for (const ListNode<BspPolygon>* n = polygons.first; n != nullptr; n = n->next) {
            edgeListPush(edges, n->value.v[0], n->value.v[1]);
            edgeListPush(edges, n->value.v[1], n->value.v[2]);
            edgeListPush(edges, n->value.v[2], n->value.v[0]);
        }
        std::vector<int32_t> cutIndex(size_t(entries), -1);
        std::vector<MeshVertex*> cutVertex(size_t(entries), nullptr);
        // Computed once per pooled vertex, so all polygons that share a vertex see the same value
        // for it. Vertices added later in this pass get theirs in the next one.
        for (ListNode<MeshVertex>* v = list->vertexPool.first; v != nullptr; v = v->next)
            setAux2(v->value, bspClipPlaneSide(plane, v->value.worldPosition));

        const float em = tolMedium();
        // The cut point on edge (a, b) at t, shared with the neighbour across the edge.
        auto cutPoint = [&](int32_t ia, MeshVertex* a, int32_t ib, MeshVertex* b, float t, int32_t& outIndex) {
            const int32_t e = edgeListFind(edges, ia, ib);
            if (e >= 0 && cutIndex[size_t(e)] >= 0) {
                outIndex = cutIndex[size_t(e)];
                return cutVertex[size_t(e)];
            }
            MeshVertex* q;
            // A cut very near an end reuses that end's vertex instead of adding a nearly identical
            // one. The choice is remembered for the edge like a new vertex.
            if (t < em) {
                outIndex = ia;
                q = a;
            } else if (t > 1 - em) {
                outIndex = ib;
                q = b;
            } else {
                // Fields that are not interpolated below come from the first end. With t = 0.25,
                // an x of 2 and 6 gives 3.
                MeshVertex v = *a;
                v.position = bspClipLerp(a->position, b->position, t);
                v.worldPosition = bspClipLerp(a->worldPosition, b->worldPosition, t);
                v.uv = {lerpF(a->uv.x, b->uv.x, t), lerpF(a->uv.y, b->uv.y, t)};
                float pa[2], pb[2];
                // The 8 bytes of blendIndices are treated as two floats and interpolated like a
                // second pair of texture coordinates.
                std::memcpy(pa, a->blendIndices, 8);
                std::memcpy(pb, b->blendIndices, 8);
                const float pq[2] = {lerpF(pa[0], pb[0], t), lerpF(pa[1], pb[1], t)};
                std::memcpy(v.blendIndices, pq, 8);
                // Read before the append, when the count equals the index of the new last vertex.
                // clipByTree writes the pool out in list order and relies on this numbering.
                outIndex = list->vertexPool.count;
                q = &bspVertexListAppend(list->vertexPool, v)->value;
            }
            if (e >= 0) {
                cutIndex[size_t(e)] = outIndex;
                cutVertex[size_t(e)] = q;
            }
            return q;
        };

        ListNode<BspPolygon>* n = polygons.first;
        // Pieces appended during this pass lie beyond polygonCount and wait for the next plane.
        for (int32_t i = 0; i < polygonCount && n != nullptr; ++i, n = n->next) {
            BspPolygon& poly = n->value;
            const float s[3] = {getAux2(*poly.p[0]), getAux2(*poly.p[1]), getAux2(*poly.p[2])};
            const int k = countFront(s);
            if (k != 1 && k != 2)
                continue;
            const int a = apexOf(s, k), nn = (a + 1) % 3, m = (a + 2) % 3;
            const float r = s[a] / (s[a] - s[nn]), sm = s[a] / (s[a] - s[m]);
            // At least one cut must lie properly within its edge; otherwise the plane only touches
            // corners and there is nothing to split. The other cut may still snap to a corner,
            // which leaves one piece without area.
            if (!((em <= r && r <= 1 - em) || (em <= sm && sm <= 1 - em)))
                continue;
            // One split adds at most two vertices and two polygons. On failure finalPolygons is
            // untouched, but polygons may already be partly cut.
            if (int64_t(list->vertexPool.count) + 2 > bspWorkCap || int64_t(polygons.count) + 2 > bspWorkCap)
                return false;
            const int32_t ia = poly.v[a], in = poly.v[nn], im = poly.v[m];
            MeshVertex *A = poly.p[a], *N = poly.p[nn], *M = poly.p[m];
            int32_t iq1, iq2;
            MeshVertex* q1 = cutPoint(ia, A, in, N, r, iq1);
            MeshVertex* q2 = cutPoint(ia, A, im, M, sm, iq2);
            // Copied before poly is overwritten, so both pieces inherit its texture, origin, tag
            // and ref. poly itself becomes the piece at the apex, and the quad left over is
            // divided along q2 to N.
            BspPolygon second = poly, third = poly;
            poly.v[0] = ia, poly.v[1] = iq1, poly.v[2] = iq2;
            poly.p[0] = A, poly.p[1] = q1, poly.p[2] = q2;
            second.v[0] = iq2, second.v[1] = iq1, second.v[2] = in;
            second.p[0] = q2, second.p[1] = q1, second.p[2] = N;
            third.v[0] = iq2, third.v[1] = in, third.v[2] = im;
            third.p[0] = q2, third.p[1] = N, third.p[2] = M;
            listAppend(polygons, second);
            listAppend(polygons, third);
        }
        polygonCount = polygons.count;
    }
    // Only the polygon records are copied; their vertex pointers still lead into vertexPool, which
    // has to outlive them.
    listFreeAllNodes(list->finalPolygons);
    for (const ListNode<BspPolygon>* n = polygons.first; n != nullptr; n = n->next)
        listAppend(list->finalPolygons, n->value);
    return true;
}

// Expects pieces already split by the tree's planes. One centroid test per node is then enough, as
// a piece no longer extends noticeably to both sides.
void bspClassifyPolygons(BspList* list, const BspNode* node, const LinkedList<BspPolygon>& polygons, int32_t bit)
{
    struct Task {
        const BspNode* node;
        std::vector<BspPolygon> polygons;
    };
    std::vector<Task> stack(1);
    stack[0].node = node;
    for (const ListNode<BspPolygon>* n = polygons.first; n != nullptr; n = n->next)
        stack[0].polygons.push_back(n->value);
    while (!stack.empty()) {
        Task task = std::move(stack.back());
        stack.pop_back();
        const BspNode* at = task.node;
        if (at == nullptr)
            continue;
        if (at->kind == BSP_LEAF_OUTSIDE) {
            for (BspPolygon& p : task.polygons) {
                // Subtraction clears the bit only if it is set: tag 5 without bit 4 is 1, while
                // taking 4 from tag 1 would spoil the other bits.
                if ((p.tag & bit) != 0)
                    p.tag = int16_t(p.tag - bit);
                listAppend(list->keptPolygons, p);
            }
            continue;
        }
        if (at->kind != BSP_SPLIT) {
            for (const BspPolygon& p : task.polygons)
                listAppend(list->insidePolygons, p);
            continue;
        }
        std::vector<BspPolygon> front, back;
        const float ef = tolFine();
        for (const BspPolygon& p : task.polygons) {
            const Vec3 c = bspClipCentroidOf(p.p[0]->worldPosition, p.p[1]->worldPosition, p.p[2]->worldPosition);
            (bspClipPlaneSide(at->plane, c) > -ef ? front : back).push_back(p);
        }
        if (!back.empty())
            stack.push_back({at->back, std::move(back)});
        if (!front.empty())
            stack.push_back({at->front, std::move(front)});
    }
}

namespace {

// Multiplies a row vector by the matrix. w = 1 adds the translation in elements 12 to 14 for
// points; w = 0 leaves it out for normals.
Vec3 rowTransform(const Mat4& m, const Vec3& p, float w)
{
    const float* a = m.m;
    return {p.x * a[0] + p.y * a[4] + p.z * a[8] + w * a[12], p.x * a[1] + p.y * a[5] + p.z * a[9] + w * a[13],
            p.x * a[2] + p.y * a[6] + p.z * a[10] + w * a[14]};
}

// light is a position, or with directional set the direction in which the light travels. The
// result is a new mesh, or null if splitting passed the work cap.
MeshObject* clipByTree(BspList* list, const BspNode* root, MeshObject* mesh, int32_t bit, const Vec3& light, bool directional)
{
    clearWorking(list);
    Mat4 matrix;
    meshObjectMatrix(mesh, matrix);
    // A non-zero renderFlags0 reverses which side of a face counts as its front.
    const float facing = mesh->renderFlags0 != 0 ? -1.0f : 1.0f;
    std::vector<MeshVertex*> pool(size_t(mesh->vertexCount));
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        // All world positions must be in place before the face loop, which takes centroids from
        // them.
        v.worldPosition = rowTransform(matrix, v.position, 1.0f);
        pool[size_t(i)] = &bspVertexListAppend(list->vertexPool, v)->value;
    }
    for (int32_t k = 0; k < mesh->faceCount; ++k) {
        MeshFace& f = mesh->faces[k];
        f.worldNormal = rowTransform(matrix, f.normal, 0.0f);
        BspPolygon p = polygonOf(f, pool.data());
        bool selected;
        // Without a usable normal the facing cannot be decided, so the face is sent through the
        // tree whatever its tag.
        if (vec3Dot(f.normal, f.normal) < 0.01f) {
            f.mark = -1;
            selected = true;
        } else {
            bool faces;
            if (directional) {
                // Light travelling along (0, -1, 0) meets a normal of (0, 1, 0) with dot product
                // -1, so that face is turned to the light.
                faces = facing * vec3Dot(f.worldNormal, light) < 0;
            } else {
                const Vec3 c = bspClipCentroidOf(mesh->vertices[f.v0].worldPosition, mesh->vertices[f.v1].worldPosition,
                                          mesh->vertices[f.v2].worldPosition);
                faces = facing * vec3Dot(Vec3{light.x - c.x, light.y - c.y, light.z - c.z}, f.worldNormal) > 0;
            }
            selected = faces && (f.tag & bit) != 0;
            if (!selected) {
                // The bit leaves the polygon copy only; the source face keeps its tag and merely
                // gets a mark.
                if ((p.tag & bit) != 0)
                    p.tag = int16_t(p.tag - bit);
                f.mark = 1;
            } else {
                f.mark = 0;
            }
        }
        listAppend(selected ? list->candidatePolygons : list->keptPolygons, p);
    }
    if (list->candidatePolygons.count > 0) {
        listFreeAllNodes(list->planes);
        bspTreeCollectPlanes(list, root);
        if (!bspSplitPolygonsByPlanes(list, 0, list->candidatePolygons, list->candidatePolygons.count)) {
            clearWorking(list);
            return nullptr;
        }
        bspClassifyPolygons(list, root, list->finalPolygons, bit);
        listFreeAllNodes(list->finalPolygons);
    }
    MeshObject* result;
    // A rebuilt mesh is needed only if some pieces are inside and some are kept outside. Otherwise
    // the cuts separated nothing, and the uncut mesh is cloned, with the bit removed if nothing
    // was inside.
    if (list->insidePolygons.count > 0 && list->keptPolygons.count > 0) {
        result = meshObjectInit(new MeshObject);
        result->position = mesh->position;
        result->rotation = mesh->rotation;
        // The whole pool is written in order, original vertices first and cut vertices after them,
        // so the polygons' indices can be used unchanged.
        meshAllocArrays(result, list->vertexPool.count, list->keptPolygons.count + list->insidePolygons.count);
        int32_t i = 0;
        for (const ListNode<MeshVertex>* v = list->vertexPool.first; v != nullptr; v = v->next, ++i) {
            result->vertices[i].position = v->value.position;
            result->vertices[i].uv = v->value.uv;
            std::memcpy(result->vertices[i].blendIndices, v->value.blendIndices, 8);
        }
        int32_t k = 0;
        for (const LinkedList<BspPolygon>* l : {&list->keptPolygons, &list->insidePolygons})
            for (const ListNode<BspPolygon>* n = l->first; n != nullptr; n = n->next, ++k) {
                MeshFace& f = result->faces[k];
                faceSetVertexIndices(f, n->value.v[0], n->value.v[1], n->value.v[2]);
                f.texture = n->value.texture;
                f.origin0 = n->value.origin0;
                f.tag = n->value.tag;
                f.ref = n->value.ref;
            }
    } else {
        result = meshClone(mesh);
        if (list->insidePolygons.count == 0)
            for (int32_t k = 0; k < result->faceCount; ++k)
                if ((result->faces[k].tag & bit) != 0)
                    result->faces[k].tag -= bit;
    }
    result->position = mesh->position;
    result->rotation = mesh->rotation;
    std::memcpy(result->planes, mesh->planes, sizeof result->planes);
    result->planeCount = mesh->planeCount;
    std::memcpy(result->intTableA, mesh->intTableA, sizeof result->intTableA);
    result->renderFlags0 = mesh->renderFlags0;
    result->renderFlags2 = mesh->renderFlags2;
    result->renderFlags3 = mesh->renderFlags3;
    meshRelinkFaceVertices(result);
    clearWorking(list);
    return result;
}

// Tags made of bits up to the given one take twice that many values: for bit 4 they run from 0 to
// 7, hence 8.
int32_t tagValuesOf(int32_t bit)
{
    switch (bit) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 8;
    case 8: return 16;
    default: return 1;
    }
}

MeshObject* clipMesh(BspList* list, MeshObject* mesh, int32_t bit, const Vec3& light, bool directional)
{
    meshUpdateWorldCoords(mesh);
    // Minimum and maximum alternate per axis. Starting from the mesh's position keeps that point
    // inside the box and gives a mesh without vertices a box of zero size.
    float b[6] = {mesh->position.x, mesh->position.x, mesh->position.y, mesh->position.y, mesh->position.z, mesh->position.z};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3 p = mesh->vertices[i].worldPosition;
        const float c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (c[axis] < b[2 * axis])
                b[2 * axis] = c[axis];
            if (c[axis] > b[2 * axis + 1])
                b[2 * axis + 1] = c[axis];
        }
    }
    std::memcpy(mesh->worldBounds, b, sizeof b);

    static const int8_t corners[8][3] = {{-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1},
                                         {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    static const int8_t quads[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 0, 4, 5}, {2, 1, 5, 6}, {4, 7, 6, 5}};
    // The box holds world coordinates directly, as bspMeshReachesOutside expects, and serves for
    // all trees. Corner 1 takes the three maxima, corner 7 the three minima.
    MeshObject* box = meshObjectInit(new MeshObject);
    meshAllocArrays(box, 8, 12);
    for (int v = 0; v < 8; ++v) {
        float c[3];
        for (int axis = 0; axis < 3; ++axis)
            c[axis] = corners[v][axis] > 0 ? b[2 * axis + 1] : b[2 * axis];
        box->vertices[v].position = {c[0], c[1], c[2]};
    }
    for (int q = 0; q < 6; ++q)
        meshSetQuadFaces(box, 2 * q, quads[q][0], quads[q][1], quads[q][2], quads[q][3]);

    MeshObject* result = meshClone(mesh);
    // Bit 1 starts the tag afresh and drops earlier bits, so it has to be clipped before the
    // others. Further bits are added and must not be set yet: 3 + 4 gives 7.
    for (int32_t k = 0; k < result->faceCount; ++k)
        result->faces[k].tag = bit == 1 ? 1 : result->faces[k].tag + bit;

    for (list->trees.walk = list->trees.first; list->trees.walk != nullptr; list->trees.walk = list->trees.walk->next) {
        const BspNode* root = list->trees.walk->value;
        // A skipped tree leaves the bit on every face that still has it, including faces turned
        // away from the light.
        if (root == nullptr || !bspMeshReachesOutside(list, box, root))
            continue;
        ListNode<BspNode*>* walk = list->trees.walk; // the clip walks other lists only, but keep ours safe
        MeshObject* clipped = clipByTree(list, root, result, bit, light, directional);
        MeshObject* next = nullptr;
        if (clipped != nullptr) {
            const float ef = tolFine();
            MeshObject* welded = meshWeldVerticesScaledUv2(clipped, ef * ef);
            next = meshSimplifyCoplanarByTag(welded, tagValuesOf(bit), 1);
            meshDelete(welded);
            meshDelete(clipped);
        }
        // Falling back to a clone means that the old result can be deleted below in either case.
        if (next == nullptr)
            next = meshClone(result);
        meshDelete(result);
        result = next;
        list->trees.walk = walk;
    }
    meshDelete(box);
    return result;
}

} // namespace

// Does not set the bit itself, unlike bspClipMesh: apart from faces without a usable normal, only
// faces already carrying it are cut.
MeshObject* bspClipMeshByTree(BspList* list, const BspNode* root, MeshObject* mesh, int32_t bit, const Vec3& lightPosition)
{
    return clipByTree(list, root, mesh, bit, lightPosition, false);
}

MeshObject* bspClipMeshByTreeDirectional(BspList* list, const BspNode* root, MeshObject* mesh, int32_t bit,
                                         const Vec3& direction)
{
    return clipByTree(list, root, mesh, bit, direction, true);
}

MeshObject* bspClipMesh(BspList* list, MeshObject* mesh, int32_t bit, const Vec3& lightPosition)
{
    return clipMesh(list, mesh, bit, lightPosition, false);
}

// The direction need not have unit length, since only the sign of its dot product with the normal
// is used.
MeshObject* bspClipMeshDirectional(BspList* list, MeshObject* mesh, int32_t bit, const Vec3& direction)
{
    return clipMesh(list, mesh, bit, direction, true);
}
