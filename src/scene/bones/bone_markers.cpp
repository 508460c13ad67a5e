/*
 * Turns a posed bone tree into things to draw and measure. The collector refreshes the bone
 * matrices and fills the scene's segment list, and the marker function then draws a circle at each
 * segment's start through the device's current matrices. The volume function works apart from that
 * list: it compares the mesh's world vertices with the placed joints and stores the result in the
 * bones.
 */
#include "scene/bones/bone_markers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "device/device_matrices.h"
#include "device/draw/line_batches.h"
#include "device/render_device.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// Null when the tree has no matrices yet or the bone's index lies outside them; callers must
// handle both.
const Mat4* boneMatrix(const BoneTree* tree, const BoneNode* bone)
{
    return tree->matrices != nullptr && bone->index >= 0 && bone->index < tree->matrixCount
               ? &tree->matrices[bone->index]
               : nullptr;
}

bool visitable(const BoneNode* bone) { return bone->index >= 0 && bone->index < BONE_VISITED_SIZE; }

// Once the list is full, further segments are dropped silently.
void append(SceneContext* s, const Vec3& start, const Vec3& end, int32_t bone, int32_t child, float children)
{
    if (s->boneSegmentCount >= SCENE_BONE_SEGMENTS) return;
    s->boneSegments[s->boneSegmentCount++] = {start, end, int16_t(bone), int16_t(child), children};
}

void project(float p[4], const Mat4& m)
{
    float out[4];
    devProjectPoint(out, p, m);
    for (int i = 0; i < 4; ++i) p[i] = out[i];
}

// Only the first two blend indices count, read as unsigned 16-bit values; the weights are not
// looked at.
bool boundTo(const MeshVertex& v, int32_t bone)
{
    return uint16_t(v.blendIndices[0]) == uint32_t(bone) || uint16_t(v.blendIndices[1]) == uint32_t(bone);
}

}  // namespace

int32_t sceneDrawBoneMarkers(SceneContext* s, BoneTree* tree, const Mat4* matrix)
{
    if (tree == nullptr || tree->root == nullptr) return 0;
    sceneCollectBoneSegments(s, tree, tree->root, matrix, 0);
    // One circle per segment, not per joint: a bone with three children is drawn three times at
    // the same place.
    for (int32_t k = 0; k < s->boneSegmentCount; ++k)
        sceneDrawScreenCircle(s, &s->boneSegments[k].start, s->boneMarkerSize * 0.5f, 1.0f, 1.0f, 0.0f, 0.0f);
    return 0;
}

// Only a call with the root and nested 0 recomputes the matrices and empties the list. Any other
// call appends to what is there, and one that starts below the root also skips bones already
// marked visited.
void sceneCollectBoneSegments(SceneContext* s, BoneTree* tree, BoneNode* bone, const Mat4*, int32_t nested)
{
    if (tree == nullptr || bone == nullptr) return;
    BoneNode* root = tree->root;
    if (bone == root) {
        boneTreeClearVisited(tree);
        if (nested == 0) {
            boneTreeComputeMatrices(tree);
            s->boneSegmentCount = 0;
            // Cleared again after the matrix computation, so the walk starts without marks
            // whatever that step left behind.
            boneTreeClearVisited(tree);
        }
    }
    // Depth first in child order, on a work list: a deep tree does not deepen the stack, and the
    // visited marks keep a child list that leads back from running away.
    std::vector<BoneNode*> work{bone};
    bool first = true;
    while (!work.empty()) {
        BoneNode* b = work.back();
        work.pop_back();
        if (!visitable(b)) continue;
        if (tree->visited[b->index]) continue;
        // The walk's own root stays unmarked when the collection starts there.
        if (!(first && b == root)) tree->visited[b->index] = 1;
        first = false;
        const Mat4* m = boneMatrix(tree, b);
        // A bone without a matrix ends its branch here: its children are not walked either.
        if (m == nullptr) continue;
        const Vec3 start = sv::point(*m, b->pivot);
        const int32_t n = std::clamp(b->childCount, 0, BONE_MAX_CHILDREN);
        for (int32_t c = 0; c < n; ++c) {
            const BoneNode* child = b->children[c];
            // The child's pivot goes through this bone's matrix, not the child's own, so the
            // segment ends where this bone carries the joint. The stored count is the bone's
            // unclamped childCount.
            if (child != nullptr) append(s, start, sv::point(*m, child->pivot), b->index, child->index, float(b->childCount));
        }
        // A bone without children still gets a zero-length segment, with child -1, so that its
        // joint receives a marker.
        if (n == 0) append(s, start, start, b->index, -1, 1.0f);
        // Pushed in reverse so that the first child is popped first. The root is never pushed,
        // which is why it can stay unmarked without being walked twice.
        for (int32_t c = n - 1; c >= 0; --c)
            if (b->children[c] != nullptr && b->children[c] != root) work.push_back(b->children[c]);
    }
}

