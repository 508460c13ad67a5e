#pragma once

// Storage of an EffectBuffer: sizing from the format flags, the dynamic GPU buffers with their CPU
// copies, mapping, the vertex and index setters, morph-key refreshes, release and effect sharing.
// Callers allocate, map, write with the setters and unmap. Every setter writes the mapped memory and
// the CPU copy alike, and writes nothing when the stream is not mapped or a number lies outside the
// buffer (or, for key refreshes, outside the mesh).

#include <cstdint>

#include "device/buffers/effect_buffer.h"
#include "device/device_backend.h"

struct MeshObject;

void devBufferAttach(EffectBuffer& buffer, RenderDevice& device);
void devBufferAlloc(EffectBuffer& buffer, int32_t vertexCount, int32_t indexCount);
// Replaces any storage the buffer had. Key streams exist only with flag 0x80000.
void devBufferAllocEx(EffectBuffer& buffer, int32_t vertexCount, int32_t indexCount, int32_t keyCount);

// Position, normal, colour and uv0 go to the mapped key's copy while a key is mapped; the others
// always to the base copy.
void devBufferSetPosition(EffectBuffer& buffer, int32_t i, float x, float y, float z);
void devBufferSetPositionFrom(EffectBuffer& buffer, int32_t i, const float* xyz);
void devBufferSetNormal(EffectBuffer& buffer, int32_t i, const float* xyz);  // only with flag 0x8
void devBufferSetColour(EffectBuffer& buffer, int32_t i, float r, float g, float b);
void devBufferSetColourA(EffectBuffer& buffer, int32_t i, float r, float g, float b, float a);
void devBufferSetUv(EffectBuffer& buffer, int32_t i, float u, float v);
void devBufferSetUvFrom(EffectBuffer& buffer, int32_t i, const float* uv);
void devBufferSetUv1(EffectBuffer& buffer, int32_t i, float u, float v);
void devBufferSetUv1From(EffectBuffer& buffer, int32_t i, const float* uv);
void devBufferSetUv2(EffectBuffer& buffer, int32_t i, float u, float v);
void devBufferSetUv3(EffectBuffer& buffer, int32_t i, float u, float v);
// Blend float k (0 to 3) holds 2 x bone + weight; each setter keeps the other part.
void devBufferSetBlendBone(EffectBuffer& buffer, int32_t i, int32_t k, int32_t bone);
void devBufferSetBlendWeight(EffectBuffer& buffer, int32_t i, int32_t k, float weight);
void devBufferSetTriangle(EffectBuffer& buffer, int32_t t, int32_t a, int32_t b, int32_t c);

// Rewrites positions and normals of stream n (0: the base stream, else key n - 1) from the mesh
// through the buffer's vertex and face sources; only the GPU memory, not the CPU copies.
void devBufferUpdateKey(EffectBuffer& buffer, int32_t n, const MeshObject* mesh);

// Releases storage, sources, face groups, the level-of-detail alternate and the companion; the effect
// when no other buffer still holds it. The record can be allocated again.
void devBufferFree(EffectBuffer& buffer);
// devBufferFree, then delete (a record made with new). Null is ignored.
void devBufferDelete(EffectBuffer* buffer);
// Draws with the owner's effect from now on; returns the owner's translator.
ShaderTranslator* devBufferShareEffect(EffectBuffer& buffer, EffectBuffer& owner);
