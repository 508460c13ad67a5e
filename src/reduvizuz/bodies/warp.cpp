/*
 * Bends the selected world object along the closed path through the global shape points. The path
 * is read once into a table of points and running lengths, each vertex gets a parameter from its
 * coordinate on the chosen axis, and that parameter picks the segment whose frame places the
 * vertex. The public path queries build the same table afresh on every call, so they follow the
 * current list but cost a full read each time.
 */
#include "reduvizuz/bodies/warp.h"

#include "foundation/maths/vec.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The path read once: its points in list order and the running sums of the segment lengths, summed
// in the order the queries sum them, so every lookup gives the queries' results.
struct ShapePath {
    std::vector<Vec3> points;
    // For a square of side 2 the sums are 2, 4, 6, 8 and the length is 8. Then t = 0.3 gives a
    // target of 2.4, which picks segment 1, whose param is 2 / 8 = 0.25.
    std::vector<float> sums;  // sums[i]: lengths of segments 0 .. i
    float length = 0.0f;

    ShapePath()
    {
        const int32_t n = genShapePoints.count;
        points.reserve(size_t(std::max(n, 0)));
        for (int32_t i = 0; i < n; ++i)
            if (ListNode<Vec3>* node = listNodeAt(genShapePoints, i))
                points.push_back(node->value);
        float sum = 0.0f;
        for (size_t i = 0; i < points.size(); ++i) {
            // The modulo joins the last point back to the first; a single point gives one segment
            // of length 0.
            sum += vec3Length(rzSub(points[(i + 1) % points.size()], points[i]));
            sums.push_back(sum);
        }
        length = sum;
    }

    // The segment for t, or -1.
    int32_t segment(float t) const
    {
        // The comparison is strict, so t = 1 finds no segment, and neither does any t on a path of
        // length 0. That is also why param never divides by a zero length for an index found here.
        const float target = t * length;
        for (size_t i = 0; i < sums.size(); ++i)
            if (target < sums[i])
                return int32_t(i);
        return -1;
    }
    Vec3 start(int32_t i) const { return i < 0 ? Vec3{0, 0, 0} : points[size_t(i)]; }
    Vec3 end(int32_t i) const { return i < 0 ? Vec3{0, 0, 0} : points[(size_t(i) + 1) % points.size()]; }
    float param(int32_t i) const
    {
        if (i < 0)
            return 0.0f;
        return (i == 0 ? 0.0f : sums[size_t(i) - 1]) / length;
    }
};

float coordinate(const Vec3& p, int32_t axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

void warp(SceneContext* s, int32_t axis)
{
    if (!genValidWorld(s, s->selectedObject) || genShapePoints.count <= 0)
        return;
    MeshObject* o = s->worldObjects[s->selectedObject];
    if (o->vertexCount <= 0)
        return;
    const ShapePath path;
    if (path.points.empty())
        return;
    float lo = coordinate(o->vertices[0].position, axis), hi = lo;
    for (int32_t i = 1; i < o->vertexCount; ++i) {
        const float a = coordinate(o->vertices[i].position, axis);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    const float e = tolCoarse();
    // The margin keeps each parameter strictly between 0 and 1, so the topmost vertex still finds
    // a segment, and it keeps the divisor above zero for a mesh that is flat along the axis.
    lo -= e;
    hi += e;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const float t = (coordinate(o->vertices[i].position, axis) - lo) / (hi - lo);
        // aux2 is an integer word, so the float's bits are copied in and out rather than
        // converted, which would cut the fraction to 0.
        std::memcpy(&o->vertices[i].aux2, &t, sizeof t);
    }
    // The mean of the path points is subtracted from each placed vertex, so the bent shape lies
    // around the object's origin wherever the path was drawn.
    Vec3 c{0.0f, 0.0f, 0.0f};
    for (const Vec3& p : path.points)
        c = rzAdd(c, p);
    c = rzScale(c, 1.0f / float(path.points.size()));
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        float t;
        std::memcpy(&t, &v.aux2, sizeof t);
        const int32_t seg = path.segment(t);
        const Vec3 P = path.start(seg);
        Vec3 T = rzSub(path.end(seg), P);
        vec3Normalize(T);
        Vec3 A0, A1;
        vec3OrthoAxisFromDir(A1, T, 1);
        vec3OrthoAxisFromDir(A0, T, 0);
        // The mesh coordinate at which this segment begins: with lo = -1, hi = 1 and a param of
        // 0.25, m is -0.5.
        const float m = path.param(seg) * (hi - lo) + lo;
        const Vec3* M[3];
        if (axis == 0)
            M[0] = &A0, M[1] = &A1, M[2] = &T;
        else if (axis == 1)
            M[0] = &A1, M[1] = &T, M[2] = &A0;
        else
            M[0] = &T, M[1] = &A0, M[2] = &A1;
        const Vec3 p = v.position;
        v.position = rzAdd(rzAdd(rzAdd(rzScale(*M[0], p.x), rzScale(*M[1], p.y - m)), rzScale(*M[2], p.z)),
                           rzSub(P, c));
    }
    meshCalculateNormals(o, -1);
    o->changed = 1;
}

} // namespace

float shapePathLength() { return ShapePath().length; }

Vec3 shapePathSegmentStart(float t)
{
    const ShapePath path;
    return path.start(path.segment(t));
}

Vec3 shapePathSegmentEnd(float t)
{
    const ShapePath path;
    return path.end(path.segment(t));
}

float shapePathSegmentParam(float t)
{
    const ShapePath path;
    return path.param(path.segment(t));
}

void genWarpX(SceneContext* scene) { warp(scene, 0); }
void genWarpY(SceneContext* scene) { warp(scene, 1); }
void genWarpZ(SceneContext* scene) { warp(scene, 2); }

// Only the first letter of the word counts, and any other letter leaves the object as it is.
bool rzWarp(RzLine& line)
{
    switch (line.word(1)[0]) {
    case 'X': genWarpX(line.scene); break;
    case 'Y': genWarpY(line.scene); break;
    case 'Z': genWarpZ(line.scene); break;
    default: break;
    }
    return false;
}
