/*
 * Answers geometric queries by looping over mesh faces, box sides or grid cells, with the face
 * tests themselves left to scene and mesh helpers. Both picks go through pickAlong once the view
 * hooks have answered; it runs pickTable over the world objects and then the added ones with one
 * shared nearest distance, so the closest hit ends up in pointerPick. The ray cast keeps its best
 * hit distance in faceCast across calls, so several meshes can compete in one query. Several
 * comparisons are written negated, as !(a < b), so that a NaN counts as a failed test.
 */
#include "physics/physics_probes.h"

#include <algorithm>
#include <cmath>

#include "foundation/maths/scalar_math.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "physics/physics_math.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"

FaceCast faceCast;
PointerPick pointerPick;
// Static storage starts at zero, so the samplers give 0 until the grid is filled.
float quarterGrid[4][4];
PhysicsViewHooks physicsViewHooks;

namespace {

float physicsProbesDot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool physicsProbesFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A usable probe direction: physicsProbesFinite and of non-zero length.
bool usable(const Vec3& base, const Vec3& dir)
{
    // Finite parts can still fail here: a length of 1e20 squares to 1e40, past the float range,
    // and a tiny one can square to 0, which lineDistance would divide by.
    return physicsProbesFinite(base) && physicsProbesFinite(dir) && vec3LengthSq(dir) > 0.0f && std::isfinite(vec3LengthSq(dir));
}

// Distance from point to the line base + t dir.
float lineDistance(const Vec3& point, const Vec3& base, const Vec3& dir)
{
    // Dividing by the squared length makes m right for a dir of any length: point (3, 4, 0)
    // against dir (2, 0, 0) from the origin gives m = 6 / 4 = 1.5, foot (3, 0, 0) and distance 4.
    const float m = physicsProbesDot(point - base, dir) / vec3LengthSq(dir);
    return vec3Length(point - (base + m * dir));
}

// One table of the pick: every object near the line, faces facing the ray tested on the segment
// camera .. camera + 1000 dir; a nearer hit is recorded with `kind`.
bool pickTable(SceneContext* scene, MeshObject* const* table, int32_t count, int32_t kind, const Vec3& camera,
               const Vec3& dir, float& nearest)
{
    bool hit = false;
    // The reach grows with dir, which is not normalised here: a dir of length 2 tests 2000 units.
    const Vec3 end = camera + 1000.0f * dir;
    for (int32_t i = 0; i < count; ++i) {
        MeshObject* m = table[i];
        if (m == nullptr)
            continue;
        // This measures to the whole line, so an object behind the camera can pass; the segment
        // test decides about its faces.
        const float distance = lineDistance(m->position, camera, dir);
        const float radius = meshGetRadius(m);
        meshUpdateWorldCoords(m);
        if (!(distance < radius) || m->faceCount <= 0)
            continue;
        // A world object drawn with the first drawing-option word set shows its faces' backs.
        const Vec3 facing = kind == 1 && m->renderFlags0 != 0 ? -dir : dir;
        for (int32_t f = 0; f < m->faceCount; ++f) {
            const MeshFace& face = m->faces[f];
            if (!(physicsProbesDot(facing, face.worldNormal) < 0.0f) || !sceneSegmentHitsFace(scene, camera, end, face))
                continue;
            const Vec3 h = scene->segmentHitPoint;
            const float d = vec3Length(h - camera);
            // Strictly nearer, so of two equal hits the first one found stays.
            if (d < nearest) {
                nearest = d;
                pointerPick.pickObject = i;
                pointerPick.pickFace = f;
                pointerPick.pickKind = kind;
                pointerPick.pickPoint = h;
                hit = true;
            }
        }
    }
    return hit;
}

int32_t pickAlong(SceneContext* scene, const Vec3& camera, const Vec3& dir)
{
    // Cleared before the direction check, so a rejected pick also reads as nothing hit; pickPoint
    // keeps its earlier value.
    pointerPick.pickFace = -1;
    pointerPick.pickKind = -1;
    if (!usable(camera, dir))
        return 0;
    float nearest = 50000.0f;
    const bool world = pickTable(scene, scene->worldObjects, std::min(scene->worldCount, SCENE_OBJECTS), 1, camera,
                                 dir, nearest);
    // Runs even after a world hit, with nearest already lowered, so an added object wins only when
    // it is closer.
    const bool added = pickTable(scene, scene->addedObjects, std::min(scene->addedCount, SCENE_OBJECTS), 2, camera,
                                 dir, nearest);
    return world || added ? 1 : 0;
}

// The pair of grid lines around t (cut in thirds) and the clamped fraction between them.
int32_t quarterCell(float t, float& f)
{
    // first is at most 2, so first + 1 stays within the four grid lines. For t = 0.5 the cell is 1
    // and f = 0.167 * 3.003003, about 0.5; a t below 0 or above 1 clamps to the outer line.
    int32_t first;
    if (t < 0.333f) {
        first = 0;
        f = t * 3.003003f;
    } else if (t < 0.666f) {
        first = 1;
        f = (t - 0.333f) * 3.003003f;
    } else {
        first = 2;
        f = (t - 0.666f) * 3.003003f;
    }
    f = f > 1.0f ? 1.0f : (f > 0.0f ? f : 0.0f); // a NaN fraction becomes 0
    return first;
}

float sampleGrid(float k, bool sine, const Vec3& vertex, const Vec3& origin, const Vec3& size)
{
    float fx, fz;
    const int32_t c = quarterCell((vertex.x - origin.x) / size.x, fx);
    const int32_t r = quarterCell((vertex.z - origin.z) / size.z, fz);
    if (sine) {
        const float twoPi = 6.2831855f;
        // The sine is about 0 at fractions 0, 0.5 and 1, so heights on the grid lines stay; with k
        // = 0.1 a fraction of 0.25 becomes about 0.15 and 0.75 about 0.85.
        fx -= k * quickSin(twoPi * fx);
        fz -= k * quickSin(twoPi * fz);
    }
    // Blends along z on the two neighbouring columns, then along x between them.
    const float a = quarterGrid[r][c] + (quarterGrid[r + 1][c] - quarterGrid[r][c]) * fz;
    const float b = quarterGrid[r][c + 1] + (quarterGrid[r + 1][c + 1] - quarterGrid[r][c + 1]) * fz;
    return a + (b - a) * fx;
}

} // namespace

