/*
 * Serialises one object into a binary payload, compresses it and turns it into hex text for the
 * clipboard. The payload writer first gives each texture slot used by the faces a small
 * consecutive number, then writes the mesh record with those numbers, an optional bone image and
 * finally the textures in number order. Because the faces refer to textures by that position, the
 * numbering must be complete before the record is written. A failure at any stage drops the whole
 * copy, so no partial text is handed out.
 */
#include "modelling/clipboard_copy.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_object.h"
#include "platform/window/clipboard.h"
#include "scene/bones/bone_section.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"

namespace {

constexpr size_t BONE_IMAGE_LIMIT = size_t(16) << 20;

// Numbers slots in order of first use: textures 7, 3, 7 give slot 7 the number 0 and slot 3 the
// number 1. The unsigned cast turns a negative texture into a large value, so the one range test
// rejects it as well.
void mapSlot(int32_t* map, int32_t& counter, int16_t texture) {
    const uint16_t slot = uint16_t(texture);
    if (slot < COPY_SLOT_COUNT && map[slot] < 0) map[slot] = counter++;
}

int32_t mapped(const int32_t* map, int16_t texture, int32_t outside) {
    const uint16_t slot = uint16_t(texture);
    return slot < COPY_SLOT_COUNT ? map[slot] : outside;
}

void putVec3(ChunkStream& s, const Vec3& v) {
    chunkStreamPutFloat(s, v.x);
    chunkStreamPutFloat(s, v.y);
    chunkStreamPutFloat(s, v.z);
}

// All checks on the main texture come before the first write, so a refused slot adds nothing to
// the stream. A missing bump map is no failure; it is recorded as a 0 flag.
bool putTexture(ChunkStream& s, const TextureSlot& slot, const TextureSlot& bump) {
    if (slot.inUse == 0 || slot.pixels == nullptr || slot.width < 0 || slot.height < 0) return false;
    chunkStreamPutInt(s, 1);
    chunkStreamPutInt(s, slot.width);
    chunkStreamPutInt(s, slot.height);
    chunkStreamPutByte(s, slot.hasAlpha);
    chunkStreamPutByte(s, slot.alphaPercent);
    // Four bytes per pixel, against one for the bump map below. The factors are widened before
    // multiplying, so large dimensions do not overflow 32 bits.
    chunkStreamPutLargeBlock(s, slot.pixels, size_t(slot.width) * size_t(slot.height) * 4);
    const bool bumpPresent = bump.inUse != 0 && bump.pixels != nullptr && bump.width >= 0 && bump.height >= 0;
    chunkStreamPutInt(s, bumpPresent ? 1 : 0);
    if (bumpPresent) {
        chunkStreamPutInt(s, bump.width);
        chunkStreamPutInt(s, bump.height);
        chunkStreamPutLargeBlock(s, bump.pixels, size_t(bump.width) * size_t(bump.height));
    }
    return true;
}

const char HEX[] = "0123456789ABCDEF";

void putHex(std::string& text, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        text.push_back(HEX[bytes[i] >> 4]);
        text.push_back(HEX[bytes[i] & 15]);
    }
}

// The payload into the stream; false when the copy is abandoned.
bool writePayload(SceneContext* scene, int32_t isAdded, int32_t index, ChunkStream& s) {
    MeshObject* o = nullptr;
    BoneTree* tree = nullptr;
    if (isAdded != 0) {
        if (index >= 0 && index < scene->addedCount && index < SCENE_OBJECTS) o = scene->addedObjects[index];
    } else if (index >= 0 && index < scene->worldCount && index < SCENE_OBJECTS) {
        o = scene->worldObjects[index];
        tree = o != nullptr ? scene->worldBoneTrees[index] : nullptr;
        // A tree without a root or beyond the limits is dropped, and the object is copied as one
        // without bones.
        if (tree != nullptr && (tree->root == nullptr || !boneTreeCheckLimits(tree))) tree = nullptr;
    }
    int32_t map[COPY_SLOT_COUNT];
    std::fill(map, map + COPY_SLOT_COUNT, -1);
    int32_t counter = 0;
    // With no object at the index, the payload is just a texture count of 0 and the writer still
    // reports success.
    if (o != nullptr) {
        const bool hasBones = tree != nullptr;
        for (int32_t f = 0; f < o->faceCount; ++f) mapSlot(map, counter, o->faces[f].texture);
        if ((isAdded != 0 && o->full != 0) || hasBones)
            for (int32_t f = 0; f < o->faceCount; ++f) mapSlot(map, counter, o->faces[f].texture2);
        if (isAdded != 0) {
            chunkStreamPutInt(s, 1);
            chunkStreamPutInt(s, 1);
            meshWriteCopyRecord(o, s, map, 0);
        } else {
            chunkStreamPutInt(s, 0);
            chunkStreamPutInt(s, 1);
            chunkStreamPutInt(s, hasBones ? 1 : 0);
            meshWriteCopyRecord(o, s, map, hasBones ? 1 : 0);
            if (hasBones) {
                const std::vector<uint8_t> image = boneTreeSectionBytes(tree);
                // The size is tested before it is written, which also keeps it well within the
                // 32-bit field.
                if (image.size() > BONE_IMAGE_LIMIT) return false;
                chunkStreamPutInt(s, int32_t(image.size()));
                chunkStreamPutLargeBlock(s, image.data(), image.size());
            }
        }
    }
    chunkStreamPutInt(s, counter);
    for (int32_t k = 0; k < counter; ++k) {
        int32_t slot = 0;
        while (map[slot] != k) ++slot;
        if (!putTexture(s, scene->textureSlots[slot], scene->bumpSlots[slot])) return false;
    }
    return true;
}

} // namespace

