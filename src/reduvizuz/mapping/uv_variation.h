#pragma once

// Texture-coordinate variation: DISPATCHMAP shifts whole connected regions of the marked faces by
// random whole units, RECURS MAPPING writes into v how many face rings a vertex lies from the marked
// faces.

#include <cstdint>

struct MeshObject;

// A new mesh: the unmarked faces, then the marked ones whose regions were shifted by 1 in u when a
// table draw mod 1000 exceeds threshold, and in v likewise by a second draw (a vertex keeps the shift
// of the first region to reach it). Marks, aux and tags cleared; changed. A copy without marks.
MeshObject* genDispatchMap(MeshObject* mesh, int32_t threshold);
// From the faces tagged 1, each ring of stored neighbours with tag 0 gets the next tag; returns the
// first tag no face received.
int32_t genGrowFaceRings(MeshObject* mesh);
// Welded neighbours, marks into tags, rings; every vertex's v := its ring (the highest ring of the faces
// using it) / n; face marks cleared; changed.
void genRecursMapping(MeshObject* mesh);
