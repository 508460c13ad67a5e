#pragma once

// Face marks and vertex tags of the modelling commands: a face's `mark` selects it for face-level work
// and its `tag` is what the face-restricted mesh services test; a vertex's `aux` is its tag (vertex-level
// work) and its `mark` a scratch marker of the passes.

#include <cstdint>

struct MeshObject;

// Every face's tag := its mark; returns how many faces are marked.
int32_t genCountTaggedFaces(MeshObject* object);
// The flood of TAGCLOSE (plain neighbours) and FULLTAGCLOSE (welded): savedTag marks the start face s
// when it is a face index; the first such face gets tag 1, and tag 1 spreads through the neighbours
// into faces of tag 0 (faces already tagged 1 spread too, other tags stop it). Tags the face had are
// kept. Returns the face count.
int32_t genTagClose(MeshObject* object, int32_t start, bool plainNeighbours);
// VERTICES CLOSE FACES: vertex marks 1 on the corners of the marked faces, vertex tags 1 on the corners
// of the unmarked faces whose centroid lies within factor x the mean corner distance (squared) of the
// centroid of a marked face in the face window of the spatial sort.
void genTagVerticesNearMarkedFaces(MeshObject* object, float factor);
