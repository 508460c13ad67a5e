#pragma once

// Subdivision smoothing: every usable triangle is cut into nine (edges in thirds plus the centroid)
// or four (edge midpoints), the pieces are welded, every interior vertex is relaxed twice towards the
// mean of its neighbours and the per-corner texture coordinates are restored.

#include <cstdint>
#include <vector>

struct MeshObject;

// The refined mesh (1 to 9), owned by the caller; null when no face survives, the result would pass
// genSizeCap or the memory budget (logged), or the run's stop request came during the weld. The source leaves with its vertices spatially sorted and its face tags overwritten (1 for
// a split face, else 0).
MeshObject* genSubdivideNurbs(MeshObject* source);
// The same with the 1-to-4 split.
MeshObject* genSubdivideNurbsLow(MeshObject* source);

// The face classification and edge numbering of both passes: every face's tag becomes 1 when all three
// of its squared edge lengths exceed toleranceFine (and are finite), else 0; the directed edges
// (c0, c1), (c1, c2), (c2, c0) of the split faces are numbered in order of first entry, the reversed
// pair counting as another edge. edges receives (a, b) per edge; faceEdges three edge numbers per face
// (-1 for a face not split). Returns the number of split faces.
int32_t genSubdivideCollectEdges(MeshObject* source, std::vector<int32_t>& edges, std::vector<int32_t>& faceEdges);
