/*
 * Geometry and filtering steps from which collide probes are built. A caller turns a point and
 * direction into a segment, writes the mesh's transformed vertices into position2, then runs the
 * face pass, which reads those placed corners for its centres and normals. Hits go into the global
 * collisionResults, so a later hit or probe replaces an earlier one. Placement must therefore come
 * before the face pass, and the record must be read before another probe writes it.
 */
#include "builtins/simulation/collision/probe_filters.h"

#include "builtins/scene/collision_results.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "scene/scene_context.h"

#include <cmath>
#include <utility>

namespace {

Vec3 probeFiltersSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool within(float c, float v, float h) { return std::fabs(c - v) <= h; }

}  // namespace

// With testUp 5 and testDown 20, v at height 10 and dir (0, -2, 0), the direction becomes (0, -1,
// 0) and the segment runs from height 15 to -10.
ProbeSegment probeSegment(const Vec3& v, const Vec3& dir) {
    ProbeSegment s;
    s.dir = dir;
    vec3Normalize(s.dir);
    const float up = collisionSettings.testUp, down = collisionSettings.testDown;
    s.start = {v.x - up * s.dir.x, v.y - up * s.dir.y, v.z - up * s.dir.z};
    s.end = {v.x + down * s.dir.x, v.y + down * s.dir.y, v.z + down * s.dir.z};
    return s;
}

int32_t probeFaceCount(const MeshObject* mesh) {
    // Returning 0 here lets callers loop over faces without null checks of their own; a negative
    // count is treated as empty too.
    if (mesh == nullptr || mesh->faces == nullptr || mesh->vertices == nullptr) return 0;
    return mesh->faceCount > 0 ? mesh->faceCount : 0;
}

bool probeTextureOn(const SceneContext* scene, const MeshFace& face) {
    // The range checks must come first, since they guard the table index.
    return face.texture >= 0 && face.texture < SCENE_OBJECTS && scene->textureCollides[face.texture] != 0;
}

bool probeFacing(const Vec3& dir, const Vec3& n, bool inverted) {
    // Only the sign matters, so n need not be unit length; a face parallel to dir gives 0 and
    // fails both ways.
    const float d = vec3Dot(dir, n);
    return inverted ? d > 0.0f : d < 0.0f;
}

bool probeNearXYZ(const Vec3& c, const Vec3& v, float h) {
    return within(c.x, v.x, h) && within(c.y, v.y, h) && within(c.z, v.z, h);
}

bool probeNearXZ(const Vec3& c, const Vec3& v, float h) { return within(c.x, v.x, h) && within(c.z, v.z, h); }

Vec3 probePointTimes(const Vec3& p, const Mat4& m) {
    const float* a = m.m;
    return {p.x * a[0] + p.y * a[4] + p.z * a[8] + a[12], p.x * a[1] + p.y * a[5] + p.z * a[9] + a[13],
            p.x * a[2] + p.y * a[6] + p.z * a[10] + a[14]};
}

void probePlaceVertices(MeshObject* mesh, const Mat4& m) {
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].position2 = probePointTimes(mesh->vertices[i].position, m);
}

Vec3 probePlacedCentre(const MeshFace& face, float third) {
    const Vec3 &a = face.p0->position2, &b = face.p1->position2, &c = face.p2->position2;
    return {(a.x + b.x + c.x) * third, (a.y + b.y + c.y) * third, (a.z + b.z + c.z) * third};
}

Vec3 probePlacedNormal(const MeshFace& face) {
    Vec3 n;
    // Corners (0,0,0), (1,0,0), (0,0,1) give (0,1,0); swapping the operands would flip every
    // facing test. The result is not normalized.
    vec3Cross(n, probeFiltersSub(face.p2->position2, face.p0->position2), probeFiltersSub(face.p1->position2, face.p0->position2));
    return n;
}

void probeRecord(const MeshObject* tested, int32_t face, int32_t added, int32_t world) {
    collisionResults.point = tested->lastHitPoint;
    collisionResults.normal = tested->lastHitNormal;
    collisionResults.face = face;
    collisionResults.added = added;
    collisionResults.world = world;
    collisionResults.result = {0.0f, 0.0f, 0.0f};
}

