/*
 * Decides what a scene's camera can see, by testing a world-aligned box against the view. The
 * public sphere, added-object, box and world tests each fill a ViewTest and hand it to run, which
 * reads the camera eye and target from the scene and the view and projection matrices from its
 * device. The neighbour walk is separate: it writes neighbourMark on world objects and relies on
 * those marks being zero beforehand. The draw-list sort works in place on the caller's entries.
 */
#include "scene/frame/visibility.h"

#include <cmath>
#include <utility>
#include <vector>

#include "device/render_device.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"

namespace {

struct Box {
    float b[6];  // minX, maxX, minY, maxY, minZ, maxZ
};

Box cube(const Vec3& c, float r) { return {{c.x - r, c.x + r, c.y - r, c.y + r, c.z - r, c.z + r}}; }

bool strictlyInside(const Box& box, const Vec3& p)
{
    const float* b = box.b;
    return b[0] < p.x && p.x < b[1] && b[2] < p.y && p.y < b[3] && b[4] < p.z && p.z < b[5];
}

// Multiplies a row vector by the matrix, so the translation sits in elements 12 to 14 and counts
// in full when w is 1.
Vec4 transform(const Vec4& p, const Mat4& m)
{
    const float* e = m.m;
    return {p.x * e[0] + p.y * e[4] + p.z * e[8] + p.w * e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + p.w * e[13],
            p.x * e[2] + p.y * e[6] + p.z * e[10] + p.w * e[14], p.x * e[3] + p.y * e[7] + p.z * e[11] + p.w * e[15]};
}

// Inputs of one run. The eye and target boxes are apart from the tested box so that a caller can
// widen or shrink the eye's alone; hx and hy are half-extents compared with x and y after the
// divide by w. Brace initialisers below depend on this field order.
struct ViewTest {
    Box box;
    Box eyeBox, targetBox;
    bool hasFar;
    float far;
    bool early;       // the early sphere test, on centre and radius
    Vec3 centre;
    float radius;
    float hx, hy;
};

// Answers true unless something proves the box out of view, so the order matters: the
// camera-inside shortcuts come first, then the optional sphere rejection, then the eight corners.
bool run(const SceneContext* s, const ViewTest& t)
{
    if (strictlyInside(t.eyeBox, s->cameraEye) || strictlyInside(t.targetBox, s->cameraTarget))
        return true;
    // Without a device there are no matrices to test with, so the box counts as visible.
    if (s->device == nullptr)
        return true;
    const Mat4& V = s->device->view;
    const Mat4& Q = s->device->projection;
    if (t.early) {
        const Vec4 v = transform({t.centre.x, t.centre.y, t.centre.z, 1.0f}, V);
        // Compares the sphere's nearest depth with the far limit: with far 100 and radius 5, a
        // centre at depth 106 is rejected (101 > 100) while one at 104 goes on.
        if (t.hasFar && v.z - t.radius > t.far)
            return false;
        if (v.z + t.radius < 0.0f)
            return false;
        const Vec4 q = transform({v.x, v.y, v.z, 1.0f}, Q);
        const float sx = q.x / q.w, sy = q.y / q.w;
        // The radius scaled by focal length over depth, which is the sphere's approximate
        // half-size on the screen.
        const float pr = t.radius * s->device->focal / v.z;
        if (sx + pr < -t.hx || sy + pr < -t.hy || sx - pr > t.hx || sy - pr > t.hy)
            return false;
    }
    int32_t behind = 0, beyond = 0, left = 0, right = 0, below = 0, above = 0;
    for (int32_t k = 0; k < 8; ++k) {
        // The bits of k pick min or max per axis: k = 5 (binary 101) gives maxX, minY, maxZ.
        const Vec4 corner{t.box.b[(k & 1) ? 1 : 0], t.box.b[(k & 2) ? 3 : 2], t.box.b[(k & 4) ? 5 : 4], 1.0f};
        const Vec4 v = transform(corner, V);
        if (t.hasFar && v.z > t.far)
            ++beyond;
        float x = 0.0f, y = 0.0f;
        if (v.z < 0.0f) {
            ++behind;  // a corner behind the eye counts as the screen centre
        } else {
            const Vec4 q = transform({v.x, v.y, v.z, 1.0f}, Q);
            x = q.x / q.w;
            y = q.y / q.w;
        }
        left += x < -t.hx;
        right += x > t.hx;
        below += y < -t.hy;
        above += y > t.hy;
    }
    // Rejects only when all eight corners fail the same limit. Corners split between left and
    // right may span the screen, so that box stays visible, and one corner behind the eye, held at
    // 0, is enough to stop a rejection by any screen side.
    return !(behind == 8 || beyond == 8 || left == 8 || right == 8 || below == 8 || above == 8);
}

ViewTest sphereTest(const SceneContext* s, const Vec3& c, float r, bool hasFar, float far, bool early)
{
    const Box box = cube(c, r);
    return {box, box, box, hasFar, far, early, c, r, s->clipping, s->clipping};
}

bool boxVisible(SceneContext* s, const Box& box, float h, float hy)
{
    ViewTest t{box, box, box, true, s->zfarDistance, false, {}, 0.0f, h, hy};
    return run(s, t);
}

// Area of the bounds in the X-Z plane; the height plays no part.
float footprint(const MeshObject* o)
{
    return (o->worldBounds[1] - o->worldBounds[0]) * (o->worldBounds[5] - o->worldBounds[4]);
}

} // namespace

