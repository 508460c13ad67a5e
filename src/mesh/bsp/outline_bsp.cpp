/*
 * Sorts the edges of a closed contour into a binary tree whose leaves are marked inside or
 * outside, then walks points down it. outlineBspBuild turns the vertex loop into segments, and
 * outlineBspBuildNode makes each one a splitting plane. The direction of the contour decides which
 * side is inside, so reversing a convex one swaps the answers. A built tree belongs to its
 * OutlineBsp until outlineBspFree.
 */
#include "mesh/bsp/outline_bsp.h"

#include <cmath>
#include <utility>
#include <vector>

#include "mesh/tolerances.h"

namespace {

OutlineBspNode* outlineBspNewLeaf(uint8_t kind) { return new OutlineBspNode{kind, {0, 0, 0, 0}, nullptr, nullptr}; }

float outlineBspSide(const Plane& p, const Vec3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

} // namespace

OutlineBspNode* outlineBspBuildNode(OutlineBsp* bsp, const LinkedList<OutlineSegment>& segments)
{
    if (segments.first == nullptr)
        return nullptr;
    struct Task {
        std::vector<OutlineSegment> segments;
        OutlineBspNode** slot;
    };
    OutlineBspNode* root = nullptr;
    // Tasks are independent because each writes its node through its own slot, so the order they
    // are taken in does not change the tree.
    std::vector<Task> stack(1);
    stack[0].slot = &root;
    for (const ListNode<OutlineSegment>* s = segments.first; s != nullptr; s = s->next)
        stack[0].segments.push_back(s->value);
    while (!stack.empty()) {
        Task task = std::move(stack.back());
        stack.pop_back();
        const OutlineSegment& first = task.segments.front();
        Vec3 n;
        // With axis (0, 0, 1) and an edge from (0, 0, 0) to (0, 1, 0) the normal is (-1, 0, 0), so
        // x > 0 lies behind, on the inside.
        vec3Cross(n, bsp->axis, Vec3{first.p1.x - first.p0.x, first.p1.y - first.p0.y, first.p1.z - first.p0.z});
        vec3Normalize(n);
        OutlineBspNode* node = new OutlineBspNode{OUTLINE_SPLIT, {n.x, n.y, n.z, -vec3Dot(n, first.p0)}, nullptr, nullptr};
        *task.slot = node;
        if (task.segments.size() == 1) {
            node->front = outlineBspNewLeaf(OUTLINE_OUTSIDE);
            node->back = outlineBspNewLeaf(OUTLINE_INSIDE);
            continue;
        }
        Task front{{}, &node->front}, back{{}, &node->back};
        for (size_t i = 1; i < task.segments.size(); ++i) {
            const OutlineSegment& s = task.segments[i];
            const float e = tolCoarse();
            const float d0 = outlineBspSide(node->plane, s.p0), d1 = outlineBspSide(node->plane, s.p1);
            if (!(d0 > e) && !(d1 > e)) {
                back.segments.push_back(s);
                continue;
            }
            // One end is beyond e here, so j reaches 2 when the other is too or lies within e of
            // the plane. The segment then goes front whole instead of leaving a sliver behind.
            const int j = (d0 > e) + (d1 > e) + (d0 < e && std::fabs(d0) < e) + (d1 < e && std::fabs(d1) < e);
            if (j >= 2) {
                front.segments.push_back(s);
                continue;
            }
            // With d0 = 3 and d1 = -1, t is 0.75. Both pieces keep the direction of the segment,
            // since their own normals will depend on it.
            const float t = d0 / (d0 - d1);
            const Vec3 x{s.p0.x + t * (s.p1.x - s.p0.x), s.p0.y + t * (s.p1.y - s.p0.y), s.p0.z + t * (s.p1.z - s.p0.z)};
            if (d0 >= e) {
                front.segments.push_back({s.p0, x});
                back.segments.push_back({x, s.p1});
            } else {
                back.segments.push_back({s.p0, x});
                front.segments.push_back({x, s.p1});
            }
        }
        // Releases the segments of this task before more are queued; first refers into them and
        // must not be used from here on.
        task = Task{};
        if (back.segments.empty())
            node->back = outlineBspNewLeaf(OUTLINE_INSIDE);
        else
            stack.push_back(std::move(back));
        if (front.segments.empty())
            node->front = outlineBspNewLeaf(OUTLINE_OUTSIDE);
        else
            stack.push_back(std::move(front));
    }
    return root;
}

void outlineBspBuild(OutlineBsp* bsp, IntList& contour, const MeshVertex* vertices, const Vec3& axis)
{
    bsp->axis = axis;
    LinkedList<OutlineSegment> segments;
    for (const IntListNode* n = contour.first; n != nullptr; n = n->next) {
        // The last vertex links back to the first: a, b, c give ab, bc and ca.
        const IntListNode* next = n->next != nullptr ? n->next : contour.first;
        listAppend(segments, OutlineSegment{vertices[n->value].position, vertices[next->value].position});
    }
    bsp->root = outlineBspBuildNode(bsp, segments);
    listFreeAllNodes(segments);
}

bool outlineBspContainsPoint(const OutlineBspNode* node, const Vec3& p)
{
    if (node == nullptr)
        return false;
    // Relies on every split node having two children, which the builder ensures by putting a leaf
    // on an empty side.
    while (node->kind == OUTLINE_SPLIT)
        node = outlineBspSide(node->plane, p) > 0 ? node->front : node->back;
    return node->kind == OUTLINE_INSIDE;
}

void outlineBspFreeNode(OutlineBspNode* node)
{
    std::vector<OutlineBspNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        OutlineBspNode* n = stack.back();
        stack.pop_back();
        if (n->front != nullptr)
            stack.push_back(n->front);
        if (n->back != nullptr)
            stack.push_back(n->back);
        delete n;
    }
}

void outlineBspFree(OutlineBsp* bsp)
{
    outlineBspFreeNode(bsp->root);
    bsp->root = nullptr;
}

// Tests vertices alone, so a contourB that surrounds or crosses contourA without a vertex in it
// still gives 1, as does an empty contour on either side.
int32_t outlineContainsNoVertexOf(IntList& contourA, const MeshVertex* vertices, const Vec3& axis, IntList& contourB)
{
    OutlineBsp bsp;
    outlineBspBuild(&bsp, contourA, vertices, axis);
    int32_t answer = 1;
    for (const IntListNode* n = contourB.first; n != nullptr; n = n->next)
        if (outlineBspContainsPoint(bsp.root, vertices[n->value].position))
            answer = 0;
    outlineBspFree(&bsp);
    return answer;
}
