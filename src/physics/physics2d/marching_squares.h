#pragma once

// Marching squares over the first byte of 4-byte pixels (rows top to bottom): a pixel whose byte is
// 0 is empty, any other is solid. The grid has a point every `grid` pixels; a cell between four points
// is covered according to which of its corners are solid, and a grid edge whose two ends differ gets
// one crossing vertex where the walk from its first end meets a pixel of another value. The faces on
// both sides of a grid edge share its crossing vertex, so the faces' open edges are the outline.
// Both builders run on the calling thread and keep nothing between calls.

#include <cstdint>

struct MeshObject;

// The builders' work mask: one byte per pixel, 255 - the image's first byte (255 is empty).
struct MarchingMask {
    const uint8_t* values;
    int32_t width, height;
};

// A relief in the x-z plane, 8 units across the image's width and 8 down its height, recentred on
// its vertices' centroid, faces with texture `nt`; the height profile `mode` 1..7 (other values flat)
// lifts it. Null when grid, w or h is not above 0, the image is null or shorter than w * h * 4 bytes,
// or no face is made. The caller owns the mesh.
MeshObject* physicsBuildReliefMesh(const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid,
                                   int32_t nt, int32_t mode);
// A flat triangulation of the solid part, spanning -4 .. 4 around the image's centre; null likewise.
MeshObject* physicsBuildSpriteMesh(const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid);

// From pixel (x, y) along the row (horizontal) or down the column: the x (or y) of the first pixel
// whose value differs from that of (x, y); the width (height) when none does, the start coordinate
// when (x, y) is outside the mask.
float physics2dMaskRunEnd(const MarchingMask& mask, int32_t x, int32_t y, bool horizontal);

// Weighted average over the window from three pixels before to two after in each direction; pixels
// outside the image take part in neither the sum nor the sum of weights. One byte per pixel.
void physics2dBlurMask(const uint8_t* source, uint8_t* target, int32_t width, int32_t height);
