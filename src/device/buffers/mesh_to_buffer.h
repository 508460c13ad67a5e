#pragma once

// A mesh as a new drawable buffer: vertices in the layout the flags choose, light-map coordinates
// from the atlas entries, and the faces sorted into face groups that share textures, written group
// after group. The caller owns the buffer (devBufferDelete).

#include <cstdint>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/face_group.h"
#include "foundation/lists/linked_list.h"

struct AtlasEntry;
struct MeshObject;

// Null when the mesh has no faces. entries: the atlas entries the faces' light-map and vectors numbers
// name, null for the device's list.
EffectBuffer* devBuildMeshBufferEx(RenderDevice& device, const MeshObject* mesh, int32_t flags,
                                   LinkedList<AtlasEntry>* entries);
EffectBuffer* devBuildMeshBuffer(RenderDevice& device, const MeshObject* mesh, int32_t flags);
// Three vertices per mesh vertex, a triangle around each point; null when the mesh has no vertices.
EffectBuffer* devBufferFromPoints(RenderDevice& device, const MeshObject* mesh);
