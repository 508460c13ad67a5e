/*
 * Tells which world object a point belongs to, by plain scans over the scene's object array. One
 * search tries looser and looser box tests and ends with the nearest position. The other picks the
 * best room (renderFlags0 not 2) and the nearest ground (renderFlags0 2) and, when it has both,
 * lets hits on their faces decide. Both return an index, or -1 when nothing is found, and rely on
 * worldBounds being current.
 */
#include "scene/location_queries.h"

#include <cmath>

#include "foundation/triangle.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"

namespace {

// worldBounds: minX, maxX, minY, maxY, minZ, maxZ.
bool between(float v, float low, float high) { return low < v && v < high; }

// Both ends are exclusive, so a point exactly on a side is outside. Height is left to the callers.
bool insideXZ(const float* b, const Vec3& p, float grow)
{
    return between(p.x, b[0] - grow, b[1] + grow) && between(p.z, b[4] - grow, b[5] + grow);
}

float distance(const Vec3& a, const Vec3& b)
{
    const Vec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return vec3Length(d);
}

// Clamps the count to 0..SCENE_OBJECTS, so the scans stay inside the array whatever worldCount
// holds.
int32_t worldLimit(const SceneContext* scene)
{
    return scene->worldCount < SCENE_OBJECTS ? (scene->worldCount > 0 ? scene->worldCount : 0) : SCENE_OBJECTS;
}

// Only sceneFindWorldObjectAt filters with this; sceneFindClosestWorldObject can return an object
// with morph keys, a bone tree or no faces.
bool takesPart(const SceneContext* scene, int32_t i)
{
    const MeshObject* o = scene->worldObjects[i];
    return o != nullptr && o->morphKeyCount == 0 && o->faceCount > 0 && scene->worldBoneTrees[i] == nullptr;
}

// Distance from the point to the first hit beyond it on the segment to the reference; 10000 none.
float hitDistance(MeshObject* mesh, const Vec3& point, const Vec3& reference)
{
    if (!meshSegmentHitBeyond(mesh, point, reference, point))
        return 10000.0f;
    return distance(mesh->lastHitPoint, point);
}

}  // namespace

int32_t sceneFindClosestWorldObject(SceneContext* scene, const Vec3& p)
{
    const int32_t n = worldLimit(scene);
    if (n == 0)
        return -1;
    MeshObject* const* objects = scene->worldObjects;
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = objects[i];
        if (o != nullptr && o->renderFlags0 != 2 && insideXZ(o->worldBounds, p, 0) &&
            between(p.y, o->worldBounds[2], o->worldBounds[3]))
            return i;
    }
    // Kind 2 comes second, so a room around the point wins. The box reaches 4 lower here, which
    // still accepts a point a little under the ground.
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = objects[i];
        if (o != nullptr && o->renderFlags0 == 2 && insideXZ(o->worldBounds, p, 0) &&
            between(p.y, o->worldBounds[2] - 4, o->worldBounds[3]))
            return i;
    }
    // The top is ignored now: a point at any height above a room's bottom counts.
    for (int32_t i = 0; i < n; ++i) {
        const MeshObject* o = objects[i];
        if (o != nullptr && o->renderFlags0 != 2 && insideXZ(o->worldBounds, p, 0) && o->worldBounds[2] < p.y)
            return i;
    }
    // Last resort, whatever the kind: the nearest object position. An equal distance keeps the
    // lower index.
    int32_t best = -1;
    float bestDistance = 10000000.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (objects[i] == nullptr)
            continue;
        const float d = distance(objects[i]->position, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int32_t sceneFindWorldObjectAt(SceneContext* scene, const Vec3& p)
{
    const int32_t n = worldLimit(scene);
    MeshObject* const* objects = scene->worldObjects;
    int32_t room = -1, ground = -1;
    float roomBottom = 0, groundDistance = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!takesPart(scene, i))
            continue;
        const MeshObject* o = objects[i];
        const float* b = o->worldBounds;
        if (o->renderFlags0 != 2) {
            // The height band is moved up by 5% of the box height: a box from 0 to 3 accepts
            // heights between 0.15 and 3.15. Among rooms that overlap, the highest top wins.
            const float h = (b[3] - b[2]) * 0.05f;
            if (insideXZ(b, p, 0) && between(p.y, b[2] + h, b[3] + h) && (room < 0 || b[3] > roomBottom)) {
                room = i;
                roomBottom = b[3];
            }
        } else if (insideXZ(b, p, 2.5f) && between(p.y, b[2] - 2.5f, b[3] + 2.5f)) {
            const float d = distance(o->position, p);
            if (ground < 0 || d < groundDistance) {
                ground = i;
                groundDistance = d;
            }
        }
    }
    if (room < 0) {
        if (ground >= 0)
            return ground;
        // Neither was found: the first ground whose box, widened by 6, holds the point on x and z
        // is taken at any height.
        for (int32_t i = 0; i < n; ++i)
            if (takesPart(scene, i) && objects[i]->renderFlags0 == 2 && insideXZ(objects[i]->worldBounds, p, 6))
                return i;
        return -1;
    }
    if (ground < 0)
        return room;

    MeshObject* roomMesh = objects[room];
    MeshObject* groundMesh = objects[ground];
    const bool groundNearer = groundDistance <= distance(roomMesh->position, p);
    const MeshObject* nearer = groundNearer ? groundMesh : roomMesh;
    const Vec3 reference = nearer->position;
    // Both meshes are probed along the same segment, so the distances compare directly. With E = 5
    // and F = 3 the ground is met first and wins; equal distances give the room.
    const float E = hitDistance(roomMesh, p, reference), F = hitDistance(groundMesh, p, reference);
    if (E <= 1000 && F <= 1000)
        return E > F ? ground : room;
    const float* b = nearer->worldBounds;
    auto towards = [](float bound, float from) { return 0.85f * bound + 0.15f * from; };
    // NaN marks an axis the trial leaves as it is.
    const float trials[8][2] = {{b[0], b[4]}, {b[1], b[4]}, {b[0], b[5]}, {b[1], b[5]},
                                {b[0], NAN},  {b[1], NAN},  {NAN, b[4]},  {NAN, b[5]}};
    // The first probe missed at least one mesh, so others are aimed near the four corners, then
    // the four sides. Only a trial that hits both with the ground nearer settles it; one with the
    // room nearer just moves on to the next.
    for (const auto& trial : trials) {
        Vec3 r = reference;
        // NaN is unequal to itself, so this is false for an axis to be left alone.
        if (trial[0] == trial[0])
            r.x = towards(trial[0], reference.x);
        if (trial[1] == trial[1])
            r.z = towards(trial[1], reference.z);
        const float e = hitDistance(roomMesh, p, r), f = hitDistance(groundMesh, p, r);
        if (e <= 1000 && f <= 1000 && e > f)
            return ground;
    }
    return room;
}

bool sceneSegmentHitsFace(SceneContext* scene, const Vec3& start, const Vec3& end, const MeshFace& face)
{
    return segmentHitsTriangle(start, end, face.p0->worldPosition, face.p1->worldPosition, face.p2->worldPosition,
                               face.worldNormal, scene->segmentHitPoint);
}