void meshWriteCopyRecord(const MeshObject* m, ChunkStream& s, const int32_t* slotMap, int32_t boneData) {
    chunkStreamPutBlock(s, m->name, 64);
    chunkStreamPutInt(s, m->vertexCount);
    chunkStreamPutInt(s, m->faceCount);
    putVec3(s, m->position);
    putVec3(s, m->rotation);
    chunkStreamPutInt(s, m->reflectionClipped);
    chunkStreamPutInt(s, m->renderFlags0); // the object's kind
    chunkStreamPutInt(s, m->renderFlags1); // its attributes
    chunkStreamPutInt(s, m->sceneId);
    chunkStreamPutInt(s, m->noDepthTest);
    for (const Plane& p : m->planes) {
        chunkStreamPutFloat(s, p.a);
        chunkStreamPutFloat(s, p.b);
        chunkStreamPutFloat(s, p.c);
        chunkStreamPutFloat(s, p.d);
    }
    chunkStreamPutInt(s, m->planeCount);
    chunkStreamPutInt(s, m->passSkip);
    const int32_t keys = std::min(std::max(m->morphKeyCount, 0), MESH_MAX_MORPH_KEYS);
    chunkStreamPutInt(s, m->morphKeyCount);
    chunkStreamPutByte(s, m->full != 0 ? 1 : 0);
    if (m->text != nullptr)
        chunkStreamPutString(s, m->text);
    else
        chunkStreamPutByte(s, 0);
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const MeshVertex& v = m->vertices[i];
        putVec3(s, v.position);
        chunkStreamPutFloat(s, v.uv.x);
        chunkStreamPutFloat(s, v.uv.y);
        for (int16_t b : v.blendIndices) chunkStreamPutShort(s, uint16_t(b));
        // Without bone data the weights and index bytes are written as zeros instead of being left
        // out, so a vertex record has the same length either way.
        const bool bones = boneData != 0;
        chunkStreamPutFloat(s, bones ? v.colour.x : 0.0f);
        chunkStreamPutFloat(s, bones ? v.colour.y : 0.0f);
        chunkStreamPutFloat(s, bones ? v.colour.z : 0.0f);
        chunkStreamPutFloat(s, bones ? v.colour.w : 0.0f);
        for (int16_t b : v.blendIndices) chunkStreamPutByte(s, bones ? uint8_t(b) : 0);
    }
    const bool second = m->full != 0 || boneData != 0;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        chunkStreamPutInt(s, face.v0);
        chunkStreamPutInt(s, face.v1);
        chunkStreamPutInt(s, face.v2);
        // A texture outside the slot range is written as 0, the same value as the first mapped
        // texture.
        chunkStreamPutInt(s, mapped(slotMap, face.texture, 0));
        chunkStreamPutInt(s, second ? mapped(slotMap, face.texture2, 0) : 0);
        chunkStreamPutByte(s, face.ref);
        chunkStreamPutByte(s, face.faceByte);
        chunkStreamPutInt(s, face.tag);
    }
    // A null key still takes up its full run of zero vectors, so the keys after it keep their
    // place in the stream.
    for (int32_t k = 0; k < keys; ++k)
        for (int32_t i = 0; i < m->vertexCount; ++i)
            putVec3(s, m->morphKeys[k] != nullptr ? m->morphKeys[k][i].position : Vec3{0, 0, 0});
}

bool meshCopyText(SceneContext* scene, int32_t isAdded, int32_t index, std::string* text) {
    if (scene == nullptr || text == nullptr) return false;
    ChunkStream stream;
    chunkStreamNoCompress(stream);
    bool ok = writePayload(scene, isAdded, index, stream);
    if (ok) {
        const uint32_t rawSize = chunkStreamSize(stream);
        const uint8_t* raw = chunkStreamFlatten(stream);
        // The compressor's bound, so the text always holds a complete stream.
        uLongf packedSize = compressBound(rawSize);
        std::vector<uint8_t> packed(packedSize);
        ok = compress(packed.data(), &packedSize, raw, rawSize) == Z_OK && packedSize <= 0x7fffffffu;
        if (ok) {
            std::string out = "VARODIDOZAZU";
            // Twelve characters of prefix, two hex digits for each of the 8 size bytes and each
            // packed byte, and three for the ending: 100 packed bytes make 231 characters.
            out.reserve(12 + 2 * (size_t(packedSize) + 8) + 3);
            uint8_t sizes[8];
            const uint32_t words[2] = {uint32_t(packedSize), rawSize};
            // Writes the low byte first whatever the machine's byte order: a size of 300 becomes
            // 2C010000 in the text.
            for (int w = 0; w < 2; ++w)
                for (int b = 0; b < 4; ++b) sizes[4 * w + b] = uint8_t(words[w] >> (8 * b));
            putHex(out, sizes, 8);
            putHex(out, packed.data(), packedSize);
            out += "END";
            *text = std::move(out);
        }
    }
    return ok;
}

void meshCopyToClipboard(int32_t isAdded, int32_t index) {
    std::string text;
    // The text is passed on as a C string, which works because it holds nothing but letters and
    // digits.
    if (meshCopyText(&mainScene, isAdded, index, &text)) winSetClipboardText(text.c_str());
}
