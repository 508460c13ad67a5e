#pragma once

// The mesh record (version 1001) used by swap files, memory packs and script memory buffers. Whether
// vertex and face entries carry their extended part follows the mesh's `full`; the stream does not
// say, so writer and reader must agree.

#include <cstdint>

struct ByteReader;
struct ChunkStream;
struct MeshObject;

inline constexpr int32_t MESH_RECORD_VERSION = 1001;
inline constexpr int32_t MESH_RECORD_HEADER_SIZE = 436; // up to the property text
inline constexpr int32_t MESH_VERTEX_ENTRY_SIZE = 20;
inline constexpr int32_t MESH_VERTEX_ENTRY_FULL_SIZE = 64;
inline constexpr int32_t MESH_FACE_ENTRY_SIZE = 12;
inline constexpr int32_t MESH_FACE_ENTRY_FULL_SIZE = 84;

void meshSerialize(const MeshObject* mesh, ChunkStream& stream);

// Reads one record into mesh, replacing its geometry, text and morph keys; the record's other stored
// fields are overwritten and the rest of the mesh is kept. The record is checked whole first (counts
// against the bytes left, face indices, morph-key count, text length); a record that is refused, or
// whose version is not 1001, leaves the mesh as it was and gives false.
bool meshDeserialize(MeshObject* mesh, ByteReader& reader);

// The two halves of meshDeserialize, for readers of several records that apply all or none: a new
// mesh holding the record (normals recomputed), or null when it is refused; then the hand-over, which
// deletes `record`.
MeshObject* meshReadRecord(ByteReader& reader, uint8_t full);
void meshTakeRecord(MeshObject* mesh, MeshObject* record);
