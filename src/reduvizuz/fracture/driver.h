#pragma once

// The fracture driver: a world object removed, a prepared copy cut level by level in two (the first
// two levels on the calling thread, the others on the workers), and the pieces of the last level
// added to the world, selected with mark 2 (the commands turn it into 1). BROKEPATCH places the
// pieces at the centres of distinct faces of a target object instead.

#include <cstdint>

struct SceneContext;

inline constexpr int32_t FRACTURE_TABLE_SLOTS = 4095;
inline constexpr int32_t FRACTURE_MAX_LEVEL = 10;
// A piece this large is not cut in the first two levels: it goes on whole.
inline constexpr int32_t FRACTURE_WHOLE_FACES = 16384;

extern int32_t fractureLevels;        // 3; kept within -1 .. 10
extern int32_t fracturePatchSource;   // -1 when idle
extern int32_t fracturePatchTarget;   // -1 when idle

// Breaks world object index (or fracturePatchSource when that is 0 or more); down raises the halves
// of the levels cut on the calling thread. The index must name a world object. A run that must stop
// cuts no further: the pieces are those of the last level it finished.
void genFractureRun(SceneContext* scene, int32_t index, int32_t down);
void genFractureObject(SceneContext* scene, int32_t index);
