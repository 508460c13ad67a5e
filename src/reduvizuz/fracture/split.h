#pragma once

// One fracture cut: the piece, baked and put into the unit box, is cut by the plane through the box
// centre whose normal comes from anchor face k turned by the Euler angles (a, b, c); each half is
// closed by the part of the cutting triangle inside the piece (a new part with the piece's look),
// simplified, taken back out of the box and centred on its vertex mean. Safe on several threads at
// once on different pieces: only its own copies and scratch are touched, and the results go only
// into the two slots given.

#include <atomic>

#include "foundation/maths/vec.h"
#include <cstdint>

struct MeshObject;

// 1 while the driver cuts a level itself for BROKEDOWN: every half then comes out 0.2 of the piece's
// height higher. Read once per cut.
extern std::atomic<int32_t> fractureDownShift;

// The piece stays the caller's. No cap (the plane misses the piece) or a cut that could not be
// computed, or an anchor index outside the piece: resultA gets a copy of the piece and resultB
// nothing. A half without faces leaves its slot as it was. A piece without faces gives nothing.
void genFractureSplitPiece(const MeshObject* piece, int32_t k, float scale, float a, float b, float c,
                           MeshObject** resultA, MeshObject** resultB);

// The bounds box of the vertex positions as centre and extent, an axis without extent counting 1.
void genFractureBox(const MeshObject* mesh, Vec3& centre, Vec3& extent);
