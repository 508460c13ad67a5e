/*
 * Builds a cut tree from the planes that pass through a light and the outline edges of a polygon.
 * bspBuildLightEdgeTree makes one thin triangular record per edge, and edgePlaneTreeBuild takes
 * the first active record as a node's plane and has edgePlaneRecordSplit sort or cut the others.
 * All subtrees share one record array: markers tell which records belong to which pending subtree,
 * and each task's count tells how much of the array it may see. The marker arithmetic in the two
 * functions must therefore stay in step.
 */
#include "mesh/bsp/light_edge_tree.h"

#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

Vec3 along(const Vec3& l, const Vec3& x, float t) { return {l.x + t * (x.x - l.x), l.y + t * (x.y - l.y), l.z + t * (x.z - l.z)}; }

// -dL / (dX - dL); -1 when the denominator is 0.
float parameter(float dL, float dX)
{
    // The fraction of the way from L to X at which the distance is zero: 3 and -1 give -3 / -4 =
    // 0.75.
    const float den = dX - dL;
    return den != 0.0f ? -dL / den : -1.0f;
}

struct LightEdgeTreeBuildTask {
    int32_t depth, select, count;
    BspCutNode** slot;
};

BspCutNode* leaf(int32_t type) { return new BspCutNode{nullptr, nullptr, {0, 0, 0, 0}, type}; }

} // namespace

void edgePlaneRecordSplit(float bias, int32_t record, float nx, float ny, float nz, float d,
                          std::vector<EdgePlaneRecord>& records, int32_t& count, int32_t depth, int32_t& backCount,
                          int32_t& frontCount)
{
    // A copy, because the record is overwritten and the array may be reallocated below.
    const EdgePlaneRecord r = records[size_t(record)];
    const Vec3 p[3] = {r.anchor, r.edgeStart, r.edgeEnd};
    float s[3];
    bool inFront[3];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        s[i] = nx * p[i].x + ny * p[i].y + nz * p[i].z + d;
        // The bias decides where a record lying in the plane goes: 0 or more puts it behind, a
        // negative one in front.
        inFront[i] = s[i] > bias * tolFine();
        n += inFront[i] ? 1 : 0;
    }
    // These equal (depth + 1) * 2 + select, with select 0 for behind and 1 for in front, which is
    // what the child tasks look for. At depth 0 they are 2 and 3.
    const int32_t backMarker = depth * 2 + 2, frontMarker = depth * 2 + 3;
    auto sortWhole = [&](bool front) {
        records[size_t(record)].marker = front ? frontMarker : backMarker;
        ++(front ? frontCount : backCount);
    };
    if (n == 0 || n == 3) {
        sortWhole(n == 3);
        return;
    }
    // Finds the point that is alone on its side: the front one when n is 1, the back one when n is
    // 2.
    int l = 0;
    while (inFront[l] != (n == 1))
        ++l;
    const int a = (l + 1) % 3, b = (l + 2) % 3;
    const float I = parameter(s[l], s[a]), J = parameter(s[l], s[b]);
    const float e = tolCoarse();
    // Both crossings lie at the lone point, so cutting would leave a sliver there. The test below
    // handles crossings at the two far points in the same way.
    if (I < e && J < e) {
        sortWhole(n == 2); // the majority side
        return;
    }
    if (1 - I < e && 1 - J < e) {
        sortWhole(n == 1); // the lone point's side
        return;
    }
    const Vec3 x1 = along(p[l], p[a], I), x2 = along(p[l], p[b], J);
    const bool loneFront = n == 1;
    // The lone point's piece replaces the record in place. This reference must not be used after
    // the resize and push_back below, which can move the array.
    EdgePlaneRecord& kept = records[size_t(record)];
    kept.anchor = p[l];
    kept.edgeStart = x1;
    kept.edgeEnd = x2;
    kept.marker = loneFront ? frontMarker : backMarker;
    const int32_t other = loneFront ? backMarker : frontMarker;
    // Drops leftovers past count so that the two pieces land at count and count + 1. They keep the
    // source's normal, as all three pieces lie in its plane.
    records.resize(size_t(count));
    records.push_back({x1, p[a], p[b], r.normal, other});
    records.push_back({x1, p[b], x2, r.normal, other});
    count += 2;
    ++(loneFront ? frontCount : backCount);
    (loneFront ? backCount : frontCount) += 2;
}

