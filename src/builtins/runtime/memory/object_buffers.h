#pragma once

// Scene objects packed into bytes and back, as the object-buffer built-ins keep them in a text:
// int32 flag, the mesh record (version 1001), then the added object's sub-mesh record, or the
// world object's int32 bone-section length and section. Buffers reach scripts from files and peers:
// the reader checks every part and changes nothing unless the whole buffer is good.

#include <cstddef>
#include <cstdint>
#include <vector>

struct SceneContext;

// Added (world) object n of the scene as a buffer; empty when n names no object.
std::vector<uint8_t> objectBufferWrite(SceneContext* scene, bool world, int32_t n);

// Reads a buffer into the scene: appended (replace < 0) or in place of object `replace`, which must
// exist. Every face's texture slot is raised by the texture offset. The object's index, or -1 when
// the buffer is damaged, the table is full or `replace` names no object (the scene unchanged).
int32_t objectBufferRead(SceneContext* scene, bool world, const uint8_t* bytes, size_t size, int32_t replace);

// The offset bufferSetObjectTextureOffset sets (0 at start).
extern int32_t objectBufferTextureOffset;
