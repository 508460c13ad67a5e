#pragma once

// Bookkeeping the object commands and the frame share: the "NAV%d" names of world objects when one
// is deleted, the object nearest to a point, the rebuild of changed added objects' buffers, and a
// NaN test. Each works on the main scene unless given another.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "scene/scene_context.h"

// Before world object `deleted` is removed (at least one world object): the last object named after
// its own index ("NAV<n>") becomes "TRASH"; otherwise names taken from the last index move to the
// deleted one, and names of the deleted index become "TRASH<deleted>". With added set, the same over
// the added table and its "NAVADD<n>" names.
void genRenameNavPieces(int32_t deleted, SceneContext* scene = &mainScene, bool added = false);

// The addressed table's object (added while addedSelectionMode is 1, else world) nearest to point
// by its position, skipping index skip; the first of equal distances; -1 when none is nearer than 1e7.
int32_t genNearestObject(int32_t skip, const Vec3& point, SceneContext* scene = &mainScene);

// While playerRunMode is non-zero: every changed added object's flag cleared and, unless it is a
// clone, its buffers freed and built again and handed to its clones.
void refreshChangedAddedBuffers(SceneContext* scene = &mainScene);

// A NaN of either sign; false for numbers and the infinities.
bool isNanFloat(float value);
