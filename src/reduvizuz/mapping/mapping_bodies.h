#pragma once

// Texture mapping bodies: a spherical mapping around an axis (optionally relaxed into an unfolding),
// the unfolding of the whole object into the unit square, and the atlas that unfolds each connected
// region into its own grid cell.

#include <cstdint>

struct MeshObject;

// Woken, neighbours, aux cleared; u = latitude / pi + 0.5 along the axis (0 X, 1 Y, 2 Z), v =
// longitude / 2 pi; wrapped faces fixed until none is left; tags and marks 0; organic: relaxed 32 x 4;
// then fitted into the unit square, unused vertices dropped; changed. A vertex at the origin has
// latitude 0.
void genMapSpherical(MeshObject* object, int32_t axis, bool organic);
// Every vertex's texture coordinates scaled from their bounds into (u0, v0)-(u0 + w, v0 + h); a single
// u (or v) goes to the middle of the rectangle on that axis.
void genFitTextureRect(MeshObject* object, float u0, float v0, float w, float h);
// MAPPER PARADIZE: tags and marks cleared, the whole object relaxed 16 x 4 as one region, the result
// fitted into the unit square.
void genMapParadize(MeshObject* object);
// MAPPER PARADIZE HEAVENLY: the connected regions (stored neighbours) relaxed 8 x 4 each into their
// cell of an a x b grid (k - 1 mod a, k - 1 div a), in label order.
void genMapParadizeAtlas(MeshObject* object);
// The grid of HEAVENLY for n regions: the fixed table up to 16, else a = trunc(sqrt(n)), b = n / a + 1.
void genAtlasGrid(int32_t n, int32_t& a, int32_t& b);
