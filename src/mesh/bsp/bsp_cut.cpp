#include "mesh/bsp/bsp_cut.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_hooks.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/searched_neighbours.h"

namespace {

constexpr float bspCutKThird = 0.33333334f;

float bspCutPlaneSide(const Plane& p, const Vec3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

Vec3 lerp3(const Vec3& a, const Vec3& b, float t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)}; }
Vec2 lerp2(const Vec2& a, const Vec2& b, float t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }
Vec3 bspCutSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// -dL / (dX - dL); a zero denominator gives 0.
float crossing(float dL, float dX)
{
    const float den = dX - dL;
    return den != 0.0f ? -dL / den : 0.0f;
}

// The index (0..2) of the corner counted alone on its side: the one in front when one is, the one
// not in front when two are.
int loneCorner(const bool inFront[3], int n)
{
    for (int i = 0; i < 3; ++i)
        if (inFront[i] == (n == 1))
            return i;
    return 0;
}

BspCutNode* newCutNode(int32_t type, const Plane& plane = {0, 0, 0, 0})
{
    return new BspCutNode{nullptr, nullptr, plane, type};
}

// The build's triangle split: emit(inFront, triangle) for the triangle or its three pieces.
template <class Emit>
void splitBuildTriangle(float scale, const BspTriangle& t, const Plane& plane, Emit&& emit)
{
    const float limit = -(scale * tolFine());
    const float d[3] = {bspCutPlaneSide(plane, t.p[0]), bspCutPlaneSide(plane, t.p[1]), bspCutPlaneSide(plane, t.p[2])};
    const bool inFront[3] = {d[0] > limit, d[1] > limit, d[2] > limit};
    const int n = int(inFront[0]) + int(inFront[1]) + int(inFront[2]);
    if (n == 0 || n == 3) {
        emit(n == 3, t);
        return;
    }
    // Corners counted in front only by the tolerance lie on the plane: the triangle touches it from
    // behind. Split, it would leave slivers on the plane in the front subtree whose planes, far from
    // them, close off cells in front of this one (points well outside a solid then count as inside).
    float front = -INFINITY;
    for (int i = 0; i < 3; ++i)
        if (inFront[i])
            front = std::max(front, d[i]);
    if (front <= scale * tolMedium()) {
        emit(false, t);
        return;
    }
    const int l = loneCorner(inFront, n), a = (l + 1) % 3, b = (l + 2) % 3;
    const float tA = crossing(d[l], d[a]), tB = crossing(d[l], d[b]);
    const float e = tolMedium();
    if ((tA < e && tB < e) || (1 - tA < e && tB < e) || (tA < e && 1 - tB < e)) {
        emit(n == 2, t); // the majority side
        return;
    }
    if (1 - tA < e && 1 - tB < e) {
        emit(n == 1, t); // the lone corner's side
        return;
    }
    const Vec3 L = t.p[l], A = t.p[a], B = t.p[b];
    const Vec3 x1 = tA < e ? L : (tA > 1 - e ? A : lerp3(L, A, tA));
    const Vec3 x2 = tB < e ? L : (tB > 1 - e ? B : lerp3(L, B, tB));
    emit(n == 1, BspTriangle{{L, x1, x2}});
    emit(n != 1, BspTriangle{{x1, A, B}});
    emit(n != 1, BspTriangle{{x1, B, x2}});
}

struct BspCutWorkGroup {
    Vec3 normal;
    size_t begin, end; // range of the task's triangles
};

// Every corner within the medium tolerance of the plane.
bool onPlane(float scale, const BspTriangle& t, const Plane& plane)
{
    const float band = scale * tolMedium();
    for (const Vec3& p : t.p)
        if (!(std::fabs(bspCutPlaneSide(plane, p)) <= band))
            return false;
    return true;
}

// The area-weighted centre of a group's triangles (its first corner when they have no area): the point
// its plane goes through.
Vec3 bspCutGroupPoint(const std::vector<BspTriangle>& triangles, const BspCutWorkGroup& g)
{
    double sum[3] = {0, 0, 0}, area = 0;
    for (size_t i = g.begin; i < g.end; ++i) {
        const BspTriangle& t = triangles[i];
        Vec3 c;
        vec3Cross(c, bspCutSub(t.p[1], t.p[0]), bspCutSub(t.p[2], t.p[0]));
        const double a = vec3Length(c);
        area += a;
        for (int k = 0; k < 3; ++k)
            sum[k] += a * (double((&t.p[0].x)[k]) + (&t.p[1].x)[k] + (&t.p[2].x)[k]) / 3.0;
    }
    if (!(area > 0.0) || !std::isfinite(area))
        return triangles[g.begin].p[0];
    return Vec3{float(sum[0] / area), float(sum[1] / area), float(sum[2] / area)};
}

struct BspCutBuildTask {
    std::vector<BspCutWorkGroup> groups;
    std::vector<BspTriangle> triangles;
    BspCutNode** slot;
};