int32_t physicsCastRayOnMeshFaces(SceneContext* scene, MeshObject* mesh, const Vec3& base, const Vec3& dir,
                                  int32_t side)
{
    // castNearest is not reset here but carries over from the previous mesh, so a mesh with only
    // farther hits returns 0.
    faceCast.castFace = -1;
    if (!usable(base, dir))
        return 0;
    // Unit length fixes the reach at 1000 units whatever the length of dir.
    const Vec3 u = normalized(dir);
    if (!(lineDistance(mesh->position, base, u) < mesh->boundingRadius) || mesh->faceCount <= 0)
        return 0;
    const Vec3 end = base + 1000.0f * u;
    int32_t improved = 0;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        // A face met head on gives -1, kept for side 1; side -1 turns it into 1 and skips it.
        if (!(physicsProbesDot(u, face.worldNormal) * static_cast<float>(side) < 0.0f) ||
            !sceneSegmentHitsFace(scene, base, end, face))
            continue;
        const Vec3 h = scene->segmentHitPoint;
        const float e = vec3LengthSq(h - base);
        // Squared distances are compared, so a castNearest of 10000 limits hits to 100 units. A
        // hit exactly at base, e = 0, is passed over.
        if (e > 0.0f && e < faceCast.castNearest) {
            faceCast.castNearest = e;
            faceCast.castFace = f;
            faceCast.castPoint = h;
            improved = 1;
        }
    }
    return improved;
}

int32_t physicsPickFromScreen(SceneContext* scene, float x, float y, float width, float height)
{
    Vec3 point, eye;
    // Evaluated left to right: both hooks are tested for null before either is called, and point
    // and eye are used only after both answered true.
    if (physicsViewHooks.pickRay == nullptr || physicsViewHooks.eyePosition == nullptr ||
        !physicsViewHooks.pickRay(x, y, width, height, point) || !physicsViewHooks.eyePosition(eye)) {
        pointerPick.pickFace = -1;
        pointerPick.pickKind = -1;
        return 0;
    }
    return pickAlong(scene, eye, point - eye);
}

