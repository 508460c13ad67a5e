#pragma once

// Closing a flat piece into a cushion along one axis (COMPLETE X, Y or Z): a reversed copy of the
// piece is appended whose inner vertices bulge along the axis by their ring distance from the
// outline, then the whole is welded so both halves share the outline.

#include <cstdint>

struct MeshObject;

// The reversed copy (normals negated, faces keep their marks) is appended to mesh; its vertices off
// the outline move along the axis (0, 1, 2) away from the piece's facing side. The face corner
// texture coordinates survive the neighbour search it needs. changed := 1.
void genInflateAlongAxis(MeshObject* mesh, int32_t axis);

// Each vertex of ring k (vertex mark k) gives ring k + 1 to the unmarked corners of every face with a
// corner within toleranceFine (squared distance) of it, the other two corners of the last such corner.
// Returns how many vertices were marked.
int32_t genMarkNextRing(MeshObject* mesh, int32_t k);

// A new mesh of the given mesh's faces and the vertices they use, in face order, with its pose,
// settings and name; null when it has no faces.
MeshObject* genRebuildFaces(const MeshObject* mesh);

// COMPLETE along axis 0, 1 or 2 (others do nothing): the object takes the closed, welded geometry
// (its name, pose and settings stay); changed := 1. An object the welds leave without faces, or one
// whose doubled size passes the size cap, is left as it was.
void genComplete(MeshObject* mesh, int32_t axis);
