#pragma once

// The bodies of the transform and step commands: turning, scaling and mirroring the focused or the
// selected objects, the fixed steps of the step words along one axis, and moving or scaling the tagged
// vertices (vertex `aux` non-zero) of one object. Vertex mode is the scene's genVertexSelectMode,
// selection mode the render's selectionMode.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

// The mean object-space position of the tagged vertices; false when none is tagged.
bool genTaggedMean(const MeshObject* object, Vec3& mean);
// World object index's bone-node pivots, and the offsets of its keys 0 .. keys - 1, multiplied by f.
void genScaleNodePivots(SceneContext* scene, int32_t index, const Vec3& f, int32_t keys);

// Whole degrees. In vertex mode the focused object's tagged vertices turn about their mean (normals
// kept); otherwise the angles are added to its rotation. Nothing without a focused object.
void genRotateFocused(SceneContext* scene, int32_t ax, int32_t ay, int32_t az);
// The focused object's mesh (morph keys too) scaled per axis; a world object with a bone tree is left
// alone. Outside vertex mode a world object's bone-node pivots and the offsets of keys 0..255 follow.
void genScaleFocused(SceneContext* scene, float sx, float sy, float sz);
// Positions mirrored by the factors (1 or -1 each) on the focused object, or in selection mode on every
// selected object; normals and winding stay.
void genFlip(SceneContext* scene, float fx, float fy, float fz);

// Adds t to the focused object's position (changed set); nothing without a focused object.
void genTranslateFocused(SceneContext* scene, const Vec3& t);
// Every tagged vertex moves by v / 4 (object space); morph keys follow, the step carried from the
// vertex's normal frame into each key's.
void genMoveTaggedVertices(MeshObject* object, const Vec3& v);
// The selected objects of the addressed table turned by the Euler angles about the centre of their
// common world box; the turn is baked into the vertices (rotation 0, normals recomputed).
void genRotateSelection(SceneContext* scene, float ax, float ay, float az);
// The focused object scaled per axis so that its largest absolute coordinate grows by the deltas.
void genScaleFocusedExtent(SceneContext* scene, const Vec3& delta);
// The focused object scaled by the factors the shared extents give and moved relative to centre;
// keepSize only moves it. Metaball sources (kind 666 and above) take one uniform factor.
void genScaleObjectAboutCentre(SceneContext* scene, const Vec3& delta, const Vec3& extents, const Vec3& centre,
                               bool keepSize);
// The tagged vertices scaled along axis about their mean by (R + d) / R, R the mesh radius (stored as
// the bounding radius; 1 for a radius of 0). Morph keys follow: the current key alone with leftShift.
void genScaleTaggedVertices(MeshObject* object, const Vec3& axis, float d, bool leftShift);
// One scale step: code 0..5 (odd grows, X 4-5, Y 2-3, Z 0-1) on the tagged vertices, the selection
// (mean position as centre, extents shared) or the focused object.
void genScaleStep(SceneContext* scene, int32_t code, bool big, bool keepSize, bool leftShift);
