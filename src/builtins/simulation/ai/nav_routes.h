#pragma once

// Nav-mesh queries over a mesh's own faces: the face under a point, and the next point towards a
// target face found by two depth-limited walks over the stored face neighbours. The walks use each
// face's tag as their visited mark and leave it set. Script thread only.

#include "foundation/maths/vec.h"

#include <cstdint>

struct MeshObject;

// Faces a query may read: 0 for a mesh without faces, vertices or face records.
int32_t navFaceCount(const MeshObject* mesh);

// The mean of the face's corner world positions.
Vec3 navFaceCentre(const MeshObject* mesh, int32_t face);

// Whether the face contains p: per edge ((p - Va) x (Vb - Va)) . n >= -toleranceMedium, n the face's
// world normal, p not projected.
bool navFaceContainsPoint(const MeshObject* mesh, int32_t face, const Vec3& p);
// The face whose centre is nearest p (strictly nearer replaces, from 1,000,000); -1 for none.
int32_t navNearestFaceByCentre(const MeshObject* mesh, const Vec3& p);
// The midpoint nearest dest among the face's edges that have a neighbour and lie farther than
// toleranceCoarse from pos; the face's centre when none qualifies.
Vec3 navNextEdgeMidpoint(const MeshObject* mesh, int32_t face, const Vec3& pos, const Vec3& dest);

// Face i is avoided when values[i] is non-zero; faces past the end of the values are not.
struct NavAvoid {
    const int32_t* values;
    int64_t count;
};

// The walk state a route query leaves behind.
struct NavRouteState {
    int32_t firstEdge = -1;          // the start face's edge towards the accepted face
    float bestDistance = 100000.0f;  // the smallest centre distance to the target seen at the limit
    bool startIsTarget = false;
    bool targetWithinLimit = false;  // the first walk met the target
    bool stopped = false;            // the stop request ended a walk: the result means nothing
};

// A route query from face start to face end with depth limit max (both faces valid; the stored
// neighbours are computed when they are not valid). Returns the next point to walk to; pos when
// the stop request ended the walks (state.stopped).
Vec3 navRoute(MeshObject* mesh, int32_t start, int32_t end, const Vec3& pos, const Vec3& dest, int32_t max,
              const NavAvoid* avoid, NavRouteState& state);
