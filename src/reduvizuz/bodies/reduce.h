#pragma once

// Reduction and simplification bodies: the quadric decimation that keeps a percentage of an object's
// welded faces (REDUCE in its forms, LOD), the coplanar simplification at n times the usual
// tolerances (OEF) and the weld-and-merge tidy-up (OPTIMIZE). Each returns a new mesh and leaves the
// object as it was; null means "keep the object" (its weld left no face, the work passed the size
// cap, or OEF was given n <= 0). The left Shift state is read by the caller and passed in.

#include <cstdint>

struct MeshObject;

// Corner texture coordinates stored from the vertices, a weld accepting any texture coordinates, the
// decimator (face neighbours computed first for faces and aggressive) run to percent x the welded
// face count / 100 with cost exponent 7 (faces) or 10 (the others), the result rewelded in place; the
// object's pose, name and settings. A target not below the welded count runs no pass.
MeshObject* genReduceFaces(MeshObject* object, int32_t percent, bool leftShift);
MeshObject* genReduceAggressive(MeshObject* object, int32_t percent, bool leftShift);
MeshObject* genReduceEdges(MeshObject* object, int32_t percent, bool leftShift);
MeshObject* genReduceForLod(MeshObject* object, int32_t percent, bool leftShift);

// The object takes the arrays of its weld at toleranceFine with texture tolerance 0.0005, or 0.04
// while left Shift is held. An object the weld would leave without faces is not changed.
void genReweldInPlace(MeshObject* object, bool leftShift);

// Scaled by 1 / n, welded (fine, medium x 0.1), coplanar faces merged, scaled back, welded again;
// changed, tags and marks 0, bounds from the vertices, the object's name and material word.
MeshObject* genSimplifyScaled(MeshObject* object, float n);

// Welded (fine, 0.001), tags and marks 0, connected coplanar faces merged per tag (a copy of the weld
// when that gives nothing); the object's material and export words.
MeshObject* genOptimize(MeshObject* object);