// Grows an array of trivially copyable records to at least `need`, doubling; false past the cap or
// without memory.
template <class T>
bool growArray(T*& array, int32_t& capacity, int64_t need)
{
    if (array != nullptr && need <= capacity)
        return true;
    if (array == nullptr)
        capacity = 0; // released arrays keep only the record of their size
    if (need > bspWorkCap || need > INT32_MAX)
        return false;
    int64_t next = std::max<int64_t>(need, std::max<int64_t>(64, int64_t(capacity) * 2));
    next = std::min<int64_t>(next, std::min<int64_t>(bspWorkCap, INT32_MAX));
    void* grown = std::realloc(array, size_t(next) * sizeof(T));
    if (grown == nullptr)
        return false;
    array = static_cast<T*>(grown);
    capacity = int32_t(next);
    return true;
}

} // namespace

BspContext* bspContextInit(BspContext* c)
{
    c->root = nullptr;
    c->buildToleranceScale = 1.0f;
    c->polygons = nullptr;
    c->polygonCount = 0;
    c->vertexCount = 0;
    c->vertices = nullptr;
    c->cutPlanes = LinkedList<Plane>{};
    c->planeListMode = 0;
    c->regionMode = 0;
    c->polygonCapacity = 0;
    c->vertexCapacity = 0;
    c->centroid = {0, 0, 0};
    c->distanceStamp = 0;
    c->failed = 0;
    return c;
}

void bspCutNodeFree(BspCutNode* node)
{
    std::vector<BspCutNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        BspCutNode* n = stack.back();
        stack.pop_back();
        if (n->back != nullptr)
            stack.push_back(n->back);
        if (n->front != nullptr)
            stack.push_back(n->front);
        delete n;
    }
}

void bspTreeFree(BspContext* c)
{
    listFreeAllNodes(c->cutPlanes);
    bspCutNodeFree(c->root);
    c->root = nullptr;
}

bool bspContextReserve(BspContext* c, int64_t vertices, int64_t polygons)
{
    if (growArray(c->vertices, c->vertexCapacity, vertices) && growArray(c->polygons, c->polygonCapacity, polygons))
        return true;
    c->failed = 1;
    return false;
}

void bspContextReleaseArrays(BspContext* c)
{
    std::free(c->vertices);
    std::free(c->polygons);
    c->vertices = nullptr;
    c->polygons = nullptr;
}

void bspSplitBuildTriangle(float scale, const BspTriangle& triangle, float nx, float ny, float nz, float d,
                           LinkedList<BspTriangle>& front, LinkedList<BspTriangle>& back)
{
    splitBuildTriangle(scale, triangle, Plane{nx, ny, nz, d},
                       [&](bool inFront, const BspTriangle& t) { triangleListAppend(inFront ? front : back, t); });
}

BspCutNode* bspBuildFromGroups(BspContext* context, const LinkedList<BspFaceGroup>& groups, float scale)
{
    BspCutBuildTask top{{}, {}, nullptr};
    for (const ListNode<BspFaceGroup>* g = groups.first; g != nullptr; g = g->next) {
        const Vec3 n = g->value.normal;
        if (!(vec3LengthSq(n) > 0.0f) || g->value.triangles.first == nullptr)
            continue; // no plane to split by
        const size_t begin = top.triangles.size();
        for (const ListNode<BspTriangle>* t = g->value.triangles.first; t != nullptr; t = t->next)
            top.triangles.push_back(t->value);
        top.groups.push_back({n, begin, top.triangles.size()});
    }
    if (top.groups.empty())
        return nullptr;
    int64_t triangles = int64_t(top.triangles.size());
    BspCutNode* root = nullptr;
    top.slot = &root;
    std::vector<BspCutBuildTask> stack;
    stack.push_back(std::move(top));
    while (!stack.empty()) {
        BspCutBuildTask task = std::move(stack.back());
        stack.pop_back();
        const BspCutWorkGroup& first = task.groups.front();
        const Vec3 n = first.normal;
        const Plane plane{n.x, n.y, n.z, -vec3Dot(n, bspCutGroupPoint(task.triangles, first))};
        BspCutNode* node = newCutNode(BSP_CUT_SPLIT, plane);
        *task.slot = node;
        if (task.groups.size() == 1) {
            node->front = newCutNode(BSP_CUT_FRONT_LEAF);
            node->back = newCutNode(BSP_CUT_BACK_LEAF);
            continue;
        }
        BspCutBuildTask front{{}, {}, &node->front}, back{{}, {}, &node->back};
        bool stopped = false;
        for (size_t i = 1; i < task.groups.size() && !stopped; ++i) {
            stopped = i % 256 == 0 && meshWorkMustStop();
            const BspCutWorkGroup& g = task.groups[i];
            const size_t frontBegin = front.triangles.size(), backBegin = back.triangles.size();
            const bool sameFacing = vec3Dot(g.normal, n) > 0.0f;
            for (size_t t = g.begin; t < g.end; ++t) {
                const BspTriangle& tri = task.triangles[t];
                // A triangle on this plane facing its way is bounded by this node: passed on, its own
                // plane (tilted a little from this one) would close off cells of the front subtree.
                if (sameFacing && onPlane(scale, tri, plane))
                    continue;
                splitBuildTriangle(scale, tri, plane, [&](bool inFront, const BspTriangle& piece) {
                    (inFront ? front : back).triangles.push_back(piece);
                });
            }
            if (back.triangles.size() > backBegin)
                back.groups.push_back({g.normal, backBegin, back.triangles.size()});
            if (front.triangles.size() > frontBegin)
                front.groups.push_back({g.normal, frontBegin, front.triangles.size()});
        }
        task = BspCutBuildTask{};
        triangles += int64_t(front.triangles.size() + back.triangles.size());
        // A run that must stop fails the build as one past the work cap does.
        if (triangles > bspWorkCap || stopped || meshWorkMustStop()) {
            bspCutNodeFree(root); // unbuilt slots are still null
            context->failed = 1;
            return nullptr;
        }
        if (back.groups.empty())
            node->back = newCutNode(BSP_CUT_BACK_LEAF);
        else
            stack.push_back(std::move(back));
        if (front.groups.empty())
            node->front = newCutNode(BSP_CUT_FRONT_LEAF);
        else
            stack.push_back(std::move(front));
    }
    return root;
}