bool sceneIsInsideObjectBox(SceneContext*, const MeshObject* object, const MeshObject* box, float margin)
{
    if (object == box || object == nullptr || box == nullptr)
        return false;
    const float* b = box->worldBounds;
    const Vec3& p = object->position;
    return b[0] - margin < p.x && p.x < b[1] + margin && b[2] - margin < p.y && p.y < b[3] + margin &&
           b[4] - margin < p.z && p.z < b[5] + margin;
}

bool sceneTestSphereVisible(SceneContext* s, const Vec3& c, float r)
{
    return run(s, sphereTest(s, c, r, true, s->zfarDistance, true));
}

bool sceneTestSphereVisibleNoFar(SceneContext* s, const Vec3& c, float r)
{
    return run(s, sphereTest(s, c, r, false, 0.0f, true));
}

bool sceneTestSphereVisibleShadow(SceneContext* s, const Vec3& c, float r)
{
    return run(s, sphereTest(s, c, r, true, s->zfarShadowDistance, false));
}

// Only the eye's box takes eyeMargin; the target's box and the tested corners keep r. The early
// sphere test is off, so the corners alone decide after the shortcuts.
bool sceneTestSphereVisibleTwoMargins(SceneContext* s, const Vec3& c, float r, float eyeMargin)
{
    ViewTest t = sphereTest(s, c, r, true, s->zfarDistance, false);
    t.eyeBox = cube(c, eyeMargin);
    return run(s, t);
}

bool sceneTestSphereVisibleTwoMarginsNoFar(SceneContext* s, const Vec3& c, float r, float eyeMargin)
{
    ViewTest t = sphereTest(s, c, r, false, 0.0f, false);
    t.eyeBox = cube(c, eyeMargin);
    return run(s, t);
}

bool sceneTestAddedVisible(SceneContext* s, int32_t index)
{
    if (index < 0 || index >= SCENE_OBJECTS || s->addedObjects[index] == nullptr)
        return false;
    const MeshObject* o = s->addedObjects[index];
    // In mode 512 the matrix holds the placement, so the position is read from its translation row
    // instead of the position field.
    const Vec3 p = o->transformMode == 512 ? Vec3{o->worldMatrix.m[12], o->worldMatrix.m[13], o->worldMatrix.m[14]}
                                           : o->position;
    float aspect = 1.0f;
    if (s->device != nullptr && s->device->height > 0)
        aspect = float(s->device->width) / float(s->device->height);
    const Box box = cube({p.x + o->sphereCentre.x, p.y + o->sphereCentre.y, p.z + o->sphereCentre.z}, o->sphereRadius);
    // Widens the horizontal limit on landscape screens: 1600 by 800 gives 2.0, while a portrait
    // screen keeps 1.0.
    return boxVisible(s, box, aspect > 1.0f ? aspect : 1.0f, 1.0f);
}

bool sceneTestObjectBoxVisible(SceneContext* s, const MeshObject* o)
{
    if (o == nullptr)
        return false;
    const Mat4& m = o->worldMatrix;
    const Box box = cube({m.m[12] + o->sphereCentre.x, m.m[13] + o->sphereCentre.y, m.m[14] + o->sphereCentre.z},
                         o->sphereRadius);
    return boxVisible(s, box, s->clipping, s->clipping);
}

bool sceneTestWorldVisible(SceneContext* s, int32_t index, int32_t mode)
{
    if (index < 0 || index >= SCENE_OBJECTS || s->worldObjects[index] == nullptr)
        return false;
    // Takes the stored world bounds as they are, not a cube around a sphere, so long flat objects
    // are tested by their real extents.
    Box box;
    for (int k = 0; k < 6; ++k)
        box.b[k] = s->worldObjects[index]->worldBounds[k];
    const float h = mode == 666 ? s->reflectionOcclusion : s->clipping;
    return boxVisible(s, box, h, h);
}

