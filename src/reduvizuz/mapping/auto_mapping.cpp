/*
 * Gives faces planar texture coordinates by trying a fixed set of directions and keeping, for each
 * face, the one that lines up best with its turned normal. prepare resets the per-face state,
 * directionFrame and mapDirection then run once per direction, and finishPositions stores the
 * vertex positions at the end. Faces choose through face.radius, which holds the best alignment so
 * far, so prepare has to come before the first direction. genAutoMapAll walks the world objects
 * inside each direction and can be stopped on the way, while mapOne runs the whole set over a
 * single object and goes by the face marks.
 */
#include "reduvizuz/mapping/auto_mapping.h"

#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float DIRECTION_STEP = 0.049087387f;  // pi / 64
// This is a cosine, so a direction more than about 45.6 degrees away from the normal is refused.
constexpr float MIN_ALIGNMENT = 0.7f;

struct DirectionFrame {
    Mat4 view;
    Vec3 unit;
};

// The view projects the vertices, while unit is compared with the normals; it is normalised so
// that the dot product with a unit normal is a plain cosine.
DirectionFrame directionFrame(int32_t k)
{
    DirectionFrame f;
    const Vec3 d = genAutoMapDirection(k);
    mat4ViewFromDir(f.view, d, Vec3{-d.x, -d.y, -d.z}, 0.0f);
    f.unit = d;
    vec3Normalize(f.unit);
    return f;
}

// Only the rotation goes in, so moving an object does not change its mapping.
Mat4 rotationOf(const MeshObject* o)
{
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, o->rotation.x, o->rotation.y, o->rotation.z);
    return r;
}

void prepare(MeshObject* o, const Mat4& rotation)
{
    o->changed = 1;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        face.tag = 0;
        face.radius = 0.0f;
        // The turned normal is the same for every direction.
        face.worldNormal = rzDirectionTimes(face.normal, rotation);
    }
}

Vec3 project(const MeshVertex& v, const Mat4& rotation, const Mat4& view)
{
    return rzPointTimes(rzPointTimes(v.position, rotation), view);
}

void setCorner(MeshObject* o, int32_t index, const Mat4& rotation, const Mat4& view, float scale)
{
    // A corner index out of range is passed over alone; the other corners of the face still get
    // coordinates.
    if (index < 0 || index >= o->vertexCount)
        return;
    MeshVertex& v = o->vertices[index];
    v.worldPosition = project(v, rotation, view);
    // A vertex has a single uv, so where faces share it the last accepted face to write it
    // decides.
    v.uv = Vec2{scale * v.worldPosition.x, scale * v.worldPosition.y};
}

// One direction over one object. Only the corners of accepted faces are projected here; the other
// vertices get the frame of the last direction at the end, which gives the same stored positions.
void mapDirection(MeshObject* o, const Mat4& rotation, const DirectionFrame& frame, float scale, bool bothSides)
{
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        // Marks count only in the one-sided mode; with both sides an unmarked face is tried too.
        if (face.tag != 0 || (!bothSides && face.mark == 0))
            continue;
        float c = vec3Dot(face.worldNormal, frame.unit);
        if (bothSides)
            c = std::fabs(c);
        // With radius at 0.8, a direction at 0.75 is refused and one at 0.9 replaces it; on a tie
        // the earlier direction stays. Written as a negated test, it also refuses a NaN alignment.
        if (!(c > MIN_ALIGNMENT && c > face.radius))
            continue;
        face.radius = c;
        setCorner(o, face.v0, rotation, frame.view, scale);
        setCorner(o, face.v1, rotation, frame.view, scale);
        setCorner(o, face.v2, rotation, frame.view, scale);
    }
}

void finishPositions(MeshObject* o, const Mat4& rotation, const Mat4& lastView)
{
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].worldPosition = project(o->vertices[i], rotation, lastView);
}

void mapOne(MeshObject* o, float scale, bool clearMarks)
{
    setOrientUpVector(0.0f, -1.0f, 0.0f);
    bool anyMarked = false;
    for (int32_t f = 0; f < o->faceCount && !anyMarked; ++f)
        anyMarked = o->faces[f].mark != 0;
    // An object without marks is mapped whole, and marking all its faces lets mapDirection treat
    // both cases alike. When clearMarks is false these marks are still set after the call.
    if (!anyMarked)
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].mark = 1;
    const Mat4 rotation = rotationOf(o);
    prepare(o, rotation);
    DirectionFrame frame{};
    for (int32_t k = 0; k < GEN_AUTO_MAP_DIRECTIONS; ++k) {
        frame = directionFrame(k);
        mapDirection(o, rotation, frame, scale, false);
    }
    finishPositions(o, rotation, frame.view);
    if (clearMarks)
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].mark = 0;
    setOrientUpVector(0.0f, -1.0f, 0.0f);
}

} // namespace

Vec3 genAutoMapDirection(int32_t k)
{
    // Example: k = 1024 gives i = -32 + 2 * 16 = 0 and j = 0, so both angles are 0 and the
    // direction is (0, 0, 1). For k below 64 the elevation is -pi/2, so those directions all point
    // along -y up to rounding.
    const int32_t i = -32 + 2 * (k / 64);
    const int32_t j = 2 * (k % 64);
    const float e = float(i) * DIRECTION_STEP;
    const float a = float(j) * DIRECTION_STEP;
    return {std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)};
}

void genAutoMapAll(SceneContext* scene, float scale)
{
    setOrientUpVector(0.0f, -1.0f, 0.0f);
    const int32_t count = std::min(scene->worldCount, GEN_OBJECT_SLOTS);
    for (int32_t n = 0; n < count; ++n)
        if (MeshObject* o = scene->worldObjects[n])
            prepare(o, rotationOf(o));
    DirectionFrame frame{};
    bool stopped = false;
    for (int32_t k = 0; k < GEN_AUTO_MAP_DIRECTIONS && !stopped; ++k) {
        // Built before the stop test, so finishPositions has a real view even when the stop comes
        // at the very first object.
        frame = directionFrame(k);
        for (int32_t n = 0; n < count; ++n) {
            // A stop takes effect between two objects: those earlier in the list have already
            // tried this direction, the later ones have not, and each face keeps the best one it
            // met.
            if (scriptStopRequested()) {
                stopped = true;
                break;
            }
            if (MeshObject* o = scene->worldObjects[n])
                mapDirection(o, rotationOf(o), frame, scale, true);
        }
    }
    for (int32_t n = 0; n < count; ++n)
        if (MeshObject* o = scene->worldObjects[n])
            finishPositions(o, rotationOf(o), frame.view);
    setOrientUpVector(0.0f, -1.0f, 0.0f);
}

void genAutoMapWorldObject(SceneContext* scene, int32_t index, float scale)
{
    if (genValidWorld(scene, index))
        mapOne(scene->worldObjects[index], scale, true);
}

void genAutoMapAddedObject(SceneContext* scene, int32_t index, float scale)
{
    if (genValidAdded(scene, index))
        mapOne(scene->addedObjects[index], scale, false);
}
