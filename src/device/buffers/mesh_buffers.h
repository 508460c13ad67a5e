#pragma once

// Effect buffers filled from meshes: a plain copy of the mesh, the edge quads and caps of a stencil
// shadow volume, and the quads of the crease edges. Each builder stores its flags in the buffer and
// replaces whatever it held.

#include <cstdint>

#include "device/buffers/effect_buffer.h"

struct MeshObject;
struct MeshVertex;

// One buffer vertex per mesh vertex, three indices per face.
void devBufferFromMesh(EffectBuffer& buffer, const MeshObject* mesh, int32_t flags);
// A unit box (format 3: position, colour, texture coordinates), built from a temporary mesh.
void devBufferUnitMesh(EffectBuffer& buffer);
// A zero-area quad per edge carrying the normals of its two faces, then (unless 0x100000) every face
// with its normal reversed. With 0x1000000 the key streams get the same geometry for each morph key;
// the mesh ends as it was, its world positions and normals holding the positions and normals. A mesh
// without vertices or faces leaves the buffer as it was.
void devBufferEdges(EffectBuffer& buffer, MeshObject* mesh, int32_t flags);
// The quads of the crease edges only (edges whose faces are not coplanar), without caps.
void devBufferAdjacency(EffectBuffer& buffer, const MeshObject* mesh, int32_t flags);
// devBufferAdjacency with flags 0x100D.
void devBufferAdjacencyDefault(EffectBuffer& buffer, const MeshObject* mesh);
// Whether the welded edge a -> b has a face on each side and the two face normals differ by more than
// the normal tolerance. weld: the weld map, null for none.
bool meshIsCreaseEdge(const MeshObject* mesh, int32_t a, int32_t b, const int32_t* weld);

// The four weights (from the vertex's colour) and bone numbers (from its blend indices) of a skinned
// vertex, each keeping the other part of its blend float.
void devBufferSetBlendFrom(EffectBuffer& buffer, int32_t i, const MeshVertex& vertex);
// The second uv pair of a vertex: the bytes of its blend indices read as two floats.
void meshVertexSecondUv(const MeshVertex& v, float uv[2]);
// A vertex's colour: with FORMAT_FIRST_COLOUR its second position and the float in its aux2 bytes as
// alpha, else its own colour.
void devBufferSetColourFrom(EffectBuffer& buffer, int32_t i, const MeshVertex& vertex, int32_t flags);
