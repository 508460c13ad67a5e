// The brush built-ins: the brush settings, the object to sculpt, the face nearest a world point or
// under a screen point, and the application through the modelling tools' brush engine. Without a
// valid object the apply, pick and calc built-ins return 0 and change nothing.

#include "builtins/simulation/pattern/pattern_brush.h"

#include "builtins/scene/scene_access.h"
#include "builtins/simulation/simulation_handlers.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "modelling/brush.h"
#include "render/drawing/draw_device.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <cstring>
#include <iterator>

// applyFace and a pick2D hit replace this record as a whole; apply and set leave it alone, so
// after brushApply the getters still report the earlier pick.
BrushPick brushPick;
BrushEngine brushEngine = brushApplyToAdded;

namespace {

using Args = ScriptVariable*;

constexpr float CENTROID = 0.33333334f;
// A multiple of the eye-to-screen-point vector, not a distance: pick2D tests the segment from e to
// e + 1000 * v, so the reach in world units is 1000 times the length of v.
constexpr float FAR_REACH = 1000.0f;
// A hit 50000 units or more from the eye fails d < best and counts as a miss.
constexpr float NEAREST_START = 50000.0f;

// Looks the target up by its index on each call instead of keeping a pointer, and hands the scene
// back for the engine call. The result is null without a current scene.
MeshObject* brushed(SceneContext*& scene) {
    scene = currentScene;
    return scene != nullptr ? addedAt(scene, brushState.target) : nullptr;
}

Vec3 patternBrushSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The object is checked before any state is touched, so a bad index returns -1 and the previous
// target stays selected. Choosing the same object again clears its face and vertex marks afresh.
int32_t YUB_MSABI set(Args a, int32_t*, const char*) {
    SceneContext* scene = currentScene;
    MeshObject* o = scene != nullptr ? addedAt(scene, a[0].intValue) : nullptr;
    if (o == nullptr) return -1;
    brushState.objectSize = -1.0f;
    brushState.target = a[0].intValue;
    const float none = -1.0f;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        MeshFace& f = o->faces[i];
        f.tag = 0;
        f.radius = -1.0f;
        // memcpy puts the bytes of -1.0f into the slot unchanged, where an assignment would
        // convert the value to the slot's own type.
        std::memcpy(f.corner, &none, sizeof none);  // the first neighbour slot, as a float
        f.mark = 0;
    }
    for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].mark = o->vertices[i].aux = 0;
    o->boundingRadius = meshGetRadius(o);
    return 0;
}

// The member pointer is a template argument, so an instance such as setFloat<&BrushState::koef> is
// a plain function that the table can hold. The value is stored as given, without a range check.
template <float BrushState::*Field>
int32_t YUB_MSABI setFloat(Args a, int32_t*, const char*) {
    brushState.*Field = a[0].floatValue;
    return 0;
}

template <int32_t BrushState::*Field>
int32_t YUB_MSABI setInt(Args a, int32_t*, const char*) {
    brushState.*Field = a[0].intValue;
    return 0;
}

template <float BrushState::*Field>
float YUB_MSABI getFloat(Args, int32_t*, const char*) {
    return brushState.*Field;
}

// Gives -1 until a pick has been recorded, which is the initial value in BrushPick.
int32_t YUB_MSABI getFace(Args, int32_t*, const char*) { return brushPick.face; }

int32_t YUB_MSABI getPointer(Args a, int32_t*, const char*) {
    setArgVec3(a[0], brushPick.pointer);
    return 0;
}

// The face whose centroid lies nearest p; the first of equals.
int32_t YUB_MSABI apply(Args a, int32_t*, const char*) {
    SceneContext* scene = nullptr;
    MeshObject* o = brushed(scene);
    Vec3 p;
    if (o == nullptr || !argVec3(a[0], p)) return 0;
    // p is a world point, so the vertices' world positions are brought up to date before centroids
    // are taken from them.
    meshUpdateWorldCoords(o);
    // This is a squared distance: 1e10 means that a centroid must lie within 100000 units of p. If
    // none does, or the object has no faces, face stays -1 and the engine is not called.
    float best = 1e10f;
    int32_t face = -1;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        const MeshFace& f = o->faces[i];
        const Vec3 &u = o->vertices[f.v0].worldPosition, &v = o->vertices[f.v1].worldPosition,
                   &w = o->vertices[f.v2].worldPosition;
        const Vec3 c{(u.x + v.x + w.x) * CENTROID, (u.y + v.y + w.y) * CENTROID, (u.z + v.z + w.z) * CENTROID};
        const float d = vec3LengthSq(patternBrushSub(c, p));
        if (d < best) best = d, face = i;
    }
    if (face >= 0) brushEngine(scene, brushState.target, face, p);
    return 0;
}