void bspBuildFromMesh(BspContext* context, MeshObject* mesh, float sign, float scale)
{
    context->root = nullptr;
    meshUpdateWorldCoords(mesh);
    const bool regions = context->regionMode == 1;
    if (!regions)
        for (int32_t i = 0; i < mesh->faceCount; ++i)
            if (vec3LengthSq(mesh->faces[i].normal) < 0.25f)
                mesh->faces[i].tag = -1;
    const float em = tolMedium(), limit = 1.0f - tolCoarse();
    LinkedList<BspFaceGroup> groups;
    std::vector<int32_t> offered;
    std::optional<SearchedNeighbours> neighbours;
    if (regions)
        neighbours.emplace(mesh);
    auto offer = [&](const MeshFace& f, ListNode<BspFaceGroup>*& group, const MeshFace& seed) {
        const Vec3 w0 = f.p0->worldPosition, w1 = f.p1->worldPosition, w2 = f.p2->worldPosition;
        Vec3 e01 = bspCutSub(w1, w0), e12 = bspCutSub(w2, w1), e20 = bspCutSub(w0, w2);
        if (!(vec3Length(e01) > em && vec3Length(e12) > em && vec3Length(e20) > em))
            return;
        vec3Normalize(e01);
        vec3Normalize(e12);
        vec3Normalize(e20);
        if (!(vec3Dot(e12, e01) < limit && vec3Dot(e20, e12) < limit && vec3Dot(e20, e01) < limit))
            return;
        if (group == nullptr) {
            const Vec3 n = seed.worldNormal;
            group = listAppend(groups, BspFaceGroup{{}, {sign * n.x, sign * n.y, sign * n.z}});
        }
        triangleListAppend(group->value.triangles, sign >= 0 ? BspTriangle{{w0, w2, w1}} : BspTriangle{{w0, w1, w2}});
    };
    int32_t from = 0;
    for (int32_t k = 1;; ++k) {
        while (from < mesh->faceCount &&
               (mesh->faces[from].tag != 0 || (regions && vec3LengthSq(mesh->faces[from].normal) < 0.25f)))
            ++from;
        if (from >= mesh->faceCount)
            break;
        const int32_t seed = from;
        ListNode<BspFaceGroup>* group = nullptr;
        if (regions) {
            offered.clear();
            meshTagCoplanarRegionFine(mesh, seed, seed, k, &*neighbours, &offered);
            if (mesh->faces[seed].tag != k)
                offered.push_back(seed);
            mesh->faces[seed].tag = k;
            std::sort(offered.begin(), offered.end());
            for (int32_t f : offered)
                offer(mesh->faces[f], group, mesh->faces[seed]);
        } else {
            mesh->faces[seed].tag = k;
            offer(mesh->faces[seed], group, mesh->faces[seed]);
        }
    }
    // A group's plane faces the way of all its triangles together: the seed's own normal, from a
    // sliver of a simplified region, can lean far enough off the region that its plane cuts the
    // neighbouring faces.
    for (ListNode<BspFaceGroup>* g = groups.first; g != nullptr; g = g->next) {
        double sum[3] = {0, 0, 0};
        for (const ListNode<BspTriangle>* t = g->value.triangles.first; t != nullptr; t = t->next) {
            Vec3 c;
            vec3Cross(c, bspCutSub(t->value.p[1], t->value.p[0]), bspCutSub(t->value.p[2], t->value.p[0]));
            sum[0] += c.x, sum[1] += c.y, sum[2] += c.z;
        }
        const double len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        if (len > 0.0 && std::isfinite(len))
            g->value.normal = Vec3{float(sum[0] / len), float(sum[1] / len), float(sum[2] / len)};
    }
    if (groups.first != nullptr)
        context->root = bspBuildFromGroups(context, groups, scale);
    for (ListNode<BspFaceGroup>* g = groups.first; g != nullptr; g = g->next)
        listFreeAllNodes(g->value.triangles);
    listFreeAllNodes(groups);
}

