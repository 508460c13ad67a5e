/*
 * Turns groups of coplanar triangles into solid trees, tests points against them and manages the
 * list that owns or borrows them. bspListAddTree calls bspTreeBuild, which splits space by the
 * plane of the first group left, passes the other groups' triangles through splitTriangle and
 * repeats on each side until no group remains. bspListContainsPoint later walks the finished trees
 * down to their leaves. Splitting and walking share one convention, which must change in both
 * together: what lies up to tolFine() behind a plane counts as in front.
 */
#include "mesh/bsp/bsp_list.h"

#include <cmath>
#include <utility>
#include <vector>

#include "mesh/mesh_hooks.h"
#include "mesh/tolerances.h"

int64_t bspWorkCap = int64_t(1) << 24;

ListNode<BspNode*>* bspTreeListAppend(LinkedList<BspNode*>& list, BspNode* root) { return listAppend(list, root); }
ListNode<BspTriangle>* triangleListAppend(LinkedList<BspTriangle>& list, const BspTriangle& t) { return listAppend(list, t); }
ListNode<MeshVertex>* bspVertexListAppend(LinkedList<MeshVertex>& list, const MeshVertex& v) { return listAppend(list, v); }

namespace {

constexpr float bspListKThird = 0.33333334f;

Vec3 centroid(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {(a.x + b.x + c.x) * bspListKThird, (a.y + b.y + c.y) * bspListKThird, (a.z + b.z + c.z) * bspListKThird};
}

// The result is a distance only for a unit normal. bspTreeBuild normalizes its planes first;
// callers of bspSplitTriangle must do the same for the tolerances to be lengths.
float bspListSide(const Vec3& n, float d, const Vec3& p) { return n.x * p.x + n.y * p.y + n.z * p.z + d; }

Vec3 bspListLerp(const Vec3& a, const Vec3& b, float t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)}; }

// Sends the triangle or its three pieces to emit(inFront, triangle).
template <class Emit>
void splitTriangle(const BspTriangle& t, const Vec3& n, float d, Emit&& emit)
{
    const float ef = tolFine();
    const float s[3] = {bspListSide(n, d, t.p[0]), bspListSide(n, d, t.p[1]), bspListSide(n, d, t.p[2])};
    int k = 0;
    // k counts the corners in front. A triangle lying in the plane has k = 3 and goes whole to the
    // front, so a second group on the same plane becomes another split in the front subtree.
    for (float v : s)
        k += v >= -ef ? 1 : 0;
    if (k == 3 || k == 0) {
        emit(k == 3, t);
        return;
    }
    // Makes the lone corner's side positive: +1 when one corner is in front, -1 when one is
    // behind. The loop below then picks that corner as a; taking the largest value settles a tie
    // with a corner exactly at -ef.
    const float sigma = k == 1 ? 1.0f : -1.0f;
    int a = -1;
    for (int i = 0; i < 3; ++i)
        if (sigma * s[i] >= -sigma * ef && (a < 0 || sigma * s[i] > sigma * s[a]))
            a = i;
    const int nn = (a + 1) % 3, m = (a + 2) % 3;
    // Fraction of the way from the lone corner to its neighbour at which the plane is met:
    // distances 3 and -1 give 3 / (3 + 1) = 0.75.
    float b = std::fabs(s[nn] - s[a]) > 0 ? s[a] / (s[a] - s[nn]) : 0.0f;
    float c = std::fabs(s[m] - s[a]) > 0 ? s[a] / (s[a] - s[m]) : 0.0f;
    // The tolerance can put two corners with distances of the same sign on different sides, which
    // places the crossing off the edge: -0.5 ef against -2 ef gives -0.33, clamped to 0.
    b = std::fmin(std::fmax(b, 0.0f), 1.0f);
    c = std::fmin(std::fmax(c, 0.0f), 1.0f);
    const float em = tolMedium();
    // One crossing well inside its edge is enough to cut. With both near corners the triangle
    // stays whole, which avoids slivers.
    const bool cut = (em <= b && b <= 1 - em) || (em <= c && c <= 1 - em);
    auto send = [&](const BspTriangle& piece) {
        // Pieces are sorted by their own centroid, not by the corner they came from, so a piece
        // within the tolerance of the plane goes to the front.
        emit(bspListSide(n, d, centroid(piece.p[0], piece.p[1], piece.p[2])) > -tolFine(), piece);
    };
    if (!cut) {
        send(t);
        return;
    }
    const Vec3 A = t.p[a], N = t.p[nn], M = t.p[m];
    const Vec3 q1 = bspListLerp(A, N, b), q2 = bspListLerp(A, M, c);
    // The three pieces keep the winding of the source triangle.
    send(BspTriangle{{A, q1, q2}});
    send(BspTriangle{{q1, N, M}});
    send(BspTriangle{{q1, M, q2}});
}

