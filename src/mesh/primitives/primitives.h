#pragma once

// Builders that fill an empty mesh with one parametric shape in its local frame, centred on the
// origin: exact array sizes, name "OBJ", faces tagged 0, then relinked with normals by index unless a
// builder says otherwise. A count too small for a shape's formulas, or a shape of more than 2^24
// vertices or faces, leaves the mesh empty (no arrays, counts 0) and named "OBJ". Builders do not
// free arrays the mesh already holds. "Outward" winding: (p1 - p0) x (p2 - p0) points out of the
// shape.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;

// Boxes and flat shapes.
void meshBuildCube(MeshObject* mesh, float x, float y, float z);        // 24 / 12, outward, u mirrored
void meshBuildInwardCube(MeshObject* mesh, float x, float y, float z);  // 24 / 12, inward
void meshBuildBox(MeshObject* mesh, float x, float y, float z);         // 8 / 12, inward
void meshBuildGrid(MeshObject* mesh, float x, float z, int32_t n);      // in the xz plane, facing -y
void meshBuildDisk(MeshObject* mesh, float radius, int32_t segments, int32_t rings);
void meshBuildQuad(MeshObject* mesh, float half);
void meshBuildQuadFromPoints(MeshObject* mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
void meshBuildTriangle(MeshObject* mesh, float radius);
void meshBuildPrism(MeshObject* mesh, float radius, float height);

// Face k = (a, b, c), face k + 1 = (a, c, d), tags 0; the vertices' uv become (0,0), (1,0), (1,1),
// (0,1). No corner texture, no relink.
void meshSetQuadFacesUv(MeshObject* mesh, int32_t k, int32_t a, int32_t b, int32_t c, int32_t d);
// The same two faces with the standard corner texture coordinates; no vertex is written.
void meshSetQuadFaces(MeshObject* mesh, int32_t k, int32_t a, int32_t b, int32_t c, int32_t d);
// Flag-driven attributes (tag, ref, mark, vertex mark, flat regions, planes); returns the last region
// counter run, or 0.
int32_t meshSetAttributesByFlags(MeshObject* mesh, int32_t flags);
// Largest minus smallest position component on axis 0, 1 or 2; -1 for another axis.
float meshGetAxisExtent(const MeshObject* mesh, int32_t axis);

// Shapes of rings about an axis.
void meshBuildUvSphere(MeshObject* mesh, float r, int32_t n);
void meshBuildSphere(MeshObject* mesh, float r, int32_t n);
void meshBuildSphereClosed(MeshObject* mesh, float r, int32_t n); // no seam vertices, inward
void meshBuildSkySphere(MeshObject* mesh, float r, int32_t n, int32_t mirror);
void meshBuildEnviroSphere(MeshObject* mesh, float r, int32_t n);
void meshBuildTorus(MeshObject* mesh, float major, float minor, int32_t n);
void meshBuildCylinder(MeshObject* mesh, float h, float r, int32_t n);
void meshBuildCone(MeshObject* mesh, float h, float r, int32_t n);
void meshBuildTube(MeshObject* mesh, float length, float top, float bottom, int32_t n);
void meshBuildTrunkSegment(MeshObject* mesh, float length, float top, float bottom, int32_t n);
void meshBuildArrow(MeshObject* mesh, float length, float r, int32_t n);

// Troughs, tunnels, stairs.
void meshBuildHalfPipe(MeshObject* mesh, float inner, float outer, float halfDepth, int32_t n);
void meshBuildArc(MeshObject* mesh, float inner, float width, int32_t n);
void meshBuildTunnel(MeshObject* mesh, float a, float b, float c, int32_t d);
void meshBuildTunnelFan(MeshObject* mesh, float a, float b, float c, int32_t n);
void meshBuildStairs(MeshObject* mesh, float a, float b, float c, float e, int32_t n, float radius, float turn);
// A new mesh: the source's vertices pushed out to its radius (a vertex at the origin stays), normals
// as the source's.
MeshObject* meshSpherify(const MeshObject* source);
