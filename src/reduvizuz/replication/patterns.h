#pragma once

// Replication patterns: many copies of one source object placed as new world objects of the scene,
// in a grid, a random tree of spheres, a shuffled share of a lattice's cells or evenly along the shape
// path. The source is a bank slot (genPatternSourceIndex >= 0; only cloned) or a copy of the focused
// object, which then leaves its table (genDeleteSelectedAdded / genDeleteSelectedWorld). Every random
// choice is a draw from the shared table, so a pattern repeats from the same table position.
//
// Each copy: named after its pattern, on the scene's genCurrentLayer, focused as a created object is,
// the orbit zoom set to 10, its face attributes cleared while left Shift is held (read once by the
// caller). Copies are placed only while the world table has room; the run's stop request ends a
// pattern between copies (and POPULATED between shuffle passes, before anything is taken or placed).
// A missing source, a source of radius 0 or an unknown bank slot places nothing. Each returns the new
// world count.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Program-wide parameters, start values as listed.
extern int32_t genPatternSourceIndex;  // 0: bank slot; negative: the focused object
extern int32_t genFractalDepth;        // 3: nodes at depths 0 .. depth - 1
extern int32_t genFractalChildren;     // 10: children per node, used clamped to 0 .. 128
extern int32_t genFractalSpread;       // 66: percent for child distance and radius
extern int32_t genFractalSkip;         // 0: table values dropped first
extern int32_t genPopulatedSpacing;    // 66: extra cell spacing, percent of the source radius
extern int32_t genPopulatedSide;       // 8: cells per lattice side, 1 .. 16
extern int32_t genPopulatedFill;       // 10: percent of the cells that get a copy
extern int32_t genPopulatedSkip;       // 0

inline constexpr int32_t GEN_FRACTAL_MAX_CHILDREN = 128;
inline constexpr int32_t GEN_POPULATED_MAX_SIDE = 16;

// Copies at P + extent x (s + 100) x 0.01 x (i, j, k) for i in -a..a (outermost), j in -b..b, k in
// -c..c; P is the placement point. Bank copies get renderFlags0 0 unless it is 666 or 667.
int32_t genPatternGrid(SceneContext* scene, int32_t a, int32_t b, int32_t c, int32_t s, bool leftShift);
// The sphere tree from the placement point with the source's radius, one copy scaled to each node's
// radius, turned by the node's angles, in pre-order. The tree holds at most as many nodes as the table
// can take; the table position ends where the whole tree's draws (nodes x (3 + 2 children)) leave it.
int32_t genPatternFractal(SceneContext* scene, bool wide, bool leftShift);
// n^3 lattice cells around the placement point shuffled in n^3 passes over all pairs; the first
// n^3 x fill / 100 get a copy scaled by 1 + (value mod 100) x 0.005 and turned by three draws.
int32_t genPatternPopulated(SceneContext* scene, bool leftShift);
// trunc(100 / (r x (s + 100)) x L) copies evenly along the shape path of length L; type 1, 2 or 3
// turns each towards the side vector (D.z, 0, -D.x) of its segment. A distance past the last segment
// places its copy at the path's last point.
int32_t genPatternShaped(SceneContext* scene, int32_t type, int32_t s, bool leftShift);

// The segment of the shape path holding distance t (start <= t < start + length) and the summed length
// before it in start; -1 past the last segment.
int32_t genShapeSegmentAt(float t, float& start);

// 1 + c + c^2 + ... + c^(depth - 1) modulo 65536 (0 for depth <= 0): the node count of a full tree as
// the table position sees it.
uint32_t genFractalNodeCountMod(uint32_t children, int32_t depth);
