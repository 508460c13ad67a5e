#pragma once

// Line segments against mesh faces (two-sided, on a unit direction). A hit writes the mesh's
// lastHitPoint, lastHitDistance (fraction of the segment) and lastHitNormal; a miss writes nothing.
// A face index outside the mesh, a zero-length segment and a face whose doubled area seen along the
// segment is below toleranceFine never hit.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;

// Against the corners' worldPosition; the normal reported is the face's worldNormal.
bool faceSegmentIntersect(MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face);
// The same, accepting a hit up to toleranceFine before start or after end.
bool faceSegmentHitTolerant(MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face);
// A hit kept by the caller instead of in the mesh's last-hit fields (the point, the fraction of the
// segment, the face's worldNormal).
struct FaceSegmentHit {
    Vec3 point;
    float fraction;
    Vec3 normal;
};
// faceSegmentHitTolerant writing its hit only into `hit`: threads may test one mesh at once.
bool faceSegmentHitTolerantInto(const MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face,
                                FaceSegmentHit& hit);
// Against the corners' position2 (filled by the caller), reporting the given normal.
bool faceSegmentHitWithNormal(MeshObject* mesh, const Vec3& start, const Vec3& end, int32_t face, const Vec3& normal);
// The ray from start through `through`, any distance ahead of start; the fraction is in units of
// |through - start|.
bool faceRayIntersect(MeshObject* mesh, const Vec3& start, const Vec3& through, int32_t face);
// The first face in index order hit strictly farther from start than reference is; its index goes to
// lastHitFace.
bool meshSegmentHitBeyond(MeshObject* mesh, const Vec3& start, const Vec3& end, const Vec3& reference);