int32_t physicsPickAlongVector(SceneContext* scene, const Vec3& dir)
{
    Vec3 eye;
    if (physicsViewHooks.eyePosition == nullptr || !physicsViewHooks.eyePosition(eye)) {
        pointerPick.pickFace = -1;
        pointerPick.pickKind = -1;
        return 0;
    }
    return pickAlong(scene, eye, dir);
}

int32_t physicsIntersectSegmentFace(MeshObject* mesh, const Vec3& p, const Vec3& q, int32_t face, const Vec3& normal)
{
    if (!physicsProbesFinite(p) || !physicsProbesFinite(q))
        return 0;
    return faceSegmentHitWithNormal(mesh, p, q, face, normal) ? 1 : 0;
}

int32_t physicsIntersectSegmentMesh(MeshObject* mesh, const Vec3& p, const Vec3& q)
{
    // Set before the check, so input that is not finite also leaves the miss value.
    mesh->lastHitDistance = 100000.0f;
    if (!physicsProbesFinite(p) || !physicsProbesFinite(q))
        return 0;
    // The face test overwrites the hit fields on every hit, so the nearest is kept aside.
    float best = 100000.0f;
    int32_t bestFace = -1;
    Vec3 point{}, normal{};
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        if (!faceRayIntersect(mesh, p, q, f) || !(mesh->lastHitDistance < best))
            continue;
        best = mesh->lastHitDistance;
        bestFace = f;
        point = mesh->lastHitPoint;
        normal = mesh->lastHitNormal;
    }
    // With hits at 5, 3 and then 8, the last test left 8 in the mesh; this puts 3 back.
    mesh->lastHitDistance = best;
    if (bestFace < 0)
        return 0;
    mesh->lastHitFace = bestFace;
    mesh->lastHitPoint = point;
    mesh->lastHitNormal = normal;
    return 1;
}

float physicsFindMeshTop(const MeshObject* mesh)
{
    if (mesh->vertexCount <= 0 || mesh->vertices == nullptr)
        return -100000.0f;
    // Starting from a real vertex keeps the result right for a mesh wholly below y = 0.
    float top = mesh->vertices[0].position.y;
    for (int32_t i = 1; i < mesh->vertexCount; ++i)
        top = std::max(top, mesh->vertices[i].position.y);
    return top;
}

float physicsSampleQuarterGrid(const Vec3& vertex, const Vec3& origin, const Vec3& size)
{
    return sampleGrid(0.0f, false, vertex, origin, size);
}

float physicsSampleQuarterGridSine(float k, const Vec3& vertex, const Vec3& origin, const Vec3& size)
{
    return sampleGrid(k, true, vertex, origin, size);
}

int32_t physicsCollideSegmentBox(const Vec3& min, const Vec3& max, const Vec3& start, const Vec3& end)
{
    // Indexing from x relies on Vec3 holding x, y and z as consecutive floats.
    const float* lo = &min.x;
    const float* hi = &max.x;
    auto inside = [&](const Vec3& v) {
        const float* p = &v.x;
        for (int a = 0; a < 3; ++a)
            if (!(p[a] > lo[a] && p[a] < hi[a]))
                return false;
        return true;
    };
    if (inside(start) || inside(end))
        return 1;
    // Faces in the order +z, -y, -x, +y, +x, -z: axis and side.
    static const int32_t faces[6][2] = {{2, 1}, {1, -1}, {0, -1}, {1, 1}, {0, 1}, {2, -1}};
    const float* s = &start.x;
    const float* e = &end.x;
    for (const auto& face : faces) {
        const int32_t axis = face[0];
        const float sign = static_cast<float>(face[1]);
        const float plane = face[1] > 0 ? hi[axis] : lo[axis];
        const float hs = sign * (s[axis] - plane), he = sign * (e[axis] - plane);
        // Past this test the ends lie on opposite sides of the plane, so hs - he below cannot be
        // 0.
        if (!(hs * he < 0.0f))
            continue;
        // For plane x = 1, start x = -1 and end x = 3, hs = -2 and he = 2 give t = 0.5; sign
        // cancels out.
        const float t = hs / (hs - he);
        bool within = true;
        for (int a = 0; a < 3; ++a) {
            if (a == axis)
                continue;
            const float c = s[a] + t * (e[a] - s[a]);
            within = within && c >= lo[a] && c <= hi[a];
        }
        if (within)
            return 1;
    }
    return 0;
}
