#pragma once

// The point graph scripts search for routes: points joined by undirected links, 64 banks of saved
// copies, link subdivision and an exhaustive search over simple chains of links for the first step
// of the shortest route. Program-wide; nothing clears it at run start or scene load. Script thread
// only.

#include "foundation/maths/vec.h"

#include <cstdint>

inline constexpr int32_t ASTAR_POINTS = 512;
inline constexpr int32_t ASTAR_LINKS = 512;
inline constexpr int32_t ASTAR_SEARCH_LINKS = 128;  // the solver's link list holds byte indices
inline constexpr int32_t ASTAR_BANKS = 64;
inline constexpr int32_t ASTAR_DEPTH = 128;
// Solver calls one search may make before it gives up (-1 and one log line).
inline constexpr int64_t ASTAR_CALL_LIMIT = 16777216;

struct AstarLink {
    int32_t a, b;
};

struct AstarGraph {
    Vec3 points[ASTAR_POINTS];
    int32_t pointCount;
    AstarLink links[ASTAR_LINKS];
    int32_t linkCount;
};

extern AstarGraph astarGraph;
// The point the best route of the last search reaches first; -1 for none.
extern int32_t astarFirstStep;

// The point nearest p (strictly nearer replaces, from 1,000,000); -1 for none.
int32_t astarNearestPoint(const Vec3& p);

// Appends a point or a link (ends in 0 .. 511); -1, nothing changed, when full or out of range.
int32_t astarAddPoint(const Vec3& p);
int32_t astarAddLink(int32_t a, int32_t b);

// The first point of the shortest chain of links from the point nearest start to the point nearest
// dest, or -1. Chains that already reach the best complete length are dropped (the answer is the
// same); `prune` false runs the search without that, for checking it. After `callLimit` solver
// calls the search gives up with -1.
int32_t astarSolve(const Vec3& start, const Vec3& dest, bool prune = true, int64_t callLimit = ASTAR_CALL_LIMIT);

// Splits every link into trunc(len x factor / shortest length) pieces (when more than one), the new
// points appended; -1, nothing changed, when the result would not fit.
int32_t astarSubdivide(float factor);

// Copies between the graph and bank 0 .. 63; -1 for another number.
int32_t astarPushBank(int32_t bank);
int32_t astarPopBank(int32_t bank);