// The groups of one pending subtree: their triangles in one array, each group a range of it.
struct BspListWorkGroup {
    Vec3 normal, point;
    int32_t attribute;
    size_t begin, end;
};

// One subtree still to build. slot is the child pointer of its parent, or the root variable, that
// receives the node; nodes are heap allocated, so the address holds while other tasks run.
struct BspListBuildTask {
    std::vector<BspListWorkGroup> groups;
    std::vector<BspTriangle> triangles;
    BspNode** slot;
};

BspNode* newLeaf(uint8_t kind) { return new BspNode{kind, 0, nullptr, nullptr, {0, 0, 0, 0}}; }

} // namespace

void bspSplitTriangle(const BspTriangle& triangle, float nx, float ny, float nz, float d,
                      LinkedList<BspTriangle>& front, LinkedList<BspTriangle>& back)
{
    splitTriangle(triangle, Vec3{nx, ny, nz}, d,
                  [&](bool inFront, const BspTriangle& t) { triangleListAppend(inFront ? front : back, t); });
}

bool bspTriangleCentroidInFront(const BspTriangle& t, float nx, float ny, float nz, float d)
{
    return bspListSide(Vec3{nx, ny, nz}, d, centroid(t.p[0], t.p[1], t.p[2])) > -tolFine();
}

BspNode* bspTreeBuild(const LinkedList<BspPolygonGroup>& groups, bool* failed)
{
    if (failed != nullptr)
        *failed = false;
    BspListBuildTask top{{}, {}, nullptr};
    for (const ListNode<BspPolygonGroup>* g = groups.first; g != nullptr; g = g->next) {
        const Vec3 n = g->value.normal;
        // Written as a negation so that a normal containing NaN is skipped too.
        if (!(n.x * n.x + n.y * n.y + n.z * n.z > 0.0f))
            continue; // no plane to split by
        const size_t begin = top.triangles.size();
        for (const ListNode<BspTriangle>* t = g->value.triangles.first; t != nullptr; t = t->next)
            top.triangles.push_back(t->value);
        top.groups.push_back({n, g->value.point, g->value.attribute, begin, top.triangles.size()});
    }
    if (top.groups.empty())
        return nullptr;
    // Counts the input plus what each level passes on, so depth costs work even when nothing is
    // cut: three groups of two triangles in a chain count 6 + 4 + 2 = 12.
    int64_t triangles = int64_t(top.triangles.size());

    BspNode* root = nullptr;
    top.slot = &root;
    std::vector<BspListBuildTask> stack;
    stack.push_back(std::move(top));
    while (!stack.empty()) {
        BspListBuildTask task = std::move(stack.back());
        stack.pop_back();
        const BspListWorkGroup& first = task.groups.front();
        const float inv = 1.0f / std::sqrt(vec3Dot(first.normal, first.normal));
        const Vec3 n{first.normal.x * inv, first.normal.y * inv, first.normal.z * inv};
        const float d = -vec3Dot(n, first.point);
        BspNode* node = new BspNode{BSP_SPLIT, uint8_t(first.attribute & 0xff), nullptr, nullptr, {n.x, n.y, n.z, d}};
        *task.slot = node;
        // The last group on this side bounds the solid here: behind its plane is inside, in front
        // is outside.
        if (task.groups.size() == 1) {
            node->front = newLeaf(BSP_LEAF_OUTSIDE);
            node->back = newLeaf(BSP_LEAF_INSIDE);
            continue;
        }
        BspListBuildTask front{{}, {}, &node->front}, back{{}, {}, &node->back};
        // Sized once: a chain passes almost every triangle on at each of its levels.
        front.triangles.reserve(task.triangles.size());
        back.triangles.reserve(task.triangles.size());
        front.groups.reserve(task.groups.size());
        back.groups.reserve(task.groups.size());
        bool stopped = false;
        // Starts at 1 because group 0 has been used up as the splitting plane; its triangles go to
        // neither side.
        for (size_t i = 1; i < task.groups.size() && !stopped; ++i) {
            stopped = i % 256 == 0 && meshWorkMustStop();
            const BspListWorkGroup& g = task.groups[i];
            const size_t frontBegin = front.triangles.size(), backBegin = back.triangles.size();
            for (size_t t = g.begin; t < g.end; ++t)
                splitTriangle(task.triangles[t], n, d, [&](bool inFront, const BspTriangle& piece) {
                    (inFront ? front : back).triangles.push_back(piece);
                });
            // A group cut by the plane continues on both sides with its original normal and point,
            // so both subtrees can split by the same plane.
            if (front.triangles.size() > frontBegin)
                front.groups.push_back({g.normal, g.point, g.attribute, frontBegin, front.triangles.size()});
            if (back.triangles.size() > backBegin)
                back.groups.push_back({g.normal, g.point, g.attribute, backBegin, back.triangles.size()});
        }
        // Releases the parent's triangles before the children are built, so only pending subtrees
        // hold memory. The reference first is invalid from here on; n and d are copies.
        task = BspListBuildTask{};
        triangles += int64_t(front.triangles.size() + back.triangles.size());
        // A run that must stop fails the build as one past the work cap does.
        if (triangles > bspWorkCap || stopped || meshWorkMustStop()) {
            bspNodeFree(root); // unbuilt slots are still null
            if (failed != nullptr)
                *failed = true;
            return nullptr;
        }
        if (back.groups.empty())
            node->back = newLeaf(BSP_LEAF_INSIDE);
        else
            stack.push_back(std::move(back));
        if (front.groups.empty())
            node->front = newLeaf(BSP_LEAF_OUTSIDE);
        else
            stack.push_back(std::move(front)); // the front subtree is built first
    }
    return root;
}

