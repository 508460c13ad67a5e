/*
 * Manages an effect buffer's memory from allocation to release: the GPU streams, the CPU copies
 * that mirror them, and the effect that several buffers may share. Allocation drops the old
 * storage, derives the stride and field offsets from the format flags, then creates both sides and
 * fills in default values. The vertex setters go through one bounds-checked write that needs a
 * mapped stream, so the order is flags, allocate, map, set, unmap. A shared effect is counted
 * through a heap integer common to its holders, and the last one to let go destroys it.
 */
#include "device/buffers/effect_storage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "device/buffers/vertex_formats.h"
#include "device/device_utils.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "mesh/mesh_record.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

// Nulls the pointers and zeroes the counts it handles, so a second run finds nothing to free. The
// vertex and face sources go too and have to be supplied again after each allocation.
void freeStorage(EffectBuffer& buffer) {
    devBufferReleaseGpu(buffer);
    // keyCount can be positive without key blocks, when the format lacks FORMAT_KEYS, hence the
    // test inside the loop.
    for (int32_t k = 0; k < buffer.keyCount; ++k)
        if (buffer.keyVertices) std::free(buffer.keyVertices[k]);
    delete[] buffer.keyVertices;
    buffer.keyVertices = nullptr;
    buffer.keyCount = 0;
    std::free(buffer.cpuVertices);
    std::free(buffer.cpuIndices);
    buffer.cpuVertices = nullptr;
    buffer.cpuIndices = nullptr;
    buffer.vertexCursor = nullptr;
    buffer.indexCursor = nullptr;
    buffer.mappedKey = -1;
    buffer.vertexCapacity = buffer.indexCapacity = buffer.vertexCount = buffer.indexCount = 0;
    delete[] buffer.adjacency;
    delete[] buffer.adjacencyFaces;
    buffer.adjacency = nullptr;
    buffer.adjacencyFaces = nullptr;
}

// Where field bytes [offset, offset + size) of vertex i go: the mapped stream and the CPU copy it
// mirrors (the mapped key's copy when keyCopy is set and a key is mapped). False when nothing may be
// written: no stream mapped, a vertex outside the buffer, or a field that does not fit the vertex.
bool vertexField(EffectBuffer& buffer, int32_t i, int32_t offset, int32_t size, bool keyCopy, uint8_t** mapped,
                 uint8_t** copy) {
    // With a stride of 32, an 8-byte field at offset 24 just fits (24 + 8 = 32); one at 28 is
    // refused, as it would spill into the next vertex.
    if (!buffer.vertexCursor || i < 0 || i >= buffer.vertexCapacity || offset < 0 || offset + size > buffer.stride)
        return false;
    uint8_t* base = buffer.cpuVertices;
    if (keyCopy && buffer.mappedKey >= 0) base = buffer.keyVertices ? buffer.keyVertices[buffer.mappedKey] : nullptr;
    // Widened before multiplying, because vertex number times stride can pass the 32-bit range.
    size_t at = size_t(i) * size_t(buffer.stride) + size_t(offset);
    *mapped = buffer.vertexCursor + at;
    *copy = base ? base + at : nullptr;
    return true;
}

void writeField(EffectBuffer& buffer, int32_t i, int32_t offset, const void* bytes, int32_t size, bool keyCopy) {
    uint8_t *mapped, *copy;
    if (!vertexField(buffer, i, offset, size, keyCopy, &mapped, &copy)) return;
    std::memcpy(mapped, bytes, size_t(size));
    if (copy) std::memcpy(copy, bytes, size_t(size));
}

// Position of an attribute with the buffer's shift, -1 when its format has none.
int32_t fieldOffset(const EffectBuffer& buffer, VertexField field) {
    int32_t at = devFieldPosition(buffer.baseFormat, field);
    // A missing attribute must stay -1: adding a shift of 16 first would turn it into a plausible
    // offset of 15.
    return at < 0 ? -1 : at + buffer.fieldOffset1;
}

void writePair(EffectBuffer& buffer, int32_t i, VertexField field, float u, float v, bool keyCopy) {
    int32_t at = fieldOffset(buffer, field);
    const float uv[2] = {u, v};
    if (at >= 0) writeField(buffer, i, at, uv, 8, keyCopy);
}

