#pragma once

// The modelling commands' lights and links: the light the light operations move, the light colour
// kept for new lights, and the scene's object link records (each an owner object, up to 32 linked
// objects with a point each).

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

extern int32_t genSelectedLight;
// (1, 0.85, 0.3, 0) from start-up on; LIGHTCOLOR changes the first three.
extern float genLightColour[4];

// Start-up's lighting colour: the main scene's and the copy above.
void genSetLightingColour(float r, float g, float b, float a);

// Adds the link (object -> linked at point) to the owner's record (the highest-index record of the
// object; a new record of kind 0 when it has none) and returns its position in the record; the
// existing position when the link is there. -1 when the table (256 records) or the record (32 links)
// is full.
int32_t genLinkObjects(SceneContext* scene, int32_t object, int32_t linked, const Vec3& point);
// Removes the link from the object's kind-0 record (highest index; linked < 0 removes the record):
// 0 when it has none, 1 when the record keeps links, 666 when the record was removed.
int32_t genUnlinkObjects(SceneContext* scene, int32_t object, int32_t linked);