bool faceEdgesPierceFace(const MeshFace& f, const MeshFace& g)
{
    const Vec3 n = g.worldNormal;
    const Vec3 G[3] = {g.p0->worldPosition, g.p1->worldPosition, g.p2->worldPosition};
    const Vec3 F[3] = {f.p0->worldPosition, f.p1->worldPosition, f.p2->worldPosition};
    const float h = vec3Dot(n, G[0]);
    const float s[3] = {vec3Dot(n, F[0]) - h, vec3Dot(n, F[1]) - h, vec3Dot(n, F[2]) - h};
    const float em = tolMedium();
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const float den = s[i] - s[j];
        if (den == 0.0f)
            continue; // parallel to G's plane
        const float t = s[i] / den;
        if (!(-em < t && t < 1 + em))
            continue;
        const Vec3 x = lerp3(F[i], F[j], t);
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            Vec3 c;
            vec3Cross(c, bspCutSub(x, G[k]), bspCutSub(G[(k + 1) % 3], G[k]));
            const float len = vec3Length(c);
            if (len == 0.0f)
                continue; // on the edge's line
            inside = vec3Dot(c, n) / len > -em;
        }
        if (inside)
            return true;
    }
    return false;
}

namespace {

struct BspCutBox {
    float lo[3], hi[3];
};

// The face's world box scaled about its centre, as the overlap test measures it.
BspCutBox scaledBox(const MeshFace& f, float scale)
{
    BspCutBox b;
    const Vec3* p[3] = {&f.p0->worldPosition, &f.p1->worldPosition, &f.p2->worldPosition};
    for (int a = 0; a < 3; ++a) {
        float lo = 10000.0f, hi = -10000.0f;
        for (const Vec3* v : p) {
            const float x = (&v->x)[a];
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        const float c = (lo + hi) * 0.5f;
        b.lo[a] = c + (lo - c) * scale;
        b.hi[a] = c + (hi - c) * scale;
    }
    return b;
}

bool boxesOverlap(const BspCutBox& a, const BspCutBox& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] < b.lo[k] || b.hi[k] < a.lo[k])
            return false;
    return true;
}

// A box that holds every point the pierce test can find on the face or its extended edges.
BspCutBox pierceBox(const MeshFace& f, float em)
{
    BspCutBox b;
    const Vec3 p[3] = {f.p0->worldPosition, f.p1->worldPosition, f.p2->worldPosition};
    float edge = 0, big = 0;
    for (int i = 0; i < 3; ++i) {
        edge = std::max(edge, vec3Length(bspCutSub(p[(i + 1) % 3], p[i])));
        big = std::max({big, std::fabs(p[i].x), std::fabs(p[i].y), std::fabs(p[i].z)});
    }
    const float pad = (2 * em + 1e-3f) * edge + 1e-5f * (1 + big);
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = std::min({(&p[0].x)[a], (&p[1].x)[a], (&p[2].x)[a]}) - pad;
        b.hi[a] = std::max({(&p[0].x)[a], (&p[1].x)[a], (&p[2].x)[a]}) + pad;
    }
    return b;
}

bool boxFinite(const BspCutBox& b)
{
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(b.lo[k]) || !std::isfinite(b.hi[k]))
            return false;
    return true;
}

} // namespace

bool faceBoxesOverlap(const MeshFace& f, const MeshFace& g, float scale)
{
    return boxesOverlap(scaledBox(f, scale), scaledBox(g, scale));
}