BspCutNode* edgePlaneTreeBuild(std::vector<EdgePlaneRecord>& records, int32_t count, float bias, int32_t depth,
                               int32_t select, bool* failed)
{
    if (failed != nullptr)
        *failed = false;
    BspCutNode* root = nullptr;
    // The recursion's order on a work stack: a node's back subtree, then its front subtree, each
    // seeing the records as they stood after the node's own splits.
    std::vector<LightEdgeTreeBuildTask> stack{{depth, select, count, &root}};
    while (!stack.empty()) {
        LightEdgeTreeBuildTask task = stack.back();
        stack.pop_back();
        // Drops the pieces that a finished sibling subtree appended. The sibling has by then
        // turned all its own records into splitters (-1), so its markers can't be mistaken for
        // this subtree's.
        records.resize(size_t(task.count));
        auto active = [&](const EdgePlaneRecord& r) {
            return task.select == -1 ? r.marker >= 0 : r.marker == task.depth * 2 + task.select;
        };
        int32_t first = 0;
        while (first < task.count && !active(records[size_t(first)]))
            ++first;
        if (first >= task.count)
            continue; // no node
        EdgePlaneRecord& splitter = records[size_t(first)];
        // Each record serves as splitter once. Its normal and plane are copied before the loop,
        // since appending pieces can invalidate the reference.
        splitter.marker = -1;
        const Vec3 n = splitter.normal;
        const float d = -vec3Dot(n, splitter.anchor);
        BspCutNode* node = new BspCutNode{nullptr, nullptr, {n.x, n.y, n.z, d}, BSP_CUT_SPLIT};
        *task.slot = node;
        int32_t backCount = 0, frontCount = 0, others = 0;
        int32_t reached = task.count;
        // Runs to task.count, not reached: pieces appended during the loop are already sorted
        // against this plane.
        for (int32_t i = first + 1; i < task.count; ++i) {
            if (!active(records[size_t(i)]))
                continue;
            ++others;
            edgePlaneRecordSplit(bias, i, n.x, n.y, n.z, d, records, reached, task.depth, backCount, frontCount);
            if (reached > bspWorkCap) {
                bspCutNodeFree(root);
                if (failed != nullptr)
                    *failed = true;
                return nullptr;
            }
        }
        if (others == 0) {
            node->front = leaf(BSP_CUT_FRONT_LEAF);
            node->back = leaf(BSP_CUT_BACK_LEAF);
            continue;
        }
        // The front task is pushed first so that the back one is popped first. Both get the same
        // reached count, and a side without records ends in a leaf.
        if (frontCount > 0)
            stack.push_back({task.depth + 1, 1, reached, &node->front});
        else
            node->front = leaf(BSP_CUT_FRONT_LEAF);
        if (backCount > 0)
            stack.push_back({task.depth + 1, 0, reached, &node->back});
        else
            node->back = leaf(BSP_CUT_BACK_LEAF);
    }
    return root;
}

bool bspBuildLightEdgeTree(BspCutNode** root, const MeshObject* mesh, const EnvPolygon* polygon, float normalScale,
                           float treeBias, const Vec3& light)
{
    *root = nullptr;
    std::vector<EdgePlaneRecord> records;
    const float ef = tolFine();
    if (polygon->rings != nullptr)
        for (const ListNode<IntList>* ring = polygon->rings->first; ring != nullptr; ring = ring->next) {
            std::vector<int32_t> idx;
            for (const IntListNode* n = ring->value.first; n != nullptr; n = n->next)
                idx.push_back(n->value);
            for (size_t k = 0; k < idx.size(); ++k) {
                // The last vertex pairs with the first, closing the ring. An index outside the
                // mesh drops only the edges that use it.
                const int32_t i0 = idx[k], i1 = idx[(k + 1) % idx.size()];
                if (i0 < 0 || i0 >= mesh->vertexCount || i1 < 0 || i1 >= mesh->vertexCount)
                    continue;
                const Vec3 v = mesh->vertices[i0].worldPosition, w = mesh->vertices[i1].worldPosition;
                Vec3 n;
                // The cross product of the two rays from the light gives the normal of the plane
                // through light and edge. Its direction follows the ring's winding, and a negative
                // normalScale swaps front and back.
                vec3Cross(n, Vec3{v.x - light.x, v.y - light.y, v.z - light.z}, Vec3{w.x - light.x, w.y - light.y, w.z - light.z});
                vec3Normalize(n);
                // The anchor is the edge's end moved slightly towards the light. It stays in the
                // plane but off the edge, which gives the record three distinct corners to sort.
                records.push_back({{(1 - ef) * w.x + ef * light.x, (1 - ef) * w.y + ef * light.y, (1 - ef) * w.z + ef * light.z},
                                   v,
                                   w,
                                   {normalScale * n.x, normalScale * n.y, normalScale * n.z},
                                   0});
            }
        }
    // Checked before the count is narrowed to 32 bits; *root is still null here.
    if (int64_t(records.size()) > bspWorkCap)
        return false;
    bool failed = false;
    *root = edgePlaneTreeBuild(records, int32_t(records.size()), treeBias, 0, -1, &failed);
    return !failed;
}
