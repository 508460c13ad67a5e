#pragma once

// Planes fitted through a mesh's selected vertices and the orientation commands built on them: the
// least-squares plane z = a x + b y + c in local coordinates gives a frame (rows side, n, up with
// n = normalise(a, b, -1)) whose inverse is the rotation both plane commands use. ORIENTATION VERTICAL
// turns each connected region around a selected face by its oriented box.

#include <cstdint>

#include "foundation/maths/mat4.h"

struct MeshObject;
struct SceneContext;

struct GenPlaneFit {
    float a, b, c;
    Mat4 rotation;  // the inverse of the plane frame
};

// After meshSanitize, the taking-part vertices (vertex mark): those with aux set when any is, else the
// corners of the selected faces when any face is selected, else all. False, with fit untouched, when
// the normal equations are singular (fewer than three independent points, or a plane holding the z
// direction).
bool genFitPlane(MeshObject* object, GenPlaneFit& fit);

// ORIENTATION PLANE: the object's rotation := the fit's Euler angles (degrees); changed. False (nothing
// changed) for a singular fit.
bool genOrientToPlane(MeshObject* object);
// PLANE APPROX: a new world object "PLANE", a square of the object's radius turned by the fit, placed
// on the plane at the centre of the object's bounds (plus its position), kind 2, attributes 0, marks
// cleared; returns its index. -1 with nothing added for a full table, a singular fit or b = 0.
int32_t genAddApproxPlane(SceneContext* scene, MeshObject* object);
// ORIENTATION VERTICAL: with no face selected every face is selected (and stays so); each region
// flooded from a selected face across all faces turns about its marked vertices' centroid by
// pi/2 - acos(-n.y) around w = normalise(-n.z, 0, n.x), n the normal of the plane of the box's two
// shorter axes pointing down. Regions with an angle within 0.001 of 0, or without a turning axis, stay.
// Changed; normals are not recomputed.
void genRegionsUpright(MeshObject* object);