void bspDetectTouchedFaces(MeshObject* q, MeshObject* r, uint8_t exact, bool allPairs)
{
    const int32_t fq = q->faceCount, fr = r->faceCount;
    std::vector<uint8_t> hitQ(static_cast<size_t>(fq), 0), hitR(static_cast<size_t>(fr), 0);
    auto test = [&](int32_t i, int32_t j) {
        const MeshFace& a = q->faces[i];
        const MeshFace& b = r->faces[j];
        if (exact ? (faceEdgesPierceFace(a, b) || faceEdgesPierceFace(b, a)) : faceBoxesOverlap(a, b, 2.0f)) {
            hitQ[size_t(i)] = 1;
            hitR[size_t(j)] = 1;
        }
    };
    std::vector<BspCutBox> boxQ(static_cast<size_t>(fq)), boxR(static_cast<size_t>(fr));
    const float em = tolMedium();
    bool finite = true;
    for (int32_t i = 0; i < fq && finite; ++i) {
        boxQ[size_t(i)] = exact ? pierceBox(q->faces[i], em) : scaledBox(q->faces[i], 2.0f);
        finite = boxFinite(boxQ[size_t(i)]);
    }
    for (int32_t j = 0; j < fr && finite; ++j) {
        boxR[size_t(j)] = exact ? pierceBox(r->faces[j], em) : scaledBox(r->faces[j], 2.0f);
        finite = boxFinite(boxR[size_t(j)]);
    }
    if (allPairs || !finite) {
        for (int32_t i = 0; i < fq; ++i)
            for (int32_t j = 0; j < fr; ++j)
                test(i, j);
    } else if (fr > 0) {
        // Sweep along the axis of largest spread: r's boxes sorted by their low end; the candidates of a
        // face of q start no lower than its low end less the widest r box and no higher than its high end.
        float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (const BspCutBox& b : boxR)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], b.lo[k]);
                hi[k] = std::max(hi[k], b.hi[k]);
            }
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[axis] - lo[axis])
                axis = k;
        std::vector<int32_t> order(static_cast<size_t>(fr));
        float widest = 0;
        for (int32_t j = 0; j < fr; ++j) {
            order[size_t(j)] = j;
            widest = std::max(widest, boxR[size_t(j)].hi[axis] - boxR[size_t(j)].lo[axis]);
        }
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return boxR[size_t(a)].lo[axis] < boxR[size_t(b)].lo[axis] ||
                   (boxR[size_t(a)].lo[axis] == boxR[size_t(b)].lo[axis] && a < b);
        });
        std::vector<float> keys(static_cast<size_t>(fr));
        for (int32_t j = 0; j < fr; ++j)
            keys[size_t(j)] = boxR[size_t(order[size_t(j)])].lo[axis];
        for (int32_t i = 0; i < fq; ++i) {
            const BspCutBox& a = boxQ[size_t(i)];
            // Below the low end less the widest box nothing can reach this face; the subtraction is
            // widened so rounding never loses a candidate.
            const float from = a.lo[axis] - widest - std::fabs(a.lo[axis] - widest) * 1e-6f;
            auto it = std::lower_bound(keys.begin(), keys.end(), from);
            for (size_t k = size_t(it - keys.begin()); k < keys.size() && keys[k] <= a.hi[axis]; ++k) {
                const int32_t j = order[k];
                if (boxesOverlap(a, boxR[size_t(j)]))
                    test(i, j);
            }
        }
    }
    for (int32_t i = 0; i < fq; ++i)
        q->faces[i].tag = hitQ[size_t(i)] ? 0 : -1;
    for (int32_t j = 0; j < fr; ++j)
        r->faces[j].tag = hitR[size_t(j)] ? 0 : -1;
    if (exact)
        return;
    // The ring of faces next to at least two touched ones joins them.
    for (int32_t j = 0; j < fr; ++j)
        r->faces[j].mark = 0;
    for (int32_t j = 0; j < fr; ++j) {
        if (r->faces[j].tag >= 0)
            continue;
        int touched = 0;
        for (int e = 0; e < 3; ++e) {
            const int32_t n = faceNeighbour(r->faces[j], e);
            if (n >= 0 && n < fr && r->faces[n].tag == 0)
                ++touched;
        }
        if (touched >= 2)
            r->faces[j].mark = 1;
    }
    for (int32_t j = 0; j < fr; ++j)
        if (r->faces[j].mark != 0)
            r->faces[j].tag = 0;
}

