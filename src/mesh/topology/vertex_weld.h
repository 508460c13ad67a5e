#pragma once

// Welding: vertices that coincide within tolerances become one vertex of a new mesh, and faces follow
// their corners. The window welds sort the source spatially (it is reordered in place) and compare
// each vertex with the 2W vertices before it, W the sort's largest bucket; the grid weld snaps
// positions to a grid and keeps the source's order. Every weld leaves the source alive; its working
// fields (vertex mark, aux, aux2, group; face radius) are overwritten.
// The opposite operation splits vertices whose faces need different corner texture coordinates.

#include <cstdint>

struct MeshObject;

// The object settings welds and simplifications carry: position, rotation, planes, planeCount,
// intTableA, renderFlags0/2/3, renderFlagByte, packWordA.
void meshCarryHeader(MeshObject* to, const MeshObject* from);

// Vertices of one face-tag group closer than sqrt(factor x toleranceFine) with uv within
// toleranceMedium; faces left with two equal corners are dropped. Never null.
MeshObject* meshWeldVerticesScaled(MeshObject* mesh, float factor);
// As above, also comparing the second texture pair kept in blendIndices.
MeshObject* meshWeldVerticesScaledUv2(MeshObject* mesh, float factor);
// Vertices closer than distance with uv closer than textureTolerance merge only when the faces using
// them carry the same tag; faces left with two equal corners are dropped. Never null.
MeshObject* meshWeldWithinTags(MeshObject* mesh, float distance, float textureTolerance);
// Each vertex merges into an earlier unmerged one within distance and texture tolerance; morph keys
// follow, the property text moves to the result. Never null.
MeshObject* meshWeldVerticesRoots(MeshObject* mesh, float distance, float textureTolerance);
// Only vertices of faces with a nonzero tag seek (all, when no face has one); every face survives;
// the text moves to the result. A negative texture tolerance lets texture coordinates differ freely.
// Null when the mesh has no faces.
MeshObject* meshWeldVerticesKeepFaces(MeshObject* mesh, float distance, float textureTolerance);
// meshWeldMarkedVertices with the face origins kept.
MeshObject* meshWeldVertices(MeshObject* mesh, float distance, float textureTolerance);
// Removes faces touching a NaN position (NaN texture coordinates become 0) and welds the vertices of
// the marked faces (of all, when none is marked); keepOrigin 0 gives each face its source index in
// origin0. Null when no face remains. A run that must stop (meshWorkMustStop) ends the search: the
// vertices not yet searched stay unmerged.
// The source's vertices leave spatially sorted with their working fields written: mark 1 on a seeker
// that stayed, aux the result index, aux2 the representative (-1 none). The copies keep every field
// of their source vertex but the world slots; the result keeps position, rotation, bounds, name, a
// copy of the text and the object settings.
MeshObject* meshWeldMarkedVertices(MeshObject* mesh, float distance, float textureTolerance, int32_t keepOrigin);
// meshWeldVertices for a caller that drops a stopped weld: null, and the working fields unwritten,
// when the run must stop during the search.
MeshObject* meshWeldVerticesOrStop(MeshObject* mesh, float distance, float textureTolerance);
// The standard call: toleranceFine, texture 0.001, part numbers kept.
MeshObject* meshWeldDefault(MeshObject* mesh);
// In place: vertex mark 1, or 0 for a non-finite position; non-finite texture coordinates become 0;
// face tag 1 when all three corners are marked. When a face is dropped or a position was bad the
// faces tagged 1 (with their vertices) replace the geometry; non-finite pose components become 0.
// Returns 1 when something changed.
int32_t meshSanitize(MeshObject* mesh);
// Vertices in one grid cell of size s (cell (trunc(N x), trunc(N y), trunc(N z)), N = trunc(1/s))
// become the first of them; faces are dropped only when all three corners meet; each face's mark is
// its source index (16 bits). Normals are carried, not recomputed. Never null.
MeshObject* meshWeldVerticesGrid(MeshObject* mesh, float cellSize);
MeshObject* meshWeldVerticesDefault(MeshObject* mesh);

// In place: a vertex whose faces' corner texture coordinates differ is split so each corner's
// coordinate becomes a vertex uv (the first corner keeps the vertex); morph keys follow the split.
void meshSplitVerticesByCornerUV(MeshObject* mesh);