// The base copy's blend float k of vertex i, or false when it may not be written.
bool blendFloat(EffectBuffer& buffer, int32_t i, int32_t k, float* value) {
    uint8_t *mapped, *copy;
    // The blend floats follow the 12-byte position, so k = 3 covers bytes 24 to 27. The value is
    // read from the CPU copy, not from mapped memory, so a missing copy also counts as a refusal.
    if (k < 0 || k > 3 || !vertexField(buffer, i, 12 + 4 * k, 4, false, &mapped, &copy) || !copy) return false;
    std::memcpy(value, copy, 4);
    return true;
}

// Destroys what the effect fields point at.
void destroyEffect(EffectBuffer& buffer) {
    if (buffer.compiledEffect) {
        devFxDestroy(*buffer.compiledEffect);
        delete buffer.compiledEffect;
    }
    if (buffer.translator) {
        shtFreeTranslator(*buffer.translator);
        delete buffer.translator;
    }
}

// A counted effect is destroyed when its count reaches zero, and an uncounted one by the buffer
// that owns it. A sharer without a counter, whose owner had no effect when sharing began, destroys
// nothing.
void releaseEffect(EffectBuffer& buffer) {
    if (buffer.effectHolders) {
        if (--*buffer.effectHolders == 0) {
            destroyEffect(buffer);
            delete buffer.effectHolders;
        }
        buffer.effectHolders = nullptr;
    } else if (!buffer.sharesEffect) {
        destroyEffect(buffer);
    }
    buffer.translator = nullptr;
    buffer.compiledEffect = nullptr;
    buffer.technique = nullptr;
    buffer.sharesEffect = 0;
    buffer.effectSource = nullptr;
    buffer.formatFlags &= ~FORMAT_EFFECT_READY;
    // The entries point at parameters of the compiled effect, so they must not outlive this
    // buffer's hold on it.
    std::memset(buffer.vectorIndex, 0, sizeof buffer.vectorIndex);
    std::memset(buffer.matrixIndex, 0, sizeof buffer.matrixIndex);
}

}  // namespace

// Call before the first allocation to choose the device; a buffer that has none by then is bound
// to renderDevice().
void devBufferAttach(EffectBuffer& buffer, RenderDevice& device) { buffer.device = &device; }

void devBufferAlloc(EffectBuffer& buffer, int32_t vertexCount, int32_t indexCount) {
    devBufferAllocEx(buffer, vertexCount, indexCount, 0);
}

// The format flags must be final before this call, since the layout is computed from them here.
// Negative counts are treated as zero.
void devBufferAllocEx(EffectBuffer& buffer, int32_t vertexCount, int32_t indexCount, int32_t keyCount) {
    freeStorage(buffer);
    if (!buffer.device) buffer.device = &renderDevice();
    buffer.allocated = 1;
    buffer.vertexCapacity = buffer.vertexCount = vertexCount > 0 ? vertexCount : 0;
    buffer.indexCapacity = buffer.indexCount = indexCount > 0 ? indexCount : 0;
    buffer.grouped = 0;
    buffer.keyCount = keyCount > 0 ? keyCount : 0;

    buffer.formatCode = devFormatCode(buffer.formatFlags);
    // Skinned codes are the plain ones plus 32, so the remainder gives the same base for both: 35
    // becomes 3.
    buffer.baseFormat = buffer.formatCode % 16;
    buffer.stride = devFormatStride(buffer.formatCode);
    bool skinned = buffer.formatFlags & FORMAT_SKINNED;
    // Skinned vertices hold four blend floats right after the position; these 16 bytes push a
    // normal from byte 12 to byte 28.
    buffer.fieldOffset1 = buffer.fieldOffset2 = skinned ? 16 : 0;
    if (buffer.baseFormat == 9) buffer.fieldOffset1 += 12;
    buffer.indexed = buffer.formatFlags & FORMAT_NOT_INDEXED ? 0 : 1;

    size_t bytes = size_t(buffer.vertexCapacity) * size_t(buffer.stride);
    // calloc may return null for a size of zero, so an empty buffer asks for one element.
    buffer.cpuVertices = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    buffer.cpuIndices = static_cast<int32_t*>(std::calloc(buffer.indexCapacity ? buffer.indexCapacity : 1, 4));
    if (buffer.formatFlags & FORMAT_KEYS && buffer.keyCount > 0) {
        buffer.keyVertices = new uint8_t*[size_t(buffer.keyCount)];
        for (int32_t k = 0; k < buffer.keyCount; ++k)
            buffer.keyVertices[k] = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    }
    devBufferMakeGpu(buffer, bytes, size_t(buffer.indexCapacity) * 4, buffer.keyVertices ? buffer.keyCount : 0);

    if (buffer.formatFlags & FORMAT_FOUR_PAIRS) return;
    if (skinned) {
        // calloc cleared only the CPU copy. Writing the zeros through the map gives the GPU stream
        // the same start, on which the bone and weight setters build.
        devBufferMap(buffer);
        const float zero[4] = {};
        for (int32_t i = 0; i < buffer.vertexCapacity; ++i) writeField(buffer, i, 12, zero, 16, false);
        devBufferUnmap(buffer);
    } else if (buffer.baseFormat != 5) {
        int32_t at = fieldOffset(buffer, FIELD_COLOUR);
        if (at < 0) return;
        devBufferMap(buffer);
        // Sets all four channels to 255, so a vertex whose colour is never set does not keep the
        // zeros from calloc.
        const uint32_t white = 0xFFFFFFFFu;
        for (int32_t i = 0; i < buffer.vertexCapacity; ++i) writeField(buffer, i, at, &white, 4, false);
        devBufferUnmap(buffer);
    }
}