namespace {

struct CutTask {
    const BspCutNode* node;
    int32_t side, depth;
    std::vector<int32_t> polygons; // ascending work polygon indices routed to this subtree
};

float workDistance(BspContext* c, int32_t v, const Plane& plane, int32_t stamp)
{
    BspWorkVertex& w = c->vertices[v];
    if (w.distanceValid != stamp) {
        w.distance = bspCutPlaneSide(plane, w.worldPosition);
        w.distanceValid = stamp;
    }
    return w.distance;
}

// A new work vertex on L -> X at t; -1 when the arrays cannot grow.
int32_t addCutVertex(BspContext* c, int32_t l, int32_t x, float t)
{
    if (!bspContextReserve(c, int64_t(c->vertexCount) + 1, c->polygonCount))
        return -1;
    const BspWorkVertex L = c->vertices[l], X = c->vertices[x];
    BspWorkVertex& v = c->vertices[c->vertexCount];
    v.position = lerp3(L.position, X.position, t);
    v.worldPosition = lerp3(L.worldPosition, X.worldPosition, t);
    v.uv = lerp2(L.uv, X.uv, t);
    v.distanceValid = 0;
    v.distance = 0;
    v.sourceVertex = t > 0.5f ? L.sourceVertex : X.sourceVertex;
    return c->vertexCount++;
}

// Cuts polygon i at the crossings tA, tB from its lone corner l (snapped within e); the polygon
// becomes (L, X1, X2) and (X2, X1, A), (X2, A, B) are appended. False when the arrays cannot grow.
bool cutPolygon(BspContext* c, int32_t i, int l, float tA, float tB, float e)
{
    if (!bspContextReserve(c, c->vertexCount, int64_t(c->polygonCount) + 2))
        return false;
    BspWorkPolygon& p = c->polygons[i];
    const int32_t idx[3] = {p.v0, p.v1, p.v2};
    const int32_t L = idx[l], A = idx[(l + 1) % 3], B = idx[(l + 2) % 3];
    const int32_t x1 = tA < e ? L : (tA > 1 - e ? A : addCutVertex(c, L, A, tA));
    const int32_t x2 = tB < e ? L : (tB > 1 - e ? B : addCutVertex(c, L, B, tB));
    if (x1 < 0 || x2 < 0)
        return false;
    BspWorkPolygon& q = c->polygons[i];
    q.splitPiece = 1;
    BspWorkPolygon piece = q;
    q.v0 = L;
    q.v1 = x1;
    q.v2 = x2;
    piece.v0 = x2;
    piece.v1 = x1;
    piece.v2 = A;
    c->polygons[c->polygonCount++] = piece;
    piece.v1 = A;
    piece.v2 = B;
    c->polygons[c->polygonCount++] = piece;
    return true;
}

// Pieces of one source triangle that reach one cell tile the triangle's part inside that convex cell.
// A cut splits a piece in three and keeps the long pieces on the far corners, so down a long chain of
// planes (the faces of a round solid) a fan of slivers multiplies at every plane. Past this many pieces
// in a cell they are replaced by a fan over the corners of the convex polygon they tile.
constexpr size_t kMergeFrom = 32;
constexpr int32_t kDroppedRoute = INT32_MIN;

struct Vec2d {
    double x, y;
};

double cross2(const Vec2d& o, const Vec2d& a, const Vec2d& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The corners of the convex polygon the pieces tile, anticlockwise about their common normal (points
// within toleranceFine of a hull edge dropped); fewer than 3 when the pieces have no area.
std::vector<int32_t> fragmentCorners(const BspContext* c, const std::vector<int32_t>& pieces)
{
    std::vector<int32_t> ids;
    double n[3] = {0, 0, 0};
    for (int32_t i : pieces) {
        const BspWorkPolygon& p = c->polygons[i];
        ids.insert(ids.end(), {p.v0, p.v1, p.v2});
        const Vec3 a = c->vertices[p.v0].worldPosition, b = c->vertices[p.v1].worldPosition,
                   d = c->vertices[p.v2].worldPosition;
        const double e1[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
        const double e2[3] = {double(d.x) - a.x, double(d.y) - a.y, double(d.z) - a.z};
        n[0] += e1[1] * e2[2] - e1[2] * e2[1];
        n[1] += e1[2] * e2[0] - e1[0] * e2[2];
        n[2] += e1[0] * e2[1] - e1[1] * e2[0];
    }
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0.0) || !std::isfinite(len))
        return {};
    for (double& x : n)
        x /= len;
    // u along the axis least aligned with n, projected off n; v = n x u.
    const int axis = std::fabs(n[0]) <= std::fabs(n[1]) && std::fabs(n[0]) <= std::fabs(n[2]) ? 0
                     : std::fabs(n[1]) <= std::fabs(n[2])                                       ? 1
                                                                                                : 2;
    double u[3] = {0, 0, 0};
    u[axis] = 1;
    const double k = n[axis];
    for (int j = 0; j < 3; ++j)
        u[j] -= k * n[j];
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& x : u)
        x /= ul;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<std::pair<Vec2d, int32_t>> pts;
    pts.reserve(ids.size());
    for (int32_t id : ids) {
        const Vec3 w = c->vertices[id].worldPosition;
        pts.push_back({{u[0] * w.x + u[1] * w.y + u[2] * w.z, v[0] * w.x + v[1] * w.y + v[2] * w.z}, id});
    }
    std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) {
        return a.first.x < b.first.x || (a.first.x == b.first.x && (a.first.y < b.first.y || (a.first.y == b.first.y && a.second < b.second)));
    });
    const double tol = tolFine();
    // Monotone chain: the middle point stays only when it lies more than tol to the right of the line
    // from the point before it to the next (a convex corner of the lower, then the upper chain).
    auto keeps = [&](const Vec2d& a, const Vec2d& b, const Vec2d& next) {
        const double dx = next.x - a.x, dy = next.y - a.y;
        return cross2(a, b, next) > tol * std::sqrt(dx * dx + dy * dy);
    };
    std::vector<size_t> hull;
    const size_t count = pts.size();
    if (count < 3)
        return {};
    for (size_t j = 0; j < count; ++j) {
        while (hull.size() >= 2 && !keeps(pts[hull[hull.size() - 2]].first, pts[hull.back()].first, pts[j].first))
            hull.pop_back();
        hull.push_back(j);
    }
    const size_t lower = hull.size() + 1;
    for (size_t j = count - 1; j-- > 0;) {
        while (hull.size() >= lower && !keeps(pts[hull[hull.size() - 2]].first, pts[hull.back()].first, pts[j].first))
            hull.pop_back();
        hull.push_back(j);
    }
    if (hull.size() > 1)
        hull.pop_back(); // the first point closes the upper chain
    std::vector<int32_t> corners;
    for (size_t h : hull)
        corners.push_back(pts[h].second);
    return corners;
}

