/*
 * Draws a bracketed box around an object and a pickable circle with links for a bone node, both
 * through the projected-line helpers. Drawing the box also rewrites the object's worldBounds,
 * which keep the enlarged box afterwards. The node marker reaches direct children only and passes
 * the circle's hit result on to its caller.
 */
#include "render/drawing/overlay_gizmos.h"

#include "device/render_device.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "scene/bones/bone_tree.h"

#include <algorithm>

namespace {

constexpr float BOX_ENLARGE = 1.05f;
constexpr float NODE_RADIUS_PER_SIZE = 0.01875f;
constexpr float NODE_DEPTH_PULL = 0.3f;

// The order matters: axis k has its minimum at 2k and its maximum at 2k + 1, which the bounds loop
// relies on.
enum : int32_t { MIN_X, MAX_X, MIN_Y, MAX_Y, MIN_Z, MAX_Z };

void tick(const Vec3& from, float dx, float dy, float dz) {
    drawProjectedLine(from, Vec3{from.x + dx, from.y + dy, from.z + dz}, 1, 1, 0);
}

}  // namespace

void drawSelectionBox(MeshObject& object) {
    RenderDevice& device = drawDevice();
    // The corners are computed in world space, so the world matrix must not move them a second
    // time.
    devSetWorldIdentity(device);
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, object.rotation.x, object.rotation.y, object.rotation.z);
    float* bounds = object.worldBounds;
    // The bounds start inside out, so a first vertex within these limits replaces both ends of
    // each axis.
    bounds[MIN_X] = bounds[MIN_Y] = bounds[MIN_Z] = SELECTION_BOX_EMPTY;
    bounds[MAX_X] = bounds[MAX_Y] = bounds[MAX_Z] = -SELECTION_BOX_EMPTY;
    const Vec3& o = object.position;
    const int32_t count = object.vertices ? std::max(object.vertexCount, 0) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const Vec3& p = object.vertices[i].position;
        const float* m = r.m;
        // The enlargement comes before the position is added, so the box grows about the object's
        // origin: an unrotated x of 2 at position 10 gives 12.1, not 12.6.
        const float w[3] = {(p.x * m[0] + p.y * m[4] + p.z * m[8]) * BOX_ENLARGE + o.x,
                            (p.x * m[1] + p.y * m[5] + p.z * m[9]) * BOX_ENLARGE + o.y,
                            (p.x * m[2] + p.y * m[6] + p.z * m[10]) * BOX_ENLARGE + o.z};
        for (int32_t k = 0; k < 3; ++k) {
            if (w[k] < bounds[2 * k]) bounds[2 * k] = w[k];
            if (w[k] > bounds[2 * k + 1]) bounds[2 * k + 1] = w[k];
        }
    }
    renderState(device, 10, 0);
    renderState(device, 5, 0);
    renderState(device, 1, 1);
    Vec3 s{bounds[MAX_X] - bounds[MIN_X], bounds[MAX_Y] - bounds[MIN_Y], bounds[MAX_Z] - bounds[MIN_Z]};
    // Tick lengths follow the box's shape and not its size: extents 3, 4 and 0 give 0.6, 0.8 and
    // 0.
    vec3Normalize(s);
    // Corners in the order (x, y, z) = (min, min, min), (min, max, min), (min, min, max), ... with x
    // changing slowest, then z, then y.
    for (int32_t c = 0; c < 8; ++c) {
        // The bits of c choose the ends: c = 5 is the corner (max, max, min). At a maximum the
        // tick runs in the negative direction, back along the box's edge.
        const bool maxX = c >= 4, maxZ = (c & 2) != 0, maxY = (c & 1) != 0;
        const Vec3 corner{bounds[maxX ? MAX_X : MIN_X], bounds[maxY ? MAX_Y : MIN_Y], bounds[maxZ ? MAX_Z : MIN_Z]};
        tick(corner, maxX ? -s.x : s.x, 0, 0);
        tick(corner, 0, maxY ? -s.y : s.y, 0);
        tick(corner, 0, 0, maxZ ? -s.z : s.z);
    }
    renderState(device, 5, 1);
}

float drawNodeGizmo(const BoneNode* node, float size, bool flagged) {
    if (!node) return PICK_MISSED;
    // A size of 16 gives a radius of 0.3 in the pivot's units.
    const float radius = size * NODE_RADIUS_PER_SIZE;
    const float result = flagged ? drawScreenPickCircle(node->pivot, radius, 0, 0.4f, 1, NODE_DEPTH_PULL)
                                 : drawScreenPickCircle(node->pivot, radius, 1, 1, 0, NODE_DEPTH_PULL);
    const RenderDevice& device = drawDevice();
    const Vec3 from = projectToScreen(device, node->pivot);
    // The stored count is held to the size of the child table, and empty slots within it are
    // skipped.
    const int32_t children = std::clamp(node->childCount, 0, BONE_MAX_CHILDREN);
    for (int32_t i = 0; i < children; ++i) {
        if (!node->children[i]) continue;
        const Vec3 to = projectToScreen(device, node->children[i]->pivot);
        drawGlowLine2d(from.x, from.y, to.x, to.y);
    }
    return result;
}