Mat4 probePose(const Vec3& rotation, const Vec3& position) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerVecDeg(m, rotation);
    // Added after the rotation so that the position itself is not rotated.
    mat4AddTranslationVec(m, position);
    return m;
}

Mat4 probePlacementOf(const MeshObject* o) {
    constexpr int32_t EXPLICIT_MATRIX = 512;
    if (o->transformMode == EXPLICIT_MATRIX) return o->worldMatrix;
    Mat4 m;
    meshObjectMatrix(o, m);
    return m;
}

float probeObjectRadius(const MeshObject* mesh) {
    // A negative radius means unset; zero counts as a real radius.
    return mesh->boundingRadius >= 0.0f ? mesh->boundingRadius : meshGetRadius(mesh);
}

bool probeInSquare(const Vec3& o, const Vec3& c, float h) {
    // Edges count as inside: with c.x 10 and h 2, o.x 12 passes and 12.5 does not. Height is
    // ignored.
    return !(o.x < c.x - h || o.z < c.z - h || o.x > c.x + h || o.z > c.z + h);
}

int32_t probePlacedFaces(SceneContext* scene, MeshObject* mesh, const Vec3& o, const ProbeSegment& seg,
                         PlacedPass pass, int32_t added, int32_t world) {
    constexpr float THIRD = 0.333333f;
    StageHitList list;
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(mesh);
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = mesh->faces[f];
        if (!probeTextureOn(scene, face)) continue;
        if (pass.proximity && !probeNearXZ(probePlacedCentre(face, THIRD), o, face.radius)) continue;
        Vec3 n = probePlacedNormal(face);
        if (pass.facing && !probeFacing(seg.dir, n, false)) continue;
        vec3Normalize(n);
        // Needs the unit normal: below 0.3 the face leans less than about 17.5 degrees from
        // vertical.
        if (pass.wall && !(std::fabs(n.y) < 0.3f)) continue;
        if (!physicsIntersectSegmentFace(mesh, seg.start, seg.end, f, n)) continue;
        ++hits;
        if (pass.stage) list.append(mesh->lastHitPoint, mesh->lastHitNormal);
        // Copies the mesh's last-hit fields, so it must run before the next face is tested.
        probeRecord(mesh, f, added, world);
    }
    // Runs after the loop because selection needs the whole list, and it overwrites the point and
    // normal recorded last.
    if (pass.stage) stageSelect(list, o);
    return hits;
}

void StageHitList::append(const Vec3& p, const Vec3& n) {
    // Hits past the capacity are dropped from the list, though the face pass still counts and
    // records them.
    if (count >= STAGE_HIT_CAPACITY) return;
    point[count] = p;
    normal[count] = n;
    ++count;
}

void stageSelect(StageHitList& list, const Vec3& o) {
    const int32_t k = list.count;
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = i + 1; j < k; ++j)
            if (list.point[j].y < list.point[i].y) {
                // Point and normal move together, or the plane tests below would pair a point with
                // another face's normal.
                std::swap(list.point[i], list.point[j]);
                std::swap(list.normal[i], list.normal[j]);
            }
    if (k == 1) {
        collisionResults.point = list.point[0];
        collisionResults.normal = list.normal[0];
        return;
    }
    // There is no early exit, so the highest matching pair wins. With normals (0,-1,0), heights 0
    // and 10 and o at height 5, a is -5 and b is 5, so the entry at height 0 is chosen.
    for (int32_t i = 0; i + 1 < k; ++i) {
        const float a = vec3Dot(list.normal[i], o) - vec3Dot(list.normal[i], list.point[i]);
        const float b = vec3Dot(list.normal[i + 1], o) - vec3Dot(list.normal[i + 1], list.point[i + 1]);
        if (a <= 0.0f && b > 0.0f) {
            collisionResults.point = list.point[i];
            collisionResults.normal = list.normal[i];
        }
    }
}