// Replaces the pieces of each source that reach one cell in large numbers by a fan over their corners;
// the pieces left over are marked dropped and leave the list. The list is untouched when no source
// has that many pieces in it.
void mergeFragments(BspContext* c, std::vector<int32_t>& list, const std::vector<int32_t>& sourceOf, bool& dropped)
{
    if (list.size() <= kMergeFrom)
        return;
    std::vector<std::pair<int32_t, int32_t>> bySource;
    bySource.reserve(list.size());
    for (int32_t i : list)
        bySource.push_back({sourceOf[size_t(i)], i});
    std::sort(bySource.begin(), bySource.end());
    bool merged = false;
    std::vector<int32_t> pieces;
    for (size_t a = 0; a < bySource.size();) {
        size_t b = a;
        while (b < bySource.size() && bySource[b].first == bySource[a].first)
            ++b;
        if (b - a > kMergeFrom) {
            pieces.clear();
            for (size_t j = a; j < b; ++j)
                pieces.push_back(bySource[j].second);
            const std::vector<int32_t> corners = fragmentCorners(c, pieces);
            if (corners.size() >= 3 && corners.size() - 2 < pieces.size()) {
                for (size_t j = 0; j < pieces.size(); ++j) {
                    BspWorkPolygon& p = c->polygons[pieces[j]];
                    if (j + 2 < corners.size()) {
                        p.v0 = corners[0];
                        p.v1 = corners[j + 1];
                        p.v2 = corners[j + 2];
                    } else {
                        p.route = kDroppedRoute;
                    }
                }
                merged = true;
            }
        }
        a = b;
    }
    if (!merged)
        return;
    dropped = true;
    list.erase(std::remove_if(list.begin(), list.end(), [&](int32_t i) { return c->polygons[i].route == kDroppedRoute; }),
               list.end());
}

// Removes the dropped pieces, keeping the others in order.
void compactDropped(BspContext* c)
{
    int32_t to = 0;
    for (int32_t i = 0; i < c->polygonCount; ++i)
        if (c->polygons[i].route != kDroppedRoute)
            c->polygons[to++] = c->polygons[i];
    c->polygonCount = to;
}

} // namespace

void bspCutByTree(BspContext* c, int32_t side, int32_t depth, const BspCutNode* node, float bias)
{
    if (node == nullptr || c->polygons == nullptr || c->vertices == nullptr)
        return;
    std::vector<CutTask> stack(1);
    stack[0] = {node, side, depth, {}};
    for (int32_t i = 0; i < c->polygonCount; ++i)
        if (c->polygons[i].route == depth * 2 + side)
            stack[0].polygons.push_back(i);
    // The polygon each piece was cut from, for merging fragments.
    std::vector<int32_t> sourceOf(size_t(c->polygonCount));
    for (int32_t i = 0; i < c->polygonCount; ++i)
        sourceOf[size_t(i)] = i;
    bool dropped = false;
    struct Compact {
        BspContext* c;
        const bool& dropped;
        ~Compact()
        {
            if (dropped)
                compactDropped(c);
        }
    } compact{c, dropped};
    while (!stack.empty()) {
        CutTask task = std::move(stack.back());
        stack.pop_back();
        const BspCutNode* n = task.node;
        if (n == nullptr)
            continue;
        if (n->type != BSP_CUT_SPLIT) {
            for (int32_t i : task.polygons)
                c->polygons[i].route = n->type == BSP_CUT_BACK_LEAF ? -1 : -2;
            continue;
        }
        const int32_t stamp = ++c->distanceStamp;
        const float t = bias * tolFine(), e = tolFine();
        const int32_t backRoute = (task.depth + 1) * 2, frontRoute = task.depth * 2 + 3;
        std::vector<int32_t> front, back, frontNew, backNew;
        for (int32_t i : task.polygons) {
            const int32_t idx[3] = {c->polygons[i].v0, c->polygons[i].v1, c->polygons[i].v2};
            const float d[3] = {workDistance(c, idx[0], n->plane, stamp), workDistance(c, idx[1], n->plane, stamp),
                                workDistance(c, idx[2], n->plane, stamp)};
            const bool inFront[3] = {d[0] > t, d[1] > t, d[2] > t};
            const int count = int(inFront[0]) + int(inFront[1]) + int(inFront[2]);
            bool toFront = count == 3;
            if (count == 1 || count == 2) {
                const int l = loneCorner(inFront, count);
                const float tA = crossing(d[l], d[(l + 1) % 3]), tB = crossing(d[l], d[(l + 2) % 3]);
                if ((tA < e && tB < e) || (tA < e && 1 - tB < e) || (1 - tA < e && tB < e)) {
                    toFront = count == 2;
                } else if (1 - tA < e && 1 - tB < e) {
                    toFront = count == 1;
                } else {
                    const int32_t first = c->polygonCount;
                    if (!cutPolygon(c, i, l, tA, tB, e)) {
                        c->failed = 1;
                        return;
                    }
                    sourceOf.resize(size_t(c->polygonCount), sourceOf[size_t(i)]);
                    std::vector<int32_t>& pieces = count == 1 ? backNew : frontNew;
                    for (int32_t k = first; k < c->polygonCount; ++k) {
                        c->polygons[k].route = count == 1 ? backRoute : frontRoute;
                        pieces.push_back(k);
                    }
                    toFront = count == 1;
                }
            }
            c->polygons[i].route = toFront ? frontRoute : backRoute;
            (toFront ? front : back).push_back(i);
        }
        front.insert(front.end(), frontNew.begin(), frontNew.end());
        back.insert(back.end(), backNew.begin(), backNew.end());
        mergeFragments(c, front, sourceOf, dropped);
        mergeFragments(c, back, sourceOf, dropped);
        // The front subtree is cut first, then the back one.
        if (!back.empty())
            stack.push_back({n->back, 0, task.depth + 1, std::move(back)});
        if (!front.empty())
            stack.push_back({n->front, 1, task.depth + 1, std::move(front)});
    }
}

