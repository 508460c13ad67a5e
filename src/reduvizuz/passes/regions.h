#pragma once

// Passes over connected groups of faces. They read the stored face neighbours
// (meshComputeFaceNeighbours) and use the face tag as the region number, 0 meaning none yet.
// Face indices from callers are checked: out of range does nothing.

#include <cstdint>

struct MeshObject;

// Every face reachable from start through faces of tag 0 (start included) gets tag r; nothing
// happens when start's tag is not 0. Walks an explicit stack.
void genFloodTagRecursive(MeshObject* mesh, int32_t start, int32_t r);
// Start gets tag r; then every face of tag r (those that held it before included) spreads r to its
// untagged neighbours, in passes over the faces until one changes nothing.
void genFloodTag(MeshObject* mesh, int32_t start, int32_t r);
// When start is untagged, the flood of genFloodTag through neighbours whose normals agree (dot above
// 0.94); then always one growth pass in which each face holding r, as it is visited, gives r to all
// its neighbours.
void genFloodTagSmooth(MeshObject* mesh, int32_t start, int32_t r);
// Numbers the smooth regions, sorts them by size and marks (mark 1) the faces of the large ones, those
// before the first sharp drop in size; every region when there is no drop.
void genMarkLargeSmoothRegions(MeshObject* mesh);
// For each neighbour n of face a: value = (radius of n + value) x 0.5, and each corner of n closer to
// a's centre than a's radius (squared distance against the radius) gets group 1.
void genMarkVerticesNearFace(MeshObject* mesh, int32_t a, float& value);
