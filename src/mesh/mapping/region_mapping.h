#pragma once

// Texture coordinates region by region: the faces of the working selection (the marked faces, or
// all) are grouped into coplanar or connected regions, and each region is projected onto its plane in
// the frame of one of its boundary edges, scaled to fill the unit square. The planar variants end
// with meshMappingInvertV; the radial ones turn the frame so that v grows away from the vertical axis
// through the object's origin. A vertex shared by two regions keeps the later region's coordinates.
// Afterwards every selected face has mark 1 (the others 0) and the vertex marks and aux are 0.

struct MeshObject;

void meshMappingPlanar(MeshObject* mesh);          // coplanar regions, planar frame
void meshMappingPlanarByRegion(MeshObject* mesh);  // connected regions (stored neighbours), planar frame
void meshMappingRadial(MeshObject* mesh);          // connected regions, radial frame
void meshMappingPlanarRadial(MeshObject* mesh);    // coplanar regions, radial frame