void devBufferSetPosition(EffectBuffer& buffer, int32_t i, float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    writeField(buffer, i, 0, xyz, 12, true);
}

void devBufferSetPositionFrom(EffectBuffer& buffer, int32_t i, const float* xyz) {
    writeField(buffer, i, 0, xyz, 12, true);
}

void devBufferSetNormal(EffectBuffer& buffer, int32_t i, const float* xyz) {
    if (buffer.formatFlags & FORMAT_NORMAL) writeField(buffer, i, 12 + buffer.fieldOffset2, xyz, 12, true);
}

void devBufferSetColour(EffectBuffer& buffer, int32_t i, float r, float g, float b) {
    devBufferSetColourA(buffer, i, r, g, b, 1.0f);
}

void devBufferSetColourA(EffectBuffer& buffer, int32_t i, float r, float g, float b, float a) {
    int32_t at = fieldOffset(buffer, FIELD_COLOUR);
    const uint8_t rgba[4] = {devColourByte(r), devColourByte(g), devColourByte(b), devColourByte(a)};
    if (at >= 0) writeField(buffer, i, at, rgba, 4, true);
}

void devBufferSetUv(EffectBuffer& buffer, int32_t i, float u, float v) { writePair(buffer, i, FIELD_UV0, u, v, true); }

void devBufferSetUvFrom(EffectBuffer& buffer, int32_t i, const float* uv) {
    writePair(buffer, i, FIELD_UV0, uv[0], uv[1], true);
}

void devBufferSetUv1(EffectBuffer& buffer, int32_t i, float u, float v) { writePair(buffer, i, FIELD_UV1, u, v, false); }

void devBufferSetUv1From(EffectBuffer& buffer, int32_t i, const float* uv) {
    writePair(buffer, i, FIELD_UV1, uv[0], uv[1], false);
}

void devBufferSetUv2(EffectBuffer& buffer, int32_t i, float u, float v) { writePair(buffer, i, FIELD_UV2, u, v, false); }

void devBufferSetUv3(EffectBuffer& buffer, int32_t i, float u, float v) { writePair(buffer, i, FIELD_UV3, u, v, false); }

void devBufferSetBlendBone(EffectBuffer& buffer, int32_t i, int32_t k, int32_t bone) {
    float old;
    if (!blendFloat(buffer, i, k, &old)) return;
    // Bone 3 with weight 0.25 is stored as 6.25. Half of it truncates to 3, so 6.25 - 6 leaves the
    // weight 0.25, and setting bone 5 gives 10.25. The mask keeps the bone within 0 to 255.
    float value = old - 2.0f * std::trunc(old * 0.5f) + 2.0f * float(bone & 0xFF);
    writeField(buffer, i, 12 + 4 * k, &value, 4, false);
}

void devBufferSetBlendWeight(EffectBuffer& buffer, int32_t i, int32_t k, float weight) {
    float old;
    if (!blendFloat(buffer, i, k, &old)) return;
    // The weight must be at least 0 and below 2 to stay separable: bone 3 with weight 1 is 7, and
    // 3.5 still truncates to 3, but weight 2 would read back as bone 4.
    float value = 2.0f * std::trunc(old * 0.5f) + weight;
    writeField(buffer, i, 12 + 4 * k, &value, 4, false);
}

