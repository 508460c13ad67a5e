#pragma once

// Joins, one-face plane splits, doubled faces and wrapped texture coordinates: the mesh operations the
// cutting, fracture and mapping bodies build on.

#include <cstdint>

struct MeshObject;

// A new mesh: a's vertices then b's (position, normal, uv), a's faces then b's with b's indices raised
// by a's vertex count (normal, texture, texture2, origin0, tag, faceByte kept); relinked. No header
// field is copied. Null when the sum passes the size cap.
MeshObject* meshJoin(const MeshObject* a, const MeshObject* b);
// As meshJoin, a's faces turned: corners 0, 2, 1 and negated normals.
MeshObject* meshJoinReversed(const MeshObject* a, const MeshObject* b);

// Splits face f of mesh by the plane of cutter's face g (its world normal through its first corner's
// world position) when the plane crosses it beyond sign x toleranceFine: two vertices and three faces
// (tag 1) are appended and f's tag becomes 0. Corner distances go to the corners' aux2 (as floats).
// The caller has room for 2 more vertices and 3 more faces in the arrays (counts grow). Indices
// outside either mesh do nothing.
void meshSplitFaceByPlane(MeshObject* mesh, int32_t f, const MeshObject* cutter, int32_t g, float sign);
// Room for the splits: the arrays are reallocated to hold extraVertices and extraFaces more. False
// (nothing changed) past the size cap.
bool meshReserveSplits(MeshObject* mesh, int32_t extraVertices, int32_t extraFaces);

// A new mesh: the marked faces (non-zero mark) get a reversed twin on duplicated vertices (aux 1,
// twins mark 1). A copy when nothing is marked. Null when over the size cap.
MeshObject* genDoubleMarkedFaces(const MeshObject* mesh);

// Faces whose texture coordinates wrap (two corners more than 0.75 apart in v or u) get the wrapped
// corner on a copy of its vertex lowered by 1 on that axis. Returns 1 when a copy was made.
int32_t meshFixWrappedUV(MeshObject* mesh);
