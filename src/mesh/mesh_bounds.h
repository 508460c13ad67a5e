#pragma once

// Measuring and moving whole meshes: the object matrix and world copies, boxes, centres, radii,
// recentring, baking transforms, face centres, edge statistics and appending.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct MeshObject;

// Identity, then the Euler rotation in degrees, then the position.
void meshObjectMatrix(const MeshObject* mesh, Mat4& out);

void meshUpdateWorldCoords(MeshObject* mesh);
// World positions by P, vertex and face world normals by N's upper 3x3.
void meshUpdateWorldCoordsFromMatrix(MeshObject* mesh, const Mat4& P, const Mat4& N);
// Local positions, normals, morph keys and face normals; changed := 1. Normals are not renormalised.
void meshTransformInPlace(MeshObject* mesh, const Mat4& P, const Mat4& N);
// The object matrix into the local data (position and rotation fields left as they are); nothing moves
// when the position has a NaN component. changed := 1 either way.
void meshBakeTransform(MeshObject* mesh);
// other's vertices and faces appended (other may be mesh itself; null does nothing); morph keys are
// extended with the appended vertices' positions and normals; normals by index; changed := 1.
void meshAppend(MeshObject* mesh, const MeshObject* other);

// boundsMin, boundsMax, boundsCentre; returns half the box diagonal.
float meshComputeBounds(MeshObject* mesh);
Vec3 meshGetBoundsCenter(const MeshObject* mesh);
Vec3 meshRecenterOnBounds(MeshObject* mesh);
float meshBoundsVolume(const MeshObject* mesh);
// Signed volume of the faces over the local positions (positive for a closed mesh wound outwards).
double meshSignedVolume(const MeshObject* mesh);
float meshGetRadius(const MeshObject* mesh);
// Plain per-axis scans of the local (meshGetBounds) or world (meshGetWorldBounds) positions, the
// minimum starting at 10000000 and the maximum at -10000000, so an object without vertices answers those.
void meshGetBounds(const MeshObject* mesh, Vec3& mini, Vec3& maxi);
void meshGetWorldBounds(const MeshObject* mesh, Vec3& mini, Vec3& maxi);
// The object's rotation (degrees) := the Euler angles of the matrix's rotation (mat4ToEulerDegVec).
void mat4ToObjectRotation(const Mat4& m, MeshObject* mesh);
Vec3 meshGetCentroid(const MeshObject* mesh);
Vec3 meshRecenterOnCentroid(MeshObject* mesh);
float meshComputeBoundingSphere(MeshObject* mesh);
void meshComputeFaceCentres(MeshObject* mesh);
// Each face's radius: the largest distance of its corners (model positions) from their mean.
void meshComputeFaceRadii(MeshObject* mesh);
void meshComputeWorldFaceCentres(MeshObject* mesh);
float meshAverageEdgeLength(const MeshObject* mesh);
float meshLongestEdgeLength(const MeshObject* mesh);
