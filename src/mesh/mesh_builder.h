#pragma once

// Accumulates vertices and faces of many meshes into two fixed-capacity arrays and turns them into one
// new mesh. Appends that do not fit are cut off at the capacities; no face ever refers to a vertex that
// was not appended. The owner releases the arrays with meshBuilderRelease.

#include <cstdint>

#include "mesh/mesh_record.h"

struct MeshBuilder {
    int32_t vertexCount;
    int32_t faceCount;
    MeshVertex* vertices;
    MeshFace* faces;
    int32_t vertexCapacity;
    int32_t faceCapacity;
    int32_t marker; // -1 at construction; owned by callers
};

inline constexpr int32_t MESH_BUILDER_DEFAULT_VERTICES = 150000;
inline constexpr int32_t MESH_BUILDER_DEFAULT_FACES = 50000;

MeshBuilder* meshBuilderInit(MeshBuilder* builder, int32_t vertexCapacity, int32_t faceCapacity);
MeshBuilder* meshBuilderInitDefault(MeshBuilder* builder);
// Deletes both arrays; the builder is then empty with capacities 0.
void meshBuilderRelease(MeshBuilder* builder);

void meshBuilderAppendLocal(MeshBuilder* builder, const MeshObject* mesh);
// Uses the mesh's world positions and normals.
void meshBuilderAppendWorld(MeshBuilder* builder, const MeshObject* mesh);
// Writes the mesh's world fields from the matrix, then appends them (the builder's group is kept).
void meshBuilderAppendTransformed(MeshBuilder* builder, MeshObject* mesh, const Mat4& matrix);
// Plane by plane, each plane with vertices of its own; a plane that does not fit whole is dropped.
// Leaves the source's face and vertex marks and vertex aux changed; the faces must be linked.
void meshBuilderAppendByPlanes(MeshBuilder* builder, MeshObject* mesh);
// Every face with three vertices of its own, texture coordinates shifted by whole units so the least
// lies in [-1, 0); a face that does not fit is dropped. Same source changes as by planes.
void meshBuilderAppendFacesApart(MeshBuilder* builder, MeshObject* mesh);

// A new unnamed mesh holding copies of the builder's vertices and faces; the builder is unchanged.
MeshObject* meshBuilderToMesh(const MeshBuilder* builder);
void meshBuilderRelinkFaceVertices(MeshBuilder* builder);
void meshBuilderComputeNeighbours(MeshBuilder* builder);
int32_t meshBuilderNeighbourEdge0(const MeshBuilder* builder, int32_t face);
int32_t meshBuilderNeighbourEdge1(const MeshBuilder* builder, int32_t face);
int32_t meshBuilderNeighbourEdge2(const MeshBuilder* builder, int32_t face);
// Tags the faces with tag 0 reachable from start through stored neighbours whose normal stays within
// toleranceMedium of the seed's (dot > 1 - toleranceMedium).
void meshBuilderFloodTag(MeshBuilder* builder, int32_t start, int32_t seed, int32_t tag);
