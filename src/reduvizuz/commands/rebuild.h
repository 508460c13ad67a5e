#pragma once

// MERGEVERTICES' steps: one short interior face collapsed to its centroid at a time.

#include <cstdint>

struct MeshObject;
class SearchedNeighbours;

// True when face a and its three neighbours have neighbours across every edge, and every face that
// uses one of a's vertices has too (a closed vertex fan).
bool genFaceIsInterior(const MeshObject* mesh, const SearchedNeighbours& neighbours, int32_t a);
// Welds the object (marked faces' vertices), collapses the first interior face with two edges shorter
// than length to its centroid, welds again and takes the result in place. The face's index in the
// weld, or -1 when none qualifies (the object unchanged).
int32_t genCollapseShortFace(MeshObject* object, float length);
