#pragma once

// Reorders a mesh in place into 512 buckets along the longest axis of its box, so that vertices at
// equal or nearly equal positions end up close together. Afterwards face indices, face vertex
// pointers and morph keys agree with the new order, and every face's radius holds its centroid's
// coordinate on the sort axis.

#include <cstdint>

struct MeshObject;

inline constexpr int32_t SPATIAL_SORT_BUCKETS = 512;
inline constexpr int32_t SPATIAL_SORT_MIN_VERTICES = 256;

// The largest number of vertices in one bucket, or the vertex count when nothing was sorted (fewer
// than 256 vertices, or faces spread no more than toleranceMedium along the axis).
int32_t meshSpatialSortVertices(MeshObject* mesh);
// As above, bucketing the faces by their corners' spread as well; returns the face search window.
int32_t meshSpatialSortFaces(MeshObject* mesh);
