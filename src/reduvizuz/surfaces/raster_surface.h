#pragma once

// Commands that treat the object as a height field or a picture: BORDER SMOOTH draws the heights near
// the footprint's border towards a wrapped smoothing of the whole field, QUICK UNSEEN removes the faces
// hidden behind others along the camera's view, SET TO CALC snaps the vertices to a grid of the typical
// edge step, welds the outline pairwise and selects the faces whose orientation survived.
// s is +1 for an added object or a world object of kind 0, else -1 (the caller's); the rasteriser skips
// a triangle whose projected winding times s is positive.

#include "foundation/maths/mat4.h"

struct MeshObject;

inline constexpr int32_t GEN_BORDER_GRID = 512;
inline constexpr int32_t GEN_UNSEEN_GRID = 4096;

// Only y of the taking-part faces' corners changes (selected faces, or all when none or all are);
// within 4 cells of the grid's edge twice, within 24 once. Changed; normals not recomputed.
void genBorderSmooth(MeshObject* object, float s);
// The object's local positions seen along viewCamera's eye-to-target direction.
void genRemoveUnseen(MeshObject* object, float s);
// Faces every covered cell of which lies behind the depth drawn by the others go; when every face
// would go (or the grid cannot be allocated) the object keeps its faces.
void genRemoveHiddenFaces(MeshObject* object, const Mat4& view, float s);
// False (nothing changed) when the mean smallest edge component is 0 or not finite.
bool genSnapToGrid(MeshObject* object);