ListNode<BspNode*>* bspListAddTree(BspList* list, const LinkedList<BspPolygonGroup>& groups)
{
    bool failed = false;
    BspNode* root = bspTreeBuild(groups, &failed);
    // A null root alone can't tell a failed build from one without usable groups. Only the failure
    // is kept out of the list.
    if (failed)
        return nullptr;
    return bspTreeListAppend(list->trees, root);
}

bool bspListContainsPoint(BspList* list, const Vec3& p)
{
    bool inside = true;
    // The position is kept in the list itself, so even this query writes to it and two threads
    // can't share one list. The walk ends at the first tree that has the point outside.
    for (list->trees.walk = list->trees.first; list->trees.walk != nullptr && inside;
         list->trees.walk = list->trees.walk->next) {
        const BspNode* node = list->trees.walk->value;
        if (node == nullptr)
            continue;
        const float ef = tolFine();
        // The same test as for corners in splitTriangle. A point on the face of a simple solid
        // therefore goes to the front and counts as outside.
        while (node->kind == BSP_SPLIT)
            node = node->plane.a * p.x + node->plane.b * p.y + node->plane.c * p.z + node->plane.d >= -ef ? node->front
                                                                                                        : node->back;
        inside = node->kind == BSP_LEAF_INSIDE;
    }
    return inside;
}

void bspNodeFree(BspNode* node)
{
    // An explicit stack, since a tree can be a chain as deep as its number of groups. Null
    // children are skipped because bspTreeBuild also frees half-built trees here.
    std::vector<BspNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        BspNode* n = stack.back();
        stack.pop_back();
        if (n->kind == BSP_SPLIT) {
            if (n->back != nullptr)
                stack.push_back(n->back);
            if (n->front != nullptr)
                stack.push_back(n->front);
        }
        delete n;
    }
}

void bspListFree(BspList* list)
{
    // Borrowed roots are left to their owner; only this list's own nodes go. Clearing the flag at
    // the end makes trees added later owned again.
    if (list->borrowed == 0)
        for (ListNode<BspNode*>* t = list->trees.first; t != nullptr; t = t->next)
            bspNodeFree(t->value);
    listFreeAllNodes(list->trees);
    listFreeAllNodes(list->candidatePolygons);
    listFreeAllNodes(list->vertexPool);
    listFreeAllNodes(list->insidePolygons);
    listFreeAllNodes(list->keptPolygons);
    listFreeAllNodes(list->finalPolygons);
    listFreeAllNodes(list->planes);
    list->borrowed = 0;
}

// Copies the root pointers, not the trees, so the source must keep its trees for as long as this
// view is used.
void bspListBorrowTrees(BspList* list, const BspList* source)
{
    if (source == nullptr)
        return;
    listFreeAllNodes(list->trees);
    for (const ListNode<BspNode*>* t = source->trees.first; t != nullptr; t = t->next)
        bspTreeListAppend(list->trees, t->value);
    list->borrowed = 1;
}

// Assigns the defaults without freeing any tree; a record already in use is emptied with
// bspListFree.
BspList* bspListInit(BspList* list)
{
    *list = BspList{};
    return list;
}
