#pragma once

// Construction, allocation, copies, extraction and release of mesh objects. A heap mesh ends with
// meshFree, physicsBodyRelease of its body, then delete (meshDelete does all three); a mesh held by
// value is freed with meshFree and ends with meshPhysicsBodyRelease.

#include <cstdint>

#include "mesh/mesh_record.h"

// Every default of the record, and the body's constructor. Returns the mesh.
MeshObject* meshObjectInit(MeshObject* mesh);
void meshPhysicsBodyRelease(MeshObject* mesh);
// meshFree, physicsBodyRelease, delete; null is ignored.
void meshDelete(MeshObject* mesh);

// New zeroed arrays of nv vertices (also when nv is 0) and nf faces (null when nf is 0); counts set,
// renderFlags0 0. The old arrays are not freed: callers free or hand them over first.
void meshAllocArrays(MeshObject* mesh, int32_t nv, int32_t nf);
inline void faceSetVertexIndices(MeshFace& face, int32_t a, int32_t b, int32_t c)
{
    face.v0 = a;
    face.v1 = b;
    face.v2 = c;
}
void meshRelinkFaceVertices(MeshObject* mesh);

// Releases everything the mesh owns except its body; the record stays usable. A mesh asleep in memory
// loses its pack, one asleep in a swap file its file; either way it is then awake and empty.
void meshFree(MeshObject* mesh);

// Deep copies: geometry, morph keys, text, name and the object settings; not intTableB, renderFlags4,
// bounds, matrices, sub-meshes, the body or the swap state.
MeshObject* meshClone(const MeshObject* source);
MeshObject* meshCloneInto(const MeshObject* source, MeshObject* destination);
// The same, turned inside out: v1 and v2 exchanged, corner UVs 1 and 2 exchanged, normals negated.
MeshObject* meshCloneInverted(const MeshObject* source);
MeshObject* meshCloneInvertedInto(const MeshObject* source, MeshObject* destination);
// In place: v1 and v2 exchanged, relinked, normals negated when negate is non-zero; corner blocks kept.
void meshFlipWinding(MeshObject* mesh, int32_t negate);
void meshInvertOrientation(MeshObject* mesh);

// The faces tagged `tag` as a mesh of their own; null when none (nothing allocated). Writes the
// source's vertex marks.
MeshObject* meshExtractByTag(MeshObject* source, int32_t tag);
// The mesh's vertex and face arrays and morph keys are freed and replaced by the donor's (counts
// included); the emptied donor is deleted.
void meshTakeGeometry(MeshObject* mesh, MeshObject* donor);
// selector >= 0: faces whose texture is selector; < 0: faces whose texture is not -(selector + 1).
// Always a new mesh.
MeshObject* meshExtractByTexture(MeshObject* source, int32_t selector);

// A name without a NUL within 128 characters becomes "OBJ".
void meshCopyName(MeshObject* destination, const MeshObject* source);
// The object settings every copy carries: placement, planes, the int table, render flags and pack
// words (not the name).
void meshCopySettings(MeshObject* to, const MeshObject* from);
// Length of the property text: the C string, or with k morph keys the first k strings with the k - 1
// NULs between them. 0 without text.
int32_t meshTextSize(const MeshObject* mesh);
// A C-heap copy of the text by that length, NUL-terminated; null without text.
char* meshCopyText(const MeshObject* mesh);

void meshClearFaceAttributes(MeshObject* mesh);
void meshResetFaceMarks(MeshObject* mesh);

void intArrayRelease(IntArray& array);
void modelKeyTablesRelease(ModelKeyTables& tables);
