#pragma once

// State the contact queries share with the collision queries and the added-object destruction: the
// mean point of the last successful per-object contact query, and the margin that widens the face
// proximity test. Both persist until written again (the margin is 3.0 at load).

#include "foundation/vec.h"

extern Vec3 lastContactPoint;
extern float collideMargin;