void devBufferSetTriangle(EffectBuffer& buffer, int32_t t, int32_t a, int32_t b, int32_t c) {
    // The 64-bit product keeps a huge t from wrapping past the test. With 12 indices, t = 3 ends
    // at index 11 and is accepted, while t = 4 ends at 14 and is dropped.
    if (!buffer.indexCursor || t < 0 || int64_t(t) * 3 + 2 >= buffer.indexCapacity) return;
    const int32_t abc[3] = {a, b, c};
    for (int32_t k = 0; k < 3; ++k) {
        buffer.indexCursor[3 * t + k] = uint32_t(abc[k]);
        if (buffer.cpuIndices) buffer.cpuIndices[3 * t + k] = abc[k];
    }
}

void devBufferUpdateKey(EffectBuffer& buffer, int32_t n, const MeshObject* mesh) {
    // A stride of 24 is the least that holds the position and the normal written at byte 12.
    // Stream n = 1 is key 0, so n may equal keyCount.
    if (!mesh || !buffer.adjacency || buffer.stride < 24 || n < 0 || (n > 0 && n > buffer.keyCount)) return;
    if (n == 0)
        devBufferMap(buffer);
    else
        devBufferMapKey(buffer, n - 1);
    // Without a cursor there is no stream to write or to unmap.
    if (!buffer.vertexCursor) return;
    for (int32_t i = 0; i < buffer.vertexCapacity; ++i) {
        uint8_t* vertex = buffer.vertexCursor + size_t(i) * size_t(buffer.stride);
        int32_t source = buffer.adjacency[i];
        if (source >= 0 && source < mesh->vertexCount) std::memcpy(vertex, &mesh->vertices[source].position, 12);
        if (!buffer.adjacencyFaces) continue;
        int32_t face = buffer.adjacencyFaces[i];
        bool reversed = face < 0;
        // A negative entry is the complement of a face number whose normal is to be flipped: -1
        // means face 0 and -5 means face 4. Plain negation could not mark face 0.
        if (reversed) face = ~face;
        if (face >= mesh->faceCount) continue;
        Vec3 normal = mesh->faces[face].normal;
        if (reversed) normal = Vec3{-normal.x, -normal.y, -normal.z};
        std::memcpy(vertex + 12, &normal, 12);
    }
    if (n == 0)
        devBufferUnmap(buffer);
    else
        devBufferUnmapKey(buffer);
}

void devBufferFree(EffectBuffer& buffer) {
    for (int32_t k = 0; k < EFFECT_SAMPLER_SLOTS; ++k) {
        std::free(buffer.samplerNames[k]);
        buffer.samplerNames[k] = nullptr;
        buffer.samplerVariables[k] = nullptr;
    }
    devEffectTextForget(buffer);
    releaseEffect(buffer);
    freeStorage(buffer);
    listFreeAllNodes(buffer.groups);
    // The links are cleared before the recursion, so two buffers that name each other do not
    // recurse forever. The linked records are emptied here but not deleted.
    EffectBuffer* linked[2] = {buffer.lodAlternate, buffer.companion};
    buffer.lodAlternate = buffer.companion = nullptr;
    for (EffectBuffer* other : linked)
        if (other && other != &buffer) devBufferFree(*other);
    buffer.allocated = 0;
}

void devBufferDelete(EffectBuffer* buffer) {
    if (!buffer) return;
    devBufferFree(*buffer);
    delete buffer;
}

ShaderTranslator* devBufferShareEffect(EffectBuffer& buffer, EffectBuffer& owner) {
    // Going on would release the very effect that is about to be borrowed.
    if (&buffer == &owner) return owner.translator;
    releaseEffect(buffer);
    if (owner.compiledEffect || owner.translator) {
        // The first share starts the count at 1 for the owner, and the next line adds the sharer,
        // making 2. If the owner is freed first, the count drops to 1 and the effect lives on with
        // the sharer.
        if (!owner.effectHolders) owner.effectHolders = new int32_t(1);
        ++*owner.effectHolders;
        buffer.effectHolders = owner.effectHolders;
    }
    buffer.sharesEffect = 1;
    buffer.effectSource = &owner;
    buffer.compiledEffect = owner.compiledEffect;
    buffer.technique = owner.technique;
    if (owner.compiledEffect) {
        std::memcpy(buffer.vectorIndex, owner.vectorIndex, sizeof buffer.vectorIndex);
        std::memcpy(buffer.matrixIndex, owner.matrixIndex, sizeof buffer.matrixIndex);
    }
    buffer.translator = owner.translator;
    // Set even when the owner has no effect yet. The pointers above are copies taken at this
    // moment.
    buffer.formatFlags |= FORMAT_EFFECT_READY;
    return buffer.translator;
}
