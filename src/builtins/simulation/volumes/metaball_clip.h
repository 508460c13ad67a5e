#pragma once

// The clip sphere of the metaball built-ins: balls and tubes wholly outside it are not added. Its
// radius is 0 until the first metaballReset, so nothing is added before one.

#include "foundation/maths/vec.h"

extern Vec3 metaballClipCentre;
extern float metaballClipRadiusSq;