void sceneDrawScreenCircle(SceneContext* s, const Vec3* point, float radius, float red, float green, float blue,
                           float depthOffset)
{
    RenderDevice* d = s->device;
    if (d == nullptr || point == nullptr) return;
    float p[4] = {point->x, point->y, point->z, 1.0f};
    project(p, d->world);
    project(p, d->cameraView);
    // Written as a negation so that a NaN depth is rejected along with points at or behind the
    // camera.
    if (!(p[2] > 0.0f)) return;
    // The depth is kept before depthOffset is taken off, so the offset does not change the
    // circle's radius.
    const float z = p[2];
    p[2] -= depthOffset;
    project(p, d->mainProjection);
    project(p, d->screenMap);
    const float x = p[0], y = p[1], depth = p[2];
    const float r = radius * d->focal / z;
    // Larger circles get more sides, from 12 up to 32. A radius of 100 pixels on a width of 1600
    // gives 12 + int(32 * 0.25) = 20. The max keeps a negative radius out of the square root.
    const int32_t segments = std::min(12 + int32_t(32.0f * std::sqrt(std::max(r, 0.0f) / float(d->width))), 32);
    const float step = 2.0f * 3.14159265f / float(segments);
    auto corner = [&](int32_t k, float& cx, float& cy) {
        cx = x + r * std::cos(step * float(k));
        cy = y + r * std::sin(step * float(k));
    };
    // The black copies lie tolFine() deeper than the circle and are drawn before it, so the
    // coloured lines go on top.
    const float outline = depth + tolFine();
    const float shifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t k = 0; k < segments; ++k) {
        float x0, y0, x1, y1;
        corner(k, x0, y0);
        corner(k + 1, x1, y1);
        for (const auto& sh : shifts)
            devLine2dDepth(*d, x0 + sh[0], y0 + sh[1], outline, 1.0f, x1 + sh[0], y1 + sh[1], outline, 1.0f, 0, 0, 0);
    }
    for (int32_t k = 0; k < segments; ++k) {
        float x0, y0, x1, y1;
        corner(k, x0, y0);
        corner(k + 1, x1, y1);
        devLine2dDepth(*d, x0, y0, depth, 1.0f, x1, y1, depth, 1.0f, red, green, blue);
    }
}

void sceneComputeBoneVolumes(SceneContext*, BoneTree* tree, const Mat4* objectMatrix, MeshObject* mesh, float scale)
{
    if (tree == nullptr || tree->root == nullptr || mesh == nullptr) return;
    int32_t n = 0;
    boneTreeCountNodes(tree, tree->root, &n);
    // The loops below read worldPosition, so it has to be brought up to date first. The bone
    // matrices are used as they stand and must already match the pose.
    meshUpdateWorldCoords(mesh);
    const Mat4 object = objectMatrix != nullptr ? *objectMatrix : sv::identity();
    auto placed = [&](const BoneNode* b, const BoneNode* through) {
        const Mat4* m = boneMatrix(tree, through);
        const Vec3 p = m != nullptr ? sv::point(*m, b->pivot) : b->pivot;
        return sv::point(object, p);
    };
    for (int32_t i = 0; i < n; ++i) {
        BoneNode* bone = nullptr;
        boneTreeFindNode(tree, tree->root, &bone, i);
        if (bone == nullptr) continue;
        // A single child gives the bone a direction, so its volume is a radius around the line
        // between the two joints. A bone with none or several is measured as a box around its
        // pivot instead.
        if (bone->childCount == 1 && bone->children[0] != nullptr) {
            const BoneNode* child = bone->children[0];
            const Vec3 p0 = placed(bone, bone), p1 = placed(child, child);
            const Vec3 axis = sv::sub(p1, p0);
            const Vec3 u = sv::unit(axis);
            const float along = vec3Dot(axis, u);
            float b = 0.0f;
            for (int32_t v = 0; v < mesh->vertexCount; ++v) {
                const MeshVertex& vx = mesh->vertices[v];
                if (!boundTo(vx, i)) continue;
                const Vec3 V = vx.worldPosition;
                // Only vertices past the middle of the bone widen it.
                if (!(vec3Length(sv::sub(V, p0)) > vec3Length(sv::sub(V, p1)))) continue;
                // t is the vertex's place along the bone, 0 at p0 and 1 at p1, and is not clamped.
                // For p0 (0,0,0), p1 (0,10,0) and V (3,8,0), t is 0.8, q is (0,8,0) and the
                // distance is 3; a scale of 1.5 then stores 4.5. If both joints coincide, no
                // vertex passes the test above and b stays 0.
                const float t = along != 0.0f ? vec3Dot(sv::sub(V, p0), u) / along : 0.0f;
                const Vec3 q = sv::add(p0, sv::scale(axis, t));
                b = std::max(b, vec3Length(sv::sub(V, q)));
            }
            bone->volumeAxis = u;
            for (float& e : bone->volumeExtents) e = b * scale;
            bone->volumeLength = vec3Length(axis);
        } else {
            // Half sizes along the world axes: x reach in extents 0 and 2, z reach in 1 and 3, y
            // reach in the length. They start at 0, so a bone with no bound vertices ends with an
            // empty volume. The scale is not applied here.
            bone->volumeExtents[0] = bone->volumeExtents[1] = bone->volumeLength = 0.0f;
            const Vec3 pv = placed(bone, bone);
            for (int32_t v = 0; v < mesh->vertexCount; ++v) {
                const MeshVertex& vx = mesh->vertices[v];
                if (!boundTo(vx, i)) continue;
                const Vec3 V = vx.worldPosition;
                bone->volumeExtents[0] = std::max(bone->volumeExtents[0], std::fabs(V.x - pv.x));
                bone->volumeExtents[1] = std::max(bone->volumeExtents[1], std::fabs(V.z - pv.z));
                bone->volumeLength = std::max(bone->volumeLength, std::fabs(V.y - pv.y));
            }
            bone->volumeExtents[2] = bone->volumeExtents[0];
            bone->volumeExtents[3] = bone->volumeExtents[1];
            bone->volumeAxis = {0.0f, 1.0f, 0.0f};
        }
    }
}
