#pragma once

// Bodies that change one object's vertices in place: every connected part moved or stretched by its
// own random step (ALTER), the lowest or highest point brought to the object's origin without moving
// it in the world (GROUND, TOP), opposite borders of a terrain patch given the same heights so copies
// tile (BORDER FIT). Y grows downwards: the largest Y is the lowest point.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;

// Parts: face tags 1, 2, ... over welded neighbours, flooding from the first untagged face. Per part in
// label order one tableRandom() draw r; the part's corners move by (r mod 20 - 10) x amount x direction.
void genDisplaceParts(MeshObject* mesh, float amount, const Vec3& direction);
// The same parts; each is scaled along direction about the local origin by (r mod 20 - 10) x amount + 1.
void genScaleParts(MeshObject* mesh, float amount, const Vec3& direction);

// ALTER on one object: mode "SCALE", "SCALEX", "SCALEY", "SCALEZ" scales, any other word moves; the
// direction is X, Y or Z for "X"/"SCALEX", "Y"/"SCALEY", "Z"/"SCALEZ", else the normalised sum of the
// face normals; the amount "OBJECT" 0.025, "DIV" 0.01, "MUL" 0.05 (times the smallest extent when
// moving), else the word as a number (0 when it is none).
void genAlter(MeshObject* mesh, const char* mode, const char* amount);

// The largest (smallest) vertex Y moves to 0 in the vertices and every morph key, and the position's Y
// takes it up. An object without vertices is left in place.
void genAlignGround(MeshObject* mesh);
void genAlignTop(MeshObject* mesh);

// Vertices within 0.15 of the X and Z borders take the mean height of themselves (counted twice) and
// up to four facing vertices of the opposite border, nearest along the border first.
void genBorderFit(MeshObject* mesh);
