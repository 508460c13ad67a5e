#pragma once

// Chamfering: every flat region of a mesh (edge-connected faces with parallel normals) shrinks inwards
// by a width, facing region borders are joined by two-face strips, and the holes where three or more
// regions meet are closed by triangle fans. Every result face is wound against its source face.

#include <cstdint>
#include <vector>

struct MeshObject;

// A new mesh; the source is changed on the way (it ends holding its flat regions split apart, with
// its working fields overwritten and its vertices spatially sorted) and is freed by the caller. The
// width is halved per region until it fits twice into the region's shortest edge. A source without
// faces gives an empty mesh.
MeshObject* meshBevel(MeshObject* source, float width);
// A new mesh in which every flat region has vertices of its own; each face's tag is its region number
// (1, 2, ... in order of the regions' lowest faces). Overwrites the source's tags and marks and its
// stored neighbours. The result has the source's settings but no name.
MeshObject* meshSplitFlatRegions(MeshObject* mesh);
// Region fill through the stored neighbours (meshComputeFaceNeighbours): a face with tag 0 whose
// normal is within toleranceMedium of the reference face's (or shorter than 0.1: degenerate) takes
// `value`, and the fill goes on through its neighbours. `written` receives the faces tagged, in fill
// order.
void meshFloodTagFlatRegion(MeshObject* mesh, int32_t start, int32_t reference, int32_t value,
                            std::vector<int32_t>* written = nullptr);
