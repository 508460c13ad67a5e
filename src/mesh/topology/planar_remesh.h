#pragma once

// Cuts a mesh into regions inside which one flat texture mapping holds (every face turned like the
// region's first face, texture coordinates continuing affinely across shared edges) and gives each
// region its own copies of its vertices, so that a following coplanar simplification never merges
// faces whose texturing would not survive the merge.
//
// The input's face tags become region numbers, its vertex marks are 1 on the last region's vertices,
// and each vertex's group holds the low 16 bits of its result index for the last region that used it
// (result indices themselves are 32-bit, so results above 32,767 vertices are whole).

#include <cstdint>

struct MeshObject;

MeshObject* meshRemeshPlanarRegions(MeshObject* mesh);
// Tags with region number r the faces reachable from face d whose orientation matches seed s's
// and whose texture coordinates continue the mapping of the face they are entered from. Nothing
// happens for an out-of-range face.
void faceGrowPlanarTextureRegion(MeshObject* mesh, int32_t d, int32_t s, int32_t r);
