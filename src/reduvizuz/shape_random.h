#pragma once

// The shape list the warp commands and the shaped fracture read, and the position of the shared
// random table the modelling commands draw from.

#include <cstdint>

#include "foundation/maths/vec.h"

// Appends a point (the list's cursor is dropped); empties the list.
void genShapeAppend(const Vec3& point);
void genShapeClear();

// The random table's next read at entry 0.
void genRandomRewind();
// The next read at position modulo 65536 (-1 reads entry 65535).
void genSetRandomPosition(int32_t position);
