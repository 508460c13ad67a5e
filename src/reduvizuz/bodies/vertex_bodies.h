#pragma once

// Modelling bodies that work vertex by vertex on one object: random displacement along the normals
// (coincident vertices move together, so hard edges and seams stay shut), giving each face corner of a
// selected vertex a vertex of its own, stepping the selected vertices in their own normal frame,
// selecting the vertices outside the large smooth regions, and the reset a fresh object gets. Vertex
// selection is the vertex `aux` word (non-zero: selected); face selection the face `mark`.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;

// Each vertex moves along its normal by (tableRandom() mod 10000) x A, A = (largest extent / 600000 +
// smallest extent / 300000) x factor; one draw per vertex in order, and the unmoved vertices within
// toleranceFine (squared distance) of a vertex's position, in its lattice cell, move with it along its
// normal. The lattice keys stay in `aux`; normals are recomputed.
void genRandomizeVertices(MeshObject* object, float factor);

// A new mesh ("OBJ", the source's pose and settings) where every face corner of a selected vertex has
// a copy of its own, taken in face order; a selected vertex no face uses is dropped. Null when no
// vertex is selected or the result would pass the size cap.
MeshObject* genDispatchVertices(const MeshObject* object);

// The selected vertices move by step / 4 in their frame (side axis, normal, second side axis). With
// faces selected the frame's normal is the selected face's (the last one a corner belongs to, shared
// with coincident selected vertices). Morph keys move too: only the current key while leftShift is
// held, else every key; with leftShift and no keys the vertices around the selection move half as far.
void genNudgeSelectedVertices(MeshObject* object, const Vec3& step, bool leftShift);

// aux := 1 on the vertices that lie outside the large smooth regions (the corners of the faces those
// regions leave out), 0 elsewhere; aux2 ends 0. The object's vertex order is kept.
void genSelectContours(MeshObject* object);

// Face tags and marks cleared, boundsMin/boundsMax from the vertices (an object without vertices
// gets 1e7 and -1e7), changed := 1.
void genResetMarksAndBounds(MeshObject* object);

