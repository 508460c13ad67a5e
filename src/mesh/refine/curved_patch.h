#pragma once

// Midpoint subdivision whose new points leave the straight edges along the surface normal: by
// t = (u . normal(low)) x factor x L / R, u the unit edge direction low -> high, L its length and R the
// mesh radius. With outward normals a factor of -1 bulges a convex shape outwards. Corner texture
// coordinates are kept across the weld the operation needs, so texture seams survive.

#include <cstdint>

struct MeshObject;

// The whole mesh: meshRtPatchTagged with tag -1.
MeshObject* meshRtPatch(MeshObject* source, float factor);
// Only faces whose tag equals `tag` (-1: all). Writes the source's corner texture coordinates, reorders
// it spatially and takes its property text. A source without faces gives an empty mesh.
MeshObject* meshRtPatchTagged(MeshObject* source, int32_t tag, float factor);
// The subdivision of an already welded mesh. An edge that no face runs from its high to its low
// vertex keeps its midpoint on the straight edge; a radius of 0 moves nothing.
MeshObject* meshRtPatchSubdivide(const MeshObject* mesh, int32_t tag, float factor);