int32_t YUB_MSABI applyFace(Args a, int32_t*, const char*) {
    SceneContext* scene = nullptr;
    MeshObject* o = brushed(scene);
    Vec3 p;
    // Valid indices run from 0 to faceCount - 1, and the check comes before the index is recorded
    // or handed to the engine.
    if (o == nullptr || a[0].intValue < 0 || a[0].intValue >= o->faceCount || !argVec3(a[1], p)) return 0;
    meshUpdateWorldCoords(o);
    brushPick = {a[0].intValue, p};
    brushEngine(scene, brushState.target, a[0].intValue, p);
    return 0;
}

// The nearest front face under the screen point (fractions of the device's size): 1 with face and
// point recorded, 0 for a miss, which changes nothing.
template <bool Apply>
int32_t YUB_MSABI pick2D(Args a, int32_t*, const char*) {
    SceneContext* scene = nullptr;
    MeshObject* o = brushed(scene);
    if (o == nullptr) return 0;
    meshUpdateWorldCoords(o);
    const RenderDevice& device = drawDevice();
    const float width = float(device.width), height = float(device.height);
    Vec3 q;
    // The fractions become pixels here: 0.5 and 0.25 on an 800 by 600 device give 400 and 150.
    devPickRay(device, q, a[0].floatValue * width, a[1].floatValue * height, width, height);
    Mat4 inverse;
    mat4Inverse(inverse, device.cameraView);
    // The inverse of the view matrix holds the camera's world position in its translation elements
    // 12 to 14.
    const Vec3 e{inverse.m[12], inverse.m[13], inverse.m[14]};
    const Vec3 v = patternBrushSub(q, e);
    const float vv = vec3Dot(v, v);
    // The negated comparison turns away NaN as well as zero; vv is the divisor of t below.
    if (!(vv > 0.0f)) return 0;
    const Vec3 toObject = patternBrushSub(o->position, e);
    // Projects the object's position onto the ray. With v = (0, 0, 2) and toObject = (1, 0, 10), t
    // is 20 / 4 = 5, closest is e + (0, 0, 10) and the object lies 1 unit off the ray.
    const float t = vec3Dot(v, toObject) / vv;
    const Vec3 closest{e.x + t * v.x, e.y + t * v.y, e.z + t * v.z};
    const float radius = meshGetRadius(o);
    // Rejects a ray that misses the bounding sphere before the costlier loop over the faces. t may
    // be negative, so an object behind the eye can pass here; the segment tests, which start at
    // the eye, decide then.
    if (!(vec3LengthSq(patternBrushSub(o->position, closest)) < radius * radius)) return 0;
    const Vec3 far{e.x + FAR_REACH * v.x, e.y + FAR_REACH * v.y, e.z + FAR_REACH * v.z};
    float best = NEAREST_START;
    int32_t face = -1;
    Vec3 hit{};
    for (int32_t i = 0; i < o->faceCount; ++i) {
        const MeshFace& f = o->faces[i];
        if (!(vec3Dot(v, f.worldNormal) < 0.0f)) continue;  // facing away
        if (!sceneSegmentHitsFace(scene, e, far, f)) continue;
        // The scene has one slot for the hit point, so it is copied before another face is tested.
        const Vec3 h = scene->segmentHitPoint;
        const float d = std::sqrt(vec3LengthSq(patternBrushSub(h, e)));
        if (d < best) best = d, face = i, hit = h;
    }
    if (face < 0) return 0;
    brushPick = {face, hit};
    if (Apply) brushEngine(scene, brushState.target, face, hit);
    return 1;
}

// The declaration text is what scripts see, and its parameter order is the order of a[0], a[1] in
// the handler; change both together.
const BuiltinIntRow patternBrushIntRows[] = {
    {"int brushSet(int add)", set},
    {"int brushSetForce(float f)", setFloat<&BrushState::force>},
    {"int brushSetScale(float sc)", setFloat<&BrushState::scale>},
    {"int brushSetKoef(float val)", setFloat<&BrushState::koef>},
    {"int brushSetMethod(int tag)", setInt<&BrushState::method>},
    {"int brushEnablePointer(int onoff)", setInt<&BrushState::showPointer>},
    {"int brushGetFace()", getFace},
    {"int brushGetPointer(vector p)", getPointer},
    {"int brushApply(vector p)", apply},
    {"int brushApplyFace(int FACE,vector p)", applyFace},
    {"int brushApply2D(float x,float y)", pick2D<true>},
    {"int brushCalc2D(float x,float y)", pick2D<false>},
};

const BuiltinFloatRow patternBrushFloatRows[] = {
    {"float brushForce()", getFloat<&BrushState::force>},
    {"float brushScale()", getFloat<&BrushState::scale>},
};

}  // namespace

BuiltinRowList brushBuiltinRows() {
    return {patternBrushIntRows, int32_t(std::size(patternBrushIntRows)), patternBrushFloatRows, int32_t(std::size(patternBrushFloatRows))};
}
