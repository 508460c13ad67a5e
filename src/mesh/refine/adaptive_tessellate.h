#pragma once

// Refinement of chosen edges only: a face with one, two or three split edges becomes two, three or
// four faces. Vertices and faces are numbered as in the full midpoint split (tessellate.h); output
// faces start as copies of their source face. Split midpoints get colour (0.8, 0.2, 0, 0) and blend
// indices (low's first, high's first, 0, 0).

#include <cstdint>

struct MeshObject;

// Faces are classified by their edge lengths against `length` (class written into the source face's
// mark): 0 no edge longer, kept; 2 no edge shorter, split four ways; 1 otherwise, three faces around
// the two edges beside its last short edge. A length that is not a number counts as not longer and as
// short. Morph keys are extended (a midpoint takes its low endpoint's entries); output marks are 0.
MeshObject* meshTesselateByLength(MeshObject* source, float length);
// The same for the faces tagged `tag`; every other face is class 0.
MeshObject* meshTesselateByLengthTagged(MeshObject* source, int32_t tag, float length);
// Splits every edge whose two vertices have a nonzero mark (read by index, so stale face vertex
// pointers do no harm).
// Split faces get radius -1; every output tag is 0, marks stay. No morph keys.
MeshObject* meshTesselateMarked(const MeshObject* source);
