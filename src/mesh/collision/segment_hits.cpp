/*
 * Tests segments and rays against single triangles through one shared routine, segmentHit, which
 * uses the Möller-Trumbore method. The public functions differ in the corner positions they
 * choose, the slack allowed at either end and the normal they report. segmentHitStored copies a
 * successful result into the mesh's last-hit fields, so a later hit overwrites an earlier one, and
 * callers sharing a mesh share those fields. meshSegmentHitBeyond builds on this by trying the
 * faces in turn.
 */
#include "mesh/collision/segment_hits.h"

#include <cmath>

#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

Vec3 segmentHitsSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

enum class Corners { World, Second };

// A hit lies between `before` ahead of start and `beyond` past end along the segment.
bool segmentHit(const MeshObject* mesh, const Vec3& s, const Vec3& e, int32_t faceIndex, Corners corners, float before,
                float beyond, const Vec3* normal, FaceSegmentHit& hit)
{
    if (faceIndex < 0 || faceIndex >= mesh->faceCount)
        return false;
    const MeshFace& face = mesh->faces[faceIndex];
    const bool world = corners == Corners::World;
    const Vec3& v0 = world ? face.p0->worldPosition : face.p0->position2;
    const Vec3& v1 = world ? face.p1->worldPosition : face.p1->position2;
    const Vec3& v2 = world ? face.p2->worldPosition : face.p2->position2;
    const float tol = tolFine();

    const Vec3 se = segmentHitsSub(e, s);
    const float length = vec3Length(se);
    // Written as a negated comparison so that NaN is rejected along with zero; the checks below do
    // the same.
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    const Vec3 d = {se.x / length, se.y / length, se.z / length};
    const Vec3 e1 = segmentHitsSub(v1, v0);
    const Vec3 e2 = segmentHitsSub(v2, v0);
    Vec3 p;
    vec3Cross(p, d, e2);
    // With d of unit length this is the doubled face area seen along the segment, signed by the
    // side it is seen from. The size test ignores the sign, and dividing by det cancels it in u, v
    // and along, so both sides can be hit.
    const float det = vec3Dot(e1, p);
    if (!(std::fabs(det) >= tol))
        return false;
    const Vec3 t = segmentHitsSub(s, v0);
    const float u = vec3Dot(t, p) / det;
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    Vec3 q;
    vec3Cross(q, t, e1);
    const float v = vec3Dot(d, q) / det;
    // u and v are the weights of v1 and v2, and v0 has the rest; u = 0.5 with v = 0.6 lies past
    // the edge opposite v0.
    if (!(v >= 0.0f && u + v <= 1.0f))
        return false;
    const float along = vec3Dot(e2, q) / det;
    // As d is a unit vector, along is a true distance, and before and beyond are lengths, not
    // fractions.
    if (!(along >= -before && along <= length + beyond))
        return false;
    hit.point = {s.x + d.x * along, s.y + d.y * along, s.z + d.z * along};
    // A hit 4 units along a segment of 10 gives 0.4; slack at the ends can take this slightly
    // below 0 or above 1.
    hit.fraction = along / length;
    hit.normal = normal != nullptr ? *normal : face.worldNormal;
    return true;
}

bool segmentHitStored(MeshObject* mesh, const Vec3& s, const Vec3& e, int32_t faceIndex, Corners corners, float before,
                      float beyond, const Vec3* normal)
{
    // A local result keeps the mesh's fields untouched until the test has succeeded.
    FaceSegmentHit hit;
    if (!segmentHit(mesh, s, e, faceIndex, corners, before, beyond, normal, hit))
        return false;
    mesh->lastHitPoint = hit.point;
    mesh->lastHitDistance = hit.fraction;
    mesh->lastHitNormal = hit.normal;
    return true;
}

} // namespace

bool faceSegmentIntersect(MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face)
{
    return segmentHitStored(mesh, start, end, face, Corners::World, 0.0f, 0.0f, nullptr);
}

bool faceSegmentHitTolerant(MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face)
{
    return segmentHitStored(mesh, start, end, face, Corners::World, tolFine(), tolFine(), nullptr);
}

bool faceSegmentHitTolerantInto(const MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face,
                                FaceSegmentHit& hit)
{
    return segmentHit(mesh, start, end, face, Corners::World, tolFine(), tolFine(), nullptr, hit);
}

bool faceSegmentHitWithNormal(MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face, const Vec3& normal)
{
    return segmentHitStored(mesh, start, end, face, Corners::Second, 0.0f, 0.0f, &normal);
}

// Infinite slack past the end turns the segment into a ray. With through 2 units from start, a hit
// at 6 units has fraction 3.
bool faceRayIntersect(MeshObject* mesh, const Vec3& start, const Vec3& through, int32_t face)
{
    return segmentHitStored(mesh, start, through, face, Corners::World, 0.0f, INFINITY, nullptr);
}

// Index order decides, so the face returned need not be the nearest one beyond the reference.
// Nearer hits passed over on the way still write the last-hit fields, so after false these may
// hold such a hit, while lastHitFace is unchanged.
bool meshSegmentHitBeyond(MeshObject* mesh, const Vec3& start, const Vec3& end, const Vec3& reference)
{
    const float reach = vec3Length(segmentHitsSub(reference, start));
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        if (!faceSegmentIntersect(mesh, start, end, i))
            continue;
        if (vec3Length(segmentHitsSub(mesh->lastHitPoint, start)) > reach) {
            mesh->lastHitFace = i;
            return true;
        }
    }
    return false;
}