bool sceneIsWithinDrawDistance(SceneContext* s, const Vec3& p, const Mat4& m)
{
    // View depth alone, from the matrix's third column. Points behind the camera have negative
    // depth and pass, and so does a NaN depth, because the comparison is negated.
    const float depth = p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14];
    return !(depth > s->zfarShadowDistance);
}

void sceneMarkNeighbourZones(SceneContext* s, int32_t previous, int32_t object, int32_t depth, int32_t maxDepth)
{
    const int32_t n = sceneWorldCount(s);
    // The walk keeps its own frames, in the order a recursive walk visits: links first, then the
    // objects standing over or under the marked footprint.
    struct Frame {
        int32_t previous, object, depth;
        int32_t phase, next;
    };
    std::vector<Frame> frames;
    // Marks an object before its frame is pushed, so links that lead back to it find a non-zero
    // mark and the walk ends. The first arrival sets the mark; a later, shorter route does not
    // lower it.
    auto enter = [&](int32_t prev, int32_t obj, int32_t d) {
        if (d > maxDepth || n <= 0 || obj < 0 || obj >= n || s->worldObjects[obj] == nullptr ||
            s->worldObjects[obj]->neighbourMark != 0)
            return;
        s->worldObjects[obj]->neighbourMark = d + 1;
        frames.push_back({prev, obj, d, 0, 0});
    };
    enter(previous, object, depth);
    while (!frames.empty()) {
        // Copied by value because enter may grow the vector, which would leave a reference into it
        // dangling.
        const Frame f = frames.back();
        const MeshObject* o = s->worldObjects[f.object];
        if (f.phase == 0) {
            const ZoneLinks& links = s->zoneLinks[f.object];
            if (f.next >= links.count || f.next >= SCENE_ZONE_LINKS) {
                frames.back().phase = 1;
                frames.back().next = 0;
                continue;
            }
            frames.back().next++;
            const int32_t l = links.objects[f.next];
            if (l == f.previous || l < 0 || l >= n || s->worldObjects[l] == nullptr)
                continue;
            // A link costs a depth step only if either end covers at least 18 square units. From
            // depth 0, a link between two small objects marks the next one 1; if one of them
            // measures 3 by 6, the mark is 2.
            const bool large = footprint(o) >= 18.0f || footprint(s->worldObjects[l]) >= 18.0f;
            enter(f.object, l, large ? f.depth + 1 : f.depth);
            continue;
        }
        if (f.next >= n) {
            frames.pop_back();
            continue;
        }
        frames.back().next++;
        const int32_t j = f.next;
        const MeshObject* other = s->worldObjects[j];
        if (j == f.object || other == nullptr)
            continue;
        const float* b = o->worldBounds;
        const Vec3& p = other->position;
        // Height is ignored, which lets objects above and below match, and the depth stays the
        // same.
        if (b[0] - 0.3f < p.x && p.x < b[1] + 0.3f && b[4] - 0.3f < p.z && p.z < b[5] + 0.3f)
            enter(f.object, j, f.depth);
    }
}

void sceneSortDrawList(SceneContext*, DrawListEntry* pairs, int32_t first, int32_t last)
{
    if (pairs == nullptr || first >= last)
        return;
    for (int32_t k = 0; k <= last; ++k)
        if (std::isnan(pairs[k].key))
            pairs[k].key = 0.0f;
    // Ranges wait on a work list so the stack does not grow with the data.
    std::vector<std::pair<int32_t, int32_t>> ranges{{first, last}};
    while (!ranges.empty()) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (lo >= hi)
            continue;
        // Hoare partition in descending order. Keys 2, 5, 3 with pivot 2 become 3, 5, 2 and split
        // into entries 0 to 1 and entry 2. Since j ends below hi, both parts are smaller than the
        // range and the loop finishes. Equal keys may change order.
        const float pivot = pairs[lo].key;
        int32_t i = lo - 1, j = hi + 1;
        for (;;) {
            do
                --j;
            while (pivot > pairs[j].key && j > lo);
            do
                ++i;
            while (pairs[i].key > pivot && i < hi);
            if (i < j)
                std::swap(pairs[i], pairs[j]);
            else
                break;
        }
        ranges.push_back({lo, j});
        ranges.push_back({j + 1, hi});
    }
}