void bspCollectCutPlanes(BspContext* c, const BspCutNode* node)
{
    const float ef = tolFine();
    std::vector<const BspCutNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        const BspCutNode* n = stack.back();
        stack.pop_back();
        if (n->type != BSP_CUT_SPLIT)
            continue;
        const Plane& s = n->plane;
        bool duplicate = false;
        for (const ListNode<Plane>* q = c->cutPlanes.first; q != nullptr && !duplicate; q = q->next) {
            const Plane& p = q->value;
            const float dot = s.a * p.a + s.b * p.b + s.c * p.c;
            duplicate = (dot > 1 - ef && std::fabs(s.d - p.d) < ef) || (dot < ef - 1 && std::fabs(s.d + p.d) < ef);
        }
        if (!duplicate) {
            Plane p = s;
            planeNormalize(p);
            listAppend(c->cutPlanes, p);
        }
        if (n->back != nullptr)
            stack.push_back(n->back);
        if (n->front != nullptr)
            stack.push_back(n->front);
    }
}

int32_t bspCutByPlaneList(BspContext* c, int32_t firstPlane, int32_t polygonCount, float bias)
{
    if (c->polygons == nullptr || c->vertices == nullptr)
        return 0;
    c->polygonCount = std::clamp(polygonCount, 0, c->polygonCount);
    int32_t i = 0;
    for (const ListNode<Plane>* q = c->cutPlanes.first; q != nullptr; q = q->next, ++i) {
        if (i < firstPlane)
            continue;
        const Plane plane = q->value;
        for (int32_t v = 0; v < c->vertexCount; ++v)
            c->vertices[v].distance = bspCutPlaneSide(plane, c->vertices[v].worldPosition);
        const float t = bias * tolFine(), e = tolFine();
        const int32_t start = c->polygonCount;
        for (int32_t p = 0; p < start; ++p) {
            const int32_t idx[3] = {c->polygons[p].v0, c->polygons[p].v1, c->polygons[p].v2};
            const float d[3] = {c->vertices[idx[0]].distance, c->vertices[idx[1]].distance, c->vertices[idx[2]].distance};
            const bool inFront[3] = {d[0] > t, d[1] > t, d[2] > t};
            const int n = int(inFront[0]) + int(inFront[1]) + int(inFront[2]);
            if (n != 1 && n != 2)
                continue;
            const int l = loneCorner(inFront, n);
            if (!cutPolygon(c, p, l, crossing(d[l], d[(l + 1) % 3]), crossing(d[l], d[(l + 2) % 3]), e)) {
                c->failed = 1;
                return c->polygonCount;
            }
        }
    }
    return c->polygonCount;
}

bool bspClassifyPoint(BspContext* c, const BspCutNode* node, const Vec3& a, const Vec3& b, const Vec3& p2, float bias)
{
    const float t = bias * tolFine();
    while (node != nullptr) {
        if (node->type != BSP_CUT_SPLIT)
            return node->type == BSP_CUT_BACK_LEAF;
        if (node == c->root)
            c->centroid = {(a.x + b.x + p2.x) * bspCutKThird, (a.y + b.y + p2.y) * bspCutKThird, (a.z + b.z + p2.z) * bspCutKThird};
        node = bspCutPlaneSide(node->plane, c->centroid) > t ? node->front : node->back;
    }
    return false;
}

bool bspClassifyFace(BspContext* c, const BspCutNode* node, const MeshFace& face, float bias)
{
    return bspClassifyPoint(c, node, face.p0->worldPosition, face.p1->worldPosition, face.p2->worldPosition, bias);
}
